// Line values and discounts: the cascaded discount, the line total, a
// per-unit discount as a percentage, the prompt-payment discount and the
// client's surcharge, on both engines.
#include "common/Session.h"
#include "data/DataTables.h"
#include "data/Orbo.h"
#include "lookup/LookupTables.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"

#include "RulesTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Builds a fresh set of client, supplier, movement type and VAT rows before each test and compares
// the money results of Orbo with values worked out by hand. The fixture also sets the decimal
// counts in the shared Session, so results depend on both the rows and that global state. Tables
// of named cases drive most tests, and tests that need another connection open it beside the
// fixture's own. The last test adds near-miss rows and feeds in awkward texts as codes, to prove
// that lookups compare codes exactly and leave the tables as they were.
class LinhasDescontosTest : public RulesTestEnv
{
protected:
    void SetUp() override
    {
        RulesTestEnv::SetUp();
        // A skip or fatal failure inside the base SetUp only leaves that function, so it has to be
        // checked here; otherwise the inserts below would run without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        QList<TableSpec> tables{DataTables::tabTipoMov()};
        for (const TableSpec &t : LookupTables::entidades()) {
            if (t.name == QStringLiteral("Clientes") || t.name == QStringLiteral("Fornece"))
                tables << t;
        }
        createTables(tables + LookupTables::iva());
        // Line settings of 2 decimals to the nearest for kinds 4 to 6.
        ASSERT_TRUE(db().execute(
            QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, DecMerLin, ArreMerLin, DecDescLin, ArreDescLin, "
                           "DecIvaLin, ArreIvaLin, DescontoPP, TaxaAgravamento) VALUES "
                           "('C1', 'Cliente', 2, 1, 2, 1, 2, 1, '2.5', ?), "
                           "('C2', 'Sem agravamento', 2, 1, 2, 1, 2, 1, '', ?)"),
            {mv("10"), mv("0")}));
        // The supplier's discount is text with a thousands comma, so the lookup must read
        // '1,000.5' as 1000.5 and not stop at the comma.
        exec("INSERT INTO Fornece (Codigo, Descricao, DescontoPP) VALUES ('F1', 'Fornecedor', '1,000.5')");
        // FT debits clients and FF credits suppliers, the two effects that earn a prompt-payment
        // discount below. NC has the opposite client effect, and MI has the right letters in lower
        // case, which must not count.
        exec("INSERT INTO TabTipoMov (Codigo, AfectaCli, AfectaFor) VALUES ('FT', 'D+', 'NA'), ('NC', 'C+', 'NA'), "
             "('MI', 'd+', 'c+'), ('FF', 'NA', 'C+')");
        // Both tables carry 23 %, but 23I has Incluido at 1, so its prices already contain the VAT
        // and the net value must be extracted first.
        ASSERT_TRUE(db().execute(
            QStringLiteral("INSERT INTO TabIva (Codigo, Taxa, Incluido, TaxaInerente) VALUES ('23', ?, 0, ?), "
                           "('23I', ?, 1, ?)"),
            {mv("23"), mv("0"), mv("23"), mv("0")}));
        Session &s = Session::instance();
        s.lngCasasDecimais = 2;
        s.lngCasasDecimaisPreco = 2;
    }

};

