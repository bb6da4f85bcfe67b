#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Settings tables of the company read by the business rules. LendroConfig:
// the subscriptions and advertising settings, its first row the one used;
// NumEmpresaSibs is the company's 5-digit Multibanco entity number, which
// the payment references are checked against.
QList<TableSpec> LookupTables::configuracoes()
{
    return {
        {"LendroConfig",
         {
             Columns::identity("NumRegisto"),
             Columns::text("NumEmpresaSibs", 5),
         },
         {}},
    };
}

} // namespace wk
