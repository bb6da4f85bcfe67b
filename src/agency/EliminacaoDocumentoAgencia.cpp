/*
 * Deletes what the agency document form shows, through steps that can each stop it. Elimina leaves
 * an empty list alone, asks the customer-document rules, warns about a closed document, asks for
 * confirmation and then branches on Fechado: eliminaLinha removes one line, and the header with
 * the last one, while eliminaDocumento removes the closed document inside a transaction. The
 * helpers throw a failed statement as DatabaseError, and Elimina's handlers turn it into the error
 * box and Erro. Session's blnEmTransaccao is set while the transaction is open, and the rules that
 * may refuse are asked before it begins.
 */
#include "agency/EliminacaoDocumentoAgencia.h"

#include "certify/LogGeral.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Dialogs.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <QList>

#include <exception>
#include <utility>

namespace wk {

const QString EliminacaoDocumentoAgencia::kCaption = QStringLiteral("Entrada Movimentos Agência Marítima");

namespace {

const QString kOperacao = QStringLiteral("Eliminar");

// The customer document and the ship-ledger entry its header names (their
// first rows).
const QString kDocumentoCliente = QStringLiteral("Select NumRegisto, Tipo, Numero, Ano, Data from MovCliente "
                                                 "where Tipo=? and Numero=? and Ano=? order by NumRegisto");
// These three columns are the header's link to its NavlorMovNavios row, stamped there by the
// closing. They have to be read before the header is deleted, or the ledger entry could no longer
// be found.
const QString kEntradaNavios = QStringLiteral("Select Tipo_MovNavio, Num_MovNavio, Ano_MovNavio from NavlorMov "
                                              "where Tipo=? and Numero=? and Ano=? order by NumRegisto");
// The allocations given back.
const QString kDevolveSaldo =
    QStringLiteral("Update MovCliente set SaldoDoc = SaldoDoc + ? where Tipo=? and Numero=? and Ano=?");
const QString kEliminaAtribuicao = QStringLiteral("Delete from Atribui where NumRegisto=?");
// A line of an open document, and its header with its last line.
const QString kEliminaLinha = QStringLiteral("Delete from NavlorMovItem where NumRegisto=?");
// Uses the same five columns as kEliminaCabecalho but in another order, so the two cannot share a
// list of bound values.
const QString kEliminaCabecalhoAberto =
    QStringLiteral("Delete from NavlorMov where Tipo=? and Numero=? and Ano=? and Cliente=? and Navio=?");
// A closed document whole.
const QString kEliminaEntradaNavios = QStringLiteral("Delete from NavlorMovNavios where Tipo=? and Numero=? and Ano=?");
const QString kEliminaCabecalho =
    QStringLiteral("Delete from NavlorMov where Cliente=? and Navio=? and Tipo=? and Numero=? and Ano=?");
const QString kEliminaLinhas =
    QStringLiteral("Delete from NavlorMovItem where Cliente=? and Navio=? and Tipo=? and Numero=? and Ano=?");
const QString kEliminaDocumentoCliente = QStringLiteral("Delete from MovCliente where Tipo=? and Numero=? and Ano=?");
const QString kEliminaCaixa = QStringLiteral("Delete from MovCaixa where Tipo=? and Numero=? and Ano=?");

// The allocations whose side `lado` ("0" or "1") is the document, with the
// other side's keys.
QString atribuicoesDoLado(const QString &lado, const QString &outro)
{
    // With lado "0" and outro "1" this selects Tipo1, Num1 and Ano1 of the rows whose Tipo0, Num0
    // and Ano0 match. The digits are put into the text because a bound value cannot stand for a
    // column name; the document's keys stay bound.
    return QStringLiteral("Select NumRegisto, Tipo%2, Num%2, Ano%2, AValor from Atribui "
                          "where Tipo%1=? and Num%1=? and Ano%1=? order by NumRegisto")
        .arg(lado, outro);
}

// Runs one statement of the deletion; a failure is thrown to its error path.
void executa(Connection &conn, const QString &sql, const QVariantList &valores)
{
    if (!conn.execute(sql, valores))
        throw DatabaseError(conn.lastError());
}

// Opens the first row of a select; a failure is thrown.
void primeiraLinha(Recordset &rs, Connection &conn, const QString &select, const QVariantList &valores)
{
    // The row limit comes from the dialect, as its syntax differs between engines. A select that
    // finds nothing is not a failure here: the callers test isEOF themselves.
    if (!rs.open(conn, conn.dialect().firstRows(select, 1), valores, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rs, conn);
}

// The rules a customer document must pass before it may go, each showing
// its own refusal: integrated into the accounting, used by the automatic
// receipts processing, signed under signature control.
bool documentoClientePodeSair(Connection &conn, const QString &tipo, const QString &numero, const QString &ano)
{
    Recordset rs;
    primeiraLinha(rs, conn, kDocumentoCliente, {tipo, numero, ano});
    // Without a customer document there is nothing for the rules to look at, so the deletion may
    // go on.
    if (rs.isEOF())
        return true;
    // The values are copied out so that the recordset can be closed before the rules run, as a
    // rule may hold things up with a message.
    const long registo = long(rs.toLong(QStringLiteral("NumRegisto")));
    const QString tipoDoc = rs.text(QStringLiteral("Tipo"));
    const QString numeroDoc = rs.text(QStringLiteral("Numero"));
    const QString anoDoc = rs.text(QStringLiteral("Ano"));
    const QString dataDoc = rs.text(QStringLiteral("Data"));
    rs.close();
    // The chain stops at the first rule that refuses, so the later ones are not asked and the user
    // does not get several refusals for one attempt.
    return Orbo::Eliminar_Doc_Ver_IntegracaoContab(QStringLiteral("MovCliente"), registo)
        && Orbo::Eliminar_Doc_Ver_LINREC(tipoDoc, numeroDoc, anoDoc, false) && Orbo::PermiteDEL(tipoDoc, dataDoc);
}

// The ship-ledger entry a closed document's header names.
struct EntradaNavios
{
    // Tells a header that was found from none at all. It is also true for a header whose three
    // ledger columns are empty.
    bool existe = false;
    QString Tipo, Numero, Ano;
};

EntradaNavios entradaDoCabecalho(Connection &conn, const QString &tipo, const QString &numero, const QString &ano)
{
    Recordset rs;
    primeiraLinha(rs, conn, kEntradaNavios, {tipo, numero, ano});
    EntradaNavios entrada;
    if (!rs.isEOF()) {
        entrada.existe = true;
        entrada.Tipo = rs.text(QStringLiteral("Tipo_MovNavio"));
        entrada.Numero = rs.text(QStringLiteral("Num_MovNavio"));
        entrada.Ano = rs.text(QStringLiteral("Ano_MovNavio"));
    }
    return entrada;
}

// Every allocation whose side `lado` ("0" or "1") is the document: its amount
// goes back to the open balance of the document on the other side, and the
// allocation goes.
void devolveAtribuicoes(Connection &conn, const QString &lado, const QString &outro, const QString &tipo,
                        const QString &numero, const QString &ano)
{
    struct Atribuicao
    {
        qint64 registo;
        QString tipo, numero, ano;
        Money valor;
    };
    // The rows are gathered first because the loop below updates and deletes on this same
    // connection, in the very table being read. The inner block ends the recordset's life before
    // that loop starts.
    QList<Atribuicao> atribuicoes;
    {
        Recordset rs;
        if (!rs.open(conn, atribuicoesDoLado(lado, outro), {tipo, numero, ano}, Recordset::Cursor::ForwardOnly))
            DatabaseError::raise(rs, conn);
        for (; !rs.isEOF(); rs.moveNext())
            atribuicoes.append({rs.toLong(QStringLiteral("NumRegisto")), rs.text(QStringLiteral("Tipo") + outro),
                                rs.text(QStringLiteral("Num") + outro), rs.text(QStringLiteral("Ano") + outro),
                                rs.money(QStringLiteral("AValor"))});
    }
    for (const Atribuicao &a : std::as_const(atribuicoes)) {
        // AValor is added to what is still open: a document with a SaldoDoc of 20.00 and an
        // allocation of 30.00 goes back to 50.00. The key is that of the other side, not of the
        // document being deleted.
        executa(conn, kDevolveSaldo, {QVariant::fromValue(a.valor), a.tipo, a.numero, a.ano});
        executa(conn, kEliminaAtribuicao, {a.registo});
    }
}

EliminacaoDocumentoAgencia::Resultado eliminaLinha(Connection &conn, const EliminacaoDocumentoAgencia::Documento &d)
{
    executa(conn, kEliminaLinha, {d.LinhaSeleccionada});
    // Linhas is the count the form had before this deletion. With 3 the header stays for the two
    // lines left; with 1 the line just deleted was the last, and the header must go too.
    if (d.Linhas != 1)
        return EliminacaoDocumentoAgencia::Resultado::LinhaEliminada;
    executa(conn, kEliminaCabecalhoAberto, {d.Tipo, QStringLiteral(""), QStringLiteral(""), d.Cliente, d.Navio});
    return EliminacaoDocumentoAgencia::Resultado::DocumentoVazio;
}

EliminacaoDocumentoAgencia::Resultado eliminaDocumento(Connection &conn, const EliminacaoDocumentoAgencia::Documento &d,
                                                       const QString &ano)
{
    using Resultado = EliminacaoDocumentoAgencia::Resultado;
    Session &session = Session::instance();

    // A ship-ledger entry of a signed type may not go: asked before the
    // transaction, so no lock is held while its message is up.
    const EntradaNavios entrada = entradaDoCabecalho(conn, d.Tipo, d.Numero, ano);
    // The header keeps just the year of the ledger entry, while the rule is given a date, so the
    // first of January of that year stands in for it.
    if (entrada.existe && !Orbo::PermiteDEL_Navlor(entrada.Tipo, entrada.Ano + QStringLiteral("-01-01")))
        return Resultado::Recusado;

    if (!conn.beginTrans())
        throw DatabaseError(conn.lastError());
    // Set once the transaction has really begun and cleared after the commit has succeeded, so the
    // flag does not announce a transaction that failed to start.
    session.blnEmTransaccao = true;

    // The copy is made before the first delete, while the document's rows are still there to be
    // read. If it fails, the method returns with none of the deletes below run.
    if (!LogGeral::RegistaLogDocumentoEliminado(QStringLiteral("CL"), d.Tipo, d.Numero, ano)) {
        PesquisaTabelas::instance().Erros(0, QStringLiteral("O Documento não foi copiado para o registo de "
                                                            "Documentos Eliminados"),
                                          EliminacaoDocumentoAgencia::kCaption, kOperacao);
        return Resultado::Erro;
    }
    if (entrada.existe)
        executa(conn, kEliminaEntradaNavios, {entrada.Tipo, entrada.Numero, entrada.Ano});
    // One list serves both statements because they name their columns in the same order: Cliente,
    // Navio, Tipo, Numero, Ano. Changing the order in one of them means changing the other and
    // this list.
    const QVariantList documento{d.Cliente, d.Navio, d.Tipo, d.Numero, ano};
    executa(conn, kEliminaCabecalho, documento);
    executa(conn, kEliminaLinhas, documento);
    executa(conn, kEliminaDocumentoCliente, {d.Tipo, d.Numero, ano});
    // The cash entry the closing wrote for the customer document.
    executa(conn, kEliminaCaixa, {d.Tipo.trimmed(), d.Numero, ano});
    // The document can stand on either side of an allocation, so both sides are searched. The
    // first call deletes the rows it has handled, so an allocation with the document on both sides
    // is not given back twice.
    devolveAtribuicoes(conn, QStringLiteral("0"), QStringLiteral("1"), d.Tipo, d.Numero, ano);
    devolveAtribuicoes(conn, QStringLiteral("1"), QStringLiteral("0"), d.Tipo, d.Numero, ano);

    if (!conn.commitTrans())
        throw DatabaseError(conn.lastError());
    session.blnEmTransaccao = false;
    return Resultado::DocumentoEliminado;
}

} // namespace

// Built from the constants and the builder the deletion itself uses, with firstRows applied as
// primeiraLinha does. A statement added to the deletion must be added here too, or the check will
// not cover it.
QStringList EliminacaoDocumentoAgencia::Instrucoes(const SqlDialect &dialecto)
{
    return {dialecto.firstRows(kDocumentoCliente, 1),
            dialecto.firstRows(kEntradaNavios, 1),
            kEliminaLinha,
            kEliminaCabecalhoAberto,
            kEliminaEntradaNavios,
            kEliminaCabecalho,
            kEliminaLinhas,
            kEliminaDocumentoCliente,
            kEliminaCaixa,
            atribuicoesDoLado(QStringLiteral("0"), QStringLiteral("1")),
            atribuicoesDoLado(QStringLiteral("1"), QStringLiteral("0")),
            kDevolveSaldo,
            kEliminaAtribuicao};
}

QString EliminacaoDocumentoAgencia::AnoDaData(const QString &conteudo)
{
    // Trimmed first, because a trailing blank would shift the cut: the last four characters of
    // "dd-mm-yyyy" are "yyyy". The characters are not checked to be digits.
    const QString data = conteudo.trimmed();
    return data.isEmpty() ? QString() : data.right(4);
}

EliminacaoDocumentoAgencia::Resultado EliminacaoDocumentoAgencia::Elimina(const Documento &d)
{
    // Tested before the connection is fetched, so an empty list causes no read and no message.
    if (d.Linhas <= 0)
        return Resultado::Nada;
    Session &session = Session::instance();
    // Documento has no year of its own. It is derived from the date and serves as the third key,
    // beside Tipo and Numero, in the closed document's statements.
    const QString ano = AnoDaData(d.Data);
    try {
        // Fetched inside the try, so that an exception raised while getting the connection also
        // ends in the error box.
        Connection &conn = Orbo::connPrincipalAberta();
        if (!documentoClientePodeSair(conn, d.Tipo, d.Numero, ano))
            return Resultado::Recusado;

        // Comes after the rules, so a refused deletion does not warn first. An open document gets
        // no warning, as its ledger entry is written by the closing.
        if (d.Fechado)
            Dialogs::message(MessageIcon::Information,
                             QStringLiteral("A T E N Ç Ã O !") + u'\r'
                                 + QStringLiteral("Note que ao eliminar este Processo, também irá eliminar o "
                                                  "Documento correspondente no Armador"));
        session.intRespostaAlert =
            EDiv::instance().Alert(QStringLiteral("Confirma a Eliminação?"), {QStringLiteral("Não"), QStringLiteral("Sim")});
        // "Sim" is the second button, hence 2; every other answer leaves the data untouched.
        if (session.intRespostaAlert != 2)
            return Resultado::Cancelado;

        return d.Fechado ? eliminaDocumento(conn, d, ano) : eliminaLinha(conn, d);
    } catch (const DatabaseError &e) {
        PesquisaTabelas::instance().Erros(e.error(), kCaption, kOperacao);
    } catch (const std::exception &e) {
        // Exceptions that carry no database error number are shown with 0 and their own text.
        PesquisaTabelas::instance().Erros(0, QString::fromUtf8(e.what()), kCaption, kOperacao);
    }
    return Resultado::Erro;
}

} // namespace wk
