// Inserts and keyed reads per second through the database layer (Connection,
// Recordset), against the same work done directly through QtSql and through
// the engine's own C library (sqlite3, libpq), on the embedded server
// (SQLite) and, when the test cluster's variables WK_TEST_PG_* are set, on
// PostgreSQL. Each way does the whole of the work: it turns the amount into
// the engine's form and back, and reads the fields it needs.
//
// After the usual table the program prints, per engine and operation, the
// layer's speed as a share of QtSql's and of the C library's, from the
// medians, by the clock and by processor time. The layer should keep at least
// 90% of QtSql's speed by the clock. Each run starts from the same database
// state. The machine's load moves single runs a lot: run repetitions,
// interleaved, e.g.
//   db_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
//            --benchmark_report_aggregates_only=true
#include "BenchDatabase.h"
#include "NativeHandles.h"
#include "platform/Money.h"
#include "platform/TableSpec.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMap>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace wk;
using bench::bindText16;
using bench::pqDeallocate;
using bench::pqPrepare;
using bench::pqRun;

constexpr int kRows = 2000;

const QString kInsert = QStringLiteral("INSERT INTO BenchItens (Codigo, Descricao, Valor) VALUES (?, ?, ?)");
const QString kSelect = QStringLiteral("SELECT Codigo, Descricao, Valor FROM BenchItens WHERE Codigo = ?");
// libpq takes numbered parameters.
const char *const kInsertPq = "INSERT INTO BenchItens (Codigo, Descricao, Valor) VALUES ($1, $2, $3)";
const char *const kSelectPq = "SELECT Codigo, Descricao, Valor FROM BenchItens WHERE Codigo = $1";

const Money kAmount = Money::fromRaw(12345);

TableSpec benchTable()
{
    TableSpec t;
    t.name = QStringLiteral("BenchItens");
    auto column = [](const char *name, ColumnType type) {
        ColumnSpec c;
        c.name = QString::fromLatin1(name);
        c.type = type;
        return c;
    };
    t.columns = {column("NumRegisto", ColumnType::Identity), column("Codigo", ColumnType::Text),
                 column("Descricao", ColumnType::Text), column("Valor", ColumnType::Money)};
    t.indexes = {{QStringLiteral("UQ_BenchItens_Codigo"), {QStringLiteral("Codigo")}, true}};
    return t;
}

QString code(qint64 n)
{
    return QStringLiteral("%1").arg(n, 10, 10, QLatin1Char('0'));
}

// One engine: a database holding the bench table and the layer's connection
// to it. QtSql and the C library run on that same connection (its QtSql
// connection and the handle under it), so the three ways share the engine's
// settings, caches and, on PostgreSQL, the server process.
struct Engine
{
    BenchDatabase db;
    Connection layer;
    // Brings the database to the same state before each run (the inserts
    // of the runs before were rolled back, but leave work behind: a longer
    // write-ahead log, dead rows).
    QString settleSql;
    qint64 nextCode = 1;

    bool ready() const { return layer.isOpen(); }

    QSqlDatabase direct() const { return layer.sqlDatabase(); }

    bool fill()
    {
        for (const QString &statement : layer.dialect().createTable(benchTable())) {
            if (!layer.execute(statement))
                return false;
        }
        layer.beginTrans();
        for (int i = 0; i < kRows; ++i)
            layer.execute(kInsert, {code(nextCode++), QStringLiteral("Artigo %1").arg(i), QVariant::fromValue(Money(i))});
        return layer.commitTrans();
    }

    void settle()
    {
        QSqlQuery q(direct());
        q.exec(settleSql);
    }

    void close()
    {
        layer.close();
        db.drop();
    }
};

std::unique_ptr<Engine> make(bool postgres)
{
    auto e = std::make_unique<Engine>();
    const bool created = postgres ? e->db.createPostgres(QStringLiteral("wkbench")) : e->db.createSqlite();
    e->settleSql = postgres ? QStringLiteral("VACUUM BenchItens") : QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)");
    if (created && e->db.open(e->layer) && !e->fill())
        e->layer.close();
    return e;
}

