// The pricing rules on the embedded server (SQLite) and, when the test
// cluster's variables WK_TEST_PG_* are set, on PostgreSQL, in a company made
// by the program's own schema, each beside the same statements run straight
// through QSqlQuery, each prepared once and run with bound values:
//
// Taxes/Program: a supplier document of 200 product lines (MovProduto), the
// supplier's tax list naming four codes (one charged but not a cost, one a
// cost but not charged), each product with two or three tax definitions (per
// unit, a percentage of the gross value and/or the discount, quantity
// factors; some bearing VAT, over three VAT tables): inside one transaction
// on connPrincipal, Impostos::CalculaImposto for every line, then
// Impostos::Calcula_Impostos_MovTerceiro for the document. The transaction is
// begun before and rolled back after the timing. Ten other documents with
// their tax rows share the tables.
//
// Taxes/Raw: the same statements with the same texts in the same order (for
// each line the supplier's list, the product's definitions of its codes, the
// line, then the server's time and the insert of each tax row; for the
// document its tax rows by code, the supplier's rounding, the server's time
// and the insert-or-ignore of each code's totals), the supplier's list parsed
// and the taxes worked out inline. Before the runs the raw rows are checked
// to be the program's.
//
// Discounts/Program: TabelaDescontos::PrecoDescontos_TabDescontos for one
// client, product, warehouse, movement type, date and time over the client's
// 1,000 rows for that product (dated over ranges of every length, some
// undated, some within a time window, for the warehouse's list and for any
// or a list of movement types), among 9,000 rows of other clients and
// products: the chosen row takes the product's third price and the client's
// discounts. Discounts/Raw: its reads (the company's undated-row setting, the
// rows, the chosen row, the product's prices, the client's discounts) with
// the same texts, the choice made inline; checked before the runs to give
// the program's answer.
//
// Targets: Taxes within 1.5x of the raw statements, Discounts within 2x; the
// ratios are printed at the end. Run repetitions, interleaved, e.g.
//   pricing_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//                 --benchmark_report_aggregates_only=true
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "RawRounding.h"
#include "RawStatement.h"
#include "app/CompanySchema.h"
#include "common/CurrencyRounding.h"
#include "common/Session.h"
#include "data/TabelaDescontos.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "pricing/Impostos.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <array>
#include <climits>
#include <cstdlib>
#include <cstdio>
#include <exception>
#include <memory>
#include <vector>

namespace {

using namespace wk;

// With 40 products over 200 lines each product comes up on five lines. The definitions then make
// the raw path write 5 x (14 x 2 + 13 x 3 + 13 x 3) = 530 line rows, plus three totals, since QTD
// is not charged and gets none. Changing either constant changes both counts, and the check before
// the runs asks for at least kLinhas rows.
constexpr int kLinhas = 200;
constexpr int kProdutos = 40;
constexpr int kOutrosDocumentos = 10;
const QString kFornecedor = QStringLiteral("F000000001");
const QString kTipo = QStringLiteral("VF");
// Must equal numeroDocumento(0): fill() writes the timed document under that number, and the raw
// statements and the check look it up under this one.
const QString kNumero = QStringLiteral("00000001");
const QString kAno = QStringLiteral("2026");
const QString kUtilizador = QStringLiteral("01");
// Four codes: ISP and SEL charged and a cost, ECO charged only, QTD a cost
// only (its rows are kept, not charged).
// The discount table's client, product, warehouse, movement type, date and
// time.
const QString kCliente = QStringLiteral("C000000001");
const QString kProdutoDesconto = QStringLiteral("D000001");
const QString kArmazem = QStringLiteral("001");
const QString kTipoMov = QStringLiteral("FT");
// Day first, as the program's routine is given it. descontoBruto turns it round to "2026-03-15",
// the form of the stored dates, before comparing.
const QString kDataDesconto = QStringLiteral("15-03-2026");
const QString kHoraDesconto = QStringLiteral("10:30");
constexpr int kCandidatos = 1000;
constexpr int kOutrasLinhasDesconto = 9000;
// Each entry is a code, a semicolon, then the cost mark and the charge mark. "§ECO;NS" is
// therefore code ECO, not a cost (N), charged (S). The leading separator gives an empty first
// piece when the text is split, which linhaBruta skips.
const QString kListaFornecedor = QStringLiteral("§ISP;SS§ECO;NS§QTD;SN§SEL;SS");

Money dinheiro(const char *texto)
{
    return Money::fromText(QString::fromLatin1(texto));
}

// Zero-based: codigoProduto(0) is "P000001". The fixed width keeps the codes the same length for
// all kProdutos products.
QString codigoProduto(int i)
{
    return QStringLiteral("P%1").arg(i + 1, 6, 10, QLatin1Char('0'));
}

// Zero-based as well: document 0, the timed one, is "00000001" and the ten others run from
// "00000002" to "00000011".
QString numeroDocumento(int documento)
{
    return QStringLiteral("%1").arg(documento + 1, 8, 10, QLatin1Char('0'));
}

// One tax definition of a product (amounts as text).
struct Definicao
{
    // The texts are string literals, so the pointers stay valid for the whole run. They become
    // Money through dinheiro() only when the rows are inserted.
    const char *codigo;
    const char *valorUnitario;
    int incidIliquido;
    int incidDesconto;
    const char *factor1;
    const char *factor2;
    const char *factor3;
    int sujeitoIVA;
};

// The definitions of the products, by product number modulo 3; "OUT" is in
// no supplier's list.
const std::vector<Definicao> &definicoes(int produto)
{
    // The order inside each list matters: the rows are inserted in it, both reads of the
    // definitions follow NumRegisto, and the tax rows are compared in the order they were written.
    static const std::vector<Definicao> tipos[3] = {
        {{"ISP", "0.5", 0, 0, "0", "0", "0", 1}, {"ECO", "0", 1, 1, "2.5", "0", "0", 0}},
        {{"ECO", "0", 1, 0, "3", "0", "0", 1}, {"QTD", "0", 0, 0, "2", "0", "0.5", 0},
         {"SEL", "0", 1, 0, "1.5", "0", "0", 0}},
        {{"ISP", "0.25", 0, 0, "0", "0", "0", 0}, {"QTD", "0", 0, 0, "1.5", "0", "0", 0},
         {"SEL", "0", 1, 1, "4", "0", "0", 1}, {"OUT", "1", 0, 0, "0", "0", "0", 0}},
    };
    return tipos[produto % 3];
}

// A line of the timed document: its product, identifier and NumRegisto.
struct Linha
{
    QString produto;
    QString identifica;
    // The server's own row number, read back by linhasDe after the insert. The program and the raw
    // line statement both find the line by it.
    qlonglong numRegisto = 0;
};

// One engine's bench database. The connection conn comes from the base and is also lent to Session
// as connPrincipal, so the program's routines and the raw statements work on the same connection
// and see the same uncommitted rows.
struct Engine : bench::BenchEngine
{
    // The timed document's lines, filled once at the end of fill(). Both sides walk this list in
    // the same order, so their tax rows come out in the same order too.
    std::vector<Linha> linhas;

