// The main window's database-version watch, which runs every 10 seconds on
// the UI thread, on the embedded server (SQLite) and, when the test cluster's
// variables WK_TEST_PG_* are set, on PostgreSQL.
//
// VersaoBD/*: MainMod::VigiaVersaoBD, as the watch calls it: the read of
// Actualiza.Versao on the watch's own connection, kept for the session, and
// the comparison.
// VersaoBDRaw/*: the same read and comparison straight through the engine's
// own C library, on a handle kept open with the statement prepared once.
//
// Both sides open their connection once, before the timing (the embedded
// server's login check, a PBKDF2 derivation, or PostgreSQL's SCRAM): that
// fixed cost, the same on both sides, is left out. Target: within 1.5x of the
// raw read, and under 2 ms a check; the ratios are printed at the end.
#include "BenchDatabase.h"
#include "RatioReporter.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/ProgramInfo.h"
#include "platform/TableSpec.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/PasswordHash.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/SqlDialect.h"
#include "startup/MainMod.h"
#include "startup/StartupTables.h"

#include <benchmark/benchmark.h>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QApplication>

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

struct Engine
{
    BenchDatabase db;
    QString code;
    bool ok = false;
};

Engine engines[2];

// The company code whose database name the bench database has.
QString codeOf(const BenchDatabase &db)
{
    return db.database.mid(QStringLiteral("KelmGest").size());
}

bool prepare(Engine &engine, bool postgres)
{
    if (!(postgres ? engine.db.createPostgres(QStringLiteral("kelmgestbnch")) : engine.db.createSqlite()))
        return false;
    Connection conn;
    if (!engine.db.open(conn))
        return false;
    const TableSpec actualiza = StartupTables::actualiza();
    for (const QString &ddl : conn.dialect().createTable(actualiza))
        if (!conn.execute(ddl))
            return false;
    if (!conn.execute(QStringLiteral("INSERT INTO Actualiza (Versao) VALUES (?)"), {ProgramInfo::versionText()}))
        return false;
    engine.code = codeOf(engine.db);
    return true;
}

void useSession(const Engine &engine)
{
    Session &s = Session::instance();
    s.strServidorSQL = engine.db.server;
    s.strLoginSQL = engine.db.login;
    s.strPasswordSQL = engine.db.password;
    s.strTipoAutenticacao = QStringLiteral("SQL");
    s.strCodigoEmpresa = engine.code;
}

void VersaoBD(benchmark::State &state)
{
    Engine &engine = engines[state.range(0)];
    if (!engine.ok) {
        state.SkipWithError("engine not available");
        return;
    }
    useSession(engine);
    // The first check opens the watch's connection, outside the timing.
    int resultado = 0;
    if (!MainMod::VigiaVersaoBD(resultado) || !Session::instance().connVersao) {
        state.SkipWithError("version check failed");
        return;
    }
    for (auto _ : state) {
        resultado = 0;
        const bool equal = MainMod::VigiaVersaoBD(resultado);
        if (!equal || resultado != 1) {
            state.SkipWithError("version check failed");
            return;
        }
    }
    Orbo::Fecha_Conneccao(Session::instance().connVersao);
}

// A handle to the company kept open with the version's read prepared, through
// the engine's own C library; opened with the login check, as the program's
// connection is.
class RawVersion
{
public:
    virtual ~RawVersion() = default;
    virtual bool open(const Engine &engine) = 0;
    // Reads Actualiza.Versao and compares it with the program's.
    virtual bool check() = 0;
};

class RawSqlite : public RawVersion
{
public:
    ~RawSqlite() override
    {
        sqlite3_finalize(m_statement);
        sqlite3_close(m_handle);
    }

