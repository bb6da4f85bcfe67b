#include "exchange/ExchangeTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> ExchangeTables::tables()
{
    return {tarvoComNetTiposTransaccoes(), tarvoComNetConfigUtil(), tarvoComNetConfigClienteTipos()};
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

// One row a user code and a transaction code the user may send; the export
// form refuses a type below 9000 without its row.
TableSpec ExchangeTables::tarvoComNetConfigUtil()
{
    return {"TarvoComNet_ConfigUtil",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Utilizador", 2),
                Columns::text("TipoTransaccao", 4),
            },
            {
                {"UX_TarvoComNet_ConfigUtil_UtilizadorTipo", {"Utilizador", "TipoTransaccao"}, true},
            }};
}

// One row a client code and a movement type whose documents are not
// exchanged for that client.
TableSpec ExchangeTables::tarvoComNetConfigClienteTipos()
{
    return {"TarvoComNet_ConfigClienteTipos",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Cliente", 10),
                Columns::text("TipoMov"),
            },
            {
                {"IX_TarvoComNet_ConfigClienteTipos_ClienteTipoMov", {"Cliente", "TipoMov"}, false},
            }};
}

} // namespace wk
