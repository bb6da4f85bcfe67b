#include "agency/AgencyTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> AgencyTables::tables()
{
    return {navlorTipos(), linRec()};
}

// Agency document types (a code table).
TableSpec AgencyTables::navlorTipos()
{
    return {"NavlorTipos",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo"),
                Columns::text("Descricao"),
            },
            {
                {"UX_NavlorTipos_Codigo", {"Codigo"}, true},
            }};
}

// Document lines.
TableSpec AgencyTables::linRec()
{
    return {"LinRec",
            {
                Columns::identity("NumRegisto"),
            },
            {}};
}

} // namespace wk
