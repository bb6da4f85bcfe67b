/*
 * Chooses the engine's implementation by the kind of address, and holds what the implementations
 * share: the address itself and the reading of the authentication type.
 */
#include "platform/db/DatabaseServer.h"

#include "platform/db/EmbeddedDatabaseServer.h"
#include "platform/db/PostgresDatabaseServer.h"
#include "platform/db/SqlDialect.h"

namespace wk {

std::unique_ptr<DatabaseServer> DatabaseServer::forAddress(const ServerAddress &address)
{
    if (address.isEmbedded())
        return std::make_unique<EmbeddedDatabaseServer>(address);
    if (address.isPostgres())
        return std::make_unique<PostgresDatabaseServer>(address);
    return nullptr;
}

DatabaseServer::DatabaseServer(const ServerAddress &address)
    : m_address(address)
{
}

DatabaseServer::~DatabaseServer() = default;

bool DatabaseServer::isWindowsAuthentication(const QString &authType)
{
    // Case and outer blanks do not count, so " win " matches; any other text, empty included,
    // gives false.
    return authType.trimmed().compare(QLatin1String("WIN"), Qt::CaseInsensitive) == 0;
}

} // namespace wk
