// PostgresDatabaseServer: the company-database utilities. Nothing is dropped
// by a detach: the database is dumped (pg_dump -Fc, checked with
// pg_restore --list) into the program's detached-companies folder, then
// closed to connections and marked as taken off, which leaves it out of the
// server's list. Reopening lets connections in again; importing creates the
// database as a company's is created and restores a dump into it.
#include "platform/db/PostgresDatabaseServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QScopeGuard>
#include <QUuid>

#include <cstdio>

#include "platform/PrivateFiles.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerCatalog.h"

namespace wk {

const QString PostgresDatabaseServer::kDetachedComment = QStringLiteral("KelmGest: desanexada");

namespace {

const QString kSource = QStringLiteral("ServerCatalog");
const QString kDumpSuffix = QStringLiteral(".dump");

ErrorInfo failed(const QString &text)
{
    return ErrorInfo(ErrorInfo::kProviderUnspecified, text, kSource);
}

ErrorInfo inUse(const QString &name)
{
    return ErrorInfo(ErrorInfo::kDatabaseInUse,
                     QStringLiteral("cannot detach the database \"%1\" because it is currently in use").arg(name),
                     kSource);
}

// A database name as the server keeps it. Every name reaching here passed
// the catalogue's identifier check (letters, digits, "_"), so quoting it
// cannot change the statement.
QString quoted(const QString &database)
{
    return QLatin1Char('"') + database + QLatin1Char('"');
}

// The file of that name in `folder`, in any case; empty when there is none.
QString fileIn(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

// A folder name made of the server's host and port.
QString serverFolderName(const ServerAddress &address)
{
    QString name = address.host() + QLatin1Char('_') + QString::number(address.port());
    for (QChar &c : name) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'.' && c != u'-' && c != u'_')
            c = u'_';
    }
    if (name.startsWith(u'.'))
        name.prepend(u'_');
    return name;
}

} // namespace

QString PostgresDatabaseServer::programDatabaseName() const
{
    return QStringLiteral("kelmgestmaster");
}

QString PostgresDatabaseServer::detachedFolder() const
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1Char('/')
                           + ProgramInfo::fileName() + QStringLiteral("/Desanexadas/")
                           + serverFolderName(address()));
}

ErrorInfo PostgresDatabaseServer::ensureProgramDatabase()
{
    const QString name = programDatabaseName();
    const QString exists = QStringLiteral("SELECT 1 FROM pg_catalog.pg_database WHERE datname = ?");
    m_connection->clearError();
    if (m_connection->scalar(exists, {name}).isValid())
        return {};
    if (m_connection->lastError())
        return m_connection->lastError();
    const ErrorInfo refused = createDatabase(name);
    // Another workstation may make it at the same moment.
    m_connection->clearError();
    if (refused && !m_connection->scalar(exists, {name}).isValid())
        return refused;
    return {};
}

ErrorInfo PostgresDatabaseServer::runOnCatalogue(const QString &sql)
{
    m_connection->clearError();
    if (m_connection->execute(sql))
        return {};
    return m_connection->lastError() ? m_connection->lastError() : failed(sql);
}

ErrorInfo PostgresDatabaseServer::otherSessions(const QString &database, bool *found)
{
    m_connection->clearError();
    const QVariant count = m_connection->scalar(
        QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_stat_activity"
                       " WHERE datname = ? AND pid <> pg_backend_pid() AND backend_type = 'client backend'"),
        {database});
    if (m_connection->lastError() || !count.isValid())
        return m_connection->lastError() ? m_connection->lastError() : failed(QStringLiteral("pg_stat_activity"));
    *found = count.toLongLong() > 0;
    return {};
}

PostgresTools::Login PostgresDatabaseServer::toolLogin() const
{
    PostgresTools::Login login;
    const bool windows = isWindowsAuthentication(m_authType);
    login.host = windows ? ServerAddress::postgresSocketFolder() : address().host();
    login.port = address().port();
    login.user = windows ? EmbeddedServer::osAccount() : ServerAddress::postgresRoleName(m_login);
    login.password = windows ? QString() : m_password;
    login.connectTimeoutSeconds = m_connectionTimeout;
    return login;
}

