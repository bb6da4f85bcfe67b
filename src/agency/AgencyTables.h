#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// Company-database tables of the agency: the agency document types and the
// document lines.
class AgencyTables
{
public:
    static QList<TableSpec> tables();

    static TableSpec navlorTipos();
    static TableSpec linRec();
};

} // namespace wk
