// The save of a product line on a provisions delivery guide of 200 lines, on
// the embedded server (SQLite) and, when the test cluster's variables
// WK_TEST_PG_* are set, on PostgreSQL, in a company made by the program's
// own schema:
//
// Line/Program: MovProGeneros::Grava, as "&Gravar" of the line dialog runs it
// on a stored guide: one transaction with the numbering lock, the header
// check, the VAT code's rate, the server's time, the line's insert and the
// guide's totals recomputed from its 201 lines (Generos::RecalculaGuia).
//
// Line/Raw: the same statements, with the same texts, in the same order on
// the same connection, each prepared once straight through QtSql and run
// with bound values, the totals worked out inline the same way.
//
// The line a run adds is deleted after it, outside the timing, so the guide
// keeps its 200 lines. Target: within 2x of the raw save; the ratios are
// printed at the end. Before the runs both sides save a line on twin guides
// and must leave the same totals. Run repetitions, interleaved, e.g.
//   provisions_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//                    --benchmark_report_aggregates_only=true
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "RawRounding.h"
#include "RawStatement.h"
#include "app/CompanySchema.h"
#include "common/CurrencyRounding.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "provisions/GuiaGeneros.h"
#include "provisions/MovProGeneros.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDate>
#include <QSqlQuery>

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

constexpr int kLinhas = 200;
const QString kGuiaPrograma = QStringLiteral("00000001");
const QString kGuiaBruto = QStringLiteral("00000002");
const QString kGuiaVerifica = QStringLiteral("00000003");
const QString kGuiaVerificaBruto = QStringLiteral("00000004");
const QString kCliente = QStringLiteral("0000000001");
const QDate kData(2026, 3, 14);

struct Engine : bench::BenchEngine
{
    bool fill()
    {
        if (!CompanySchema::create(*conn, CompanySchema::initialRows(QStringLiteral("BNCH"), QStringLiteral("Bench"),
                                                                     QStringLiteral("2026"),
                                                                     CompanySchema::versionText())))
            return false;
        bool ok = conn->beginTrans();
        for (const QString &numero : {kGuiaPrograma, kGuiaBruto, kGuiaVerifica, kGuiaVerificaBruto})
            ok = ok && guia(numero);
        return ok && conn->commitTrans() && conn->execute(QStringLiteral("ANALYZE"));
    }

    // A stored guide of 200 lines of prices with up to four decimals.
    bool guia(const QString &numero)
    {
        bool ok = conn->execute(QStringLiteral("INSERT INTO MovGeneros (Numero, Cliente, Data, Utilizador) "
                                               "VALUES (?, ?, '2026-03-14', '01')"),
                                {numero, kCliente});
        for (int i = 0; ok && i < kLinhas; ++i) {
            const Money preco = Money::fromRaw(12345 + qint64(i) * 1731);
            ok = conn->execute(QStringLiteral("INSERT INTO MovProGeneros (Numero, Data, Produto, Descricao, "
                                              "DescricaoIngles, Unidade, Quantidade, PrecoCompra, Margem, PrecoVenda, "
                                              "IVATabela, IVATaxa, Utilizador) VALUES (?, '2026-03-14', ?, ?, ?, 'KG', "
                                              "?, ?, ?, ?, '01', ?, '01')"),
                               {numero, QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')),
                                QStringLiteral("Produto alimentar %1").arg(i), QStringLiteral("Food item %1").arg(i),
                                QVariant::fromValue(Money::fromRaw(15000 + qint64(i % 7) * 2500)),
                                QVariant::fromValue(preco), QVariant::fromValue(Money(25)),
                                QVariant::fromValue(preco * Money::fromRaw(12500)),
                                QVariant::fromValue(Money(i % 3 == 0 ? 6 : 23))});
        }
        return ok;
    }

    // Deletes the lines the runs added, leaving the guide's 200.
    bool repoe(const QString &numero)
    {
        return conn->execute(QStringLiteral("DELETE FROM MovProGeneros WHERE Numero = ? AND Produto = 'ARROZ'"),
                             {numero});
    }
};

Engine *engines[2] = {nullptr, nullptr};

Engine *engine(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    if (!e)
        return nullptr;
    Orbo::connPrincipal() = e->conn;
    return e;
}