    bool fill()
    {
        if (!CompanySchema::create(*conn, CompanySchema::initialRows(QStringLiteral("BNCH"), QStringLiteral("Bench"),
                                                                     kAno, CompanySchema::versionText())))
            return false;
        // From here each step is chained on ok, so after the first failure no later statement runs
        // and the commit is not reached.
        bool ok = conn->beginTrans();
        // Both pairs are set to two decimals and mode 1. linhaBruta rounds with the DecIvaLin and
        // ArreIvaLin pair, documentoBruto with the DecIvaGeral and ArreIvaGeral pair.
        ok = ok && conn->execute(QStringLiteral("INSERT INTO Fornece (Codigo, Descricao, Impostos, DecIvaLin, "
                                                "ArreIvaLin, DecIvaGeral, ArreIvaGeral) VALUES (?, "
                                                "'Fornecedor de Combustíveis, Lda', ?, 2, 1, 2, 1)"),
                                 {kFornecedor, kListaFornecedor});
        for (int p = 0; ok && p < kProdutos; ++p) {
            ok = conn->execute(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao) VALUES (?, ?)"),
                               {codigoProduto(p), QStringLiteral("Produto %1").arg(p + 1)});
            for (const Definicao &d : definicoes(p)) {
                // CalculaPrecoZero is 0 throughout, so a line priced at zero would bear no tax.
                // The prices made by linha() start at 10.35, so no line is lost that way.
                ok = ok && conn->execute(
                         QStringLiteral("INSERT INTO ProdutosImpostos (Produto, Codigo, ValorUnitario, "
                                        "Incid_Iliquido, Incid_Desconto, Factor1, Factor2, Factor3, "
                                        "ValorResulSujeitoIVA, CalculaPrecoZero) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                         {codigoProduto(p), QString::fromLatin1(d.codigo),
                          QVariant::fromValue(dinheiro(d.valorUnitario)), d.incidIliquido, d.incidDesconto,
                          QVariant::fromValue(dinheiro(d.factor1)), QVariant::fromValue(dinheiro(d.factor2)),
                          QVariant::fromValue(dinheiro(d.factor3)), d.sujeitoIVA});
            }
        }
        // The timed document (number 1) and ten others of the same supplier.
        for (int documento = 0; ok && documento <= kOutrosDocumentos; ++documento) {
            for (int i = 0; ok && i < kLinhas; ++i)
                ok = linha(documento, i);
        }
        ok = ok && conn->commitTrans();
        if (!ok)
            return false;
        // The other documents' tax rows and totals, as the program made them.
        Session::instance().connPrincipal = conn;
        ok = conn->beginTrans();
        try {
            // Starts at 1 on purpose: document 0 must have no tax rows or totals stored. Otherwise
            // the insert-or-ignore of its totals would find them present and write nothing in the
            // timed runs.
            for (int documento = 1; ok && documento <= kOutrosDocumentos; ++documento) {
                const std::vector<Linha> outras = linhasDe(documento);
                for (const Linha &l : outras)
                    Impostos::instance().CalculaImposto(QStringLiteral("F"), kFornecedor, l.produto,
                                                        QStringLiteral("MovProduto"), long(l.numRegisto),
                                                        l.identifica, kTipo, numeroDocumento(documento), kAno);
                // Comes after all of the document's lines, because the totals are summed from the
                // tax rows those calls stored.
                Impostos::instance().Calcula_Impostos_MovTerceiro(QStringLiteral("F"), kFornecedor, kTipo,
                                                                  numeroDocumento(documento), kAno);
            }
        } catch (const std::exception &erro) {
            std::fprintf(stderr, "filling the other documents' taxes failed: %s\n", erro.what());
            // The routines report failure by throwing, so the open transaction is ended here
            // before the engine is given up.
            conn->rollbackTrans();
            return false;
        }
        ok = ok && conn->commitTrans();
        linhas = linhasDe(0);
        // The conditions run from left to right: the discount rows are written only when all 200
        // lines were read back, and ANALYZE comes last so that the planner's statistics cover
        // every table filled above.
        return ok && int(linhas.size()) == kLinhas && descontos() && conn->execute(QStringLiteral("ANALYZE"));
    }

    // The discount table: the client's 1,000 rows for the product and 9,000
    // rows of other clients and products; the product's prices and
    // discounts, the client's discounts.
    bool descontos()
    {
        bool ok = conn->beginTrans();
        // The client's discounts, 10, 5 and 2.5, differ from the product's 1, 2 and 3 and from the
        // 7 typed in the winning row, so an answer taken from the wrong source shows up in the
        // comparison.
        ok = ok && conn->execute(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Desconto1, Desconto2, "
                                                "Desconto3) VALUES (?, 'Armador Atlântico, Lda', ?, ?, ?)"),
                                 {kCliente, QVariant::fromValue(dinheiro("10")), QVariant::fromValue(dinheiro("5")),
                                  QVariant::fromValue(dinheiro("2.5"))});
        // colunas and valores must grow together: the number of question marks is taken from
        // valores, and each value belongs to the column at the same position.
        QString colunas = QStringLiteral("Codigo, Descricao");
        QVariantList valores{kProdutoDesconto, QStringLiteral("Tinta anti-vegetativa")};
        for (int i = 1; i <= 7; ++i) {
            colunas += QStringLiteral(", PrecoVenda%1").arg(i);
            // Price list i is 100 + i + 0.25, so the third list, the one the winning row names, is
            // 103.25. Seven distinct prices make a wrong list number visible.
            valores << QVariant::fromValue(Money(100 + i) + dinheiro("0.25"));
        }
        for (int i = 1; i <= 3; ++i) {
            colunas += QStringLiteral(", DescontoVenda%1").arg(i);
            valores << QVariant::fromValue(Money(i));
        }
        ok = ok && conn->execute(QStringLiteral("INSERT INTO Produtos (%1) VALUES (%2)")
                                     .arg(colunas, QStringList(valores.size(), QStringLiteral("?")).join(u',')),
                                 valores);
        const QString insere = QStringLiteral(
            "INSERT INTO TabDescontos (Cliente, Produto, Armazem, Tipo, DataInicial, DataFinal, HoraIni, HoraFim, "
            "PrecoDesc, PrecoDigit, PrecoPro, Desc1Digit, Desc2Digit, Desc3Digit, DescCli, DescPro, DescontoValor) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        const QDate data(2026, 3, 15);
        // Builds a row whose fields all follow from i, through remainders by different divisors,
        // so the same data comes out on both engines and in every run.
        const auto linhaDesconto = [&](const QString &cliente, const QString &produto, int i) {
            QString inicio, fim, horaIni = QStringLiteral("00:00"), horaFim = QStringLiteral("00:00");
            // Every fiftieth row is left without dates. Without a time window as well it is the
            // fallback in descontoBruto; with one it is not chosen at all.
            if (i % 50 != 0) {
                // Ranges of 2 days and more, most of them around the date.
                inicio = data.addDays(-(i % 300) - 1).toString(QStringLiteral("yyyy-MM-dd"));
                // For i = 1 the range runs from 13 to 16 March, four days, the shortest that
                // covers the date among the client's rows made here. Every ninth row ends at least
                // 151 days before the date asked, so it never applies.
                fim = data.addDays(i % 250 + (i % 9 == 0 ? -400 : 0)).toString(QStringLiteral("yyyy-MM-dd"));
            }
            // The 08:00 to 18:00 window holds the 10:30 asked and the 11:00 to 12:00 one does not.
            // Rows left at 00:00 on both ends have no window.
            if (i % 7 == 0) {
                horaIni = QStringLiteral("08:00");
                horaFim = QStringLiteral("18:00");
            } else if (i % 11 == 0) {
                horaIni = QStringLiteral("11:00");
                horaFim = QStringLiteral("12:00");
            }
            static const char *const tipos[] = {"P", "D", "T"};
            // Warehouse 001 stands first in some lists and second in others, so both LIKE patterns
            // of the raw read are needed. Half the rows name type FT and the others are open to
            // any type, so no row of this client and product is dropped by the SQL and the loop
            // has to weigh all 1,000.
            return conn->execute(insere, {cliente, produto, i % 3 ? QStringLiteral("001;002;") : QStringLiteral("002;001;"),
                                          i % 2 ? QStringLiteral("FT;VD;") : QStringLiteral(""), inicio, fim, horaIni,
                                          horaFim, QString::fromLatin1(tipos[i % 3]),
                                          QVariant::fromValue(Money(i % 5 ? 0 : 50 + i % 17)),
                                          QString::number(i % 7 + 1), QVariant::fromValue(Money(i % 4)),
                                          QVariant::fromValue(Money(i % 3)), QVariant::fromValue(Money()),
                                          i % 13 ? QStringLiteral("") : QStringLiteral("S"),
                                          i % 17 ? QStringLiteral("") : QStringLiteral("S"), i % 3});
        };
        // Clients C000000002 to C000000031, never kCliente, with the same product.
        for (int i = 0; ok && i < kOutrasLinhasDesconto / 2; ++i)
            ok = linhaDesconto(QStringLiteral("C%1").arg(i % 30 + 2, 9, 10, QLatin1Char('0')), kProdutoDesconto, i);
        // Starts at 1, giving 999 rows; the winning row inserted next makes up the 1,000.
        for (int i = 1; ok && i < kCandidatos; ++i)
            ok = linhaDesconto(kCliente, kProdutoDesconto, i);
        // The row that wins: the date alone, 10:00 to 11:00, a price from
        // the product's third list and the client's discounts.
        ok = ok && conn->execute(insere, {kCliente, kProdutoDesconto, QStringLiteral("002;001;"), QStringLiteral("FT;"),
                                          QStringLiteral("2026-03-15"), QStringLiteral("2026-03-15"),
                                          QStringLiteral("10:00"), QStringLiteral("11:00"), QStringLiteral("T"),
                                          QVariant::fromValue(Money()), QStringLiteral("3"),
                                          QVariant::fromValue(Money(7)), QVariant::fromValue(Money()),
                                          QVariant::fromValue(Money()), QStringLiteral("S"), QStringLiteral(""), 0});
        // The same client with products D000002 to D000031, so neither the client nor the product
        // alone picks out the wanted rows.
        for (int i = 0; ok && i < kOutrasLinhasDesconto / 2; ++i)
            ok = linhaDesconto(kCliente, QStringLiteral("D%1").arg(i % 30 + 2, 6, 10, QLatin1Char('0')), i);
        return ok && conn->commitTrans();
    }

