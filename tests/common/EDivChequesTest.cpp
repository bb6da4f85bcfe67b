// Cheques without a printer: the paper-size list, the split of the amount in
// words into two lines, and what each copy places where.
#include "common/EDiv.h"
#include "common/Session.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace wk {
namespace {

// Checks the cheque functions of EDiv through the data they return, with no printer involved. The
// fixture resets the shared Session around each test and sets the default and the euro currency to
// the same code, which makes the words come out in euros. cheque() supplies a completely filled
// cheque, and a test changes just the field it is about before passing it to ItensCheque. The
// result is a flat list in a fixed order (amount, place, date, payee, first and second line of
// words), so tests pick items by index.
class EDivChequesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Session is a single shared object, so settings left by an earlier test would otherwise
        // choose the currency or the decimal mark here.
        Session::reset();
        Session::instance().strCambioDefeito = QStringLiteral("EUR");
        Session::instance().strCambioEuro = QStringLiteral("EUR");
    }
    void TearDown() override { Session::reset(); }

    static EDiv::Cheque cheque(const char *valor)
    {
        EDiv::Cheque c;
        // The parsed amount is dereferenced unchecked, so valor must be a text that Money can
        // read.
        c.SValor = *Money::parse(QString::fromLatin1(valor));
        c.xValor = 150;
        c.yValor = 10;
        c.sLocEmi = QStringLiteral("Leixões");
        c.xLocEmi = 20;
        c.yLocEmi = 40;
        c.sData = QStringLiteral("05-03-2026");
        // Unlike the other coordinates, those of the date are texts. They can therefore be
        // malformed, which the refusal test uses.
        c.xData = QStringLiteral("120.5");
        c.yData = QStringLiteral("40");
        c.xExtenso = 25;
        c.yExtenso = 25;
        c.sOrdem = QStringLiteral("O'Neil & Filhos, Lda.");
        c.xOrdem = 25;
        c.yOrdem = 18;
        return c;
    }
};

TEST_F(EDivChequesTest, ThePaperSizeListIsFixed)
{
    EXPECT_EQ(EDiv::FillListaPrinterPaperSize(),
              QStringLiteral("9:A4 210x297mm;40:Letter 8.5x12;1:Letter 8.5x11;3:Tabloid 11x17;11:A5 148x210;256:Definido;"));
    // Looking a key up with eselChave also shows that the list keeps the key:caption; form that
    // function reads.
    EXPECT_EQ(EDiv::eselChave(QStringLiteral("256"), EDiv::FillListaPrinterPaperSize()), QStringLiteral("Definido"));
}

TEST_F(EDivChequesTest, TheWordsSplitAfterTheLastBlankWithinFortyEightCharacters)
{
    // 47 letters and one more make exactly 48, the longest text that stays on one line without
    // needing a blank.
    const QString a48 = QString(47, u'a') + u'b';
    // The blank is the 48th character and still counts. It stays at the end of the first line, and
    // the 12 letters after it form the second.
    const QString a60blank48 = QString(47, u'a') + u' ' + QString(12, u'c');
    const QString blank40 = QString(39, u'a') + u' ' + QString(20, u'd');
    // The only blank is the 50th character, too late to split at. The first line is then empty and
    // the whole text goes to the second, longer than 48 as it is.
    const QString semBranco = QString(49, u'x') + QStringLiteral(" y");
    struct Caso
    {
        const char *nome;
        QString palavras;
        QString linha1;
        QString linha2;
    };
    const Caso casos[] = {
        {"short", QStringLiteral("Um Euro"), QStringLiteral("Um Euro"), QString()},
        {"exactly 48", a48, a48, QString()},
        {"60, blank at 48", a60blank48, a60blank48.left(48), a60blank48.mid(48)},
        {"last blank at 40", blank40, blank40.left(40), blank40.mid(40)},
        {"no blank in the first 48", semBranco, QString(), semBranco},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Two elements come back even for a short text; the second is then empty.
        EXPECT_EQ(EDiv::LinhasExtensoCheque(caso.palavras), (QStringList{caso.linha1, caso.linha2}));
    }
}