MovProGeneros::Linha linha()
{
    MovProGeneros::Linha l;
    l.Produto = QStringLiteral("ARROZ");
    l.Descricao = QStringLiteral("Arroz Agulha");
    l.DescricaoIngles = QStringLiteral("Long grain rice");
    l.Unidade = QStringLiteral("KG");
    l.Quantidade = Money::fromRaw(15000);
    l.PrecoCompra = Money::fromRaw(10100);
    l.Margem = Money(25);
    l.PrecoVenda = Money::fromRaw(12600);
    l.IVATabela = QStringLiteral("01");
    return l;
}

bool gravaPrograma(const QString &numero, QString *erro)
{
    const MovProGeneros::Gravacao g =
        MovProGeneros::Grava(GuiaGeneros{numero, kCliente, kData}, false, linha(), QStringLiteral("01"));
    if (!g.Gravada && erro)
        *erro = g.Erro.description();
    return g.Gravada;
}

void programa(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    for (auto _ : state) {
        QString erro;
        if (!gravaPrograma(kGuiaPrograma, &erro)) {
            state.SkipWithError(qPrintable(QStringLiteral("the save failed: ") + erro));
            break;
        }
        state.PauseTiming();
        const bool reposta = e->repoe(kGuiaPrograma);
        state.ResumeTiming();
        if (!reposta) {
            state.SkipWithError("the guide was not put back");
            break;
        }
    }
}

// The save's statements, with the texts the program runs, each prepared once.
struct Bruto
{
    explicit Bruto(Connection &conn)
        : db(conn.sqlDatabase()), d(conn.dialect()),
          trava(db, QStringLiteral("UPDATE LockCli SET Tmp=1")),
          cabecalho(db, QStringLiteral("SELECT NumRegisto FROM MovGeneros WHERE Numero = ?")),
          taxa(db, QStringLiteral("Select Taxa from TabIva where Codigo=?")),
          agora(db, QStringLiteral("SELECT %1 AS MDataSys").arg(d.currentDateTime())),
          insere(db, QStringLiteral("INSERT INTO MovProGeneros (Numero, Data, Produto, Descricao, DescricaoIngles, "
                                    "Unidade, Quantidade, PrecoCompra, Margem, PrecoVenda, IVATabela, IVATaxa, "
                                    "Utilizador, DataSys) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")),
          linhas(db, QStringLiteral("SELECT PrecoVenda, Quantidade, IVATaxa FROM MovProGeneros WHERE Numero = ?")),
          totais(db, QStringLiteral("UPDATE MovGeneros SET Iliquido = ?, Desconto = ?, IVA = ?, TotalDoc = ? "
                                    "WHERE NumRegisto = (SELECT MIN(NumRegisto) FROM MovGeneros WHERE Numero = ?)"))
    {
    }

    QSqlDatabase db;
    const SqlDialect &d;
    bench::RawStatement trava, cabecalho, taxa, agora, insere, linhas, totais;
};

using bench::arredondado;
using bench::corre;
using Wide = __int128;

bool gravaBruto(Bruto &b, const QString &numero)
{
    const SqlDialect &d = b.d;
    const MovProGeneros::Linha l = linha();
    const QString data = QStringLiteral("2026-03-14");
    bool ok = bench::direto(b.db, d.beginTransactionSql()) && corre(b.trava, {});
    ok = ok && bench::le(b.cabecalho, {numero});
    QVariant taxa, agora;
    ok = ok && bench::le(b.taxa, {l.IVATabela}, &taxa) && bench::le(b.agora, {}, &agora);
    ok = ok && corre(b.insere, {numero, data, l.Produto, l.Descricao, l.DescricaoIngles, l.Unidade,
                                d.toDb(QVariant::fromValue(l.Quantidade)), d.toDb(QVariant::fromValue(l.PrecoCompra)),
                                d.toDb(QVariant::fromValue(l.Margem)), d.toDb(QVariant::fromValue(l.PrecoVenda)),
                                l.IVATabela, d.toDb(QVariant::fromValue(d.moneyFromDb(taxa))), QStringLiteral("01"),
                                d.toDb(d.dateTimeFromDb(agora))});
    // The totals from every line, as the recomputation works them out.
    Money liquido, iva, bruto;
    ok = ok && bench::executa(b.linhas, {numero});
    while (ok && b.linhas.q.next()) {
        const Money preco = d.moneyFromDb(b.linhas.q.value(0));
        const Money quantidade = d.moneyFromDb(b.linhas.q.value(1));
        const Money taxaLinha = d.moneyFromDb(b.linhas.q.value(2));
        const Wide produto = Wide(preco.raw()) * quantidade.raw();
        const Money linhaLiquido = arredondado(produto, Money::kScale);
        const Money linhaIva = arredondado(produto * taxaLinha.raw(), Wide(Money::kScale) * Money::kScale * 100);
        liquido += linhaLiquido;
        iva += linhaIva;
        bruto += linhaLiquido + linhaIva;
    }
    b.linhas.q.finish();
    const auto arredonda = [&d](Money valor) {
        return d.toDb(QVariant::fromValue(CurrencyRounding::round(valor, 2, 1)));
    };
    ok = ok && corre(b.totais, {arredonda(liquido), arredonda(Money()), arredonda(iva), arredonda(bruto), numero});
    if (!ok || !bench::direto(b.db, QStringLiteral("COMMIT"))) {
        bench::direto(b.db, QStringLiteral("ROLLBACK"));
        return false;
    }
    return true;
}

