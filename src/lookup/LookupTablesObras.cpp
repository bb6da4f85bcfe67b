#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

namespace {

// A code table with one more column.
TableSpec withColumn(TableSpec table, const ColumnSpec &column)
{
    table.columns.append(column);
    return table;
}

} // namespace

// Construction works: each work (number of 10 characters) belongs to a
// client and has a type (TabTipoObra, codes of 2 characters) whose Precario
// names the Produtos price column its products are priced by ("PrecoStock":
// the client's price list); the works configuration, its first row the one
// used, names the column for types that name none and the surcharge
// percentage on cost prices. The works lookups read the work's description,
// client's description, series and closing date, and the codes of the
// works module: budgets of works (a number of 8 characters per year, so
// numbers repeat), machines with their year, employees, autos, sections,
// phases, works to be carried out and machine types.
QList<TableSpec> LookupTables::obras()
{
    return {
        {"Obras",
         {
             Columns::identity("NumRegisto"),
             Columns::text("NumObra", 10),
             Columns::text("Cliente", 10),
             Columns::text("TipoObra", 2),
             Columns::text("Descricao"),
             Columns::text("DesCliente"),
             Columns::text("Serie"),
             Columns::dateTime("DataFim"),
         },
         {
             {"UX_Obras_NumObra", {"NumObra"}, true},
         }},
        withColumn(codeTable("TabTipoObra", 2), Columns::text("Precario")),
        {"ConfigObras",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Precario"),
             Columns::money("Percentagem"),
         },
         {}},
        {"MovOrcamento",
         {
             Columns::identity("NumRegisto"),
             Columns::text("NumeroDoc", 8),
             Columns::text("ClienteDescricao"),
             Columns::text("AnoDoc", 4),
         },
         {
             {"IX_MovOrcamento_NumeroDoc", {"NumeroDoc"}, false},
         }},
        withColumn(codeTable("TabMaquinas"), Columns::text("Ano", 4)),
        {"Empregados",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Codigo", 4),
             Columns::text("Nome"),
         },
         {
             {"UX_Empregados_Codigo", {"Codigo"}, true},
         }},
        codeTable("TabAutos", 4),
        codeTable("TabSeccoesObra", 4),
        codeTable("TabFasesObra", 4),
        codeTable("TabTrabalhosRealizar", 10),
        codeTable("TabTiposMaquinas", 3),
    };
}

} // namespace wk
