// The agency's shared routines on a ship ledger of a working agency's size,
// on the embedded server (SQLite) and, when the test cluster's variables
// WK_TEST_PG_* are set, on PostgreSQL, each beside the same statements run
// straight through QSqlQuery, each prepared once, run again with new values
// and reset once its row is read (as the data layer keeps its statements and
// resets them):
//
// SaldoNavio/*: Generos::SaldoNavio on 100,000 NavlorMovNavios entries of
// 1,000 ships (revenue, expense and entries of no effect), ships taken in
// turn over the table. Raw: its two bound sums (revenue, then expense), read
// the same way.
//
// Target: within 1.2x of the raw statements; the ratios are printed at the end.
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "RawStatement.h"
#include "agency/AgencyTables.h"
#include "agency/Generos.h"
#include "common/Session.h"
#include "platform/Money.h"
#include "platform/TableSpec.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace wk;

constexpr int kNavios = 1000;
constexpr int kMovimentos = 100000;

QString codigoNavio(qint64 i)
{
    return QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
}

// The keys used in turn: spread over the table.
qint64 espalhado(qint64 i, qint64 n)
{
    return (i * 7919) % n;
}

struct Engine : bench::BenchEngine
{
    bool fill()
    {
        for (const QString &statement : conn->dialect().createTable(AgencyTables::navlorMovNavios())) {
            if (!conn->execute(statement))
                return false;
        }
        // 100 entries a ship over the years: revenue, expense and now and
        // then an entry of no effect.
        static const char *const afecta[] = {"R", "D", "R", "D", "D", ""};
        conn->beginTrans();
        const QString movimento = QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, "
                                                 "Afecta) VALUES (?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kMovimentos; ++i) {
            const int ano = 2015 + (i / kNavios) % 10;
            conn->execute(movimento, {codigoNavio(i % kNavios), QStringLiteral("LN"),
                                      QStringLiteral("%1").arg(i + 1, 8, 10, QLatin1Char('0')), QString::number(ano),
                                      QStringLiteral("%1-06-15").arg(ano),
                                      QVariant::fromValue(Money::fromRaw(1000000 + qint64(i % 997) * 1234)),
                                      QString::fromLatin1(afecta[(i / kNavios) % 6])});
        }
        return conn->commitTrans() && conn->execute(QStringLiteral("ANALYZE"));
    }

};

std::unique_ptr<Engine> make(bool postgres)
{
    return bench::makeEngine<Engine>(postgres, QStringLiteral("wkagencybench"));
}

Engine *engines[2] = {nullptr, nullptr};

// The engine of the run, made the session's main connection.
Engine *engine(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    if (!e)
        return nullptr;
    Session::instance().connPrincipal = e->conn;
    return e;
}

using Raw = bench::RawStatement;

void saldoNavio(benchmark::State &state)
{
    if (!engine(state))
        return;
    qint64 i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(Generos::SaldoNavio(codigoNavio(espalhado(i++, kNavios))));
}

void saldoNavioRaw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    Connection &conn = *e->conn;
    const SqlDialect &dialect = conn.dialect();
    const QSqlDatabase db = conn.sqlDatabase();
    const QString soma = QStringLiteral("SELECT ") + dialect.sumMoney(QStringLiteral("Total"));
    Raw receitas(db, soma + QStringLiteral(" AS Soma FROM NavlorMovNavios WHERE Afecta = 'R' AND Navio = ?"));
    Raw despesas(db, soma + QStringLiteral(" AS Soma FROM NavlorMovNavios WHERE Afecta = 'D' AND Navio = ?"));
    qint64 i = 0;
    for (auto _ : state) {
        const QString navio = codigoNavio(espalhado(i++, kNavios));
        Money saldo;
        if (!receitas.first({navio})) {
            state.SkipWithError("the revenue sum failed");
            break;
        }
        if (!receitas.value(0).isNull())
            saldo = dialect.readMoney(receitas.value(0)).value_or(saldo);
        receitas.release();
        if (!despesas.first({navio})) {
            state.SkipWithError("the expense sum failed");
            break;
        }
        if (!despesas.value(0).isNull())
            saldo -= dialect.readMoney(despesas.value(0)).value_or(Money());
        despesas.release();
        benchmark::DoNotOptimize(saldo);
    }
}

} // namespace

#define WK_AGENCY_BENCH(fn, name) \
    BENCHMARK(fn)->Name(name)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()
WK_AGENCY_BENCH(saldoNavio, "SaldoNavio/Balance");
WK_AGENCY_BENCH(saldoNavioRaw, "SaldoNavio/BalanceRaw");

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::unique_ptr<Engine> sqlite = make(false);
    std::unique_ptr<Engine> postgres = make(true);
    engines[0] = sqlite.get();
    engines[1] = postgres.get();
    std::printf("engines: 0 = sqlite (%s), 1 = postgres (%s); %d NavlorMovNavios entries of %d ships\n",
                sqlite->ready() ? "ready" : "not available",
                postgres->ready() ? "ready" : "not available (WK_TEST_PG_* unset)", kMovimentos, kNavios);
    std::printf("target: SaldoNavio/Balance within 1.2x of its Raw\n");
    RatioReporter reporter("The routine's time over its raw statements'",
                           RatioReporter::perEngine({{"SaldoNavio", "SaldoNavio/Balance", "SaldoNavio/BalanceRaw", 1.2}}));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Session::instance().connPrincipal.reset();
    sqlite->close();
    postgres->close();
    return 0;
}
