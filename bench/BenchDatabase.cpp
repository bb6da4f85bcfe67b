/*
 * Fills in one engine's address, database name and login, makes the database, and later connects
 * to it or removes it. A create call must come first, because open() and drop() work from the
 * fields it sets. drop() acts only after createPostgres() has succeeded; the SQLite files live in
 * the temporary folder and go when that is destroyed.
 */
#include "BenchDatabase.h"

#include "platform/db/DatabaseServer.h"
#include "platform/db/EmbeddedServer.h"

#include <QCoreApplication>
#include <QRandomGenerator>

namespace wk {

bool BenchDatabase::createSqlite()
{
    name = QStringLiteral("sqlite");
    folder = std::make_unique<QTemporaryDir>();
    server = folder->path();
    database = QStringLiteral("KelmGestBNCH");
    login = QStringLiteral("bench");
    password = QString::number(QRandomGenerator::global()->generate64(), 36);
    EmbeddedServer embedded(server);
    // Both calls return a value that tests true on failure, hence the negations; the database is
    // not attempted when the login fails.
    return !embedded.createLogin(login, password, true) && !embedded.createDatabase(database);
}

bool BenchDatabase::createPostgres(const QString &databasePrefix)
{
    name = QStringLiteral("postgres");
    if (qEnvironmentVariableIsEmpty("WK_TEST_PG_HOST"))
        return false;
    server = qEnvironmentVariable("WK_TEST_PG_HOST") + QLatin1Char(':') + qEnvironmentVariable("WK_TEST_PG_PORT");
    login = qEnvironmentVariable("WK_TEST_PG_ADMIN");
    password = qEnvironmentVariable("WK_TEST_PG_ADMIN_PASSWORD");
    // The process id keeps concurrent runs apart: prefix "wkagencybench" in process 4321 gives
    // "wkagencybench_4321".
    database = QStringLiteral("%1_%2").arg(databasePrefix).arg(QCoreApplication::applicationPid());
    // Made as the program makes a company's database: owned by the owner's
    // role (made on a new server), which the schema is made as.
    const std::unique_ptr<DatabaseServer> catalogue = DatabaseServer::forAddress(ServerAddress::parse(server));
    if (!catalogue
        || catalogue->openCatalogue(login, password, QStringLiteral("SQL"), Connection::kDefaultCommandTimeout,
                                    Connection::kDefaultConnectionTimeout))
        return false;
    const bool made = !catalogue->createDatabase(database);
    catalogue->closeCatalogue();
    // Set only once the database exists, so drop() leaves alone a database this object did not
    // make.
    dropPostgres = made;
    return made;
}

bool BenchDatabase::open(Connection &connection) const
{
    if (!connection.open(server, database, login, password))
        return false;
    return name != QLatin1String("postgres")
        || connection.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
}

void BenchDatabase::drop()
{
    if (!dropPostgres)
        return;
    Connection maintenance;
    // PostgreSQL refuses to drop the database a session is connected to, so this goes through
    // "postgres"; FORCE ends sessions still open on the other.
    if (maintenance.open(server, QStringLiteral("postgres"), login, password))
        maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    dropPostgres = false;
}

} // namespace wk
