#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// CRM.
QList<TableSpec> LookupTables::crm()
{
    return {};
}

} // namespace wk
