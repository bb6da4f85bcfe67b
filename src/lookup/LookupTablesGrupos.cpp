#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Groups, families and subfamilies of products, clients and suppliers:
// codes of 3 characters, kept by the generic table editor (frmTabelaComum),
// whose save stamps each row with its user and the server's time.
QList<TableSpec> LookupTables::grupos()
{
    QList<TableSpec> all;
    for (const char *entity : {"Pro", "Cli", "For"}) {
        for (const char *level : {"TabGrupo", "TabFam", "TabSubFam"}) {
            TableSpec table = codeTable(QString::fromLatin1(level) + QString::fromLatin1(entity), 3);
            table.columns.append(Columns::text("Utilizador", 2));
            table.columns.append(Columns::dateTime("DataSys"));
            all.append(table);
        }
    }
    return all;
}

} // namespace wk
