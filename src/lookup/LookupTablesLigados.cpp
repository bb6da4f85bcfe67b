#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Credit-management items (Pallix_TabItens).
QList<TableSpec> LookupTables::ligados()
{
    return {};
}

} // namespace wk
