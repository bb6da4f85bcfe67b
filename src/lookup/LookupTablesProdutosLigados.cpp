#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// The accounting database of a company: the accounts (ContaCP as shown,
// ContaSP the same code without dots, Titulo, Tipo "M" for an account that
// takes movements), the VAT codes and the cost centres.
QList<TableSpec> LookupTables::contabilidade()
{
    return {
        {"Contas",
         {
             Columns::identity("NumRegisto"),
             Columns::text("ContaCP"),
             Columns::text("ContaSP"),
             Columns::text("Titulo"),
             Columns::text("Tipo", 1),
         },
         {
             {"UX_Contas_ContaCP", {"ContaCP"}, true},
             {"IX_Contas_ContaSP", {"ContaSP"}, false},
         }},
        codeTable("CodigosIVA", 4),
        codeTable("CentrosCusto", 3),
    };
}

// The accounting configuration database (KelmPocConfig): the journals and
// the situations.
QList<TableSpec> LookupTables::contabilidadeConfig()
{
    return {
        codeTable("Diarios", 5),
        codeTable("Situacao"),
    };
}

// The vehicle-maintenance database ("Dorvo" + company): its clients,
// products, technicians and departments, and its parameters, whose first
// row's ZeraDepart (Null reads 0) set to 1 fills department codes to 6.
QList<TableSpec> LookupTables::dorvo()
{
    return {
        codeTable("TabClientes", 10),
        codeTable("TabProdutos", 15),
        codeTable("TabTecnico", 6),
        codeTable("TabDepart"),
        {"ParamGeral",
         {
             Columns::identity("NumRegisto"),
             Columns::nullable(Columns::integer("ZeraDepart")),
         },
         {}},
    };
}

} // namespace wk
