#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Units of measure and lots: the lots kept per product (TabLotes, with the
// manufacture and expiry dates) and the production lots (Lotes, codes of 10
// characters, with the finished product's code).
QList<TableSpec> LookupTables::stock()
{
    return {
        codeTable("TabUnidades"),
        codeTable("OutUnidades"),
        {"TabLotes",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Produto", 15),
             Columns::text("Codigo"),
             Columns::text("Descricao"),
             Columns::dateTime("DataFabrico"),
             Columns::dateTime("DataValidade"),
         },
         {
             {"IX_TabLotes_Codigo", {"Codigo"}, false},
             {"IX_TabLotes_ProdutoCodigo", {"Produto", "Codigo"}, false},
         }},
        {"Lotes",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Lote", 10),
             Columns::text("Produto", 15),
         },
         {
             {"IX_Lotes_Lote", {"Lote"}, false},
         }},
    };
}

// The stock remarks: a code and the remark's text (Observa in place of a
// description), which the remarks picker lists and the generic table editor
// writes with its user and time; one row per code.
QList<TableSpec> LookupTables::observacoes()
{
    return {
        {"HistoricoOBS",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Codigo", 10),
             Columns::text("Observa"),
             Columns::text("Utilizador", 2),
             Columns::dateTime("DataSys"),
         },
         {
             {"UX_HistoricoOBS_Codigo", {"Codigo"}, true},
         }},
    };
}

} // namespace wk
