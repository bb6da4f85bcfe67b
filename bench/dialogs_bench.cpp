// The product-line dialogs' reads and the code-table editor's list, on the
// embedded server (SQLite) and, when the test cluster's variables WK_TEST_PG_*
// are set, on PostgreSQL, each beside the same statement prepared once
// straight through QSqlQuery with the same list inserts.
//
// ListReferencias/*: frmListReferencias::Carregar of the product that has
// 50,000 of the 500,000 MovProduto lines, each under its own reference key
// (50,000 rows listed). Raw: its SELECT, the same key test and the rows added
// at once to the same list. The list is emptied between runs, untimed.
// Refresh/*: frmTabelaComum's Refresh (TabelaComumDados::CarregaLista, into
// a list of the editor's three columns) on a group table of 10,000 codes.
// Raw: "select * from" the table and a row per record (number, code,
// description) through ListView::addRow.
// OutUnid/*: frmOutUnid::Carregar (the greatest other unit of a product's
// lines in a warehouse, then its check against OutUnidades). Raw: the two
// SELECTs, the unit and its description written into the box and label.
// Localizacao/*: LinhaProdutoAjudas::Localizacao (Orbo::VerLocalizacao with
// the dialog's options) for a sale: the fixed location, the type's stock
// effect, then the highest location of the lines. Raw: the three SELECTs.
//
// Target: each within 2x of its raw; the ratios are printed at the end.
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "RawStatement.h"
#include "common/Session.h"
#include "data/DataTables.h"
#include "data/ListView.h"
#include "dialogs/CamposReferencia.h"
#include "dialogs/LinhaProdutoAjudas.h"
#include "dialogs/frmListReferencias.h"
#include "dialogs/frmOutUnid.h"
#include "dialogs/TabelaComumDados.h"
#include "lookup/LookupTables.h"
#include "platform/TableSpec.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

// Every tenth line goes to the large product, so 500,000 lines give it 50,000, and the small
// products share the other 450,000.
constexpr int kLinhas = 500000;
// Two things rest on this number. As a multiple of 5 it keeps all the lines of a small product in
// one warehouse (see armazem), and as it shares no factor with 7919 it lets seguinte reach every
// small product.
constexpr int kProdutos = 900; // besides the product of 50,000 lines
// Must stay at or below 46,656 (36 cubed), or codigoGrupo starts to repeat codes.
constexpr int kCodigos = 10000;
// The same text as produto(0). The small products are therefore numbered from 1, and the fixed
// locations can be filled for both kinds in one loop from 0.
const QString kProdutoGrande = QStringLiteral("P000000");
const QString kTabela = QStringLiteral("TabGrupoCli");

// Zero-padded to six digits, so 42 gives P000042.
QString produto(qint64 i)
{
    return QStringLiteral("P%1").arg(i, 6, 10, QLatin1Char('0'));
}

QString armazem(qint64 i)
{
    // Five warehouses in rotation, "01" to "05": 0 gives "01", 4 gives "05" and 5 gives "01"
    // again.
    return QStringLiteral("%1").arg(i % 5 + 1, 2, 10, QLatin1Char('0'));
}

