// The lookups on tables of 100,000 rows, on the embedded server (SQLite) and,
// when the test cluster's variables WK_TEST_PG_* are set, on PostgreSQL. Run
// under QT_QPA_PLATFORM=offscreen.
//
// FirstPage/*/<engine>/<rows>: the search window made, its columns built and
// its list filled with the default limit of 500 rows (the count for the
// progress bar included), with an empty key (ordered by code) and with the
// key "mar" on the description (ordered by description), on a code table of
// 10,000, 100,000 and 1,000,000 rows (filled at the start by one INSERT ...
// SELECT over a recursive row series); beside it FirstPageRaw/*, the list's
// LIMIT statement as the window built it before its key became a range (the
// LIKE alone, no count) through QSqlQuery reading the same values. Targets:
// under 50 ms a page at every size (printed at the end), within 10x of the
// raw statement (the window's own fixed cost against a statement of well
// under 1 ms) and flat: the page on 1,000,000 rows within 1.5x of the page
// on 10,000.
//
// Clientes/*: the client lookup on 100,000 clients of six listed columns, for
// a user with a status filter. Check: PesquisaTabelas::Clientes on a typed
// code (zero-filled, repainted, checked) against the same bound SELECT through
// QSqlQuery with the same repaint. Page: the client list's first page (the
// window filled as the lookup opens it, empty key and key on the name)
// against the raw count and list statements through QSqlQuery reading the
// same values. Target: each within 2x of its raw counterpart.
//
// Hospedes/*: the guest lookup (Hotel_Hospedes) on 100,000 guests, a typed
// code spread over the table zero-filled to 10, repainted and checked,
// against the same bound SELECT prepared once through QSqlQuery with the same
// zero fill, repaint and event processing and the same writes to box and
// label. Target: within 2x.
//
// WDorvex/*: the vehicle-maintenance client lookup (Clientes_WDorvex) on a
// "Dorvo" + company database of 10,000 clients made on the engine's server
// (on PostgreSQL under a name of this process, dropped at the end): the
// company's WDorvex row read and its password unscrambled, a connection of
// the call's own opened, the check, the close; against Connection::open with
// the same credentials, the same bound SELECT through QSqlQuery on it and the
// close, with the same zero fill, repaint and writes (the raw side does not
// read the WDorvex row). Both sides open the database with the same login,
// whose password check (the key derivation on the embedded server) runs once
// in the process, before the runs (CheckedLogins): each open then costs what
// opening the database costs, on either side alike. Target: within 1.5x.
//
// A message box or dialog is never shown: the run that raises one fails with
// its text.
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "RawStatement.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DataTables.h"
#include "data/Orbo.h"
#include "lookup/LookupTables.h"
#include "lookup/PesquisaTabelas.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/DialogHost.h"
#include "platform/Dialogs.h"
#include "platform/TableSpec.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

using namespace wk;

constexpr int kRows = 100000;
// The clients of the vehicle-maintenance database.
constexpr int kDorvoRows = 10000;
// The sizes of the search window's code table, one table each.
constexpr int kPageRows[] = {10000, 100000, 1000000};

QString pageTable(qint64 rows)
{
    return QStringLiteral("BenchNavios%1").arg(rows);
}

TableSpec benchTable(int rows)
{
    const QString kTable = pageTable(rows);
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
    t.indexes = {{QStringLiteral("UX_%1_Codigo").arg(kTable), {QStringLiteral("Codigo")}, true},
                 {QStringLiteral("IX_%1_Descricao").arg(kTable), {QStringLiteral("Descricao")}, false}};
    return t;
}