ErrorInfo PostgresDatabaseServer::detachDatabase(const QString &name)
{
    const QString database = ServerAddress::postgresDatabaseName(name);
    bool busy = false;
    if (const ErrorInfo error = otherSessions(database, &busy))
        return error;
    if (busy)
        return inUse(name);

    const QString folder = detachedFolder();
    if (!PrivateFiles::makeFolder(folder) || !PrivateFiles::narrow(folder))
        return failed(QStringLiteral("cannot create the folder \"%1\"").arg(folder));
    const QString dump = folder + QLatin1Char('/') + database + kDumpSuffix;
    const QString part = folder + QStringLiteral("/.%1-%2.part")
                                      .arg(database, QUuid::createUuid().toString(QUuid::Id128));
    const auto removePart = qScopeGuard([&] { QFile::remove(part); });

    PostgresTools tools(toolLogin());
    {
        const PrivateFiles::Umask privateFiles; // the dump is 0600 from its first byte
        if (const ErrorInfo error = tools.run(QStringLiteral("pg_dump"),
                                              {QStringLiteral("--format=custom"), QStringLiteral("--no-password"),
                                               QStringLiteral("--file=") + part,
                                               QStringLiteral("--dbname=") + database}))
            return error;
    }
    if (const ErrorInfo error = tools.run(QStringLiteral("pg_restore"),
                                          {QStringLiteral("--list"), QStringLiteral("--file=/dev/null"), part}))
        return error;
    // A dump of this database left by an earlier detach is older: the new one
    // takes its place whole.
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(dump).constData()) != 0)
        return failed(QStringLiteral("cannot write \"%1\"").arg(dump));

    const auto undo = [&](const ErrorInfo &error) {
        runOnCatalogue(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(quoted(database)));
        QFile::remove(dump);
        return error;
    };
    if (const ErrorInfo error =
            runOnCatalogue(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(quoted(database)))) {
        QFile::remove(dump);
        return error;
    }
    // A session that came in while the dump ran may have changed what it
    // holds: the detach is undone.
    if (const ErrorInfo error = otherSessions(database, &busy))
        return undo(error);
    if (busy)
        return undo(inUse(name));
    // The comment is the constant kDetachedComment (no quote in it).
    if (const ErrorInfo error = runOnCatalogue(QStringLiteral("COMMENT ON DATABASE %1 IS '%2'")
                                                   .arg(quoted(database), kDetachedComment)))
        return undo(error);
    return {};
}

ErrorInfo PostgresDatabaseServer::reattachDatabase(const QString &name)
{
    const QString database = ServerAddress::postgresDatabaseName(name);
    m_connection->clearError();
    const QVariant detached = m_connection->scalar(
        QStringLiteral("SELECT NOT datallowconn AND pg_catalog.shobj_description(oid, 'pg_database') = ?"
                       " FROM pg_catalog.pg_database WHERE datname = ?"),
        {kDetachedComment, database});
    if (m_connection->lastError())
        return m_connection->lastError();
    if (!detached.isValid())
        return failed(QStringLiteral("database \"%1\" does not exist").arg(name));
    if (!detached.toBool())
        return failed(QStringLiteral("database \"%1\" already exists").arg(name));
    if (const ErrorInfo error =
            runOnCatalogue(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(quoted(database))))
        return error;
    return runOnCatalogue(QStringLiteral("COMMENT ON DATABASE %1 IS NULL").arg(quoted(database)));
}

QStringList PostgresDatabaseServer::importFiles(const QString &name, const QString &folder) const
{
    const QString dump = fileIn(folder, ServerAddress::postgresDatabaseName(name) + kDumpSuffix);
    if (dump.isEmpty())
        return {};
    return {QFileInfo(dump).fileName()};
}

ErrorInfo PostgresDatabaseServer::importDatabase(const QString &name, const QString &folder,
                                                 const std::function<void(const QString &file)> &copying)
{
    const QStringList files = importFiles(name, folder);
    if (files.isEmpty())
        return ErrorInfo(ErrorInfo::kFileNotFound,
                         QStringLiteral("file \"%1\" not found in \"%2\"")
                             .arg(ServerAddress::postgresDatabaseName(name) + kDumpSuffix, folder),
                         kSource);
    const QString dump = QDir(folder).filePath(files.first());
    PostgresTools tools(toolLogin());
    // Checked before anything is made.
    if (const ErrorInfo error = tools.run(QStringLiteral("pg_restore"),
                                          {QStringLiteral("--list"), QStringLiteral("--file=/dev/null"), dump}))
        return error;
    if (const ErrorInfo error = createDatabase(name))
        return error; // nothing made (createDatabase undoes its own half)
    if (copying)
        copying(files.first());
    const QString database = ServerAddress::postgresDatabaseName(name);
    const ErrorInfo restored =
        tools.run(QStringLiteral("pg_restore"),
                  {QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                   // What it makes belongs to the owner's role, with the
                   // company logins' row rights the new database gives.
                   QStringLiteral("--role=") + ServerCatalog::kPostgresOwnerRole, QStringLiteral("--no-password"),
                   QStringLiteral("--exit-on-error"), QStringLiteral("--single-transaction"),
                   QStringLiteral("--dbname=") + database, dump});
    if (restored) {
        // Only what this import made goes.
        dropDatabaseForced(database);
        return restored;
    }
    return {};
}

ErrorInfo PostgresDatabaseServer::updateStatistics(const QString &name)
{
    Connection database;
    if (!database.open(address().text(), ServerAddress::postgresDatabaseName(name),
                       ServerAddress::postgresRoleName(m_login), m_password, m_authType, 0, m_connectionTimeout))
        return database.lastError();
    database.clearError();
    if (!database.execute(QStringLiteral("ANALYZE")))
        return database.lastError();
    return {};
}

} // namespace wk
