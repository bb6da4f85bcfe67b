// Orbo's form helpers on a table of 100,000 rows, on the embedded server
// (SQLite) and, when the test cluster's variables WK_TEST_PG_* are set, on
// PostgreSQL. Run under QT_QPA_PLATFORM=offscreen (set when unset).
//
// CarregarCmb/*: Orbo::Carregar_CMB of two columns ("Codigo,Descricao") of
// 100,000 distinct rows into a combo box: 100,000 lines "code - text". Raw:
// the same SELECT DISTINCT ... ORDER BY through a forward-only QSqlQuery and
// one addItem per row. The box is emptied between runs, untimed.
//
// Target: within 2x of its raw; the ratio is printed at the end.
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "data/Orbo.h"
#include "platform/TableSpec.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QSqlQuery>

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

constexpr int kRows = 100000;

TableSpec benchTable()
{
    auto column = [](const char *name, ColumnType type) {
        ColumnSpec c;
        c.name = QString::fromLatin1(name);
        c.type = type;
        c.nullable = true;
        return c;
    };
    TableSpec t;
    t.name = QStringLiteral("BenchCidades");
    t.columns = {column("NumRegisto", ColumnType::Identity), column("Codigo", ColumnType::Text),
                 column("Descricao", ColumnType::Text)};
    t.columns[0].nullable = false;
    return t;
}

struct Engine : bench::BenchEngine
{
    bool fill()
    {
        for (const QString &statement : conn->dialect().createTable(benchTable())) {
            if (!conn->execute(statement))
                return false;
        }
        if (!conn->beginTrans())
            return false;
        const QString insert = QStringLiteral("INSERT INTO BenchCidades (Codigo, Descricao) VALUES (?, ?)");
        for (int i = 0; i < kRows; ++i) {
            // Inserted out of order, so the ORDER BY has work to do.
            const int n = int((qint64(i) * 7919) % kRows);
            if (!conn->execute(insert, {QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')),
                                        QStringLiteral("Cidade número %1").arg(n)})) {
                conn->rollbackTrans();
                return false;
            }
        }
        return conn->commitTrans() && conn->execute(QStringLiteral("ANALYZE"));
    }
};

Engine *engines[2] = {nullptr, nullptr};

void carregarCmb(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    if (!e)
        return;
    QComboBox box;
    for (auto _ : state) {
        Orbo::Carregar_CMB(&box, QStringLiteral("Codigo,Descricao"), QStringLiteral("BenchCidades"), e->conn.get());
        state.PauseTiming();
        if (box.count() != kRows) {
            state.SkipWithError("not every row listed");
            break;
        }
        box.clear();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

void carregarCmbRaw(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    if (!e)
        return;
    QComboBox box;
    QSqlQuery q(e->conn->sqlDatabase());
    q.setForwardOnly(true);
    for (auto _ : state) {
        if (!q.exec(QStringLiteral("SELECT DISTINCT Codigo, Descricao FROM BenchCidades ORDER BY Codigo, Descricao"))) {
            state.SkipWithError("the raw SELECT failed");
            break;
        }
        while (q.next()) {
            if (!q.isNull(0))
                box.addItem(q.value(0).toString() + QStringLiteral(" - ") + q.value(1).toString());
        }
        q.finish();
        state.PauseTiming();
        if (box.count() != kRows) {
            state.SkipWithError("not every row listed");
            break;
        }
        box.clear();
        state.ResumeTiming();
    }
    state.counters["rows"] = kRows;
}

} // namespace

#define WK_ORBO_BENCH(fn, name) \
    BENCHMARK(fn)->Name(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
WK_ORBO_BENCH(carregarCmb, "CarregarCmb");
WK_ORBO_BENCH(carregarCmbRaw, "CarregarCmbRaw");

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::Engines<Engine> motores(engines, QStringLiteral("wkorbobench"));
    std::printf("%s; %d rows\n", motores.estado().constData(), kRows);
    std::printf("target: within 2x of its Raw\n");
    RatioReporter reporter("Each routine's time over its raw statement's",
                           RatioReporter::perEngine({{"CarregarCmb", "CarregarCmb", "CarregarCmbRaw", 2.0}}));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    motores.close();
    return 0;
}
