#pragma once

#include "platform/TableSpec.h"

#include <QString>

namespace wk {

// Short forms for the columns of a table declaration.
class Columns
{
public:
    // The table's auto-numbered key (NumRegisto).
    static ColumnSpec identity(const QString &name) { return of(name, ColumnType::Identity); }
    // Text, empty when not set; length 0 leaves it unbounded.
    static ColumnSpec text(const QString &name, int length = 0)
    {
        ColumnSpec decl = of(name, ColumnType::Text);
        decl.length = length;
        return decl;
    }
    static ColumnSpec integer(const QString &name) { return of(name, ColumnType::Integer); }
    static ColumnSpec money(const QString &name) { return of(name, ColumnType::Money); }
    // Date and time, Null until stamped (DataSys).
    static ColumnSpec dateTime(const QString &name) { return nullableOf(name, ColumnType::DateTime); }
    // Bytes of a file kept in the row, Null when none.
    static ColumnSpec blob(const QString &name) { return nullableOf(name, ColumnType::Blob); }

    // A column that may hold Null (where Null means something of its own).
    static ColumnSpec nullable(ColumnSpec decl)
    {
        decl.nullable = true;
        return decl;
    }
    // A secret the company logins do not read: `role` (one of
    // ServerCatalog's reading roles) reads it.
    static ColumnSpec readBy(const QString &role, ColumnSpec decl)
    {
        decl.readersRole = role;
        return decl;
    }
    static ColumnSpec real(const QString &name) { return of(name, ColumnType::Double); }

    static ColumnSpec of(const QString &name, ColumnType type)
    {
        ColumnSpec decl;
        decl.name = name;
        decl.type = type;
        return decl;
    }

private:
    static ColumnSpec nullableOf(const QString &name, ColumnType type)
    {
        ColumnSpec decl = of(name, type);
        decl.nullable = true;
        return decl;
    }
};

} // namespace wk
