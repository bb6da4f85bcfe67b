/*
 * Closes an open agency document in one database transaction. Processa takes the LockCli lock, has
 * confereDocumento check that the document is unchanged, adds the ship-ledger entry through
 * lancaNavio, lets MovClienteEncerramento write the customer document, and finally has carimba
 * stamp the header and lines with the numbers found. The stamps come last because they need both
 * numbers and because they overwrite the Numero and Ano by which the document is found as open.
 * Failures inside Processa meet in one lambda that rolls back and fills the result, while
 * TipoAgencia, TipoGestao and LeTerceiro are separate reads outside that transaction.
 */
#include "agency/EncerramentoDocumento.h"

#include "agency/Generos.h"
#include "agency/MovClienteEncerramento.h"
#include "agency/MovNaviosRegisto.h"
#include "certify/AssinaturaErro.h"
#include "common/CurrencyRounding.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/MoneyOverflow.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "startup/MainMod.h"

namespace wk {

const QString EncerramentoDocumento::kDocumentoAlterado =
    QStringLiteral("O Documento foi alterado ou encerrado noutro posto");

namespace {

// Limit of the number search in lancaNavio, so that a long run of taken numbers ends the closing
// instead of holding the numbering lock without end.
constexpr int kTentativas = 100;

// The open document's keys, as every statement of the closing binds them.
const QString kDocumentoAberto =
    QStringLiteral(" where Tipo=? and Cliente=? and Navio=? and Numero='' and Ano=''");

// The numbering lock.
const QString kBloqueio = QStringLiteral("Update LockCli set Tmp=1");
// The open header (its first row) and the stamps of the header and its lines.
const QString kCabecalhoAberto = QStringLiteral("Select NumRegisto from NavlorMov") + kDocumentoAberto;
// Sets the very Numero and Ano that its where clause tests, so a closed header no longer matches
// kDocumentoAberto. The three keys are bound after the eleven new values.
const QString kCarimboCabecalho =
    QStringLiteral("Update NavlorMov set Data=?, Numero=?, Ano=?, Tipo_MovNavio=?, Num_MovNavio=?, "
                   "Ano_MovNavio=?, Cambio=?, Valor=?, CambioValor=?, Banco=?, Conta=?")
    + kDocumentoAberto;
const QString kCarimboLinhas = QStringLiteral("Update NavlorMovItem set Numero=?, Data=?, Ano=?") + kDocumentoAberto;

const QString kTipoAgencia = QStringLiteral("Select Codigo, Descricao, UltNumero from NavlorTipos where Codigo=?");
const QString kTipoGestao = QStringLiteral("Select Codigo, Descricao, UltNumero from TabTipoMov where Codigo=? and "
                                           "Modulo='CL' and AfectaCli='D+'");
const QString kTerceiro =
    QStringLiteral("Select Deferencia, Morada, Local, CodPost, Contribuinte from Clientes where Codigo=?");

// The revenue of the open document's lines.
QString somaReceitas(const SqlDialect &dialecto)
{
    // Built on demand rather than kept as a constant, because the money sum is written differently
    // by each dialect.
    return QStringLiteral("Select ") + dialecto.sumMoney(QStringLiteral("Receita"))
        + QStringLiteral(" as Soma from NavlorMovItem") + kDocumentoAberto;
}

// Order fixed by kDocumentoAberto: Tipo, Cliente, Navio. The type is the customer-document type,
// since an open document is kept under that one and not under the ship-ledger type.
QVariantList chavesAberto(const EncerramentoDocumento::Dados &d)
{
    return {d.strTipoGestao.trimmed(), d.strCliente, d.strNavio};
}

// Throws the same type as a failed statement, so the closing's own stops take the same way to the
// rollback. Being noreturn, it lets callers continue without a return after it.
[[noreturn]] void interrompe(const QString &descricao)
{
    throw DatabaseError(ErrorInfo(0, descricao));
}

// The open header must still be there, its lines giving Total Geral as the
// box rounds it: otherwise another workstation changed or closed it since
// the dialog was filled.
void confereDocumento(Connection &conn, const EncerramentoDocumento::Dados &d)
{
    const QVariant cabecalho = conn.scalar(conn.dialect().firstRows(kCabecalhoAberto, 1), chavesAberto(d));
    // An invalid value can mean a failed read or no row. The connection's error tells them apart:
    // a failure keeps its own number, and a missing row is reported as a changed document.
    if (!cabecalho.isValid() && conn.lastError().isError())
        throw DatabaseError(conn.lastError());
    if (!cabecalho.isValid() || cabecalho.isNull())
        interrompe(EncerramentoDocumento::kDocumentoAlterado);

    Recordset rs;
    if (!rs.open(conn, somaReceitas(conn.dialect()), chavesAberto(d)))
        DatabaseError::raise(rs, conn);
    const Money soma = rs.isEOF() ? Money() : rs.money(QStringLiteral("Soma"));
    // Reading Soma can fail as well. Unchecked, such a failure would pass for a sum of zero and be
    // reported as a changed document.
    if (rs.lastError().isError())
        DatabaseError::raise(rs, conn);
    // Both sides are rounded alike, because the lines may carry more decimals than the box shows.
    // With 2 decimals, a sum of 100.004 agrees with a total of 100.00, while 100.02 stops the
    // closing.
    if (CurrencyRounding::round(soma, d.intDecimaisTotal, 1)
        != CurrencyRounding::round(d.curTotalGeral, d.intDecimaisTotal, 1))
        interrompe(EncerramentoDocumento::kDocumentoAlterado);
}

// The ship-ledger entry under the first free number; false when its
// signature was refused.
bool lancaNavio(const EncerramentoDocumento::Dados &d, const QString &data, QString &numero, QString *nota)
{
    const Session &s = Session::instance();
    MovNaviosRegisto::Lancamento l;
    l.Navio = d.strNavio;
    l.Tipo = d.strTipoAgencia.trimmed();
    l.Data = data;
    l.Total = d.curTotalGeral;
    l.Observa = MovClienteEncerramento::kObserva;
    l.Caixa = s.strCaixaUtilizador;
    l.Utilizador = s.strCodigoUtilizador;
    Connection &conn = Orbo::connPrincipalAberta();
    // The first attempt uses the number the dialog proposed, and later ones ask for a new one. As
    // numero is a reference into the result, the caller gets back the last number tried, whatever
    // the outcome.
    for (int tentativa = 1;; ++tentativa) {
        if (tentativa > 1)
            numero = MovNaviosRegisto::NumeroProposto(l.Tipo);
        l.Numero = numero;
        switch (MovNaviosRegisto::Insere(conn, l, nota)) {
        case MovNaviosRegisto::Resultado::Gravado: return true;
        case MovNaviosRegisto::Resultado::AssinaturaRecusada: return false;
        // This break leaves the switch, not the loop: a taken number goes on to the lines below
        // and then to another attempt.
        case MovNaviosRegisto::Resultado::Existente: break;
        }
        if (tentativa == kTentativas)
            interrompe(QString());
        // The type's last number is raised past the taken one before the next proposal is asked
        // for; otherwise the same number could be proposed again. A rollback undoes this too.
        Generos::ActualizaUltNumero(l.Tipo, numero);
    }
}

void carimba(Connection &conn, const EncerramentoDocumento::Dados &d, const QString &data, const QString &numeroNavio,
             const QString &numeroGestao)
{
    // Takes the first four characters, so data must already be in the year-first form that
    // Processa gets from PData, not the "dd-mm-yyyy" of the dialog.
    const QString ano = data.left(4);
    QVariantList cabecalho{data,
                           numeroGestao,
                           ano,
                           d.strTipoAgencia.trimmed(),
                           numeroNavio,
                           ano,
                           d.strCambio,
                           QVariant::fromValue(d.curTotalGeral),
                           QVariant::fromValue(d.curValorCambio),
                           d.strBanco,
                           d.strConta};
    cabecalho += chavesAberto(d);
    if (!conn.execute(kCarimboCabecalho, cabecalho))
        throw DatabaseError(conn.lastError());
    // The order differs from the header's stamp: here Numero comes before Data. Both lists must
    // follow their own statement.
    QVariantList linhas{numeroGestao, data, ano};
    linhas += chavesAberto(d);
    if (!conn.execute(kCarimboLinhas, linhas))
        throw DatabaseError(conn.lastError());
}

} // namespace

namespace {

std::optional<EncerramentoDocumento::TipoProposto> tipoProposto(const QString &select, const QString &codigo)
{
    Connection &conn = Orbo::connPrincipalAberta();
    Recordset rs;
    if (!rs.open(conn, select, {codigo.trimmed().toUpper()}))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return std::nullopt;
    // An UltNumero of 41 gives 42, shown as "00000042". This is a proposal and reserves nothing:
    // by the time of the closing the number may be taken, which is why lancaNavio searches on.
    const qint64 proximo =
        qint64(Orbo::TextoParaNumero(rs.text(QStringLiteral("UltNumero")), QStringLiteral(","), QStringLiteral(".")))
        + 1;
    return EncerramentoDocumento::TipoProposto{rs.text(QStringLiteral("Codigo")), rs.text(QStringLiteral("Descricao")),
                                               EDiv::Zerar(QString::number(proximo), 8)};
}

} // namespace

QStringList EncerramentoDocumento::Instrucoes(const SqlDialect &dialecto)
{
    return {kTipoAgencia, kTipoGestao, kTerceiro, kBloqueio, dialecto.firstRows(kCabecalhoAberto, 1),
            somaReceitas(dialecto), kCarimboCabecalho, kCarimboLinhas};
}

std::optional<EncerramentoDocumento::TipoProposto> EncerramentoDocumento::TipoAgencia(const QString &strCodigo)
{
    return tipoProposto(kTipoAgencia, strCodigo);
}

std::optional<EncerramentoDocumento::TipoProposto> EncerramentoDocumento::TipoGestao(const QString &strCodigo)
{
    return tipoProposto(kTipoGestao, strCodigo);
}

std::optional<EncerramentoDocumento::Terceiro> EncerramentoDocumento::LeTerceiro(const QString &strCliente)
{
    Connection &conn = Orbo::connPrincipalAberta();
    Recordset rs;
    if (!rs.open(conn, kTerceiro, {strCliente}))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return std::nullopt;
    Terceiro t;
    t.Deferencia = rs.text(QStringLiteral("Deferencia"));
    t.Morada = rs.text(QStringLiteral("Morada"));
    t.Local = rs.text(QStringLiteral("Local"));
    t.CodPostal = rs.text(QStringLiteral("CodPost"));
    t.Contribuinte = rs.text(QStringLiteral("Contribuinte"));
    // Closed before the address code is sought, as that step may wait for the user in the address
    // picker.
    rs.close();
    t.CodigoMorada = Orbo::Ver_se_Existe_Outras_Moradas_STR(QStringLiteral("C"), strCliente);
    Orbo::Morada_Terceiro(QStringLiteral("C"), strCliente, t.Deferencia, t.CodigoMorada, t.Morada, t.Local,
                          t.CodPostal);
    return t;
}

bool EncerramentoDocumento::ContribuinteObrigatorio(const QString &strUtilizador)
{
    const QString valor = MainMod::SelectCampo_str(QStringLiteral("UtilConfGeral"),
                                                   QStringLiteral("LancaSemContribuinte"),
                                                   QStringLiteral("Utilizador"), strUtilizador);
    // The setting permits posting without the number, so the test is reversed: "1" gives false,
    // and 0 makes the number compulsory.
    return Orbo::TextoParaNumero(valor, QStringLiteral(","), QStringLiteral(".")) == 0;
}

bool EncerramentoDocumento::NumeroValido(const QString &strNumero)
{
    // "00000001" passes, while "00000000" is refused although the box is not empty.
    return !strNumero.trimmed().isEmpty()
        && Orbo::TextoParaNumero(strNumero, QStringLiteral(","), QStringLiteral(".")) >= 1;
}

EncerramentoDocumento::Resultado EncerramentoDocumento::Processa(const Dados &d)
{
    Session &s = Session::instance();
    Resultado r;
    // Starts from the dialog's numbers, so a failure before either search still hands back what
    // the boxes held.
    r.strNumeroAgencia = d.strNumeroAgencia;
    r.strNumeroGestao = d.strNumeroGestao;
    const QString data = EDiv::PData(d.strData);

    // Stays null until the connection is obtained. That lets falha run even when fetching it
    // throws, with nothing to roll back.
    Connection *ligacao = nullptr;
    const auto falha = [&](const ErrorInfo &erro) {
        if (ligacao && ligacao->inTransaction())
            ligacao->rollbackTrans();
        s.blnEmTransaccao = false;
        r.estado = Estado::Erro;
        r.lngNumeroErro = erro.number();
        r.strDescricaoErro = erro.description();
        return r;
    };
    try {
        Connection &conn = Orbo::connPrincipalAberta();
        ligacao = &conn;
        if (!conn.beginTrans())
            return falha(conn.lastError());
        s.blnEmTransaccao = true;
        qint64 bloqueadas = 0;
        if (!conn.execute(kBloqueio, QVariantList(), &bloqueadas))
            throw DatabaseError(conn.lastError());
        // An update that matches no row is not an error but locks nothing, so the count is checked
        // before the closing relies on the lock.
        if (bloqueadas != 1)
            interrompe(QStringLiteral("LockCli sem o seu registo"));
        // Made after the lock is taken, so that another closing waiting on LockCli cannot stamp
        // the document between this check and carimba.
        confereDocumento(conn, d);

        // A refused signature is an answer, not a failure: it is rolled back like one, but the
        // caller gets the reason in strNota instead of an error number.
        const auto recusada = [&](const QString &nota) {
            conn.rollbackTrans();
            s.blnEmTransaccao = false;
            r.estado = Estado::AssinaturaRecusada;
            r.strNota = nota;
            return r;
        };
        QString nota;
        if (!lancaNavio(d, data, r.strNumeroAgencia, &nota))
            return recusada(nota);
        // A refusal at this point also undoes the ship-ledger entry added just before, so no entry
        // remains without its customer document.
        if (!MovClienteEncerramento::Escreve(conn, d, r.strNumeroGestao, &nota))
            return recusada(nota);
        carimba(conn, d, data, r.strNumeroAgencia, r.strNumeroGestao);

        // A failed commit goes through falha, which rolls back if the connection still reports a
        // transaction.
        if (!conn.commitTrans())
            return falha(conn.lastError());
        s.blnEmTransaccao = false;
        r.estado = Estado::Encerrado;
        return r;
    } catch (const DatabaseError &e) {
        return falha(e.error());
    } catch (const AssinaturaErro &e) {
        return falha(e.error());
    } catch (const MoneyOverflow &) {
        return falha(ErrorInfo(6, QStringLiteral("Overflow")));
    } catch (const std::exception &e) {
        // Last handler, for standard exceptions not caught above, so that they too end in the
        // rollback and reach the caller as a result.
        return falha(ErrorInfo(ErrorInfo::kProviderUnspecified, QString::fromUtf8(e.what())));
    }
}

} // namespace wk
