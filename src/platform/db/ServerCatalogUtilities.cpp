// ServerCatalog: the company-database utilities (detach, reattach, import,
// statistics). Names are checked here, before the engine is asked anything.
#include "platform/db/ServerCatalog.h"

#include "platform/db/SqlIdentifier.h"

namespace wk {

namespace {

const QString kSource = QStringLiteral("ServerCatalog");

// A database name the utilities take: a plain name (letters, digits and "_",
// not beginning with a digit), through the one identifier check, so that
// neither a statement nor a path can be changed by it.
bool isDatabaseName(const QString &name)
{
    // A dot or a surrounding blank fails here whatever the identifier check says of it, so "a.b"
    // and " a" are both refused.
    return SqlIdentifier::isValid(name) && !name.contains(u'.') && name == name.trimmed();
}

ErrorInfo invalidName(const QString &name)
{
    return ErrorInfo(ErrorInfo::kProviderSyntax, QStringLiteral("invalid database name \"%1\"").arg(name), kSource);
}

ErrorInfo noDatabase(const QString &name)
{
    return ErrorInfo(ErrorInfo::kProviderUnspecified,
                     QStringLiteral("database \"%1\" does not exist").arg(name), kSource);
}

ErrorInfo databaseExists(const QString &name)
{
    return ErrorInfo(ErrorInfo::kProviderSyntax, QStringLiteral("database \"%1\" already exists").arg(name),
                     kSource);
}

} // namespace

QString ServerCatalog::detachedFolder()
{
    m_lastError = {};
    // The returned text has no room for a failure flag, so a closed catalogue gives an empty
    // string and lastError() tells why.
    if (!m_engine) {
        failClosed();
        return {};
    }
    return m_engine->detachedFolder();
}

QString ServerCatalog::programDatabaseName(const QString &server)
{
    // This engine object is made from the address alone and dies on return; no login is needed.
    // "master" is the answer when the address yields no engine.
    const std::unique_ptr<DatabaseServer> engine = DatabaseServer::forAddress(ServerAddress::parse(server));
    return engine ? engine->programDatabaseName() : QStringLiteral("master");
}

bool ServerCatalog::detachDatabase(const QString &name)
{
    m_lastError = {};
    if (!m_engine)
        return failClosed();
    if (!isDatabaseName(name))
        return fail(invalidName(name));
    DatabaseInfo info;
    // False from findDatabase means either no such database or a failed look-up. The error cleared
    // above tells them apart: if it is set now, the look-up's own error is kept.
    if (!findDatabase(name, &info))
        return m_lastError ? false : fail(noDatabase(name));
    if (info.offline)
        return fail(noDatabase(name)); // already taken off
    // The name passed on is the one the server reported, since the caller's may differ in case.
    return done(m_engine->detachDatabase(info.name));
}

bool ServerCatalog::reattachDatabase(const QString &name)
{
    m_lastError = {};
    if (!m_engine)
        return failClosed();
    if (!isDatabaseName(name))
        return fail(invalidName(name));
    // No look-up comes first here, so the engine gets the name as the caller typed it.
    return done(m_engine->reattachDatabase(name));
}

QStringList ServerCatalog::importFiles(const QString &name, const QString &folder)
{
    m_lastError = {};
    if (!m_engine) {
        failClosed();
        return {};
    }
    // An empty list with lastError() set is a refusal, not a folder without the data file.
    if (!isDatabaseName(name)) {
        fail(invalidName(name));
        return {};
    }
    return m_engine->importFiles(name, folder);
}

bool ServerCatalog::importDatabase(const QString &name, const QString &folder,
                                   const std::function<void(const QString &file)> &copying)
{
    m_lastError = {};
    if (!m_engine)
        return failClosed();
    if (!isDatabaseName(name))
        return fail(invalidName(name));
    if (findDatabase(name))
        return fail(databaseExists(name));
    // "Not found" counts as a free name only when the look-up itself worked; without this test a
    // failed look-up would let the import go ahead.
    if (m_lastError)
        return false;
    return done(m_engine->importDatabase(name, folder, copying));
}

bool ServerCatalog::updateStatistics(const QString &name)
{
    m_lastError = {};
    if (!m_engine)
        return failClosed();
    if (!isDatabaseName(name))
        return fail(invalidName(name));
    DatabaseInfo info;
    if (!findDatabase(name, &info))
        return m_lastError ? false : fail(noDatabase(name));
    // As in detachDatabase, the engine gets the server's own spelling of the name.
    return done(m_engine->updateStatistics(info.name));
}

} // namespace wk
