#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Health.
QList<TableSpec> LookupTables::saude()
{
    return {};
}

} // namespace wk