// Three characters in base 36: the group code of row i.
QString codigoGrupo(qint64 i)
{
    // The digits are taken from the most significant down, 1296 being 36 squared. For i = 9999:
    // 9999 / 1296 is 7, 9999 / 36 % 36 is 25 (P) and 9999 % 36 is 27 (R), so the code is "7PR".
    static const char digitos[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const char codigo[] = {digitos[i / 1296 % 36], digitos[i / 36 % 36], digitos[i % 36]};
    // The array has no terminating zero, so the length has to be passed.
    return QString::fromLatin1(codigo, 3);
}

// The product of line i: every tenth line is the large product's.
QString produtoDaLinha(qint64 i)
{
    return i % 10 == 0 ? kProdutoGrande : produto(1 + (i / 10) % kProdutos);
}

// One database server with the tables and rows these benchmarks read. fill creates the five tables
// through create, then loads them; the connection conn comes from the base.
struct Engine : bench::BenchEngine
{
    bool create(const TableSpec &t)
    {
        // The dialect may give several statements for one table; they run in the order given, and
        // the first failure stops the rest.
        for (const QString &statement : conn->dialect().createTable(t)) {
            if (!conn->execute(statement))
                return false;
        }
        return true;
    }

    // Order matters here: the tables first, then all the rows in one transaction, then ANALYZE
    // once the rows are committed. The result is true only when the tables were created and both
    // the commit and ANALYZE succeeded.
    bool fill()
    {
        QList<TableSpec> tables{DataTables::movProduto(), DataTables::tabTipoMov()};
        for (const TableSpec &t : LookupTables::tables()) {
            if (t.name == kTabela || t.name == u"OutUnidades" || t.name == u"ProdutosLocalizacoes")
                tables << t;
        }
        // Two tables are named directly and three are picked from the lookup list. Any other total
        // means a name was not found there, or was found twice, and the fill stops before creating
        // anything.
        if (tables.size() != 5)
            return false;
        for (const TableSpec &t : tables) {
            if (!create(t))
                return false;
        }
        // A single transaction around the inserts spares a commit for each of the half million
        // rows.
        conn->beginTrans();
        // Lote is a literal, so fifteen columns take fourteen values; the list in the loop must
        // keep this column order.
        const QString linha = QStringLiteral(
            "INSERT INTO MovProduto (Codigo, Armazem, Localizacao, Lote, OutUni, Data, estacao, sexo, referencia, "
            "modelo, cor, tamanho, comprimento, fornece, chave) VALUES (?, ?, ?, '', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The empty unit gives the OutUni reads rows they must pass over. Nine consecutive lines
        // cover all four entries, so every small product has CX, UN and PAL, and its greatest unit
        // is UN.
        static const char *const unidades[] = {"CX", "UN", "", "PAL"};
        for (int i = 0; i < kLinhas; ++i) {
            // The large product gets a key of its own per line, so none of its 50,000 rows is
            // dropped as a repeat. The zero padding makes text order match line order: K0000010
            // comes before K0000100. The other products share the keys K0 to K6.
            const bool grande = i % 10 == 0;
            conn->execute(linha, {produtoDaLinha(i), armazem(i / 10), QStringLiteral("L%1").arg(i % 17, 2, 10, QLatin1Char('0')),
                                  QString::fromLatin1(unidades[i % 4]),
                                  QDate(2024, 1, 1).addDays(i % 700).toString(QStringLiteral("yyyy-MM-dd")),
                                  QStringLiteral("E%1").arg(i % 4), QStringLiteral("%1").arg(i % 2),
                                  QStringLiteral("R%1").arg(i % 1000), QStringLiteral("M%1").arg(i % 30),
                                  QStringLiteral("%1").arg(i % 20, 2, 10, QLatin1Char('0')),
                                  QStringLiteral("T%1").arg(i % 8), QStringLiteral("C%1").arg(i % 3),
                                  QStringLiteral("F%1").arg(i % 50),
                                  grande ? QStringLiteral("K%1").arg(i, 7, 10, QLatin1Char('0'))
                                         : QStringLiteral("K%1").arg(i % 7)});
        }
        const QString grupo = QStringLiteral("INSERT INTO TabGrupoCli (Codigo, Descricao, Utilizador) VALUES (?, ?, '01')");
        for (int i = 0; i < kCodigos; ++i)
            conn->execute(grupo, {codigoGrupo(i), QStringLiteral("Grupo %1").arg(i)});
        for (const char *u : {"CX", "UN", "PAL"})
            conn->execute(QStringLiteral("INSERT INTO OutUnidades (Codigo, Descricao) VALUES (?, ?)"),
                          {QString::fromLatin1(u), QStringLiteral("Unidade %1").arg(QString::fromLatin1(u))});
        const QString fixa =
            QStringLiteral("INSERT INTO ProdutosLocalizacoes (Produto, Armazem, Localizacao) VALUES (?, ?, 'F1')");
        // Starts at 0 to include the large product. Every product gets a fixed location in
        // warehouse "01", the one the Localizacao pair asks about.
        for (int p = 0; p <= kProdutos; ++p)
            conn->execute(fixa, {produto(p), armazem(0)});
        // The two types differ in stock effect: FT has S+, for which localizacaoRaw passes over
        // the fixed location, and CO has E+, for which it would keep it.
        conn->execute(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, AfectaStk) VALUES "
                                     "('FT', 'Factura', 'S+'), ('CO', 'Compra', 'E+')"));
        // ANALYZE gathers the statistics the query planner uses to choose indexes, so it runs
        // after the rows are in.
        return conn->commitTrans() && conn->execute(QStringLiteral("ANALYZE"));
    }
};

