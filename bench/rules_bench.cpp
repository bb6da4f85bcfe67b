// The business rules on tables of a working company's size, on the embedded
// server (SQLite) and, when the test cluster's variables WK_TEST_PG_* are set,
// on PostgreSQL, each beside the same statements run straight through
// QSqlQuery, each prepared once, run again with new values and reset once its
// row is read (as the data layer keeps its statements and resets them):
//
// DocVencidos/*: Orbo::Controlo_Doc_Vencidos for an invoice type, messages
// off, on 100,000 MovCliente rows of 1,000 clients (each with overdue
// debits), clients taken in turn over the table. Raw: its statements (the
// client's first SubClientes row, its settings, the server's date, the sum of
// its overdue debits, the type's effect), bound, read the same way.
//
// Saldo/*: SaldoProduto_SP::SaldoProduto_cur on 200,000 MovProduto lines of
// 2,000 products in five warehouses, by product (SaldoProduto_Pro) and by
// product and warehouse (SaldoProduto_ProArm). Raw: the procedure's sum.
//
// ConverteMoeda/*: Calculos::ConverteMoeda of an amount into a currency
// other than the reference one. Raw: its three bound reads (the formula of
// ParamGeral, the two rates of Cambios).
//
// Targets: DocVencidos and Saldo within 1.5x of their raw statements,
// ConverteMoeda within 2x; the ratios are printed at the end.
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "RawStatement.h"
#include "certify/CertifyTables.h"
#include "common/Session.h"
#include "data/Calculos.h"
#include "data/DataTables.h"
#include "data/Orbo.h"
#include "data/SaldoProduto_SP.h"
#include "lookup/LookupTables.h"
#include "platform/Money.h"
#include "platform/TableSpec.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/StoredProcedures.h"
#include "session/SessionTables.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace wk;

// The fills take row i's key from i % keys and its round from i / keys, so each total should stay
// a whole multiple of its key count. With 100000 over 1000 and 200000 over 2000, every key gets
// exactly 100 rows.
constexpr int kClientes = 1000;
constexpr int kMovCliente = 100000;
constexpr int kProdutos = 2000;
constexpr int kMovProduto = 200000;

// Counts from 0 but codes from 1, padded to ten digits: 0 gives "0000000001", 999 gives
// "0000001000". The fill and the runs both build their codes here, so the keys looked up exist.
QString codigoCliente(qint64 i)
{
    return QStringLiteral("%1").arg(i + 1, 10, 10, QLatin1Char('0'));
}

// A letter and six digits, from 1: 0 gives "P000001", 1999 gives "P002000".
QString codigoProduto(qint64 i)
{
    return QStringLiteral("P%1").arg(i + 1, 6, 10, QLatin1Char('0'));
}

// Wraps over five warehouses, "01" to "05": 7 gives 7 % 5 + 1 = 3, so "03".
QString armazem(qint64 i)
{
    return QStringLiteral("%1").arg(i % 5 + 1, 2, 10, QLatin1Char('0'));
}

// The keys used in turn: spread over the table.
qint64 espalhado(qint64 i, qint64 n)
{
    // 7919 shares no factor with 1000 or 2000, so n consecutive values of i visit every key once
    // before any repeats. For n = 1000 the keys run 0, 919, 838, 757. A table size that is a
    // multiple of 7919 would collapse them all to 0.
    return (i * 7919) % n;
}

struct Engine : bench::BenchEngine
{
    // Runs the dialect's statements for one table in order and stops at the first that fails, so
    // fill gives up before inserting any row.
    bool create(const TableSpec &t)
    {
        for (const QString &statement : conn->dialect().createTable(t)) {
            if (!conn->execute(statement))
                return false;
        }
        return true;
    }

