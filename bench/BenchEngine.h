#pragma once

#include "BenchDatabase.h"
#include "platform/db/Connection.h"

#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QString>

#include <memory>

namespace wk::bench {

// One engine of a benchmark: its throwaway database and the program's
// connection to it. A benchmark derives its own engine, adding fill(), which
// makes and fills its tables.
struct BenchEngine
{
    BenchDatabase db;
    std::shared_ptr<Connection> conn = std::make_shared<Connection>();

    bool ready() const { return conn->isOpen(); }

    void close()
    {
        conn->close();
        db.drop();
    }
};

// Makes a benchmark's engine on PostgreSQL (a database of that name) or on
// SQLite and fills it; an engine that cannot be made or filled is left not
// ready.
template<typename Engine>
std::unique_ptr<Engine> makeEngine(bool postgres, const QString &postgresName)
{
    auto e = std::make_unique<Engine>();
    const bool created = postgres ? e->db.createPostgres(postgresName) : e->db.createSqlite();
    if (created && e->db.open(*e->conn) && !e->fill())
        e->conn->close();
    return e;
}

// Both engines of a benchmark, made and filled (makeEngine): SQLite, and
// PostgreSQL in a database of that name when the test cluster's WK_TEST_PG_*
// are set. The runs find them through `engines` (engineOf); the program
// closes them at its end.
template<typename Engine>
struct Engines
{
    Engines(Engine *(&engines)[2], const QString &postgresName)
        : sqlite(makeEngine<Engine>(false, postgresName)), postgres(makeEngine<Engine>(true, postgresName))
    {
        engines[0] = sqlite.get();
        engines[1] = postgres.get();
    }

    // Which engines are ready, for the program's first line:
    // "engines: 0 = sqlite (ready), 1 = postgres (...)".
    QByteArray estado() const
    {
        return QByteArray("engines: 0 = sqlite (") + (sqlite->ready() ? "ready" : "not available")
               + "), 1 = postgres (" + (postgres->ready() ? "ready" : "not available (WK_TEST_PG_* unset)") + ")";
    }

    void close()
    {
        sqlite->close();
        postgres->close();
    }

    std::unique_ptr<Engine> sqlite;
    std::unique_ptr<Engine> postgres;
};

// The engine a run names in its first argument (0 SQLite, 1 PostgreSQL), or
// nullptr with the run skipped when it is not ready.
template<typename Engine>
Engine *engineOf(Engine *(&engines)[2], benchmark::State &state)
{
    Engine *e = engines[state.range(0)];
    if (!e || !e->ready()) {
        state.SkipWithError("engine not available");
        return nullptr;
    }
    return e;
}

} // namespace wk::bench
