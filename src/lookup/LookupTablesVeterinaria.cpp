#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Veterinary (Vet_*).
QList<TableSpec> LookupTables::veterinaria()
{
    return {};
}

} // namespace wk
