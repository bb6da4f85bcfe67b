// The lookups on tables of 100,000 rows, on the embedded server (SQLite) and,
// when the test cluster's variables WK_TEST_PG_* are set, on PostgreSQL. Run
// under QT_QPA_PLATFORM=offscreen.
//
// FirstPage/*: the search window made, its columns built and its list filled
// with the default limit of 500 rows (the count for the progress bar
// included), with an empty key (ordered by code) and with a key on the
// description (ordered by description), on a code table. Target: under 100 ms
// a page.
//
// Clientes/*: the client lookup on 100,000 clients of six listed columns, for
// a user with a status filter. Check: PesquisaTabelas::Clientes on a typed
// code (zero-filled, repainted, checked) against the same bound SELECT through
// QSqlQuery with the same repaint. Page: the client list's first page (the
// window filled as the lookup opens it, empty key and key on the name)
// against the raw count and list statements through QSqlQuery reading the
// same values. Target: each within 2x of its raw counterpart.
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "common/Session.h"
#include "data/DataTables.h"
#include "lookup/LookupTables.h"
#include "lookup/PesquisaTabelas.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/TableSpec.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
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

struct Engine : bench::BenchEngine
{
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
        return fillClients() && conn->execute(QStringLiteral("ANALYZE"));
    }

    // 100,000 clients with statuses A, B and C in turn; the benchmark user
    // "01" sees A and B.
    bool fillClients()
    {
        QList<TableSpec> tables{DataTables::utilConfigDiv()};
        for (const TableSpec &t : LookupTables::entidades()) {
            if (t.name == u"Clientes")
                tables << t;
        }
        for (const TableSpec &t : tables) {
            for (const QString &statement : conn->dialect().createTable(t)) {
                if (!conn->execute(statement))
                    return false;
            }
        }
        conn->beginTrans();
        const QString insert = QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Contribuinte, Morada, Local, "
                                              "DescricaoOutra, Situacao) VALUES (?, ?, ?, ?, ?, ?, ?)");
        static const char *const statuses[] = {"A", "B", "C"};
        for (int i = 0; i < kRows; ++i)
            conn->execute(insert, {QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0')), description(i),
                                   QString::number(500000000 + i), QStringLiteral("Rua %1").arg(i % 977),
                                   QStringLiteral("Local %1").arg(i % 311), QStringLiteral("Outra %1").arg(i),
                                   QString::fromLatin1(statuses[i % 3])});
        for (const char *status : {"A", "B"})
            conn->execute(QStringLiteral("INSERT INTO UtilConfig_Div (Utilizador, NomeForm, Chave) "
                                         "VALUES ('01', 'SituacoesPesquisa', ?)"),
                          {QString::fromLatin1(status)});
        return conn->commitTrans();
    }

};