// The rows of description(i) with codes i + 1 zero-filled to 7, made by the
// server from a recursive series of i in one statement.
bool fillPageTable(Connection &c, int rows)
{
    static const char *const words[] = {"Mar", "Atlântico", "Boa", "Estrela", "Porto", "Norte", "Sul", "Vento",
                                        "Onda", "Cabo"};
    auto word = [](const QString &n) {
        QString w = QStringLiteral("CASE ") + n;
        for (int k = 0; k < 10; ++k)
            w += QStringLiteral(" WHEN %1 THEN '%2'").arg(k).arg(QString::fromUtf8(words[k]));
        return w + QStringLiteral(" END");
    };
    const QString code = QStringLiteral("'0000000' || CAST(i + 1 AS TEXT)");
    const QString sql = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?) "
                                       "INSERT INTO %1 (Codigo, Descricao) SELECT substr(%2, length(%2) - 6), ")
                            .arg(pageTable(rows), code)
        + word(QStringLiteral("i % 10")) + QStringLiteral(" || ' ' || ") + word(QStringLiteral("(i / 10) % 10"))
        + QStringLiteral(" || ' ' || CAST(i AS TEXT) FROM n");
    for (const QString &statement : c.dialect().createTable(benchTable(rows))) {
        if (!c.execute(statement))
            return false;
    }
    return c.execute(sql, {rows});
}

// Ship-like names; one in ten begins with "Mar".
QString description(int i)
{
    static const char *const words[] = {"Mar", "Atlântico", "Boa", "Estrela", "Porto", "Norte", "Sul", "Vento",
                                        "Onda", "Cabo"};
    return QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(words[i % 10]), QString::fromUtf8(words[(i / 10) % 10]))
        .arg(i);
}

// Guests' names: ten first names and ten surnames in turn, and a number.
QString guestName(int i)
{
    static const char *const first[] = {"Ana", "João", "Maria", "José", "Rita", "Pedro", "Inês", "Luís", "Sofia",
                                        "Carlos"};
    static const char *const last[] = {"Silva", "Santos", "Ferreira", "Pereira", "Oliveira", "Costa", "Rodrigues",
                                       "Martins", "Sousa", "Fernandes"};
    return QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(first[i % 10]), QString::fromUtf8(last[(i / 10) % 10]))
        .arg(i);
}

// A code table's rows: codes 1..rows zero-filled to `width`, named by
// guestName.
bool fillCodes(Connection &c, const QString &table, int rows, int width)
{
    if (!c.beginTrans())
        return false;
    const QString insert = QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)").arg(table);
    for (int i = 0; i < rows; ++i) {
        if (!c.execute(insert, {QStringLiteral("%1").arg(i + 1, width, 10, QLatin1Char('0')), guestName(i)})) {
            c.rollbackTrans();
            return false;
        }
    }
    return c.commitTrans();
}

bool createTables(Connection &c, const QList<TableSpec> &tables)
{
    for (const TableSpec &t : tables) {
        for (const QString &statement : c.dialect().createTable(t)) {
            if (!c.execute(statement))
                return false;
        }
    }
    return true;
}

struct Engine : bench::BenchEngine
{
    // The vehicle-maintenance database: "Dorvo" + the company value of the
    // WDorvex row, on the engine's server; made by fillDorvo.
    QString dorvoCompany;
    bool dorvoMade = false;

    QString dorvoDatabase() const { return Orbo::kPrefixoBaseWDorvex + dorvoCompany; }

    bool fill()
    {
        for (const int rows : kPageRows) {
            if (!fillPageTable(*conn, rows)) {
                std::fprintf(stderr, "%s: %s\n", qPrintable(pageTable(rows)),
                             qPrintable(conn->lastError().description()));
                return false;
            }
        }
        return fillClients() && fillGuests() && fillDorvo() && conn->execute(QStringLiteral("ANALYZE"));
    }

    // 100,000 guests, codes zero-filled to 10.
    bool fillGuests()
    {
        QList<TableSpec> tables;
        for (const TableSpec &t : LookupTables::hotel()) {
            if (t.name == u"HotelTabHospedes")
                tables << t;
        }
        return createTables(*conn, tables) && fillCodes(*conn, QStringLiteral("HotelTabHospedes"), kRows, 10);
    }

