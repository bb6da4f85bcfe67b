/*
 * Checks how the printer fits text into holes of a given size, places characters one by one in
 * boxes, and draws check boxes. Most tests are tables of rows. A test opens its own document,
 * calls the printer with sizes in millimetres, and then reads back the placed items, the export
 * log or the state of the print control. Item positions are measured from the page edge, so the
 * starting margins are added to or taken from them before comparing.
 */
#include "print/cPrinter.h"

#include "cPrinterTestDocumento.h"
#include "print/PrintControl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace wk {
namespace {

using test::desenhos;
using test::documentoAberto;
using test::mm;
using test::textos;

constexpr double kEsquerda = 6.5; // left margin after init, mm
constexpr double kTopo = 6.5;     // top margin after init, mm

const QString kFrase = QStringLiteral("Mercadoria descarregada no cais norte sem qualquer avaria aparente");

// The hole's size in whole mm between two widths of the current font: at
// least `fits` and less than `tooWide`.
qint32 larguraEntre(const cPrinter &printer, const QString &fits, const QString &tooWide)
{
    // The hole takes whole millimetres, so the width is rounded up to keep `fits` inside. A width
    // of 17.2 gives 18, and the check then fails if `tooWide` measures 18 or less, since both
    // texts would fit.
    const qint32 width = qint32(std::ceil(printer.WidthOfString(fits)));
    EXPECT_LT(double(width), printer.WidthOfString(tooWide)) << "the fixture's words are too short";
    return width;
}

TEST(cPrinterAjustado, FitMemoToHoleCutsBetweenCharacters)
{
    auto printer = documentoAberto();
    // Times New Roman 8: one line is about 3.3 mm high.
    struct Row
    {
        const char *name;
        qint32 height;
        qint32 width;
        bool dots;
        // Chooses which set of checks the row gets: text returned unchanged with no rest, text
        // split in two, or no text with everything left as rest.
        enum { Whole, Cut, Nothing } outcome;
        int lines; // lines the result takes in the hole's width
    };
    const Row rows[] = {
        {"fits whole", 10, 200, true, Row::Whole, 1},
        {"one line with dots", 4, 30, true, Row::Cut, 1},
        {"one line without dots", 4, 30, false, Row::Cut, 1},
        {"two lines with dots", 7, 30, true, Row::Cut, 2},
        {"hole lower than a line", 1, 30, true, Row::Nothing, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Starts out filled so that the check for an empty rest proves the call overwrites it,
        // rather than leaving it as it came.
        QString resto = QStringLiteral("antes");
        const QString result = printer->FitMemoToHole(kFrase, row.height, row.width, resto, row.dots);
        switch (row.outcome) {
        case Row::Whole:
            EXPECT_EQ(result, kFrase);
            EXPECT_TRUE(resto.isEmpty());
            break;
        case Row::Nothing:
            EXPECT_TRUE(result.isEmpty());
            EXPECT_EQ(resto, kFrase);
            break;
        case Row::Cut: {
            // A cut text ends in dots only when the row asks for them. They are not part of the
            // phrase, so they are taken off before the kept text and the rest are joined and
            // compared with the original.
            EXPECT_EQ(result.endsWith(QStringLiteral("...")), row.dots);
            QString kept = result;
            if (row.dots)
                kept.chop(3);
            // The rest begins with the first character left out, without dots.
            EXPECT_EQ(kept + resto, kFrase);
            EXPECT_FALSE(resto.isEmpty());
            // The longest start that fits: one character more does not.
            const QString longer = kFrase.left(kept.size() + 1) + (row.dots ? QStringLiteral("...") : QString());
            QString ignored;
            // The longer text goes through the same hole as input of its own. If it fitted it
            // would come back unchanged, so a different result proves the first cut was not made
            // too early. Its rest is of no interest.
            EXPECT_NE(printer->FitMemoToHole(longer, row.height, row.width, ignored, row.dots), longer);
            break;
        }
        }
        // WidthOfString measures the text unwrapped. A result on one line must therefore be no
        // wider than the hole, while one that wraps to two lines must be wider. Rows with 0 lines
        // have no text to measure.
        if (row.lines == 1) {
            EXPECT_LE(printer->WidthOfString(result), float(row.width));
        } else if (row.lines == 2) {
            EXPECT_GT(printer->WidthOfString(result), float(row.width));
        }
    }
}

TEST(cPrinterAjustado, FitMemoToHoleCutsBetweenWords)
{
    auto printer = documentoAberto();
    const QString memo = QStringLiteral("alfa  beta   gama delta");
    struct Row
    {
        const char *name;
        qint32 height;
        qint32 width;
        QString result;
        QString resto;
    };
    // A cut rebuilds the text from its words: runs of spaces shrink to one, and each word left
    // over goes to the rest with one space before it, so the rest begins with a space. When
    // everything fits, the memo comes back with its double and triple spaces untouched.
    const Row rows[] = {
        {"two words fit", 4, larguraEntre(*printer, QStringLiteral("alfa beta"), QStringLiteral("alfa beta gama")),
         QStringLiteral("alfa beta"), QStringLiteral(" gama delta")},
        {"all but the last", 4,
         larguraEntre(*printer, QStringLiteral("alfa beta gama"), QStringLiteral("alfa beta gama delta")),
         QStringLiteral("alfa beta gama"), QStringLiteral(" delta")},
        {"not even the first", 1, 100, QString(), QStringLiteral(" alfa beta gama delta")},
        {"all fit: the text whole", 10, 100, memo, QString()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QString resto;
        // The dots play no part between words.
        EXPECT_EQ(printer->FitMemoToHole(memo, row.height, row.width, resto, true, true), row.result);
        EXPECT_EQ(resto, row.resto);
    }
}

TEST(cPrinterAjustado, FitMemoToHoleLeavesMarginsAndCursorButKeepsItsLineSpacing)
{
    auto printer = documentoAberto();
    PrintControl &vp = *printer->VSPrinter();
    // Margins that differ from each other and from the starting 6.5 mm, and an odd cursor
    // position, so that a value swapped, reset or moved by the fitting shows up in the checks at
    // the end.
    printer->SetMargens(10, 12, 8, 9);
    vp.setCurrentX(1234);
    vp.setCurrentY(2345);
    QString resto;
    // At about 3.3 mm a line, two lines need 6.6 mm and do not fit in 6. This call has to come
    // before the one with 2.5 mm, because that spacing stays set in the control afterwards.
    const QString oneLine = printer->FitMemoToHole(kFrase, 6, 40, resto, false, false);
    // 2.5 mm between lines: two lines in a hole 6 mm high.
    const QString spaced = printer->FitMemoToHole(kFrase, 6, 40, resto, false, false, 2.5f);
    EXPECT_GT(spaced.size(), oneLine.size());
    EXPECT_EQ(vp.lineSpacing(), QStringLiteral("2.5mm"));
    float t = 0, l = 0, b = 0, r = 0;
    printer->GetMargens(&t, &l, &b, &r);
    EXPECT_NEAR(t, 10, 0.01);
    EXPECT_NEAR(l, 12, 0.01);
    EXPECT_NEAR(b, 8, 0.01);
    EXPECT_NEAR(r, 9, 0.01);
    EXPECT_EQ(vp.currentX(), 1234);
    EXPECT_EQ(vp.currentY(), 2345);
}

TEST(cPrinterAjustado, LWithWidthAndHeightFitsTheTextIntoTheBox)
{
    auto printer = documentoAberto();
    // The first number is the bottom of the box, not its top: with 50 and a height of 7 the item
    // starts at 43 below the margin. The second number, 10, is its left edge.
    printer->L(kFrase, 50, 10, 30.0, 7.0);
    const auto items = textos(*printer);
    ASSERT_EQ(items.size(), 1u);
    const PrintItem &item = items.front();
    EXPECT_NEAR(mm(item.rect.left()), kEsquerda + 10, 0.02);
    EXPECT_NEAR(mm(item.rect.width()), 30, 0.02);
    EXPECT_NEAR(mm(item.rect.top()), kTopo + 43, 0.02);
    EXPECT_NEAR(mm(item.rect.height()), 7, 0.02);
    EXPECT_TRUE(item.text.endsWith(QStringLiteral("...")));
    // Two lines of the box are used, and the rest is dropped.
    EXPECT_EQ(item.lines.size(), 2u);
    EXPECT_TRUE(kFrase.startsWith(item.text.chopped(3)));
    ASSERT_EQ(printer->exportLog().items().size(), 1u);
    // The log receives the full phrase although the drawn text was cut, so an export loses nothing
    // to the size of the box.
    EXPECT_EQ(printer->exportLog().items().front().value.toString(), kFrase);
}

// The characters placed in boxes: each with the box's left and right edges,
// mm from the margin corner.
struct Caixa
{
    QString text;
    double left;
    // A negative value in an expected box means that the right edge is not known beforehand; the
    // test replaces it with the measured one.
    double right;
};

std::vector<Caixa> caixas(const cPrinter &printer)
{
    std::vector<Caixa> found;
    for (const PrintItem &item : textos(printer))
        found.push_back({item.text, mm(item.rect.left()) - kEsquerda, mm(item.rect.right()) - kEsquerda});
    return found;
}

// Returns void because the ASSERT macros need it. A wrong count ends only this helper, before the
// loop can index past the end of `found`; the calling test goes on.
void esperaCaixas(const std::vector<Caixa> &found, const std::vector<Caixa> &expected)
{
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(found[i].text, expected[i].text);
        EXPECT_NEAR(found[i].left, expected[i].left, 0.02);
        EXPECT_NEAR(found[i].right, expected[i].right, 0.02);
    }
}

TEST(cPrinterAjustado, PrintStringNosBuracosCentresOneCharacterABox)
{
    struct Row
    {
        const char *name;
        QString text;
        // The outer edge of the first box: its right edge when going from the right, its left edge
        // when going from the left. With column 100, step 5 and width 4, the boxes are 96 to 100,
        // then 91 to 95, leaving 1 mm between them.
        float coluna;
        QString sentido;
        bool tiraSeparadores;
        std::vector<Caixa> expected; // in drawing order
    };
    // Going from the right, the last character is drawn first, so the expected order is reversed.
    // Blanks around the text take no box, and an unknown direction draws nothing but still returns
    // 0.
    const Row rows[] = {
        {"from the right", QStringLiteral(" 123 "), 100, QStringLiteral("R"), true,
         {{"3", 96, 100}, {"2", 91, 95}, {"1", 86, 90}}},
        {"from the left", QStringLiteral("123"), 10, QStringLiteral("L"), true,
         {{"1", 10, 14}, {"2", 15, 19}, {"3", 20, 24}}},
        {"lower case r", QStringLiteral("12"), 100, QStringLiteral("r"), true, {{"2", 96, 100}, {"1", 91, 95}}},
        {"lower case l", QStringLiteral("12"), 10, QStringLiteral("l"), true, {{"1", 10, 14}, {"2", 15, 19}}},
        {"decimal point removed", QStringLiteral("1.5"), 100, QStringLiteral("R"), true,
         {{"5", 96, 100}, {"1", 91, 95}}},
        {"decimal point kept", QStringLiteral("1.5"), 100, QStringLiteral("R"), false,
         {{"5", 96, 100}, {".", 91, 95}, {"1", 86, 90}}},
        {"other direction", QStringLiteral("123"), 100, QStringLiteral("X"), true, {}},
        {"blank text", QStringLiteral("   "), 100, QStringLiteral("R"), true, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto printer = documentoAberto();
        EXPECT_EQ(printer->PrintStringNosBuracos(row.text, 40, row.coluna, 5, 4, row.sentido, row.tiraSeparadores),
                  0);
        esperaCaixas(caixas(*printer), row.expected);
        // Each character is logged by itself, centred, on the line.
        const auto &log = printer->exportLog().items();
        // Stops the test on a different count, as the loop uses the log's size to index the
        // expected boxes.
        ASSERT_EQ(log.size(), row.expected.size());
        for (size_t i = 0; i < log.size(); ++i) {
            EXPECT_EQ(log[i].value.toString(), row.expected[i].text);
            EXPECT_EQ(log[i].alignment, 1);
            EXPECT_FLOAT_EQ(log[i].posY, 40);
        }
    }
}

TEST(cPrinterAjustado, PrintGruposNosBuracosPrintsGroupsFromTheRight)
{
    struct Row
    {
        const char *name;
        QString text;
        bool tiraSeparadores;
        qint16 decimais;
        bool filtraZeros;
        std::vector<Caixa> expected; // in drawing order; boxes 5 mm wide
    };
    // Column 100, step 5, 20 mm between groups, 12 after the decimals.
    const Row rows[] = {
        {"two decimals", QStringLiteral("123456"), false, 2, true,
         {{"6", 95, 100}, {"5", 90, 95}, {"4", 83, 88}, {"3", 78, 83}, {"2", 73, 78}, {"1", 63, 68}}},
        {"no decimals", QStringLiteral("123456"), false, 0, true,
         {{"6", 95, 100}, {"5", 90, 95}, {"4", 85, 90}, {"3", 75, 80}, {"2", 70, 75}, {"1", 65, 70}}},
        {"point removed, comma in a box of its own", QStringLiteral("1,234.56"), true, 2, true,
         {{"6", 95, 100}, {"5", 90, 95}, {"4", 83, 88}, {"3", 78, 83}, {"2", 73, 78}, {",", 63, 68}, {"1", 58, 63}}},
        {"negative in parentheses", QStringLiteral("-12"), true, 0, true,
         {{")", 99.5, -1}, {"2", 95, 100}, {"1", 90, 95}, {"(", 85, 90}}},
        {"negative keeping its sign", QStringLiteral("-12"), false, 0, true,
         {{")", 99.5, -1}, {"2", 95, 100}, {"1", 90, 95}, {"-", 85, 90}, {"(", 80, 85}}},
        {"zero filtered", QStringLiteral("0"), false, 0, true, {}},
        {"zero printed", QStringLiteral("0"), false, 0, false, {{"0", 95, 100}}},
        {"empty", QString(), false, 0, false, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto printer = documentoAberto();
        EXPECT_EQ(printer->PrintGruposNosBuracos(row.text, 3, 40, 100, 5, 20, row.tiraSeparadores, row.decimais, 12,
                                                 row.filtraZeros),
                  0);
        std::vector<Caixa> found = caixas(*printer);
        std::vector<Caixa> expected = row.expected;
        // ")" is placed with L from 0.5 mm left of the column, at its own width.
        if (!found.empty() && !expected.empty() && expected.front().right < 0) {
            EXPECT_EQ(printer->exportLog().items().front().alignment, 0);
            // Works on a copy because the rows are const. Taking over the measured edge makes that
            // one comparison pass, so only the left edge of the parenthesis is really tested.
            expected.front().right = found.front().right;
        }
        esperaCaixas(found, expected);
    }
}

TEST(cPrinterAjustado, PrintCheckBoxDrawsItsCrossAndPutsThePenBack)
{
    struct Row
    {
        const char *name;
        bool value;
        bool outline;
        size_t boxes;
        size_t lines;
    };
    const Row rows[] = {
        {"checked with outline", true, true, 1, 2},
        {"checked", true, false, 0, 2},
        {"outline alone", false, true, 1, 0},
        {"nothing", false, false, 0, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto printer = documentoAberto();
        PrintControl &vp = *printer->VSPrinter();
        // Sets a brush and pen unlike those expected on the shapes, so the test can tell the check
        // box's own drawing style from the caller's, and see the caller's come back.
        printer->PFill(3, 2, 255, 65280, 0.5);
        // At (y 20, X 30), 6 high and 8 wide, cross 3/10 mm, outline 2/10 mm, 1 mm inside.
        EXPECT_EQ(printer->PrintCheckBox(row.value, 20, 30, 6, 8, row.outline, 3, 2, 1), 0);

        std::vector<PrintItem> boxes;
        std::vector<PrintItem> lines;
        // Everything that is not a rectangle counts as a line, so a stray shape of another kind
        // would upset the line count.
        for (const PrintItem &item : desenhos(*printer))
            (item.kind == PrintItem::Kind::Rectangle ? boxes : lines).push_back(item);
        ASSERT_EQ(boxes.size(), row.boxes);
        ASSERT_EQ(lines.size(), row.lines);
        const double x0 = kEsquerda + 30;
        const double y0 = kTopo + 20;
        if (row.boxes == 1) {
            const PrintItem &box = boxes.front();
            EXPECT_NEAR(mm(box.rect.left()), x0, 0.02);
            EXPECT_NEAR(mm(box.rect.top()), y0, 0.02);
            EXPECT_NEAR(mm(box.rect.width()), 8, 0.02);
            EXPECT_NEAR(mm(box.rect.height()), 6, 0.02);
            EXPECT_NEAR(mm(box.shape().penWidth), 0.2, 0.001);
            EXPECT_EQ(box.shape().brushStyle, 1);
            EXPECT_EQ(box.shape().penColor, 0u);
            EXPECT_EQ(box.shape().penStyle, 0);
        }
        if (row.lines == 2) {
            // The cross runs between corners 1 mm inside the box: across from 1 to 8 - 1 = 7, and
            // down from 1 to 6 - 1 = 5. The falling stroke is drawn before the rising one.
            const std::pair<QPointF, QPointF> cross[] = {
                {{x0 + 1, y0 + 1}, {x0 + 7, y0 + 5}},
                {{x0 + 1, y0 + 5}, {x0 + 7, y0 + 1}},
            };
            for (size_t i = 0; i < 2; ++i) {
                const QLineF &line = lines[i].shape().line;
                EXPECT_NEAR(mm(line.x1()), cross[i].first.x(), 0.02);
                EXPECT_NEAR(mm(line.y1()), cross[i].first.y(), 0.02);
                EXPECT_NEAR(mm(line.x2()), cross[i].second.x(), 0.02);
                EXPECT_NEAR(mm(line.y2()), cross[i].second.y(), 0.02);
                EXPECT_NEAR(mm(lines[i].shape().penWidth), 0.3, 0.001);
                EXPECT_EQ(lines[i].shape().penColor, 0u);
            }
        }
        // Brush and pen as they were, the pen width 0.1 mm.
        EXPECT_EQ(vp.brushStyle(), 3);
        EXPECT_EQ(vp.penStyle(), 2);
        EXPECT_EQ(vp.brushColor(), 255u);
        EXPECT_EQ(vp.penColor(), 65280u);
        // Holds for all rows, even the one that draws nothing: the 0.5 mm set before the call does
        // not return.
        EXPECT_NEAR(mm(vp.penWidth()), 0.1, 0.001);
    }
}

} // namespace
} // namespace wk
