#pragma once

#include <functional>
#include <memory>

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/ErrorInfo.h"
#include "platform/TableSpec.h"
#include "platform/db/CatalogColumn.h"
#include "platform/db/CatalogIndex.h"
#include "platform/db/DatabaseServer.h"
#include "platform/db/ServerAddress.h"

namespace wk {

class Connection;

// What the program asks of a server itself, in place of its system views and
// procedures: the databases it holds (with their state and size), creating a
// company database, its logins (list, create, change a password) and its
// version. Open it with a login of the server, as the program opened the
// server's `master` database; each call checks that login's rights (the
// server does so on PostgreSQL, the catalogue on the embedded server).
//
// Database names and logins are compared without regard to case. On
// PostgreSQL logins are roles. The company databases and everything in them
// belong to the role kPostgresOwnerRole, which no company login is a member
// of; every login made here belongs to the group role kPostgresGroupRole,
// which holds the row rights on what the program reads and writes as a user
// (and keeps them for tables added later), and a login that administers the
// server belongs to the owner's role too, for what changes a schema
// (SqlDialect::beginSchemaChange). A limited login (createLimitedLogin), for
// another service on the server, stays outside both. The login that
// administers a server may create databases and roles; it is not a superuser.
//
// What differs between the engines is in DatabaseServer (one implementation
// per engine); the static calls at the end work on a connection to one
// database and ask its dialect.
class ServerCatalog
{
public:
    static const QString kCompanyPrefix;      // "KelmGest"
    static const QString kPostgresGroupRole;  // "kelmgest": the company logins
    static const QString kPostgresOwnerRole;  // "kelmgest_dono": owns the schemas
    // The roles that alone read a table's secret columns (ColumnSpec::readersRole).
    static const QString kPostgresSignerRole;   // "kelmgest_assina": the company's signing certificate
    static const QString kPostgresExchangeRole; // "kelmgest_tcn": the exchange login's password

    using DatabaseInfo = DatabaseServer::DatabaseInfo;
    using LoginInfo = DatabaseServer::LoginInfo;

    ServerCatalog();
    ~ServerCatalog();
    ServerCatalog(const ServerCatalog &) = delete;
    ServerCatalog &operator=(const ServerCatalog &) = delete;

    // Connects to the server with a login ("SQL", or "WIN" for the
    // operating-system account; empty counts as "SQL"). A wrong password
    // fails with ErrorInfo::kProviderLoginFailed.
    bool open(const QString &server, const QString &login, const QString &password,
              const QString &authType = {}, int commandTimeoutSeconds = 120,
              int connectionTimeoutSeconds = 60);
    void close();
    bool isOpen() const;
    const ServerAddress &address() const { return m_address; }
    const ErrorInfo &lastError() const { return m_lastError; }

    // Every database of the server, ordered by name (templates and the
    // embedded server's `master` file left out).
    QList<DatabaseInfo> databases();
    // The company databases: `KelmGest` and 4 characters.
    QList<DatabaseInfo> companyDatabases();
    // The database of that name, in any case; false when there is none.
    bool findDatabase(const QString &name, DatabaseInfo *info = nullptr);
    // Creates the empty company database `KelmGest` + code (4 letters or
    // digits); its tables come from the schema declarations. Fails when it
    // exists in any case.
    bool createCompanyDatabase(const QString &code);
    // Creates the empty database `name`, made and owned as a company database
    // is: the databases of the family's other products on the same server
    // (an accounting company, "KelmPocConfig", "Dorvo" + a company). The
    // name is a plain one (SqlIdentifier, no "."); fails when a database of
    // that name exists in any case.
    bool createDatabase(const QString &name);

    // ---- Company-database utilities -------------------------------------
    // Where a detach leaves a company's files: the embedded server folder's "Desanexadas/"; on PostgreSQL the
    // program's detached-companies folder (0700) holding "<name>.dump" files (0600).
    QString detachedFolder();
    // Takes database `name` off the server: the embedded server moves its file into detachedFolder(); PostgreSQL
    // dumps it there and closes it to connections. False with lastError(); another session using it gives
    // lastError().number() == ErrorInfo::kDatabaseInUse, and nothing is changed.
    bool detachDatabase(const QString &name);
    // Brings back a database that detachDatabase took off this server. Never replaces an existing database.
    bool reattachDatabase(const QString &name);
    // The files an import of `name` takes from `folder`, in copy order (embedded: "<name>.sqlite", then
    // "<name>.sqlite-wal" when present; PostgreSQL: "<name>.dump"); empty when the data file is missing.
    QStringList importFiles(const QString &name, const QString &folder);
    // Imports `name` from those files; `copying(file)` is called before each file is taken. Never replaces an
    // existing database; a failure removes only what the import made.
    bool importDatabase(const QString &name, const QString &folder,
                        const std::function<void(const QString &file)> &copying = {});
    // Refreshes the planner statistics of database `name` (ANALYZE).
    bool updateStatistics(const QString &name);
    // The database of `server` that keeps the program's server-wide tables
    // (VendedoresTCN): the embedded server's `master` file; on PostgreSQL,
    // where a login that is no superuser cannot create tables in the
    // maintenance database, the program's own database, made with the
    // server's first database and owned by kPostgresOwnerRole.
    static QString programDatabaseName(const QString &server);

