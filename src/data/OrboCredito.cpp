// Orbo: a client's credit limit and balance, and approval requests.
#include "data/Orbo.h"

#include "common/Session.h"
#include "common/frmMsgBox.h"
#include "data/DatabaseError.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/SqlIdentifier.h"

#include <QLocale>

#include <exception>
#include <optional>

namespace wk {

namespace {

const QString kTituloAutorizacoes = QStringLiteral("CONTROLO DE AUTORIZAÇÕES DE DOCUMENTOS");

// The first two lines are common to both refusals of LimiteDebito_Cliente_bln; the caller supplies
// the last one.
void recusaCredito(const QString &ultimaLinha)
{
    Dialogs::message(MessageIcon::Critical,
                     QStringLiteral("A T E N Ç Ã O !\rCliente já ultrapassou o seu Limite de Crédito.\r") + ultimaLinha);
}

// The login of a user on connPrincipal; "" with no row or a failing read.
QString loginDe(const QString &codigo)
{
    // Holding a shared pointer of its own keeps the connection alive until the read is over.
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen())
        return QString();
    Recordset rs;
    if (!rs.open(*conn, QStringLiteral("SELECT Login FROM Utilizador WHERE Codigo = ?"), {codigo},
                 Recordset::Cursor::ForwardOnly)
        || rs.isEOF())
        return QString();
    return rs.text(QStringLiteral("Login"));
}

} // namespace

// Gives debits less credits from the year of calculation onwards, up to strData when a date is
// given. A blank strCliente drops the client condition and sums every client. strCampoValor is
// written back with its default.
Money OrboRegras::SaldoCliente(const QString &strCliente, const QString &strData, bool &blnTemMovimentos,
                               Money &curDebitos, Money &curCreditos, std::shared_ptr<Connection> &ConnLiga,
                               QString &strCampoValor)
{
    QString condicoes = QStringLiteral(" AND Ano >= ?");
    QVariantList params{Session::instance().strAnoCalculo};
    if (!strData.isEmpty()) {
        condicoes += QStringLiteral(" AND Data <= ?");
        params.append(strData);
    }
    if (!strCliente.trimmed().isEmpty()) {
        condicoes += QStringLiteral(" AND Codigo = ?");
        params.append(strCliente);
    }
    if (strCampoValor.trimmed().isEmpty())
        strCampoValor = QStringLiteral("TotalDoc");
    Orbo::ligacaoOuPrincipal(ConnLiga);

    // Both sums share the same conditions and parameters and differ only in the movement codes.
    // The codes are joined as text, so they must remain fixed literals like the two below. A
    // failed read counts as zero.
    const auto soma = [&](const char *afectas) -> Money {
        if (!ConnLiga || !ConnLiga->isOpen() || !SqlIdentifier::isValid(strCampoValor))
            return Money();
        Recordset rs;
        if (!rs.open(*ConnLiga,
                     QStringLiteral("SELECT ") + ConnLiga->dialect().sumMoney(strCampoValor)
                         + QStringLiteral(" AS Valor FROM MovCliente WHERE Afecta IN (") + QLatin1String(afectas)
                         + u')' + condicoes,
                     params, Recordset::Cursor::ForwardOnly)
            || rs.isEOF())
            return Money();
        return rs.money(QStringLiteral("Valor"));
    };
    // A reduced credit counts as a debit, and a reduced debit as a credit. With D+ 500, C- 20, C+
    // 300 and D- 30, debits are 520, credits 330 and the balance 190.
    curDebitos = soma("'D+', 'C-'");
    curCreditos = soma("'C+', 'D-'");
    // This looks at the sums, not at the rows: movements that cancel out within both sums are
    // reported as none.
    blnTemMovimentos = !curDebitos.isZero() || !curCreditos.isZero();
    return curDebitos - curCreditos;
}

