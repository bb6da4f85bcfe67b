// The server catalogue's company-database utilities beside the same work done
// by hand. Run with the test cluster's WK_TEST_PG_* variables set to include
// PostgreSQL; each run is one detach or import, repeated.
//
// Import/Embedded: ServerCatalog::importDatabase of a 200 MB company file
// into a second embedded server, against Import/EmbeddedRaw, QFile::copy of
// the same file. Target: within 1.5x.
//
// Detach/Postgres: ServerCatalog::detachDatabase of a company database
// (about 60 MB of rows), against Detach/PostgresRaw, pg_dump -Fc of it plus
// pg_restore --list of the dump. Target: within 1.3x.
//
// Import/Postgres: ServerCatalog::importDatabase of that dump under a second
// name, against Import/PostgresRaw, createdb plus pg_restore of the same dump.
// Target: within 1.3x.
//
// Between runs (timing paused) the detached company is brought back and the
// imported one removed.
#include "RatioReporter.h"
#include "platform/PrivateFiles.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerCatalog.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdio>
#include <memory>

namespace {

using namespace wk;

// Two fixtures hold what the benchmarks share: one makes a large company file and a second
// embedded server, the other a filled company database on the PostgreSQL cluster. main builds both
// before any benchmark runs and publishes each through a global pointer only when its make
// succeeded, so a benchmark without its fixture skips itself with an error. The benchmarks come in
// pairs, the utility and the same work by hand, under names that main gives the reporter to
// compare. A run has to put back the state the next one starts from.
constexpr qint64 kEmbeddedBytes = 200LL * 1024 * 1024;
constexpr int kPostgresRows = 600000;

// Draws four characters independently from 36, which gives 36^4 = 1679616 codes, so databases left
// by separate runs on one cluster seldom share a name. The length matters: dropImported and close
// get the code back from a database name with right(4).
QString randomCode()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString code;
    for (int i = 0; i < 4; ++i)
        code += QLatin1Char(alphabet[QRandomGenerator::global()->bounded(36)]);
    return code;
}

// ---- embedded ----------------------------------------------------------------

struct Embedded
{
    QTemporaryDir source;  // the folder an import reads
    QTemporaryDir target;  // the second server
    QString login = QStringLiteral("bench");
    // A random 64-bit number in base 36, at most 13 characters. make creates the login and opens
    // the catalogue with this same value.
    QString password = QString::number(QRandomGenerator::global()->generate64(), 36);
    QString name = QStringLiteral("KelmGestBNCH");
    // Declared after the two folders, so it is destroyed before they are deleted.
    ServerCatalog catalog;
    bool ready = false;

    // importDatabase is given the folder and the name, not a path, so the file has to be called
    // after the name.
    QString sourceFile() const { return source.path() + QLatin1Char('/') + name + QStringLiteral(".sqlite"); }
    QString targetFile() const { return target.path() + QLatin1Char('/') + name + QStringLiteral(".sqlite"); }

    // Builds the source file first, then the login and the catalogue on the target folder. Any
    // failure leaves ready false, and main then keeps s_embedded null.
    bool make()
    {
        // A company file of 200 MB: rows of 64 KB.
        Connection file;
        // One transaction spans all the inserts, since SQLite would otherwise commit, and wait for
        // the disk, once per row.
        if (!file.openEmbeddedFile(sourceFile(), true) || !file.execute(QStringLiteral("CREATE TABLE Dados (Bloco BLOB)"))
            || !file.beginTrans())
            return false;
        const QByteArray block(64 * 1024, 'k');
        // 209715200 bytes in blocks of 65536 make 3200 rows. Only the blob bytes are counted, so
        // SQLite's own page overhead comes on top.
        for (qint64 written = 0; written < kEmbeddedBytes; written += block.size()) {
            if (!file.execute(QStringLiteral("INSERT INTO Dados (Bloco) VALUES (?)"), {block}))
                return false;
        }
        if (!file.commitTrans())
            return false;
        // Closed before the benchmarks start, so that they copy a file no connection here still
        // holds open.
        file.close();
        // A result that converts to true ends the set-up here, the reverse of the calls around it,
        // where true means success.
        if (EmbeddedServer(target.path()).createLogin(login, password, true))
            return false;
        ready = catalog.open(target.path(), login, password);
        return ready;
    }
};