Engine *engines[2] = {nullptr, nullptr};

Engine *engineOf(benchmark::State &state)
{
    Engine *e = engines[state.range(0)];
    if (!e || !e->ready()) {
        state.SkipWithError("engine not available");
        return nullptr;
    }
    e->settle();
    return e;
}

QString randomCode()
{
    return code(1 + QRandomGenerator::global()->bounded(kRows));
}

// ---- the layer ----

// Inserts inside one transaction, so the engine's commit does not hide the
// cost of each statement.
void insertLayer(benchmark::State &state)
{
    Engine *e = engineOf(state);
    if (!e)
        return;
    e->layer.beginTrans();
    for (auto _ : state) {
        if (!e->layer.execute(kInsert, {code(e->nextCode++), QStringLiteral("Novo"), QVariant::fromValue(kAmount)}))
            state.SkipWithError("insert failed");
    }
    e->layer.rollbackTrans();
    state.SetItemsProcessed(state.iterations());
}

void readLayer(benchmark::State &state)
{
    Engine *e = engineOf(state);
    if (!e)
        return;
    Money total;
    for (auto _ : state) {
        Recordset rs;
        rs.open(e->layer, kSelect, {randomCode()});
        if (rs.isEOF()) {
            state.SkipWithError("row not found");
            break;
        }
        benchmark::DoNotOptimize(rs.text(QStringLiteral("Descricao")));
        total += rs.money(QStringLiteral("Valor"));
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations());
}

// ---- QtSql ----

void insertQtSql(benchmark::State &state)
{
    Engine *e = engineOf(state);
    if (!e)
        return;
    QSqlDatabase db = e->direct();
    const SqlDialect &dialect = e->layer.dialect();
    db.transaction();
    QSqlQuery q(db);
    q.prepare(kInsert);
    for (auto _ : state) {
        q.bindValue(0, code(e->nextCode++));
        q.bindValue(1, QStringLiteral("Novo"));
        // The engine's own form of the amount.
        q.bindValue(2, dialect.toDb(QVariant::fromValue(kAmount)));
        if (!q.exec())
            state.SkipWithError("insert failed");
    }
    q.finish();
    db.rollback();
    state.SetItemsProcessed(state.iterations());
}

void readQtSql(benchmark::State &state)
{
    Engine *e = engineOf(state);
    if (!e)
        return;
    QSqlQuery q(e->direct());
    q.setForwardOnly(true);
    q.prepare(kSelect);
    const SqlDialect &dialect = e->layer.dialect();
    Money total;
    for (auto _ : state) {
        q.bindValue(0, randomCode());
        if (!q.exec() || !q.next()) {
            state.SkipWithError("row not found");
            break;
        }
        benchmark::DoNotOptimize(q.value(1).toString());
        total += dialect.moneyFromDb(q.value(2));
        q.finish();
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations());
}

// ---- the C libraries ----

sqlite3 *sqliteOf(Engine *e, benchmark::State &state)
{
    sqlite3 *handle = bench::sqliteHandle(e->direct());
    if (!handle)
        state.SkipWithError("no sqlite3 handle");
    return handle;
}

