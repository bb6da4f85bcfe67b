/*
 * Checks the boxes of a manual entry, saves it in a transaction and reports the outcome as one
 * Resultado. The checks run before the transaction begins, so a missing box or a refused date
 * leaves nothing to undo. Inside it, failures split in two: a signing failure is rolled back here
 * and becomes a refusal, while a database failure goes to the error box. The handled ways out
 * lower the session's blnEmTransaccao.
 */
#include "agency/MovNaviosLancData.h"

#include "agency/MovNaviosRegisto.h"
#include "certify/AssinaturaErro.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "startup/MainMod.h"

namespace wk {

const QString MovNaviosLancData::kCaption = QStringLiteral("Lançamentos em Navios");

namespace {

const QString kGravar = QStringLiteral("Gravar");

// Ends the transaction that failed and clears the session's flag.
void desfaz(Connection &conn)
{
    conn.rollbackTrans();
    Session::instance().blnEmTransaccao = false;
}

} // namespace

MovNaviosLancData::Resultado MovNaviosLancData::Grava(const Campos &c)
{
    // 1. Required boxes, in the form's order.
    if (c.Navio.trimmed().isEmpty())
        return Resultado::FaltaNavio;
    if (c.Tipo.trimmed().isEmpty())
        return Resultado::FaltaTipo;
    if (c.Data.trimmed().isEmpty())
        return Resultado::FaltaData;
    if (Orbo::TextoParaNumero(c.Numero, QStringLiteral(","), QStringLiteral(".")) < 1)
        return Resultado::FaltaNumero;
    // Zero and negative amounts both count as a missing value.
    if (c.Valor <= Money())
        return Resultado::FaltaValor;
    if (c.PagaComo.trimmed().isEmpty())
        return Resultado::FaltaPagaComo;

    // 2. The company's open period.
    if (!MainMod::ValidaDataAberta(c.Data, QString()))
        return Resultado::DataRecusada;

    // 3-6. Key, row, signature and counter, in one transaction.
    Session &session = Session::instance();
    MovNaviosRegisto::Lancamento l;
    l.Navio = c.Navio;
    l.Tipo = c.Tipo;
    l.Numero = c.Numero;
    // The period check above takes the date as typed; the row takes the converted form.
    l.Data = EDiv::PData(c.Data);
    l.Total = c.Valor;
    l.Observa = c.Observa;
    l.Descricao = c.Descricao;
    l.Caixa = session.strCaixaUtilizador;
    l.PagaComo = c.PagaComo;
    l.Utilizador = session.strCodigoUtilizador;

    QString nota;
    // Starts as a refusal, so it can read as saved only when Insere has said so.
    MovNaviosRegisto::Resultado resultado = MovNaviosRegisto::Resultado::AssinaturaRecusada;
    try {
        Connection &conn = Orbo::connPrincipalAberta();
        if (!conn.beginTrans())
            throw DatabaseError(conn.lastError());
        session.blnEmTransaccao = true;
        try {
            // Caught in an inner block because the rollback needs conn, which the outer catch can
            // no longer see.
            resultado = MovNaviosRegisto::Insere(conn, l, &nota);
        } catch (const AssinaturaErro &erro) {
            // Rolled back before the message, so the transaction does not stay open while the user
            // reads it.
            desfaz(conn);
            Dialogs::message(MessageIcon::Critical,
                             MovNaviosRegisto::MensagemAssinaturaRecusada(erro.error().description()));
            return Resultado::AssinaturaRecusada;
        }
        // An existing document or a refused signature is returned, not thrown, so the rollback is
        // made here by hand.
        if (resultado != MovNaviosRegisto::Resultado::Gravado) {
            desfaz(conn);
        } else {
            // A failed commit throws with the flag still up and is handled like a failed insert.
            if (!conn.commitTrans())
                throw DatabaseError(conn.lastError());
            session.blnEmTransaccao = false;
        }
    } catch (const DatabaseError &erro) {
        // The error box rolls the open transaction back first.
        PesquisaTabelas::instance().Erros(erro.error(), kCaption, kGravar);
        session.blnEmTransaccao = false;
        return Resultado::Erro;
    }

    // The transaction has ended by now, either way, so these messages hold nothing open.
    switch (resultado) {
    case MovNaviosRegisto::Resultado::Existente:
        Dialogs::message(MessageIcon::Critical, QStringLiteral("Documento já existente!"));
        return Resultado::Existente;
    case MovNaviosRegisto::Resultado::AssinaturaRecusada:
        Dialogs::message(MessageIcon::Critical, MovNaviosRegisto::MensagemAssinaturaRecusada(nota));
        return Resultado::AssinaturaRecusada;
    case MovNaviosRegisto::Resultado::Gravado:
        break;
    }
    return Resultado::Gravado;
}

QStringList MovNaviosLancData::Instrucoes(const SqlDialect &dialecto)
{
    return MovNaviosRegisto::Instrucoes(dialecto);
}

} // namespace wk
