#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Credit-management items (Pallix_TabItens, codes of 5 characters): their
// type and value (an amount or a percentage).
QList<TableSpec> LookupTables::ligados()
{
    TableSpec items = codeTable("Pallix_TabItens", 5);
    items.columns.append(Columns::text("Tipo"));
    items.columns.append(Columns::money("Valor"));
    return {items};
}

} // namespace wk
