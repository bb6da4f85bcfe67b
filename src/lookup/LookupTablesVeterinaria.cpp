#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Veterinary (Vet_*): animals by sanitary number with the client code of
// their current owner, semen by sanitary number with its supplier's code,
// and inseminators by their code. Codes are kept as typed (no width).
QList<TableSpec> LookupTables::veterinaria()
{
    return {
        {"Vet_TabAnimais",
         {
             Columns::identity("NumRegisto"),
             Columns::text("NumSanitario"),
             Columns::text("Descricao"),
             Columns::text("ProprietarioActual", 10),
         },
         {
             {"UX_Vet_TabAnimais_NumSanitario", {"NumSanitario"}, true},
         }},
        {"Vet_TabSemen",
         {
             Columns::identity("NumRegisto"),
             Columns::text("NumSanitario"),
             Columns::text("Descricao"),
             Columns::text("Fornecedor", 10),
         },
         {
             {"UX_Vet_TabSemen_NumSanitario", {"NumSanitario"}, true},
         }},
        {"Vet_Vendedores",
         {
             Columns::identity("NumRegisto"),
             Columns::text("CodigoInseminador"),
             Columns::text("Descricao"),
         },
         {
             {"UX_Vet_Vendedores_CodigoInseminador", {"CodigoInseminador"}, true},
         }},
    };
}

} // namespace wk