    // The vehicle-maintenance database made on the engine's server as the
    // program's catalogue makes it, with its declared tables and 10,000
    // clients, and the company's WDorvex row naming it with the bench login
    // and its password scrambled as the product writes it.
    bool fillDorvo()
    {
        dorvoCompany = QStringLiteral("LB%1").arg(QCoreApplication::applicationPid());
        ServerCatalog catalog;
        if (!catalog.open(db.server, db.login, db.password) || !catalog.createDatabase(dorvoDatabase()))
            return false;
        dorvoMade = true;
        catalog.close();
        Connection dorvo;
        if (!dorvo.open(db.server, dorvoDatabase(), db.login, db.password))
            return false;
        const bool filled = createTables(dorvo, LookupTables::dorvo())
            && fillCodes(dorvo, QStringLiteral("TabClientes"), kDorvoRows, 10)
            && dorvo.execute(QStringLiteral("ANALYZE TabClientes"));
        dorvo.close();
        return filled && createTables(*conn, {DataTables::wDorvex()})
            && conn->execute(
                QStringLiteral("INSERT INTO WDorvex (Servidor, Empresa, Utilizador, Password) VALUES (?, ?, ?, ?)"),
                {db.server, dorvoCompany, db.login, EDiv::instance().Encrypt(db.password)});
    }

    // The embedded server's databases go with its folder; PostgreSQL's
    // vehicle-maintenance database is dropped here.
    void close()
    {
        conn->close();
        if (dorvoMade && db.name == u"postgres") {
            Connection maintenance;
            if (maintenance.open(db.server, QStringLiteral("postgres"), db.login, db.password))
                maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                        .arg(ServerAddress::postgresDatabaseName(dorvoDatabase())));
            maintenance.close();
        }
        dorvoMade = false;
        db.drop();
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

const QList<QStringList> kPageCampos = {
    {}, {QStringLiteral("Codigo"), QStringLiteral("Código")}, {QStringLiteral("Descricao"), QStringLiteral("Descrição")}};

// One first page: the window as a lookup opens it, filled, not shown.
// A page's statements are kept prepared on the connection, and from its
// sixth run PostgreSQL may plan a kept statement once for any values (a
// generic plan) in place of planning it for each run's values. So each page
// runs that often on its engine and table before its first timed run: the
// runs timed are those of a session that has searched a while. `page` runs
// the page once, false when it fails.
constexpr int kRunsBeforeTiming = 6;

template<typename Page>
bool runBeforeTiming(benchmark::State &state, const QString &name, const Page &page)
{
    static QSet<QString> done;
    const QString key = name + QLatin1Char('/') + QString::number(state.range(0));
    if (done.contains(key))
        return true;
    for (int i = 0; i < kRunsBeforeTiming; ++i) {
        if (!page())
            return false;
    }
    done.insert(key);
    return true;
}

void firstPage(benchmark::State &state, const QString &key, const QString &field)
{
    Engine *e = engines[state.range(0)];
    if (!e || !e->ready()) {
        state.SkipWithError("engine not available");
        return;
    }
    Session::instance().lngRegistosVisualizar = 0; // the default limit, 500
    const QString table = pageTable(state.range(1));
    const auto page = [&] {
        WPesquisaNOVA window;
        window.Prepara(key, field, QStringLiteral("Código,1200/Descrição,7000/"), table,
                       QStringLiteral("Select Codigo,Descricao from %1 With (NoLock) ").arg(table), {},
                       QStringLiteral(" Order by ") + field, kPageCampos, e->conn);
        return window.lvwTabela->topLevelItemCount() == 500;
    };
    if (!runBeforeTiming(state, QStringLiteral("FirstPage %1 %2 %3").arg(table, key, field), page)) {
        state.SkipWithError("the first page does not hold 500 rows");
        return;
    }
    for (auto _ : state) {
        if (!page()) {
            state.SkipWithError("the first page does not hold 500 rows");
            break;
        }
    }
}

// The page's LIMIT statement with the LIKE alone, through QSqlQuery.
void firstPageRaw(benchmark::State &state, const QString &key, const QString &field)
{
    Engine *e = engines[state.range(0)];
    if (!e || !e->ready()) {
        state.SkipWithError("engine not available");
        return;
    }
    const QString table = pageTable(state.range(1));
    const QString sql = WPesquisaNOVA::ConstroiSQL(QStringLiteral("Select Codigo,Descricao from %1 ").arg(table),
                                                   table, {}, QStringLiteral(" Order by ") + field, field,
                                                   !key.isEmpty(), 500, *e->conn);
    const QSqlDatabase db = e->conn->sqlDatabase();
    for (auto _ : state) {
        QSqlQuery list(db);
        list.setForwardOnly(true);
        list.prepare(sql);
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
            values << list.value(0).toString() << list.value(1).toString();
        }
        if (rows != 500) {
            state.SkipWithError("the first page does not hold 500 rows");
            break;
        }
        benchmark::DoNotOptimize(values);
    }
}

