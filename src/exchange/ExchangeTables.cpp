#include "exchange/ExchangeTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> ExchangeTables::tables()
{
    return {tarvoComNetTiposTransaccoes()};
}

// One row a transaction type: its 4-character code, its description as the
// sender names it (the export form's list and the message records) and as a
// receiver shows it.
TableSpec ExchangeTables::tarvoComNetTiposTransaccoes()
{
    return {"TarvoComNet_TiposTransaccoes",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo", 4),
                Columns::text("DescricaoEnvia", 50),
                Columns::text("DescricaoRecebe", 50),
            },
            {
                {"UX_TarvoComNet_TiposTransaccoes_Codigo", {"Codigo"}, true},
            }};
}

} // namespace wk
