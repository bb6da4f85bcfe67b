#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

namespace {

// A code table whose code and description pairs may repeat (its lookups read
// them distinct): Codigo indexed, not unique.
TableSpec repeatedCodes(const QString &name, int codeWidth)
{
    TableSpec table = LookupTables::codeTable(name, codeWidth);
    table.indexes = {{QStringLiteral("IX_%1_Codigo").arg(name), {"Codigo"}, false}};
    return table;
}

} // namespace

// Proposals (PRV): document situations, clauses, print models and the
// contracts, one row per process and revision; produce (PRF): plots, labels,
// categories and calibres.
QList<TableSpec> LookupTables::propostas()
{
    return {
        codeTable("PRVTabSituacoes"),
        repeatedCodes("PRVTabClausulas", 4),
        repeatedCodes("PRVTabModelosPrint", 4),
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
