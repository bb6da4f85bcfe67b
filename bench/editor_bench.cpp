// The code-table editors' save (TabelaEditorDados::Grava, the data code of
// "&Gravar", no window) on a ship table of 10,000 rows, on the embedded
// server (SQLite) and, when the test cluster's variables WK_TEST_PG_* are
// set, on PostgreSQL, beside the same statements run straight through
// QSqlQuery, each prepared once and run again with new values.
//
// The ships live in a company made by the program's schema (CompanySchema,
// with its starting rows: the numbering lock's row, the supervisor's
// settings), so the save finds every table it touches as a company has it.
//
// Save/Alterar/*: a ship taken in turn over the table is saved again (its
// row found by code and rewritten). Save/Adicionar/*: a new code is saved
// (added). Raw: the save's statements in its transaction — BEGIN; adding,
// the numbering lock (UPDATE LockCli) and the row holding the code; the
// server's time; changing, the row holding the code; the UPDATE or INSERT
// of every column with the user and the time; then the general log's (the
// user's switch in UtilConfGeral, the server's time, the INSERT into LogGeral
// that MeteNoLogGeral makes; the switch's read and the INSERT each under a
// savepoint, as either may fail without ending the save); COMMIT.
// A new code is one the table has never held (see Navio).
//
// Target: each save within 2x of its raw statements; the ratios are printed
// at the end.
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "agency/TabelaEditorDados.h"
#include "app/CompanySchema.h"
#include "certify/LogGeral.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

constexpr int kNavios = 10000;
const QString kCaption = QStringLiteral("Tabela de Navios");

QString codigo(qint64 i)
{
    return EDiv::Zerar(QString::number(i + 1), 5);
}

struct Engine : bench::BenchEngine
{
    bool fill()
    {
        if (!CompanySchema::create(*conn, CompanySchema::initialRows(QStringLiteral("BNCH"), QStringLiteral("Bench"),
                                                                     QStringLiteral("2026"),
                                                                     CompanySchema::versionText())))
            return false;
        conn->beginTrans();
        const QString navio = QStringLiteral(
            "INSERT INTO NavlorNavios (Codigo, Descricao, Morada, Local, CodPostal, Comandante, Armador, Porto, "
            "Tonelagem, CallSign, Observa, Utilizador) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (int i = 0; i < kNavios; ++i)
            conn->execute(navio, {codigo(i), QStringLiteral("Navio %1").arg(i), QStringLiteral("Doca %1").arg(i % 50),
                                  QStringLiteral("Lisboa"), QStringLiteral("1000-001"), QStringLiteral("Comandante"),
                                  QStringLiteral("Armador %1").arg(i % 300), QStringLiteral("Lisboa"),
                                  QVariant::fromValue(Money::fromRaw(10000000 + i)), QStringLiteral("CS%1").arg(i),
                                  QString(), QStringLiteral("01")});
        return conn->commitTrans() && conn->execute(QStringLiteral("ANALYZE"));
    }

};

std::unique_ptr<Engine> make(bool postgres)
{
    return bench::makeEngine<Engine>(postgres, QStringLiteral("wkeditorbench"));
}

Engine *engines[2] = {nullptr, nullptr};

Engine *engine(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    if (!e)
        return nullptr;
    Session &s = Session::instance();
    s.connPrincipal = e->conn;
    s.strCodigoUtilizador = QString::fromLatin1(CompanySchema::kSupervisorCode);
    return e;
}

// The record fields of a ship after its name, as the ship editor gives them.
QList<TabelaEditorDados::Campo> campos(qint64 i)
{
    return {{QStringLiteral("Morada"), QStringLiteral("Doca %1").arg(i % 50)},
            {QStringLiteral("Local"), QStringLiteral("Lisboa")},
            {QStringLiteral("CodPostal"), QStringLiteral("1000-001")},
            {QStringLiteral("Comandante"), QStringLiteral("Comandante")},
            {QStringLiteral("Armador"), QStringLiteral("Armador %1").arg(i % 300)},
            {QStringLiteral("Porto"), QStringLiteral("Leixões")},
            {QStringLiteral("Tonelagem"), QVariant::fromValue(Money::fromRaw(20000000 + i))},
            {QStringLiteral("CallSign"), QStringLiteral("CS%1").arg(i)},
            {QStringLiteral("Observa"), QStringLiteral("Observação %1").arg(i)}};
}

// The ship a save writes: one of the table taken in turn, or a new one
// whose code (a letter and four base-36 digits, apart from the table's
// numeric codes) neither side has added before, so every add inserts a code
// the table has never held, as the editor's adds do.
struct Navio
{
    qint64 n;
    QString codigo;
    QString nome;
};

Navio proximo(benchmark::State &state, bool novo)
{
    static qint64 seguinte[2][2] = {};
    const qint64 k = seguinte[novo ? 1 : 0][state.range(0)]++;
    if (!novo) {
        const qint64 n = (k * 7919) % kNavios;
        return {n, codigo(n), QStringLiteral("Navio %1").arg(n)};
    }
    const QString cod = QLatin1Char('N') + QString::number(k, 36).toUpper().rightJustified(4, QLatin1Char('0'));
    return {kNavios + k, cod, QStringLiteral("Navio ") + cod};
}

void grava(benchmark::State &state, bool novo)
{
    if (!engine(state))
        return;
    TabelaEditorDados dados(QStringLiteral("NavlorNavios"), kCaption);
    const QString modo = novo ? QStringLiteral("N") : QStringLiteral("A");
    for (auto _ : state) {
        const Navio navio = proximo(state, novo);
        if (!dados.Grava(modo, navio.codigo, navio.nome, campos(navio.n))) {
            state.SkipWithError(dados.ultimoErro().description().toStdString().c_str());
            break;
        }
    }
}

// A statement prepared once, run again with new values, each stored as the
// engine stores it (SqlDialect::toDb, as the data layer binds them).
struct Raw
{
    const SqlDialect &dialect;
    QSqlQuery q;
    bool prepared = false;