    static QString companyDatabaseName(const QString &code);
    // The data-exchange service's database on every server: "TarvoComNet",
    // or the name in $WK_EXCHANGE_DATABASE when that is a plain name
    // (letters, digits and underscores, a letter first, at most 63), so that
    // processes sharing one test server each keep an exchange of their own.
    static QString exchangeDatabaseName();
    static bool isCompanyDatabaseName(const QString &name);

    QList<LoginInfo> logins();
    bool loginExists(const QString &login);
    // `administers`: the login may create databases and logins.
    bool createLogin(const QString &login, const QString &password, bool administers);
    using TableRights = DatabaseServer::TableRights;
    // Makes `login` (when missing; an existing one keeps its password, and
    // *made tells which) a login for another service on the server, that is
    // none of the program's own: it opens the existing database `database`
    // and may do there only what `rights` give it on its tables (on
    // PostgreSQL a role outside kPostgresGroupRole with those grants; the
    // embedded server keeps no rights per table). A login of the program,
    // or one that administers the server, is refused.
    bool createLimitedLogin(const QString &login, const QString &password, const QString &database,
                            const QList<TableRights> &rights, bool *made = nullptr);
    // Makes `login` a member of `role` (kPostgresSignerRole,
    // kPostgresExchangeRole), or with `grant` false takes it out; only a login
    // that administers the server may (the server refuses otherwise). *keeps
    // false: the server keeps no rights (the embedded one) and there was
    // nothing to grant.
    bool grantRole(const QString &login, const QString &role, bool grant, bool *keeps = nullptr);
    // Sets a new password: an administering login for any login, any login
    // for itself.
    bool changePassword(const QString &login, const QString &newPassword);
    // Whether the login the catalogue was opened with may create databases
    // and logins ("WIN" on the embedded server: the account that owns it).
    bool administers();

    // The server's product version, a dotted series of numbers.
    QString serverVersion();

    // Remove a company database and a login: for undoing what a failed
    // administration command made. The database's connections are ended.
    bool dropCompanyDatabase(const QString &code);
    bool dropLogin(const QString &login);

    // On a connection to one database (names compared without regard to case).
    static bool tableExists(Connection &connection, const QString &table);
    static bool columnExists(Connection &connection, const QString &table, const QString &column);
    // Adds the column; fails when the table has it already. Errors are in
    // connection.lastError().
    static bool addColumn(Connection &connection, const QString &table, const ColumnSpec &column);
    // Brings the connection's database (one of the program's own beside the
    // companies: the exchange's, the program database) to the program's form
    // of rights and makes the declared `tables` it lacks, as the schema's
    // owner, with the company logins' row rights (SqlDialect::secureDatabase,
    // grantUserRights), in one transaction. *made names the tables made.
    // Errors are in connection.lastError(); nothing is changed then.
    static bool prepareTables(Connection &connection, const QList<TableSpec> &tables, QStringList *made = nullptr);
    // Size of the connection's database in pages of 8 KB; -1 on failure.
    static qint64 databasePages(Connection &connection);

    // The server's column and index catalogue of one table (in place of its
    // sp_columns and sp_helpindex), answered by the connection's dialect:
    // columns in their order (name, type by the catalogue's names, precision,
    // scale, nullability), indexes by name (keys, unique). The name is a
    // plain one (SqlIdentifier, no "."), refused before anything runs; a
    // table the database lacks gives empty lists. Errors are in
    // connection.lastError().
    static bool tableColumns(Connection &connection, const QString &table, QList<CatalogColumn> *columns);
    static bool tableIndexes(Connection &connection, const QString &table, QList<CatalogIndex> *indexes);

private:
    bool fail(const ErrorInfo &error);
    bool failClosed();
    bool done(const ErrorInfo &error);
    // Starts a call on company `code`: clears the last error and checks the
    // catalogue is open and the code makes a company database name.
    bool beginCompanyCall(const QString &code, QString *name);
    // A list the server reads (databases, logins); empty on a failure.
    template <typename Item>
    QList<Item> readList(ErrorInfo (DatabaseServer::*read)(QList<Item> *));

    ServerAddress m_address;
    std::unique_ptr<DatabaseServer> m_engine; // set while open
    ErrorInfo m_lastError;
};

} // namespace wk