Embedded *s_embedded = nullptr;

void importEmbedded(benchmark::State &state)
{
    if (!s_embedded || !s_embedded->ready) {
        state.SkipWithError("embedded server not available");
        return;
    }
    for (auto _ : state) {
        if (!s_embedded->catalog.importDatabase(s_embedded->name, s_embedded->source.path())) {
            state.SkipWithError(qPrintable(s_embedded->catalog.lastError().description()));
            return;
        }
        state.PauseTiming();
        // Removes the imported file so that the next import, and the raw copy after it, start
        // without a target.
        QFile::remove(s_embedded->targetFile());
        state.ResumeTiming();
    }
}

void importEmbeddedRaw(benchmark::State &state)
{
    if (!s_embedded || !s_embedded->ready) {
        state.SkipWithError("embedded server not available");
        return;
    }
    for (auto _ : state) {
        // QFile::copy does not overwrite an existing file, so without the removal below the second
        // iteration would fail.
        if (!QFile::copy(s_embedded->sourceFile(), s_embedded->targetFile())) {
            state.SkipWithError("QFile::copy failed");
            return;
        }
        state.PauseTiming();
        QFile::remove(s_embedded->targetFile());
        state.ResumeTiming();
    }
}

// ---- PostgreSQL --------------------------------------------------------------

struct Postgres
{
    QString server, login, password;
    QString company;  // detached and reattached
    QString imported; // imported and dropped
    QTemporaryDir dataHome;
    QTemporaryDir work;
    // QTemporaryFile creates the file for its owner alone; on Unix libpq ignores a password file
    // that others can read.
    QTemporaryFile passfile;
    ServerCatalog catalog;
    bool ready = false;

    // Creates the company database, fills it and writes the password file. ready is set last, so
    // close does nothing after a set-up that stopped half-way.
    bool make()
    {
        if (qEnvironmentVariableIsEmpty("WK_TEST_PG_HOST"))
            return false;
        // Has to come before the catalogue opens: from here on, code in this process that looks up
        // the data folder through this variable gets the temporary one, and so do the tools, which
        // inherit the environment.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.path()));
        server = qEnvironmentVariable("WK_TEST_PG_HOST") + QLatin1Char(':') + qEnvironmentVariable("WK_TEST_PG_PORT");
        login = qEnvironmentVariable("WK_TEST_PG_ADMIN");
        password = qEnvironmentVariable("WK_TEST_PG_ADMIN_PASSWORD");
        if (!catalog.open(server, login, password))
            return false;
        // Kept apart from the name because createCompanyDatabase takes the bare code, while
        // opening, detaching and reattaching take the full database name.
        const QString code = randomCode();
        company = ServerCatalog::companyDatabaseName(code);
        imported = ServerCatalog::companyDatabaseName(randomCode());
        if (!catalog.createCompanyDatabase(code))
            return false;
        Connection c;
        // The server generates the rows itself, which avoids 600000 round trips. For g = 600000
        // the row holds 'FA 600000', a description of 3 * 23 + 6 = 75 characters and the amount
        // 750000.
        if (!c.open(server, company, login, password)
            || !c.execute(QStringLiteral("CREATE TABLE Movimentos (NumRegisto BIGINT GENERATED ALWAYS AS IDENTITY"
                                         " PRIMARY KEY, Documento TEXT, Descricao TEXT, Valor NUMERIC(19,4))"))
            || !c.execute(QStringLiteral("INSERT INTO Movimentos (Documento, Descricao, Valor)"
                                         " SELECT 'FA ' || g, repeat('Descrição do movimento ', 3) || g, g * 1.25"
                                         " FROM generate_series(1, %1) g")
                              .arg(kPostgresRows)))
            return false;
        c.close();
        // The hand-run tools read the password from a passfile too.
        if (!passfile.open())
            return false;
        // The fields are host, port, database, user and password; the three stars match any server
        // and database, so the one line serves every tool call.
        passfile.write(QStringLiteral("*:*:*:%1:%2\n").arg(login, password).toUtf8());
        // The file stays open, so the line must leave Qt's buffer before another process reads the
        // file by name.
        passfile.flush();
        ready = true;
        return true;
    }

