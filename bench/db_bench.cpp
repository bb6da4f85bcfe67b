// Inserts and keyed reads per second through the database layer (Connection,
// Recordset) against the same statements run directly on the engine through
// QtSql, on the embedded server (SQLite) and, when the test cluster's
// variables WK_TEST_PG_* are set, on PostgreSQL. The layer should keep at
// least 80% of the engine's speed; the ratios are printed at the end. The
// machine's load moves single runs a lot: compare medians, e.g.
//   db_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include "BenchDatabase.h"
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

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

constexpr int kRows = 2000;

const QString kInsert = QStringLiteral("INSERT INTO BenchItens (Codigo, Descricao, Valor) VALUES (?, ?, ?)");
const QString kSelect = QStringLiteral("SELECT Codigo, Descricao, Valor FROM BenchItens WHERE Codigo = ?");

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

// One engine: a database holding the bench table, the layer's connection to
// it and a plain QtSql connection to the same database, set up alike.
struct Engine
{
    BenchDatabase db;
    Connection layer;
    QString directName;
    qint64 nextCode = 1;

    bool ready() const { return layer.isOpen(); }

    bool openDirect()
    {
        directName = QStringLiteral("bench-direct-") + db.name;
        QSqlDatabase direct = QSqlDatabase::addDatabase(layer.dialect().driverName(), directName);
        const QSqlDatabase mine = layer.sqlDatabase();
        direct.setDatabaseName(mine.databaseName());
        direct.setHostName(mine.hostName());
        direct.setPort(mine.port());
        direct.setUserName(mine.userName());
        direct.setPassword(db.password);
        if (!direct.open())
            return false;
        // The same engine settings as the layer's own connections (collation,
        // journal, time-outs), so only the layer's own work is compared.
        ErrorInfo error;
        return layer.dialect().prepareConnection(direct, Connection::kDefaultCommandTimeout, &error);
    }

    QSqlDatabase direct() const { return QSqlDatabase::database(directName, false); }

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

    void close()
    {
        layer.close();
        if (!directName.isEmpty()) {
            {
                QSqlDatabase db = direct();
                db.close();
            }
            QSqlDatabase::removeDatabase(directName);
        }
        db.drop();
    }
};

std::unique_ptr<Engine> make(bool postgres)
{
    auto e = std::make_unique<Engine>();
    const bool created = postgres ? e->db.createPostgres(QStringLiteral("wkbench")) : e->db.createSqlite();
    if (created && e->db.open(e->layer) && (!e->fill() || !e->openDirect()))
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
    return e;
}

QString randomCode()
{
    return code(1 + QRandomGenerator::global()->bounded(kRows));
}

// Inserts inside one transaction, so the engine's commit does not hide the
// cost of each statement.
void insertLayer(benchmark::State &state)
{
    Engine *e = engineOf(state);
    if (!e)
        return;
    e->layer.beginTrans();
    for (auto _ : state) {
        if (!e->layer.execute(kInsert, {code(e->nextCode++), QStringLiteral("Novo"), QVariant::fromValue(Money::fromRaw(12345))}))
            state.SkipWithError("insert failed");
    }
    e->layer.rollbackTrans();
    state.SetItemsProcessed(state.iterations());
}

void insertDirect(benchmark::State &state)
{
    Engine *e = engineOf(state);
    if (!e)
        return;
    QSqlDatabase db = e->direct();
    db.transaction();
    QSqlQuery q(db);
    q.prepare(kInsert);
    // The engine's own form of the amount, as the dialect would give it.
    const QVariant amount = e->layer.dialect().toDb(QVariant::fromValue(Money::fromRaw(12345)));
    for (auto _ : state) {
        q.bindValue(0, code(e->nextCode++));
        q.bindValue(1, QStringLiteral("Novo"));
        q.bindValue(2, amount);
        if (!q.exec())
            state.SkipWithError("insert failed");
    }
    q.finish();
    db.rollback();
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

void readDirect(benchmark::State &state)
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

// Prints, after the usual table, the layer's speed as a share of the engine's.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions, the median stands for the benchmark.
        for (const Run &run : runs) {
            if (run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const auto it = run.counters.find("items_per_second");
            if (it != run.counters.end())
                m_rates[QString::fromStdString(run.run_name.str())] = it->second.value;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\nlayer / engine (target >= 80%%):\n");
        for (auto it = m_rates.cbegin(); it != m_rates.cend(); ++it) {
            if (!it.key().contains(QLatin1String("Layer")))
                continue;
            QString directKey = it.key();
            directKey.replace(QLatin1String("Layer"), QLatin1String("Direct"));
            if (!m_rates.contains(directKey) || m_rates.value(directKey) <= 0)
                continue;
            std::printf("  %-40s %6.1f%%\n", qPrintable(it.key()), 100.0 * it.value() / m_rates.value(directKey));
        }
    }

private:
    QMap<QString, double> m_rates;
};

} // namespace

BENCHMARK(insertLayer)->Name("Insert/Layer")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(insertDirect)->Name("Insert/Direct")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(readLayer)->Name("KeyedRead/Layer")->Arg(0)->Arg(1)->UseRealTime();
BENCHMARK(readDirect)->Name("KeyedRead/Direct")->Arg(0)->Arg(1)->UseRealTime();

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
