#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// VAT tables: the rate in percent, whether amounts given with the table
// include VAT (Incluido 1), the self-assessed rate (TaxaInerente, 0 for
// none), the VAT zone (Zona) the table belongs to and whether it is a sales
// table (CompraVenda "V") or a purchase one; and the table a client uses in place of another. The program writes
// neither.
QList<TableSpec> LookupTables::iva()
{
    return {
        {"TabIva",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Codigo"),
             Columns::text("Descricao"),
             Columns::money("Taxa"),
             Columns::integer("Incluido"),
             Columns::money("TaxaInerente"),
             Columns::text("Zona"),
             Columns::text("CompraVenda", 1),
         },
         {
             {"UX_TabIva_Codigo", {"Codigo"}, true},
         }},
        {"ClientesTabIVA",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Cliente", 10),
             Columns::text("TabIva"),
             Columns::text("TabIvaEquivalente"),
         },
         {
             {"IX_ClientesTabIVA_ClienteTabIva", {"Cliente", "TabIva"}, false},
         }},
    };
}

} // namespace wk
