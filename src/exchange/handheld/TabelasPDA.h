#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// The handheld work tables: one row set per salesman (Vendedor), filled by the
// salesman's handheld job and read by the handheld file writer (ArquivoPDA),
// each row keyed by NumRegisto. Every column the records write may hold Null
// (the job's steps are free SQL): the writer gives an empty field for it.
class TabelasPDA
{
public:
    static QList<TableSpec> tables();
};

} // namespace wk
