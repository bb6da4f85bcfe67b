#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QString>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <initializer_list>

namespace wk::bench {

// The engines' own C libraries (sqlite3, libpq) on the handle under a QtSql
// connection: the benchmarks' raw reference runs there, on the same
// connection as the program, so both share the engine's settings, caches and,
// on PostgreSQL, the server process.

// The C library's handle under a QtSql connection, when it is of that type
// (its type's name as the driver declares it).
template<typename Handle>
Handle *handleOf(const QSqlDatabase &db, std::initializer_list<const char *> typeNames)
{
    const QVariant v = db.driver() ? db.driver()->handle() : QVariant();
    if (!v.isValid()
        || std::none_of(typeNames.begin(), typeNames.end(), [&](const char *name) { return qstrcmp(v.typeName(), name) == 0; }))
        return nullptr;
    return *static_cast<Handle *const *>(v.constData());
}

// The sqlite3 handle under a connection on the embedded server; nullptr on
// another engine.
sqlite3 *sqliteHandle(const QSqlDatabase &db);
// The libpq handle under a connection on PostgreSQL; nullptr on another engine.
PGconn *libpqHandle(const QSqlDatabase &db);

// Binds `text` to a parameter of a sqlite3 statement (numbered from 1), copied.
void bindText16(sqlite3_stmt *stmt, int column, const QString &text);

// Runs a statement without parameters through libpq; true when it succeeded.
bool pqRun(PGconn *conn, const char *sql);

// Prepares `sql` under a name of its own for this run; empty on failure.
QByteArray pqPrepare(PGconn *conn, const char *sql, int params);

// Forgets a statement prepared by pqPrepare.
void pqDeallocate(PGconn *conn, const QByteArray &name);

// A statement written with `?` parameters (and no `?` inside its literals)
// with libpq's numbered ones ($1, $2, ...) in their place, in UTF-8.
QByteArray pqNumbered(const QString &sql);

} // namespace wk::bench
