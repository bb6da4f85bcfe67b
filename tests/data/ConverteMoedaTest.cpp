// Currency conversion: Calculos::ConverteMoeda in amounts and
// Orbo::ConverteCambio_SEIS_Decimais unrounded, on both engines.
#include "common/Session.h"
#include "data/Calculos.h"
#include "data/Orbo.h"
#include "lookup/LookupTables.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "session/SessionTables.h"

#include "RulesTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <cmath>

namespace wk {
namespace {

// Converts amounts between the default currency P and the others with rates seeded for each test,
// and compares two routes. Calculos::ConverteMoeda follows ParamGeral.FormulaCalcCambioB and works
// in Money with four decimals, while Orbo::ConverteCambio_SEIS_Decimais works in doubles and
// always uses the dividing formula. Both take the currency by reference and replace a blank one
// with the default code. The formula and the reference rate are rows in the database, so the
// table-driven tests write the ones they need before each conversion.
class ConverteMoedaTest : public RulesTestEnv
{
protected:
    void SetUp() override
    {
        RulesTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables(QList<TableSpec>{SessionTables::paramGeral()} + LookupTables::moedas());
        // setFormula() only updates, so this one row has to exist beforehand or the update would
        // change nothing.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO ParamGeral (FormulaCalcCambioB) VALUES (0)")));
        // "P" is the default currency, "E" the reference one.
        for (const auto &[codigo, valor] : {std::pair{"E", "1"}, std::pair{"X", "1.25"}, std::pair{"Y", "0.8"},
                                             std::pair{"T", "3"}, std::pair{"Z", "0"}})
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Cambios (Codigo, Abreviatura, Valor) VALUES (?, ?, ?)"),
                                     {QString::fromLatin1(codigo), QStringLiteral("Moeda"), QVariant::fromValue(m(valor))}));
        Session &s = Session::instance();
        // P gets no row in Cambios: the default currency is recognised by this setting and needs
        // no rate.
        s.strCambioDefeito = QStringLiteral("P");
        s.strCambioEuro = QStringLiteral("E");
    }

    void setFormula(int formula)
    {
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE ParamGeral SET FormulaCalcCambioB = ?"), {formula}));
    }
    // Changes the rate of E alone; the other seeded rates keep their values, so a case can vary
    // the reference independently of its own currency.
    void setReference(const char *valor)
    {
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE Cambios SET Valor = ? WHERE Codigo = 'E'"),
                                 {QVariant::fromValue(m(valor))}));
    }
    // Gives "5/1" for the seeded rows: five currencies and one row of parameters.
    QString rows()
    {
        return db().scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Cambios) || '/' || "
                                          "(SELECT COUNT(*) FROM ParamGeral)"))
            .toString();
    }
};