    bool fill()
    {
        // Only the tables that the routines and their raw statements read are made, not a whole
        // company schema. A rule that starts reading another table needs it added here.
        QList<TableSpec> tables{CertifyTables::movCliente(), DataTables::tabTipoMov(), DataTables::movProduto(),
                                SessionTables::paramGeral()};
        // entidades() gives specs of more entities than are needed, so the two client tables are
        // picked out by name.
        for (const TableSpec &t : LookupTables::entidades()) {
            if (t.name == u"Clientes" || t.name == u"SubClientes")
                tables << t;
        }
        tables += LookupTables::moedas();
        for (const TableSpec &t : tables) {
            if (!create(t))
                return false;
        }
        // ANALYZE comes last, after the rows are committed, so that the query planner has
        // statistics of the full tables. On empty tables it could lead to other plans, and the
        // timings would not be those of a company of this size.
        return fillClientes() && fillProdutos() && fillMoedas() && conn->execute(QStringLiteral("ANALYZE"));
    }

    // 1,000 clients that refuse debits while they have overdue documents
    // (30 days of grace), 100 documents each: debits, credits, returns and
    // documents of no effect, due over six years, so that every client has
    // overdue debits. Sub-clients of other clients, none controlled with its
    // main client.
    bool fillClientes()
    {
        // One transaction holds all the inserts. Outside it each of the more than 100,000 rows
        // would be committed by itself, which makes the fill far slower.
        conn->beginTrans();
        conn->execute(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, AfectaCli, GuiaTransp) VALUES "
                                     "('FT', 'Factura', 'D+', 0), ('RE', 'Recibo', 'C+', 0)"));
        const QString cliente = QStringLiteral(
            "INSERT INTO Clientes (Codigo, Descricao, DocVencRecebeAviso, DocVencDiasControlo, "
            "DocVencBloqueiaFacturas, DocVencUtilizador) VALUES (?, ?, 0, 30, 1, '02')");
        for (int i = 0; i < kClientes; ++i)
            conn->execute(cliente, {codigoCliente(i), QStringLiteral("Armador %1").arg(i + 1)});
        const QString sub =
            QStringLiteral("INSERT INTO SubClientes (Cliente, SubCliente, CtrlDocVenc) VALUES (?, ?, '')");
        // These codes begin with S and T while the clients' are all digits, so looking up a client
        // by either column finds nothing. docVencidosRaw relies on this: it takes a row found
        // there as an error.
        for (int i = 0; i < kClientes; ++i)
            conn->execute(sub, {QStringLiteral("S%1").arg(i % 100), QStringLiteral("T%1").arg(i)});
        static const char *const afecta[] = {"D+", "C+", "D+", "D-", "NA"};
        const QDate inicio(2020, 1, 1);
        const QString doc = QStringLiteral("INSERT INTO MovCliente (Codigo, Afecta, Data, Ano, DataVenc, TotalDoc, "
                                           "SaldoDoc, Tipo, Numero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kMovCliente; ++i) {
            // i / kClientes is the round, 0 to 99, and all clients share its date. Round 0 is
            // dated 2020-01-01, round 99 is 1980 days later, 2025-06-03, and each document falls
            // due 30 days after its date.
            const QDate data = inicio.addDays((i / kClientes) * 20);
            // Raw units are ten-thousandths, so totals run from 100.0000 to 222.9064 (996 steps of
            // 0.1234).
            const Money total = Money::fromRaw(1000000 + qint64(i % 997) * 1234);
            // The effect follows the round, not i, so each client gets the same mix: 40 of its 100
            // documents are "D+". Every third i has no balance left, which leaves each client 26
            // or 27 open debits for the sum to add up.
            conn->execute(doc, {codigoCliente(i % kClientes), QString::fromLatin1(afecta[(i / kClientes) % 5]),
                                data.toString(QStringLiteral("yyyy-MM-dd")), QString::number(data.year()),
                                data.addDays(30).toString(QStringLiteral("yyyy-MM-dd")), QVariant::fromValue(total),
                                QVariant::fromValue(i % 3 ? total : Money()), QStringLiteral("FT"),
                                QString::number(i + 1)});
        }
        return conn->commitTrans();
    }

    // 2,000 products, 100 lines each over five warehouses: entries, sales,
    // returns of both and lines of no stock effect.
    bool fillProdutos()
    {
        conn->beginTrans();
        static const char *const afecta[] = {"E+", "S+", "E+", "E-", "S-", "S+", ""};
        const QString linha = QStringLiteral("INSERT INTO MovProduto (Codigo, Armazem, Localizacao, Lote, AfectaStk, "
                                             "QuantNormal, Data, Tipo, Ano, Numero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // The product is i % 2000 and the warehouse follows the round, so a product has 20 lines
        // in each of the five warehouses. As 2000 and 7 share no factor, a product's effects also
        // change from round to round instead of repeating one. Quantities run from 1 to 23 in
        // steps of 0.25.
        for (int i = 0; i < kMovProduto; ++i) {
            conn->execute(linha, {codigoProduto(i % kProdutos), armazem(i / kProdutos), QStringLiteral("A1"),
                                  QStringLiteral("L%1").arg(i % 3), QString::fromLatin1(afecta[i % 7]),
                                  QVariant::fromValue(Money::fromRaw(10000 + qint64(i % 89) * 2500)),
                                  QDate(2024, 1, 1).addDays(i % 700).toString(QStringLiteral("yyyy-MM-dd")),
                                  QStringLiteral("FT"), QStringLiteral("2024"), QString::number(i + 1)});
        }
        return conn->commitTrans();
    }

    // "E" the reference currency, "X" another one; the formula that divides.
    bool fillMoedas()
    {
        conn->beginTrans();
        // The 0 is what converteMoedaRaw reads as "divide by the reference rate"; any other value
        // would send it down its other branch.
        conn->execute(QStringLiteral("INSERT INTO ParamGeral (FormulaCalcCambioB) VALUES (0)"));
        for (const auto &[codigo, valor] : {std::pair{"E", "1"}, std::pair{"X", "1.25"}, std::pair{"Y", "0.8"}})
            conn->execute(QStringLiteral("INSERT INTO Cambios (Codigo, Abreviatura, Valor) VALUES (?, ?, ?)"),
                          {QString::fromLatin1(codigo), QStringLiteral("Moeda"),
                           QVariant::fromValue(*Money::parse(QString::fromLatin1(valor)))});
        return conn->commitTrans();
    }

};

