#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Banks and their accounts; one account number may stand at several banks.
QList<TableSpec> LookupTables::bancos()
{
    return {
        codeTable("Bancos"),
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