TEST_F(EDivChequesTest, EachCopyPlacesTheAmountThePlaceTheDateThePayeeAndTheWords)
{
    EDiv::Cheque c = cheque("1234.5");
    c.nVias = 2;
    const QString palavras = QStringLiteral("Mil Duzentos e Trinta e Quatro Euros e Cinquenta Cêntimos");
    // Guards the numbers used below: the last blank within the first 48 characters is at index 38,
    // so the first line has 39 characters, blank included, and the second starts at "Cinquenta".
    ASSERT_EQ(palavras.lastIndexOf(u' ', 47), 38);
    std::vector<EDiv::ItemCheque> esperados;
    for (int via = 1; via <= 2; ++via) {
        // The amount is padded on the left to 14 characters: 6 blanks and the 8 of "1,234.50".
        esperados.push_back({QStringLiteral("      1,234.50"), 150, 10, via});
        esperados.push_back({QStringLiteral("Leixões"), 20, 40, via});
        // Day and month lose their leading zeros, with three blanks after the day and two after
        // the month.
        esperados.push_back({QStringLiteral("5   3  2026"), 120.5, 40, via});
        esperados.push_back({QStringLiteral("O'Neil & Filhos, Lda."), 25, 18, via});
        esperados.push_back({palavras.left(39), 25, 25, via});
        // The second line of words keeps the x of the first and lies 5 lower, at 25 + 5 = 30.
        esperados.push_back({palavras.mid(39), 25, 30, via});
    }
    EXPECT_EQ(EDiv::ItensCheque(c), esperados);
}

TEST_F(EDivChequesTest, TheWordsAreInTheCompanysOwnCurrency)
{
    // A company that keeps euros prints euros, one that keeps escudos
    // escudos.
    EXPECT_EQ(EDiv::ItensCheque(cheque("2")).at(4).texto, QStringLiteral("Dois Euros"));
    // The default and the euro code now differ, so the default one stands for escudos. Index 4 is
    // the first line of words.
    Session::instance().strCambioDefeito = QStringLiteral("PTE");
    EXPECT_EQ(EDiv::ItensCheque(cheque("2")).at(4).texto, QStringLiteral("Dois Escudos"));
}

TEST_F(EDivChequesTest, TheAmountTakesTheDefaultDecimalMarkAndTheDateAnyFormItReads)
{
    Session::instance().strSeparadorDecimal = QStringLiteral(";");
    EDiv::Cheque c = cheque("0.05");
    c.sData = QStringLiteral("2026-12-31");
    // An empty payee still takes its place in the list, which keeps the words at index 4.
    c.sOrdem.clear();
    const auto itens = EDiv::ItensCheque(c);
    EXPECT_EQ(itens.at(0).texto, QStringLiteral("          0;05"));
    EXPECT_EQ(itens.at(2).texto, QStringLiteral("31   12  2026"));
    EXPECT_EQ(itens.at(3).texto, QString()) << "no payee: nothing visible";
    EXPECT_EQ(itens.at(4).texto, QStringLiteral("Cinco Cêntimos"));
}

TEST_F(EDivChequesTest, RefusesWhatCannotBePrintedBeforeAnyItem)
{
    struct Caso
    {
        const char *nome;
        void (*muda)(EDiv::Cheque &);
    };
    // A day that does not exist, a missing date, a comma where a point is needed, and a text that
    // is no number: each one alone must stop the cheque.
    const Caso invalidos[] = {
        {"date", [](EDiv::Cheque &c) { c.sData = QStringLiteral("31-02-2026"); }},
        {"blank date", [](EDiv::Cheque &c) { c.sData = QString(); }},
        {"x of the date", [](EDiv::Cheque &c) { c.xData = QStringLiteral("12,5"); }},
        {"y of the date", [](EDiv::Cheque &c) { c.yData = QStringLiteral("Ωμέγα"); }},
    };
    for (const Caso &caso : invalidos) {
        SCOPED_TRACE(caso.nome);
        // A fresh cheque for each case, so that just one field is wrong at a time.
        EDiv::Cheque c = cheque("10");
        caso.muda(c);
        EXPECT_THROW(EDiv::ItensCheque(c), std::invalid_argument);
    }
    // A negative amount is refused with another exception type than a bad date or coordinate;
    // neither type derives from the other, so callers can tell them apart.
    EXPECT_THROW(EDiv::ItensCheque(cheque("-0.01")), std::out_of_range);
    EDiv::Cheque nenhuma = cheque("10");
    // Zero copies is no error: the list is simply empty.
    nenhuma.nVias = 0;
    EXPECT_TRUE(EDiv::ItensCheque(nenhuma).empty());
}

} // namespace
} // namespace wk