TEST_P(ConverteMoedaTest, ConvertsByDirectionCurrencyAndFormula)
{
    const struct
    {
        const char *name;
        // With 0, "-" divides by the reference and multiplies by the currency's rate, and "+"
        // divides by that rate: for X at 1.25, 100 becomes 125 and 125 becomes 100 again. With 1
        // the operations change places: for Y at 0.8, 100 / 0.8 gives 125 on "-" and 125 * 0.8
        // gives 100 on "+".
        int formula;
        const char *reference; // rate of "E"
        const char *value;
        QString currency, direction;
        const char *result;
        QString currencyAfter;
    } cases[] = {
        {"blankIsTheDefault", 0, "1", "100", QStringLiteral("  "), "-", "100", QStringLiteral("P")},
        {"defaultInOtherCase", 0, "1", "100", QStringLiteral("p"), "-", "100", QStringLiteral("p")},
        {"divideOut", 0, "1", "100", QStringLiteral("X"), "-", "125", QStringLiteral("X")},
        {"divideIn", 0, "1", "125", QStringLiteral("X"), "+", "100", QStringLiteral("X")},
        {"multiplyOut", 1, "1", "100", QStringLiteral("Y"), "-", "125", QStringLiteral("Y")},
        {"multiplyIn", 1, "1", "125", QStringLiteral("Y"), "+", "100", QStringLiteral("Y")},
        {"thirdRounded", 0, "1", "100", QStringLiteral("T"), "+", "33.3333", QStringLiteral("T")},
        {"intermediateRounded", 0, "3", "100", QStringLiteral("X"), "-", "41.6666", QStringLiteral("X")},
        {"missingRateIsOne", 0, "1", "100", QStringLiteral("Q"), "-", "100", QStringLiteral("Q")},
        {"zeroRateOut", 0, "1", "100", QStringLiteral("Z"), "-", "0", QStringLiteral("Z")},
        {"zeroRateIn", 0, "1", "100", QStringLiteral("Z"), "+", "0", QStringLiteral("Z")},
        {"zeroRateMultiplying", 1, "1", "100", QStringLiteral("Z"), "-", "0", QStringLiteral("Z")},
        {"otherDirection", 0, "1", "100", QStringLiteral("X"), "*", "0", QStringLiteral("X")},
        {"overflow", 0, "1", "900000000000000", QStringLiteral("X"), "-", "0", QStringLiteral("X")},
        // The reference currency: its own row on "-" in any case, on "+"
        // only as written.
        {"referenceOut", 0, "2", "100", QStringLiteral("E"), "-", "50", QStringLiteral("E")},
        {"referenceOtherCaseOut", 0, "2", "100", QStringLiteral("e"), "-", "50", QStringLiteral("e")},
        {"referenceIn", 0, "2", "100", QStringLiteral("E"), "+", "200", QStringLiteral("E")},
        {"referenceOtherCaseIn", 0, "2", "100", QStringLiteral("e"), "+", "100", QStringLiteral("e")},
        {"referenceOutMultiplying", 1, "2", "100", QStringLiteral("E"), "-", "200", QStringLiteral("E")},
        {"referenceInMultiplying", 1, "2", "100", QStringLiteral("E"), "+", "50", QStringLiteral("E")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setFormula(c.formula);
        setReference(c.reference);
        QString currency = c.currency;
        // Both sides are written with four decimals, so a difference in the last one, such as
        // 41.6666 against 41.6667, fails the case.
        EXPECT_EQ(Calculos::ConverteMoeda(m(c.value), currency, c.direction).toString(4), m(c.result).toString(4));
        // Only a blank currency is replaced; "p" is accepted as the default in any case and is
        // handed back as written.
        EXPECT_EQ(currency, c.currencyAfter);
    }
}

TEST_P(ConverteMoedaTest, TheDefaultCurrencyReadsNothing)
{
    // With both tables gone a read of the rate or of the formula would fail, so the unchanged
    // amounts below show that neither was attempted.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE Cambios")));
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE ParamGeral")));
    QString currency = QStringLiteral("p");
    EXPECT_EQ(Calculos::ConverteMoeda(m("12.3456"), currency, QStringLiteral("-")), m("12.3456"));
    EXPECT_EQ(Orbo::ConverteCambio_SEIS_Decimais(12.5, currency, QStringLiteral("-")), std::optional<double>(12.5));
    // Any other currency now reads a rate that fails: 0.
    currency = QStringLiteral("X");
    // A read that fails gives 0, unlike a currency that merely has no row, which counts as rate 1.
    EXPECT_EQ(Calculos::ConverteMoeda(m("100"), currency, QStringLiteral("-")), Money());
}

TEST_P(ConverteMoedaTest, KeepsEveryDecimalWithTheDividingFormula)
{
    // With this formula T on "+" would multiply to 300; the expected 100 / 3 shows that the
    // setting is ignored.
    setFormula(1); // not read here
    const struct
    {
        const char *name;
        const char *reference;
        // A QVariant, so that text, whole numbers and Money all pass through the same call.
        QVariant value;
        QString currency;
        std::optional<QString> direction; // none: the default
        // No value and 0.0 are different answers. A direction other than "+" or "-" and a zero
        // reference converted into itself give no value, while a zero rate, or a zero reference on
        // the way to X, gives 0.0.
        std::optional<double> result;
        QString currencyAfter;
    } cases[] = {
        {"blankIsTheDefault", "1", QStringLiteral("12.5"), QStringLiteral(""), QStringLiteral("-"), 12.5, QStringLiteral("P")},
        {"thirdUnrounded", "1", 100, QStringLiteral("T"), QStringLiteral("+"), 100.0 / 3.0, QStringLiteral("T")},
        {"noDirectionIsPlus", "1", QStringLiteral("100"), QStringLiteral("T"), std::nullopt, 100.0 / 3.0, QStringLiteral("T")},
        {"moneyValue", "1", QVariant::fromValue(m("100")), QStringLiteral("X"), QStringLiteral("-"), 125.0, QStringLiteral("X")},
        {"missingRateIsOne", "1", 100, QStringLiteral("Q"), QStringLiteral("-"), 100.0, QStringLiteral("Q")},
        {"zeroRateIn", "1", 100, QStringLiteral("Z"), QStringLiteral("+"), 0.0, QStringLiteral("Z")},
        {"zeroRateOut", "1", 100, QStringLiteral("Z"), QStringLiteral("-"), 0.0, QStringLiteral("Z")},
        {"zeroReferenceOut", "0", 100, QStringLiteral("X"), QStringLiteral("-"), 0.0, QStringLiteral("X")},
        {"zeroReferenceIntoItself", "0", 100, QStringLiteral("e"), QStringLiteral("-"), std::nullopt, QStringLiteral("e")},
        {"otherDirection", "1", 100, QStringLiteral("X"), QStringLiteral("x"), std::nullopt, QStringLiteral("X")},
        {"referenceOut", "3", 100, QStringLiteral("e"), QStringLiteral("-"), 100.0 / 3.0, QStringLiteral("e")},
        {"referenceIn", "3", 100, QStringLiteral("E"), QStringLiteral("+"), 300.0, QStringLiteral("E")},
        {"referenceOtherCaseIn", "3", 100, QStringLiteral("e"), QStringLiteral("+"), 100.0, QStringLiteral("e")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        setReference(c.reference);
        QString currency = c.currency;
        // The direction has to be left out of the call altogether to reach the default argument,
        // and the T row shows that this default behaves like "+".
        const std::optional<double> result = c.direction
                                                 ? Orbo::ConverteCambio_SEIS_Decimais(c.value, currency, *c.direction)
                                                 : Orbo::ConverteCambio_SEIS_Decimais(c.value, currency);
        // Ends the test on a mismatch, because the comparison below dereferences both values after
        // checking only one.
        ASSERT_EQ(result.has_value(), c.result.has_value());
        if (result) {
            // Allows for the last bits of the floating-point division, which an exact comparison
            // of 100.0 / 3.0 could trip over.
            EXPECT_DOUBLE_EQ(*result, *c.result);
        }
        EXPECT_EQ(currency, c.currencyAfter);
    }
}

TEST_P(ConverteMoedaTest, HostileCodesAreOnlyUnknownCurrencies)
{
    const QString before = rows();
    for (const QString &code : hostileTexts()) {
        SCOPED_TRACE(code.left(20).toStdString());
        QString currency = code;
        // A code without a row counts as rate 1 and the reference is still 1 from SetUp, so 100
        // stays 100 in both directions. A text that matched X, Y, T or Z by accident would change
        // the amount.
        EXPECT_EQ(Calculos::ConverteMoeda(m("100"), currency, QStringLiteral("-")), m("100"));
        EXPECT_EQ(Orbo::ConverteCambio_SEIS_Decimais(100, currency, QStringLiteral("+")), std::optional<double>(100.0));
        EXPECT_EQ(currency, code);
    }
    EXPECT_EQ(rows(), before);
}

WK_DB_ENGINES(ConverteMoedaTest);

} // namespace
} // namespace wk