void bruto(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    Bruto b(*e->conn);
    for (auto _ : state) {
        if (!gravaBruto(b, kGuiaBruto)) {
            state.SkipWithError(qPrintable(QStringLiteral("the raw save failed: ") + bench::falha));
            break;
        }
        state.PauseTiming();
        const bool reposta = e->repoe(kGuiaBruto);
        state.ResumeTiming();
        if (!reposta) {
            state.SkipWithError("the guide was not put back");
            break;
        }
    }
}

// Both sides save a line on twin guides: the same totals, or the runs would
// compare different work.
bool mesmosTotais(Engine &e, const char *nome)
{
    Orbo::connPrincipal() = e.conn;
    QString erro;
    if (!gravaPrograma(kGuiaVerifica, &erro)) {
        std::fprintf(stderr, "%s: the save failed: %s\n", nome, qPrintable(erro));
        return false;
    }
    Bruto b(*e.conn);
    if (!gravaBruto(b, kGuiaVerificaBruto)) {
        std::fprintf(stderr, "%s: the raw save failed: %s\n", nome, qPrintable(bench::falha));
        return false;
    }
    const auto totais = [&e](const QString &numero) {
        QSqlQuery q(e.conn->sqlDatabase());
        q.prepare(QStringLiteral("SELECT Iliquido, Desconto, IVA, TotalDoc FROM MovGeneros WHERE Numero = ?"));
        q.addBindValue(numero);
        QStringList valores;
        if (q.exec() && q.next()) {
            for (int i = 0; i < 4; ++i)
                valores << e.conn->dialect().moneyFromDb(q.value(i)).toString();
        }
        return valores.join(u'|');
    };
    const QString programa = totais(kGuiaVerifica), bruto = totais(kGuiaVerificaBruto);
    std::printf("%s: totals of a 201-line guide: %s (program), %s (raw)\n", nome, qPrintable(programa),
                qPrintable(bruto));
    return !programa.isEmpty() && programa == bruto;
}

} // namespace

#define WK_PROVISIONS_BENCH(fn, name) BENCHMARK(fn)->Name(name)->Unit(benchmark::kMicrosecond)->UseRealTime()
WK_PROVISIONS_BENCH(programa, "Line/Program")->Arg(0)->Arg(1);
WK_PROVISIONS_BENCH(bruto, "Line/Raw")->Arg(0)->Arg(1);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Session &s = Session::instance();
    s.strCodigoUtilizador = QStringLiteral("01");
    s.lngCasasDecimais = 2;
    bench::Engines<Engine> motores(engines, QStringLiteral("wkprovisionsbench"));
    std::printf("%s; a guide of %d lines\n", motores.estado().constData(), kLinhas);
    for (Engine *e : engines) {
        if (e->ready() && !mesmosTotais(*e, e == engines[0] ? "sqlite" : "postgres")) {
            std::fprintf(stderr, "the program's save and the raw one differ\n");
            return 1;
        }
    }
    std::printf("target: Line/Program within 2x of Line/Raw\n");
    RatioReporter reporter("The line's save over the raw statements'",
                           RatioReporter::perEngine({{"Line", "Line/Program", "Line/Raw", 2.0}}));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Orbo::connPrincipal().reset();
    motores.close();
    return 0;
}
