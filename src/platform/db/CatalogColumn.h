#pragma once

#include <QString>
#include <QVariant>

namespace wk {

// One column of a table as the server's column catalogue describes it
// (ServerCatalog::tableColumns), in the server catalogue's own terms.
//  - typeName: the catalogue's type name, lower case ("int", "bigint",
//    "varchar", "char", "nvarchar", "nchar", "numeric", "decimal", "money",
//    "float", "real", "datetime", "text", "ntext", "image", "bit" ...), the one
//    mapping of SqlDialect::catalogueTypeName. Text of no declared size is
//    "text": the program's own text columns keep no size on either engine.
//  - precision: the size of a character type, the precision of a numeric
//    one; null when the engine keeps none.
//  - scale: the scale of a numeric type; null otherwise.
struct CatalogColumn
{
    QString name;
    QString typeName;
    QVariant precision;
    QVariant scale;
    bool nullable = true;
};

} // namespace wk
