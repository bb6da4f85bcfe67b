/*
 * Runs procedures written as C++ functions through Connection::callProcedure and checks how they
 * share the caller's transaction, fail and return rows. The fixture registers two of them by name,
 * one that writes log rows and one that counts them, and both work on the connection handed to
 * them. The log table's unique index supplies the failure that the second test needs. The
 * registrations are reached through static calls, not through the fixture, so they are taken out
 * again after each test.
 */
#include "support/DbTestEnv.h"

#include "platform/db/Recordset.h"
#include "platform/db/StoredProcedures.h"

namespace wk {
namespace {

TableSpec logTable()
{
    TableSpec t;
    t.name = QStringLiteral("LogGeral");
    t.columns = {DbTestEnv::column(QStringLiteral("NumRegisto"), ColumnType::Identity),
                 DbTestEnv::column(QStringLiteral("Utilizador"), ColumnType::Text, 2),
                 DbTestEnv::column(QStringLiteral("Accao"), ColumnType::Text)};
    // The unique action makes a repeated Accao fail, which is how a test stops the writing
    // procedure half way.
    t.indexes = {{QStringLiteral("UQ_LogGeral_Accao"), {QStringLiteral("Accao")}, true}};
    return t;
}

class StoredProceduresTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({logTable()});
        // Writes one log row; with a second action, a second row.
        StoredProcedures::add(QStringLiteral("TesteMeteNoLog"),
                              [](Connection &c, const QVariantList &params, StoredProcedures::Result *) {
                                  // Parameter 0 is the user and each later one an action: "02",
                                  // "Nova", "Existe" asks for two rows. On a failed insert the
                                  // function just returns false and undoes nothing itself; the
                                  // rows already written are left to callProcedure.
                                  for (int i = 1; i < params.size(); ++i) {
                                      if (!c.execute(QStringLiteral("INSERT INTO LogGeral (Utilizador, Accao) VALUES (?, ?)"),
                                                     {params.at(0), params.at(i)}))
                                          return false;
                                  }
                                  return true;
                              });
        StoredProcedures::add(QStringLiteral("TesteContaLog"),
                              [](Connection &c, const QVariantList &, StoredProcedures::Result *result) {
                                  // A procedure hands rows back by filling in column names and
                                  // rows, here one row with one column.
                                  result->columns = {QStringLiteral("Total")};
                                  result->rows = {{c.scalar(QStringLiteral("SELECT COUNT(*) FROM LogGeral"))}};
                                  return true;
                              });
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown even when SetUp returned early, so these names may not have
        // been registered.
        StoredProcedures::remove(QStringLiteral("TesteMeteNoLog"));
        StoredProcedures::remove(QStringLiteral("TesteContaLog"));
        DbTestEnv::TearDown();
    }

    // Counts on the same connection, and so also sees rows not yet committed.
    qint64 logRows() { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM LogGeral")).toLongLong(); }
};

TEST_P(StoredProceduresTest, RunsInsideTheCallersTransaction)
{
    ASSERT_TRUE(db().beginTrans());
    // The name is given in lower case on purpose: procedures are found whatever the letter case.
    ASSERT_TRUE(db().callProcedure(QStringLiteral("testemetenolog"), {QStringLiteral("01"), QStringLiteral("Abrir")}))
        << db().lastError().description().toStdString();
    EXPECT_EQ(logRows(), 1); // seen inside the transaction
    // The rollback must take the procedure's row with it, which it could not if the call had
    // committed on its own.
    ASSERT_TRUE(db().rollbackTrans());
    EXPECT_EQ(logRows(), 0);

    ASSERT_TRUE(db().beginTrans());
    ASSERT_TRUE(db().callProcedure(QStringLiteral("TesteMeteNoLog"), {QStringLiteral("01"), QStringLiteral("Fechar")}));
    ASSERT_TRUE(db().commitTrans());
    EXPECT_EQ(logRows(), 1);
}

TEST_P(StoredProceduresTest, FailingProcedureLeavesNothingAndTheTransactionUsable)
{
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO LogGeral (Utilizador, Accao) VALUES ('01', 'Existe')")));
    ASSERT_TRUE(db().beginTrans());
    // Its first row goes in, its second clashes: the procedure fails whole.
    EXPECT_FALSE(db().callProcedure(QStringLiteral("TesteMeteNoLog"),
                                    {QStringLiteral("02"), QStringLiteral("Nova"), QStringLiteral("Existe")}));
    // The error of the clash must still be there after the first row has been undone.
    EXPECT_EQ(db().lastError().number(), ErrorInfo::kProviderIntegrity);
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back, wholly or to a savepoint. This insert shows that the failed call was confined and the
    // caller can go on.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO LogGeral (Utilizador, Accao) VALUES ('01', 'Depois')")))
        << db().lastError().description().toStdString();
    ASSERT_TRUE(db().commitTrans()) << db().lastError().description().toStdString();
    // "Existe" and "Depois" remain. A count of 3 would mean that "Nova" outlived the failed call.
    EXPECT_EQ(logRows(), 2);
}

TEST_P(StoredProceduresTest, ReturnsRowsAndRefusesUnknownNames)
{
    Recordset rs;
    ASSERT_TRUE(db().callProcedure(QStringLiteral("TesteContaLog"), {}, &rs));
    ASSERT_TRUE(rs.isOpen());
    // The column was named "Total" by the procedure; the recordset finds it in any letter case.
    // The log is empty here, hence 0.
    EXPECT_EQ(rs.toLong(QStringLiteral("total")), 0);

    EXPECT_FALSE(db().callProcedure(QStringLiteral("NaoExiste")));
    EXPECT_EQ(db().lastError().number(), ErrorInfo::kProviderSyntax);
    EXPECT_TRUE(db().lastError().description().contains(QStringLiteral("NaoExiste")));
}

WK_DB_ENGINES(StoredProceduresTest);

} // namespace
} // namespace wk
