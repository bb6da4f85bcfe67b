// VAT, prices without VAT, rounding by each client's or supplier's settings
// and the client's equivalent VAT table, on both engines.
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "lookup/LookupTables.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "session/SessionTables.h"

#include "RulesTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Checks the rounding and VAT functions of Orbo against a small company whose cash, client and
// supplier settings lead to different amounts, so that a wrong lookup shows in the number. SetUp
// creates the tables, writes one client, one supplier, three VAT tables and two products, and sets
// the company's decimals in the session; the tests then call Orbo and compare exact amounts. Some
// tests rewrite the client's settings or drop a table partway, so the order of the steps inside a
// test matters. The last test passes odd codes and compares row counts before and after.
class IvaArredondamentoTest : public RulesTestEnv
{
protected:
    void SetUp() override
    {
        RulesTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that call, so it is asked
        // about here; without this the inserts below could run with no database behind them.
        if (IsSkipped() || HasFatalFailure())
            return;
        QList<TableSpec> tables{SessionTables::paramGeral()};
        for (const TableSpec &t : LookupTables::entidades() + LookupTables::produtos()) {
            if (t.name == QStringLiteral("Clientes") || t.name == QStringLiteral("Fornece")
                || t.name == QStringLiteral("Produtos"))
                tables << t;
        }
        createTables(tables + LookupTables::iva());
        // Cash VAT takes 2 decimals by mode 1: 2.3023 becomes 2.30.
        exec("INSERT INTO ParamGeral (CaiDecIvaGeral, CaiArreIvaGeral) VALUES (2, 1)");
        // The client's values rounded to no decimals, cutting.
        exec("INSERT INTO Clientes (Codigo, Descricao, DecValor, ArreValor) VALUES ('C1', 'Cliente', 0, 0)");
        // Values go to 1 decimal upwards (12.71 to 12.8) and VAT to 3 decimals by mode 2 (2.3023
        // to 2.302). Both differ from the client's settings, so mixing up the two entities changes
        // the result.
        exec("INSERT INTO Fornece (Codigo, Descricao, DecValor, ArreValor, DecIva, ArreIva) "
             "VALUES ('F1', 'Fornecedor', 1, 3, 3, 2)");
        // In order: code, rate, whether prices include the VAT, and the self-assessed rate. 23 and
        // 23I differ only in the flag; IC has an ordinary rate of 0, so its VAT can come only from
        // the self-assessed 23.
        for (const auto &[codigo, taxa, incluido, inerente] :
             {std::tuple{"23", "23", 0, "0"}, std::tuple{"23I", "23", 1, "0"}, std::tuple{"IC", "0", 0, "23"}})
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO TabIva (Codigo, Taxa, Incluido, TaxaInerente) VALUES (?, ?, ?, ?)"),
                {QString::fromLatin1(codigo), mv(taxa), incluido, mv(inerente)}));
        // Both products have a purchase rate of 6, so the Medic flag is what sends MED down
        // another path in the price without VAT.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, Medic, IvaTaxaCompra) "
                                                "VALUES ('MED', 'Xarope', '1', ?), ('P2', 'Caixa', '0', ?)"),
                                 {mv("6"), mv("6")}));
        exec("INSERT INTO ClientesTabIVA (Cliente, TabIva, TabIvaEquivalente) VALUES ('C1', '23', '13'), "
             "('C1', 'IC', '')");
        // A limit of -1 in the cases below stands for the company's decimals, which come back as
        // this 2.
        Session &s = Session::instance();
        s.lngCasasDecimais = 2;
        s.lngCasasDecimaisPreco = 2;
    }

    // Joins the five row counts into one text, 1/1/3/2/2 after SetUp, so that one comparison shows
    // a row added to or removed from these tables.
    QString rows()
    {
        return db().scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Clientes) || '/' || (SELECT COUNT(*) FROM "
                                          "Fornece) || '/' || (SELECT COUNT(*) FROM TabIva) || '/' || (SELECT "
                                          "COUNT(*) FROM ClientesTabIVA) || '/' || (SELECT COUNT(*) FROM Produtos)"))
            .toString();
    }
};

