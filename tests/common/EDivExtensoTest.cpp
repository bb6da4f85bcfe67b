// The amount in words: the worked results with the euro words, the escudo
// words of an empty or default currency, a code of neither, rounding to
// cents and the amounts refused.
#include "common/EDiv.h"
#include "common/Session.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace wk {
namespace {

// Compares the words Extenso writes with exact expected texts, taken from tables of amount and
// currency code. The fixture resets Session around each test and gives the default currency and
// the euro different codes, so a result shows which of the two settings chose the words. Tests
// that need another setup change the Session directly before the call, since Extenso takes the
// settings from there.
class EDivExtensoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Session::reset();
        Session::instance().strCambioDefeito = QStringLiteral("P");
        Session::instance().strCambioEuro = QStringLiteral("E");
    }
    void TearDown() override { Session::reset(); }

    // The text must be one Money can parse, as the result is dereferenced unchecked.
    static Money m(const char *text) { return *Money::parse(QString::fromLatin1(text)); }
};

TEST_F(EDivExtensoTest, WritesTheAmountInEuroWords)
{
    struct Caso
    {
        const char *valor;
        const char *palavras;
    };
    // The blanks are part of the expected result: zero starts with one, and a round thousand
    // leaves two before the currency, as in "Mil  Euros". One thousand is "Mil" without "Um", also
    // after a million. "De" appears only when nothing follows the millions, so 2000000.50 has it
    // and 1500000 does not. Among the round hundreds, 1100 takes an "e" ("Mil e Cem") and 1200
    // does not. 0.005 rounds up to one cent.
    const Caso casos[] = {
        {"0", " Zero Euros"},
        {"0.01", "Um Cêntimo"},
        {"0.005", "Um Cêntimo"},
        {"0.5", "Cinquenta Cêntimos"},
        {"1", "Um Euro"},
        {"1.01", "Um Euro e Um Cêntimo"},
        {"1.5", "Um Euro e Cinquenta Cêntimos"},
        {"10", "Dez Euros"},
        {"16", "Dezasseis Euros"},
        {"21", "Vinte e Um Euros"},
        {"25.35", "Vinte e Cinco Euros e Trinta e Cinco Cêntimos"},
        {"100", "Cem Euros"},
        {"101", "Cento e Um Euros"},
        {"110", "Cento e Dez Euros"},
        {"115", "Cento e Quinze Euros"},
        {"1000", "Mil  Euros"},
        {"1001", "Mil Um Euros"},
        {"1100", "Mil e Cem Euros"},
        {"1200", "Mil Duzentos Euros"},
        {"2100", "Dois Mil e Cem Euros"},
        {"21000", "Vinte e Um Mil  Euros"},
        {"100000", "Cem Mil  Euros"},
        {"1000000", "Um Milhão De Euros"},
        {"1000001", "Um Milhão Um Euros"},
        {"1001001", "Um Milhão Mil Um Euros"},
        {"1500000", "Um Milhão Quinhentos Mil  Euros"},
        {"2000000.50", "Dois Milhões De Euros e Cinquenta Cêntimos"},
        {"21001000", "Vinte e Um Milhões Mil  Euros"},
        {"999999999.99", "Novecentos e Noventa e Nove Milhões Novecentos e Noventa e Nove Mil Novecentos e Noventa "
                         "e Nove Euros e Noventa e Nove Cêntimos"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.valor);
        // The expected texts hold accented letters in UTF-8, hence fromUtf8; fromLatin1 would be
        // enough only for the amounts.
        EXPECT_EQ(EDiv::Extenso(m(caso.valor), QStringLiteral("E")), QString::fromUtf8(caso.palavras));
    }
}

TEST_F(EDivExtensoTest, TheCurrencyCodeChoosesTheWords)
{
    struct Caso
    {
        const char *nome;
        QString cambio;
        const char *valor;
        const char *palavras;
    };
    // With a code that is neither currency the names of the units drop out but the joining "e"
    // stays: 25.35 gives "Vinte e Cinco", "e", "Trinta e Cinco". For zero nothing at all is left.
    const Caso casos[] = {
        {"empty code: escudos", QString(), "1.5", "Um Escudo e Cinquenta Centavos"},
        {"empty code, zero", QString(), "0", " Zero Escudos"},
        {"the default currency", QStringLiteral("P"), "2", "Dois Escudos"},
        {"neither currency", QStringLiteral("D"), "25.35", "Vinte e Cinco e Trinta e Cinco"},
        {"neither currency, zero", QStringLiteral("D"), "0", ""},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(EDiv::Extenso(m(caso.valor), caso.cambio), QString::fromUtf8(caso.palavras));
    }
    // A code that is both the default and the euro gives the euro words.
    Session::instance().strCambioDefeito = QStringLiteral("E");
    // So the euro has to be tested before the default currency; the other order would give "Um
    // Escudo".
    EXPECT_EQ(EDiv::Extenso(m("1"), QStringLiteral("E")), QStringLiteral("Um Euro"));
    // An empty code is the euro too when the company has no euro code.
    Session::instance().strCambioEuro.clear();
    // The empty code gave escudos above only because the euro code was "E". Now both are empty and
    // match, and the euro again comes first.
    EXPECT_EQ(EDiv::Extenso(m("1.5"), QString()), QStringLiteral("Um Euro e Cinquenta Cêntimos"));
}

TEST_F(EDivExtensoTest, RefusesANegativeAmountAndOneOfABillionOrMore)
{
    // 999999999.995 rounds to 1000000000.00, so the limit applies to the rounded amount. The
    // largest amount accepted is 999999999.99, the last row of the first table.
    for (const char *valor : {"-0.01", "999999999.995", "1000000000"}) {
        SCOPED_TRACE(valor);
        EXPECT_THROW(EDiv::Extenso(m(valor), QStringLiteral("E")), std::out_of_range);
    }
}

} // namespace
} // namespace wk
