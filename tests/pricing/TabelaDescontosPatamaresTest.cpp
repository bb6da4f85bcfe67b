// The tabulated discounts of a client and a product and the discount tiers,
// on both engines.
#include "data/ReportRecorder.h"
#include "data/TabelaDescontos.h"
#include "support/HostileInputs.h"

#include "DescontosTestEnv.h"

namespace wk {
namespace {

// Checks two lookups of TabelaDescontos that hand back three discounts through Money references,
// against the rows the base fixture supplies. DescontosTabeladosCliPro acts only under the setting
// "T" and otherwise leaves the caller's values alone, so its tests define the setting before
// calling it. DescontosPatamares works differently: it overwrites the caller's values, with 0/0/0
// when no tier applies. Both results go through tres, which joins the three values into one text
// such as "10/5/0" for the comparison.
class TabelaDescontosPatamaresTest : public DescontosTestEnv
{
};

// The sets are compared by compound total, because each discount applies to what the one before it
// left: 1 - 0.90 x 0.95 = 0.145. The winning set is handed back as its separate steps, not as that
// total.
TEST_P(TabelaDescontosPatamaresTest, TabulatedDiscountsTakeTheSmallerCascade)
{
    // The caller's values are 1/2/3: "1/2/3" means nothing was changed.
    const struct
    {
        const char *name;
        QString setting, client, product;
        const char *result;
    } cases[] = {
        // 10 % then 5 % (14.5 %) is less than 20 %.
        {"clientCascadeSmaller", "T", "C1", "P1", "10/5/0"},
        {"productCascadeSmaller", "T", "C2", "P2", "10/5/0"},
        // 0 then 10 % equals 10 %: the product's set.
        {"equalTotalsGiveProductSet", "T", "C3", "P3", "10/0/0"},
        // A code without a row is 0/0/0, which is smaller.
        {"setWithoutRow", "T", "C1", "P4", "0/0/0"},
        {"clientSetWithoutRow", "T", "C5", "P1", "0/0/0"},
        {"lowerCaseSetting", "t", "C1", "P1", "1/2/3"},
        {"otherSetting", "Z", "C1", "P1", "1/2/3"},
        {"clientWithoutSet", "T", "C4", "P1", "1/2/3"},
        {"productWithoutSet", "T", "C1", "P5", "1/2/3"},
        {"unknownClient", "T", "C9", "P1", "1/2/3"},
        {"unknownProduct", "T", "C1", "P9", "1/2/3"},
        {"blankClient", "T", "  ", "P1", "1/2/3"},
        {"blankProduct", "T", "C1", "", "1/2/3"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        define({{"Descontos", c.setting}});
        // Three different non-zero values, so that untouched, zeroed and swapped outputs all read
        // differently.
        Money d1(1), d2(2), d3(3);
        TabelaDescontos::DescontosTabeladosCliPro(c.client, c.product, d1, d2, d3);
        EXPECT_EQ(tres(d1, d2, d3), c.result);
    }
}

TEST_P(TabelaDescontosPatamaresTest, TabulatedDiscountsWithoutTheirConnection)
{
    // With any setting but "T" the outputs would stay 1/2/3 anyway, and the test would say nothing
    // about the connection.
    define({{"Descontos", "T"}});
    // A company that does not exist: the opener's error box, nothing changed.
    Session::instance().strCodigoEmpresa = QStringLiteral("ZZ99");
    // Created just before the call, so that the single report counted below belongs to that call.
    ReportRecorder recorder;
    Money d1(1), d2(2), d3(3);
    TabelaDescontos::DescontosTabeladosCliPro(QStringLiteral("C1"), QStringLiteral("P1"), d1, d2, d3);
    EXPECT_EQ(tres(d1, d2, d3), "1/2/3");
    // An ASSERT, because front() below needs a report to exist.
    ASSERT_EQ(recorder.reports().size(), 1);
    EXPECT_TRUE(recorder.reports().front().caption.startsWith(QStringLiteral("Ligação à Base de Dados (")));
    EXPECT_EQ(recorder.reports().front().option, QStringLiteral("Abrir Ligação"));
}

// Both ends of a range are inclusive and the lower range wins a shared limit: 200 still gives
// 10/1/0, 250 gives 15/0/0, 300 still does, and 300.01 is past every tier. The kind is compared
// exactly ("c" finds nothing), while the movement type matches in any case.
TEST_P(TabelaDescontosPatamaresTest, TiersByClientGroupProductSetTypeAndPrice)
{
    const struct
    {
        const char *name;
        QString cliFor, entity, product;
        const char *price;
        QString type;
        const char *result;
    } cases[] = {
        // 0-100 and 0-50 both hold 20: the first one entered.
        {"sameMinimumFirstEntered", "C", "C1", "P1", "20", "FT", "5/0/0"},
        // 0-100 and 100-200 hold 100: the lower range.
        {"lowerRangeFirst", "C", "C1", "P1", "100", "FT", "5/0/0"},
        {"maximumLimitApplies", "C", "C1", "P1", "200", "FT", "10/1/0"},
        {"onlyUpperRange", "C", "C1", "P1", "250", "FT", "15/0/0"},
        {"upperMaximumApplies", "C", "C1", "P1", "300", "FT", "15/0/0"},
        {"aboveEveryRange", "C", "C1", "P1", "300.01", "FT", "0/0/0"},
        {"otherMovementType", "C", "C1", "P1", "20", "NC", "9/0/0"},
        {"movementTypeAnyCase", "C", "C1", "P1", "20", "ft", "5/0/0"},
        {"unknownMovementType", "C", "C1", "P1", "20", "XX", "0/0/0"},
        {"otherGroup", "C", "C2", "P1", "20", "FT", "7/0/0"},
        {"otherProductSet", "C", "C1", "P2", "20", "FT", "8/0/0"},
        {"clientWithoutGroup", "C", "C4", "P1", "20", "FT", "0/0/0"},
        {"unknownClient", "C", "C9", "P1", "20", "FT", "0/0/0"},
        {"lowerCaseClient", "c", "C1", "P1", "20", "FT", "0/0/0"},
        // A supplier gets the product's tabulated set, whatever the price.
        {"supplier", "F", "F1", "P1", "0", "", "20/0/0"},
        {"supplierSetWithoutRow", "F", "F1", "P4", "0", "", "0/0/0"},
        {"supplierProductWithoutSet", "F", "F1", "P5", "0", "", "0/0/0"},
        {"otherKind", "X", "C1", "P1", "20", "FT", "0/0/0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 1/2/3 shows that an expected "0/0/0" was written by the call and not
        // merely left over.
        Money d1(1), d2(2), d3(3);
        TabelaDescontos::DescontosPatamares(c.cliFor, c.entity, c.product, m(c.price), c.type, d1, d2, d3);
        EXPECT_EQ(tres(d1, d2, d3), c.result);
    }
}

TEST_P(TabelaDescontosPatamaresTest, TierTypeNamesTheClientColumn)
{
    // C1 is in group G1, family F1 and sub-family S1; each tier of the type
    // gives its own first discount.
    const struct
    {
        const char *name;
        const char *type;
        const char *result;
    } cases[] = {
        {"group", "TabGrupoCli", "1/0/0"},
        {"familyLowerCase", "tabfamcli", "2/0/0"},
        {"subFamilyUpperCase", "TABSUBFAMCLI", "3/0/0"},
        // No client column: the tier with an empty classification.
        {"otherType", "TabZonaCli", "4/0/0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's tiers and those of the previous case must go, or one of them could answer
        // instead.
        executa("DELETE FROM TabPatamaresDescontos");
        // The four tiers share product set, movement type and the range 0 to 1000, which holds the
        // price 20. Only the classification can tell them apart, so the first discount shows which
        // client column was read: "F1" gives 2, for example.
        insereTier(c.type, "G1", "B", "FT", "0", "1000", "1");
        insereTier(c.type, "F1", "B", "FT", "0", "1000", "2");
        insereTier(c.type, "S1", "B", "FT", "0", "1000", "3");
        insereTier(c.type, "", "B", "FT", "0", "1000", "4");
        Money d1, d2, d3;
        TabelaDescontos::DescontosPatamares("C", "C1", "P1", m("20"), "FT", d1, d2, d3);
        EXPECT_EQ(tres(d1, d2, d3), c.result);
    }

    // No tier names a classification: only tiers whose type and
    // classification are both empty apply.
    executa("DELETE FROM TabPatamaresDescontos");
    insereTier("TabGrupoCli", "", "B", "FT", "0", "1000", "5");
    Money d1, d2, d3;
    TabelaDescontos::DescontosPatamares("C", "C1", "P1", m("20"), "FT", d1, d2, d3);
    EXPECT_EQ(tres(d1, d2, d3), "0/0/0");
    // The tier worth 5 stays in the table, so getting 6 shows that it is still passed over for
    // having a type without a classification.
    insereTier("", "", "B", "FT", "0", "1000", "6");
    TabelaDescontos::DescontosPatamares("C", "C1", "P1", m("20"), "FT", d1, d2, d3);
    EXPECT_EQ(tres(d1, d2, d3), "6/0/0");
}

TEST_P(TabelaDescontosPatamaresTest, HostileCodesReadNothingAndChangeNothing)
{
    define({{"Descontos", "T"}});
    // Taken after define, so that anything the setup writes is not counted as a change.
    const QStringList antes = fotografia();
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        Money d1(1), d2(2), d3(3);
        TabelaDescontos::DescontosTabeladosCliPro(h.text, QStringLiteral("P1"), d1, d2, d3);
        TabelaDescontos::DescontosTabeladosCliPro(QStringLiteral("C1"), h.text, d1, d2, d3);
        // One check covers both calls above, since neither may touch the shared values.
        EXPECT_EQ(tres(d1, d2, d3), "1/2/3");
        // The pass for "C" starts from 1/2/3, so its zeros come from the call itself.
        for (const QString &kind : {QStringLiteral("C"), QStringLiteral("F")}) {
            TabelaDescontos::DescontosPatamares(kind, h.text, h.text, m("20"), h.text, d1, d2, d3);
            EXPECT_EQ(tres(d1, d2, d3), "0/0/0");
        }
    }
    EXPECT_EQ(fotografia(), antes);
}

// A TEST_P body runs only for an instantiated suite; this line supplies the engines as its
// parameters.
WK_DB_ENGINES(TabelaDescontosPatamaresTest);

} // namespace
} // namespace wk
