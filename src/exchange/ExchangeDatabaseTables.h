#pragma once

#include "platform/TableSpec.h"
#include "platform/db/DatabaseServer.h"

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

    // What the login the companies open it with (TarvoComNet_Config) may do
    // there: add queue rows (never read, change or remove them), read the
    // received records and confirm them (Processada, Utilizador, DataSys),
    // read the service's state, and register the company as a participant.
    static QList<DatabaseServer::TableRights> loginRights();
};

} // namespace wk
