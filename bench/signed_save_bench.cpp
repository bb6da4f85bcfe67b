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
// SignedSave/Raw: the same statements, each prepared once straight through
// QSqlQuery, plus EVP_DigestSign (SHA-1, PKCS #1 v1.5) with a key loaded once.
//
// Target: within 2x of the raw save; the ratios are printed at the end.
#include "BenchDatabase.h"
#include "BenchEngine.h"
#include "RatioReporter.h"
#include "RawStatement.h"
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

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <cstdio>
#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace wk;

constexpr int kOutros = 10000;
const QString kAno = QStringLiteral("2026");
const QString kData = QStringLiteral("2026-03-15");

// The installation's key, made once: the OpenSSL key for the raw side and
// the key file (0600) the program reads, named by the settings.
struct Chave
{
    EVP_PKEY *pkey = nullptr;
    QTemporaryDir pasta;

    bool faz()
    {
        pkey = EVP_RSA_gen(1024);
        if (!pkey || !pasta.isValid())
            return false;
        const char *nomes[] = {OSSL_PKEY_PARAM_RSA_N,           OSSL_PKEY_PARAM_RSA_E,
                               OSSL_PKEY_PARAM_RSA_FACTOR1,     OSSL_PKEY_PARAM_RSA_FACTOR2,
                               OSSL_PKEY_PARAM_RSA_EXPONENT1,   OSSL_PKEY_PARAM_RSA_EXPONENT2,
                               OSSL_PKEY_PARAM_RSA_COEFFICIENT1, OSSL_PKEY_PARAM_RSA_D};
        QByteArray linhas;
        for (const char *nome : nomes) {
            BIGNUM *bn = nullptr;
            if (EVP_PKEY_get_bn_param(pkey, nome, &bn) != 1)
                return false;
            QByteArray bytes(BN_num_bytes(bn), '\0');
            BN_bn2bin(bn, reinterpret_cast<unsigned char *>(bytes.data()));
            BN_clear_free(bn);
            linhas += bytes.toBase64() + '\n';
        }
        SettingsStore::setRootFolder(pasta.path());
        const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("assinatura.chave"));
        QFile ficheiro(caminho);
        if (!ficheiro.open(QIODevice::WriteOnly))
            return false;
        ::chmod(QFile::encodeName(caminho).constData(), 0600);
        ficheiro.write(linhas);
        ficheiro.close();
        return SettingsStore::setValue(SettingsStore::kProgramArea, ChaveAssinatura::kSeccao, ChaveAssinatura::kNome,
                                       caminho);
    }

    QString assina(const QString &texto) const
    {
        const QByteArray dados = texto.toUtf8();
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        QByteArray assinatura(EVP_PKEY_get_size(pkey), '\0');
        size_t tamanho = size_t(assinatura.size());
        const bool ok = EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, pkey) == 1
                        && EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(assinatura.data()), &tamanho,
                                          reinterpret_cast<const unsigned char *>(dados.constData()),
                                          size_t(dados.size()))
                               == 1;
        EVP_MD_CTX_free(ctx);
        return ok ? QString::fromLatin1(assinatura.left(qsizetype(tamanho)).toBase64()) : QString();
    }
};

Chave chave;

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

using Raw = bench::RawStatement;

