#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// A user's rights over products and the states of records.
//
// UtilizadorProduto: one row per user and product; each right over the
// product is a column of its own ("1" allowed), which the forms that grant
// it name. TabSituacao: the states a record can be in; Movimenta 0 keeps the
// records in that state out of documents, NotaBloqueio the text shown then.
QList<TableSpec> LookupTables::direitos()
{
    TableSpec situacao = codeTable("TabSituacao");
    situacao.columns += QList<ColumnSpec>{
        Columns::integer("Movimenta"),
        Columns::text("NotaBloqueio"),
    };
    return {
        {"UtilizadorProduto",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Utilizador", 2),
             Columns::text("Produto", 15),
         },
         {
             {"UX_UtilizadorProduto_UtilizadorProduto", {"Utilizador", "Produto"}, true},
         }},
        situacao,
    };
}

} // namespace wk
