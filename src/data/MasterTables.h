#pragma once

#include "platform/TableSpec.h"

#include <QStringList>

namespace wk {

// Tables of the server's own program database (the embedded server's
// `master` file; on PostgreSQL the program database of the server), which
// outlast every company database: VendedoresTCN keeps each company's
// data-exchange identity by its company code, so that the identity survives
// taking the company database off the server and bringing it back.
class MasterTables
{
public:
    static TableSpec vendedoresTCN();
    // The columns VendedoresTCN gained after it was first made, in the order
    // they are added to a table that lacks them.
    static QStringList vendedoresTCNLateColumns();
};

} // namespace wk
