#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// Company-database tables of the printing layer: the document layouts, their
// items and the print history of the documents printed with them.
class PrintTables
{
public:
    static QList<TableSpec> tables();

    static TableSpec pDocumentos();
    static TableSpec pCampos();
    static TableSpec movHistPrintDoc();
};

} // namespace wk