    // Line i of a document: quantities with and without decimals, prices, a
    // discount on every fourth line, three VAT tables in turn.
    bool linha(int documento, int i)
    {
        static const std::pair<const char *, const char *> iva[] = {{"N", "23"}, {"I", "13"}, {"R", "6"}};
        const Money quantidade = Money(1 + i % 7) + (i % 2 ? dinheiro("0.5") : Money());
        const Money preco = Money(10 + i % 13) + dinheiro("0.35");
        const Money iliquido = quantidade * preco;
        const Money desconto = i % 4 == 0 ? iliquido / 20 : Money();
        const auto &[tabela, taxa] = iva[i % 3];
        return conn->execute(
            QStringLiteral("INSERT INTO MovProduto (Tipo, Numero, Ano, Data, CliFor, Terceiro, Utilizador, "
                           "Identifica, Codigo, Descricao, Armazem, AfectaStk, QuantNormal, Preco, ValorIliq, "
                           "TotalDesconto, IvaTabela, IvaTaxa) VALUES (?, ?, ?, '2026-03-15', 'F', ?, ?, ?, ?, ?, "
                           "'001', 'E+', ?, ?, ?, ?, ?, ?)"),
            {kTipo, numeroDocumento(documento), kAno, kFornecedor, kUtilizador, QString::number(i + 1),
             codigoProduto(i % kProdutos), QStringLiteral("Produto %1").arg(i % kProdutos + 1),
             QVariant::fromValue(quantidade), QVariant::fromValue(preco), QVariant::fromValue(iliquido),
             QVariant::fromValue(desconto), QString::fromLatin1(tabela),
             QVariant::fromValue(dinheiro(taxa))});
    }

    // A query that fails gives an empty list. For the timed document fill() catches that by
    // comparing the count with kLinhas.
    std::vector<Linha> linhasDe(int documento)
    {
        std::vector<Linha> lista;
        QSqlQuery q(conn->sqlDatabase());
        // Ordered by NumRegisto, so the lines come back in the order linha() inserted them.
        q.prepare(QStringLiteral("SELECT Codigo, Identifica, NumRegisto FROM MovProduto WHERE Tipo = ? AND "
                                 "Numero = ? AND Ano = ? ORDER BY NumRegisto"));
        q.addBindValue(kTipo);
        q.addBindValue(numeroDocumento(documento));
        q.addBindValue(kAno);
        if (q.exec()) {
            while (q.next())
                lista.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong()});
        }
        return lista;
    }
};

// Index 0 is SQLite and 1 is PostgreSQL. The same numbers are the benchmarks' Arg values and the
// positions in main's engineNames.
Engine *engines[2] = {nullptr, nullptr};

// The engine this benchmark asks for, or null, on which the callers return at once. Each benchmark
// has to come through here, even the raw ones, before it starts its loop.
Engine *engine(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    if (!e)
        return nullptr;
    // Both engines share the one session, and interleaved repetitions switch between them, so the
    // connection is set again at each start. Without this the program side could be timed on the
    // other engine.
    Session::instance().connPrincipal = e->conn;
    return e;
}

// --- The program ---------------------------------------------------------------------

// The document's taxes through the program; false (with the error in *erro)
// when a routine raised.
bool impostosPrograma(Engine &e, QString *erro)
{
    try {
        Impostos &impostos = Impostos::instance();
        // The caller must have begun a transaction and must roll it back, also after a failure,
        // since lines done before the exception have already stored their tax rows.
        for (const Linha &l : e.linhas)
            impostos.CalculaImposto(QStringLiteral("F"), kFornecedor, l.produto, QStringLiteral("MovProduto"),
                                    long(l.numRegisto), l.identifica, kTipo, kNumero, kAno);
        impostos.Calcula_Impostos_MovTerceiro(QStringLiteral("F"), kFornecedor, kTipo, kNumero, kAno);
        return true;
    } catch (const std::exception &excepcao) {
        *erro = QString::fromUtf8(excepcao.what());
        return false;
    }
}

