#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Banks and their accounts; one account number may stand at several banks.
// The payment methods: Reembolso 1 marks a refund, whose cash rows move
// nothing.
QList<TableSpec> LookupTables::bancos()
{
    TableSpec pagaComo = codeTable("PagaComo");
    pagaComo.columns << Columns::integer("Reembolso");
    return {
        codeTable("Bancos"),
        pagaComo,
        {"ContaBan",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Conta"),
             Columns::text("Banco"),
             Columns::text("Descricao"),
         },
         {
             {"IX_ContaBan_Conta", {"Conta"}, false},
         }},
    };
}

} // namespace wk