std::unique_ptr<Engine> make(bool postgres)
{
    return bench::makeEngine<Engine>(postgres, QStringLiteral("wkrulesbench"));
}

// Indexed by the benchmark's argument: 0 is SQLite, 1 is PostgreSQL. The pointers don't own the
// engines; main does, and sets them before the runs start.
Engine *engines[2] = {nullptr, nullptr};

// The engine of the run, made the session's main connection.
Engine *engine(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    // With no engine for this argument the callers return before their timing loop, so nothing is
    // measured.
    if (!e)
        return nullptr;
    Session &s = Session::instance();
    // Both engines share the one session, so this is set again at every run. Otherwise a routine
    // run on one engine would work on the connection left by the other.
    s.connPrincipal = e->conn;
    s.strCambioDefeito = QStringLiteral("P");
    // "E" is the code fillMoedas stores with rate 1, and the one converteMoedaRaw reads as the
    // reference.
    s.strCambioEuro = QStringLiteral("E");
    return e;
}

using Raw = bench::RawStatement;

// The amount QtSql reads, as the data layer would take it.
Money amount(const Connection &conn, const QVariant &v)
{
    // A value that gives no amount counts as zero, which docVencidosRaw then reports as no overdue
    // debit.
    return conn.dialect().readMoney(v).value_or(Money());
}

// --- The overdue-documents control -------------------------------------------------

