/*
 * Checks how the SQLite and PostgreSQL dialects turn a QSqlError into an ErrorInfo, looking at its
 * number, description and error flag. Most SQLite errors are real ones, raised by statements on a
 * temporary database, while the PostgreSQL errors are built by hand from a state, a type and a
 * text, so no server is needed. The real connections are registered under names in Qt's global
 * list, so a test must drop its handles before it removes a name.
 */
#include "platform/ErrorInfo.h"
#include "platform/db/PostgresDialect.h"
#include "platform/db/SqliteDialect.h"

#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

namespace wk {

namespace {

// A SQLite database on a temporary file, with one table that has a unique
// and a not-null column.
class SqliteErrors : public ::testing::Test
{
protected:
    // A failed ASSERT here makes the test body be skipped, though TearDown still runs. The row
    // '001' is what the unique-violation case later collides with.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("errorinfo"));
        m_db.setDatabaseName(m_dir.filePath(QStringLiteral("dados.db")));
        ASSERT_TRUE(m_db.open()) << qPrintable(m_db.lastError().text());
        ASSERT_TRUE(run(QStringLiteral("CREATE TABLE Clientes (Codigo TEXT NOT NULL UNIQUE, Nome TEXT)"))
                        .type() == QSqlError::NoError);
        ASSERT_TRUE(run(QStringLiteral("INSERT INTO Clientes VALUES ('001', 'Ana')")).type()
                    == QSqlError::NoError);
    }
    void TearDown() override
    {
        // The member handle must let go first: removeDatabase warns about a connection still in
        // use, and the database file could stay open while m_dir deletes its folder.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("errorinfo"));
    }

    // Runs on the fixture's connection unless a valid one is passed. The result of exec is ignored
    // because the returned error tells the same: its type is NoError on success. The query dies on
    // return, so no statement stays active on the connection.
    QSqlError run(const QString &sql, QSqlDatabase db = {})
    {
        QSqlQuery query(db.isValid() ? db : m_db);
        query.exec(sql);
        return query.lastError();
    }

    QTemporaryDir m_dir;
    QSqlDatabase m_db;
};

} // namespace

TEST_F(SqliteErrors, StatementFailuresMapToProviderCodes)
{
    struct Row { const char *name; QString sql; long number; const char *textPart; };
    // SQLite gives its generic code 1 for a missing table, a missing column and a syntax error
    // alike, so the first row can be told from the last two by text but not by code. The two
    // constraint rows have extended codes 2067 and 1299, which both hold 19, the general
    // constraint code, in their low byte.
    const Row rows[] = {
        {"missingTable", QStringLiteral("SELECT * FROM Fornecedores"), ErrorInfo::kProviderNoObject,
         "no such table"},
        {"uniqueViolation", QStringLiteral("INSERT INTO Clientes VALUES ('001', 'Rui')"),
         ErrorInfo::kProviderIntegrity, "UNIQUE"},
        {"notNullViolation", QStringLiteral("INSERT INTO Clientes VALUES (NULL, 'Rui')"),
         ErrorInfo::kProviderIntegrity, "NOT NULL"},
        {"syntaxError", QStringLiteral("SELEC Codigo FROM Clientes"), ErrorInfo::kProviderSyntax, "syntax"},
        {"missingColumn", QStringLiteral("SELECT Morada FROM Clientes"), ErrorInfo::kProviderSyntax,
         "no such column"},
    };
    for (const Row &r : rows) {
        const QSqlError error = run(r.sql);
        ASSERT_NE(error.type(), QSqlError::NoError) << r.name;
        const ErrorInfo info = SqliteDialect().errorFrom(error);
        EXPECT_EQ(info.number(), r.number) << r.name << " native code " << qPrintable(error.nativeErrorCode());
        // The description must be the engine's own text, without the driver text that error.text()
        // would join to it.
        EXPECT_EQ(info.description(), error.databaseText()) << r.name;
        EXPECT_TRUE(info.description().contains(QLatin1String(r.textPart), Qt::CaseInsensitive))
            << r.name << ": " << qPrintable(info.description());
        EXPECT_TRUE(info.isError()) << r.name;
    }
}