// True lets the movement go ahead. That is also the answer when the user's BloqueiaCliente is not
// 1 or the client has no row, so a refusal needs a limit that was read and exceeded.
bool OrboRegras::LimiteDebito_Cliente_bln(QString &strCliente, const QString &strTipo, Money curValorLancamento)
{
    std::shared_ptr<Connection> conn = Orbo::connPrincipal();
    if (!conn || !conn->isOpen())
        return true;

    {
        Recordset rs;
        if (!rs.open(*conn, QStringLiteral("SELECT BloqueiaCliente FROM UtilConfGeral WHERE Utilizador = ?"),
                     {Session::instance().strCodigoUtilizador}, Recordset::Cursor::ForwardOnly)
            || rs.isEOF() || rs.toInt(QStringLiteral("BloqueiaCliente")) != 1)
            return true;
    }

    // Left empty unless the subclient row carries its own limit, so that a limit of zero can be
    // told from no limit of its own.
    std::optional<Money> limiteSubCliente;
    {
        Recordset rs;
        // The code may stand in either column; ordering by NumRegisto makes the lowest numbered
        // row decide. If there is none, the client is checked under its own code.
        if (rs.open(*conn,
                    conn->dialect().firstRows(QStringLiteral("SELECT Cliente, CtrlLimiteCredito, LimiteCredito FROM "
                                                             "SubClientes WHERE Cliente = ? OR SubCliente = ? "
                                                             "ORDER BY NumRegisto"),
                                              1),
                    {strCliente, strCliente}, Recordset::Cursor::ForwardOnly)
            && !rs.isEOF()) {
            const QString principal = rs.text(QStringLiteral("Cliente"));
            const QString controlo = rs.text(QStringLiteral("CtrlLimiteCredito")).trimmed().toUpper();
            // With "CP" the check moves to the main client, and the caller's strCliente changes
            // with it. The limit, the balance and the approval request below all use the new code.
            if (principal.compare(strCliente, Qt::CaseInsensitive) != 0 && controlo == QLatin1String("CP"))
                strCliente = principal;
            // With "TB" the limit comes from this row, while the balance is still that of
            // strCliente.
            if (controlo == QLatin1String("TB"))
                limiteSubCliente = rs.money(QStringLiteral("LimiteCredito"));
        }
    }

    Money limite;
    {
        Recordset rs;
        if (!rs.open(*conn, QStringLiteral("SELECT LimiteCredito FROM Clientes WHERE Codigo = ?"), {strCliente},
                     Recordset::Cursor::ForwardOnly)
            || rs.isEOF())
            return true;
        limite = rs.money(QStringLiteral("LimiteCredito"));
    }
    // The client's row is read even when this limit replaces it, because a missing client ends the
    // check above.
    if (limiteSubCliente)
        limite = *limiteSubCliente;

    bool temMovimentos = false;
    Money debitos;
    Money creditos;
    // SaldoCliente takes the connection and the field by reference and may write to them, so it
    // gets local variables.
    std::shared_ptr<Connection> ligacao = conn;
    QString campo = QStringLiteral("TotalDoc");
    const Money saldo = SaldoCliente(strCliente, QString(), temMovimentos, debitos, creditos, ligacao, campo);
    // Reaching the limit exactly is allowed: a balance of 900 plus 100 passes against 1000, while
    // 101 more is refused.
    if (saldo + curValorLancamento <= limite)
        return true;

    // Without a type there is nothing to look up, so the refusal is final and no approval is
    // offered.
    if (strTipo.trimmed().isEmpty()) {
        recusaCredito(QStringLiteral("Não Deve Movimentar"));
        return false;
    }

    Recordset tipo;
    if (!tipo.open(*conn, QStringLiteral("SELECT AfectaCli, GuiaTransp, Autorizacao FROM TabTipoMov WHERE Codigo = ?"),
                   {strTipo}, Recordset::Cursor::ForwardOnly)
        || tipo.isEOF())
        return true;
    const bool debito = tipo.text(QStringLiteral("AfectaCli")).trimmed().toUpper() == QLatin1String("D+");
    const bool guia = tipo.toInt(QStringLiteral("GuiaTransp")) == 1;
    const bool autorizacao = tipo.toInt(QStringLiteral("Autorizacao")) == 1;
    tipo.close();
    // Only types that add to the client's debt or are marked as GuiaTransp are held back; others
    // pass even above the limit.
    if (!debito && !guia)
        return true;

    recusaCredito(QStringLiteral("Não pode Movimentar"));
    // The question appears only if the type accepts approvals, and only the answer 1 files a
    // request.
    if (autorizacao
        && frmMsgBox::Mensagem_int(QStringLiteral("Enviar para Aprovação"), 1, QStringLiteral("&Sim"),
                                   QStringLiteral("&Não"), false)
            == 1) {
        QString motivo = QStringLiteral("Atingiu o Limite de Crédito");
        try {
            AutorizaMov_Registo(*conn, strTipo, strCliente, motivo);
        } catch (const std::exception &) {
            // A failed request leaves the refusal as it is.
        }
    }
    // Filing a request does not release the movement; the answer is still a refusal.
    return false;
}

