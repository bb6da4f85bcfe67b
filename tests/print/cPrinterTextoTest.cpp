/*
 * Checks where text lands on the page, how it is cut to a width and what is recorded of it in the
 * export log. Each case opens a fresh document, makes one or more text calls, then reads the
 * placed items back through textos() and the recorded ones through exportLog(). Items give their
 * place in twips from the paper's edge, which mm() converts, while the log keeps the millimetres
 * of the call. The last tests cover the font, the text colour and measuring, which work on the
 * printer's current font.
 */
#include "print/cPrinter.h"

#include "cPrinterTestDocumento.h"
#include "platform/Money.h"
#include "support/HostileInputs.h"

#include <QDate>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace wk {
namespace {

using test::documentoAberto;
using test::mm;
using test::textos;

// Positions in the calls count from the margins, but items are measured from the paper's edge, so
// expected values add this offset: column 10 lies at 16.5 mm.
constexpr double kEsquerda = 6.5; // left margin after init, mm
constexpr double kTopo = 6.5;     // top margin after init, mm

// Far wider than the 15 to 30 mm boxes below, so it has to be cut there, and long enough to wrap
// in a paragraph.
const QString kComprido = QStringLiteral("Um texto bastante comprido que não cabe na caixa estreita");

TEST(cPrinterTexto, RBoxEndsOneMillimetreLeftOfTheColumnAndCutsToItsWidth)
{
    struct Row
    {
        const char *name;
        std::optional<double> wid;
        bool cut;
    };
    // A width of 0 or less counts as no width at all: the text stays whole instead of being cut to
    // nothing.
    const Row rows[] = {
        {"no width", std::nullopt, false},
        {"width 0", 0.0, false},
        {"negative width", -3.0, false},
        {"narrow width", 15.0, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto printer = documentoAberto();
        printer->r(kComprido, 20, 100, row.wid);
        const auto items = textos(*printer);
        ASSERT_EQ(items.size(), 1u);
        const PrintItem &item = items.front();
        // The box stops 1 mm short of column 100, at 6.5 + 99 = 105.5 mm from the paper's edge.
        // The line given is the bottom of the box: 6.5 + 20 = 26.5 mm.
        EXPECT_NEAR(mm(item.rect.right()), kEsquerda + 99, 0.02);
        EXPECT_NEAR(mm(item.rect.bottom()), kTopo + 20, 0.02);
        EXPECT_EQ(item.align, int(PrintControl::RightMiddle));
        if (row.cut) {
            EXPECT_TRUE(item.text.endsWith(QStringLiteral("...")));
            EXPECT_LT(item.text.size(), kComprido.size());
            EXPECT_NEAR(mm(item.rect.width()), 15, 0.02);
            // The dots count towards the width, so text and dots together stay within 15 mm.
            EXPECT_LE(printer->WidthOfString(item.text), 15.0f);
        } else {
            EXPECT_EQ(item.text, kComprido);
        }
    }
}

TEST(cPrinterTexto, LCutsWithOrWithoutDotsAndLeavesAFittingValue)
{
    struct Row
    {
        const char *name;
        QString value;
        // Says whether a cut text ends in three dots; it has no effect on a text that fits.
        bool pontinhos;
        bool cut;
    };
    const Row rows[] = {
        {"cut with dots", kComprido, true, true},
        {"cut without dots", kComprido, false, true},
        {"fits", QStringLiteral("Curto"), true, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto printer = documentoAberto();
        printer->L(row.value, 30, 10, 20.0, std::nullopt, false, row.pontinhos);
        const auto items = textos(*printer);
        ASSERT_EQ(items.size(), 1u);
        const PrintItem &item = items.front();
        // The left edge is exactly at the column, 6.5 + 10 = 16.5 mm, with no gap of 1 mm as in
        // the right-aligned case.
        EXPECT_NEAR(mm(item.rect.left()), kEsquerda + 10, 0.02);
        EXPECT_NEAR(mm(item.rect.bottom()), kTopo + 30, 0.02);
        if (!row.cut) {
            EXPECT_EQ(item.text, row.value);
            continue;
        }
        EXPECT_EQ(item.text.endsWith(QStringLiteral("...")), row.pontinhos);
        QString kept = item.text;
        // Takes off the three dots, so that the rest can be compared with the start of the value.
        if (row.pontinhos)
            kept.chop(3);
        EXPECT_TRUE(row.value.startsWith(kept));
        EXPECT_LT(kept.size(), row.value.size());
        EXPECT_LE(printer->WidthOfString(item.text), 20.0f);
    }
}

TEST(cPrinterTexto, ANarrowBoxKeepsTheFirstCharacterAndAnEmptyValueIsStillLogged)
{
    auto printer = documentoAberto();
    // Not even one letter fits in 0.1 mm, yet the first is kept and the dots are added, so here
    // the text is wider than its box.
    printer->L(QStringLiteral("Largo"), 30, 10, 0.1, std::nullopt, false, true);
    // An empty text still makes one item on the page and one entry in the log.
    printer->L(QString(), 40, 10);
    const auto items = textos(*printer);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, QStringLiteral("L..."));
    EXPECT_EQ(items[1].text, QString());
    EXPECT_EQ(printer->exportLog().items().size(), 2u);
}

TEST(cPrinterTexto, CCentresBetweenColumnsOrMargins)
{
    struct Row
    {
        const char *name;
        std::optional<double> coluna;
        std::optional<double> coluna2;
        double centre; // mm from the paper's left edge
    };
    // A4 210 mm, margins 6.5 and 7: the usable width is 196.5 mm.
    const Row rows[] = {
        {"both columns", 20.0, 60.0, kEsquerda + 40},
        {"column alone", 50.0, std::nullopt, kEsquerda + 50 + (196.5 - 50) / 2},
        {"neither", std::nullopt, std::nullopt, kEsquerda + 196.5 / 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto printer = documentoAberto();
        printer->c(QStringLiteral("Centrado"), 30, row.coluna, row.coluna2);
        const auto items = textos(*printer);
        ASSERT_EQ(items.size(), 1u);
        const PrintItem &item = items.front();
        EXPECT_NEAR(mm(item.rect.center().x()), row.centre, 0.05);
        EXPECT_NEAR(mm(item.rect.bottom()), kTopo + 30, 0.02);
        EXPECT_EQ(item.text, QStringLiteral("Centrado"));
        // Only with both columns is the box width fixed by the caller: 60 - 20 = 40 mm.
        if (row.coluna2) {
            EXPECT_NEAR(mm(item.rect.width()), *row.coluna2 - *row.coluna, 0.02);
        }
    }
}

TEST(cPrinterTexto, CWithANullValueFailsAfterLoggingIt)
{
    auto printer = documentoAberto();
    // The value is logged before it is turned into text, so the entry with alignment 1, centred,
    // remains although the call throws and nothing is placed.
    EXPECT_THROW(printer->c(QVariant::fromValue(nullptr), 30, 10.0, 50.0), std::invalid_argument);
    EXPECT_TRUE(textos(*printer).empty());
    ASSERT_EQ(printer->exportLog().items().size(), 1u);
    EXPECT_EQ(printer->exportLog().items().front().alignment, 1);
}

TEST(cPrinterTexto, MBoxFormFitsTheMemoIntoItsBox)
{
    auto printer = documentoAberto();
    // Kept to show that the alignment passed for this one memo does not stay set on the control.
    const int antes = printer->VSPrinter()->textAlign();
    // Giving a height, here 5 mm, selects the box form: the memo is cut to fit 30 by 5 mm instead
    // of flowing on.
    printer->m(kComprido, 40, 10, 5.0, 30.0, 9);
    const auto items = textos(*printer);
    ASSERT_EQ(items.size(), 1u);
    const PrintItem &item = items.front();
    // Here the line given is the top of the box, 6.5 + 40 = 46.5 mm, not its bottom as for
    // single-line text.
    EXPECT_NEAR(mm(item.rect.top()), kTopo + 40, 0.02);
    EXPECT_NEAR(mm(item.rect.height()), 5, 0.02);
    EXPECT_NEAR(mm(item.rect.width()), 30, 0.02);
    EXPECT_EQ(item.align, 9);
    EXPECT_TRUE(item.text.endsWith(QStringLiteral("...")));
    EXPECT_EQ(printer->VSPrinter()->textAlign(), antes);
    const auto &log = printer->exportLog().items();
    ASSERT_EQ(log.size(), 1u);
    // The log takes the bottom of the box, 40 + 5 = 45 mm. Its alignment is 0 even though code 9
    // was passed.
    EXPECT_FLOAT_EQ(log.front().posY, 45.0f);
    EXPECT_EQ(log.front().alignment, 0);
}

TEST(cPrinterTexto, MParagraphFormStaysInItsColumnAndReturnsThePositionBelowIt)
{
    const QString memo = QString(kComprido + QLatin1Char(' ')).repeated(6);
    struct Row
    {
        const char *name;
        std::optional<double> width;
        double right; // mm from the paper's left edge where lines must end
    };
    // With a width, lines end by 6.5 + 20 + 60 = 86.5 mm; without one they may run to the right
    // margin, 210 - 7 = 203 mm.
    const Row rows[] = {
        {"width given", 60.0, kEsquerda + 20 + 60},
        {"to the right margin", std::nullopt, 210 - 7},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto printer = documentoAberto();
        PrintControl &vp = *printer->VSPrinter();
        // The last argument chooses where the returned position is measured from: false means the
        // paper's top edge, true the top margin.
        const int fundo = printer->m(memo, 50, 20, std::nullopt, row.width, 0, false, std::nullopt, true, false);
        const double margemTopo = vp.marginTop();
        const auto items = textos(*printer);
        ASSERT_FALSE(items.empty());
        double lowest = 0;
        size_t lines = 0;
        for (const PrintItem &item : items)
            for (const PrintTextLine &line : item.lines) {
                ++lines;
                EXPECT_GE(mm(line.baseline.x()), kEsquerda + 20 - 0.05);
                EXPECT_LE(mm(line.baseline.x() + line.width), row.right + 0.05);
                lowest = std::max(lowest, mm(line.baseline.y()));
            }
        // More than one line shows that the memo really wrapped, so the column limits were put to
        // the test.
        EXPECT_GT(lines, 1u);
        // From the paper's top edge, below the last line.
        EXPECT_GE(fundo + 1, lowest);
        // Margins and alignment are back.
        float esquerda = 0;
        float direita = 0;
        printer->GetMargens(nullptr, &esquerda, nullptr, &direita);
        EXPECT_NEAR(esquerda, kEsquerda, 0.02);
        EXPECT_NEAR(direita, 7, 0.02);
        // The same memo measured from the top margin: 6.5 mm less.
        auto outro = documentoAberto();
        const int certa =
            outro->m(memo, 50, 20, std::nullopt, row.width, 0, false, std::nullopt, true, true);
        // The real difference is the 6.5 mm top margin, but both results are whole numbers, so it
        // shows as 6 or 7.
        EXPECT_GE(fundo - certa, 6);
        EXPECT_LE(fundo - certa, 7);
        EXPECT_EQ(fundo, int(std::nearbyint(mm(vp.currentY()))));
        // 6.5 mm is 6.5 * 56.7 = 368.55 twips; the top margin keeps its fraction after the
        // paragraph.
        EXPECT_NEAR(margemTopo, 368.55, 0.01);
    }
}

TEST(cPrinterTexto, EveryPlacedTextIsLoggedWithItsAlignment)
{
    // These calls and the rows below must stay in the same order, as entries are matched by index.
    auto printer = documentoAberto();
    printer->r(QStringLiteral("1,234.56"), 10, 100);
    printer->c(QStringLiteral("00123"), 20, 10.0, 50.0);
    printer->L(QStringLiteral("Nome"), 30, 10);
    printer->m(QStringLiteral("Caixa"), 40, 10, 5.0, 30.0);
    printer->m(QStringLiteral("Justificado"), 80, 10, std::nullopt, 50.0, 9);
    printer->m(QStringLiteral("Centrado"), 100, 10, std::nullopt, 50.0, 4);
    printer->m(QStringLiteral("Direita"), 120, 10, std::nullopt, 50.0, 8);
    printer->m(QStringLiteral("Fora"), 140, 10, std::nullopt, 50.0, 15);

    struct Row
    {
        const char *name;
        QString value;
        float posX;
        float posY;
        int alignment;
    };
    // Logged positions leave out the margins. Alignment codes become 0 to 3: 9 gives 3, 4 gives 1,
    // 8 gives 2, and a code such as 15 falls back to 0. The box form logs 40 + 5 = 45 as its line.
    const Row rows[] = {
        {"r", QStringLiteral("1,234.56"), 100, 10, 2},
        {"c", QStringLiteral("00123"), 10, 20, 1},
        {"L", QStringLiteral("Nome"), 10, 30, 0},
        {"m box", QStringLiteral("Caixa"), 10, 45, 0},
        {"m justified", QStringLiteral("Justificado"), 10, 80, 3},
        {"m centred", QStringLiteral("Centrado"), 10, 100, 1},
        {"m right", QStringLiteral("Direita"), 10, 120, 2},
        {"m other code", QStringLiteral("Fora"), 10, 140, 0},
    };
    const auto &log = printer->exportLog().items();
    // Has to stop the test on a mismatch, as the loop below indexes the log by row.
    ASSERT_EQ(log.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(log[i].value.toString(), rows[i].value);
        EXPECT_FLOAT_EQ(log[i].posX, rows[i].posX);
        EXPECT_FLOAT_EQ(log[i].posY, rows[i].posY);
        EXPECT_EQ(log[i].alignment, rows[i].alignment);
        EXPECT_EQ(log[i].page, 1);
        // No font was set, so the entries carry the one in force after init().
        EXPECT_EQ(log[i].fontName, QStringLiteral("Times New Roman"));
        EXPECT_EQ(log[i].fontSize, 8);
    }
}

TEST(cPrinterTexto, ValuesPrintInTheirTextFormAndANullPrintsNothing)
{
    struct Row
    {
        const char *name;
        QVariant value;
        // Empty when no item may appear on the page; an empty string means an item with no text.
        std::optional<QString> printed;
    };
    // An invalid QVariant prints as an empty text, while one holding nullptr prints nothing.
    // Amounts carry no padding zeros or thousands separator, and dates read day-month-year.
    const Row rows[] = {
        {"amount", QVariant::fromValue(Money::fromDouble(1234.5)), QStringLiteral("1234.5")},
        {"double", QVariant(0.25), QStringLiteral("0.25")},
        {"date", QVariant(QDate(2026, 3, 7)), QStringLiteral("07-03-2026")},
        {"omitted", QVariant(), QString()},
        {"null", QVariant::fromValue(nullptr), std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto printer = documentoAberto();
        printer->L(row.value, 30, 10);
        const auto items = textos(*printer);
        ASSERT_EQ(items.size(), row.printed ? 1u : 0u);
        if (row.printed) {
            EXPECT_EQ(items.front().text, *row.printed);
        }
        // The null value is logged too, although it puts nothing on the page.
        ASSERT_EQ(printer->exportLog().items().size(), 1u);
    }
}

TEST(cPrinterTexto, HostileTextsPrintAndLogUnchanged)
{
    auto printer = documentoAberto();
    // Two calls for each text, so text i is found at index 2 * i and again at 2 * i + 1. No width
    // is given, so nothing may be cut.
    for (const QString &text : hostileTexts()) {
        printer->L(text, 30, 10);
        printer->r(text, 40, 150);
    }
    const auto items = textos(*printer);
    const auto &log = printer->exportLog().items();
    ASSERT_EQ(items.size(), size_t(hostileTexts().size() * 2));
    ASSERT_EQ(log.size(), items.size());
    for (qsizetype i = 0; i < hostileTexts().size(); ++i) {
        EXPECT_EQ(items[size_t(2 * i)].text, hostileTexts()[i]);
        EXPECT_EQ(items[size_t(2 * i + 1)].text, hostileTexts()[i]);
        EXPECT_EQ(log[size_t(2 * i)].value.toString(), hostileTexts()[i]);
    }
}

TEST(cPrinterTexto, PFontSetsOnlyWhatItIsGivenAndSizeZeroIsEight)
{
    auto printer = documentoAberto();
    PrintControl &vp = *printer->VSPrinter();
    printer->PFont(QStringLiteral("Arial"), 12.0);
    // Only bold is given: the name and size set by the call before must survive.
    printer->PFont(std::nullopt, std::nullopt, true);
    EXPECT_EQ(vp.fontName(), QStringLiteral("Arial"));
    EXPECT_EQ(vp.fontSize(), 12);
    EXPECT_TRUE(vp.fontBold());
    EXPECT_FALSE(vp.fontItalic());
    // A size of 0 is not taken as "leave it alone": it replaces the 12 with 8.
    printer->PFont(std::nullopt, 0.0);
    EXPECT_EQ(vp.fontSize(), 8);
    printer->PColor(255);
    EXPECT_EQ(vp.textColor(), 255u);
}

TEST(cPrinterTexto, MeasuringFollowsTheFont)
{
    auto printer = documentoAberto();
    const float estreito = printer->WidthOfString(QStringLiteral("Medida"));
    const float baixo = printer->HeightOfString(QStringLiteral("Medida"));
    // Twice the size of 8 in force after init(), so the width should about double; the tolerance
    // is a tenth of the first width because glyph widths need not scale exactly.
    printer->PFont(std::nullopt, 16.0);
    EXPECT_NEAR(printer->WidthOfString(QStringLiteral("Medida")), 2 * estreito, 0.1 * estreito);
    EXPECT_GT(printer->HeightOfString(QStringLiteral("Medida")), baixo);
    // Rules out a measure of 0, with which the doubling check above would pass without proving
    // anything.
    EXPECT_GT(estreito, 0);
}

} // namespace
} // namespace wk
