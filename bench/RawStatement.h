#pragma once

#include <QSqlDatabase>
#include <QSqlError>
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

// The first failure of a raw run, for the benchmark's error message; cleared
// by the benchmark before a run.
inline QString falha;

// Keeps a failed statement's text and error (the first one only); false.
inline bool falhou(const QSqlQuery &q)
{
    if (falha.isEmpty())
        falha = q.lastQuery() + QStringLiteral(": ") + q.lastError().text();
    return false;
}

// Runs transaction control as it is (it cannot be prepared on PostgreSQL).
inline bool direto(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) || falhou(q);
}

// Runs a prepared statement with its values, its rows left to read; false
// when it fails.
inline bool executa(RawStatement &s, const QVariantList &valores)
{
    if (!s.prepared)
        return falhou(s.q);
    s.q.finish();
    for (int i = 0; i < valores.size(); ++i)
        s.q.bindValue(i, valores.at(i));
    return s.q.exec() || falhou(s.q);
}

// Runs a statement that returns no row and resets it: true when it
// succeeded.
inline bool corre(RawStatement &s, const QVariantList &valores)
{
    const bool ok = executa(s, valores);
    s.q.finish();
    return ok;
}

// Reads a row: true when the statement succeeded (a row or none); the first
// column's value, when there was a row, in *valor. The statement is reset.
inline bool le(RawStatement &s, const QVariantList &valores, QVariant *valor = nullptr)
{
    if (!executa(s, valores))
        return false;
    if (s.q.next() && valor)
        *valor = s.q.value(0);
    s.q.finish();
    return true;
}

} // namespace wk::bench
