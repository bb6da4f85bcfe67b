// What the product-line helper dialogs compute and read, without a window:
// the area or volume, the other unit and the location they propose.
#include "LinhaProdutoTestEnv.h"

#include "dialogs/LinhaProdutoAjudas.h"
#include "support/HostileInputs.h"

namespace wk {
namespace {

// Amounts in the case tables are written as text and parsed here, so a decimal such as 0.225 is
// not rounded to a binary double on its way into Money.
Money m(const char *texto)
{
    return Money::fromText(QString::fromLatin1(texto));
}

// Each product is rounded before the next one is taken. For 0.0001 × 0.5 × 3 that gives 0, while
// rounding once at the end would turn 0.00015 into 0.0002.
TEST(CubicagemTest, EachProductKeptToFourDecimals)
{
    struct Caso
    {
        const char *nome;
        const char *quantidade, *comprimento, *largura, *altura;
        const char *total; // nullptr: out of range
    };
    // Two pieces of 1.5 × 0.3 × 0.25 have a volume of 0.1125 each, so 0.225 together. In the
    // out-of-range rows each factor fits Money by itself; it is the products, 8.1e17 and 2.7e15,
    // that do not.
    const Caso casos[] = {
        {"all ones", "1", "1", "1", "1", "1"},
        {"volume of two pieces", "2", "1.5", "0.3", "0.25", "0.225"},
        // 0.0001 × 0.5 keeps 0.0000 (half to even), so the volume is 0.
        {"a product below the fourth decimal", "1", "0.0001", "0.5", "3", "0"},
        {"negative measure", "-2", "1.5", "2", "1", "-6"},
        {"out of range", "1", "900000000", "900000000", "1", nullptr},
        {"out of range at the last product", "900000000", "3000000", "1", "1", nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const std::optional<Money> total =
            LinhaProdutoAjudas::Cubicagem(m(c.quantidade), m(c.comprimento), m(c.largura), m(c.altura));
        if (!c.total) {
            EXPECT_FALSE(total.has_value());
        } else {
            // An assertion, not an expectation: the next line dereferences the optional, which is
            // undefined when it is empty.
            ASSERT_TRUE(total.has_value());
            EXPECT_EQ(*total, m(c.total));
        }
    }
}

class LinhaProdutoAjudasTest : public LinhaProdutoTestEnv
{
};

TEST_P(LinhaProdutoAjudasTest, ProposesTheGreatestUnitNeverABlankOne)
{
    struct Caso
    {
        const char *nome, *produto, *armazem, *unidade;
    };
    // P1 in 01 has CX, UN and two blank units, and UN sorts last. ZZ is proposed although
    // OutUnidades has no such code, so the lines alone decide.
    const Caso casos[] = {
        {"CX and UN and two blanks", "P1", "01", "UN"},
        {"another warehouse", "P1", "02", "ZZ"},
        {"only blank units", "P2", "01", ""},
        {"no lines", "P3", "01", ""},
        {"no lines in the warehouse", "P1", "03", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(LinhaProdutoAjudas::OutraUnidade(QString::fromLatin1(c.produto), QString::fromLatin1(c.armazem)),
                  QString::fromLatin1(c.unidade));
    }
}

TEST_P(LinhaProdutoAjudasTest, ProposesTheLocationForTheMovementType)
{
    struct Caso
    {
        const char *nome, *produto, *tipo, *localizacao;
    };
    // ENT (E+) and TRF (TR) take FIXA, which no line carries. The others take the greatest code
    // among A01, B02 and C03; C03 stands on the oldest line, so choosing by date would give A01
    // instead.
    const Caso casos[] = {
        {"stock entry: the fixed location", "P1", "ENT", "FIXA"},
        {"transfer: the fixed location", "P1", "TRF", "FIXA"},
        {"sale: the highest location of the lines", "P1", "VD", "C03"},
        {"no type: the highest location of the lines", "P1", "", "C03"},
        {"unknown type", "P1", "XX", "C03"},
        {"no lines and no fixed location", "P3", "ENT", ""},
        {"no lines, no type", "P3", "", ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(LinhaProdutoAjudas::Localizacao(QString::fromLatin1(c.produto), QStringLiteral("01"),
                                                  QString::fromLatin1(c.tipo)),
                  QString::fromLatin1(c.localizacao));
    }
}

TEST_P(LinhaProdutoAjudasTest, HostileCodesFindNothingAndChangeNothing)
{
    const QStringList antes = conteudo();
    for (const QString &texto : hostileTexts()) {
        SCOPED_TRACE(texto.left(40).toStdString());
        EXPECT_EQ(LinhaProdutoAjudas::OutraUnidade(texto, QStringLiteral("01")), QString());
        // P3 has no lines in any warehouse, so whatever the text is, it cannot match one.
        EXPECT_EQ(LinhaProdutoAjudas::OutraUnidade(QStringLiteral("P3"), texto), QString());
        EXPECT_EQ(LinhaProdutoAjudas::Localizacao(texto, texto, texto), QString());
        // A hostile type is only a type that affects nothing.
        EXPECT_EQ(LinhaProdutoAjudas::Localizacao(QStringLiteral("P1"), QStringLiteral("01"), texto),
                  QStringLiteral("C03"));
    }
    EXPECT_EQ(conteudo(), antes);
}

TEST_P(LinhaProdutoAjudasTest, AClosedConnectionProposesNothing)
{
    // The helpers take no connection and read through this shared one. While it is open the same
    // arguments give UN and C03, so the empty answers below come from the failed reads.
    Orbo::connPrincipal()->close();
    EXPECT_EQ(LinhaProdutoAjudas::OutraUnidade(QStringLiteral("P1"), QStringLiteral("01")), QString());
    EXPECT_EQ(LinhaProdutoAjudas::Localizacao(QStringLiteral("P1"), QStringLiteral("01"), {}), QString());
}

WK_DB_ENGINES(LinhaProdutoAjudasTest);

} // namespace
} // namespace wk
