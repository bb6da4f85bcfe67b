#pragma once

#include <QString>
#include <QStringList>

namespace wk {

class Connection;

// The columns of a table a read wants that the table has, for a read that
// lists its columns (a table whose secrets a login may not read refuses
// SELECT *) and takes an older or slimmer form of the table as it is.
class PresentColumns
{
public:
    // Those of `wanted` (any letter case) that `table` has, as the server's
    // catalogue names them, in the table's order; empty when it has none or
    // the catalogue cannot be read (connection.lastError()).
    static QStringList of(Connection &connection, const QString &table, const QStringList &wanted);
    // "SELECT <those> FROM <table>" ("SELECT 1 FROM <table>" when it has
    // none of them, or no such table: its rows are read all the same, and a
    // missing table fails as the read's own failure); empty, with
    // connection.lastError(), when the catalogue cannot be read.
    static QString select(Connection &connection, const QString &table, const QStringList &wanted);
};

} // namespace wk
