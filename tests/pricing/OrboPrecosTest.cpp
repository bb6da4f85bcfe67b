// The price, discounts and salesman proposed for a product and a client or
// supplier by the user's settings, on both engines.
#include "support/HostileInputs.h"

#include "DescontosTestEnv.h"

namespace wk {
namespace {

class OrboPrecosTest : public DescontosTestEnv
{
};

// "P" takes the list number from the user's PVP and "C" from the client's own record; both are
// matched by exact case. This holds for kind "C" only: a supplier gets a price of its own and the
// caller's list number stays as it was.
TEST_P(OrboPrecosTest, PriceByTheUsersPriceSetting)
{
    // The caller's list number is 77.
    const struct
    {
        const char *name;
        QString setting, userList, cliFor, entity, product;
        const char *price;
        // The list number after the call. 77 means it was left alone, 0 that no number could be
        // read. A number outside the lists is still reported: PVP "9" gives price 0 and list 9.
        short list;
    } cases[] = {
        // C3's surcharge is not applied.
        {"userList", "P", "3", "C", "C3", "P1", "3.33", 3},
        {"userListWholeNumber", "P", " 3.4 ", "C", "C1", "P1", "3.33", 3},
        {"userListOutside", "P", "9", "C", "C1", "P1", "0", 9},
        {"userListNoNumber", "P", "3; DROP TABLE Produtos", "C", "C1", "P1", "0", 0},
        {"clientList", "C", "", "C", "C1", "P1", "2.22", 2},
        {"blankClient", "C", "", "C", "  ", "P1", "1.11", 1},
        {"clientListNoNumber", "C", "", "C", "C2", "P1", "0", 0},
        {"clientWithoutList", "C", "", "C", "C4", "P1", "0", 0},
        {"otherSetting", "D", "3", "C", "C1", "P1", "0", 0},
        {"lowerCaseSetting", "p", "3", "C", "C1", "P1", "0", 0},
        {"unknownProduct", "P", "3", "C", "C1", "P9", "0", 3},
        {"supplier", "P", "3", "F", "F1", "P1", "8.5", 77},
        {"lowerCaseKind", "P", "3", "c", "C1", "P1", "0", 77},
        {"otherKind", "P", "3", "X", "C1", "P1", "0", 77},
    };
    const QStringList antes = fotografia();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        define({{"Precario", c.setting}, {"PVP", c.userList}});
        // Set again for each row, so a number left by the row before cannot pass for an untouched
        // one.
        short lista = 77;
        EXPECT_EQ(Orbo::GET_PrecosProdutos_cur(c.cliFor, c.entity, c.product, &lista), m(c.price));
        EXPECT_EQ(lista, c.list);
    }
    // The last row's "P" and "3" would otherwise still stand when the second snapshot is taken.
    define({{"Precario", ""}, {"PVP", ""}});
    EXPECT_EQ(fotografia(), antes);

    // A closed connection argument becomes the main connection.
    define({{"Precario", "C"}});
    // Never opened, so it counts as closed. The comparison below is of pointers: the caller's own
    // shared_ptr must have been replaced, not its object opened. The null before it shows that the
    // list number need not be asked for.
    auto fechada = std::make_shared<Connection>();
    EXPECT_EQ(Orbo::GET_PrecosProdutos_cur("C", "C1", "P1", nullptr, &fechada), m("2.22"));
    EXPECT_EQ(fechada, Orbo::connPrincipal());
}

// The work's type names the price column, directly or through the client's list, and a blank type
// falls back to the configuration. Surcharges go on top and the result is rounded to 2 decimals.
TEST_P(OrboPrecosTest, PriceForAWork)
{
    const struct
    {
        const char *name;
        QString work, product;
        // Whether the work's surcharge is added: O2 costs 55 with it and 50 without.
        bool surcharge;
        const char *price;
        // The column text handed back through the last argument. It comes back even when it names
        // no permitted column and the price is 0, and with its own case and blanks, as O3 shows.
        // Only a work that is not found leaves "antes" in place.
        QString applied;
    } cases[] = {
        {"typeNamesClientList", "O1", "P1", true, "4.44", "PrecoVenda4"},
        // 50 and 10 % of it.
        {"blankTypeTakesConfiguration", "O2", "P1", true, "55", "UltPrecoCusto"},
        {"withoutWorksSurcharge", "O2", "P1", false, "50", "UltPrecoCusto"},
        // 40.05 and 10 % is 44.055, rounded to 2 decimals.
        {"costColumnAnyCase", "O3", "P1", true, "44.06", " precomediocusto "},
        {"columnNotInList", "O4", "P1", true, "0", "Descricao"},
        {"clientListNoNumber", "O5", "P1", true, "0", "PrecoVenda2; DROP TABLE Produtos"},
        // 3.33 and the client's 10 %: 3.663.
        {"clientSurcharge", "O6", "P1", true, "3.66", "PrecoVenda3"},
        {"unknownProduct", "O2", "P9", true, "0", "UltPrecoCusto"},
        {"noWork", "O9", "P1", true, "0", "antes"},
    };
    const QStringList antes = fotografia();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString aplicado = QStringLiteral("antes");
        EXPECT_EQ(Orbo::GET_PrecosProdutos_OBRAS_cur(c.work, c.product, c.surcharge, aplicado), m(c.price));
        EXPECT_EQ(aplicado, c.applied);
    }
    EXPECT_EQ(fotografia(), antes);
}

