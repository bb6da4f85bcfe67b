// A signed save of a customer document, on the embedded server (SQLite) and,
// when the test cluster's variables WK_TEST_PG_* are set, on PostgreSQL:
//
// SignedSave/Program: one transaction as the closing of a document saves it:
// the numbering lock, the next number of the type and year, the server's
// time, Assinatura::GerarAssinatura_bln (mode 1: the type's settings, the
// sequence check, the previous signature, the key file read and the
// signature), the row inserted, the commit. The chain grows by one document
// a run, over 10,000 documents of other types.
//
// SignedSave/Raw: the same statements in the same steps on the same
// connection, straight through the engine's own C library: on SQLite sqlite3
// statements prepared once, values bound (the amount as the scaled 64-bit
// integer the embedded server stores) and stepped; on PostgreSQL libpq
// statements prepared once and run with text values (the amount as NUMERIC
// text); the date and time as each engine stores it. The save: begin, the
// numbering lock, MAX(Numero)+1, the server's time, the type's three reads
// and ParamGeral's, the lock again, the two sequence reads, the previous Hash,
// the text signed by EVP_DigestSign (SHA-1, PKCS #1 v1.5) with a key loaded
// once, the insert, the commit.
//
// Target: within 2x of the raw save; the ratios are printed at the end. The
// machine's load moves single runs a lot: run repetitions, interleaved, e.g.
//   signed_save_bench --benchmark_repetitions=5 --benchmark_enable_random_interleaving=true
//                     --benchmark_report_aggregates_only=true
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "ChaveInstalada.h"
#include "NativeHandles.h"
#include "RatioReporter.h"
#include "certify/Assinatura.h"
#include "certify/CertifyTables.h"
#include "certify/ChaveAssinatura.h"
#include "common/Session.h"
#include "data/DataTables.h"
#include "data/Orbo.h"
#include "platform/DateText.h"
#include "platform/Money.h"
#include "platform/NumberText.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "session/SessionTables.h"
#include "startup/StartupTables.h"
#include "support/ChaveGerada.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <openssl/evp.h>

#include <cstdio>
#include <initializer_list>
#include <memory>
#include <vector>


namespace {

using namespace wk;

constexpr int kOutros = 10000;
const QString kAno = QStringLiteral("2026");
const QString kData = QStringLiteral("2026-03-15");

bench::ChaveInstalada chave;

struct Engine : bench::BenchEngine
{
    bool fill()
    {
        for (const TableSpec &tabela : {CertifyTables::movCliente(), DataTables::tabTipoMov(),
                                        SessionTables::paramGeral(), StartupTables::lockCli()}) {
            for (const QString &statement : conn->dialect().createTable(tabela)) {
                if (!conn->execute(statement))
                    return false;
            }
        }
        bool ok = conn->beginTrans();
        ok = ok && conn->execute(QStringLiteral("INSERT INTO LockCli (Tmp) VALUES (0)"));
        ok = ok && conn->execute(QStringLiteral("INSERT INTO ParamGeral (ActivaHashAntes2011) VALUES (0)"));
        // The program's chain and the raw one: two types of the same settings.
        for (const char *tipo : {"FA", "FR"})
            ok = ok && conn->execute(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Modulo, ControloHash,"
                                                    " CopiaDocumentoOriginal) VALUES (?, 'CL', 1, 0)"),
                                     {QString::fromLatin1(tipo)});
        const QString documento =
            QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Data, TotalDoc) VALUES (?, ?, ?, ?, ?)");
        for (int i = 0; ok && i < kOutros; ++i)
            ok = conn->execute(documento, {QStringLiteral("T%1").arg(i % 20), numero(i / 20 + 1), kAno, kData,
                                           QVariant::fromValue(Money(i))});
        return ok && conn->commitTrans() && conn->execute(QStringLiteral("ANALYZE"));
    }

    static QString numero(qint64 n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }
};

