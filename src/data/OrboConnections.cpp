// Orbo: connections to the company database.
#include "data/Orbo.h"

#include "common/Session.h"
#include "crypto/clsEncripta.h"
#include "data/DatabaseError.h"
#include "data/ErrorReporter.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"

#include <QApplication>
#include <QCursor>

#include <exception>

namespace wk {

namespace {

const QString kCaptionStart = QStringLiteral("Ligação à Base de Dados (");
const QString kOpenOption = QStringLiteral("Abrir Ligação");

QString captionFor(const QString &server)
{
    return kCaptionStart + server + QLatin1Char(')');
}

// A value of a connection string: quoted when it could otherwise end the
// value or start another setting.
QString connectionValue(const QString &value)
{
    // The empty test must come before front() and back(), which need at least one character.
    const bool needsQuotes = value.contains(u';') || value.contains(u'=') || value.contains(u'"')
        || value.contains(u'\'') || (!value.isEmpty() && (value.front().isSpace() || value.back().isSpace()));
    if (!needsQuotes)
        return value;
    QString quoted = value;
    // Inner quotes are doubled so that they do not end the value: a"b becomes "a""b".
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Opens a new connection object in `variable` with the authentication type as
// given (already defaulted by the caller where the routine does so). A type
// that is neither "SQL" nor "WIN" in upper case fails, as an empty connection
// string would.
bool openNew(std::shared_ptr<Connection> &variable, const QString &server, const QString &database,
             const QString &login, const QString &password, const QString &type, int commandTimeout,
             int connectionTimeout, ErrorInfo *error)
{
    // Closes the object itself, so other holders of the same pointer see it closed too; they do
    // not receive the new connection assigned below.
    if (variable && variable->isOpen())
        variable->close();
    // Assigned before the type is checked, so after a failure the variable still holds a new
    // object and not null.
    variable = std::make_shared<Connection>();
    const QString upper = type.toUpper();
    if (upper != QLatin1String("SQL") && upper != QLatin1String("WIN")) {
        *error = ErrorInfo(ErrorInfo::kProviderUnspecified,
                           QStringLiteral("Tipo de autenticação inválido (\"%1\")").arg(type), server);
        return false;
    }
    const bool windows = upper == QLatin1String("WIN");
    // Under the operating-system account no login is given.
    if (variable->open(server, database, windows ? QString() : login, password, upper, commandTimeout,
                       connectionTimeout))
        return true;
    *error = variable->lastError();
    return false;
}

} // namespace

// Builds the text without a password. The type is not defaulted here: an empty or unknown one
// gives an empty string. The pooling flag has an effect in the "SQL" form only.
QString Orbo::ConnectionString(const QString &strServer, const QString &strEmpresa, const QString &strLogin,
                               const QString &strTipoAutentica, bool blnComPooling)
{
    const QString upper = strTipoAutentica.toUpper();
    if (upper == QLatin1String("SQL")) {
        return (blnComPooling ? QStringLiteral("OLE DB Services=-2;") : QString())
            + QStringLiteral("Provider=SQLOLEDB.1;Persist Security Info=False;User ID=") + connectionValue(strLogin)
            + QStringLiteral(";Initial Catalog=") + connectionValue(strEmpresa) + QStringLiteral(";Data Source=")
            + connectionValue(strServer);
    }
    if (upper == QLatin1String("WIN")) {
        return QStringLiteral("Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False;Initial Catalog=")
            + connectionValue(strEmpresa) + QStringLiteral(";Data Source=") + connectionValue(strServer);
    }
    return {};
}

// Creates the object on first use but does not open it, so callers still have to check isOpen. The
// reference leads into the Session: assigning to it replaces the connection for everyone who asks
// afterwards.
std::shared_ptr<Connection> &Orbo::connPrincipal()
{
    std::shared_ptr<Connection> &conn = Session::instance().connPrincipal;
    if (!conn)
        conn = std::make_shared<Connection>();
    return conn;
}

// For callers that cannot go on without a connection: a closed one raises DatabaseError instead of
// being returned.
Connection &Orbo::connPrincipalAberta()
{
    const std::shared_ptr<Connection> &conn = connPrincipal();
    if (!conn->isOpen())
        throw DatabaseError(ErrorInfo::objectClosed());
    return *conn;
}

// When the caller's connection is null or closed, the main one is stored in the caller's variable.
// From then on both share one object, so closing it through that variable closes the main
// connection. The result can still be closed if the main connection is.
Connection &Orbo::ligacaoOuPrincipal(std::shared_ptr<Connection> &ConnLiga)
{
    if (!ConnLiga || !ConnLiga->isOpen())
        ConnLiga = connPrincipal();
    return *ConnLiga;
}

Connection &Orbo::ligacaoOuPrincipal(std::shared_ptr<Connection> *ConnLiga)
{
    // With a null pointer there is no variable to fill, so the main connection is just returned.
    return ConnLiga ? ligacaoOuPrincipal(*ConnLiga) : *connPrincipal();
}

void Orbo::ReportaFalhaLigacao(const ErrorInfo &error, const QString &strServer)
{
    ErrorReporter::report(error, captionFor(strServer), kOpenOption);
}

// Opens a connection from explicit settings. The decrypted password and the defaulted type are
// written back to the caller's variables, whether or not the open succeeds. A blank server returns
// false without a message, even when messages are not suppressed.
bool Orbo::Abre_Connexao(std::shared_ptr<Connection> &Connecxao, const QString &strServer, const QString &strEmpresa,
                         const QString &strLogin, QString &strPasswordDesencriptada,
                         const QString &strPasswordEncriptada, QString &strTipoAutentica, int intCommandTimeOut,
                         int intConnectionTimeOut, bool blnInibirMensagemERRO)
{
    if (strServer.trimmed().isEmpty())
        return false;

    ErrorInfo error;
    try {
        // With no encrypted password given, the plain one passed in is used as it stands.
        if (!strPasswordEncriptada.trimmed().isEmpty()) {
            clsEncripta cipher;
            strPasswordDesencriptada = cipher.Desencripta(0, clsEncripta::strChavePasswordSQL(), strPasswordEncriptada);
        }
        // Has to come before openNew, which rejects an empty type.
        if (strTipoAutentica.trimmed().isEmpty())
            strTipoAutentica = QStringLiteral("SQL");
        if (openNew(Connecxao, strServer, strEmpresa, strLogin, strPasswordDesencriptada, strTipoAutentica,
                    intCommandTimeOut, intConnectionTimeOut, &error))
            return true;
    } catch (const std::exception &e) {
        // Turns an exception into an ErrorInfo, so that it takes the same path as a failed open:
        // reported unless suppressed, then false.
        error = ErrorInfo(0, QString::fromLocal8Bit(e.what()));
    }
    if (!blnInibirMensagemERRO)
        ReportaFalhaLigacao(error, strServer);
    return false;
}

// Opens a connection to the company database with the settings of the Session. Unlike
// Abre_Connexao it neither decrypts the password nor defaults the type, so an empty type fails in
// openNew.
bool Orbo::Abre_Connexao_Local(std::shared_ptr<Connection> &Connecxao, int intCommandTimeOut,
                               int intConnectionTimeOut, bool blnInibirMensagemERRO, bool /*blnComPooling*/)
{
    // Session pooling is a matter of the old provider; the connection string
    // (ConnectionString) shows the prefix, the open itself is the same.
    const Session &s = Session::instance();
    ErrorInfo error;
    if (openNew(Connecxao, s.strServidorSQL, ServerCatalog::companyDatabaseName(s.strCodigoEmpresa), s.strLoginSQL,
                s.strPasswordSQL, s.strTipoAutenticacao, intCommandTimeOut, intConnectionTimeOut, &error))
        return true;
    if (!blnInibirMensagemERRO) {
        // Shows an arrow in place of a wait cursor while the message is up. Changing the override
        // instead of restoring it keeps the cursor stack level, so the caller's own restore still
        // matches.
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(QCursor(Qt::ArrowCursor));
        ReportaFalhaLigacao(error, s.strServidorSQL);
    }
    return false;
}

// Closes the shared object and does not merely drop this reference, so it must not be given a
// connection that others still use. A second call does nothing, as the variable is then null.
void Orbo::Fecha_Conneccao(std::shared_ptr<Connection> &Conn)
{
    if (Conn && Conn->isOpen())
        Conn->close();
    Conn.reset();
}

bool Orbo::Testa_Connection(Connection *Conn)
{
    if (!Conn || !Conn->isOpen())
        return false;
    // Selects the current date and time, which needs no table, so the answer does not depend on
    // the database's contents.
    return Conn->execute(QStringLiteral("SELECT ") + Conn->dialect().currentDateTime());
}

// Looks up strLogin, but connects with the login held in the Session and the password passed in.
// False can also mean a blank server name, a failed connection or a failed listing.
bool Orbo::Ver_se_Existe_Login(const QString &strServidor, const QString &strPassWDSQL, const QString &strLogin)
{
    Session &s = Session::instance();
    // The default is stored in the Session, so it stays in force after this call.
    if (s.strTipoAutenticacao.trimmed().isEmpty())
        s.strTipoAutenticacao = QStringLiteral("SQL");
    if (strServidor.trimmed().isEmpty())
        return false;
    // The server's list of logins, read on a connection to the server itself.
    ServerCatalog catalog;
    if (!catalog.open(strServidor, s.strLoginSQL, strPassWDSQL, s.strTipoAutenticacao, 120, 10)) {
        ReportaFalhaLigacao(catalog.lastError(), strServidor);
        return false;
    }
    const bool exists = catalog.loginExists(strLogin);
    // A listing the server could not give is no answer: the failure is
    // reported, so it never passes silently for "no such login".
    const ErrorInfo listingError = catalog.lastError();
    // The error was copied above, before this close, so the report below does not depend on what
    // closing does to the catalog.
    catalog.close();
    if (listingError)
        ReportaFalhaLigacao(listingError, strServidor);
    return exists;
}

} // namespace wk