// Indexed by the benchmark argument, 0 or 1, and handed to bench::Engines in main.
Engine *engines[2] = {nullptr, nullptr};

// Gives the engine for this run, or null when there is none, in which case the callers return
// before their loop. The routines measured are passed no connection, so the engine's connection
// and a user code are first put in the shared Session.
Engine *engine(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    if (!e)
        return nullptr;
    Session &s = Session::instance();
    s.connPrincipal = e->conn;
    s.strCodigoUtilizador = QStringLiteral("01");
    return e;
}

// A product of the small ones and a warehouse, taken in turn.
qint64 seguinte(benchmark::State &state)
{
    // One counter per engine, kept for the whole process, so a raw benchmark carries on from where
    // the routine before it stopped.
    static qint64 n[2] = {0, 0};
    // Because 7919 and 900 have no common factor, 900 calls in a row visit each value from 0 to
    // 899 once, in scattered order: 0, 719, 538 and so on. Callers add 1 to get a small product,
    // since 0 is the large one.
    return (n[state.range(0)]++ * 7919) % kProdutos;
}

// --- The reference list ---------------------------------------------------

void listaReferencias(benchmark::State &state)
{
    if (!engine(state))
        return;
    frmListReferencias &form = frmListReferencias::instance();
    // Carregar takes no argument; the product is handed to it through this label.
    form.lblProduto->setText(kProdutoGrande);
    int linhas = 0;
    for (auto _ : state) {
        form.Carregar();
        state.PauseTiming();
        // Counted before the rows are cleared, so the "rows" counter shows what the last run
        // listed.
        linhas = form.lvwLista->topLevelItemCount();
        ListView::clearRows(form.lvwLista);
        state.ResumeTiming();
    }
    state.counters["rows"] = linhas;
    frmListReferencias::Unload();
}

void listaReferenciasRaw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    frmListReferencias &form = frmListReferencias::instance();
    QTreeWidget *lista = form.lvwLista;
    // The nine columns are read by position below: chave is column 8, and the first kNumCampos
    // become the list's columns. The order by chave is what brings equal keys together.
    bench::RawStatement s(e->conn->sqlDatabase(),
                          QStringLiteral("Select estacao, sexo, referencia, modelo, cor, tamanho, comprimento, "
                                         "fornece, chave from MovProduto where Codigo = ? order by Codigo, chave"));
    int linhas = 0;
    for (auto _ : state) {
        if (!bench::executa(s, {kProdutoGrande})) {
            // SkipWithError does not leave a range-for loop by itself, so the break is needed.
            state.SkipWithError(bench::falha.toStdString().c_str());
            break;
        }
        QList<QTreeWidgetItem *> novas;
        QString ultima;
        while (s.q.next()) {
            if (s.q.isNull(8))
                continue;
            const QString chave = s.q.value(8).toString();
            // With the rows sorted by key, comparing with the previous one is enough to drop
            // repeats. Since ultima starts empty, a row whose key is an empty text is dropped too.
            if (chave == ultima)
                continue;
            ultima = chave;
            QStringList valores;
            valores.reserve(CamposReferencia::kNumCampos);
            for (int c = 0; c < CamposReferencia::kNumCampos; ++c)
                valores << s.q.value(c).toString();
            // Created without a parent; addTopLevelItems below passes ownership to the list, and
            // adding them together avoids a model update per row.
            novas.append(new QTreeWidgetItem(valores));
        }
        s.release();
        lista->addTopLevelItems(novas);
        state.PauseTiming();
        linhas = lista->topLevelItemCount();
        ListView::clearRows(lista);
        state.ResumeTiming();
    }
    state.counters["rows"] = linhas;
    frmListReferencias::Unload();
}

// --- The code-table editor's list -------------------------------------------

