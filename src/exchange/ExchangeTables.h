#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// Company-database tables of the data exchange kept by this area: the
// transaction types the company knows (TarvoComNet_TiposTransaccoes), one row
// a code with the description the sender gives it and the one a receiver
// shows.
class ExchangeTables
{
public:
    static QList<TableSpec> tables();

    static TableSpec tarvoComNetTiposTransaccoes();
};

} // namespace wk