TEST_P(LinhasDescontosTest, CascadedDiscount)
{
    // Each percentage applies to what the previous one left: 100 less 10, 9 and 8.1 leaves 72.9, a
    // discount of 27.1. The base is first rounded to 2 decimals, so 100.125 becomes 100.13 and 10
    // % of it is 10.013, or 10.01 when the sum is asked for with 2 decimals. In stepOutOfRange,
    // 200000 % of 900000000000 exceeds what Money can hold; that step counts as nothing and the
    // next 10 % is taken from the untouched base, giving 90000000000.
    const struct
    {
        const char *name;
        const char *base, *p1, *p2, *p3;
        long decimals;
        const char *result, *baseAfter;
    } cases[] = {
        {"threeTimesTen", "100", "10", "10", "10", 4, "27.1", "100"},
        {"baseRoundedFirst", "100.125", "10", "0", "0", 4, "10.013", "100.13"},
        {"sumRounded", "100.125", "10", "0", "0", 2, "10.01", "100.13"},
        {"noDiscount", "100.125", "0", "0", "0", 4, "0", "100.13"},
        {"stepOutOfRange", "900000000000", "200000", "10", "0", 4, "90000000000", "900000000000"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The base needs a variable of its own because the call writes the rounded value back into
        // it, and the second check reads that.
        Money base = m(c.base);
        EXPECT_EQ(Orbo::Desconto_Calcular_cur(base, m(c.p1), m(c.p2), m(c.p3), c.decimals), m(c.result));
        EXPECT_EQ(base, m(c.baseAfter));
    }
    Money base = m("100");
    // With the decimals left out, the default must still keep the half: 12.5 % of 100 is 12.5.
    EXPECT_EQ(Orbo::Desconto_Calcular_cur(base, m("12.5"), Money(), Money()), m("12.5"));
}

TEST_P(LinhasDescontosTest, LineTotal)
{
    // Goods, discount and VAT are rounded one by one with the entity's line settings before they
    // are added, so the total can differ from one rounded only at the end. An unknown entity falls
    // back to 0 decimals in mode 0, which cuts instead of rounding to the nearest: goods 30.375
    // become 30, and their VAT of 6.9 becomes 6.
    const struct
    {
        const char *name;
        QString entity;
        const char *quantity, *price, *p1;
        QString table;
        const char *total;
    } cases[] = {
        // Goods 30.38 (30.375), VAT 6.99 (6.9874).
        {"vatNotIncluded", QStringLiteral("C1"), "3", "10.125", "0", QStringLiteral("23"), "37.37"},
        // Goods 30, discount 3, VAT 6.21.
        {"withDiscount", QStringLiteral("C1"), "3", "10", "10", QStringLiteral("23"), "33.21"},
        // 30 without VAT is 24.3902; its VAT 5.6097 is 5.61.
        {"vatIncluded", QStringLiteral("C1"), "3", "10", "0", QStringLiteral("23I"), "30"},
        // Settings of 0 decimals, mode 0: goods 30, VAT 6.
        {"unknownEntity", QStringLiteral("C9"), "3", "10.125", "0", QStringLiteral("23"), "36"},
        {"noVatTable", QStringLiteral("C1"), "3", "10.125", "0", QStringLiteral("99"), "30.38"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Orbo::Linha_Calcular_cur(QStringLiteral("C"), c.entity, m(c.quantity), m(c.price), m(c.p1), Money(),
                                           Money(), c.table),
                  m(c.total));
    }
}

TEST_P(LinhasDescontosTest, UnitDiscountAsPercentage)
{
    // A discount of 2 on a price of 10 is 20 %, the same as 6 on a line of 30.
    EXPECT_EQ(Orbo::DescontoVALOR_to_PERC(m("2"), m("3"), m("10"), m("30")), m("20"));
    // A zero price gives a zero percentage instead of a division by zero.
    EXPECT_EQ(Orbo::DescontoVALOR_to_PERC(m("2"), m("3"), m("0"), m("30")), Money());
    EXPECT_EQ(Orbo::DescontoVALOR_to_PERC(m("1"), m("3"), m("10"), m("30")), m("10"));
    // 1 on 7 has no exact percentage and is kept to 4 decimals.
    EXPECT_EQ(Orbo::DescontoVALOR_to_PERC(m("1"), m("3"), m("7"), m("21")), m("14.2857"));
}

TEST_P(LinhasDescontosTest, PromptPaymentDiscount)
{
    // A discount needs a total above zero, a known entity with a discount, and a movement type
    // whose effect is exactly D+ for clients or C+ for suppliers. The C or F that picks the side
    // may be in either case for clients, yet the effect's case counts: MI holds d+ and c+ and
    // gives 0 on both sides.
    const struct
    {
        const char *name;
        QString cliFor, entity;
        const char *total;
        QString type;
        double result;
    } cases[] = {
        {"clientDebit", QStringLiteral("C"), QStringLiteral("C1"), "100", QStringLiteral("FT"), 2.5},
        {"clientLowerCase", QStringLiteral("c"), QStringLiteral("C1"), "100", QStringLiteral("FT"), 2.5},
        {"zeroTotal", QStringLiteral("C"), QStringLiteral("C1"), "0", QStringLiteral("FT"), 0},
        {"negativeTotal", QStringLiteral("C"), QStringLiteral("C1"), "-5", QStringLiteral("FT"), 0},
        {"clientCredit", QStringLiteral("C"), QStringLiteral("C1"), "100", QStringLiteral("NC"), 0},
        {"effectCaseCounts", QStringLiteral("C"), QStringLiteral("C1"), "100", QStringLiteral("MI"), 0},
        {"unknownType", QStringLiteral("C"), QStringLiteral("C1"), "100", QStringLiteral("ZZ"), 0},
        {"emptyDiscount", QStringLiteral("C"), QStringLiteral("C2"), "100", QStringLiteral("FT"), 0},
        {"unknownClient", QStringLiteral("C"), QStringLiteral("C9"), "100", QStringLiteral("FT"), 0},
        {"supplierCredit", QStringLiteral("F"), QStringLiteral("F1"), "100", QStringLiteral("FF"), 1000.5},
        {"supplierEffectCaseCounts", QStringLiteral("F"), QStringLiteral("F1"), "100", QStringLiteral("MI"), 0},
        {"otherCliFor", QStringLiteral("X"), QStringLiteral("C1"), "100", QStringLiteral("FT"), 0},
        {"hostileCode", QStringLiteral("C"), QStringLiteral("O'Neil"), "100", QStringLiteral("50%"), 0},
    };
    // The caller's connection is handed to the function, and the pointer is compared after each
    // call to prove that it was not replaced or released.
    auto lanca = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*lanca));
    const Connection *given = lanca.get();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(Orbo::DescontoPP_Percentagem_cur(c.cliFor, c.entity, m(c.total), c.type, lanca), c.result);
        EXPECT_EQ(lanca.get(), given);
    }
}

