#include "print/PrintTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> PrintTables::tables()
{
    return {pDocumentos()};
}

// Document layouts: a code of 2 characters, its name and the table whose
// documents it prints (MainTable); Record is the row's number.
TableSpec PrintTables::pDocumentos()
{
    return {"PDocumentos",
            {
                Columns::identity("Record"),
                Columns::text("Codigo", 2),
                Columns::text("Nome"),
                Columns::text("MainTable"),
            },
            {
                {"UX_PDocumentos_Codigo", {"Codigo"}, true},
            }};
}

} // namespace wk
