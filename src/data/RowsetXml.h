#pragma once

#include "platform/db/CatalogColumn.h"

#include <QList>

class QIODevice;
class QSqlQuery;

namespace wk {

class SqlDialect;

// Rows of a table in the XML persistence layout of result sets: the root
// "xml" element with the rowset namespaces (s, dt, rs, z), the schema
// ("s:Schema" with one "s:AttributeType" per column and its "s:datatype"),
// then "rs:data" with one "z:row" per row, each non-Null field an attribute
// named after its column (a Null field has none). A column name that is no
// XML name is written "c" + its position, its own name in "rs:name".
//
// Values: numbers as plain decimal text with "." (amounts exactly, as Money
// writes them), dates and times "yyyy-MM-ddTHH:mm:ss", bits "True" and
// "False", binary data as hexadecimal, text as it is.
class RowsetXml
{
public:
    // Writes the rows of `rows` (executed on a connection of `dialect`'s
    // engine and standing on its first row) from there to its end, each
    // value read as the dialect says its column holds it (amounts, dates and
    // times). `columns` describe the result's columns (the table's
    // catalogue; matched by name in any case, else by position); a column
    // matched by name is written with the description's spelling. False when
    // a read, a value or the device fails, or a text holds a character XML
    // cannot carry (a control character other than tab and line breaks).
    static bool write(QIODevice &device, const QList<CatalogColumn> &columns, const SqlDialect &dialect,
                      QSqlQuery &rows);
};

} // namespace wk