void taxesProgram(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    // Each iteration begins and undoes its own transaction, so each starts from the same stored
    // rows. If they were kept, the tax table would grow and the totals would already exist the
    // second time.
    for (auto _ : state) {
        state.PauseTiming();
        if (!e->conn->beginTrans()) {
            state.SkipWithError("the transaction did not begin");
            break;
        }
        state.ResumeTiming();
        QString erro;
        const bool ok = impostosPrograma(*e, &erro);
        state.PauseTiming();
        // Done before the result is looked at, so a failed run leaves no transaction open for the
        // next benchmark on this connection.
        e->conn->rollbackTrans();
        // The timer has to be running again when the body ends, because the loop's own end stops
        // it.
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the taxes failed: ") + erro));
            break;
        }
    }
}

// --- The raw statements --------------------------------------------------------------

using bench::direto;
using bench::falha;
using bench::falhou;
using bench::executa;
// valor x taxa / 100, rounded once, half to even, to four decimals.
Money percentagem(Money valor, Money taxa)
{
    // 10,000 (the rate's scale) x 100
    return bench::arredondado(__int128(valor.raw()) * taxa.raw(), 1000000);
}

// The column lists of the two tax tables, shared by the raw inserts and by guardados. The values
// bound in linhaBruta and documentoBruto follow these orders, so a column added or moved here has
// to be added or moved there too.
struct ColunasImpostos
{
    static QStringList movProduto()
    {
        // 21 names, the number of marks the insert into ImpostosMovProduto is built with.
        return {"Tipo",          "Numero",        "Ano",        "CliFor",     "Terceiro",   "Produto",
                "Identifica",    "CodigoImposto", "ValorUnitario", "Factor1", "Factor2",    "Factor3",
                "Incidencia",    "Imposto",       "ValorIVA",   "TaxaIVA",    "TabIVA",     "Processa",
                "Act_UPC",       "Utilizador",    "DataSys"};
    }
    static QStringList movTerceiro()
    {
        QStringList colunas{"Tipo", "Numero", "Ano", "CliFor", "Terceiro", "CodigoImposto", "Incidencia",
                            "Imposto"};
        // The brackets are grouped by field, not by bracket: the four TabIVA come first, then the
        // four TaxaIVA, and so on. With the eight columns before and the three after, that makes
        // 27.
        for (const char *prefixo : {"TabIVA", "TaxaIVA", "IncidIVA", "ValIVA"}) {
            for (int k = 1; k <= 4; ++k)
                colunas << QLatin1String(prefixo) + QString::number(k);
        }
        return colunas << "ValorIVA" << "Utilizador" << "DataSys";
    }
    // marcas(3) gives "?, ?, ?".
    static QString marcas(int n) { return QStringList(n, QStringLiteral("?")).join(QStringLiteral(", ")); }
};

// The taxes' statements, in the texts the program runs them, each prepared
// once.
struct BrutoImpostos
{
    // db and d have to stay declared ahead of the statements, because members are initialised in
    // declaration order and the statements are built from both. The dialect is held by reference,
    // so the Connection must outlive this object.
    explicit BrutoImpostos(Connection &conn)
        : db(conn.sqlDatabase()), d(conn.dialect()),
          entidade(db, QStringLiteral("SELECT ArreIvaLin, DecIvaLin, Impostos FROM Fornece WHERE Codigo = ? AND "
                                      "Impostos <> ''")),
          definicoes(db, QStringLiteral("SELECT Codigo, ValorUnitario, Incid_Iliquido, Incid_Desconto, Factor1, "
                                        "Factor2, Factor3, ValorResulSujeitoIVA, CalculaPrecoZero FROM "
                                        "ProdutosImpostos WHERE Produto = ? AND Codigo IN (?, ?, ?, ?) ORDER BY "
                                        "NumRegisto")),
          linha(db, QStringLiteral("SELECT Tipo, Numero, Ano, Codigo, Terceiro, Identifica, QuantNormal, Preco, "
                                   "ValorIliq, TotalDesconto, IvaTaxa, IvaTabela FROM MovProduto WHERE Tipo = ? AND "
                                   "Numero = ? AND Ano = ? AND NumRegisto = ? AND Codigo = ? ORDER BY NumRegisto")),
          agora(db, QStringLiteral("SELECT %1 AS MDataSys").arg(d.currentDateTime())),
          insereLinha(db, QStringLiteral("INSERT INTO ImpostosMovProduto (%1) VALUES (%2)")
                              .arg(ColunasImpostos::movProduto().join(QStringLiteral(", ")),
                                   ColunasImpostos::marcas(21))),
          origem(db, QStringLiteral("SELECT CodigoImposto, TabIVA, TaxaIVA, Incidencia, Imposto, ValorIVA FROM "
                                    "ImpostosMovProduto WHERE Tipo = ? AND Numero = ? AND Ano = ? AND Processa = 'S' "
                                    "ORDER BY CodigoImposto, NumRegisto")),
          arredondamento(db, d.firstRows(QStringLiteral("SELECT DecIvaGeral, ArreIvaGeral FROM Fornece WHERE "
                                                        "Codigo = ? ORDER BY NumRegisto"),
                                         1)),
          insereTotal(db, d.insertOrIgnore(QStringLiteral("ImpostosMovTerceiro"), ColunasImpostos::movTerceiro()))
    {
    }

    // Inside this struct the name hides the free dinheiro(): this one reads a stored value through
    // the dialect, the other parses a literal.
    Money dinheiro(const QVariant &v) const { return d.moneyFromDb(v); }
    QVariant db_(Money m) const { return d.toDb(QVariant::fromValue(m)); }

    // Reads the server's clock and passes it through the dialect into the form that is stored.
    // linhaBruta calls it for each tax row and documentoBruto once for all its totals, so the
    // number of these round trips is part of what is timed.
    bool dataSys(QVariant *valor)
    {
        if (!executa(agora, {}) || !agora.q.next())
            return falhou(agora.q);
        *valor = d.toDb(d.dateTimeFromDb(agora.q.value(0)));
        agora.q.finish();
        return true;
    }

    QSqlDatabase db;
    const SqlDialect &d;
    bench::RawStatement entidade, definicoes, linha, agora, insereLinha, origem, arredondamento, insereTotal;
};

struct EntradaBruta
{
    QString codigo;
    // Either mark is compared with 'S'. The cost mark is stored as Act_UPC and the charge mark as
    // Processa.
    QChar custo, cobra;
};

struct DefinicaoBruta
{
    QString codigo;
    Money valorUnitario, factor1, factor2, factor3;
    int incidIliquido = 0, incidDesconto = 0, sujeitoIVA = 0, precoZero = 0;
};

