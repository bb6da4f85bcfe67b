/*
 * Prints RTF memos with PrintMemoRTF and checks the three things it leaves behind: the text items
 * on the pages, one entry in the export log, and the returned cursor position. The memo is split
 * into runs of equal format, laid out in a box given as top, left, width and height in millimetres
 * from the paper's corner, and continued on the next page when the box is full. Each printed memo
 * gets a fresh document, whose items are read back through textos and whose log through exportLog.
 */
#include "print/cPrinter.h"

#include "cPrinterTestDocumento.h"
#include "print/PrintControl.h"
#include "print/WVSPrint.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <memory>

namespace wk {
namespace {

using test::documentoAberto;
using test::mm;
using test::textos;

constexpr quint32 kVermelho = 255;      // Windows RGB: red in the low byte
constexpr quint32 kAzul = 0xFF0000;
constexpr quint32 kVerde = 0x00FF00;

// A memo in Arial 10 with a bold stretch inside a word, a red word, a
// centred paragraph in Courier New 14 and a right-aligned one.
const QString kMemoVariado = QStringLiteral(
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
    "\\f0\\fs20 Pa{\\b la}vra {\\cf1 verm}\\par\\qc {\\f1\\fs28 centro}\\par\\qr dir\\par}");

TEST(cPrinterRTF, ABlankMemoPrintsAndLogsNothing)
{
    // Four ways of having no text: a null string, spaces alone, RTF without text, and RTF whose
    // only text is spaces inside a bold group.
    const QString memos[] = {
        QString(),
        QStringLiteral("    "),
        QStringLiteral("{\\rtf1\\ansi }"),
        QStringLiteral("{\\rtf1\\ansi {\\b    }}"),
    };
    for (const QString &memo : memos) {
        SCOPED_TRACE(memo.toStdString());
        auto printer = documentoAberto();
        PrintControl &vp = *printer->VSPrinter();
        vp.setCurrentY(1701); // 30 mm
        const QVariant result = printer->PrintMemoRTF(memo, 100, 20, 80, 50);
        EXPECT_TRUE(textos(*printer).empty());
        EXPECT_TRUE(printer->exportLog().items().empty());
        // The result is where the cursor already was, 1701 / 56.69 = 30 mm, and not the box's top
        // at 100.
        EXPECT_NEAR(result.toFloat(), 30, 0.001);
    }
}

TEST(cPrinterRTF, WithoutItsOwnPreviewWindowNothingIsPrintedAndBeforeInitNothingIsReturned)
{
    cPrinter antes;
    // Before init there is no cursor to report, so the result is an invalid QVariant and not 0.
    EXPECT_FALSE(antes.PrintMemoRTF(kMemoVariado, 100, 20).isValid());

    PrintControl control;
    cPrinter printer;
    QString ecran = QStringLiteral("S");
    // The caller's own control is passed in here. init accepts it, but a memo is then neither
    // printed nor logged, and the result is still the cursor's position.
    ASSERT_EQ(printer.init(&control, QStringLiteral("Memo"), 1, ecran), 0);
    control.setCurrentY(2835); // 50 mm
    const QVariant result = printer.PrintMemoRTF(kMemoVariado, 100, 20, 80, 50);
    EXPECT_NEAR(result.toFloat(), 50, 0.001);
    EXPECT_TRUE(textos(printer).empty());
    EXPECT_TRUE(printer.exportLog().items().empty());
}

TEST(cPrinterRTF, EachChangeOfAttributeStartsARunPrintedInItsFormat)
{
    auto printer = documentoAberto();
    // The box starts at 100 mm down and 20 across and is 120 wide, so its right edge lies at 140
    // and its centre at 80. The position checks below rest on these numbers.
    printer->PrintMemoRTF(kMemoVariado, 100, 20, 120, 60);

    struct Row
    {
        QString text;
        QString font;
        double size;
        bool bold;
        quint32 color;
        int align;
    };
    // A left paragraph prints justified (9), centred 1, right 2.
    const Row rows[] = {
        {QStringLiteral("Pa"), QStringLiteral("Arial"), 10, false, 0, 9},
        {QStringLiteral("la"), QStringLiteral("Arial"), 10, true, 0, 9},
        {QStringLiteral("vra"), QStringLiteral("Arial"), 10, false, 0, 9},
        {QStringLiteral("verm"), QStringLiteral("Arial"), 10, false, kVermelho, 9},
        {QStringLiteral("centro"), QStringLiteral("Courier New"), 14, false, 0, 1},
        {QStringLiteral("dir"), QStringLiteral("Arial"), 10, false, 0, 2},
    };
    const auto items = textos(*printer);
    // Six items exactly: the paragraph mark that ends the memo adds no empty one. The loop below
    // indexes rows by item, so a different count must stop the test.
    ASSERT_EQ(items.size(), std::size(rows));
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(rows[i].text.toStdString());
        EXPECT_EQ(items[i].text, rows[i].text);
        EXPECT_EQ(items[i].font.name, rows[i].font);
        EXPECT_EQ(items[i].font.size, rows[i].size);
        EXPECT_EQ(items[i].font.bold, rows[i].bold);
        EXPECT_EQ(items[i].color, rows[i].color);
        EXPECT_EQ(items[i].align, rows[i].align);
        // Inside the box, from the paper's corner.
        EXPECT_GE(mm(items[i].rect.left()), 20 - 0.01);
        EXPECT_LE(mm(items[i].rect.right()), 140 + 0.01);
        EXPECT_GE(mm(items[i].rect.top()), 100 - 0.01);
    }
    // The word's runs share a line; each paragraph starts a new one, centred
    // and right-aligned in the box.
    EXPECT_EQ(items[0].rect.top(), items[3].rect.top());
    EXPECT_GT(items[4].rect.top(), items[0].rect.top());
    EXPECT_GT(items[5].rect.top(), items[4].rect.top());
    EXPECT_NEAR(mm(items[4].rect.center().x()), 80, 0.05);
    EXPECT_NEAR(mm(items[5].rect.right()), 140, 0.05);
}

TEST(cPrinterRTF, ABlankFontNameIsTimesNewRomanFirstAndThePreviousFontLater)
{
    struct Row
    {
        const char *name;
        QString memo;
        QStringList fonts; // of the printed items, in order
    };
    // In the second row \f5 is not in the font table, so the run has no font name and keeps Arial
    // from the run before. The third memo is not RTF at all and is printed as it stands.
    const Row rows[] = {
        {"no font table", QStringLiteral("{\\rtf1\\ansi Um {\\b dois}}"),
         {QStringLiteral("Times New Roman"), QStringLiteral("Times New Roman")}},
        {"a font the table lacks", QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Um {\\f5 dois}}"),
         {QStringLiteral("Arial"), QStringLiteral("Arial")}},
        {"plain text", QStringLiteral("Texto simples"), {QStringLiteral("Times New Roman")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto printer = documentoAberto();
        printer->PrintMemoRTF(row.memo, 50, 20, 150, 50);
        const auto items = textos(*printer);
        ASSERT_EQ(items.size(), size_t(row.fonts.size()));
        for (size_t i = 0; i < items.size(); ++i)
            EXPECT_EQ(items[i].font.name, row.fonts[qsizetype(i)]);
    }
}

TEST(cPrinterRTF, AMemoLongerThanItsBoxGoesOnAtTheInitialLineOfTheNextPage)
{
    auto printer = documentoAberto();
    PrintControl &vp = *printer->VSPrinter();
    printer->setInicialLine(20);
    // A colour unlike the memo's blue, so the checks can tell whether the memo's colour leaks out
    // to the page.
    printer->PColor(qint32(kVerde));
    QList<quint32> coresNoFim;
    // Reads the colour at the moment the page ends, in the middle of the memo. Looking after the
    // call would only show the final state.
    QObject::connect(printer.get(), &cPrinter::PageEnd, [&](int &) { coresNoFim << vp.textColor(); });

    const QString texto = QStringLiteral("Carga geral embarcada no porto de Leixões com destino a Roterdão. ").repeated(12);
    const QString memo = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue255;}"
                                        "\\f0\\fs24\\cf1 ")
                         + texto + QStringLiteral("}");
    // The box runs from 250 to 280 mm, too short for twelve sentences at 12 points, so the text
    // has to go on to a second page.
    const QVariant result = printer->PrintMemoRTF(memo, 250, 30, 100, 30);

