// Orbo: connections to the data-exchange and accounting databases, whose
// whereabouts the company database records.
#include "data/Orbo.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/ErrorReporter.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"

#include <QCoreApplication>

namespace wk {

namespace {

// The connection string that connContabilidade was last opened with, kept
// with the object it belongs to.
struct AccountingString
{
    // Weak, so that remembering the text does not keep a connection alive after the session drops
    // it.
    std::weak_ptr<Connection> owner;
    QString text;
};

AccountingString &accountingString()
{
    static AccountingString kept;
    return kept;
}

QString currentAccountingString()
{
    const std::shared_ptr<Connection> &conn = Session::instance().connContabilidade;
    AccountingString &kept = accountingString();
    // The text counts only while the session still holds the very object it was stored for. The
    // null test comes first because an expired owner locks to null and would otherwise equal an
    // empty session pointer.
    if (!conn || kept.owner.lock() != conn)
        return {};
    return kept.text;
}

// A column absent from the result reads as "" here, so callers treat it like a blank setting.
QString fieldText(const Recordset &rs, const QString &name)
{
    return rs.hasField(name) ? rs.text(name) : QString();
}

// The password is read by the logins the supervisor lets exchange alone
// (ServerCatalog::kPostgresExchangeRole).
const QString kConfigTarvoComNet = QStringLiteral("SELECT Servidor, Login, Password FROM TarvoComNet_Config");
const QString kSemDireitoTarvoComNet =
    QStringLiteral("O utilizador não pode usar a troca de dados da empresa: o supervisor dá esse direito "
                   "(--admin grant-exchange).");

// What the kept exchange connection was opened for: the session's main
// connection and the configuration row's server, login and enciphered
// password.
struct ExchangeKept
{
    // Weak pointers let Conn_TarvoComNet_Sessao compare identities without prolonging the life of
    // either connection.
    std::weak_ptr<Connection> conn;
    std::weak_ptr<Connection> principal;
    QString chave;
};

ExchangeKept &exchangeKept()
{
    static ExchangeKept kept;
    return kept;
}

} // namespace

// Reads the configuration row through the main connection, then opens the exchange database into
// connetiis. Read and open failures share the report at the end, while a blank server or login
// leaves earlier.
bool Orbo::Abre_Conn_TarvoComNet_bln(std::shared_ptr<Connection> &connetiis, bool blnMostraMensagemErro)
{
    QString server;
    QString login;
    QString password;
    ErrorInfo error;
    {
        // The inner block ends the recordset's life before events are processed and the second
        // connection is opened.
        Recordset rs;
        std::shared_ptr<Connection> &principal = connPrincipal();
        if (!principal->isOpen() || !rs.open(*principal, kConfigTarvoComNet)) {
            error = DatabaseError::of(rs, *principal).error();
            // Only the text is replaced, with one telling the user whom to ask; number and source
            // stay as they were.
            if (error.number() == ErrorInfo::kProviderPermissionDenied)
                error = ErrorInfo(error.number(), kSemDireitoTarvoComNet, error.source());
        } else if (!rs.isEOF()) {
            server = fieldText(rs, QStringLiteral("Servidor"));
            login = fieldText(rs, QStringLiteral("Login"));
            password = EDiv::instance().Decrypt(fieldText(rs, QStringLiteral("Password")));
        }
    }
    if (!error) {
        // The old connection is closed before the settings are judged, so a blank server also
        // leaves it closed.
        if (connetiis && connetiis->isOpen())
            connetiis->close();
        // Pending events are handled here, so other handlers may run before the new connection
        // exists.
        QCoreApplication::processEvents();
        // No row or a blank server ends quietly, without a message even when messages were asked
        // for.
        if (server.trimmed().isEmpty())
            return false;
        if (!login.trimmed().isEmpty()) {
            connetiis = std::make_shared<Connection>();
            if (connetiis->open(server, ServerCatalog::exchangeDatabaseName(), login, password, QStringLiteral("SQL"), 0, 10))
                return true;
            error = connetiis->lastError();
        } else {
            if (blnMostraMensagemErro)
                Dialogs::message(MessageIcon::Critical,
                                 QStringLiteral("Não foi possível a ligação à base de dados TarvoComNet!"));
            return false;
        }
    }
    if (blnMostraMensagemErro)
        ErrorReporter::report(error, QStringLiteral("Classe O"),
                              QStringLiteral("Abrir a Ligação à Base de Dados TarvoComNet"));
    return false;
}

// Returns the session's exchange connection, reusing the open one while nothing it depends on has
// changed. blnRenova forces a new opening, and blnGuardada, when given, tells whether the result
// was reused.
std::shared_ptr<Connection> Orbo::Conn_TarvoComNet_Sessao(bool blnMostraMensagemErro, bool blnRenova,
                                                          bool *blnGuardada)
{
    if (blnGuardada)
        *blnGuardada = false;
    std::shared_ptr<Connection> &guardada = Session::instance().connTarvoComNet;
    std::shared_ptr<Connection> &principal = connPrincipal();
    QString chave;
    {
        Recordset rs;
        // The row is read on each call so that a changed server, login or password is noticed. The
        // null separator keeps neighbouring fields apart: "ab" with "c" and "a" with "bc" give
        // different keys. A failed read leaves the key empty, which rules out reuse.
        if (principal->isOpen() && rs.open(*principal, kConfigTarvoComNet) && !rs.isEOF())
            chave = QStringList{fieldText(rs, QStringLiteral("Servidor")), fieldText(rs, QStringLiteral("Login")),
                                fieldText(rs, QStringLiteral("Password"))}
                        .join(QChar(0));
    }
    ExchangeKept &kept = exchangeKept();
    if (!blnRenova && guardada && guardada->isOpen() && !chave.isEmpty() && kept.conn.lock() == guardada
        && kept.principal.lock() == principal && kept.chave == chave) {
        if (blnGuardada)
            *blnGuardada = true;
        return guardada;
    }
    // Cleared before the attempt, so a failed opening leaves no record that a later call could
    // match.
    kept = {};
    // guardada is a reference to the session's own pointer, so the opening puts the new connection
    // straight into the session.
    if (!Abre_Conn_TarvoComNet_bln(guardada, blnMostraMensagemErro)) {
        Fecha_Conneccao(guardada);
        return nullptr;
    }
    kept = {guardada, principal, chave};
    return guardada;
}

// Reopens the session's accounting connection from the stored settings and returns its connection
// string, or "" when the settings read reports an error or the opening fails.
QString Orbo::Abre_Conn_Contab_string_NAO_USAR(bool blnConfig)
{
    std::shared_ptr<Connection> &conn = Session::instance().connContabilidade;
    if (!conn)
        conn = std::make_shared<Connection>();
    if (conn->isOpen())
        conn->close();

    std::shared_ptr<Connection> &principal = connPrincipal();
    DefinicoesLigacao settings;
    ErrorInfo readError;
    if (!LeDefinicoesContabilidade(*principal, false, settings, &readError)) {
        // Two kinds of failure: with an error, the connection is dropped and "" returned; without
        // one, the settings do not exist and the user is told so.
        if (readError) {
            conn.reset();
            return {};
        }
        Dialogs::message(MessageIcon::Critical, QStringLiteral("Não Criou os Parâmetros Gerais"));
        return currentAccountingString();
    }
    const QString &server = settings.servidor;
    const QString &company = settings.empresa;
    const QString &login = settings.login;
    const QString &password = settings.password;
    if (server.trimmed().isEmpty()) {
        Dialogs::message(MessageIcon::Critical,
                         QStringLiteral("Não tem definido o Servidor da Contabilidade [Parâmetros Gerais]"));
        return currentAccountingString();
    }
    if (company.trimmed().isEmpty()) {
        Dialogs::message(MessageIcon::Critical,
                         QStringLiteral("Não tem definida a Empresa da Contabilidade [Parâmetros Gerais]"));
        return currentAccountingString();
    }
    if (login.trimmed().isEmpty()) {
        Dialogs::message(MessageIcon::Critical,
                         QStringLiteral("Não tem definido o Utilizador da Contabilidade [Parâmetros Gerais]"));
        return currentAccountingString();
    }

    // The company must be filled in even when blnConfig selects the configuration database,
    // because the check above comes first.
    const QString database = blnConfig ? kBaseConfigContabilidade : company;
    if (!conn->open(server, database, login, password, QStringLiteral("SQL"), 0, 0)) {
        // Dropping the object also makes currentAccountingString return "", so the text of an
        // earlier opening does not outlive the failure.
        conn.reset();
        return {};
    }
    // Stored together so that the text can be matched to its connection later; the password is not
    // passed to the string.
    accountingString() = {conn, ConnectionString(server, database, login, QStringLiteral("SQL"))};
    return accountingString().text;
}

} // namespace wk