// The ratios, then each first page's median against the 50 ms a page may
// take.
class PageReporter : public RatioReporter
{
public:
    using RatioReporter::RatioReporter;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        RatioReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const std::string name = run.run_name.function_name + '/' + run.run_name.args;
            if (run.error_occurred || name.rfind("FirstPage/", 0) != 0)
                continue;
            if (run.run_type != Run::RT_Aggregate)
                m_single[name].push_back(run.GetAdjustedRealTime());
            else if (run.aggregate_name == "median")
                m_median[name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override
    {
        RatioReporter::Finalize();
        std::printf("\nFirst pages (ms, median; target under 50 ms):\n");
        std::map<std::string, double> times = m_median;
        for (auto &[name, values] : m_single) {
            if (times.count(name))
                continue;
            std::sort(values.begin(), values.end());
            times[name] = values[values.size() / 2];
        }
        for (const auto &[name, ms] : times)
            std::printf("  %-40s %8.2f  (%s)\n", name.c_str(), ms, ms < 50 ? "met" : "MISSED");
    }

private:
    std::map<std::string, double> m_median;
    std::map<std::string, std::vector<double>> m_single;
};

// --- The client lookup ------------------------------------------------------------

// The engine of a lookup run, its connection the session's connPrincipal.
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

// --- The guest lookup and the vehicle-maintenance database's clients -----------------

// Message boxes and dialogs are never shown during a run: the first one's
// text is kept for the run's error, and the box is answered as if dismissed.
struct SilentDialogs : DialogHost
{
    QString first;
    MessageAnswer message(const MessageRequest &request) override
    {
        if (first.isEmpty())
            first = request.text;
        return request.escapeAnswer();
    }
    int execDialog(QDialog &dialog) override
    {
        if (first.isEmpty())
            first = dialog.windowTitle();
        return QDialog::Rejected;
    }
};
SilentDialogs silentDialogs;

void notFound(benchmark::State &state, const char *what)
{
    state.SkipWithError((QString::fromLatin1(what) + QStringLiteral(": ") + silentDialogs.first).toStdString().c_str());
}

// The lookups' check queries: the member's code and description of the valid
// rows, the code bound.
const QString kHospedesCheck = QStringLiteral(
    "Select Codigo,Descricao from HotelTabHospedes  where HotelTabHospedes.NumRegisto>0  and Codigo=?");
const QString kTabClientesCheck = QStringLiteral(
    "Select Codigo,Descricao from TabClientes  where TabClientes.NumRegisto>0  and Codigo=?");

// The vehicle-maintenance client codes typed in turn: spread over its table.
QString typedDorvoCode(qint64 i)
{
    return QString::number(1 + (i * 7919) % kDorvoRows);
}

// The typed code as the lookups prepare it: trimmed, zero-filled to 10, the
// box repainted and pending events processed.
void prepareCode(QLineEdit &box, const QString &typed)
{
    box.setText(typed);
    box.setText(box.text().trimmed().rightJustified(10, QLatin1Char('0')));
    box.repaint();
    QApplication::processEvents();
}

void hospedesCheck(benchmark::State &state)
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
        PesquisaTabelas::instance().Hotel_Hospedes(&box, &label, browse);
        if (label.text().isEmpty()) {
            notFound(state, "a guest was not found");
            break;
        }
    }
}

