#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Proposals (PRV) and produce (PRF).
QList<TableSpec> LookupTables::propostas()
{
    return {};
}

} // namespace wk