// One line's taxes, as the program stores them.
bool linhaBruta(BrutoImpostos &b, const Linha &l)
{
    // The supplier's list: its charged or cost codes.
    if (!executa(b.entidade, {kFornecedor}))
        return false;
    // No row means an unknown supplier or an empty tax list: there is nothing to charge, which
    // counts as success and not as a failed read.
    if (!b.entidade.q.next())
        return true;
    // The query gives the mode first and the decimals second, the reverse of the order
    // CurrencyRounding::round takes them in, and also of the query in documentoBruto.
    const int arreIvaLin = b.entidade.q.value(0).toInt();
    const int decIvaLin = b.entidade.q.value(1).toInt();
    const QString lista = b.entidade.q.value(2).toString();
    // The values are copied out before this, as finish() discards the result. It also frees the
    // statement to be run again for the next line.
    b.entidade.q.finish();
    std::array<EntradaBruta, 20> entradas;
    int nEntradas = 0;
    // The product comes first because it is bound to the first mark of the definitions query; the
    // codes follow for its IN list.
    QVariantList codigos{l.produto};
    const QStringList partes = lista.split(QChar(u'§'));
    for (qsizetype p = 1; p < partes.size(); ++p) {
        const QString entrada = partes.at(p).trimmed();
        // Three characters are the ";SS" tail, so a shorter piece cannot be an entry. Entries
        // beyond the twentieth are left out, as the array has no room for them.
        if (entrada.size() < 3 || nEntradas == 20)
            continue;
        EntradaBruta &e = entradas[nEntradas++];
        // "ECO;NS" has six characters: the first three are the code, the fifth is the cost mark N
        // and the sixth the charge mark S.
        e.codigo = entrada.left(entrada.size() - 3);
        e.custo = entrada.at(entrada.size() - 2);
        e.cobra = entrada.at(entrada.size() - 1);
        // An entry marked neither cost nor charge keeps its place in entradas but is not looked up
        // among the product's definitions.
        if (e.custo == u'S' || e.cobra == u'S')
            codigos << e.codigo;
    }
    // The prepared query has one mark for the product and four for codes, so exactly five values
    // fit. A supplier list with another number of active codes needs another statement text, not
    // just other data.
    if (codigos.size() != 5)
        return falhou(b.entidade.q);

    // The product's definitions of those codes.
    if (!executa(b.definicoes, codigos))
        return false;
    // Room for eight definitions, while the bench products have at most three that match the list.
    // The OUT definition never gets here, because its code is not among those bound.
    std::array<DefinicaoBruta, 8> defs;
    int nDefs = 0;
    while (b.definicoes.q.next() && nDefs < 8) {
        DefinicaoBruta &d = defs[nDefs++];
        d.codigo = b.definicoes.q.value(0).toString();
        d.valorUnitario = b.dinheiro(b.definicoes.q.value(1));
        d.incidIliquido = b.definicoes.q.value(2).toInt();
        d.incidDesconto = b.definicoes.q.value(3).toInt();
        d.factor1 = b.dinheiro(b.definicoes.q.value(4));
        d.factor2 = b.dinheiro(b.definicoes.q.value(5));
        d.factor3 = b.dinheiro(b.definicoes.q.value(6));
        d.sujeitoIVA = b.definicoes.q.value(7).toInt();
        d.precoZero = b.definicoes.q.value(8).toInt();
    }
    b.definicoes.q.finish();
    // A product without definitions for these codes bears no tax: success, with no row written.
    if (nDefs == 0)
        return true;

    // The line.
    if (!executa(b.linha, {kTipo, kNumero, kAno, l.numRegisto, l.produto}))
        return false;
    if (!b.linha.q.next())
        return true;
    QSqlQuery &q = b.linha.q;
    const QString tipo = q.value(0).toString(), numero = q.value(1).toString(), ano = q.value(2).toString(),
                  codigo = q.value(3).toString(), terceiro = q.value(4).toString(),
                  identifica = q.value(5).toString(), ivaTabela = q.value(11).toString();
    const Money quantidade = b.dinheiro(q.value(6)), preco = b.dinheiro(q.value(7)),
                iliquido = b.dinheiro(q.value(8)), desconto = b.dinheiro(q.value(9)), ivaTaxa = b.dinheiro(q.value(10));
    q.finish();

    const Money zero;
    // Each definition gives at most one row, and the first of three ways that fits decides the
    // amount: a value per unit, a percentage of the line's value, or the quantity times the
    // factors.
    for (int i = 0; i < nDefs; ++i) {
        const DefinicaoBruta &d = defs[i];
        if (d.precoZero == 0 && preco.isZero())
            continue;
        // The factors start at zero and are set only in the quantity case, so a percentage tax is
        // stored with Factor1 to Factor3 at zero although its rate came from factor1.
        Money incidencia, imposto, iva, f1, f2, f3;
        if (d.valorUnitario > zero) {
            imposto = quantidade * d.valorUnitario;
        } else if (d.incidIliquido == 1 || d.incidDesconto == 1) {
            if (d.incidIliquido == 1)
                incidencia = iliquido;
            if (d.incidDesconto == 1)
                incidencia = incidencia - desconto;
            if (d.factor1 > zero) {
                imposto = percentagem(incidencia, d.factor1);
                if (d.factor2 > zero)
                    imposto = percentagem(imposto, d.factor2);
                if (d.factor3 > zero)
                    imposto = percentagem(imposto, d.factor3);
            }
        } else if (d.factor1 > zero || d.factor2 > zero || d.factor3 > zero) {
            f1 = d.factor1.isZero() ? Money(1) : d.factor1;
            f2 = d.factor2.isZero() ? Money(1) : d.factor2;
            f3 = d.factor3.isZero() ? Money(1) : d.factor3;
            imposto = quantidade * f1 * f2 * f3;
        }
        // Both have to be zero for the row to be left out. A tax per unit has no base, and it is
        // stored because its amount is not zero.
        if (incidencia.isZero() && imposto.isZero())
            continue;
        const bool sujeito = d.sujeitoIVA == 1;
        // The VAT is on the tax itself, at the line's rate, and is worked out from the amount
        // before rounding. Rounding the tax first could shift the VAT by a cent.
        if (sujeito)
            iva = percentagem(imposto, ivaTaxa);
        QString processa, actUpc;
        // There is no break, so if a code were listed twice the marks of its last entry would
        // count. The match ignores case.
        for (int k = 0; k < nEntradas; ++k) {
            if (entradas[k].codigo.compare(d.codigo, Qt::CaseInsensitive) == 0) {
                processa = entradas[k].cobra;
                actUpc = entradas[k].custo;
            }
        }
        QVariant dataSys;
        if (!b.dataSys(&dataSys))
            return false;
        // The values follow ColunasImpostos::movProduto() one for one. Rounding to the supplier's
        // decimals happens only here, after all the sums, and a tax that bears no VAT stores zero
        // VAT, zero rate and an empty table.
        if (!executa(b.insereLinha,
                   {tipo, numero, ano, QStringLiteral("F"), terceiro, codigo, identifica, d.codigo,
                    b.db_(d.valorUnitario), b.db_(f1), b.db_(f2), b.db_(f3), b.db_(incidencia),
                    b.db_(CurrencyRounding::round(imposto, decIvaLin, arreIvaLin)),
                    b.db_(sujeito ? CurrencyRounding::round(iva, decIvaLin, arreIvaLin) : Money()),
                    b.db_(sujeito ? ivaTaxa : Money()), sujeito ? ivaTabela : QStringLiteral(""), processa, actUpc,
                    kUtilizador, dataSys}))
            return false;
        b.insereLinha.q.finish();
    }
    return true;
}

// One VAT bracket and one code of the document's totals.
struct EscalaoBruto
{
    // Empty while the bracket is unused; documentoBruto takes the first empty bracket for a VAT
    // table it has not met under that code.
    QString tabIva;
    Money taxa, imposto, valorIva;
};
struct CodigoBruto
{
    QString codigo;
    Money incidencia, imposto, valorIva;
    std::array<EscalaoBruto, 4> escaloes;
};

