// Orbo's code normalising and text replacement.
#include "data/Orbo.h"

#include "common/Session.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Checks how Orbo pads codes with zeros and how it removes or replaces characters and words in
// text. Padding depends on flags in the shared Session, so the fixture resets that object before
// each test, to start from known values, and again afterwards, so that no flag leaks into other
// tests. The text functions are driven by their arguments alone.
class OrboCodes : public ::testing::Test
{
protected:
    void SetUp() override { Session::reset(); }
    void TearDown() override { Session::reset(); }
};

TEST_F(OrboCodes, CodesFollowTheCompanyZeroFillFlags)
{
    using Fn = QString (*)(const QString &);
    // Only flag 1 turns filling on; 0 and 2 leave the code as typed, blanks included. Clients and
    // suppliers are filled to 10 characters and products to 15, and a longer code is never cut.
    // Filling trims first, so ' 123 ' becomes 0000000123. A blank client code becomes empty, but a
    // blank product code keeps its blanks.
    const struct
    {
        const char *name;
        Fn fn;
        int flag; // set on the operation's own flag
        QString code;
        QString expected;
    } rows[] = {
        {"client filled", &Orbo::Zerar_Cliente_str, 1, "7", "0000000007"},
        {"client trimmed then filled", &Orbo::Zerar_Cliente_str, 1, " 123 ", "0000000123"},
        {"client letters keep case", &Orbo::Zerar_Cliente_str, 1, "abC", "0000000abC"},
        {"client longer than width never cut", &Orbo::Zerar_Cliente_str, 1, "12345678901", "12345678901"},
        {"client blank", &Orbo::Zerar_Cliente_str, 1, "   ", ""},
        {"client flag off keeps spaces", &Orbo::Zerar_Cliente_str, 0, " 12", " 12"},
        {"product filled to 15", &Orbo::Zerar_Produto_str, 1, "123", "000000000000123"},
        {"product blank stays as typed", &Orbo::Zerar_Produto_str, 1, "   ", "   "},
        {"supplier flag 2 is off", &Orbo::Zerar_Fornece_str, 2, " 12", " 12"},
        {"supplier empty", &Orbo::Zerar_Fornece_str, 0, "", ""},
        {"supplier filled", &Orbo::Zerar_Fornece_str, 1, "9", "0000000009"},
    };
    for (const auto &row : rows) {
        Session &s = Session::instance();
        // Only the operation's own flag counts: the others are set the other way.
        const int others = row.flag == 1 ? 0 : 1;
        s.intZerarClientes = row.fn == &Orbo::Zerar_Cliente_str ? row.flag : others;
        s.intZerarProduto = row.fn == &Orbo::Zerar_Produto_str ? row.flag : others;
        s.intZerarFornece = row.fn == &Orbo::Zerar_Fornece_str ? row.flag : others;
        EXPECT_EQ(row.fn(row.code), row.expected) << row.name;
    }
}

TEST_F(OrboCodes, CharacterRemovalAndReplacement)
{
    EXPECT_EQ(Orbo::Tirar_Espacos_str(QStringLiteral(" a b ")), QStringLiteral("ab"));
    EXPECT_EQ(Orbo::Tirar_Espacos_str(QStringLiteral("a-b-c"), QStringLiteral("-")), QStringLiteral("abc"));
    // The second argument is meant as one character: a pair such as bc matches nothing, even where
    // it occurs in the text.
    EXPECT_EQ(Orbo::Tirar_Espacos_str(QStringLiteral("abc"), QStringLiteral("bc")), QStringLiteral("abc"));
    EXPECT_EQ(Orbo::Tirar_Espacos_str(QStringLiteral("   ")), QString());

    // Without further arguments, backticks turn into apostrophes.
    EXPECT_EQ(Orbo::Tirar_Letras_e_Substituir_str(QStringLiteral("D`Ávila `x`")), QStringLiteral("D'Ávila 'x'"));
    EXPECT_EQ(Orbo::Tirar_Letras_e_Substituir_str(QStringLiteral("1,234.50"), QStringLiteral(","), QString()),
              QStringLiteral("1234.50"));
    EXPECT_EQ(Orbo::Tirar_Letras_e_Substituir_str(QStringLiteral("AB*"), QStringLiteral("*"), QStringLiteral("%")),
              QStringLiteral("AB%"));
    EXPECT_EQ(Orbo::Tirar_Letras_e_Substituir_str(QStringLiteral("Aa"), QStringLiteral("a"), QStringLiteral("x")),
              QStringLiteral("Ax"))
        << "case-sensitive";
    // Blank text gives an empty result before any replacement, so the three blanks do not become
    // underscores.
    EXPECT_EQ(Orbo::Tirar_Letras_e_Substituir_str(QStringLiteral("   "), QStringLiteral(" "), QStringLiteral("_")),
              QString());

    // Stripping stops at the first different character: 00120 keeps its last zero, and the blank
    // in ' 012' protects the zero behind it. A text made only of that character ends up empty.
    const struct
    {
        QString text;
        QString character;
        QString expected;
    } lead[] = {
        {"00120", "0", "120"}, {"000", "0", ""}, {"120", "0", "120"}, {" 012", "0", " 012"}, {"--5", "-", "5"},
    };
    for (const auto &row : lead)
        EXPECT_EQ(Orbo::Tirar_Zeros_Esquerda_str(row.text, row.character), row.expected) << row.text.toStdString();

    EXPECT_EQ(Orbo::TiraPontos(QStringLiteral("21.1.01")), QStringLiteral("21101"));
    EXPECT_EQ(Orbo::TiraPontos(QStringLiteral("...")), QString());
}

TEST_F(OrboCodes, TirarPalavrasReplacesWordsInAnyCase)
{
    // Matches are found inside longer text, not just as whole words, so Old.x becomes New.x. The
    // search goes on after each replaced match, which turns aaa into ba when aa becomes b. Case is
    // ignored for accented letters too, and the rest of the text keeps its own. Removing a word
    // leaves the blanks on both sides, hence the double blank in the first case. An empty word
    // must change nothing, as it would otherwise match at each position.
    const struct
    {
        const char *name;
        QString text;
        QString word;
        QString substitute;
        QString expected;
    } rows[] = {
        {"word removed, rest keeps case", "Select Distinct Codigo", "distinct", "", "Select  Codigo"},
        {"adjacent matches", "selectSELECT", "Select", "x", "xx"},
        {"word longer than the text", "abc", "abcd", "x", "abc"},
        {"no overlaps", "aaa", "aa", "b", "ba"},
        {"accented letters upper-cased", "função FUNÇÃO", "Função", "F", "F F"},
        {"table name swapped", "Select * from Old where Old.x=1", "old", "New", "Select * from New where New.x=1"},
        {"blank text", "  ", "a", "b", ""},
        {"empty word changes nothing", "abc", "", "x", "abc"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Orbo::Tirar_Palavras_str(row.text, row.word, row.substitute), row.expected) << row.name;
}

} // namespace
} // namespace wk
