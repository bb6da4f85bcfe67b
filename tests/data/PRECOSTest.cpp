// The last prices of a product's stock entries in a warehouse.
#include "common/Session.h"
#include "data/DataTables.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "data/PRECOS.h"
#include "platform/db/Connection.h"

#include "RulesTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// "Money:3.1" or "int:0": the type matters as much as the value.
QString descreve(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<Money>())
        return QStringLiteral("Money:") + v.value<Money>().toString();
    // The type name goes in front, so the int 0 returned when nothing is found cannot pass for a
    // Money of zero.
    return QString::fromLatin1(v.metaType().name()) + QLatin1Char(':') + v.toString();
}

// Gives each test a MovProduto table with six lines of product P1 in two warehouses, on the main
// connection that RulesTestEnv sets up. Only some of the lines are stock entries, and two share a
// day, so the tests can tell which line is picked.
class PRECOSTest : public RulesTestEnv
{
protected:
    void SetUp() override
    {
        RulesTestEnv::SetUp();
        // A failed assertion or a skip in the base SetUp returns only from that function, so it
        // has to be checked here before the table is created.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({DataTables::movProduto()});
        struct Linha
        {
            const char *armazem, *afecta, *data, *preco;
        };
        // Each line's warehouse prices are its price + 0.1, + 0.2, + 0.3.
        const Linha linhas[] = {
            {"01", "E+", "2024-01-10", "1"},
            {"01", "E+", "2024-03-01", "2"},
            {"01", "E+", "2024-03-01", "3"}, // same day, later line
            {"01", "S+", "2024-05-01", "9"},
            {"01", "E-", "2024-06-01", "7"},
            {"02", "E+", "2024-06-01", "8"},
        };
        for (const Linha &l : linhas) {
            // Prices are parsed from decimal text, so that sums such as 3 + 0.1 are exact.
            const Money preco = *Money::parse(QString::fromLatin1(l.preco));
            // The three warehouse columns get different amounts, so a result shows which column it
            // came from: for price 3 they hold 3.1, 3.2 and 3.3.
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO MovProduto (Codigo, Armazem, AfectaStk, Data, Preco, "
                                                    "Armazem_UPCompra, Armazem_UPCusto, Armazem_PMCusto) "
                                                    "VALUES ('P1', ?, ?, ?, ?, ?, ?, ?)"),
                                     {QString::fromLatin1(l.armazem), QString::fromLatin1(l.afecta),
                                      QString::fromLatin1(l.data), QVariant::fromValue(preco),
                                      QVariant::fromValue(preco + *Money::parse("0.1")),
                                      QVariant::fromValue(preco + *Money::parse("0.2")),
                                      QVariant::fromValue(preco + *Money::parse("0.3"))}))
                << db().lastError().description().toStdString();
        }
    }
    void TearDown() override
    {
        RulesTestEnv::TearDown();
    }
};

TEST_P(PRECOSTest, TheLatestEntryGivesTheLastFlaggedValue)
{
    // Only E+ lines count, so in warehouse 01 the newer S+ and E- lines are passed over, and of
    // the two entries of 1 March the one inserted later, with price 3, wins. A date limit includes
    // its own day: up to 2024-02-29 only the January entry is left, and its purchase price is 1 +
    // 0.1. When two flags are set, the later one in the argument order decides. No flag or no
    // entry gives the int 0. Quotes, wildcards and very long texts must find nothing and raise no
    // error.
    const struct
    {
        const char *name;
        QString produto, armazem, data;
        bool compra, custo, medio, preco;
        QString resultado;
    } cases[] = {
        {"purchasePrice", "P1", "01", "", true, false, false, false, "Money:3.1"},
        {"cost", "P1", "01", "", false, true, false, false, "Money:3.2"},
        {"averageCost", "P1", "01", "", false, false, true, false, "Money:3.3"},
        {"price", "P1", "01", "", false, false, false, true, "Money:3"},
        {"laterFlagWins", "P1", "01", "", true, false, false, true, "Money:3"},
        {"laterOfTwoCostFlags", "P1", "01", "", true, true, false, false, "Money:3.2"},
        {"noFlag", "P1", "01", "", false, false, false, false, "int:0"},
        {"upToADate", "P1", "01", "2024-02-29", true, false, false, false, "Money:1.1"},
        {"theDateItself", "P1", "01", "2024-01-10", false, false, false, true, "Money:1"},
        {"beforeAnyEntry", "P1", "01", "2023-12-31", true, true, true, true, "int:0"},
        {"blankDate", "P1", "01", "   ", false, false, false, true, "Money:3"},
        {"otherWarehouse", "P1", "02", "", false, false, false, true, "Money:8"},
        {"warehouseWithoutEntries", "P1", "03", "", true, true, true, true, "int:0"},
        {"quote", "O'Neil", "01", "", true, false, false, false, "int:0"},
        {"percent", "50%", "%", "", true, false, false, false, "int:0"},
        {"underscore", "a_b", "01", "a_b", true, false, false, false, "int:0"},
        {"long", QString(10000, u'x'), "01", "", true, false, false, false, "int:0"},
        {"greek", "Ωμέγα 船", "Ωμέγα 船", "", true, false, false, false, "int:0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A new pointer for each case, because the function takes it by reference and may put
        // another connection into it.
        std::shared_ptr<Connection> conn = Orbo::connPrincipal();
        EXPECT_EQ(descreve(PRECOS::UltimoPrecoArmazem_var(conn, c.produto, c.armazem, c.data, c.compra, c.custo,
                                                          c.medio, c.preco))
                      .toStdString(),
                  c.resultado.toStdString());
    }
    // The lookups, including those with odd texts, must leave all six lines in place.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM MovProduto")).toLongLong(), 6);
}

TEST_P(PRECOSTest, AMissingOrClosedConnectionGivesWayToConnPrincipal)
{
    std::shared_ptr<Connection> vazia;
    auto fechada = std::make_shared<Connection>();
    // The loop goes over the addresses of the two pointers, so that the function changes the
    // variables themselves and the check below sees the connection it put there.
    for (std::shared_ptr<Connection> *conn : {&vazia, &fechada}) {
        EXPECT_EQ(descreve(PRECOS::UltimoPrecoArmazem_var(*conn, "P1", "01", "", false, false, false, true))
                      .toStdString(),
                  "Money:3");
        EXPECT_EQ(*conn, Orbo::connPrincipal());
    }
    // connPrincipal itself closed: it is not reopened, and the failure is the caller's.
    Orbo::connPrincipal()->close();
    // Starts empty, so the call turns to the closed main connection.
    std::shared_ptr<Connection> conn;
    EXPECT_THROW(PRECOS::UltimoPrecoArmazem_var(conn, "P1", "01", "", true, false, false, false), DatabaseError);
    EXPECT_FALSE(Orbo::connPrincipal()->isOpen());
    // Opened again, so that the next failure comes from the dropped table and not from a closed
    // connection.
    ASSERT_TRUE(Orbo::connPrincipal()->reopen());
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE MovProduto")));
    EXPECT_THROW(PRECOS::UltimoPrecoArmazem_var(conn, "P1", "01", "", true, false, false, false), DatabaseError);
}

WK_DB_ENGINES(PRECOSTest);

} // namespace
} // namespace wk