Engine *engines[2] = {nullptr, nullptr};

Engine *engine(benchmark::State &state)
{
    Engine *e = bench::engineOf(engines, state);
    if (!e)
        return nullptr;
    Session::instance().connPrincipal = e->conn;
    return e;
}

const QString kInsert = QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Data, DataSys, TotalDoc, Hash,"
                                       " HashControl, NotaCertificacao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
const QString kMaior = QStringLiteral("SELECT MAX(Numero) FROM MovCliente WHERE Tipo = ? AND Ano = ?");

void programa(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    Connection &conn = *e->conn;
    const QString tipo = QStringLiteral("FA");
    for (auto _ : state) {
        try {
            bool ok = conn.beginTrans() && conn.execute(QStringLiteral("UPDATE LockCli SET Tmp=1"));
            const QString numero = Engine::numero(conn.scalar(kMaior, {tipo, kAno}).toString().toLongLong() + 1);
            const QDateTime dataSys = Orbo::Get_DataSysServer(&conn);
            QString hash, nota;
            int hashControl = 0;
            ok = ok && Assinatura::GerarAssinatura_bln(hash, hashControl, nota, conn, tipo, numero, kData, dataSys,
                                                       Money(1234), QStringLiteral("C"));
            ok = ok && conn.execute(kInsert, {tipo, numero, kAno, kData, dataSys, QVariant::fromValue(Money(1234)), hash,
                                              hashControl, nota});
            if (!ok || !conn.commitTrans()) {
                state.SkipWithError("the signed save failed");
                break;
            }
        } catch (const std::exception &erro) {
            if (conn.inTransaction())
                conn.rollbackTrans();
            state.SkipWithError(erro.what());
            break;
        }
    }
}

// The raw side's statements, the same as the program's save runs, in the
// order it runs them.
struct Statements
{
    QString trava, maior, agora, controlo, copia, modulo, antes2011, ultimaData, acima, anterior;

    explicit Statements(const SqlDialect &dialect)
        : trava(QStringLiteral("UPDATE LockCli SET Tmp=1")),
          maior(kMaior),
          agora(QStringLiteral("SELECT %1 AS MDataSys").arg(dialect.currentDateTime())),
          controlo(QStringLiteral("SELECT ControloHash FROM TabTipoMov WHERE Codigo = ?")),
          copia(QStringLiteral("SELECT CopiaDocumentoOriginal FROM TabTipoMov WHERE Codigo = ?")),
          modulo(QStringLiteral("SELECT Modulo FROM TabTipoMov WHERE Codigo = ?")),
          antes2011(QStringLiteral("SELECT ActivaHashAntes2011 FROM ParamGeral")),
          ultimaData(dialect.firstRows(
              QStringLiteral("SELECT Data FROM MovCliente WHERE Tipo = ? AND Ano = ? ORDER BY Data DESC"), 1)),
          acima(dialect.firstRows(QStringLiteral("SELECT Numero FROM MovCliente WHERE Tipo = ? AND Ano = ?"
                                                 " AND Numero > ? ORDER BY Numero DESC"),
                                  1)),
          anterior(dialect.firstRows(QStringLiteral("SELECT Hash FROM MovCliente WHERE Tipo = ? AND Ano = ?"
                                                    " AND Numero < ? ORDER BY Numero DESC"),
                                     1))
    {
    }
};

// The raw document's chain: the type, its total, and its signature and note
// over the text the program signs.
const QString kTipoBruto = QStringLiteral("FR");
const Money kTotal(1234);

void assinaBruto(const QString &numero, const QDateTime &dataSys, const QString &hashAnterior, QString &hash,
                 QString &nota)
{
    const QString texto = kData + u';' + DateText::toSignature(dataSys) + u';' + kTipoBruto + u' ' + kAno + u'/'
                          + numero + u';' + NumberText::format(kTotal, 2, false) + u';' + hashAnterior;
    hash = chave.assina(texto);
    nota = QString(hash.at(0)) + hash.at(10) + hash.at(20) + hash.at(30)
           + QStringLiteral("-Processado por Programa Certificado nº 0000/DGCI");
}