// The editor's list without its window (which needs the main window): a
// form of the editor's name holding a list "lvwLista" of its three columns.
struct FormLista
{
    // Must stay declared before lvwLista, whose initializer takes its address. As the parent, form
    // also deletes the list.
    QWidget form;
    QTreeWidget *lvwLista = new QTreeWidget(&form);
    FormLista()
    {
        form.setObjectName(QStringLiteral("frmTabelaComum"));
        lvwLista->setObjectName(QStringLiteral("lvwLista"));
        lvwLista->setColumnCount(3);
    }
};

void refresh(benchmark::State &state)
{
    if (!engine(state))
        return;
    FormLista f;
    TabelaComumDados dados;
    // Checked once before the loop, so a refused table is reported as an error and nothing is
    // timed.
    if (!dados.setTabela(kTabela)) {
        state.SkipWithError("table refused");
        return;
    }
    for (auto _ : state)
        dados.CarregaLista(f.form);
    state.counters["rows"] = f.lvwLista->topLevelItemCount();
}

void refreshRaw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    FormLista f;
    QTreeWidget *lista = f.lvwLista;
    bench::RawStatement s(e->conn->sqlDatabase(), QStringLiteral("select * from ") + kTabela);
    for (auto _ : state) {
        // Clearing is timed here on purpose of comparison: refresh does not empty its list between
        // runs either, so each run starts with the previous rows in place.
        ListView::clearRows(lista);
        if (!bench::executa(s, {})) {
            state.SkipWithError(bench::falha.toStdString().c_str());
            break;
        }
        const QSqlRecord r = s.q.record();
        // "select *" fixes no column order, so the positions are looked up by name, once per run
        // rather than once per record.
        const int num = r.indexOf(QStringLiteral("NumRegisto")), cod = r.indexOf(QStringLiteral("Codigo")),
                  des = r.indexOf(QStringLiteral("Descricao"));
        while (s.q.next()) {
            // addRow fills column 0 with the record number; the other two columns are set on the
            // item it returns.
            QTreeWidgetItem *item = ListView::addRow(lista, s.q.value(num).toString());
            item->setText(1, s.q.value(cod).toString());
            item->setText(2, s.q.value(des).toString());
        }
        s.release();
    }
    state.counters["rows"] = lista->topLevelItemCount();
}

// --- Another unit ---------------------------------------------------------

void outUnid(benchmark::State &state)
{
    if (!engine(state))
        return;
    frmOutUnid &form = frmOutUnid::instance();
    for (auto _ : state) {
        const qint64 p = seguinte(state);
        // Product 1 + p has all its lines in armazem(p), so the search finds rows for every p. For
        // p = 719, P000720 has its lines in warehouse "05".
        form.Carregar(produto(1 + p), armazem(p));
        benchmark::DoNotOptimize(form.lblOutUni->text());
    }
    frmOutUnid::Unload();
}

void outUnidRaw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    frmOutUnid &form = frmOutUnid::instance();
    const QSqlDatabase db = e->conn->sqlDatabase();
    // The descending order puts the greatest unit first, and firstRows limits the answer to that
    // one row in the engine's own syntax.
    bench::RawStatement unidade(
        db, e->conn->dialect().firstRows(QStringLiteral("SELECT OutUni FROM MovProduto WHERE Codigo = ? AND "
                                                        "Armazem = ? AND OutUni IS NOT NULL AND OutUni <> '' "
                                                        "ORDER BY OutUni DESC"),
                                         1));
    bench::RawStatement descricao(db, QStringLiteral("Select Codigo,Descricao from OutUnidades where Codigo = ?"));
    for (auto _ : state) {
        const qint64 p = seguinte(state);
        if (!unidade.first({produto(1 + p), armazem(p)}))
            continue;
        // The unit is copied out before the statement is released, as the second read needs it.
        const QString u = unidade.value(0).toString();
        unidade.release();
        form.txtOutUni->setText(u);
        if (descricao.first({u}))
            form.lblOutUni->setText(descricao.value(1).toString());
        descricao.release();
        benchmark::DoNotOptimize(form.lblOutUni->text());
    }
    frmOutUnid::Unload();
}

// --- The storage location -------------------------------------------------

