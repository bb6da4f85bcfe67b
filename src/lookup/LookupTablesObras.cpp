#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Construction works: each work (number of 10 characters) belongs to a
// client and has a type (TabTipoObra, codes of 2 characters) whose Precario
// names the Produtos price column its products are priced by ("PrecoStock":
// the client's price list); the works configuration, its first row the one
// used, names the column for types that name none and the surcharge
// percentage on cost prices.
QList<TableSpec> LookupTables::obras()
{
    TableSpec tabTipoObra = codeTable("TabTipoObra", 2);
    tabTipoObra.columns.append(Columns::text("Precario"));
    return {
        {"Obras",
         {
             Columns::identity("NumRegisto"),
             Columns::text("NumObra", 10),
             Columns::text("Cliente", 10),
             Columns::text("TipoObra", 2),
         },
         {
             {"UX_Obras_NumObra", {"NumObra"}, true},
         }},
        tabTipoObra,
        {"ConfigObras",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Precario"),
             Columns::money("Percentagem"),
         },
         {}},
    };
}

} // namespace wk