void docVencidos(benchmark::State &state)
{
    if (!engine(state))
        return;
    // The counter starts at 0 here and in the raw run, so both go through the clients in the same
    // order. DoNotOptimize keeps the compiler from dropping a result nobody uses.
    qint64 i = 0;
    for (auto _ : state) {
        QString cliente = codigoCliente(espalhado(i++, kClientes));
        benchmark::DoNotOptimize(Orbo::Controlo_Doc_Vencidos(cliente, QStringLiteral("FT"), false));
    }
}

void docVencidosRaw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    Connection &conn = *e->conn;
    const SqlDialect &dialect = conn.dialect();
    const QSqlDatabase db = conn.sqlDatabase();
    // All five statements are built before the loop, so their preparation stays out of the timing.
    // The client's code is bound twice, once for each side of the OR.
    Raw sub(db, dialect.firstRows(QStringLiteral("SELECT Cliente FROM SubClientes WHERE Cliente = ? OR SubCliente = ? "
                                                 "ORDER BY NumRegisto"),
                                  1));
    // Seven columns are fetched although the loop uses only the second and third, so that the read
    // costs as much as the routine's.
    Raw definicoes(db, QStringLiteral("SELECT DocVencRecebeAviso, DocVencDiasControlo, DocVencBloqueiaFacturas, "
                                      "DocVencBloqueiaDevolucoes, DocVencVPronto_NA, DocVencRecebimentos, "
                                      "DocVencBloqueiaObras FROM Clientes WHERE Codigo = ?"));
    Raw agora(db, QStringLiteral("SELECT %1 AS MDataSys").arg(dialect.currentDateTime()));
    // The dialect writes the sum, as the way to add up money depends on the engine. The amounts
    // are bound to one client code and one date limit, in that order.
    Raw soma(db, QStringLiteral("SELECT ") + dialect.sumMoney(QStringLiteral("SaldoDoc"))
                     + QStringLiteral(" AS Valor FROM MovCliente WHERE Codigo IN (?) AND SaldoDoc > 0 AND "
                                      "Afecta = 'D+' AND DataVenc <= ?"));
    Raw tipo(db, QStringLiteral("SELECT AfectaCli, GuiaTransp FROM TabTipoMov WHERE Codigo = ?"));
    qint64 i = 0;
    for (auto _ : state) {
        const QString cliente = codigoCliente(espalhado(i++, kClientes));
        // No row is the expected answer here. In a range-for, SkipWithError does not end the loop
        // by itself, so each error branch has to break.
        if (sub.first({cliente, cliente})) {
            state.SkipWithError("a sub-client row was found");
            break;
        }
        sub.release();
        if (!definicoes.first({cliente})) {
            state.SkipWithError("the client's settings were not read");
            break;
        }
        // The values are taken out before release(), which gives up the row they are read from.
        const QString dias = definicoes.value(1).toString().trimmed();
        benchmark::DoNotOptimize(definicoes.value(2).toInt());
        definicoes.release();
        if (!agora.first({})) {
            state.SkipWithError("the server's date was not read");
            break;
        }
        // The latest due date that counts as overdue: with a server date of 2026-03-14 and 30 days
        // of grace, 2026-02-12. Text that is not a number gives 0 days, so the limit is today. The
        // format is the one fillClientes stores.
        const QString limite = dialect.dateTimeFromDb(agora.value(0)).date().addDays(-dias.toLongLong())
                                   .toString(QStringLiteral("yyyy-MM-dd"));
        agora.release();
        // A sum of zero stops the run, since the routine would then be answering another case than
        // the one being timed.
        if (!soma.first({cliente, limite}) || amount(conn, soma.value(0)) <= Money()) {
            state.SkipWithError("no overdue debit");
            break;
        }
        soma.release();
        if (!tipo.first({QStringLiteral("FT")})) {
            state.SkipWithError("the type was not read");
            break;
        }
        benchmark::DoNotOptimize(tipo.value(0).toString().trimmed().toUpper() == QLatin1String("D+"));
        tipo.release();
    }
}

