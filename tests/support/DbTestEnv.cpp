/*
 * Gives each parameterised test a database of its own and an open connection to it. SetUp() goes
 * by the engine parameter to setUpSqlite() or setUpPostgres(), which create the database and fill
 * in the server, database and login; m_db is then opened with these, and openConnection() uses the
 * same values for further ones. TearDown() closes m_db before it drops the PostgreSQL database or
 * deletes the embedded server's folder.
 */
#include "support/DbTestEnv.h"

#include "platform/db/EmbeddedServer.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <atomic>

namespace wk {

namespace {

// Tells the databases of one process apart: the first PostgreSQL test of process 4321 gets a name
// starting with "wkt_4321_1_".
std::atomic<int> s_counter{0};

QString env(const char *name)
{
    return qEnvironmentVariable(name);
}

// Host and port in one text, such as "localhost:5432".
QString postgresServer()
{
    return env("WK_TEST_PG_HOST") + QLatin1Char(':') + env("WK_TEST_PG_PORT");
}

} // namespace

QString DbTestEnv::embeddedFolder() const
{
    return m_folder ? m_folder->path() : QString();
}

void DbTestEnv::SetUp()
{
    m_db = std::make_unique<Connection>();
    if (isPostgres()) {
        // GTEST_FAIL and GTEST_SKIP return from SetUp(). TearDown() still runs, with m_db made but
        // not opened.
        if (env("WK_TEST_PG_HOST").isEmpty()) {
            if (env("WK_TEST_PG_REQUIRED") == QLatin1String("1"))
                GTEST_FAIL() << "WK_TEST_PG_REQUIRED=1 but no PostgreSQL test cluster (WK_TEST_PG_HOST unset)";
            GTEST_SKIP() << "no PostgreSQL test cluster (WK_TEST_PG_HOST unset)";
        }
        ASSERT_TRUE(setUpPostgres());
    } else {
        ASSERT_TRUE(setUpSqlite());
    }
    ASSERT_TRUE(m_db->open(m_server, m_database, m_adminLogin, m_adminPassword))
        << m_db->lastError().description().toStdString();
}

bool DbTestEnv::setUpSqlite()
{
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid()) {
        ADD_FAILURE() << "no temporary folder";
        return false;
    }
    m_server = m_folder->path();
    m_database = QStringLiteral("KelmGestT001");
    m_adminLogin = QStringLiteral("wkadmin");
    m_adminPassword = QString::number(QRandomGenerator::global()->generate64(), 36);
    EmbeddedServer server(m_server);
    // An ErrorInfo is true when it holds an error, so the database is made only after the login
    // succeeded.
    ErrorInfo e = server.createLogin(m_adminLogin, m_adminPassword, true);
    if (!e)
        e = server.createDatabase(m_database);
    if (e) {
        ADD_FAILURE() << "embedded server: " << e.description().toStdString();
        return false;
    }
    return true;
}

bool DbTestEnv::setUpPostgres()
{
    m_server = postgresServer();
    m_adminLogin = env("WK_TEST_PG_ADMIN");
    m_adminPassword = env("WK_TEST_PG_ADMIN_PASSWORD");
    // Unique per process and test: ctest runs test processes in parallel.
    m_database = QStringLiteral("wkt_%1_%2_%3")
                     .arg(QCoreApplication::applicationPid())
                     .arg(++s_counter)
                     .arg(QRandomGenerator::global()->bounded(1 << 30), 0, 36);
    // Made as the program makes its databases: owned by the owner's role,
    // with the company logins' row rights on what the owner makes in it.
    ServerCatalog catalog;
    if (!catalog.open(m_server, m_adminLogin, m_adminPassword)) {
        ADD_FAILURE() << "PostgreSQL test cluster: " << catalog.lastError().description().toStdString();
        return false;
    }
    if (!catalog.createDatabase(m_database)) {
        ADD_FAILURE() << "CREATE DATABASE: " << catalog.lastError().description().toStdString();
        return false;
    }
    // Set only once the database exists, so TearDown() drops nothing that this test did not
    // create.
    m_dropPostgres = true;
    return true;
}

void DbTestEnv::TearDown()
{
    if (m_db)
        m_db->close();
    m_db.reset();
    if (m_dropPostgres) {
        Connection maintenance;
        // Connects to "postgres" because a server refuses to drop the database of the current
        // connection. FORCE ends sessions still open on it, such as those from openConnection().
        if (maintenance.open(m_server, QStringLiteral("postgres"), m_adminLogin, m_adminPassword))
            maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_database));
        m_dropPostgres = false;
    }
    m_folder.reset();
}

bool DbTestEnv::openConnection(Connection &connection, int commandTimeoutSeconds) const
{
    return connection.open(m_server, m_database, m_adminLogin, m_adminPassword, QString(), commandTimeoutSeconds);
}

// One table may take several statements, run in the dialect's order. The assertion returns from
// this method at the first error, leaving the remaining tables unmade.
void DbTestEnv::createTables(const QList<TableSpec> &tables)
{
    for (const TableSpec &table : tables) {
        for (const QString &statement : db().dialect().createTable(table))
            ASSERT_TRUE(db().execute(statement)) << statement.toStdString() << ": "
                                                 << db().lastError().description().toStdString();
    }
}

} // namespace wk