void insertSqlite3(benchmark::State &state)
{
    Engine *e = engineOf(state);
    sqlite3 *db = e ? sqliteOf(e, state) : nullptr;
    if (!db)
        return;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = kInsert.toUtf8();
    if (sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        state.SkipWithError("prepare failed");
        return;
    }
    for (auto _ : state) {
        bindText16(stmt, 1, code(e->nextCode++));
        bindText16(stmt, 2, QStringLiteral("Novo"));
        sqlite3_bind_int64(stmt, 3, kAmount.raw());
        if (sqlite3_step(stmt) != SQLITE_DONE)
            state.SkipWithError("insert failed");
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    state.SetItemsProcessed(state.iterations());
}

void readSqlite3(benchmark::State &state)
{
    Engine *e = engineOf(state);
    sqlite3 *db = e ? sqliteOf(e, state) : nullptr;
    if (!db)
        return;
    sqlite3_stmt *stmt = nullptr;
    const QByteArray sql = kSelect.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        state.SkipWithError("prepare failed");
        return;
    }
    Money total;
    for (auto _ : state) {
        bindText16(stmt, 1, randomCode());
        if (sqlite3_step(stmt) != SQLITE_ROW) {
            state.SkipWithError("row not found");
            break;
        }
        const void *text = sqlite3_column_text16(stmt, 1);
        const int bytes = sqlite3_column_bytes16(stmt, 1);
        benchmark::DoNotOptimize(QString(static_cast<const QChar *>(text), bytes / 2));
        total += Money::fromRaw(sqlite3_column_int64(stmt, 2));
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations());
}

PGconn *libpqOf(Engine *e, benchmark::State &state)
{
    PGconn *handle = bench::libpqHandle(e->direct());
    if (!handle)
        state.SkipWithError("no libpq handle");
    return handle;
}

void insertLibpq(benchmark::State &state)
{
    Engine *e = engineOf(state);
    PGconn *conn = e ? libpqOf(e, state) : nullptr;
    if (!conn)
        return;
    const QByteArray statement = pqPrepare(conn, kInsertPq, 3);
    if (statement.isEmpty() || !pqRun(conn, "BEGIN")) {
        state.SkipWithError("prepare failed");
        return;
    }
    for (auto _ : state) {
        const QByteArray codeText = code(e->nextCode++).toUtf8();
        const QByteArray description = QStringLiteral("Novo").toUtf8();
        const QByteArray amount = kAmount.toString().toLatin1();
        const char *values[3] = {codeText.constData(), description.constData(), amount.constData()};
        PGresult *result = PQexecPrepared(conn, statement.constData(), 3, values, nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_COMMAND_OK)
            state.SkipWithError("insert failed");
        PQclear(result);
    }
    pqRun(conn, "ROLLBACK");
    pqDeallocate(conn, statement);
    state.SetItemsProcessed(state.iterations());
}

void readLibpq(benchmark::State &state)
{
    Engine *e = engineOf(state);
    PGconn *conn = e ? libpqOf(e, state) : nullptr;
    if (!conn)
        return;
    const QByteArray statement = pqPrepare(conn, kSelectPq, 1);
    if (statement.isEmpty()) {
        state.SkipWithError("prepare failed");
        return;
    }
    Money total;
    for (auto _ : state) {
        const QByteArray codeText = randomCode().toUtf8();
        const char *values[1] = {codeText.constData()};
        PGresult *result = PQexecPrepared(conn, statement.constData(), 1, values, nullptr, nullptr, 0);
        if (PQresultStatus(result) != PGRES_TUPLES_OK || PQntuples(result) != 1) {
            PQclear(result);
            state.SkipWithError("row not found");
            break;
        }
        benchmark::DoNotOptimize(QString::fromUtf8(PQgetvalue(result, 0, 1), PQgetlength(result, 0, 1)));
        total += Money::parse(QString::fromLatin1(PQgetvalue(result, 0, 2), PQgetlength(result, 0, 2))).value_or(Money());
        PQclear(result);
    }
    pqDeallocate(conn, statement);
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations());
}

// ---- the ratios ----

