#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Hotel.
QList<TableSpec> LookupTables::hotel()
{
    return {};
}

} // namespace wk