// The document's totals per code.
bool documentoBruto(BrutoImpostos &b)
{
    // Slot 0 stands for the empty code, so there is room for 20 real ones at 1 to 20. Rows with a
    // blank code would gather in slot 0, which the writing loop leaves out.
    std::array<CodigoBruto, 21> codigos;
    int atual = 0;
    if (!executa(b.origem, {kTipo, kNumero, kAno}))
        return false;
    while (b.origem.q.next()) {
        QSqlQuery &q = b.origem.q;
        const QString codigo = q.value(0).toString().trimmed();
        // Comparing with the current slot alone is enough because the rows come ordered by code,
        // so equal codes are next to each other. Without that order a code would be given several
        // slots.
        if (codigos[atual].codigo.compare(codigo, Qt::CaseInsensitive) != 0) {
            if (++atual > 20)
                return falhou(q);
            codigos[atual].codigo = codigo;
        }
        CodigoBruto &c = codigos[atual];
        const Money imposto = b.dinheiro(q.value(4)), valorIva = b.dinheiro(q.value(5));
        const QString tabIva = q.value(1).toString();
        if (!tabIva.trimmed().isEmpty()) {
            for (EscalaoBruto &e : c.escaloes) {
                // Brackets fill from the left, so an empty one means the table was not seen
                // before. A fifth table would find no bracket and count only in the code's own
                // sums; the bench lines use three tables.
                if (e.tabIva.trimmed().isEmpty() || e.tabIva == tabIva) {
                    e.tabIva = tabIva;
                    e.taxa = b.dinheiro(q.value(2));
                    e.imposto += imposto;
                    e.valorIva += valorIva;
                    break;
                }
            }
        }
        c.incidencia += b.dinheiro(q.value(3));
        c.imposto += imposto;
        c.valorIva += valorIva;
    }
    b.origem.q.finish();
    // A missing supplier row is a failure here, unlike in linhaBruta, since without it the totals
    // have no rounding.
    if (!executa(b.arredondamento, {kFornecedor}) || !b.arredondamento.q.next())
        return falhou(b.arredondamento.q);
    const int decimais = b.arredondamento.q.value(0).toInt(), modo = b.arredondamento.q.value(1).toInt();
    b.arredondamento.q.finish();
    QVariant dataSys;
    if (!b.dataSys(&dataSys))
        return false;
    for (int i = 1; i <= atual; ++i) {
        const CodigoBruto &c = codigos[i];
        if (c.codigo.isEmpty())
            continue;
        // Of the code's sums only the tax is rounded here. The base and the VAT are stored as
        // summed, the VAT being made of line amounts that were already rounded.
        QVariantList valores{kTipo, kNumero, kAno, QStringLiteral("F"), kFornecedor, c.codigo, b.db_(c.incidencia),
                             b.db_(CurrencyRounding::round(c.imposto, decimais, modo))};
        // Empty texts, never Null: the text columns are NOT NULL.
        for (const EscalaoBruto &e : c.escaloes)
            valores << (e.tabIva.isNull() ? QStringLiteral("") : e.tabIva);
        // One loop for each field, because the columns are grouped by field. IncidIVA takes the
        // bracket's tax, which is the amount the VAT is charged on.
        for (const EscalaoBruto &e : c.escaloes)
            valores << b.db_(e.taxa);
        for (const EscalaoBruto &e : c.escaloes)
            valores << b.db_(e.imposto);
        for (const EscalaoBruto &e : c.escaloes)
            valores << b.db_(e.valorIva);
        valores << b.db_(c.valorIva) << kUtilizador << dataSys;
        if (!executa(b.insereTotal, valores))
            return false;
        b.insereTotal.q.finish();
    }
    return true;
}

// The lines must come first, as documentoBruto sums the rows they insert. Like the program's side
// it needs an open transaction, which the caller rolls back.
bool impostosBrutos(BrutoImpostos &b, const Engine &e)
{
    for (const Linha &l : e.linhas) {
        if (!linhaBruta(b, l))
            return false;
    }
    return documentoBruto(b);
}

void taxesRaw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    // Built once before the loop, so preparing the eight statements is not timed and the
    // iterations pay for running them alone.
    BrutoImpostos b(*e->conn);
    falha.clear();
    // The transaction is begun and undone by plain statements on the database handle, in the
    // dialect's own text, and not through Connection::beginTrans and rollbackTrans.
    const QString begin = e->conn->dialect().beginTransactionSql();
    for (auto _ : state) {
        state.PauseTiming();
        if (!direto(b.db, begin)) {
            state.SkipWithError(qPrintable(QStringLiteral("the transaction did not begin: ") + falha));
            break;
        }
        state.ResumeTiming();
        const bool ok = impostosBrutos(b, *e);
        state.PauseTiming();
        // Runs whether or not the taxes succeeded, so the rows of one iteration never reach the
        // next.
        direto(b.db, QStringLiteral("ROLLBACK"));
        state.ResumeTiming();
        if (!ok) {
            state.SkipWithError(qPrintable(QStringLiteral("the raw taxes failed: ") + falha));
            break;
        }
    }
}

// --- The discount table --------------------------------------------------------------

// What the discount table answers.
struct Desconto
{
    QString encontrou, tipoPreco, precario;
    Money preco, desc1, desc2, desc3;
    short descontoValor = 0;

    // Joins all eight fields into one text, so the check compares two answers in one step and can
    // print them when they differ. A field added to the struct has to be added here to be checked.
    QString texto() const
    {
        return QStringList{encontrou, tipoPreco, precario, preco.toString(), desc1.toString(), desc2.toString(),
                           desc3.toString(), QString::number(descontoValor)}
            .join(u'|');
    }
};

Desconto descontoPrograma()
{
    Desconto r;
    // The routine gives its answer through the reference arguments, from encontrou to
    // descontoValor, so r starts with empty texts and zero amounts.
    TabelaDescontos::PrecoDescontos_TabDescontos(kCliente, kProdutoDesconto, kArmazem, kDataDesconto, r.encontrou,
                                                 r.preco, r.desc1, r.desc2, r.desc3, r.tipoPreco, r.precario,
                                                 kTipoMov, kHoraDesconto, nullptr, r.descontoValor);
    return r;
}

void discountsProgram(benchmark::State &state)
{
    if (!engine(state))
        return;
    // DoNotOptimize keeps the compiler from dropping an answer nobody reads.
    for (auto _ : state)
        benchmark::DoNotOptimize(descontoPrograma());
}

// The discount table's reads, in the texts the program runs them, each
// prepared once.
struct BrutoDescontos
{
    explicit BrutoDescontos(Connection &conn)
        : db(conn.sqlDatabase()), d(conn.dialect()),
          semData(db, QStringLiteral("SELECT TabDescontosMandaDataVazia FROM ParamGeral")),
          linhas(db, QStringLiteral("SELECT NumRegisto, DataInicial, DataFinal, ControloQuant, HoraIni, HoraFim FROM "
                                    "TabDescontos WHERE Cliente = ? AND Produto = ? AND (Armazem LIKE ? ESCAPE '\\' "
                                    "OR Armazem LIKE ? ESCAPE '\\') AND (Tipo IS NULL OR Tipo = '' OR Tipo LIKE ? "
                                    "ESCAPE '\\') ORDER BY DataInicial DESC, NumRegisto")),
          escolhida(db, QStringLiteral("SELECT PrecoDesc, PrecoDigit, PrecoPro, Desc1Digit, Desc2Digit, Desc3Digit, "
                                       "DescCli, DescPro, DataInicial, DataFinal, DescontoValor FROM TabDescontos "
                                       "WHERE NumRegisto = ?")),
          produto(db, d.firstRows(QStringLiteral("SELECT PrecoVenda1, PrecoVenda2, PrecoVenda3, PrecoVenda4, "
                                                 "PrecoVenda5, PrecoVenda6, PrecoVenda7, DescontoVenda1, "
                                                 "DescontoVenda2, DescontoVenda3 FROM Produtos WHERE Codigo = ?"),
                                  1)),
          cliente(db, d.firstRows(QStringLiteral("SELECT Desconto1, Desconto2, Desconto3 FROM Clientes WHERE "
                                                 "Codigo = ?"),
                                  1))
    {
    }

