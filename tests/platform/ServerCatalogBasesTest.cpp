// Databases of the family's other products made by name through the
// server's catalogue.
#include "platform/db/ServerCatalog.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlDialect.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace wk {
namespace {

// Databases named by newName() are dropped by hand on PostgreSQL, whose cluster outlives the test;
// on the other engine this fixture leaves clearing up to DbTestEnv.
class ServerCatalogBasesTest : public DbTestEnv
{
protected:
    void TearDown() override
    {
        if (isPostgres() && !m_made.isEmpty()) {
            Connection admin;
            if (admin.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword())) {
                // PostgreSQL lets a database be dropped by its owner, and a member of the owning
                // role counts as one. Joining the group role gives the administering login that
                // right where the group owns the database.
                admin.execute(QStringLiteral("GRANT %1 TO CURRENT_USER").arg(ServerCatalog::kPostgresGroupRole));
                // IF EXISTS covers names that were handed out but whose database was never made,
                // and FORCE ends sessions still connected, which would otherwise block the drop.
                for (const QString &name : std::as_const(m_made))
                    EXPECT_TRUE(admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name.toLower())))
                        << admin.lastError().description().toStdString();
            }
        }
        // Runs last, because the clean-up above still needs the server and the administering
        // login.
        DbTestEnv::TearDown();
    }

    // A plain name no other test process uses, removed after the test.
    QString newName()
    {
        // The number is below 10 to the power 12, which takes at most eight base-36 digits, so the
        // name has at most 15 characters. It starts with a letter and holds just letters, digits
        // and an underscore, which keeps it plain.
        const QString name =
            QStringLiteral("WkBase_") + QString::number(QRandomGenerator::global()->generate64() % 1000000000000ULL, 36);
        // Noted before anything is created, so the database is removed even if the test stops half
        // way.
        m_made << name;
        return name;
    }

private:
    QStringList m_made;
};

TEST_P(ServerCatalogBasesTest, MakesAPlainNamedDatabaseOnceUsableAsACompanysIs)
{
    ServerCatalog catalog;
    ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword())) << catalog.lastError().description().toStdString();
    const QString name = newName();
    ASSERT_TRUE(catalog.createDatabase(name)) << catalog.lastError().description().toStdString();
    EXPECT_TRUE(catalog.findDatabase(name.toUpper()));
    EXPECT_FALSE(ServerCatalog::isCompanyDatabaseName(name));

    // Made as a company database is: its tables take the dialect's text and
    // money as the program writes them.
    Connection made;
    ASSERT_TRUE(made.open(server(), name, adminLogin(), adminPassword())) << made.lastError().description().toStdString();
    TableSpec table{QStringLiteral("Contas"),
                    {column(QStringLiteral("ContaCP"), ColumnType::Text), column(QStringLiteral("Saldo"), ColumnType::Money)},
                    {}};
    // A table may take more than one statement; they run in the order given and the test ends at
    // the first that fails.
    for (const QString &statement : made.dialect().createTable(table))
        ASSERT_TRUE(made.execute(statement)) << made.lastError().description().toStdString();
    ASSERT_TRUE(made.execute(QStringLiteral("INSERT INTO Contas (ContaCP, Saldo) VALUES (?, ?)"),
                             {QStringLiteral("Ação"), QVariant::fromValue(Money::fromText(QStringLiteral("12.5")))}));
    // Text compares without regard to case, accented letters included: AÇÃO finds the row, which
    // still comes back in its stored spelling, Ação.
    EXPECT_EQ(made.scalar(QStringLiteral("SELECT ContaCP FROM Contas WHERE ContaCP = ?"), {QStringLiteral("AÇÃO")})
                  .toString(),
              QStringLiteral("Ação"));
    made.close();

    // Once: the same name in another case is refused, and changes nothing.
    EXPECT_FALSE(catalog.createDatabase(name.toLower()));
    EXPECT_TRUE(catalog.lastError().description().contains(QStringLiteral("already exists")))
        << catalog.lastError().description().toStdString();
    // The row still being there shows that the refused creation neither replaced nor emptied the
    // database.
    ASSERT_TRUE(made.open(server(), name, adminLogin(), adminPassword()));
    EXPECT_EQ(made.scalar(QStringLiteral("SELECT COUNT(*) FROM Contas")).toInt(), 1);
}

TEST_P(ServerCatalogBasesTest, RefusesNamesThatAreNotPlainAndAClosedCatalogue)
{
    ServerCatalog catalog;
    // The name is plain, so the closed catalogue is the one reason left to refuse it.
    EXPECT_FALSE(catalog.createDatabase(QStringLiteral("WkFechado")));
    EXPECT_EQ(catalog.lastError().number(), ErrorInfo::kObjectClosed);

    ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
    struct Row
    {
        const char *name;
        QString text;
    };
    // A database name cannot be bound as a parameter and has to go into the statement's own text,
    // so anything but a plain name must be stopped before that. The last row does the same for a
    // name that could leave the folder if used as a file name.
    const Row rows[] = {
        {"empty", {}},
        {"blank inside", QStringLiteral("Kelm Poc")},
        {"quote", QStringLiteral("O'Neil")},
        {"statement", QStringLiteral("x;DROP DATABASE postgres")},
        {"qualified", QStringLiteral("a.b")},
        {"leading digit", QStringLiteral("1abc")},
        {"path", QStringLiteral("../fora")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_FALSE(catalog.createDatabase(row.text));
        EXPECT_TRUE(catalog.lastError());
    }
    // The row "x;DROP DATABASE postgres" would have made a database x had its text run as SQL, so
    // x must not be found.
    EXPECT_FALSE(catalog.findDatabase(QStringLiteral("x")));
}

WK_DB_ENGINES(ServerCatalogBasesTest);

} // namespace
} // namespace wk
