#include "data/MasterTables.h"

#include "data/Columns.h"
#include "platform/db/ServerCatalog.h"

namespace wk {

// One row per company code (unique); the service's code of the company and of
// its head office, and the service's server, login and password as the
// company's TarvoComNet_Config stores them (the password enciphered).
TableSpec MasterTables::vendedoresTCN()
{
    return {"VendedoresTCN",
            {
                Columns::identity("NumRegisto"),
                Columns::nullable(Columns::text("CodigoEmpresa", 4)),
                Columns::nullable(Columns::text("TCN", 4)),
                Columns::nullable(Columns::text("TCN_Sede", 4)),
                Columns::nullable(Columns::text("Server", 50)),
                Columns::nullable(Columns::text("Login", 50)),
                Columns::readBy(ServerCatalog::kPostgresExchangeRole, Columns::nullable(Columns::text("Password", 50))),
            },
            {
                {"UX_VendedoresTCN_CodigoEmpresa", {"CodigoEmpresa"}, true},
            }};
}

QStringList MasterTables::vendedoresTCNLateColumns()
{
    return {QStringLiteral("Server"), QStringLiteral("Login"), QStringLiteral("Password")};
}

} // namespace wk
