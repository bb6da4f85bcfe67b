#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Loyalty cards and bonuses.
QList<TableSpec> LookupTables::cartoes()
{
    return {};
}

} // namespace wk