// "P" reads product columns, "C" client columns, "T" the tabulated discounts and "Z" the tiers.
// For the first two, Desconto1 to Desconto3 each hold the number of the column to read: with "2",
// "" and "1" the product's columns 2 and 1 give 12 and 11, and the blank one gives 0, hence
// "12/0/11".
TEST_P(OrboPrecosTest, DiscountsByTheUsersDiscountSetting)
{
    // The caller's discounts are 1/2/3; every source starts from 0.
    const struct
    {
        const char *name;
        QString setting, d1, d2, d3, supplierFromProduct, cliFor, entity, product;
        // Filled, together with the type, only in the two client tier rows: 200 reaches 10/1/0 and
        // 20 reaches 5/0/0.
        const char *price;
        QString type;
        const char *result;
    } cases[] = {
        {"productColumns", "P", "2", "", "1", "", "C", "C1", "P1", "0", "", "12/0/11"},
        {"productColumnsTrimmed", "P", " 3 ", "4", "2; DROP TABLE Produtos", "", "C", "C1", "P1", "0", "",
         "13/0/0"},
        {"productLowerCase", "p", "1", "2", "3", "", "C", "C1", "P1", "0", "", "0/0/0"},
        {"unknownProduct", "P", "1", "2", "3", "", "C", "C1", "P9", "0", "", "0/0/0"},
        {"clientColumns", "C", "3", "2", "1", "", "C", "C1", "P1", "0", "", "3.5/2.5/1.5"},
        {"tabulated", "T", "", "", "", "", "C", "C1", "P1", "0", "", "10/5/0"},
        // Any case reaches the tabulated discounts, which take only "T".
        {"tabulatedLowerCase", "t", "", "", "", "", "C", "C1", "P1", "0", "", "0/0/0"},
        {"tiers", "Z", "", "", "", "", "C", "C1", "P1", "200", "FT", "10/1/0"},
        {"tiersLowerCase", "z", "", "", "", "", "C", "C1", "P1", "20", "FT", "5/0/0"},
        {"otherSetting", "X", "1", "2", "3", "", "C", "C1", "P1", "0", "", "0/0/0"},
        {"supplierOwn", "P", "", "", "", "0", "F", "F1", "P1", "0", "", "31/32/33"},
        {"supplierProductPurchase", "P", "", "", "", "1", "F", "F1", "P1", "0", "", "21/22/23"},
        {"unknownSupplier", "P", "", "", "", "0", "F", "F9", "P1", "0", "", "0/0/0"},
        // Then the tiers, which give a supplier the product's tabulated set.
        {"supplierTiers", "z", "", "", "", "1", "F", "F1", "P1", "0", "", "20/0/0"},
        {"supplierTiersWithoutSet", "Z", "", "", "", "0", "F", "F1", "P5", "0", "", "0/0/0"},
        {"lowerCaseKind", "P", "1", "2", "3", "1", "c", "C1", "P1", "0", "", "0/0/0"},
    };
    // For a supplier, DescFFpro "0" takes the supplier's own discounts and "1" the product's
    // purchase discounts. A tier setting then replaces them even when it finds nothing: F1's
    // 31/32/33 does not survive for P5, which ends at 0/0/0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // All five settings are written for each row, blanks included, so none carries over from
        // the row before.
        define({{"Descontos", c.setting},
                {"Desconto1", c.d1},
                {"Desconto2", c.d2},
                {"Desconto3", c.d3},
                {"DescFFpro", c.supplierFromProduct}});
        // Starting from values other than 0 makes the "0/0/0" rows prove that the call clears all
        // three, even for a kind it does not know.
        Money d1(1), d2(2), d3(3);
        Orbo::GET_DescontosProdutos(c.cliFor, c.entity, c.product, c.type, m(c.price), d1, d2, d3);
        EXPECT_EQ(tres(d1, d2, d3), c.result);
    }
}