    ASSERT_EQ(vp.pageCount(), 2);
    // The page ended in the colour in force before the memo.
    ASSERT_EQ(coresNoFim.size(), 1);
    EXPECT_EQ(coresNoFim.front(), kVerde);
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE(page);
        const auto items = textos(*printer, page);
        ASSERT_FALSE(items.empty());
        // The first line: the box's top on the first page, the initial line on the next.
        EXPECT_NEAR(mm(items.front().rect.top()), page == 1 ? 250 : 20, 0.01);
        for (const PrintItem &item : items) {
            EXPECT_GE(mm(item.rect.left()), 30 - 0.01);
            EXPECT_LE(mm(item.rect.right()), 130 + 0.01);
            // The bottom limit of 280 mm holds on the second page too, although the text starts at
            // 20 there.
            EXPECT_LE(mm(item.rect.bottom()), 280 + 0.01);
            EXPECT_EQ(item.font.name, QStringLiteral("Arial"));
            EXPECT_EQ(item.font.size, 12);
            EXPECT_EQ(item.color, kAzul);
        }
    }
    // All of the text, none twice.
    QString impresso;
    for (int page = 1; page <= 2; ++page)
        for (const PrintItem &item : textos(*printer, page))
            impresso += item.text;
    // Spaces are left out of the comparison because those at line breaks and between runs do not
    // appear in the items.
    EXPECT_EQ(impresso.remove(u' '), QString(texto).remove(u' '));

    // The page's own margins and colour are back; the result is the cursor
    // on the second page, mm from the paper's top edge.
    float t = 0, l = 0, b = 0, r = 0;
    printer->GetMargens(&t, &l, &b, &r);
    EXPECT_NEAR(t, 6.5, 0.01);
    EXPECT_NEAR(l, 6.5, 0.01);
    EXPECT_NEAR(b, 0, 0.01);
    EXPECT_NEAR(r, 7, 0.01);
    EXPECT_EQ(vp.textColor(), kVerde);
    EXPECT_NEAR(result.toFloat(), mm(vp.currentY()), 0.001);
    EXPECT_GT(result.toFloat(), 20);
    // Below 250 means that the result belongs to the second page: on the first the text began
    // there.
    EXPECT_LT(result.toFloat(), 250);
}

