#include "agency/AgencyTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> AgencyTables::tables()
{
    return {navlorTipos(), linRec()};
}

// Agency document types (a code table); ControloHash 1 marks a type whose
// documents are certified (signed), which may not be deleted.
TableSpec AgencyTables::navlorTipos()
{
    return {"NavlorTipos",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo"),
                Columns::text("Descricao"),
                Columns::integer("ControloHash"),
            },
            {
                {"UX_NavlorTipos_Codigo", {"Codigo"}, true},
            }};
}

// Document lines; those of the automatic receipts processing name the
// settled document (Tipo, Num, Ano) and the receipt it is assigned to
// (TipoRec, NumRec, AnoRec).
TableSpec AgencyTables::linRec()
{
    return {"LinRec",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Tipo"),
                Columns::text("Num"),
                Columns::text("Ano", 4),
                Columns::text("TipoRec"),
                Columns::text("NumRec"),
                Columns::text("AnoRec", 4),
            },
            {
                {"IX_LinRec_TipoNumAno", {"Tipo", "Num", "Ano"}, false},
                {"IX_LinRec_TipoRecNumRecAnoRec", {"TipoRec", "NumRec", "AnoRec"}, false},
            }};
}

} // namespace wk
