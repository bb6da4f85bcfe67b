#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// Company-database tables of the provisions supply: the delivery guides'
// headers and lines.
class ProvisionsTables
{
public:
    static QList<TableSpec> tables();

    static TableSpec generosConfig();
    static TableSpec generosClientes();
    static TableSpec movGeneros();
    static TableSpec movProGeneros();
};

} // namespace wk
