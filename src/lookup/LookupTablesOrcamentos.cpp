#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Budgets.
QList<TableSpec> LookupTables::orcamentos()
{
    return {};
}

} // namespace wk
