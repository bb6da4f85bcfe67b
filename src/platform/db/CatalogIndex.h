#pragma once

#include <QString>
#include <QStringList>

namespace wk {

// One index of a table as the server's index catalogue describes it
// (ServerCatalog::tableIndexes): its name, its key columns in order (a
// descending key written with the catalogue's mark after its name,
// "Data(-)") and whether it is unique. The primary key's index is listed
// when the engine keeps one.
struct CatalogIndex
{
    QString name;
    QStringList keys;
    bool unique = false;
};

} // namespace wk