void localizacao(benchmark::State &state)
{
    if (!engine(state))
        return;
    for (auto _ : state) {
        const qint64 p = seguinte(state);
        // FT is the sale type filled with stock effect S+. Lines in warehouse "01" exist only when
        // p is a multiple of 5; for other values the fixed location is still there, but the search
        // of the lines finds none.
        benchmark::DoNotOptimize(LinhaProdutoAjudas::Localizacao(produto(1 + p), armazem(0), QStringLiteral("FT")));
    }
}

void localizacaoRaw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    const QSqlDatabase db = e->conn->sqlDatabase();
    const SqlDialect &dialect = e->conn->dialect();
    bench::RawStatement fixa(db, dialect.firstRows(QStringLiteral("SELECT Localizacao FROM ProdutosLocalizacoes "
                                                                  "WHERE Produto = ? AND Armazem = ?"),
                                                   1));
    bench::RawStatement tipo(db, QStringLiteral("SELECT AfectaStk FROM TabTipoMov WHERE Codigo = ?"));
    bench::RawStatement linhas(db, dialect.firstRows(QStringLiteral("SELECT Localizacao FROM MovProduto WHERE "
                                                                    "Codigo = ? AND Armazem = ? ORDER BY "
                                                                    "Localizacao DESC"),
                                                     1));
    for (auto _ : state) {
        const qint64 p = seguinte(state);
        const QString prod = produto(1 + p), arm = armazem(0);
        QString resposta;
        if (fixa.first({prod, arm})) {
            const QString local = fixa.value(0).toString();
            fixa.release();
            // A type that is not found gives a null text, which matches neither effect below, so
            // the fixed location is then not used.
            const QString afecta = tipo.first({QStringLiteral("FT")}) ? tipo.value(0).toString() : QString();
            tipo.release();
            if (afecta == u"E+" || afecta == u"TR")
                resposta = local;
        }
        fixa.release();
        // The lines are searched only while there is no answer. With FT the effect is S+, so this
        // third statement runs on every pass, as the comparison needs.
        if (resposta.isEmpty() && linhas.first({prod, arm}))
            resposta = linhas.value(0).toString();
        linhas.release();
        benchmark::DoNotOptimize(resposta);
    }
}

} // namespace

// Registers one run per engine, Arg(0) and Arg(1) being the index into engines. Real time is used
// because a PostgreSQL server works in another process, whose time the client's CPU clock would
// miss.
#define WK_DIALOGS_BENCH(fn, name) \
    BENCHMARK(fn)->Name(name)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()
WK_DIALOGS_BENCH(listaReferencias, "ListReferencias");
WK_DIALOGS_BENCH(listaReferenciasRaw, "ListReferenciasRaw");
WK_DIALOGS_BENCH(refresh, "Refresh");
WK_DIALOGS_BENCH(refreshRaw, "RefreshRaw");
WK_DIALOGS_BENCH(outUnid, "OutUnid");
WK_DIALOGS_BENCH(outUnidRaw, "OutUnidRaw");
WK_DIALOGS_BENCH(localizacao, "Localizacao");
WK_DIALOGS_BENCH(localizacaoRaw, "LocalizacaoRaw");

int main(int argc, char **argv)
{
    // Has to be set before QApplication is constructed, which is when Qt loads its platform
    // plugin. Offscreen lets the forms exist without a display; a value already set is kept.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::Engines<Engine> motores(engines, QStringLiteral("wkdialogsbench"));
    std::printf("%s; %d MovProduto lines, %d codes\n", motores.estado().constData(), kLinhas, kCodigos);
    std::printf("targets: each within 2x of its Raw\n");
    // Each entry pairs a routine with its raw by the names registered above, so a renamed
    // benchmark must be renamed here too. With the limit 2.0, 30 microseconds against a raw of 20
    // is a ratio of 1.5 and within target.
    RatioReporter reporter("Each routine's time over its raw statement's",
                           RatioReporter::perEngine({{"ListReferencias", "ListReferencias", "ListReferenciasRaw", 2.0},
                                                     {"Refresh", "Refresh", "RefreshRaw", 2.0},
                                                     {"OutUnid", "OutUnid", "OutUnidRaw", 2.0},
                                                     {"Localizacao", "Localizacao", "LocalizacaoRaw", 2.0}}));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The session shares the last engine's connection, so its hold is dropped before the engines
    // are closed.
    Session::instance().connPrincipal.reset();
    motores.close();
    return 0;
}
