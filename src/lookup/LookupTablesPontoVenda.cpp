#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Point of sale.
QList<TableSpec> LookupTables::pontoVenda()
{
    return {};
}

} // namespace wk
