#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Tenders (CON): document lines, situations, print models, phases,
// competitors, process classifications, opportunities, groupings and the
// tender processes with their client's name; meter readings: tariffs and
// groupings.
QList<TableSpec> LookupTables::concursos()
{
    return {
        repeatedCodeTable("CONTabDocumentosLinhas", 4),
        codeTable("CONTabSituacoes", 2),
        codeTable("ConTabModelosImp", 4),
        codeTable("CONTabFases", 3),
        codeTable("CONTabConcorre", 5),
        codeTable("CONTabClassificaProc", 2),
        codeTable("CONTabOportunidades", 3),
        codeTable("CONTabAgrupamentos", 3),
        {"CONMovProcessos",
         {
             Columns::identity("NumRegisto"),
             Columns::text("ProcessoNumero", 15),
             Columns::text("ProcessoDescricao"),
             Columns::text("ClienteDescricaoOficial"),
         },
         {
             {"IX_CONMovProcessos_ProcessoNumero", {"ProcessoNumero"}, false},
         }},
        repeatedCodeTable("TabTarifarios", 5),
        codeTable("TabAgrupamentos", 5),
    };
}

} // namespace wk
