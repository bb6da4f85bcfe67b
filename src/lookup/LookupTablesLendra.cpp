#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Subscriptions and advertising.
QList<TableSpec> LookupTables::lendra()
{
    return {};
}

} // namespace wk