void bruto(benchmark::State &state)
{
    Engine *e = engine(state);
    if (!e)
        return;
    Connection &conn = *e->conn;
    const SqlDialect &dialect = conn.dialect();
    QSqlDatabase db = conn.sqlDatabase();
    const QString tipo = QStringLiteral("FR");
    QSqlQuery comeca(db), confirma(db);
    QSqlQuery trava(db);
    trava.prepare(QStringLiteral("UPDATE LockCli SET Tmp=1"));
    Raw maior(db, kMaior);
    Raw agora(db, QStringLiteral("SELECT %1 AS MDataSys").arg(dialect.currentDateTime()));
    Raw controlo(db, QStringLiteral("SELECT ControloHash FROM TabTipoMov WHERE Codigo = ?"));
    Raw copia(db, QStringLiteral("SELECT CopiaDocumentoOriginal FROM TabTipoMov WHERE Codigo = ?"));
    Raw antes2011(db, QStringLiteral("SELECT ActivaHashAntes2011 FROM ParamGeral"));
    Raw modulo(db, QStringLiteral("SELECT Modulo FROM TabTipoMov WHERE Codigo = ?"));
    Raw ultimaData(db, dialect.firstRows(
                           QStringLiteral("SELECT Data FROM MovCliente WHERE Tipo = ? AND Ano = ? ORDER BY Data DESC"), 1));
    Raw acima(db, dialect.firstRows(QStringLiteral("SELECT Numero FROM MovCliente WHERE Tipo = ? AND Ano = ?"
                                                   " AND Numero > ? ORDER BY Numero DESC"),
                                    1));
    Raw anterior(db, dialect.firstRows(QStringLiteral("SELECT Hash FROM MovCliente WHERE Tipo = ? AND Ano = ?"
                                                      " AND Numero < ? ORDER BY Numero DESC"),
                                       1));
    QSqlQuery insere(db);
    insere.prepare(kInsert);
    for (auto _ : state) {
        bool ok = comeca.exec(dialect.beginTransactionSql());
        ok = ok && trava.exec();
        trava.finish();
        const bool temMaior = ok && maior.first({tipo, kAno});
        ok = ok && maior.q.isActive();
        const QString numero = Engine::numero(temMaior ? maior.value(0).toString().toLongLong() + 1 : 1);
        maior.release();
        ok = ok && agora.first({});
        const QDateTime dataSys = dialect.dateTimeFromDb(agora.value(0));
        agora.release();
        for (Raw *r : {&controlo, &copia, &modulo}) {
            ok = ok && r->first({tipo});
            r->release();
        }
        ok = ok && antes2011.first({});
        antes2011.release();
        ok = ok && trava.exec();
        trava.finish();
        // Reads that may find no row: only a failure counts.
        ultimaData.first({tipo, kAno});
        ok = ok && ultimaData.q.isActive();
        ultimaData.release();
        acima.first({tipo, kAno, numero});
        ok = ok && acima.q.isActive();
        acima.release();
        const QString hashAnterior = anterior.first({tipo, kAno, numero}) ? anterior.value(0).toString() : QString();
        ok = ok && anterior.q.isActive();
        anterior.release();
        const QString texto = kData + u';' + DateText::toSignature(dataSys) + u';' + tipo + u' ' + kAno + u'/'
                              + numero + u';' + NumberText::format(Money(1234), 2, false) + u';' + hashAnterior;
        const QString hash = chave.assina(texto);
        const QString nota = QString(hash.at(0)) + hash.at(10) + hash.at(20) + hash.at(30)
                             + QStringLiteral("-Processado por Programa Certificado nº 0000/DGCI");
        const QVariantList valores{tipo, numero, kAno, kData, dialect.toDb(dataSys), dialect.toDb(QVariant::fromValue(Money(1234))),
                                   hash, 1, nota};
        for (int i = 0; i < valores.size(); ++i)
            insere.bindValue(i, valores.at(i));
        ok = ok && insere.exec();
        insere.finish();
        if (!ok || !confirma.exec(QStringLiteral("COMMIT"))) {
            state.SkipWithError("the raw save failed");
            break;
        }
    }
}

} // namespace

#define WK_CERTIFY_BENCH(fn, name) \
    BENCHMARK(fn)->Name(name)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->UseRealTime()
WK_CERTIFY_BENCH(programa, "SignedSave/Program");
WK_CERTIFY_BENCH(bruto, "SignedSave/Raw");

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
    std::vector<RatioReporter::Pair> pairs;
    const char *const engineNames[] = {"sqlite", "postgres"};
    for (int engine = 0; engine < 2; ++engine) {
        const std::string suffix = '/' + std::to_string(engine);
        pairs.push_back({std::string(engineNames[engine]) + " SignedSave", "SignedSave/Program" + suffix,
                         "SignedSave/Raw" + suffix, 2.0});
    }
    RatioReporter reporter("The signed save's time over the raw statements and signature's", std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    Session::instance().connPrincipal.reset();
    sqlite->close();
    postgres->close();
    EVP_PKEY_free(chave.pkey);
    return 0;
}