std::unique_ptr<Engine> make(bool postgres)
{
    return bench::makeEngine<Engine>(postgres, QStringLiteral("wklookupbench"));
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

// --- The client lookup ------------------------------------------------------------

Engine *clientsEngine(benchmark::State &state)
{
    Engine *e = engines[state.range(0)];
    if (!e || !e->ready()) {
        state.SkipWithError("engine not available");
        return nullptr;
    }
    Session &session = Session::instance();
    session.connPrincipal = e->conn;
    session.strCodigoUtilizador = QStringLiteral("01");
    session.intZerarClientes = 1;
    session.lngRegistosVisualizar = 0;
    return e;
}

// The client codes typed in turn: spread over the table.
QString typedCode(qint64 i)
{
    return QString::number(1 + (i * 7919) % kRows);
}

void clientesCheck(benchmark::State &state)
{
    if (!clientsEngine(state))
        return;
    QWidget form;
    QLineEdit box(&form);
    QLabel label(&form);
    form.show();
    qint64 i = 0;
    for (auto _ : state) {
        box.setText(typedCode(i++));
        bool browse = false;
        PesquisaTabelas::instance().Clientes(&box, &label, browse);
        if (label.text().isEmpty()) {
            state.SkipWithError("a client was not found");
            break;
        }
    }
}

void clientesCheckRaw(benchmark::State &state)
{
    Engine *e = clientsEngine(state);
    if (!e)
        return;
    QWidget form;
    QLineEdit box(&form);
    QLabel label(&form);
    form.show();
    const QSqlDatabase db = e->conn->sqlDatabase();
    qint64 i = 0;
    for (auto _ : state) {
        box.setText(typedCode(i++));
        box.setText(box.text().trimmed().rightJustified(10, QLatin1Char('0')));
        box.repaint();
        QApplication::processEvents();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.prepare(QStringLiteral("Select Clientes.Codigo,Clientes.Descricao from Clientes where "
                                 "Clientes.NumRegisto>0 and Clientes.Codigo=?"));
        q.addBindValue(box.text());
        if (!q.exec() || !q.next()) {
            state.SkipWithError("a client was not found");
            break;
        }
        box.setText(q.value(0).toString());
        label.setText(q.value(1).toString());
    }
}

const QString kClientesSelect = QStringLiteral(
    "Select  Clientes.Codigo,Clientes.Descricao,Clientes.Contribuinte,Clientes.Morada,Clientes.Local,"
    "Clientes.DescricaoOutra from Clientes With (NoLock) ");
const QString kClientesColunas = QStringLiteral(
    "Código,1200/Descrição,3000/Contribuinte,1100/Morada,1000/Localidade,1000/Outra Descrição,2000/");

// The client list's filter: the user's statuses.
SqlStatement clientesWhere()
{
    SqlStatement where;
    PesquisaTabelas::SQL_SituacoesPesquisa(QStringLiteral("Clientes"), where);
    return where;
}

void clientesPage(benchmark::State &state, const QString &key, const QString &field)
{
    Engine *e = clientsEngine(state);
    if (!e)
        return;
    const QList<QStringList> campos = {{},
                                       {QStringLiteral("Clientes.Codigo"), QStringLiteral("Código")},
                                       {QStringLiteral("Clientes.Descricao"), QStringLiteral("Descrição")},
                                       {QStringLiteral("Clientes.Contribuinte"), QStringLiteral("Contribuinte")},
                                       {QStringLiteral("Clientes.Morada"), QStringLiteral("Morada")},
                                       {QStringLiteral("Clientes.Local"), QStringLiteral("Localidade")},
                                       {QStringLiteral("Clientes.DescricaoOutra"), QStringLiteral("Outra Descrição")}};
    for (auto _ : state) {
        const SqlStatement where = clientesWhere();
        WPesquisaNOVA window;
        window.Prepara(key, field, kClientesColunas, QStringLiteral("Clientes"), kClientesSelect, where.text,
                       QStringLiteral(" Order by ") + field, campos, e->conn, {}, where.params);
        if (window.lvwTabela->topLevelItemCount() != 500) {
            state.SkipWithError("the first page does not hold 500 rows");
            break;
        }
    }
}

void clientesPageRaw(benchmark::State &state, const QString &key, const QString &field)
{
    Engine *e = clientsEngine(state);
    if (!e)
        return;
    const QSqlDatabase db = e->conn->sqlDatabase();
    for (auto _ : state) {
        const SqlStatement where = clientesWhere();
        QSqlQuery count(db);
        count.prepare(QStringLiteral("Select Count(NumRegisto) as TotReg from Clientes where Clientes.NumRegisto>0 ")
                      + where.text);
        for (const QVariant &v : where.params)
            count.addBindValue(v);
        if (!count.exec() || !count.next()) {
            state.SkipWithError("the count failed");
            break;
        }
        benchmark::DoNotOptimize(count.value(0).toLongLong());
        QSqlQuery list(db);
        list.setForwardOnly(true);
        list.prepare(WPesquisaNOVA::ConstroiSQL(kClientesSelect, QStringLiteral("Clientes"), where.text,
                                                QStringLiteral(" Order by ") + field, field, !key.isEmpty(), 500,
                                                *e->conn));
        for (const QVariant &v : where.params)
            list.addBindValue(v);
        if (!key.isEmpty())
            list.addBindValue(key + u'%');
        if (!list.exec()) {
            state.SkipWithError("the list failed");
            break;
        }
        int rows = 0;
        QStringList values;
        while (list.next()) {
            ++rows;
            for (int c = 0; c < 6; ++c)
                values << list.value(c).toString();
        }
        if (rows != 500) {
            state.SkipWithError("the first page does not hold 500 rows");
            break;
        }
        benchmark::DoNotOptimize(values);
    }
}

void clientesPageEmptyKey(benchmark::State &state)
{
    clientesPage(state, {}, QStringLiteral("Clientes.Codigo"));
}
void clientesPageKeyOnName(benchmark::State &state)
{
    clientesPage(state, QStringLiteral("mar"), QStringLiteral("Clientes.Descricao"));
}
void clientesPageEmptyKeyRaw(benchmark::State &state)
{
    clientesPageRaw(state, {}, QStringLiteral("Clientes.Codigo"));
}
void clientesPageKeyOnNameRaw(benchmark::State &state)
{
    clientesPageRaw(state, QStringLiteral("mar"), QStringLiteral("Clientes.Descricao"));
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

#define WK_CLIENTES_BENCH(fn, name) \
    BENCHMARK(fn)->Name(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
WK_CLIENTES_BENCH(clientesCheck, "Clientes/Check");
WK_CLIENTES_BENCH(clientesCheckRaw, "Clientes/CheckRaw");
WK_CLIENTES_BENCH(clientesPageEmptyKey, "Clientes/PageEmptyKey");
WK_CLIENTES_BENCH(clientesPageEmptyKeyRaw, "Clientes/PageEmptyKeyRaw");
WK_CLIENTES_BENCH(clientesPageKeyOnName, "Clientes/PageKeyOnName");
WK_CLIENTES_BENCH(clientesPageKeyOnNameRaw, "Clientes/PageKeyOnNameRaw");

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
    std::printf("targets: FirstPage/* < 100 ms; Clientes/X within 2x of Clientes/XRaw\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Session::instance().connPrincipal.reset();
    sqlite->close();
    postgres->close();
    return 0;
}