TEST_F(SqliteErrors, LockedDatabaseIsATimeOut)
{
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("errorinfo2"));
    other.setDatabaseName(m_db.databaseName());
    // Without a zero timeout the insert would wait for the lock before failing, which would slow
    // the test.
    other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    ASSERT_TRUE(other.open());
    // The lock belongs to the connection's transaction, not to the query, so it outlives run() and
    // lasts until the ROLLBACK below.
    ASSERT_EQ(run(QStringLiteral("BEGIN EXCLUSIVE")).type(), QSqlError::NoError);

    const QSqlError error = run(QStringLiteral("INSERT INTO Clientes VALUES ('002', 'Rui')"), other);
    EXPECT_EQ(SqliteDialect().errorFrom(error).number(), ErrorInfo::kProviderTimeout)
        << qPrintable(error.nativeErrorCode()) << " " << qPrintable(error.text());

    run(QStringLiteral("ROLLBACK"));
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("errorinfo2"));
}

TEST(ErrorInfo, SqliteDatabaseThatCannotOpenIsUnspecified)
{
    QTemporaryDir dir;
    // Declared outside the block so that it outlives the connection handle, which must be gone
    // before removeDatabase.
    ErrorInfo info;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("errorinfo3"));
        // SQLite can create a missing file but not missing folders, so open fails.
        db.setDatabaseName(dir.filePath(QStringLiteral("nao/existe/dados.db")));
        ASSERT_FALSE(db.open());
        info = SqliteDialect().errorFrom(db.lastError());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("errorinfo3"));
    EXPECT_EQ(info.number(), ErrorInfo::kProviderUnspecified);
    EXPECT_FALSE(info.description().isEmpty());
}

TEST(ErrorInfo, PostgresStatesMapToProviderCodes)
{
    struct Row { const char *name; const char *state; QSqlError::ErrorType type; const char *text; long number; };
    // The state decides before the type: 08006 and 57P01 arrive as statement errors yet count as
    // unspecified. Its first two characters are not always enough, as 57P01 is unspecified but
    // 57014 is a timeout. With an empty state the text has to decide: of two connection errors
    // without one, the text about password authentication gives a failed login and the refused
    // connection stays unspecified.
    const Row rows[] = {
        {"wrongPassword", "28P01", QSqlError::ConnectionError, "password authentication failed for user \"ana\"",
         ErrorInfo::kProviderLoginFailed},
        {"noSuchRole", "28000", QSqlError::ConnectionError, "role \"ana\" does not exist",
         ErrorInfo::kProviderLoginFailed},
        {"refusedLoginWithoutState", "", QSqlError::ConnectionError,
         "connection to server at \"db\" (10.0.0.1), port 5432 failed: FATAL:  password authentication failed "
         "for user \"ana\"",
         ErrorInfo::kProviderLoginFailed},
        {"missingDatabase", "3D000", QSqlError::ConnectionError, "database \"KelmGest99\" does not exist",
         ErrorInfo::kProviderUnspecified},
        {"serverUnreachable", "", QSqlError::ConnectionError,
         "could not connect to server: Connection refused", ErrorInfo::kProviderUnspecified},
        {"connectionLost", "08006", QSqlError::StatementError, "server closed the connection unexpectedly",
         ErrorInfo::kProviderUnspecified},
        {"serverShuttingDown", "57P01", QSqlError::StatementError, "terminating connection due to administrator command",
         ErrorInfo::kProviderUnspecified},
        {"missingTable", "42P01", QSqlError::StatementError, "relation \"nada\" does not exist",
         ErrorInfo::kProviderNoObject},
        {"statementTimeout", "57014", QSqlError::StatementError, "canceling statement due to statement timeout",
         ErrorInfo::kProviderTimeout},
        {"lockTimeout", "55P03", QSqlError::StatementError, "canceling statement due to lock timeout",
         ErrorInfo::kProviderTimeout},
        {"uniqueViolation", "23505", QSqlError::StatementError, "duplicate key value violates unique constraint",
         ErrorInfo::kProviderIntegrity},
        {"notNullViolation", "23502", QSqlError::StatementError, "null value in column \"codigo\"",
         ErrorInfo::kProviderIntegrity},
        {"foreignKeyViolation", "23503", QSqlError::StatementError, "violates foreign key constraint",
         ErrorInfo::kProviderIntegrity},
        {"syntaxError", "42601", QSqlError::StatementError, "syntax error at or near \"SELEC\"",
         ErrorInfo::kProviderSyntax},
        {"missingColumn", "42703", QSqlError::StatementError, "column \"morada\" does not exist",
         ErrorInfo::kProviderSyntax},
        {"divisionByZero", "22012", QSqlError::StatementError, "division by zero", ErrorInfo::kProviderSyntax},
    };
    for (const Row &r : rows) {
        const QString text = QString::fromUtf8(r.text);
        // Arguments are driver text, engine text, type and native code. The driver text differs
        // from the engine text, so the description check below would catch a mix-up.
        const QSqlError error(QStringLiteral("QPSQL: Unable to create query"), text, r.type,
                              QString::fromLatin1(r.state));
        const ErrorInfo info = PostgresDialect().errorFrom(error);
        EXPECT_EQ(info.number(), r.number) << r.name;
        EXPECT_EQ(info.description(), text) << r.name;
    }
}

