#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// CRM: the code tables of subjects, levels, situations, places, zones,
// opportunities, groupings, positions, relations, classifications,
// commercial actions and configured documents (codes of 3 characters, the
// configured documents' of 5); the entities (codes of 20 characters, with
// their classification and internal or external mark); and the history of
// the financial control, where a process (10 characters) has many rows.
QList<TableSpec> LookupTables::crm()
{
    TableSpec entidades = codeTable("CRMTabEntidades", 20);
    entidades.columns.append(Columns::text("Classificacao"));
    entidades.columns.append(Columns::text("InternoExterno"));
    return {
        codeTable("CRMTabAssuntos", 3),
        codeTable("CRMTabNiveisImportancia", 3),
        codeTable("CRMTabSituacoes", 3),
        codeTable("CRMTabNiveisUrgencia", 3),
        codeTable("CRMTabLocGeo", 3),
        codeTable("CRMTabZonas", 3),
        codeTable("CRMTabOportunidadeNeg", 3),
        codeTable("CRMTabGrandesAgrup", 3),
        codeTable("CRMTabMediosAgrup", 3),
        codeTable("CRMTabPequenosAgrup", 3),
        codeTable("CRMTabCargos", 3),
        codeTable("CRMTabRelaEntEmp", 3),
        codeTable("CRMTabClassifica", 3),
        codeTable("CRMTabAccoesComerciais", 3),
        codeTable("CRMConfDoc", 5),
        entidades,
        {"CRMHistoricoCtrlFinanceiro",
         {
             Columns::identity("NumRegisto"),
             Columns::text("ProcessoNumero", 10),
             Columns::text("ProcessoDescricao"),
         },
         {
             {"IX_CRMHistoricoCtrlFinanceiro_ProcessoNumero", {"ProcessoNumero"}, false},
         }},
    };
}

} // namespace wk
