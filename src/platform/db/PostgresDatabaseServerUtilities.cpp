// PostgresDatabaseServer: the company-database utilities.
#include "platform/db/PostgresDatabaseServer.h"

namespace wk {

namespace {

ErrorInfo notAvailable()
{
    return ErrorInfo(ErrorInfo::kProviderUnspecified, QStringLiteral("not available on this server"),
                     QStringLiteral("ServerCatalog"));
}

} // namespace

QString PostgresDatabaseServer::detachedFolder() const
{
    return {};
}

ErrorInfo PostgresDatabaseServer::detachDatabase(const QString &)
{
    return notAvailable();
}

ErrorInfo PostgresDatabaseServer::reattachDatabase(const QString &)
{
    return notAvailable();
}

QStringList PostgresDatabaseServer::importFiles(const QString &, const QString &) const
{
    return {};
}

ErrorInfo PostgresDatabaseServer::importDatabase(const QString &, const QString &,
                                         const std::function<void(const QString &file)> &)
{
    return notAvailable();
}

ErrorInfo PostgresDatabaseServer::updateStatistics(const QString &)
{
    return notAvailable();
}

} // namespace wk