    QString dumpFile() const { return work.path() + QLatin1Char('/') + company.toLower() + QStringLiteral(".dump"); }
    // A folder apart from dumpFile, so the dump the raw detach rewrites never mixes with the one
    // the imports read.
    QString importFolder() const { return work.path() + QStringLiteral("/import"); }

    // Runs one PostgreSQL program to its end and returns true only for a normal exit with code 0;
    // a program that cannot start gives false. The connection goes through the environment, so
    // callers pass just the database and the options.
    bool tool(const QString &program, const QStringList &arguments)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PGHOST"), qEnvironmentVariable("WK_TEST_PG_HOST"));
        env.insert(QStringLiteral("PGPORT"), qEnvironmentVariable("WK_TEST_PG_PORT"));
        env.insert(QStringLiteral("PGUSER"), login);
        env.insert(QStringLiteral("PGPASSFILE"), passfile.fileName());
        QProcess p;
        p.setProcessEnvironment(env);
        p.setStandardOutputFile(QProcess::nullDevice());
        p.start(program, arguments);
        // -1 waits without a time limit, as a dump or restore may outlast the default of 30
        // seconds.
        return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    void dropImported()
    {
        catalog.dropCompanyDatabase(imported.right(4));
    }

    void close()
    {
        if (!ready)
            return;
        // A benchmark may have stopped with the company detached, so it is brought back before the
        // drop. The imported database may be gone already; the results of these calls are not
        // looked at.
        catalog.reattachDatabase(company);
        dropImported();
        catalog.dropCompanyDatabase(company.right(4));
        catalog.close();
    }
};

Postgres *s_postgres = nullptr;

// Callers must return at once on false: SkipWithError only marks the run and does not leave the
// function.
bool postgresReady(benchmark::State &state)
{
    if (s_postgres && s_postgres->ready)
        return true;
    state.SkipWithError("PostgreSQL not available (WK_TEST_PG_* unset)");
    return false;
}

void detachPostgres(benchmark::State &state)
{
    if (!postgresReady(state))
        return;
    for (auto _ : state) {
        if (!s_postgres->catalog.detachDatabase(s_postgres->company)) {
            state.SkipWithError(qPrintable(s_postgres->catalog.lastError().description()));
            return;
        }
        state.PauseTiming();
        // The next iteration needs the company attached, and so do detachPostgresRaw and
        // prepareImport, which dump it with pg_dump.
        s_postgres->catalog.reattachDatabase(s_postgres->company);
        state.ResumeTiming();
    }
}

void detachPostgresRaw(benchmark::State &state)
{
    if (!postgresReady(state))
        return;
    const QString database = ServerAddress::postgresDatabaseName(s_postgres->company);
    for (auto _ : state) {
        // pg_dump overwrites the file of the iteration before, so nothing has to be cleaned up
        // between runs.
        if (!s_postgres->tool(QStringLiteral("pg_dump"),
                              {QStringLiteral("-Fc"), QStringLiteral("-f"), s_postgres->dumpFile(), database})
            || !s_postgres->tool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), s_postgres->dumpFile()})) {
            state.SkipWithError("pg_dump or pg_restore failed");
            return;
        }
    }
}

