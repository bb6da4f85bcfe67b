#include "lookup/LookupTables.h"

namespace wk {

// Groups, families and subfamilies of products, clients and suppliers:
// codes of 3 characters.
QList<TableSpec> LookupTables::grupos()
{
    QList<TableSpec> all;
    for (const char *entity : {"Pro", "Cli", "For"}) {
        for (const char *level : {"TabGrupo", "TabFam", "TabSubFam"})
            all.append(codeTable(QString::fromLatin1(level) + QString::fromLatin1(entity), 3));
    }
    return all;
}

} // namespace wk
