#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Point of sale: the cash boxes (Caixas), the receipt printers (ImpTaloes),
// the displays (TabDisplay), codes of 2 characters as the lookups fill them,
// and the restaurant invoice products (ProdutosFacturaREST), one row per
// product and period, so a code repeats with each pair of dates.
QList<TableSpec> LookupTables::pontoVenda()
{
    return {
        codeTable("Caixas"),
        codeTable("ImpTaloes"),
        codeTable("TabDisplay"),
        {"ProdutosFacturaREST",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Codigo"),
             Columns::text("Descricao"),
             Columns::dateTime("DataInicial"),
             Columns::dateTime("DataFinal"),
         },
         {
             {"IX_ProdutosFacturaREST_Codigo", {"Codigo"}, false},
         }},
    };
}

} // namespace wk