// The dump both imports read, under the imported name.
bool prepareImport(benchmark::State &state)
{
    QDir().mkpath(s_postgres->importFolder());
    // The contents come from the company but the file carries the imported name, because
    // importDatabase is asked for that name in this folder.
    const QString dump = s_postgres->importFolder() + QLatin1Char('/') + s_postgres->imported.toLower()
        + QStringLiteral(".dump");
    // Whichever import benchmark runs first makes the dump, outside its timed loop; the other
    // reuses it, so both restore the same bytes.
    if (QFile::exists(dump))
        return true;
    const QString database = ServerAddress::postgresDatabaseName(s_postgres->company);
    if (s_postgres->tool(QStringLiteral("pg_dump"), {QStringLiteral("-Fc"), QStringLiteral("-f"), dump, database}))
        return true;
    state.SkipWithError("pg_dump failed");
    return false;
}

void importPostgres(benchmark::State &state)
{
    if (!postgresReady(state) || !prepareImport(state))
        return;
    for (auto _ : state) {
        if (!s_postgres->catalog.importDatabase(s_postgres->imported, s_postgres->importFolder())) {
            state.SkipWithError(qPrintable(s_postgres->catalog.lastError().description()));
            return;
        }
        state.PauseTiming();
        s_postgres->dropImported();
        state.ResumeTiming();
    }
}

void importPostgresRaw(benchmark::State &state)
{
    if (!postgresReady(state) || !prepareImport(state))
        return;
    const QString database = ServerAddress::postgresDatabaseName(s_postgres->imported);
    // Has to be the path prepareImport wrote, which it builds from imported.toLower(); the two
    // agree as long as postgresDatabaseName gives the name in lower case.
    const QString dump = s_postgres->importFolder() + QLatin1Char('/') + database + QStringLiteral(".dump");
    for (auto _ : state) {
        // pg_restore -d connects to an existing database, hence createdb first. With --no-owner
        // the restored objects belong to the login that connects.
        if (!s_postgres->tool(QStringLiteral("createdb"), {database})
            || !s_postgres->tool(QStringLiteral("pg_restore"),
                                 {QStringLiteral("--no-owner"), QStringLiteral("-d"), database, dump})) {
            state.SkipWithError("createdb or pg_restore failed");
            return;
        }
        state.PauseTiming();
        s_postgres->dropImported();
        state.ResumeTiming();
    }
}

} // namespace

// Real time is used because much of the work happens in the server and in child processes, which
// this program's processor time leaves out. The count is fixed at 3, as the library would
// otherwise choose it itself.
BENCHMARK(importEmbedded)->Name("Import/Embedded")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(importEmbeddedRaw)->Name("Import/EmbeddedRaw")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(detachPostgres)->Name("Detach/Postgres")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(detachPostgresRaw)->Name("Detach/PostgresRaw")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(importPostgres)->Name("Import/Postgres")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(importPostgresRaw)->Name("Import/PostgresRaw")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Both fixtures are built whatever the benchmark filter selects, so even a run of one pair
    // pays for the other's set-up.
    Embedded embedded;
    if (embedded.make())
        s_embedded = &embedded;
    auto postgres = std::make_unique<Postgres>();
    if (postgres->make())
        s_postgres = postgres.get();
    std::printf("embedded: %s; postgres: %s\n", s_embedded ? "ready" : "not available",
                s_postgres ? "ready" : "not available (WK_TEST_PG_* unset)");
    // The names must match the registered ones above exactly; the last number is the highest
    // accepted ratio of the first to the second.
    RatioReporter reporter("The utility's time over the same work by hand",
                           {{"embedded import", "Import/Embedded", "Import/EmbeddedRaw", 1.5},
                            {"postgres detach", "Detach/Postgres", "Detach/PostgresRaw", 1.3},
                            {"postgres import", "Import/Postgres", "Import/PostgresRaw", 1.3}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // Called by hand because the databases live on the cluster and Postgres has no destructor that
    // drops them. It returns at once when make failed.
    postgres->close();
    return 0;
}