// "P" prefers the product's salesman and falls back to the client's, and "U" takes the user's.
// Other settings, lower case "u" included, take the client's, and a client without a salesman
// gives an empty text with no further fallback.
TEST_P(OrboPrecosTest, SalesmanByTheUsersSetting)
{
    const struct
    {
        const char *name;
        QString setting, client, product;
        const char *salesman;
    } cases[] = {
        {"product", "P", "C1", "P1", "VP"},
        {"productWithoutSalesmanTakesClients", "P", "C1", "P2", "V1"},
        {"productWithoutSalesmanNoClient", "P", " ", "P2", ""},
        {"client", "C", "C1", "P1", "V1"},
        {"clientWithoutSalesman", "C", "C2", "P1", ""},
        {"user", "U", "C2", "P1", "VU"},
        {"lowerCaseSettingTakesClients", "u", "C1", "P1", "V1"},
        {"otherSetting", "X", "", "P1", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        define({{"VendDef", c.setting}});
        EXPECT_EQ(Orbo::GET_Vendedor_str(c.client, c.product), QLatin1String(c.salesman));
    }
}

// Each input is used first as a code under valid settings, then as a setting with valid codes, so
// both ways into the statements are covered.
TEST_P(OrboPrecosTest, HostileCodesAndSettingsReadNothingAndChangeNothing)
{
    const QStringList antes = fotografia();
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        for (const char *setting : {"P", "C"}) {
            define({{"Precario", setting}, {"Descontos", setting}, {"VendDef", setting}});
            short lista = 77;
            EXPECT_EQ(Orbo::GET_PrecosProdutos_cur("C", h.text, h.text, &lista), Money());
            Money d1(1), d2(2), d3(3);
            Orbo::GET_DescontosProdutos("C", h.text, h.text, h.text, m("20"), d1, d2, d3);
            EXPECT_EQ(tres(d1, d2, d3), "0/0/0");
            EXPECT_EQ(Orbo::GET_Vendedor_str(h.text, h.text), QString());
        }
        // A text that matches no work must leave the argument alone, as with the unknown work O9.
        QString aplicado = QStringLiteral("antes");
        EXPECT_EQ(Orbo::GET_PrecosProdutos_OBRAS_cur(h.text, h.text, true, aplicado), Money());
        EXPECT_EQ(aplicado, QStringLiteral("antes"));

        // Settings that name no list and no column.
        define({{"Precario", "P"}, {"PVP", h.text}, {"Descontos", "P"}, {"Desconto1", h.text}});
        // P1 and C1 exist, so the zeros come from the settings. The list falling from 77 to 0
        // shows that the text was read as no number and not skipped.
        short lista = 77;
        EXPECT_EQ(Orbo::GET_PrecosProdutos_cur("C", "C1", "P1", &lista), Money());
        EXPECT_EQ(lista, 0);
        Money d1(1), d2(2), d3(3);
        Orbo::GET_DescontosProdutos("C", "C1", "P1", "", Money(), d1, d2, d3);
        EXPECT_EQ(tres(d1, d2, d3), "0/0/0");
        // PVP and Desconto1 are not set in the first half of a round, so without this the hostile
        // text would reach the next input's checks and the final snapshot.
        define({{"Precario", ""}, {"PVP", ""}, {"Descontos", ""}, {"Desconto1", ""}, {"VendDef", ""}});
    }
    EXPECT_EQ(fotografia(), antes);
}

// TEST_P bodies run only once their suite is instantiated, so without this line none of the tests
// above would run.
WK_DB_ENGINES(OrboPrecosTest);

} // namespace
} // namespace wk
