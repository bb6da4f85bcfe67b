#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ErrorInfo.h"
#include "platform/db/ServerAddress.h"

namespace wk {

class SqlDialect;

// One kind of database server, behind one interface: how a connection to one
// of its databases is opened, how the server is set up where it is missing,
// and what a catalogue session asks of it (its databases, logins and
// version). There is one implementation per engine (EmbeddedDatabaseServer,
// PostgresDatabaseServer), made by forAddress from the server text's
// address; nothing else in the program asks which engine it runs on.
//
// The catalogue calls work on the session begun by openCatalogue and check
// the rights of its login; callers (ServerCatalog) check names and whether a
// database exists before they ask.
class DatabaseServer
{
public:
    struct DatabaseInfo
    {
        QString name;
        bool offline = false;  // no connections allowed
        bool readOnly = false;
        qint64 pages = 0;      // size in pages of 8 KB
    };

    struct LoginInfo
    {
        QString name;
        bool administers = false; // may create databases and logins
    };

    // What a connection needs to open one database of the server.
    struct ConnectionTarget
    {
        std::unique_ptr<SqlDialect> dialect;
        QString databaseName; // the file on the embedded server
        QString host;
        int port = 0;
        QString user;
        QString password;
        QString options;
        QString login; // the login the connection runs as
    };

    // The server an address names; null for an invalid address.
    static std::unique_ptr<DatabaseServer> forAddress(const ServerAddress &address);

    virtual ~DatabaseServer();
    DatabaseServer(const DatabaseServer &) = delete;
    DatabaseServer &operator=(const DatabaseServer &) = delete;

    const ServerAddress &address() const { return m_address; }

    // Checks the login ("SQL" or "WIN", already upper case) and finds the
    // database, never creating it. A refused login is
    // ErrorInfo::kProviderLoginFailed.
    virtual ErrorInfo connectionTarget(const QString &database, const QString &login, const QString &password,
                                       bool windows, int connectionTimeoutSeconds,
                                       ConnectionTarget *target) const = 0;

    // Sets the server up where it does not exist yet (the embedded server's
    // folder and logins file); a server that exists is left as it is.
    virtual ErrorInfo setUpIfMissing() = 0;

    // The catalogue session. authType is "SQL" or "WIN" in any case.
    virtual ErrorInfo openCatalogue(const QString &login, const QString &password, const QString &authType,
                                    int commandTimeoutSeconds, int connectionTimeoutSeconds) = 0;
    virtual void closeCatalogue() = 0;

    // Every database, ordered by name (templates and the server's own
    // bookkeeping left out).
    virtual ErrorInfo databases(QList<DatabaseInfo> *result) = 0;
    // Creates the empty database `name` (a checked name that does not exist
    // yet) as a company database is made: a company's, or another product's
    // database on the same server.
    virtual ErrorInfo createDatabase(const QString &name) = 0;
    // Removes the company database `name` (a checked company name), closing
    // what still uses it; undoes a company that could not be completed.
    virtual ErrorInfo dropCompanyDatabase(const QString &name) = 0;
    virtual ErrorInfo logins(QList<LoginInfo> *result) = 0;
    // `login` is a valid login name and `password` not empty.
    virtual ErrorInfo createLogin(const QString &login, const QString &password, bool administers) = 0;
    virtual ErrorInfo changePassword(const QString &login, const QString &newPassword) = 0;
    // Removes the login `login` (a valid login name).
    virtual ErrorInfo dropLogin(const QString &login) = 0;
    // Makes `login` (a valid login name) a member of `role` (one of the
    // program's reading roles, ServerCatalog's constants), or with `grant`
    // false takes it out of it; the role is made when missing. *keeps false:
    // the server keeps no rights (the embedded one) and nothing was done.
    virtual ErrorInfo grantRole(const QString &login, const QString &role, bool grant, bool *keeps) = 0;
    // Whether the session's login may create databases and logins.
    virtual bool administers() = 0;
    // The product version as the server reports it.
    virtual ErrorInfo serverVersion(QString *text) = 0;

    // What a limited login may do with one table: the statements it may run
    // on it ("SELECT", "INSERT", ...), and the columns it may UPDATE (none:
    // no update). INSERT takes the table's identity numbering with it.
    struct TableRights
    {
        QString table;
        QStringList privileges;
        QStringList updateColumns;
    };
    // Makes `login` (a valid login name, `password` not empty; an existing
    // one is kept with its password, *made false) a login that is none of the
    // program's own, for another service on the server: it opens `database`
    // (an existing database) and does there only what `rights` give it, any
    // other right it held on those tables taken back. A login that is the
    // program's own, or that administers the server, is refused.
    virtual ErrorInfo createLimitedLogin(const QString &login, const QString &password, const QString &database,
                                         const QList<TableRights> &rights, bool *made) = 0;

    // ---- Company-database utilities (names checked by the caller) -------
    // The database that keeps the program's own server-wide tables (the
    // embedded server's `master` file; on PostgreSQL a database of the
    // program, made with the server's first database).
    virtual QString programDatabaseName() const = 0;
    // Where a detach leaves a database's files.
    virtual QString detachedFolder() const = 0;
    // Takes the database off the server; another session using it is
    // ErrorInfo::kDatabaseInUse, with nothing changed.
    virtual ErrorInfo detachDatabase(const QString &name) = 0;
    // Brings back what detachDatabase took off; never replaces a database.
    virtual ErrorInfo reattachDatabase(const QString &name) = 0;
    // The files an import of `name` takes from `folder`, in copy order;
    // empty when the data file is missing.
    virtual QStringList importFiles(const QString &name, const QString &folder) const = 0;
    // Imports `name` from those files (the database does not exist yet);
    // a failure removes only what the import made.
    virtual ErrorInfo importDatabase(const QString &name, const QString &folder,
                                     const std::function<void(const QString &file)> &copying) = 0;
    // Refreshes the planner statistics of the database.
    virtual ErrorInfo updateStatistics(const QString &name) = 0;

protected:
    explicit DatabaseServer(const ServerAddress &address);

    static bool isWindowsAuthentication(const QString &authType);

private:
    ServerAddress m_address;
};

} // namespace wk