TEST(cPrinterRTF, TheResultCountsFromThePapersTopEdge)
{
    auto printer = documentoAberto();
    // One line in Times New Roman 12, so the result is 100 plus one line height. The closing \par
    // does not add another line.
    const QVariant result = printer->PrintMemoRTF(QStringLiteral("{\\rtf1\\ansi Uma linha\\par}"), 100, 20, 80, 50);
    // Below the one line, Times New Roman 12 (the memo's font stays).
    EXPECT_NEAR(result.toFloat(), 100 + printer->HeightOfString(QString()), 0.01);
    EXPECT_EQ(printer->VSPrinter()->fontSize(), 12);
}

TEST(cPrinterRTF, TheMemoIsLoggedOnceWithItsFirstRunsFormat)
{
    struct Row
    {
        const char *name;
        QString memo;
        QString value;
        QString font;
        qint16 size;
        bool bold;
        bool italic;
        bool underline;
        int alignment;
    };
    // The first memo changes format after "Um", yet the log keeps the bold and italic of that
    // first run for the whole text. Its \fs21 is 10.5 points and is logged as 10, and \par becomes
    // a carriage return and line feed. A left paragraph is logged as alignment 0, although its
    // items print with 9.
    const Row rows[] = {
        {"left", QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs21\\b\\i Um\\b0\\i0  dois\\par tr\\'eas}"),
         QStringLiteral("Um dois\r\ntrês"), QStringLiteral("Arial"), 10, true, true, false, 0},
        {"centred", QStringLiteral("{\\rtf1\\ansi\\qc\\ul Meio}"), QStringLiteral("Meio"),
         QStringLiteral("Times New Roman"), 12, false, false, true, 1},
        {"right", QStringLiteral("{\\rtf1\\ansi\\qr Fim}"), QStringLiteral("Fim"), QStringLiteral("Times New Roman"),
         12, false, false, false, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto printer = documentoAberto();
        // Moves on to the second page first, so the logged page number cannot be right by default.
        printer->PNP();
        printer->PrintMemoRTF(row.memo, 40.5f, 12.25f, 100, 50);
        const auto &log = printer->exportLog().items();
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log.front().value.toString(), row.value);
        // The box's left edge is logged as posX and its top as posY, the reverse of the order in
        // which they are passed.
        EXPECT_FLOAT_EQ(log.front().posX, 12.25f);
        EXPECT_FLOAT_EQ(log.front().posY, 40.5f);
        EXPECT_EQ(log.front().page, 2);
        EXPECT_EQ(log.front().fontName, row.font);
        EXPECT_EQ(log.front().fontSize, row.size);
        EXPECT_EQ(log.front().bold, row.bold);
        EXPECT_EQ(log.front().italic, row.italic);
        EXPECT_EQ(log.front().underline, row.underline);
        EXPECT_EQ(log.front().alignment, row.alignment);
    }
}

TEST(cPrinterRTF, HostileTextsPrintAndLogUnchanged)
{
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        auto printer = documentoAberto();
        printer->setInicialLine(20);
        printer->PrintMemoRTF(input.text, 20, 20, 150, 250);
        // One entry for each memo, however many runs or pages it takes.
        ASSERT_EQ(printer->exportLog().items().size(), 1u);
        EXPECT_EQ(printer->exportLog().items().front().value.toString(), input.text);
        QString impresso;
        // A long text may run past the box onto more pages, so the items of all of them are joined
        // before comparing.
        for (int page = 1; page <= printer->VSPrinter()->pageCount(); ++page)
            for (const PrintItem &item : textos(*printer, page))
                impresso += item.text;
        EXPECT_EQ(impresso.remove(u' '), QString(input.text).remove(u' '));
    }
}

} // namespace
} // namespace wk