// A statement prepared once on the sqlite3 handle, bound and stepped anew each
// time.
struct Lite
{
    sqlite3_stmt *stmt = nullptr;

    Lite(sqlite3 *db, const QString &sql)
    {
        const QByteArray utf8 = sql.toUtf8();
        if (sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK)
            stmt = nullptr;
    }
    ~Lite() { sqlite3_finalize(stmt); }
    Lite(const Lite &) = delete;
    Lite &operator=(const Lite &) = delete;

    // Binds texts to its parameters and steps once: SQLITE_ROW, SQLITE_DONE
    // (no row, or a statement done) or the error.
    int step(std::initializer_list<QString> textos = {})
    {
        int i = 0;
        for (const QString &texto : textos)
            bench::bindText16(stmt, ++i, texto);
        return sqlite3_step(stmt);
    }
    // A column of its row as text; a null QString for Null.
    QString text(int column) const
    {
        const void *texto = sqlite3_column_text16(stmt, column);
        return texto ? QString(static_cast<const QChar *>(texto), sqlite3_column_bytes16(stmt, column) / 2) : QString();
    }
    // Done with its row: reset, as the data layer resets a statement once its
    // recordset is read (a statement left unreset keeps SQLite's read
    // transaction open).
    void release() { sqlite3_reset(stmt); }
};

// A read that succeeded, with or without a row.
bool lido(int rc)
{
    return rc == SQLITE_ROW || rc == SQLITE_DONE;
}

void brutoSqlite3(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    sqlite3 *db = bench::sqliteHandle(e->conn->sqlDatabase());
    if (!db) {
        state.SkipWithError("no sqlite3 handle");
        return;
    }
    const SqlDialect &dialect = e->conn->dialect();
    const Statements sql(dialect);
    const QString &tipo = kTipoBruto;
    Lite comeca(db, dialect.beginTransactionSql()), confirma(db, QStringLiteral("COMMIT")),
        desfaz(db, QStringLiteral("ROLLBACK"));
    Lite trava(db, sql.trava), maior(db, sql.maior), agora(db, sql.agora), controlo(db, sql.controlo),
        copia(db, sql.copia), modulo(db, sql.modulo), antes2011(db, sql.antes2011), ultimaData(db, sql.ultimaData),
        acima(db, sql.acima), anterior(db, sql.anterior), insere(db, kInsert);
    for (const Lite *l : {&comeca, &confirma, &desfaz, &trava, &maior, &agora, &controlo, &copia, &modulo, &antes2011,
                          &ultimaData, &acima, &anterior, &insere}) {
        if (!l->stmt) {
            state.SkipWithError("prepare failed");
            return;
        }
    }
    for (auto _ : state) {
        bool ok = comeca.step() == SQLITE_DONE;
        comeca.release();
        ok = ok && trava.step() == SQLITE_DONE;
        trava.release();
        // MAX gives one row, Null when the type has no document yet.
        ok = ok && maior.step({tipo, kAno}) == SQLITE_ROW;
        const QString numero = Engine::numero(ok ? maior.text(0).toLongLong() + 1 : 1);
        maior.release();
        ok = ok && agora.step() == SQLITE_ROW;
        const QDateTime dataSys = ok ? dialect.dateTimeFromDb(agora.text(0)) : QDateTime();
        agora.release();
        for (Lite *l : {&controlo, &copia, &modulo}) {
            ok = ok && l->step({tipo}) == SQLITE_ROW;
            l->release();
        }
        ok = ok && antes2011.step() == SQLITE_ROW;
        antes2011.release();
        ok = ok && trava.step() == SQLITE_DONE;
        trava.release();
        // Reads that may find no row: only a failure counts.
        ok = ok && lido(ultimaData.step({tipo, kAno}));
        ultimaData.release();
        ok = ok && lido(acima.step({tipo, kAno, numero}));
        acima.release();
        const int temAnterior = ok ? anterior.step({tipo, kAno, numero}) : SQLITE_ERROR;
        ok = ok && lido(temAnterior);
        const QString hashAnterior = temAnterior == SQLITE_ROW ? anterior.text(0) : QString();
        anterior.release();
        if (ok) {
            QString hash, nota;
            assinaBruto(numero, dataSys, hashAnterior, hash, nota);
            sqlite3_stmt *s = insere.stmt;
            bench::bindText16(s, 1, tipo);
            bench::bindText16(s, 2, numero);
            bench::bindText16(s, 3, kAno);
            bench::bindText16(s, 4, kData);
            bench::bindText16(s, 5, dialect.toDb(dataSys).toString());
            sqlite3_bind_int64(s, 6, kTotal.raw());
            bench::bindText16(s, 7, hash);
            sqlite3_bind_int(s, 8, 1);
            bench::bindText16(s, 9, nota);
            ok = sqlite3_step(s) == SQLITE_DONE;
            insere.release();
        }
        ok = ok && confirma.step() == SQLITE_DONE;
        confirma.release();
        if (!ok) {
            desfaz.step();
            desfaz.release();
            state.SkipWithError("the raw save failed");
            break;
        }
    }
}

