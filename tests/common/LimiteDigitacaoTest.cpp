/*
 * Checks a limit of three characters on a line edit, which holds back typing but leaves text set
 * by the program whole. The parameterised test sets a text, places the cursor, sends either one
 * key or a string, and compares the result. A separate test sends two kinds of input in a row to a
 * text that is over the limit.
 */
#include "common/LimiteDigitacao.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

namespace {

using namespace wk;

struct Caso {
    const char *nome;
    QString inicial;  // set by the program
    int cursor;       // where the user types
    Qt::Key tecla;
    QString texto;    // typed (empty: the key above)
    QString esperado;
};

class LimiteDigitacaoTest : public ::testing::TestWithParam<Caso>
{
};

TEST_P(LimiteDigitacaoTest, TypingStopsAtTheLimitButAProgramTextIsNeverCut)
{
    const Caso &c = GetParam();
    QLineEdit caixa;
    LimiteDigitacao::aplica(&caixa, 3);
    caixa.setText(c.inicial);
    EXPECT_EQ(caixa.text(), c.inicial) << "the program's own text stays whole";
    caixa.setCursorPosition(c.cursor);
    // An empty texto selects the single key; rows that type text carry Qt::Key_unknown, which is
    // not sent.
    if (c.texto.isEmpty())
        QTest::keyClick(&caixa, c.tecla);
    else
        QTest::keyClicks(&caixa, c.texto);
    EXPECT_EQ(caixa.text(), c.esperado);
}

// In the second row "13" with the cursor at 1 takes the 2 and becomes "123", then the x is dropped
// and the 3 at the end survives.
INSTANTIATE_TEST_SUITE_P(
    Casos, LimiteDigitacaoTest,
    ::testing::Values(
        Caso{"TypingFillsUpToTheLimit", "", 0, Qt::Key_unknown, "12345", "123"},
        Caso{"TypingInTheMiddleKeepsTheTail", "13", 1, Qt::Key_unknown, "2x", "123"},
        Caso{"ALongProgramTextIsShortenedByBackspace", "1000", 4, Qt::Key_Backspace, "", "100"},
        Caso{"ALongProgramTextIsNeverLengthened", "Ωμέγα", 5, Qt::Key_unknown, "x",
             "Ωμέγα"},
        Caso{"ALongProgramTextTakesAnEditInPlace", "O'Neil", 0, Qt::Key_Delete, "", "'Neil"}),
    [](const ::testing::TestParamInfo<Caso> &info) { return std::string(info.param.nome); });

TEST(LimiteDigitacaoShortened, AfterShorteningALongTextTypingNeverLengthensItAgain)
{
    QLineEdit caixa;
    LimiteDigitacao::aplica(&caixa, 3);
    caixa.setText(QStringLiteral("50%50%"));
    caixa.setCursorPosition(6);
    // Six characters become five, which is still above three, so both letters typed next are
    // dropped.
    QTest::keyClick(&caixa, Qt::Key_Backspace);
    QTest::keyClicks(&caixa, QStringLiteral("ab"));
    EXPECT_EQ(caixa.text(), QStringLiteral("50%50"));
}

} // namespace