    QSqlDatabase db;
    const SqlDialect &d;
    bench::RawStatement semData, linhas, escolhida, produto, cliente;
};

// A stored "yyyy-mm-dd" date; invalid when it is not one.
QDate dataGuardada(const QString &texto)
{
    // "2026-03-15" passes and gives 2026, 3 and 15. Parts that are not numbers turn into 0, which
    // makes the QDate invalid, so the caller has to test isValid().
    if (texto.size() != 10 || texto.at(4) != u'-' || texto.at(7) != u'-')
        return {};
    return QDate(texto.left(4).toInt(), texto.mid(5, 2).toInt(), texto.mid(8, 2).toInt());
}

int minutos(const QString &hora)
{
    // "10:30" gives 630. It counts on two-digit hours and minutes at fixed places.
    return hora.left(2).toInt() * 60 + hora.mid(3, 2).toInt();
}

// The program's answer for a row set that meets this benchmark's data: no
// quantity control, the company's undated-row setting off, a chosen row of
// kind "T" whose price comes from a list and whose discounts are the
// client's. False when a read fails or the data is not that.
bool descontoBruto(BrutoDescontos &b, Desconto *r)
{
    if (!executa(b.semData, {}))
        return false;
    // With the setting at "1" the choice would follow rules this function does not work out, so it
    // stops instead of giving an answer that cannot be compared.
    if (b.semData.q.next() && b.semData.q.value(0).toString().trimmed() == u"1")
        return falhou(b.semData.q);
    b.semData.q.finish();

    // The date and time asked, and the warehouse as a whole entry.
    const QDate pedida(kDataDesconto.right(4).toInt(), kDataDesconto.mid(3, 2).toInt(), kDataDesconto.left(2).toInt());
    // The same form as the stored dates, year first with fixed widths, so comparing the texts
    // below is comparing the dates.
    const QString data = pedida.toString(QStringLiteral("yyyy-MM-dd"));
    const QString hora = kHoraDesconto;
    // The backslash is doubled first; done last, it would also double the ones added for % and _.
    // Warehouse 001 becomes "001;", and the patterns "001;%" and "%;001;%" match it as a whole
    // entry, so "0011;" and "1001;" do not count.
    const QString entrada = QString(kArmazem).replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%"))
                                .replace(u'_', QStringLiteral("\\_"))
                            + u';';
    // The type is looked for anywhere in the list, as "%FT%", and not as a whole entry like the
    // warehouse.
    const QString tipo = QString(kTipoMov).replace(u'\\', QStringLiteral("\\\\")).replace(u'%', QStringLiteral("\\%"))
                             .replace(u'_', QStringLiteral("\\_"));
    if (!executa(b.linhas, {kCliente, kProdutoDesconto, entrada + u'%', QStringLiteral("%;") + entrada + u'%',
                          u'%' + tipo + u'%'}))
        return false;
    qint64 escolhido = 0;
    // Both start at the largest value, so the first row that applies is taken whatever its length,
    // also one without a window, whose janela is INT_MAX.
    int melhoresDias = INT_MAX, melhoresMinutos = INT_MAX;
    while (b.linhas.q.next()) {
        const QSqlQuery &q = b.linhas.q;
        if (b.d.moneyFromDb(q.value(3)) > Money())
            return falhou(q);
        const QString inicio = q.value(1).toString(), fim = q.value(2).toString();
        const QString horaIni = q.value(4).toString(), horaFim = q.value(5).toString();
        const bool semJanela = horaIni == u"00:00" && horaFim == u"00:00";
        // dias is the row's rank: 0 when it does not apply, -1 for the undated fallback, otherwise
        // the length of the range with both ends counted, so 1 for a single day.
        int dias = 0, janela = INT_MAX;
        if (inicio.isEmpty() && fim.isEmpty()) {
            dias = semJanela ? -1 : 0;
        } else if (!inicio.isEmpty() && !fim.isEmpty() && inicio <= data && fim >= data) {
            const QDate di = dataGuardada(inicio), df = dataGuardada(fim);
            if (di.isValid() && df.isValid() && di <= df) {
                if (semJanela) {
                    dias = int(di.daysTo(df) + 1);
                } else if (horaIni <= hora && horaFim >= hora) {
                    dias = int(di.daysTo(df) + 1);
                    janela = std::abs(minutos(horaIni) - minutos(horaFim));
                }
            }
        }
        // A later row must be strictly shorter and have a window no wider than the best so far.
        // The winning row sets 1 day and 60 minutes, and nothing can go below one day.
        if (dias >= 1 && dias < melhoresDias && janela <= melhoresMinutos) {
            melhoresDias = dias;
            melhoresMinutos = janela;
            escolhido = q.value(0).toLongLong();
        } else if (dias == -1 && escolhido == 0) {
            // The fallback leaves melhoresDias untouched, so a dated row read later still replaces
            // it. The result is the same whether the engine sorts undated rows first or last.
            escolhido = q.value(0).toLongLong();
        }
    }
    b.linhas.q.finish();

    // The chosen row.
    if (!executa(b.escolhida, {escolhido}) || !b.escolhida.q.next())
        return falhou(b.escolhida.q);
    const QSqlQuery &l = b.escolhida.q;
    const QString precoDesc = l.value(0).toString(), precoPro = l.value(2).toString(),
                  descCli = l.value(6).toString();
    const Money precoDigit = b.d.moneyFromDb(l.value(1));
    const Money desc[3] = {b.d.moneyFromDb(l.value(3)), b.d.moneyFromDb(l.value(4)), b.d.moneyFromDb(l.value(5))};
    const QDate di = dataGuardada(l.value(8).toString()), df = dataGuardada(l.value(9).toString());
    const qint64 descontoValor = l.value(10).toLongLong();
    b.escolhida.q.finish();
    // These are the conditions the rest of the function relies on: a price by list, no typed
    // price, a one-character list number and the client's discounts asked for. Any other row is
    // reported as a failure.
    if (precoDesc != u"T" || !precoDigit.isZero() || precoPro.size() != 1 || descCli.trimmed().isEmpty())
        return falhou(b.escolhida.q);

    // The price from the product's list, then the client's discounts.
    r->tipoPreco = QStringLiteral("T");
    r->precario = precoPro;
    // The list number is a digit counted from 1 and the columns from 0: '3' gives 2, which is
    // PrecoVenda3, 103.25.
    const int lista = precoPro.at(0).unicode() - u'1';
    if (!executa(b.produto, {kProdutoDesconto}) || !b.produto.q.next())
        return falhou(b.produto.q);
    r->preco = b.d.moneyFromDb(b.produto.q.value(lista));
    b.produto.q.finish();
    r->descontoValor = short(descontoValor);
    Money *const descontos[3] = {&r->desc1, &r->desc2, &r->desc3};
    // The typed discounts, 7, 0 and 0, are set first and then overwritten by the client's 10, 5
    // and 2.5, so the client's are the ones in the answer.
    for (int i = 0; i < 3; ++i)
        *descontos[i] = desc[i];
    if (!executa(b.cliente, {kCliente}) || !b.cliente.q.next())
        return falhou(b.cliente.q);
    for (int i = 0; i < 3; ++i)
        *descontos[i] = b.d.moneyFromDb(b.cliente.q.value(i));
    b.cliente.q.finish();
    // For the winning row this gives "S15-03/15-03-2026"; the start is written without its year.
    r->encontrou = QStringLiteral("S") + di.toString(QStringLiteral("dd-MM")) + u'/'
                   + df.toString(QStringLiteral("dd-MM-yyyy"));
    return true;
}