// A statement prepared once through libpq, run anew with text values each
// time.
struct Pq
{
    PGconn *conn;
    QByteArray nome;
    PGresult *resultado = nullptr;

    Pq(PGconn *c, const QString &sql)
        : conn(c), nome(bench::pqPrepare(c, bench::pqNumbered(sql).constData(), int(sql.count(u'?'))))
    {
    }
    ~Pq()
    {
        release();
        bench::pqDeallocate(conn, nome);
    }
    Pq(const Pq &) = delete;
    Pq &operator=(const Pq &) = delete;

    // Runs it with its values (UTF-8 texts); true when it succeeded.
    bool run(std::initializer_list<QByteArray> valores = {})
    {
        release();
        const char *textos[16];
        int n = 0;
        for (const QByteArray &valor : valores)
            textos[n++] = valor.constData();
        resultado = PQexecPrepared(conn, nome.constData(), n, textos, nullptr, nullptr, 0);
        const ExecStatusType estado = PQresultStatus(resultado);
        return estado == PGRES_TUPLES_OK || estado == PGRES_COMMAND_OK;
    }
    // Runs it and finds a row.
    bool first(std::initializer_list<QByteArray> valores = {}) { return run(valores) && PQntuples(resultado) > 0; }
    bool hasRow() const { return resultado && PQntuples(resultado) > 0; }
    // A column of its first row as text; a null QString for Null.
    QString text(int column) const
    {
        return PQgetisnull(resultado, 0, column)
                   ? QString()
                   : QString::fromUtf8(PQgetvalue(resultado, 0, column), PQgetlength(resultado, 0, column));
    }
    void release()
    {
        PQclear(resultado);
        resultado = nullptr;
    }
};

