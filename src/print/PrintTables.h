#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// Company-database tables of the printing layer: the document layouts.
class PrintTables
{
public:
    static QList<TableSpec> tables();

    static TableSpec pDocumentos();
};

} // namespace wk