// The check query prepared once, as the data layer keeps it.
void hospedesCheckRaw(benchmark::State &state)
{
    Engine *e = clientsEngine(state);
    if (!e)
        return;
    QWidget form;
    QLineEdit box(&form);
    QLabel label(&form);
    form.show();
    bench::RawStatement check(e->conn->sqlDatabase(), kHospedesCheck);
    qint64 i = 0;
    for (auto _ : state) {
        prepareCode(box, typedCode(i++));
        if (!check.first({box.text()})) {
            state.SkipWithError("a guest was not found");
            break;
        }
        box.setText(check.value(0).toString());
        label.setText(check.value(1).toString());
        check.release();
    }
}

// The iterations of a run; one that fails ends it.
template<typename Body>
void timed(benchmark::State &state, Body body)
{
    for (auto _ : state) {
        if (!body())
            break;
    }
}

void wdorvexCheck(benchmark::State &state)
{
    Engine *e = clientsEngine(state);
    if (!e)
        return;
    QWidget form;
    QLineEdit box(&form);
    QLabel label(&form);
    form.show();
    qint64 i = 0;
    timed(state, [&] {
        box.setText(typedDorvoCode(i++));
        bool browse = false;
        PesquisaTabelas::instance().Clientes_WDorvex(&box, &label, browse);
        if (label.text().isEmpty()) {
            notFound(state, "a vehicle-maintenance client was not found");
            return false;
        }
        return true;
    });
}

