#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// The exchange database `TarvoComNet`, which the data-exchange service reads
// and writes beside the companies on the server that TarvoComNet_Config
// names: never part of a company database (the admin command create-exchange
// makes it). The outgoing queue FicheirosEnviar, one row a record this
// program queues; the received records FicheirosRecebe, which the user
// confirms; the service's state Actividade; its participants ClientesTCN.
class ExchangeDatabaseTables
{
public:
    static QList<TableSpec> tables();

    static TableSpec ficheirosEnviar();
    static TableSpec ficheirosRecebe();
    static TableSpec actividade();
    static TableSpec clientesTCN();
};

} // namespace wk