TEST_P(LinhasDescontosTest, Surcharge)
{
    // The 10 % surcharge comes before the rounding: 9.99 becomes 10.989 and then 10.99. A zero
    // rate or an unknown client still gets the rounding, so 9.999 comes back as 10.
    EXPECT_EQ(Orbo::TaxaAgravamento_cur(QStringLiteral("C1"), m("9.99")), m("10.99"));
    EXPECT_EQ(Orbo::TaxaAgravamento_cur(QStringLiteral("C2"), m("9.999")), m("10"));
    EXPECT_EQ(Orbo::TaxaAgravamento_cur(QStringLiteral("C9"), m("9.999")), m("10"));
    EXPECT_EQ(Orbo::TaxaAgravamento_cur(QStringLiteral("O'Neil"), m("9.999")), m("10"));
}

TEST_P(LinhasDescontosTest, HostileCodesAreJustValues)
{
    // Codes a wildcard would match: a surcharge, a prompt-payment discount
    // and line settings of 2 decimals, a VAT table of 23 %.
    ASSERT_TRUE(db().execute(
        QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, DecMerLin, ArreMerLin, DecIvaLin, ArreIvaLin, "
                       "DescontoPP, TaxaAgravamento) VALUES ('5000', 'Quase', 2, 1, 2, 1, '2.5', ?), "
                       "('aXb', 'Quase', 2, 1, 2, 1, '2.5', ?)"),
        {mv("10"), mv("10")}));
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabIva (Codigo, Taxa, Incluido, TaxaInerente) VALUES "
                                            "('5000', ?, 0, ?), ('aXb', ?, 0, ?)"),
                             {mv("23"), mv("0"), mv("23"), mv("0")}));
    // Joins the row counts of the four tables into one text, here 4/1/4/4, so a single comparison
    // shows whether a lookup added or removed rows.
    const auto linhas = [this] {
        return db().scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Clientes) || '/' || (SELECT COUNT(*) FROM "
                                          "Fornece) || '/' || (SELECT COUNT(*) FROM TabTipoMov) || '/' || (SELECT "
                                          "COUNT(*) FROM TabIva)"))
            .toString();
    };
    const QString antes = linhas();
    auto lanca = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*lanca));
    for (const HostileInput &c : hostileInputs()) {
        SCOPED_TRACE(c.name);
        // No client: no surcharge, the price rounded to 2 decimals.
        EXPECT_EQ(Orbo::TaxaAgravamento_cur(c.text, m("9.999")), m("10"));
        // No client, no movement type: no discount.
        EXPECT_DOUBLE_EQ(Orbo::DescontoPP_Percentagem_cur(QStringLiteral("C"), c.text, m("100"), QStringLiteral("FT"),
                                                          lanca),
                         0);
        // C1 does have a discount of 2.5, so a result of 0 can only come from the movement type
        // not being found.
        EXPECT_DOUBLE_EQ(Orbo::DescontoPP_Percentagem_cur(QStringLiteral("C"), QStringLiteral("C1"), m("100"), c.text,
                                                          lanca),
                         0);
        // No entity (0 decimals, mode 0) and no VAT table: goods 30, no VAT.
        EXPECT_EQ(Orbo::Linha_Calcular_cur(QStringLiteral("C"), c.text, m("3"), m("10.125"), Money(), Money(), Money(),
                                           c.text),
                  m("30"));
    }
    EXPECT_EQ(linhas(), antes);
}

// TEST_P bodies run only for the parameters their suite is instantiated with, so without this line
// none of the tests above would execute.
WK_DB_ENGINES(LinhasDescontosTest);

} // namespace
} // namespace wk
