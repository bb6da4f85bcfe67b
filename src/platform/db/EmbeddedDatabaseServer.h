#pragma once

#include "platform/db/DatabaseServer.h"

namespace wk {

// The embedded server (EmbeddedServer): a folder of SQLite files. Logins are
// checked against its `master` file; "WIN" is the operating-system account
// that owns the folder. A folder or files made earlier with wider modes are
// narrowed to the owner whenever the owner opens the server.
class EmbeddedDatabaseServer : public DatabaseServer
{
public:
    explicit EmbeddedDatabaseServer(const ServerAddress &address);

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
    QString m_login;
    QString m_authType;
};

} // namespace wk
