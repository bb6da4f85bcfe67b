// EmbeddedDatabaseServer: the company-database utilities.
#include "platform/db/EmbeddedDatabaseServer.h"

namespace wk {

namespace {

ErrorInfo notAvailable()
{
    return ErrorInfo(ErrorInfo::kProviderUnspecified, QStringLiteral("not available on this server"),
                     QStringLiteral("ServerCatalog"));
}

} // namespace

QString EmbeddedDatabaseServer::detachedFolder() const
{
    return {};
}

ErrorInfo EmbeddedDatabaseServer::detachDatabase(const QString &)
{
    return notAvailable();
}

ErrorInfo EmbeddedDatabaseServer::reattachDatabase(const QString &)
{
    return notAvailable();
}

QStringList EmbeddedDatabaseServer::importFiles(const QString &, const QString &) const
{
    return {};
}

ErrorInfo EmbeddedDatabaseServer::importDatabase(const QString &, const QString &,
                                         const std::function<void(const QString &file)> &)
{
    return notAvailable();
}

ErrorInfo EmbeddedDatabaseServer::updateStatistics(const QString &)
{
    return notAvailable();
}

} // namespace wk
