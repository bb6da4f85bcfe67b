#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> LookupTables::contabilidade()
{
    return {};
}

QList<TableSpec> LookupTables::contabilidadeConfig()
{
    return {};
}

QList<TableSpec> LookupTables::dorvo()
{
    return {};
}

} // namespace wk
