// Orbo: company-database maintenance (detach, the data-exchange identity
// kept in the server's master database).
#include "data/Orbo.h"

#include "platform/db/ServerCatalog.h"

namespace wk {

bool Orbo::Sp_Detach_Db(ServerCatalog &connYY, const QString &strEmpresa)
{
    return connYY.detachDatabase(strEmpresa);
}

QVariant Orbo::TCN_Rasto(bool, const QString &, const QString &, const QString &, const QString &,
                         const QString &)
{
    return {};
}

} // namespace wk
