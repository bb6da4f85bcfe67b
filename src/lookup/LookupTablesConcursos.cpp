#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Tenders (CON) and meter readings.
QList<TableSpec> LookupTables::concursos()
{
    return {};
}

} // namespace wk
