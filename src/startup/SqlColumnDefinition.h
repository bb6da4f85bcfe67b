#pragma once

#include "platform/TableSpec.h"

#include <QString>

namespace wk {

// Reads a column definition as the program's code writes it for the server it
// was made for ("[smallint] NULL", "[text] NULL", "[varchar] (100) NULL",
// "int NOT NULL DEFAULT 0", "[money] NULL DEFAULT (0)") into the ColumnSpec
// that each engine's dialect turns into its own DDL, so that no definition text
// ever reaches a statement as it is.
//
// Types: bit; tinyint, smallint, int, integer; bigint; money, smallmoney,
// decimal and numeric with at most 4 decimals (more decimals: double); float,
// real; datetime, smalldatetime, date, datetime2; char, varchar, nchar,
// nvarchar (length or max), text, ntext; image, binary, varbinary. Then, in
// any order: NULL or NOT NULL (without either the column takes Null, as the
// server's default is), and DEFAULT with a number or a quoted text, in
// brackets or not. Anything else is refused.
class SqlColumnDefinition
{
public:
    // False (and `column` untouched) when the definition is not understood.
    static bool parse(const QString &name, const QString &definition, ColumnSpec *column);
};

} // namespace wk