// A connection opened with the same credentials (the WDorvex row is not
// read), the check query through QtSql on it, the close.
void wdorvexCheckRaw(benchmark::State &state)
{
    Engine *e = clientsEngine(state);
    if (!e)
        return;
    QWidget form;
    QLineEdit box(&form);
    QLabel label(&form);
    form.show();
    const QString database = e->dorvoDatabase();
    qint64 i = 0;
    timed(state, [&] {
        prepareCode(box, typedDorvoCode(i++));
        Connection dorvo;
        if (!dorvo.open(e->db.server, database, e->db.login, e->db.password, QStringLiteral("SQL"), 0, 30)) {
            state.SkipWithError("the vehicle-maintenance database did not open");
            return false;
        }
        bool found = false;
        {
            bench::RawStatement check(dorvo.sqlDatabase(), kTabClientesCheck);
            found = check.first({box.text()});
            if (found) {
                box.setText(check.value(0).toString());
                label.setText(check.value(1).toString());
            }
            check.release();
        }
        dorvo.close();
        if (!found) {
            state.SkipWithError("a vehicle-maintenance client was not found");
            return false;
        }
        return true;
    });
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
    const auto page = [&] {
        const SqlStatement where = clientesWhere();
        WPesquisaNOVA window;
        window.Prepara(key, field, kClientesColunas, QStringLiteral("Clientes"), kClientesSelect, where.text,
                       QStringLiteral(" Order by ") + field, campos, e->conn, {}, where.params);
        return window.lvwTabela->topLevelItemCount() == 500;
    };
    if (!runBeforeTiming(state, QStringLiteral("Clientes ") + key + field, page)) {
        state.SkipWithError("the first page does not hold 500 rows");
        return;
    }
    for (auto _ : state) {
        if (!page()) {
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

void emptyKeyRaw(benchmark::State &state)
{
    firstPageRaw(state, {}, QStringLiteral("Codigo"));
}

void keyOnDescriptionRaw(benchmark::State &state)
{
    firstPageRaw(state, QStringLiteral("mar"), QStringLiteral("Descricao"));
}

// Every engine at every size.
void pageArgs(benchmark::internal::Benchmark *b)
{
    for (int engine = 0; engine < 2; ++engine) {
        for (const int rows : kPageRows)
            b->Args({engine, rows});
    }
}

// The pairs the report prints: each page beside its raw statement (10x: the
// window's own fixed cost, building itself, its columns and 500 items, is
// about 3 ms against a LIMIT statement of well under 1 ms; the raw side with
// a key grows with the table, the page must not), and the page on the
// largest table beside the page on the smallest (flat: 1.5x).
std::vector<RatioReporter::Pair> pagePairs()
{
    static const char *const engineNames[] = {"sqlite", "postgres"};
    std::vector<RatioReporter::Pair> pairs;
    for (int engine = 0; engine < 2; ++engine) {
        for (const char *page : {"EmptyKey", "KeyOnDescription"}) {
            const std::string routine = std::string("FirstPage/") + page + '/' + std::to_string(engine) + '/';
            const std::string raw = std::string("FirstPageRaw/") + page + '/' + std::to_string(engine) + '/';
            for (const int rows : kPageRows)
                pairs.push_back({std::string(engineNames[engine]) + ' ' + page + ' ' + std::to_string(rows)
                                     + " rows over its raw LIMIT",
                                 routine + std::to_string(rows), raw + std::to_string(rows), 10.0});
            pairs.push_back({std::string(engineNames[engine]) + ' ' + page + " 1,000,000 rows over 10,000",
                             routine + "1000000", routine + "10000", 1.5});
        }
    }
    return pairs;
}

} // namespace

BENCHMARK(emptyKey)->Name("FirstPage/EmptyKey")->Apply(pageArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(keyOnDescription)
    ->Name("FirstPage/KeyOnDescription")
    ->Apply(pageArgs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(emptyKeyRaw)->Name("FirstPageRaw/EmptyKey")->Apply(pageArgs)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(keyOnDescriptionRaw)
    ->Name("FirstPageRaw/KeyOnDescription")
    ->Apply(pageArgs)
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
WK_CLIENTES_BENCH(hospedesCheck, "Hospedes/Check");
WK_CLIENTES_BENCH(hospedesCheckRaw, "Hospedes/CheckRaw");
WK_CLIENTES_BENCH(wdorvexCheck, "WDorvex/Check");
WK_CLIENTES_BENCH(wdorvexCheckRaw, "WDorvex/CheckRaw");

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Dialogs::setHost(&silentDialogs);
    std::unique_ptr<Engine> sqlite = make(false);
    std::unique_ptr<Engine> postgres = make(true);
    engines[0] = sqlite.get();
    engines[1] = postgres.get();
    std::printf("engines: 0 = sqlite (%s), 1 = postgres (%s); pages on 10,000, 100,000 and 1,000,000 rows; "
                "lookups on %d rows\n",
                sqlite->ready() ? "ready" : "not available",
                postgres->ready() ? "ready" : "not available (WK_TEST_PG_* unset)", kRows);
    std::printf("targets: FirstPage/* < 50 ms at every size, within 10x of FirstPageRaw/*, 1,000,000 rows within "
                "1.5x of 10,000; Clientes/X within 2x of Clientes/XRaw; Hospedes/Check within 2x of "
                "Hospedes/CheckRaw; WDorvex/Check within 1.5x of WDorvex/CheckRaw\n");
    std::vector<RatioReporter::Pair> pairs = pagePairs();
    for (const RatioReporter::Pair &p : RatioReporter::perEngine({
             {"Clientes check", "Clientes/Check", "Clientes/CheckRaw", 2.0},
             {"Clientes page, empty key", "Clientes/PageEmptyKey", "Clientes/PageEmptyKeyRaw", 2.0},
             {"Clientes page, key on the name", "Clientes/PageKeyOnName", "Clientes/PageKeyOnNameRaw", 2.0},
             {"Hospedes check", "Hospedes/Check", "Hospedes/CheckRaw", 2.0},
             {"WDorvex check", "WDorvex/Check", "WDorvex/CheckRaw", 1.5},
         }))
        pairs.push_back(p);
    PageReporter reporter("Each routine's time over its reference's", pairs);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Session::instance().connPrincipal.reset();
    sqlite->close();
    postgres->close();
    Dialogs::setHost(nullptr);
    return 0;
}
