/*
 * Answers the catalogue calls for a folder of SQLite files by handing the work to an
 * EmbeddedServer built on the address's folder within the call. Between calls the object keeps
 * just the session's login and authentication type, which openCatalogue stores once the login is
 * accepted and closeCatalogue clears. Calls that create or drop something first ask administers(),
 * which judges those two values, so openCatalogue has to come before them. connectionTarget stands
 * apart from the session: it checks the login it is given and leaves the stored one alone.
 */
#include "platform/db/EmbeddedDatabaseServer.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>

#include "platform/db/EmbeddedServer.h"
#include "platform/db/SqliteDialect.h"

namespace wk {

namespace {

const QString kSource = QStringLiteral("ServerCatalog");

// Gives refused rights the error number of a failed statement, so that callers meet them as an
// error from the server.
ErrorInfo statementFailed(const QString &text)
{
    return ErrorInfo(ErrorInfo::kProviderSyntax, text, kSource);
}

} // namespace

EmbeddedDatabaseServer::EmbeddedDatabaseServer(const ServerAddress &address)
    : DatabaseServer(address)
{
}

// The login is checked before the database is looked up, so a refused caller does not learn
// whether the database exists. The target is written after the last check; on an error it is left
// as it came. The timeout is ignored, and host, port, user, password and options are not set,
// since a file needs none of them.
ErrorInfo EmbeddedDatabaseServer::connectionTarget(const QString &database, const QString &login,
                                                   const QString &password, bool windows, int,
                                                   ConnectionTarget *target) const
{
    const EmbeddedServer embedded(address().folder());
    const ErrorInfo refused =
        embedded.authenticate(login, password, windows ? QStringLiteral("WIN") : QStringLiteral("SQL"));
    if (refused)
        return refused;
    embedded.narrowToOwner();
    const QString path = embedded.databasePath(database);
    if (path.isEmpty())
        return ErrorInfo(ErrorInfo::kProviderUnspecified,
                         QStringLiteral("database \"%1\" does not exist").arg(database));
    // An empty file is never opened: SQLite would make a new database of it.
    if (const ErrorInfo unreadable = EmbeddedServer::checkDatabaseFile(path))
        return unreadable;
    target->dialect = std::make_unique<SqliteDialect>();
    target->databaseName = path;
    // With Windows authentication the connection runs as the operating-system account, whatever
    // text came in `login`.
    target->login = windows ? EmbeddedServer::osAccount() : login;
    return {};
}

ErrorInfo EmbeddedDatabaseServer::setUpIfMissing()
{
    EmbeddedServer embedded(address().folder());
    // An empty ErrorInfo means success, so calling this again on a server that exists changes
    // nothing.
    return embedded.exists() ? ErrorInfo() : embedded.create();
}

ErrorInfo EmbeddedDatabaseServer::openCatalogue(const QString &login, const QString &password,
                                                const QString &authType, int, int)
{
    const EmbeddedServer embedded(address().folder());
    const ErrorInfo refused = embedded.authenticate(login, password, authType);
    if (refused)
        return refused;
    embedded.narrowToOwner();
    // Reached after authentication alone: a refused login leaves both members as they were.
    m_login = login;
    m_authType = authType;
    return {};
}

void EmbeddedDatabaseServer::closeCatalogue()
{
    m_login.clear();
    m_authType.clear();
}

ErrorInfo EmbeddedDatabaseServer::databases(QList<DatabaseInfo> *result)
{
    result->clear();
    // The fixed false is `offline`: this server reports no database as closed to connections.
    for (const EmbeddedServer::Database &d : EmbeddedServer(address().folder()).databases())
        result->append({d.name, false, d.readOnly, d.pages});
    return {};
}

ErrorInfo EmbeddedDatabaseServer::createDatabase(const QString &name)
{
    if (!administers())
        return statementFailed(QStringLiteral("permission denied to create database"));
    return EmbeddedServer(address().folder()).createDatabase(name);
}

ErrorInfo EmbeddedDatabaseServer::dropCompanyDatabase(const QString &name)
{
    if (!administers())
        return statementFailed(QStringLiteral("permission denied to drop database"));
    return EmbeddedServer(address().folder()).dropDatabase(name);
}

ErrorInfo EmbeddedDatabaseServer::logins(QList<LoginInfo> *result)
{
    result->clear();
    for (const EmbeddedServer::Login &l : EmbeddedServer(address().folder()).logins())
        result->append({l.name, l.administers});
    return {};
}

ErrorInfo EmbeddedDatabaseServer::createLogin(const QString &login, const QString &password, bool administers)
{
    // `this->` is needed because the parameter `administers` hides the method of that name; the
    // parameter is the right the new login gets, the method the right of the session.
    if (!this->administers())
        return statementFailed(QStringLiteral("permission denied to create role"));
    return EmbeddedServer(address().folder()).createLogin(login, password, administers);
}

ErrorInfo EmbeddedDatabaseServer::dropLogin(const QString &login)
{
    if (!administers())
        return statementFailed(QStringLiteral("permission denied to drop role"));
    return EmbeddedServer(address().folder()).dropLogin(login);
}

// The embedded server is one account's and keeps no rights per table: there
// is no role to grant.
ErrorInfo EmbeddedDatabaseServer::grantRole(const QString &, const QString &, bool, bool *keeps)
{
    *keeps = false;
    return {};
}

ErrorInfo EmbeddedDatabaseServer::changePassword(const QString &login, const QString &newPassword)
{
    // Any SQL login may change its own password.
    const bool self = !isWindowsAuthentication(m_authType) && login.compare(m_login, Qt::CaseInsensitive) == 0;
    // For example, an SQL session of "ana" may change "ANA" without administering, but a "WIN"
    // session must administer even when the names match, as its name is not an SQL login.
    if (!self && !administers())
        return statementFailed(QStringLiteral("permission denied to alter role"));
    return EmbeddedServer(address().folder()).changePassword(login, newPassword);
}

// The embedded server keeps logins, not rights on tables: every login opens
// every database of the folder. The login is made when missing, never one
// that administers.
ErrorInfo EmbeddedDatabaseServer::createLimitedLogin(const QString &login, const QString &password,
                                                     const QString &database, const QList<TableRights> &,
                                                     bool *made)
{
    *made = false;
    if (!administers())
        return statementFailed(QStringLiteral("permission denied to create role"));
    EmbeddedServer embedded(address().folder());
    // Checked before any login is made, so a wrong database name leaves no new login behind.
    if (embedded.databasePath(database).isEmpty())
        return statementFailed(QStringLiteral("database \"%1\" does not exist").arg(database));
    // Names are compared without case, so "Report" finds an existing "report". That login is kept
    // with its password and reported as success with *made still false, unless it administers,
    // which is an error.
    for (const EmbeddedServer::Login &l : embedded.logins()) {
        if (l.name.compare(login, Qt::CaseInsensitive) != 0)
            continue;
        if (l.administers)
            return statementFailed(QStringLiteral("role \"%1\" administers the server").arg(l.name));
        return {};
    }
    if (const ErrorInfo failed = embedded.createLogin(login, password, false))
        return failed;
    *made = true;
    return {};
}

bool EmbeddedDatabaseServer::administers()
{
    // Worked out anew at each call and not remembered from openCatalogue.
    return EmbeddedServer(address().folder()).mayAdminister(m_login, m_authType);
}

ErrorInfo EmbeddedDatabaseServer::serverVersion(QString *text)
{
    text->clear();
    // Qt keeps connections in one program-wide list by name, and adding a name twice replaces the
    // earlier connection; the UUID keeps calls apart.
    const QString name = QStringLiteral("wk-version-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        // The version belongs to the SQLite library and not to a file, so a database in memory is
        // enough and the server's folder is not touched.
        db.setDatabaseName(QStringLiteral(":memory:"));
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT sqlite_version()"), db);
            if (q.next())
                *text = q.value(0).toString();
        }
        db.close();
    }
    // The block above has ended, so `db` and the query are destroyed; Qt warns that a connection
    // is still in use if it is removed while they live.
    QSqlDatabase::removeDatabase(name);
    // A failed open or query is no error here: it shows as an empty text.
    return {};
}

} // namespace wk
