#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Currencies: a one-character code (the agency documents' currency boxes take
// one), its abbreviation and its exchange rate against the common base. The
// program never writes a rate.
QList<TableSpec> LookupTables::moedas()
{
    return {
        {"Cambios",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Codigo", 1),
             Columns::text("Abreviatura"),
             Columns::money("Valor"),
         },
         {
             {"UX_Cambios_Codigo", {"Codigo"}, true},
         }},
    };
}

} // namespace wk