void discountsRaw(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    BrutoDescontos b(*e->conn);
    falha.clear();
    for (auto _ : state) {
        // A fresh answer each time, so no value can be carried over from the iteration before.
        Desconto r;
        if (!descontoBruto(b, &r)) {
            state.SkipWithError(qPrintable(QStringLiteral("the raw discount reads failed: ") + falha));
            break;
        }
        benchmark::DoNotOptimize(r);
    }
}

// --- The checks before the runs -------------------------------------------------------------

// The timed document's tax rows and totals as stored, DataSys left out.
QStringList guardados(Engine &e)
{
    QStringList linhas;
    const auto le = [&](const QStringList &colunas, const QString &tabela, const QString &ordem) {
        // The server's time differs between the program's run and the raw one, so with DataSys the
        // rows could never be equal. NumRegisto is used for the order and not compared, since it
        // may go on counting after a rollback.
        QStringList semData = colunas;
        semData.removeAll(QStringLiteral("DataSys"));
        QSqlQuery q(e.conn->sqlDatabase());
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE Tipo = ? AND Numero = ? AND Ano = ? ORDER BY %3")
                      .arg(semData.join(QStringLiteral(", ")), tabela, ordem));
        q.addBindValue(kTipo);
        q.addBindValue(kNumero);
        q.addBindValue(kAno);
        // The error text takes the place of the rows. If both reads failed alike the lists would
        // be equal, but too short for the check on kLinhas.
        if (!q.exec())
            linhas << q.lastError().text();
        while (q.next()) {
            QStringList valores;
            for (int i = 0; i < semData.size(); ++i)
                valores << q.value(i).toString();
            linhas << valores.join(u'|');
        }
    };
    le(ColunasImpostos::movProduto(), QStringLiteral("ImpostosMovProduto"), QStringLiteral("NumRegisto"));
    le(ColunasImpostos::movTerceiro(), QStringLiteral("ImpostosMovTerceiro"), QStringLiteral("CodigoImposto"));
    return linhas;
}

// The raw taxes write what the program writes; the count of rows, or a
// message.
QString verificaImpostos(Engine &e)
{
    Session::instance().connPrincipal = e.conn;
    QString erro;
    if (!e.conn->beginTrans() || !impostosPrograma(e, &erro))
        return QStringLiteral("the program failed: ") + erro;
    // Read inside the transaction, as the rollback on the next line removes the rows. The raw side
    // must also start without them, or its totals would be ignored as present.
    const QStringList programa = guardados(e);
    e.conn->rollbackTrans();
    QStringList brutos;
    {
        BrutoImpostos b(*e.conn);
        falha.clear();
        if (!direto(b.db, e.conn->dialect().beginTransactionSql()) || !impostosBrutos(b, e)) {
            direto(b.db, QStringLiteral("ROLLBACK"));
            return QStringLiteral("the raw statements failed: ") + falha;
        }
        brutos = guardados(e);
        direto(b.db, QStringLiteral("ROLLBACK"));
    }
    // Equal lists are not enough: two empty ones would be equal too. With this data 533 rows are
    // expected, 530 of the lines and three of the totals.
    if (programa != brutos || programa.size() < kLinhas)
        return QStringLiteral("the raw rows differ from the program's (%1 against %2 rows)")
            .arg(brutos.size())
            .arg(programa.size());
    return QStringLiteral("%1 rows, the same").arg(programa.size());
}

// The raw discount reads give the program's answer; the answer, or a
// message.
QString verificaDescontos(Engine &e)
{
    Session::instance().connPrincipal = e.conn;
    const Desconto programa = descontoPrograma();
    BrutoDescontos b(*e.conn);
    falha.clear();
    Desconto bruto;
    if (!descontoBruto(b, &bruto))
        return QStringLiteral("the raw reads failed: ") + falha;
    if (bruto.texto() != programa.texto())
        return QStringLiteral("the raw answer %1 differs from the program's %2").arg(bruto.texto(), programa.texto());
    return programa.texto() + QStringLiteral(", the same");
}

} // namespace

// Registers one run for each engine. Real time is measured because PostgreSQL works in a process
// of its own, whose work this process's CPU time would leave out. The macro ends without a
// semicolon so that more settings can be chained to it.
#define WK_PRICING_BENCH(fn, name) \
    BENCHMARK(fn)->Name(name)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
WK_PRICING_BENCH(taxesProgram, "Taxes/Program");
WK_PRICING_BENCH(taxesRaw, "Taxes/Raw");
// The later Unit replaces the macro's milliseconds for this pair.
WK_PRICING_BENCH(discountsProgram, "Discounts/Program")->Unit(benchmark::kMicrosecond);
WK_PRICING_BENCH(discountsRaw, "Discounts/Raw")->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Session &s = Session::instance();
    // The raw statements bind kUtilizador themselves. The session has to hold the same user for
    // the Utilizador column to agree between the two sides.
    s.strCodigoUtilizador = kUtilizador;
    bench::Engines<Engine> motores(engines, QStringLiteral("wkpricingbench"));
    std::printf("%s; a supplier document of %d lines\n", motores.estado().constData(), kLinhas);
    const char *const engineNames[] = {"sqlite", "postgres"};
    for (int engine = 0; engine < 2; ++engine) {
        // An engine that is not available is passed over, so the checks do not run without a
        // connection.
        if (!engines[engine]->ready())
            continue;
        // The outcome is printed and the benchmarks run whatever it says; the ratios compare like
        // with like only when this line ends in "the same".
        std::printf("%s: the raw taxes against the program's: %s\n", engineNames[engine],
                    qPrintable(verificaImpostos(*engines[engine])));
        std::printf("%s: the raw discounts against the program's: %s\n", engineNames[engine],
                    qPrintable(verificaDescontos(*engines[engine])));
    }
    std::printf("targets: Taxes/Program within 1.5x of Taxes/Raw, Discounts/Program within 2x of Discounts/Raw\n");
    RatioReporter reporter("Each routine's time over its raw statements'",
                           RatioReporter::perEngine({{"Taxes", "Taxes/Program", "Taxes/Raw", 1.5},
                                                     {"Discounts", "Discounts/Program", "Discounts/Raw", 2.0}}));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The session still holds the connection of the last engine used. It lets go of it here,
    // before motores closes the engines.
    Session::instance().connPrincipal.reset();
    motores.close();
    return 0;
}
