#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// Company-database tables that start-up reads when a company opens: the
// schema version (Actualiza), the one-row numbering lock (LockCli), the users'
// settings (UtilConfGeral), the warehouses (Armazens) and the storage
// locations (Localizacao), each with the columns start-up relies on.
class StartupTables
{
public:
    static QList<TableSpec> tables();

    static TableSpec actualiza();
    static TableSpec lockCli();
    static TableSpec utilConfGeral();
    static TableSpec armazens();
    static TableSpec localizacao();
};

} // namespace wk