    Raw(const SqlDialect &d, const QSqlDatabase &db, const QString &sql) : dialect(d), q(db)
    {
        q.setForwardOnly(true);
        prepared = q.prepare(sql);
    }
    bool run(const QVariantList &values)
    {
        if (!prepared)
            return false;
        q.finish();
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, dialect.toDb(values.at(i)));
        return q.exec();
    }
    // Runs it and reads the first row's first value (invalid when none).
    QVariant first(const QVariantList &values)
    {
        QVariant v;
        if (run(values) && q.next())
            v = q.value(0);
        q.finish();
        return v;
    }
};

// A statement run as it is, unprepared, as the data layer runs transaction
// control.
bool plain(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql);
}

void gravaRaw(benchmark::State &state, bool novo)
{
    Engine *e = engine(state);
    if (!e)
        return;
    Connection &conn = *e->conn;
    const SqlDialect &dialect = conn.dialect();
    const QSqlDatabase db = conn.sqlDatabase();
    const QString colunas =
        QStringLiteral("Descricao,Morada,Local,CodPostal,Comandante,Armador,Porto,Tonelagem,CallSign,Observa,"
                       "Utilizador,DataSys");
    Raw bloqueio(dialect, db, QStringLiteral("UPDATE LockCli SET Tmp=1"));
    Raw procura(dialect, db, QStringLiteral("SELECT NumRegisto FROM NavlorNavios WHERE Codigo = ?"));
    Raw hora(dialect, db, QStringLiteral("SELECT %1 AS MDataSys").arg(dialect.currentDateTime()));
    Raw altera(dialect, db, QStringLiteral("UPDATE NavlorNavios SET Descricao = ?,Morada = ?,Local = ?,CodPostal = ?,"
                                  "Comandante = ?,Armador = ?,Porto = ?,Tonelagem = ?,CallSign = ?,Observa = ?,"
                                  "Utilizador = ?,DataSys = ? WHERE NumRegisto = ?"));
    Raw adiciona(dialect, db, QStringLiteral("INSERT INTO NavlorNavios (Codigo,%1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)")
                         .arg(colunas));
    Raw activa(dialect, db, QStringLiteral("SELECT ActivaLogGeral FROM UtilConfGeral WHERE Utilizador = ?"));
    Raw log(dialect, db, QStringLiteral("INSERT INTO LogGeral (Utilizador, Modulo, Accao, Observa, Descricao, Valor, Tipo, "
                               "Numero, Ano, Produto, Terceiro, DataSys) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    const QString utilizador = QString::fromLatin1(CompanySchema::kSupervisorCode);
    const QString modo = novo ? QStringLiteral("N") : QStringLiteral("A");
    for (auto _ : state) {
        const Navio navio = proximo(state, novo);
        const QString &cod = navio.codigo;
        const QString &nome = navio.nome;
        bool ok = plain(db, dialect.beginTransactionSql());
        // Adding: under the numbering lock, the code is looked for first.
        QVariant num;
        if (novo) {
            ok = ok && bloqueio.run({});
            num = procura.first({cod});
        }
        const QDateTime agora = dialect.dateTimeFromDb(hora.first({}));
        QVariantList valores{nome};
        for (const TabelaEditorDados::Campo &c : campos(navio.n))
            valores << c.valor;
        valores << utilizador << agora;
        if (novo) {
            valores.prepend(cod);
            ok = ok && !num.isValid() && adiciona.run(valores);
        } else {
            num = procura.first({cod});
            valores << num;
            ok = ok && num.isValid() && altera.run(valores);
        }
        if (!ok) {
            plain(db, QStringLiteral("ROLLBACK"));
            state.SkipWithError("the row was not written");
            break;
        }
        ok = plain(db, QStringLiteral("SAVEPOINT wk_bench"));
        const QVariant chave = activa.first({utilizador});
        benchmark::DoNotOptimize(chave);
        ok = ok && plain(db, QStringLiteral("RELEASE SAVEPOINT wk_bench"));
        const QDateTime agoraLog = dialect.dateTimeFromDb(hora.first({}));
        ok = ok && plain(db, QStringLiteral("SAVEPOINT wk_bench"))
            && log.run({utilizador, QStringLiteral("TB"), modo, nome, kCaption, QVariant::fromValue(Money()), QString(),
                        QString(), QString(), cod, QString(), agoraLog})
            && plain(db, QStringLiteral("RELEASE SAVEPOINT wk_bench")) && plain(db, QStringLiteral("COMMIT"));
        if (!ok) {
            plain(db, QStringLiteral("ROLLBACK"));
            state.SkipWithError("the log entry was not written");
            break;
        }
    }
}

void alterar(benchmark::State &state) { grava(state, false); }
void alterarRaw(benchmark::State &state) { gravaRaw(state, false); }
void adicionar(benchmark::State &state) { grava(state, true); }
void adicionarRaw(benchmark::State &state) { gravaRaw(state, true); }

} // namespace

#define WK_EDITOR_BENCH(fn, name) \
    BENCHMARK(fn)->Name(name)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()
WK_EDITOR_BENCH(alterar, "Save/Alterar");
WK_EDITOR_BENCH(alterarRaw, "Save/AlterarRaw");
WK_EDITOR_BENCH(adicionar, "Save/Adicionar");
WK_EDITOR_BENCH(adicionarRaw, "Save/AdicionarRaw");

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    LogGeral::RegistaProcedimentos();
    std::unique_ptr<Engine> sqlite = make(false);
    std::unique_ptr<Engine> postgres = make(true);
    engines[0] = sqlite.get();
    engines[1] = postgres.get();
    std::printf("engines: 0 = sqlite (%s), 1 = postgres (%s); %d ships\n", sqlite->ready() ? "ready" : "not available",
                postgres->ready() ? "ready" : "not available (WK_TEST_PG_* unset)", kNavios);
    std::printf("targets: Save/* within 2x of their Raw\n");
    RatioReporter reporter("Each save's time over its raw statements'",
                           RatioReporter::perEngine({{"Save/Alterar", "Save/Alterar", "Save/AlterarRaw", 2.0},
                                                     {"Save/Adicionar", "Save/Adicionar", "Save/AdicionarRaw", 2.0}}));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Session::instance().connPrincipal.reset();
    sqlite->close();
    postgres->close();
    return 0;
}
