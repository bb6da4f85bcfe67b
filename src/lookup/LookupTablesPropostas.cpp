#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Proposals (PRV): document situations, clauses, print models and the
// contracts, one row per process and revision; produce (PRF): plots, labels,
// categories and calibres.
QList<TableSpec> LookupTables::propostas()
{
    return {
        codeTable("PRVTabSituacoes"),
        repeatedCodeTable("PRVTabClausulas", 4),
        repeatedCodeTable("PRVTabModelosPrint", 4),
        {"PRVMovContratos",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Processo", 10),
             Columns::text("Revisao"),
             Columns::text("Assunto"),
         },
         {
             {"IX_PRVMovContratos_Processo", {"Processo"}, false},
         }},
        codeTable("PRFTabParcelas", 5),
        codeTable("PRFTabEtiquetas", 3),
        codeTable("PRFTabCategorias", 2),
        codeTable("PRFTabCalibres", 2),
    };
}

} // namespace wk