    bool open(const Engine &engine) override
    {
        // The login check.
        const QByteArray master =
            (engine.db.server + QStringLiteral("/") + EmbeddedServer::kMasterFileName).toUtf8();
        sqlite3 *handle = nullptr;
        if (sqlite3_open_v2(master.constData(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(handle);
            return false;
        }
        sqlite3_stmt *statement = nullptr;
        bool matches = false;
        if (sqlite3_prepare_v2(handle, "SELECT Sal, Hash, Iteracoes FROM Logins WHERE Nome = ?", -1, &statement,
                               nullptr)
            == SQLITE_OK) {
            const QByteArray login = engine.db.login.toUtf8();
            sqlite3_bind_text(statement, 1, login.constData(), int(login.size()), SQLITE_TRANSIENT);
            if (sqlite3_step(statement) == SQLITE_ROW) {
                const auto blob = [statement](int column) {
                    return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                                      sqlite3_column_bytes(statement, column));
                };
                matches =
                    PasswordHash(blob(0), blob(1), sqlite3_column_int(statement, 2)).matches(engine.db.password);
            }
        }
        sqlite3_finalize(statement);
        sqlite3_close(handle);
        if (!matches)
            return false;

        const QByteArray file =
            (engine.db.server + QStringLiteral("/") + engine.db.database + EmbeddedServer::kDatabaseSuffix).toUtf8();
        return sqlite3_open_v2(file.constData(), &m_handle, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK
            && sqlite3_prepare_v2(m_handle, "SELECT Versao FROM Actualiza", -1, &m_statement, nullptr) == SQLITE_OK;
    }

    bool check() override
    {
        QString versao;
        if (sqlite3_step(m_statement) == SQLITE_ROW)
            versao = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_statement, 0)));
        sqlite3_reset(m_statement);
        return versao == ProgramInfo::versionText();
    }

private:
    sqlite3 *m_handle = nullptr;
    sqlite3_stmt *m_statement = nullptr;
};

class RawPostgres : public RawVersion
{
public:
    ~RawPostgres() override { PQfinish(m_conn); }

    bool open(const Engine &engine) override
    {
        const ServerAddress address = ServerAddress::parse(engine.db.server);
        const QByteArray host = address.host().toUtf8();
        const QByteArray port = QByteArray::number(address.port());
        const QByteArray database = engine.db.database.toLower().toUtf8();
        const QByteArray user = engine.db.login.toLower().toUtf8();
        const QByteArray password = engine.db.password.toUtf8();
        const char *keywords[] = {"host", "port", "dbname", "user", "password", nullptr};
        const char *values[] = {host.constData(), port.constData(), database.constData(), user.constData(),
                                password.constData(), nullptr};
        m_conn = PQconnectdbParams(keywords, values, 0);
        if (PQstatus(m_conn) != CONNECTION_OK)
            return false;
        PGresult *result = PQprepare(m_conn, "versao", "SELECT Versao FROM Actualiza", 0, nullptr);
        const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
        PQclear(result);
        return ok;
    }

    bool check() override
    {
        PGresult *result = PQexecPrepared(m_conn, "versao", 0, nullptr, nullptr, nullptr, 0);
        const bool ok = PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) > 0
            && QString::fromUtf8(PQgetvalue(result, 0, 0)) == ProgramInfo::versionText();
        PQclear(result);
        return ok;
    }

private:
    PGconn *m_conn = nullptr;
};

void VersaoBDRaw(benchmark::State &state)
{
    const int index = int(state.range(0));
    Engine &engine = engines[index];
    if (!engine.ok) {
        state.SkipWithError("engine not available");
        return;
    }
    std::unique_ptr<RawVersion> raw;
    if (index == 0)
        raw = std::make_unique<RawSqlite>();
    else
        raw = std::make_unique<RawPostgres>();
    if (!raw->open(engine)) {
        state.SkipWithError("raw open failed");
        return;
    }
    for (auto _ : state) {
        if (!raw->check()) {
            state.SkipWithError("raw version read failed");
            return;
        }
    }
}

BENCHMARK(VersaoBD)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(VersaoBDRaw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen")
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    engines[0].ok = prepare(engines[0], false);
    engines[1].ok = prepare(engines[1], true);
    std::printf("engines: 0 = sqlite (%s), 1 = postgres (%s)\n", engines[0].ok ? "ready" : "not available",
                engines[1].ok ? "ready" : "not available");
    std::vector<RatioReporter::Pair> pairs{
        {"sqlite version check", "VersaoBD/0", "VersaoBDRaw/0", 1.5},
        {"postgres version check", "VersaoBD/1", "VersaoBDRaw/1", 1.5},
    };
    RatioReporter reporter("The version check's time over the raw read on a kept handle", std::move(pairs));
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    engines[1].db.drop();
    return 0;
}