// False means that the type does not take approvals. True covers both a new request and one
// already pending, and database failures are raised as errors.
bool OrboRegras::AutorizaMov_Registo(Connection &Conn, const QString &strTipo, const QString &strTerceiro,
                                     QString &strMensagem)
{
    {
        Recordset rs;
        if (!rs.open(Conn, QStringLiteral("SELECT Autorizacao FROM TabTipoMov WHERE Codigo = ?"), {strTipo},
                     Recordset::Cursor::ForwardOnly))
            DatabaseError::raise(rs, Conn);
        if (rs.isEOF() || rs.toInt(QStringLiteral("Autorizacao")) != 1)
            return false;
    }

    Recordset abertos;
    if (!abertos.open(Conn,
                      QStringLiteral("SELECT NumRegisto FROM AutorizaMov WHERE Estado = 'P' AND Tipo = ? AND Terceiro = ?"),
                      {strTipo, strTerceiro}, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(abertos, Conn);
    // A pending request for the same type and client is reused, so asking again adds no second row
    // and leaves the first message unchanged.
    const bool existe = !abertos.isEOF();
    abertos.close();
    if (existe)
        return true;

    if (strMensagem.trimmed().isEmpty())
        strMensagem = QStringLiteral("Pedido de Autorização");
    // The time is asked for through the same connection that stores the request.
    const QDateTime agora = Orbo::Get_DataSysServer(&Conn);
    if (!Conn.execute(QStringLiteral("INSERT INTO AutorizaMov (Estado, Tipo, Terceiro, Autorizado, Mensagem, Utilizador, "
                                     "DataSys) VALUES ('P', ?, ?, 'N', ?, ?, ?)"),
                      {strTipo, strTerceiro, strMensagem, Session::instance().strCodigoUtilizador, agora}))
        throw DatabaseError(Conn.lastError());
    return true;
}

// Shows the state of the newest pending request and returns "N" while it waits, "S" once
// authorised. With no request, no connection or another value it returns an empty string and shows
// nothing.
QString OrboRegras::AutorizaMov_Controlo(const QString &strTipo, const QString &strUtilizador,
                                         const QString &strTerceiro)
{
    Q_UNUSED(strUtilizador);
    std::shared_ptr<Connection> propria;
    if (!Orbo::Abre_Connexao_Local(propria, 120, 60, false, false))
        return QString();

    // Closes the connection on every way out, including an error raised by the query. It is
    // declared before the recordset, so the recordset is destroyed first, while its connection is
    // still open.
    struct Fecho
    {
        std::shared_ptr<Connection> &conn;
        ~Fecho() { Orbo::Fecha_Conneccao(conn); }
    } fecho{propria};

    Recordset rs;
    if (!rs.open(*propria,
                 propria->dialect().firstRows(QStringLiteral("SELECT Autorizado, Mensagem, Utilizador, DataSys FROM "
                                                             "AutorizaMov WHERE Estado = 'P' AND Tipo = ? AND "
                                                             "Terceiro = ? ORDER BY NumRegisto DESC"),
                                              1),
                 {strTipo, strTerceiro}, Recordset::Cursor::ForwardOnly))
        DatabaseError::raise(rs, *propria);
    if (rs.isEOF())
        return QString();

    // The fields are copied out and the recordset closed before a message waits for the user.
    const QString autorizado = rs.text(QStringLiteral("Autorizado")).trimmed().toUpper();
    const QString mensagem = rs.text(QStringLiteral("Mensagem"));
    const QString utilizador = rs.text(QStringLiteral("Utilizador"));
    const QString data = QLocale::system().toString(rs.dateTime(QStringLiteral("DataSys")), QLocale::ShortFormat);
    rs.close();

    const QString nota = mensagem.trimmed().isEmpty() ? QString() : QStringLiteral("\r\n\r\nMENSAGEM: ") + mensagem;
    if (autorizado == QLatin1String("N")) {
        Dialogs::message(MessageIcon::Information, QStringLiteral("Documento em análise  (") + data + u')' + nota,
                         MessageButtons::Ok, kTituloAutorizacoes);
        return QStringLiteral("N");
    }
    if (autorizado == QLatin1String("S")) {
        // The login is read through the principal connection, not the one opened here; if it
        // cannot be found the message shows no name.
        Dialogs::message(MessageIcon::Information,
                         QStringLiteral("Autorização efectuada por ") + loginDe(utilizador) + QStringLiteral("  (")
                             + data + u')' + nota,
                         MessageButtons::Ok, kTituloAutorizacoes);
        return QStringLiteral("S");
    }
    return QString();
}

} // namespace wk