TEST(ErrorInfo, NoErrorIsNumberZeroAndDriverTextStandsInForAMissingEngineText)
{
    const SqliteDialect sqlite;
    const PostgresDialect postgres;
    // The casts give both pointers one type, without which the braced list could not be deduced.
    for (const SqlDialect *dialect : {static_cast<const SqlDialect *>(&sqlite), static_cast<const SqlDialect *>(&postgres)}) {
        SCOPED_TRACE(dialect->engineName().toStdString());
        const ErrorInfo none = dialect->errorFrom(QSqlError());
        EXPECT_EQ(none.number(), 0);
        EXPECT_FALSE(none.isError());
        EXPECT_FALSE(static_cast<bool>(none));

        // The engine text is empty here, so the description has to fall back to the driver text.
        const ErrorInfo driverOnly = dialect->errorFrom(
            QSqlError(QStringLiteral("Driver not loaded"), QString(), QSqlError::ConnectionError));
        EXPECT_EQ(driverOnly.number(), ErrorInfo::kProviderUnspecified);
        EXPECT_EQ(driverOnly.description(), QStringLiteral("Driver not loaded"));
        EXPECT_TRUE(static_cast<bool>(driverOnly));
    }
}

// Each engine reads only its own codes: the same code means different things.
TEST(ErrorInfo, EachEngineMapsItsOwnCodes)
{
    // 5 is SQLite's busy code but no PostgreSQL state, so there it ends as kProviderSyntax, like
    // other statement errors without a mapping of their own.
    const QSqlError sqliteBusy(QString(), QStringLiteral("database is locked"), QSqlError::StatementError,
                               QStringLiteral("5"));
    EXPECT_EQ(SqliteDialect().errorFrom(sqliteBusy).number(), ErrorInfo::kProviderTimeout);
    EXPECT_EQ(PostgresDialect().errorFrom(sqliteBusy).number(), ErrorInfo::kProviderSyntax);

    // Read as a SQLite number, 23505 has 209 in its low byte, not the 19 of a constraint failure.
    const QSqlError postgresIntegrity(QString(), QStringLiteral("duplicate key value"), QSqlError::StatementError,
                                      QStringLiteral("23505"));
    EXPECT_EQ(PostgresDialect().errorFrom(postgresIntegrity).number(), ErrorInfo::kProviderIntegrity);
    EXPECT_EQ(SqliteDialect().errorFrom(postgresIntegrity).number(), ErrorInfo::kProviderSyntax);
}

} // namespace wk
