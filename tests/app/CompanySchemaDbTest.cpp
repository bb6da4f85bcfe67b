/*
 * Builds a company in a real database and checks it from the database side: what the starting rows
 * read back as, which second rows the unique keys refuse, and what a failed creation leaves. The
 * tests go through createCompany and then query the same connection db() with Recordset, scalar
 * and execute. lastError is read right after the call it explains, because it describes the latest
 * failure on that connection.
 */
#include "app/CompanySchema.h"
#include "platform/db/Recordset.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

class CompanySchemaDbTest : public DbTestEnv
{
protected:
    // A query that fails and one that finds nothing both give "<no row>", so the caller's
    // comparison fails with a readable value.
    QString textOf(const QString &sql, const QString &field, const QVariantList &params = {})
    {
        Recordset rs;
        if (!rs.open(db(), sql, params) || rs.isEOF())
            return QStringLiteral("<no row>");
        return rs.text(field);
    }

    // ASSERT_TRUE returns only from this helper: after a failed creation the calling test
    // continues and its later checks fail too.
    void createCompany()
    {
        ASSERT_TRUE(CompanySchema::create(
            db(), CompanySchema::initialRows("0001", "Agência Exemplo, Lda", "2026", "000100000000")))
            << db().lastError().description().toStdString();
    }
};

TEST_P(CompanySchemaDbTest, CreatesEveryTableWithItsStartingRows)
{
    createCompany();

    for (const TableSpec &table : CompanySchema::tables()) {
        // COUNT(*) gives a row even for an empty table, so a valid result shows that the table
        // exists, not that it has rows.
        EXPECT_TRUE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table.name).isValid())
            << table.name.toStdString() << ": " << db().lastError().description().toStdString();
    }

    Recordset parameters;
    ASSERT_TRUE(parameters.open(db(), QStringLiteral("SELECT * FROM ParamGeral")));
    ASSERT_FALSE(parameters.isEOF());
    EXPECT_EQ(parameters.text("NomeEmpresa"), QStringLiteral("Agência Exemplo, Lda"));
    EXPECT_EQ(parameters.text("ano"), QStringLiteral("2026"));
    EXPECT_EQ(parameters.toInt("ConverteuNVARCHAR"), 1);
    // Columns the row does not set: empty text, not Null; numbers and amounts 0.
    EXPECT_FALSE(parameters.isNull("Server"));
    // Qt counts QString() equal to any empty text, so it is the isNull check before this that
    // tells empty from Null.
    EXPECT_EQ(parameters.value("Server").toString(), QString());
    EXPECT_FALSE(parameters.isNull("zerarclientes"));
    EXPECT_EQ(parameters.toInt("zerarclientes"), 0);
    EXPECT_FALSE(parameters.isNull("taxajuromora"));
    EXPECT_EQ(parameters.money("taxajuromora"), Money());
    EXPECT_TRUE(parameters.isNull("EMail_FicheiroCertificado"));
    parameters.moveNext();
    EXPECT_TRUE(parameters.isEOF()) << "one parameters row";

    EXPECT_EQ(textOf(QStringLiteral("SELECT Versao FROM Actualiza"), "Versao"), QStringLiteral("000100000000"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM LockCli")).toInt(), 1);
    EXPECT_EQ(db().execute(QStringLiteral("UPDATE LockCli SET Tmp=1")), true);

    // The supervisor is found by the login typed in any case, and his row is
    // stamped with the server's time.
    Recordset user;
    ASSERT_TRUE(user.open(db(), QStringLiteral("SELECT * FROM Utilizador WHERE Login = ?"), {QStringLiteral("SUPERVISOR")}));
    ASSERT_FALSE(user.isEOF());
    EXPECT_EQ(user.text("Codigo"), QStringLiteral("01"));
    EXPECT_TRUE(user.dateTime("DataSys").isValid());
    EXPECT_EQ(textOf(QStringLiteral("SELECT armazem FROM UtilConfGeral WHERE Utilizador = ?"), "armazem", {"01"}),
              QStringLiteral("001"));
}

TEST_P(CompanySchemaDbTest, KeysRefuseASecondRowWhateverTheCase)
{
    createCompany();

    struct Insert { const char *name; const char *sql; QVariantList params; };
    // Each insert breaks one key and keeps clear of the others: "01" with "Outro" repeats only the
    // code, "02" with "SUPERVISOR" only the login.
    const Insert duplicates[] = {
        {"user code", "INSERT INTO Utilizador (Codigo, Login) VALUES (?, ?)", {"01", "Outro"}},
        {"login in capitals", "INSERT INTO Utilizador (Codigo, Login) VALUES (?, ?)", {"02", "SUPERVISOR"}},
        {"settings of a user", "INSERT INTO UtilConfGeral (Utilizador) VALUES (?)", {"01"}},
        {"warehouse", "INSERT INTO Armazens (Codigo) VALUES (?)", {"001"}},
        {"access key in another case", "INSERT INTO acessos (utilizador, chave, value) VALUES (?, ?, 1)",
         {"02", "wkelmnavlor"}},
    };
    // Has to run before the loop: the last duplicate, "wkelmnavlor", is refused only because this
    // row already holds the key.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO acessos (utilizador, chave, value) VALUES (?, ?, 0)"),
                             {"02", "WKelmNavlor"}));
    for (const Insert &insert : duplicates) {
        SCOPED_TRACE(insert.name);
        EXPECT_FALSE(db().execute(QString::fromLatin1(insert.sql), insert.params));
        // The error number separates a refused key from a statement that fails for another reason,
        // such as a wrong column name.
        EXPECT_EQ(db().lastError().number(), ErrorInfo::kProviderIntegrity)
            << db().lastError().description().toStdString();
    }
    EXPECT_TRUE(db().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES (?, ?)"), {"02", "Ana"}));
}

TEST_P(CompanySchemaDbTest, AFailedCreationLeavesNoTableBehind)
{
    QList<InitialRow> rows = CompanySchema::initialRows("0001", "Exemplo", "2026", "000100000000");
    // The table exists and only the column does not, so it is this row that makes the creation
    // fail.
    rows.append({"ParamGeral", {{"NoSuchColumn", 1}}});

    EXPECT_FALSE(CompanySchema::create(db(), rows));
    EXPECT_EQ(db().lastError().number(), ErrorInfo::kItemNotFound);
    EXPECT_FALSE(db().inTransaction());
    // An existing but empty table would give a valid 0 here.
    EXPECT_FALSE(db().scalar(QStringLiteral("SELECT COUNT(*) FROM ParamGeral")).isValid());

    // The same database takes a proper creation afterwards.
    createCompany();
}

WK_DB_ENGINES(CompanySchemaDbTest);

} // namespace
} // namespace wk
