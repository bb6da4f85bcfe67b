#pragma once

#include "platform/db/DatabaseServer.h"
#include "platform/db/PostgresTools.h"

namespace wk {

class Connection;

// A PostgreSQL server. Logins are roles and "WIN" is peer authentication over
// the local socket. The company databases and everything in them belong to
// ServerCatalog::kPostgresOwnerRole; every login made here belongs to the
// group role ServerCatalog::kPostgresGroupRole, which holds the row rights,
// and one that administers the server to the owner's role too. A limited
// login (createLimitedLogin) stays outside both with the grants it is given.
// The catalogue session is a connection to the maintenance database.
class PostgresDatabaseServer : public DatabaseServer
{
public:
    explicit PostgresDatabaseServer(const ServerAddress &address);
    ~PostgresDatabaseServer() override;

    ErrorInfo connectionTarget(const QString &database, const QString &login, const QString &password,
                               bool windows, int connectionTimeoutSeconds,
                               ConnectionTarget *target) const override;
    ErrorInfo setUpIfMissing() override;
    ErrorInfo openCatalogue(const QString &login, const QString &password, const QString &authType,
                            int commandTimeoutSeconds, int connectionTimeoutSeconds) override;
    void closeCatalogue() override;
    ErrorInfo databases(QList<DatabaseInfo> *result) override;
    ErrorInfo createDatabase(const QString &name) override;
    ErrorInfo dropCompanyDatabase(const QString &name) override;
    ErrorInfo logins(QList<LoginInfo> *result) override;
    ErrorInfo createLogin(const QString &login, const QString &password, bool administers) override;
    ErrorInfo dropLogin(const QString &login) override;
    ErrorInfo changePassword(const QString &login, const QString &newPassword) override;
    ErrorInfo grantRole(const QString &login, const QString &role, bool grant, bool *keeps) override;
    bool administers() override;
    ErrorInfo serverVersion(QString *text) override;
    ErrorInfo createLimitedLogin(const QString &login, const QString &password, const QString &database,
                                 const QList<TableRights> &rights, bool *made) override;
    QString programDatabaseName() const override;
    QString detachedFolder() const override;
    ErrorInfo detachDatabase(const QString &name) override;
    ErrorInfo reattachDatabase(const QString &name) override;
    QStringList importFiles(const QString &name, const QString &folder) const override;
    ErrorInfo importDatabase(const QString &name, const QString &folder,
                             const std::function<void(const QString &file)> &copying) override;
    ErrorInfo updateStatistics(const QString &name) override;

private:
    // The company logins' group and the owner's role, made when missing,
    // with the catalogue's login a member of both.
    ErrorInfo ensureRoles();
    ErrorInfo ensureRole(const QString &role);
    // Makes `role` (NOLOGIN) when the server lacks it; one made by another
    // session at the same moment is taken as made.
    ErrorInfo ensureRoleExists(const QString &role);
    // The SCRAM verifier of a password, quoted as an SQL literal.
    ErrorInfo quotedVerifier(const QString &role, const QString &password, QString *quoted);

    // Company-database utilities (PostgresDatabaseServerUtilities.cpp).
    // The comment that marks a database taken off by detachDatabase; such a
    // database is left out of databases().
    static const QString kDetachedComment;
    // DROP DATABASE ... WITH (FORCE) of database `database` (a server name).
    // FORCE ends the other sessions, but a login that is not a superuser may
    // not end an autovacuum worker, which the server starts by itself on a
    // database just made or changed: the drop is tried again while one is on
    // the database, every 100 ms up to kDropAttempts times (and once more at
    // once when none is left), then the server's answer is returned.
    ErrorInfo dropDatabaseForced(const QString &database);
    static constexpr int kDropAttempts = 100;
    // Whether a session other than the catalogue's is connected to database
    // `database` (a server name).
    ErrorInfo otherSessions(const QString &database, bool *found);
    // The connection the client programs use: the catalogue's login.
    PostgresTools::Login toolLogin() const;
    // Makes the program database (programDatabaseName) when it is missing.
    ErrorInfo ensureProgramDatabase();
    // Runs a statement that names a database; failures are returned.
    ErrorInfo runOnCatalogue(const QString &sql);

    std::unique_ptr<Connection> m_connection; // the maintenance database
    QString m_login;
    QString m_password;
    QString m_authType;
    int m_commandTimeout = 0;
    int m_connectionTimeout = 0;
};

} // namespace wk
