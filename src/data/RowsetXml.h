#pragma once

#include "platform/db/CatalogColumn.h"

#include <QList>

class QIODevice;

namespace wk {

class Recordset;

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
    // Writes the rows of `rows` from its current row to its end. `columns`
    // describe the result's columns (the table's catalogue; matched by name
    // in any case, else by position). False when a read or the device fails.
    static bool write(QIODevice &device, const QList<CatalogColumn> &columns, Recordset &rows);
};

} // namespace wk