// --- The stock of a product -----------------------------------------------------------

void saldo(benchmark::State &state, bool porArmazem)
{
    if (!engine(state))
        return;
    qint64 i = 0;
    for (auto _ : state) {
        const qint64 n = espalhado(i++, kProdutos);
        // Without a warehouse a null string is passed, the counterpart of the raw text that leaves
        // out the Armazem condition. Any warehouse suits any product, since each product has lines
        // in all five.
        benchmark::DoNotOptimize(
            SaldoProduto_SP::SaldoProduto_cur(codigoProduto(n), porArmazem ? armazem(n) : QString()));
    }
}

void saldoRaw(benchmark::State &state, bool porArmazem)
{
    Engine *e = engine(state);
    if (!e)
        return;
    Connection &conn = *e->conn;
    const QSqlDatabase db = conn.sqlDatabase();
    // Entries and returned sales add, sales and returned entries subtract, and other effects count
    // as 0: an entry of 10, a sale of 4 and a returned sale of 1 give 7. The optional condition
    // comes last, so the warehouse is bound after the product.
    Raw sql(db, QStringLiteral("SELECT ")
                    + conn.dialect().sumMoney(QStringLiteral("CASE WHEN AfectaStk IN ('E+', 'S-') THEN QuantNormal "
                                                             "WHEN AfectaStk IN ('S+', 'E-') THEN -QuantNormal ELSE 0 "
                                                             "END"))
                    + QStringLiteral(" FROM MovProduto WHERE Codigo = ?")
                    + (porArmazem ? QStringLiteral(" AND Armazem = ?") : QString()));
    qint64 i = 0;
    for (auto _ : state) {
        const qint64 n = espalhado(i++, kProdutos);
        QVariantList values{codigoProduto(n)};
        if (porArmazem)
            values << armazem(n);
        // A sum without GROUP BY gives one row even when no line matches, so a false here means
        // the statement failed, not that the product is unknown.
        if (!sql.first(values)) {
            state.SkipWithError("the stock sum failed");
            break;
        }
        benchmark::DoNotOptimize(amount(conn, sql.value(0)));
        sql.release();
    }
}

// BENCHMARK registers functions that take only the state, so these four wrappers fix the warehouse
// flag.
void saldoProduto(benchmark::State &state)
{
    saldo(state, false);
}
void saldoProdutoRaw(benchmark::State &state)
{
    saldoRaw(state, false);
}
void saldoArmazem(benchmark::State &state)
{
    saldo(state, true);
}
void saldoArmazemRaw(benchmark::State &state)
{
    saldoRaw(state, true);
}

// --- Currency conversion ----------------------------------------------------------------

void converteMoeda(benchmark::State &state)
{
    if (!engine(state))
        return;
    const Money valor = *Money::parse(QStringLiteral("1234.5678"));
    for (auto _ : state) {
        // Set anew on every pass, so each conversion starts from "X" whatever the call before did
        // with its argument.
        QString cambio = QStringLiteral("X");
        benchmark::DoNotOptimize(Calculos::ConverteMoeda(valor, cambio, QStringLiteral("-")));
    }
}

