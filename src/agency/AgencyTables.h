#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// Company-database tables of the agency: the ships, the items of agency
// documents, the ship-ledger movement types, the agency configuration, the
// ship ledger and the document lines.
class AgencyTables
{
public:
    static QList<TableSpec> tables();

    static TableSpec navlorNavios();
    static TableSpec navlorItems();
    static TableSpec navlorTipos();
    static TableSpec navlorConfig();
    static TableSpec navlorMovNavios();
    static TableSpec navlorMov();
    static TableSpec navlorMovItem();
    static TableSpec linRec();
    static TableSpec atribui();
};

} // namespace wk