void brutoLibpq(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    PGconn *conn = bench::libpqHandle(e->conn->sqlDatabase());
    if (!conn) {
        state.SkipWithError("no libpq handle");
        return;
    }
    const SqlDialect &dialect = e->conn->dialect();
    const Statements sql(dialect);
    const QByteArray comeca = dialect.beginTransactionSql().toUtf8();
    const QByteArray tipo = kTipoBruto.toUtf8(), ano = kAno.toUtf8(), data = kData.toUtf8();
    Pq trava(conn, sql.trava), maior(conn, sql.maior), agora(conn, sql.agora), controlo(conn, sql.controlo),
        copia(conn, sql.copia), modulo(conn, sql.modulo), antes2011(conn, sql.antes2011),
        ultimaData(conn, sql.ultimaData), acima(conn, sql.acima), anterior(conn, sql.anterior), insere(conn, kInsert);
    for (const Pq *p : {&trava, &maior, &agora, &controlo, &copia, &modulo, &antes2011, &ultimaData, &acima, &anterior,
                        &insere}) {
        if (p->nome.isEmpty()) {
            state.SkipWithError("prepare failed");
            return;
        }
    }
    for (auto _ : state) {
        bool ok = bench::pqRun(conn, comeca.constData());
        ok = ok && trava.run();
        trava.release();
        // MAX gives one row, Null when the type has no document yet.
        ok = ok && maior.first({tipo, ano});
        const QString numero = Engine::numero(ok ? maior.text(0).toLongLong() + 1 : 1);
        maior.release();
        const QByteArray numeroTexto = numero.toUtf8();
        ok = ok && agora.first();
        const QDateTime dataSys = ok ? dialect.dateTimeFromDb(agora.text(0)) : QDateTime();
        agora.release();
        for (Pq *p : {&controlo, &copia, &modulo}) {
            ok = ok && p->first({tipo});
            p->release();
        }
        ok = ok && antes2011.first();
        antes2011.release();
        ok = ok && trava.run();
        trava.release();
        // Reads that may find no row: only a failure counts.
        ok = ok && ultimaData.run({tipo, ano});
        ultimaData.release();
        ok = ok && acima.run({tipo, ano, numeroTexto});
        acima.release();
        ok = ok && anterior.run({tipo, ano, numeroTexto});
        const QString hashAnterior = ok && anterior.hasRow() ? anterior.text(0) : QString();
        anterior.release();
        if (ok) {
            QString hash, nota;
            assinaBruto(numero, dataSys, hashAnterior, hash, nota);
            ok = insere.run({tipo, numeroTexto, ano, data, dialect.toDb(dataSys).toString().toUtf8(),
                             kTotal.toString().toLatin1(), hash.toUtf8(), QByteArrayLiteral("1"), nota.toUtf8()});
            insere.release();
        }
        if (!ok || !bench::pqRun(conn, "COMMIT")) {
            bench::pqRun(conn, "ROLLBACK");
            state.SkipWithError("the raw save failed");
            break;
        }
    }
}

} // namespace

#define WK_CERTIFY_BENCH(fn, name) BENCHMARK(fn)->Name(name)->Unit(benchmark::kMicrosecond)->UseRealTime()
WK_CERTIFY_BENCH(programa, "SignedSave/Program")->Arg(0)->Arg(1);
WK_CERTIFY_BENCH(brutoSqlite3, "SignedSave/Raw")->Arg(0);
WK_CERTIFY_BENCH(brutoLibpq, "SignedSave/Raw")->Arg(1);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (!chave.faz()) {
        std::fprintf(stderr, "the signing key could not be made\n");
        return 1;
    }
    std::unique_ptr<Engine> sqlite = bench::makeEngine<Engine>(false, QStringLiteral("wkcertifybench"));
    std::unique_ptr<Engine> postgres = bench::makeEngine<Engine>(true, QStringLiteral("wkcertifybench"));
    engines[0] = sqlite.get();
    engines[1] = postgres.get();
    std::printf("engines: 0 = sqlite (%s), 1 = postgres (%s); a chain over %d other documents\n",
                sqlite->ready() ? "ready" : "not available",
                postgres->ready() ? "ready" : "not available (WK_TEST_PG_* unset)", kOutros);
    std::printf("target: SignedSave/Program within 2x of SignedSave/Raw\n");
    RatioReporter reporter("The signed save's time over the raw statements and signature's",
                           RatioReporter::perEngine({{"SignedSave", "SignedSave/Program", "SignedSave/Raw", 2.0}}));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Session::instance().connPrincipal.reset();
    sqlite->close();
    postgres->close();
    return 0;
}
