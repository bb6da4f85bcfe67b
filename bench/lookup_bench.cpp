// Time to the first page of the search window on a code table of 100,000
// rows: the window made, its columns built and its list filled with the
// default limit of 500 rows (the count for the progress bar included), with
// an empty key (ordered by code) and with a key on the description (ordered
// by description), on the embedded server (SQLite) and, when the test
// cluster's variables WK_TEST_PG_* are set, on PostgreSQL. Target: under
// 100 ms a page. Run under QT_QPA_PLATFORM=offscreen.
#include "BenchDatabase.h"
#include "common/Session.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/TableSpec.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

constexpr int kRows = 100000;
const QString kTable = QStringLiteral("BenchNavios");

TableSpec benchTable()
{
    auto column = [](const char *name, ColumnType type) {
        ColumnSpec c;
        c.name = QString::fromLatin1(name);
        c.type = type;
        return c;
    };
    TableSpec t;
    t.name = kTable;
    t.columns = {column("NumRegisto", ColumnType::Identity), column("Codigo", ColumnType::Text),
                 column("Descricao", ColumnType::Text)};
    // The fixture's own indexes: the code is the lookup key, the description
    // the other search field and order.
    t.indexes = {{QStringLiteral("UX_BenchNavios_Codigo"), {QStringLiteral("Codigo")}, true},
                 {QStringLiteral("IX_BenchNavios_Descricao"), {QStringLiteral("Descricao")}, false}};
    return t;
}

// Ship-like names; one in ten begins with "Mar".
QString description(int i)
{
    static const char *const words[] = {"Mar", "Atlântico", "Boa", "Estrela", "Porto", "Norte", "Sul", "Vento",
                                        "Onda", "Cabo"};
    return QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(words[i % 10]), QString::fromUtf8(words[(i / 10) % 10]))
        .arg(i);
}

struct Engine
{
    BenchDatabase db;
    std::shared_ptr<Connection> conn = std::make_shared<Connection>();

    bool ready() const { return conn->isOpen(); }

    bool fill()
    {
        for (const QString &statement : conn->dialect().createTable(benchTable())) {
            if (!conn->execute(statement))
                return false;
        }
        conn->beginTrans();
        const QString insert = QStringLiteral("INSERT INTO BenchNavios (Codigo, Descricao) VALUES (?, ?)");
        for (int i = 0; i < kRows; ++i)
            conn->execute(insert, {QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')), description(i)});
        if (!conn->commitTrans())
            return false;
        return conn->execute(conn->dialect().engineName() == u"postgres" ? QStringLiteral("ANALYZE BenchNavios")
                                                                           : QStringLiteral("ANALYZE"));
    }

    void close()
    {
        conn->close();
        db.drop();
    }
};

std::unique_ptr<Engine> make(bool postgres)
{
    auto e = std::make_unique<Engine>();
    const bool created = postgres ? e->db.createPostgres(QStringLiteral("wklookupbench")) : e->db.createSqlite();
    if (created && e->db.open(*e->conn) && !e->fill())
        e->conn->close();
    return e;
}

Engine *engines[2] = {nullptr, nullptr};

// One first page: the window as a lookup opens it, filled, not shown.
void firstPage(benchmark::State &state, const QString &key, const QString &field)
{
    Engine *e = engines[state.range(0)];
    if (!e || !e->ready()) {
        state.SkipWithError("engine not available");
        return;
    }
    Session::instance().lngRegistosVisualizar = 0; // the default limit, 500
    const QList<QStringList> campos = {
        {}, {QStringLiteral("Codigo"), QStringLiteral("Código")}, {QStringLiteral("Descricao"), QStringLiteral("Descrição")}};
    for (auto _ : state) {
        WPesquisaNOVA window;
        window.Prepara(key, field, QStringLiteral("Código,1200/Descrição,7000/"), kTable,
                       QStringLiteral("Select Codigo,Descricao from BenchNavios With (NoLock) "), {},
                       QStringLiteral(" Order by ") + field, campos, e->conn);
        if (window.lvwTabela->topLevelItemCount() != 500) {
            state.SkipWithError("the first page does not hold 500 rows");
            break;
        }
    }
}

void emptyKey(benchmark::State &state)
{
    firstPage(state, {}, QStringLiteral("Codigo"));
}

void keyOnDescription(benchmark::State &state)
{
    firstPage(state, QStringLiteral("mar"), QStringLiteral("Descricao"));
}

} // namespace

BENCHMARK(emptyKey)->Name("FirstPage/EmptyKey")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(keyOnDescription)
    ->Name("FirstPage/KeyOnDescription")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
    std::printf("engines: 0 = sqlite (%s), 1 = postgres (%s); %d rows; target < 100 ms a page\n",
                sqlite->ready() ? "ready" : "not available",
                postgres->ready() ? "ready" : "not available (WK_TEST_PG_* unset)", kRows);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Session::instance().connPrincipal.reset();
    sqlite->close();
    postgres->close();
    return 0;
}
