/*
 * Finds the C library's handle under a QtSql connection and runs, prepares and frees statements on
 * it; a name from pqPrepare() goes back to pqDeallocate(), which ignores the empty name of a
 * failed prepare.
 */
#include "NativeHandles.h"

namespace wk::bench {

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    return handleOf<sqlite3>(db, {"sqlite3*"});
}

PGconn *libpqHandle(const QSqlDatabase &db)
{
    return handleOf<PGconn>(db, {"PGconn*", "pg_conn*"});
}

void bindText16(sqlite3_stmt *stmt, int column, const QString &text)
{
    // The length is in bytes: 5 UTF-16 units give 10.
    sqlite3_bind_text16(stmt, column, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT);
}

bool pqRun(PGconn *conn, const char *sql)
{
    PGresult *result = PQexec(conn, sql);
    // A statement that returns rows reports PGRES_TUPLES_OK instead, so it would count as failed
    // here.
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    return ok;
}

QByteArray pqPrepare(PGconn *conn, const char *sql, int params)
{
    static int counter = 0;
    const QByteArray name = "wkbench_" + QByteArray::number(++counter);
    PGresult *result = PQprepare(conn, name.constData(), sql, params, nullptr);
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    PQclear(result);
    return ok ? name : QByteArray();
}

void pqDeallocate(PGconn *conn, const QByteArray &name)
{
    if (!name.isEmpty())
        pqRun(conn, ("DEALLOCATE " + name).constData());
}

QByteArray pqNumbered(const QString &sql)
{
    const QByteArray utf8 = sql.toUtf8();
    QByteArray numbered;
    numbered.reserve(utf8.size() + 16);
    int n = 0;
    for (const char c : utf8) {
        // "a = ? AND b = ?" becomes "a = $1 AND b = $2".
        if (c == '?') {
            numbered += '$';
            numbered += QByteArray::number(++n);
        } else {
            numbered += c;
        }
    }
    return numbered;
}

} // namespace wk::bench