// Prints, after the usual table, the layer's speed as a share of QtSql's and
// of the C library's, per engine and operation, from the medians (or from
// the single runs without repetitions): by the clock, which is what counts,
// and by the processor time of this program, which the machine's other work
// disturbs less (on PostgreSQL it leaves out the server's share, so it shows
// the client's work alone).
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            const QString key = QString::fromStdString(run.run_name.function_name + '/' + run.run_name.args);
            const Times times{run.GetAdjustedRealTime(), run.GetAdjustedCPUTime()};
            if (run.run_type == Run::RT_Aggregate) {
                if (run.aggregate_name == "median")
                    m_medians[key] = times;
            } else {
                m_single[key].push_back(times);
            }
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        static const char *const engineNames[] = {"sqlite", "postgres"};
        static const char *const libraryNames[] = {"sqlite3", "libpq"};
        std::printf("\nThe layer's speed as a share of the others', medians (target: >= 90%% of QtSql by the clock):\n");
        std::printf("  %-9s %-10s %-18s %s\n", "engine", "operation", "layer/QtSql", "layer/C library");
        std::printf("  %-9s %-10s %-18s %s\n", "", "", "clock (cpu)", "        clock (cpu)");
        for (int engine = 0; engine < 2; ++engine) {
            for (const char *operation : {"Insert", "KeyedRead"}) {
                const QString suffix = QLatin1Char('/') + QString::number(engine);
                const QString base = QString::fromLatin1(operation) + QLatin1Char('/');
                const Times layer = times(base + QLatin1String("Layer") + suffix);
                if (layer.real <= 0)
                    continue;
                const Times qtSql = times(base + QLatin1String("QtSql") + suffix);
                const Times library = times(base + QLatin1String("C") + suffix);
                std::printf("  %-9s %-10s %s   %-7s %s\n", engineNames[engine], operation,
                            qPrintable(share(layer, qtSql)), libraryNames[engine], qPrintable(share(layer, library)));
            }
        }
    }

private:
    // Time per item, by the clock and by the processor.
    struct Times
    {
        double real = 0;
        double cpu = 0;
    };

    Times times(const QString &key) const
    {
        if (m_medians.contains(key))
            return m_medians.value(key);
        std::vector<Times> values = m_single.value(key);
        if (values.empty())
            return {};
        auto median = [&](double Times::*field) {
            std::vector<double> v;
            for (const Times &t : values)
                v.push_back(t.*field);
            std::sort(v.begin(), v.end());
            const size_t n = v.size();
            return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
        };
        return {median(&Times::real), median(&Times::cpu)};
    }

    // The layer's speed as a share of the other's: the other's time over the layer's.
    static QString share(const Times &layer, const Times &other)
    {
        if (other.real <= 0 || layer.cpu <= 0)
            return QStringLiteral("   -            ");
        return QStringLiteral("%1% (%2%)")
            .arg(100.0 * other.real / layer.real, 6, 'f', 1)
            .arg(100.0 * other.cpu / layer.cpu, 5, 'f', 1);
    }

    QMap<QString, Times> m_medians;
    QMap<QString, std::vector<Times>> m_single;
};

} // namespace

BENCHMARK(insertLayer)->Name("Insert/Layer")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(insertQtSql)->Name("Insert/QtSql")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(insertSqlite3)->Name("Insert/C")->Arg(0)->UseRealTime();
BENCHMARK(insertLibpq)->Name("Insert/C")->Arg(1)->UseRealTime();
BENCHMARK(readLayer)->Name("KeyedRead/Layer")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(readQtSql)->Name("KeyedRead/QtSql")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(readSqlite3)->Name("KeyedRead/C")->Arg(0)->UseRealTime();
BENCHMARK(readLibpq)->Name("KeyedRead/C")->Arg(1)->UseRealTime();

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<Engine> sqlite = make(false);
    std::unique_ptr<Engine> postgres = make(true);
    engines[0] = sqlite.get();
    engines[1] = postgres.get();
    std::printf("engines: 0 = sqlite (%s), 1 = postgres (%s)\n", sqlite->ready() ? "ready" : "not available",
                postgres->ready() ? "ready" : "not available (WK_TEST_PG_* unset)");
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    sqlite->close();
    postgres->close();
    return 0;
}
