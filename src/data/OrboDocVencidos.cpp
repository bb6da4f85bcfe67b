// Orbo: the overdue-documents control of a client.
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/ErrorReporter.h"
#include "data/frmClienteBloqueioDocumentos_ALERT.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <QStringList>

namespace wk {

namespace {

// Decides whether a client's overdue documents stop a movement or just call for a warning; true
// lets the caller go on. OrboRegras::Controlo_Doc_Vencidos first settles which client codes count,
// and that step may change strCliente to the main client, so the settings read next are those of
// the main client. The overdue balance is then summed over the codes, and mensagemRecusa looks for
// a rule that forbids the movement type. Messages come after the reads, outside the try block. A
// DatabaseError from a read is reported and answers false.
const QString kTitulo = QStringLiteral("A T E N Ç Ã O !");
const QString kCaptionErro = QStringLiteral("Controlo de Documentos Vencidos");

struct Definicoes
{
    int recebeAviso = 0;
    QString diasControlo;
    int bloqueiaFacturas = 0;
    int bloqueiaDevolucoes = 0;
    int vPronto_NA = 0;
    int recebimentos = 0;
    int bloqueiaObras = 0;
};

// Each read below either answers or throws DatabaseError: a control that
// could not read lets nothing through.

// The client codes whose documents count, and the code that stands for them.
QStringList codigosContados(Connection &conn, QString &strCliente)
{
    const QStringList proprio{strCliente};
    Recordset first;
    // The code is bound twice, so the client is found either as a main client or as a sub-client.
    // With several matching rows, the one with the lowest NumRegisto names the main client.
    if (!first.open(conn,
                    conn.dialect().firstRows(QStringLiteral("SELECT Cliente FROM SubClientes WHERE Cliente = ? OR "
                                                            "SubCliente = ? ORDER BY NumRegisto"),
                                             1),
                    {strCliente, strCliente}, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(first, conn);
    if (first.isEOF())
        return proprio;
    const QString principal = first.text(QStringLiteral("Cliente"));
    first.close();

    Recordset rows;
    if (!rows.open(conn, QStringLiteral("SELECT SubCliente FROM SubClientes WHERE Cliente = ? AND CtrlDocVenc = 'CP'"),
                   {principal}, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rows, conn);
    QStringList grupo{principal};
    // Starts true when the client asked for is the main one; the loop turns it true when the
    // client is among the "CP" subs.
    bool incluido = principal.compare(strCliente, Qt::CaseInsensitive) == 0;
    while (!rows.isEOF()) {
        const QString sub = rows.text(QStringLiteral("SubCliente"));
        grupo.append(sub);
        incluido = incluido || sub.compare(strCliente, Qt::CaseInsensitive) == 0;
        rows.moveNext();
    }
    // Only the main client and its "CP" sub-clients are controlled together;
    // any other sub-client answers for its own documents.
    if (grupo.size() < 2 || !incluido)
        return proprio;
    // With rows (A, B, 'CP') and (A, C, other), asking for B returns {A, B} and turns strCliente
    // into A, while asking for C returns {C} and leaves strCliente alone. The parameter is a
    // reference, so the change also reaches the caller of Controlo_Doc_Vencidos.
    strCliente = principal;
    return grupo;
}

// False when the client has no row.
bool leDefinicoes(Connection &conn, const QString &strCliente, Definicoes *def)
{
    Recordset rs;
    if (!rs.open(conn,
                 QStringLiteral("SELECT DocVencRecebeAviso, DocVencDiasControlo, DocVencBloqueiaFacturas, "
                                "DocVencBloqueiaDevolucoes, DocVencVPronto_NA, DocVencRecebimentos, "
                                "DocVencBloqueiaObras FROM Clientes WHERE Codigo = ?"),
                 {strCliente}, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return false;
    def->recebeAviso = rs.toInt(QStringLiteral("DocVencRecebeAviso"));
    // Trimmed so that a field of blanks counts as no days of grace in dataLimite.
    def->diasControlo = rs.text(QStringLiteral("DocVencDiasControlo")).trimmed();
    def->bloqueiaFacturas = rs.toInt(QStringLiteral("DocVencBloqueiaFacturas"));
    def->bloqueiaDevolucoes = rs.toInt(QStringLiteral("DocVencBloqueiaDevolucoes"));
    def->vPronto_NA = rs.toInt(QStringLiteral("DocVencVPronto_NA"));
    def->recebimentos = rs.toInt(QStringLiteral("DocVencRecebimentos"));
    def->bloqueiaObras = rs.toInt(QStringLiteral("DocVencBloqueiaObras"));
    return true;
}

// The last due date that counts: the server's date less the days of grace;
// no days of grace give "" (only an empty due date counts then).
QString dataLimite(Connection &conn, const QString &dias)
{
    if (dias.isEmpty())
        return QString();
    // A server date of 2024-03-31 with "30" gives "2024-03-01", and a document due that very day
    // already counts. Text that is not a whole number converts to 0, which makes the limit the
    // server's date itself.
    return Orbo::Get_DataServer(&conn).date().addDays(-dias.toLongLong()).toString(QStringLiteral("yyyy-MM-dd"));
}

// Sums the open debit balances of the given codes in one query. The list must not be empty, or the
// IN clause would have no marks; codigosContados returns at least the client's own code.
Money valorVencido(Connection &conn, const QStringList &codigos, const QString &limite)
{
    QStringList marcas;
    QVariantList params;
    for (const QString &codigo : codigos) {
        marcas.append(QStringLiteral("?"));
        params.append(codigo);
    }
    // The limit goes last because its mark follows the IN list: two codes give "?,?" and three
    // parameters.
    params.append(limite);
    Recordset rs;
    if (!rs.open(conn,
                 QStringLiteral("SELECT ") + conn.dialect().sumMoney(QStringLiteral("SaldoDoc"))
                     + QStringLiteral(" AS Valor FROM MovCliente WHERE Codigo IN (") + marcas.join(u',')
                     + QStringLiteral(") AND SaldoDoc > 0 AND Afecta = 'D+' AND DataVenc <= ?"),
                 params, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return Money();
    return rs.money(QStringLiteral("Valor"));
}

// The refusal message of the first rule the movement type meets; "" for none.
QString mensagemRecusa(Connection &conn, const Definicoes &def, const QString &strTipoMov)
{
    // Tested before the table is read, so this rule works from the type code alone and needs no
    // row in TabTipoMov.
    if (def.bloqueiaObras == 1 && strTipoMov.toUpper() == QLatin1String("OBRAS"))
        return QStringLiteral("Não pode Movimentar Obras para este Cliente");

    Recordset rs;
    if (!rs.open(conn, QStringLiteral("SELECT AfectaCli, GuiaTransp FROM TabTipoMov WHERE Codigo = ?"), {strTipoMov},
                 Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rs, conn);
    // A type without a row has no effect to test, so no further rule can refuse it.
    if (rs.isEOF())
        return QString();
    const QString afecta = rs.text(QStringLiteral("AfectaCli")).trimmed().toUpper();
    const int guia = rs.toInt(QStringLiteral("GuiaTransp"));

    // The order decides the message: with bloqueiaFacturas at 1, a type that is both "D+" and
    // GuiaTransp 1 gets the debit text, not the one below.
    if (def.bloqueiaFacturas == 1 && afecta == QLatin1String("D+"))
        return QStringLiteral("Não pode efectuar movimentos a Débito para este Cliente");
    if (def.bloqueiaFacturas == 1 && guia == 1)
        return QStringLiteral("Não pode efectuar movimentos considerados como Guia de Remessa para este Cliente");
    if (def.bloqueiaDevolucoes == 1 && (afecta == QLatin1String("D-") || afecta == QLatin1String("S-")))
        return QStringLiteral("Não pode efectuar Devoluções para este Cliente");
    if (def.vPronto_NA == 1 && (afecta == QLatin1String("S+") || afecta == QLatin1String("NA")))
        return QStringLiteral("Não pode efectuar Vendas a Pronto / Outros Movimentos para este Cliente");
    if (def.recebimentos == 1 && afecta == QLatin1String("C+"))
        return QStringLiteral("Não pode efectuar movimentos a Crédito para este Cliente");
    return QString();
}

} // namespace

bool OrboRegras::Controlo_Doc_Vencidos(QString &strCliente, const QString &strTipoMov, bool blnMostraMensagens)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    Definicoes def;
    // A blank type means that no movement is being judged: the call can then lead to the warning
    // but not to a refusal.
    const bool semTipo = strTipoMov.trimmed().isEmpty();
    Money valor;
    QString recusa;
    try {
        // Thrown inside the try so that a missing or closed connection is reported and refused
        // like a failed read.
        if (!conn || !conn->isOpen())
            throw DatabaseError(ErrorInfo::objectClosed());
        const QStringList codigos = codigosContados(*conn, strCliente);
        // Must follow codigosContados, which may have put the main client in strCliente. A client
        // without a row has no settings to apply and passes.
        if (!leDefinicoes(*conn, strCliente, &def))
            return true;
        // Without a type the warning is the one possible outcome, so when it is switched off the
        // sum is not worth reading.
        if (def.recebeAviso == 0 && semTipo)
            return true;
        valor = valorVencido(*conn, codigos, dataLimite(*conn, def.diasControlo));
        if (valor <= Money())
            return true;
        if (!semTipo)
            recusa = mensagemRecusa(*conn, def, strTipoMov);
    } catch (const DatabaseError &e) {
        ErrorReporter::report(e.error(), kCaptionErro, QString());
        return false;
    }

    // This branch needs a blank type, for which recusa was left empty, so after the warning the
    // method goes on to return true.
    if (def.recebeAviso == 1 && semTipo && blnMostraMensagens) {
        int decimais = int(Session::instance().lngCasasDecimais);
        Dialogs::message(MessageIcon::Critical,
                         QStringLiteral("Cliente com Documentos Vencidos!\r\n\r\nValor de ")
                             + EDiv::FDNum(valor, decimais).trimmed(),
                         MessageButtons::Ok, kTitulo);
    }

    if (recusa.trimmed().isEmpty() || !blnMostraMensagens)
        return true;
    QString mensagem2 = recusa;
    // The alert's answer decides: 1 lets the movement through, and another value refuses it.
    return frmClienteBloqueioDocumentos_ALERT::Mensagem_Vencimentos_int(
               QStringLiteral("Cliente com DOCUMENTOS VENCIDOS"), mensagem2, strCliente)
        == 1;
}

} // namespace wk