// The decimals used are the smaller of the entity's and the allowed: 3 against 2 gives 1.23, 3
// against 1 gives 1.3, and 2 against 4 stays at 2. Mode 3 rounds up and mode 4 returns the value
// as given. An unknown client, another cliFor or a kind out of range falls back to no decimals,
// cut: 12.75 becomes 12.
TEST_P(IvaArredondamentoTest, RoundsByTheEntitysSetting)
{
    const struct
    {
        const char *name;
        int decimals, mode; // the client's DecIvaLin and ArreIvaLin
        QString cliFor, entity;
        // Picks the pair of settings: 6 the line VAT ones the loop writes, 1 the value ones, 3 the
        // VAT ones.
        int kind;
        long casas; // -1: the company's
        const char *value, *result;
    } cases[] = {
        {"moreDecimalsThanAllowed", 3, 2, QStringLiteral("C"), QStringLiteral("C1"), 6, -1, "1.2349", "1.23"},
        {"entityModeUp", 2, 3, QStringLiteral("C"), QStringLiteral("C1"), 6, -1, "1.2349", "1.24"},
        {"entityModeUnchanged", 2, 4, QStringLiteral("C"), QStringLiteral("C1"), 6, -1, "1.2349", "1.2349"},
        {"lowerCaseClient", 2, 3, QStringLiteral("c"), QStringLiteral("C1"), 6, -1, "1.2349", "1.24"},
        {"callerAllowsMore", 2, 3, QStringLiteral("C"), QStringLiteral("C1"), 6, 4, "1.2341", "1.24"},
        {"callerAllowsFewer", 3, 3, QStringLiteral("C"), QStringLiteral("C1"), 6, 1, "1.25", "1.3"},
        {"unknownClient", 2, 3, QStringLiteral("C"), QStringLiteral("C9"), 6, -1, "12.75", "12"},
        {"otherCliFor", 2, 3, QStringLiteral("X"), QStringLiteral("C1"), 6, -1, "12.75", "12"},
        {"kindOutside", 2, 3, QStringLiteral("C"), QStringLiteral("C1"), 11, -1, "12.75", "12"},
        {"kindUnset", 2, 3, QStringLiteral("C"), QStringLiteral("C1"), 1, -1, "12.75", "12"},
        {"supplierValues", 0, 0, QStringLiteral("f"), QStringLiteral("F1"), 1, -1, "12.71", "12.8"},
        {"supplierVat", 0, 0, QStringLiteral("F"), QStringLiteral("F1"), 3, -1, "1.2349", "1.23"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The supplier is not touched, so its two cases keep the settings of SetUp.
        exec("UPDATE Clientes SET DecIvaLin = ?, ArreIvaLin = ?", {c.decimals, c.mode});
        std::shared_ptr<Connection> conn;
        long casas = c.casas;
        EXPECT_EQ(Orbo::Arredonda_Valores_cur(c.cliFor, c.entity, m(c.value), c.kind, &conn, &casas), m(c.result));
        // A negative limit comes back as the company's 2. A given one comes back unchanged, even
        // where the entity rounds to fewer decimals.
        EXPECT_EQ(casas, c.casas < 0 ? 2 : c.casas);
        EXPECT_EQ(conn, Orbo::connPrincipal());
    }
    // Without the optional arguments.
    exec("UPDATE Clientes SET DecIvaLin = 3, ArreIvaLin = 2");
    EXPECT_EQ(Orbo::Arredonda_Valores_cur(QStringLiteral("C"), QStringLiteral("C1"), m("1.2349"), 6), m("1.23"));
}

// The base goes in and comes out: with VAT included, 123 becomes 100 with 23 of VAT. For 30 the
// parts are 24.3902 and 5.6097, which add up to 29.9999, so neither is rounded to 2 decimals and
// the VAT is not the difference. Without a row the VAT is 0 and the base stays.
TEST_P(IvaArredondamentoTest, ComputesVatAndTakesItOutOfIncludedAmounts)
{
    const struct
    {
        const char *name;
        QString table;
        const char *base, *vat, *baseAfter;
    } cases[] = {
        {"notIncluded", QStringLiteral("23"), "100", "23", "100"},
        {"included", QStringLiteral("23I"), "123", "23", "100"},
        {"includedUnrounded", QStringLiteral("23I"), "30", "5.6097", "24.3902"},
        {"noRow", QStringLiteral("99"), "100", "0", "100"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Money base = m(c.base);
        EXPECT_EQ(Orbo::IVA_Calcular_IVA_cur(c.table, base), m(c.vat));
        EXPECT_EQ(base, m(c.baseAfter));
    }
}

// 10.01 at 23% is 2.3023 before rounding, and the expected amounts are that number under each
// setting. An unknown supplier or another cliFor cuts it to 2.
TEST_P(IvaArredondamentoTest, SelfAssessedVatRoundsByTheEntityOrTheCashSettings)
{
    // One decimal, upwards, makes the client's result 2.4, apart from the cash, supplier and
    // fallback ones.
    exec("UPDATE Clientes SET DecIva = 1, ArreIva = 3");
    const struct
    {
        const char *name;
        QString table, cliFor, entity;
        const char *result;
    } cases[] = {
        {"cash", QStringLiteral("IC"), QStringLiteral("CX"), QString(), "2.30"},
        {"cashLowerCase", QStringLiteral("IC"), QStringLiteral("cx"), QString(), "2.30"},
        {"client", QStringLiteral("IC"), QStringLiteral("C"), QStringLiteral("C1"), "2.4"},
        {"supplier", QStringLiteral("IC"), QStringLiteral("F"), QStringLiteral("F1"), "2.302"},
        {"unknownSupplier", QStringLiteral("IC"), QStringLiteral("F"), QStringLiteral("F9"), "2"},
        {"otherCliFor", QStringLiteral("IC"), QStringLiteral("B"), QStringLiteral("C1"), "2"},
        {"noSelfAssessedRate", QStringLiteral("23"), QStringLiteral("CX"), QString(), "0"},
        {"noRow", QStringLiteral("99"), QStringLiteral("CX"), QString(), "0"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Orbo::IVA_IntraComunitario_cur(c.table, m("10.01"), c.cliFor, c.entity), m(c.result));
    }
    // A table without a self-assessed rate reads no entity: none is there.
    exec("DROP TABLE Clientes");
    EXPECT_EQ(Orbo::IVA_IntraComunitario_cur(QStringLiteral("23"), m("10.01"), QStringLiteral("C"),
                                             QStringLiteral("C1")),
              Money());
}

// MED is divided by its purchase rate whatever the VAT table says, and is not rounded to 2
// decimals: 10.50 / 1.06 = 9.9057. Otherwise the table decides: 12.30 / 1.23 = 10 when VAT is
// included, and 10.505 is just rounded to 10.51 when it is not. With no row the price returns
// unrounded.
TEST_P(IvaArredondamentoTest, PriceWithoutVat)
{
    const struct
    {
        const char *name;
        QString table, product;
        long casas;
        const char *price, *result;
    } cases[] = {
        {"productWithPurchaseRate", QStringLiteral("23"), QStringLiteral("MED"), -1, "10.50", "9.9057"},
        {"productWithPurchaseRateIncluded", QStringLiteral("23I"), QStringLiteral("MED"), -1, "10.50", "9.9057"},
        {"otherProduct", QStringLiteral("23"), QStringLiteral("P2"), -1, "10.505", "10.51"},
        {"notIncludedStillRounded", QStringLiteral("23"), QString(), -1, "10.505", "10.51"},
        {"included", QStringLiteral("23I"), QString(), -1, "12.30", "10"},
        {"includedThreeDecimals", QStringLiteral("23I"), QString(), 3, "10", "8.13"},
        {"noRowUnrounded", QStringLiteral("99"), QString(), -1, "10.505", "10.505"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<Connection> conn;
        long casas = c.casas;
        EXPECT_EQ(Orbo::Preco_Sem_IVA_cur(c.table, m(c.price), c.product, &conn, &casas), m(c.result));
        EXPECT_EQ(casas, c.casas < 0 ? 2 : c.casas);
    }
}

TEST_P(IvaArredondamentoTest, EquivalentVatTable)
{
    EXPECT_EQ(Orbo::ClientesTabIva_str(QStringLiteral("C1"), QStringLiteral("23")), QStringLiteral("13"));
    EXPECT_EQ(Orbo::ClientesTabIva_str(QStringLiteral("c1"), QStringLiteral("23")), QStringLiteral("13"));
    // The client's row for IC and the missing row of C2 give the same empty result, so a caller
    // cannot tell them apart.
    EXPECT_EQ(Orbo::ClientesTabIva_str(QStringLiteral("C1"), QStringLiteral("IC")), QString());
    EXPECT_EQ(Orbo::ClientesTabIva_str(QStringLiteral("C2"), QStringLiteral("23")), QString());
    // A failing query throws, so it is not mistaken for a client without an equivalent.
    exec("DROP TABLE ClientesTabIVA");
    EXPECT_THROW(Orbo::ClientesTabIva_str(QStringLiteral("C1"), QStringLiteral("23")), DatabaseError);
}

// Each code must act as an unknown one: the fallback cut for an entity, no VAT for a table, and
// the ordinary path for a product, 12.30 to 10.
TEST_P(IvaArredondamentoTest, HostileCodesFindNothing)
{
    const QString before = rows();
    for (const QString &code : hostileTexts()) {
        SCOPED_TRACE(code.left(20).toStdString());
        EXPECT_EQ(Orbo::Arredonda_Valores_cur(QStringLiteral("C"), code, m("12.75"), 6), m("12"));
        Money base = m("100");
        EXPECT_EQ(Orbo::IVA_Calcular_IVA_cur(code, base), Money());
        EXPECT_EQ(Orbo::IVA_IntraComunitario_cur(QStringLiteral("IC"), m("10.01"), QStringLiteral("C"), code), m("2"));
        EXPECT_EQ(Orbo::Preco_Sem_IVA_cur(QStringLiteral("23I"), m("12.30"), code), m("10"));
        EXPECT_EQ(Orbo::ClientesTabIva_str(code, code), QString());
    }
    EXPECT_EQ(rows(), before);
}

WK_DB_ENGINES(IvaArredondamentoTest);

} // namespace
} // namespace wk