void converteMoedaRaw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    Connection &conn = *e->conn;
    const QSqlDatabase db = conn.sqlDatabase();
    Raw formula(db, conn.dialect().firstRows(
                        QStringLiteral("SELECT FormulaCalcCambioB FROM ParamGeral ORDER BY NumRegisto"), 1));
    // One statement serves both rates, so the first must be copied out and released before the
    // second is run.
    Raw taxa(db, QStringLiteral("SELECT Valor FROM Cambios WHERE Codigo = ?"));
    const Money valor = *Money::parse(QStringLiteral("1234.5678"));
    for (auto _ : state) {
        if (!formula.first({})) {
            state.SkipWithError("the formula was not read");
            break;
        }
        // A NULL formula also reads as 0, and so divides.
        const bool divide = formula.value(0).toInt() == 0;
        formula.release();
        if (!taxa.first({QStringLiteral("E")})) {
            state.SkipWithError("the reference rate was not read");
            break;
        }
        const Money rE = amount(conn, taxa.value(0));
        taxa.release();
        if (!taxa.first({QStringLiteral("X")})) {
            state.SkipWithError("the rate was not read");
            break;
        }
        const Money rC = amount(conn, taxa.value(0));
        taxa.release();
        // With rates 1 and 1.25, 1234.5678 / 1 * 1.25 is 1543.20975 before rounding to four
        // decimals. The other formula would give 1234.5678 * 1 / 1.25, about 987.6542.
        benchmark::DoNotOptimize(divide ? (valor / rE) * rC : (valor * rE) / rC);
    }
}

} // namespace

// The two arguments run each function once per engine. Real time is used because PostgreSQL works
// in its own process, whose time this process's CPU clock would miss.
#define WK_RULES_BENCH(fn, name) \
    BENCHMARK(fn)->Name(name)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()
// The ratio report in main finds its pairs by these names, so a name changed here must change
// there too.
WK_RULES_BENCH(docVencidos, "DocVencidos/Control");
WK_RULES_BENCH(docVencidosRaw, "DocVencidos/ControlRaw");
WK_RULES_BENCH(saldoProduto, "Saldo/Produto");
WK_RULES_BENCH(saldoProdutoRaw, "Saldo/ProdutoRaw");
WK_RULES_BENCH(saldoArmazem, "Saldo/Armazem");
WK_RULES_BENCH(saldoArmazemRaw, "Saldo/ArmazemRaw");
WK_RULES_BENCH(converteMoeda, "ConverteMoeda/Convert");
WK_RULES_BENCH(converteMoedaRaw, "ConverteMoeda/ConvertRaw");

int main(int argc, char **argv)
{
    // Keeps a platform already chosen in the environment and otherwise takes "offscreen", which
    // needs no display. It has to be set before QApplication is constructed, as that is when the
    // platform plugin is loaded.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Registers the stock procedures ahead of the runs that call SaldoProduto_cur.
    SaldoProduto_SP::RegistaProcedimentos();
    std::unique_ptr<Engine> sqlite = make(false);
    std::unique_ptr<Engine> postgres = make(true);
    engines[0] = sqlite.get();
    engines[1] = postgres.get();
    std::printf("engines: 0 = sqlite (%s), 1 = postgres (%s); %d MovCliente rows, %d MovProduto lines\n",
                sqlite->ready() ? "ready" : "not available",
                postgres->ready() ? "ready" : "not available (WK_TEST_PG_* unset)", kMovCliente, kMovProduto);
    std::printf("targets: DocVencidos/* and Saldo/* within 1.5x of their Raw, ConverteMoeda within 2x\n");
    // Each entry holds a label, the routine's name, the raw run's name and the highest ratio aimed
    // at: 30 microseconds over a raw 20 would be exactly 1.5.
    RatioReporter reporter("Each routine's time over its raw statements'",
                           RatioReporter::perEngine({{"DocVencidos/Control", "DocVencidos/Control",
                                                      "DocVencidos/ControlRaw", 1.5},
                                                     {"Saldo/Produto", "Saldo/Produto", "Saldo/ProdutoRaw", 1.5},
                                                     {"Saldo/Armazem", "Saldo/Armazem", "Saldo/ArmazemRaw", 1.5},
                                                     {"ConverteMoeda/Convert", "ConverteMoeda/Convert",
                                                      "ConverteMoeda/ConvertRaw", 2.0}}));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The session still shares the connection of the last run, so it lets go before the engines
    // close theirs.
    Session::instance().connPrincipal.reset();
    sqlite->close();
    postgres->close();
    return 0;
}
