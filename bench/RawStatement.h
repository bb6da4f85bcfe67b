#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace wk::bench {

// A statement prepared once straight through QtSql, as the data layer keeps
// its statements, and run with new values each time: the raw reference the
// benchmarks time the program's routines against.
struct RawStatement
{
    QSqlQuery q;
    bool prepared = false;

    RawStatement(const QSqlDatabase &db, const QString &sql) : q(db)
    {
        q.setForwardOnly(true);
        prepared = q.prepare(sql);
    }
    // Runs it with its values and steps to the first row; false when it
    // fails or has no row.
    bool first(const QVariantList &values)
    {
        if (!prepared)
            return false;
        q.finish();
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values.at(i));
        return q.exec() && q.next();
    }
    QVariant value(int i) const { return q.value(i); }
    // Done with its row: the statement is reset, as the data layer resets a
    // statement once its recordset is read and closed. (A statement left
    // unreset keeps SQLite's read transaction open, and later reads would
    // see that old snapshot of the data.)
    void release() { q.finish(); }
};

} // namespace wk::bench
