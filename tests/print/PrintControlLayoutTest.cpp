// The print control's document: events, text boxes, flowing text, measuring,
// line spacing, paper, overlays and shapes, read back from the display list.
#include "print/PrintControl.h"
#include "print/PrintTextLayout.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetricsF>

#include <stdexcept>

namespace wk {
namespace {

// Slack, in twips, for positions that follow from plain arithmetic. Checks that set a drawn line
// against a measured text width allow 0.5 instead, and standard paper sizes allow 1.
constexpr double kEps = 0.01;

// The control with its events written down as they come.
struct Recorder
{
    // The connections have no context object, so they last as long as the control. The slots write
    // through this recorder, which must therefore be alive whenever the control emits and must not
    // be moved meanwhile.
    explicit Recorder(PrintControl &control)
    {
        // The page number is read when the event arrives, so each entry tells which page was
        // current at that moment. This is how a test can see on which side of a page break a line
        // was announced.
        QObject::connect(&control, &PrintControl::newLine, [this, &control] {
            events << QStringLiteral("line@%1").arg(control.currentPage());
        });
        QObject::connect(&control, &PrintControl::pageStarted, [this, &control] {
            events << QStringLiteral("start%1").arg(control.currentPage());
        });
        QObject::connect(&control, &PrintControl::endPage, [this, &control] {
            events << QStringLiteral("end%1").arg(control.currentPage());
        });
        QObject::connect(&control, &PrintControl::docEnded, [this] { events << QStringLiteral("doc"); });
    }
    // Drops the "line@n" entries and keeps the page and document events in the order they came,
    // for tests in which the number of lines laid out does not matter.
    QStringList pageEvents() const
    {
        QStringList out;
        for (const QString &e : events)
            if (!e.startsWith(QStringLiteral("line")))
                out << e;
        return out;
    }
    QStringList events;
};

// The pointers lead into the page's own item list and hold only while nothing more is drawn there.
// Tests that go on printing collect them anew.
std::vector<const PrintItem *> textItems(const PrintPage &page)
{
    std::vector<const PrintItem *> out;
    for (const PrintItem &item : page.items)
        if (item.kind == PrintItem::Kind::Text)
            out.push_back(&item);
    return out;
}

// A control with an open document, margins of 1000 twips all round.
struct OpenDoc
{
    // Only the margins are set here. Each test calls startDoc() itself, so handlers, paper and
    // other margins can be in place before page 1 begins.
    OpenDoc()
    {
        control.setMarginLeft(1000);
        control.setMarginRight(1000);
        control.setMarginTop(1000);
        control.setMarginBottom(1000);
    }
    PrintControl control;
};

// Each list is compared straight after the call, with no event loop run in between, so an event
// that came later would be missed.
TEST(PrintControlDocumentTest, EventsComeInsideTheCallsInOrderAndOutOfOrderCallsThrow)
{
    PrintControl control;
    Recorder recorder(control);
    // With no document open these calls are refused before anything is emitted: the list checked
    // after startDoc() holds "start1" alone.
    EXPECT_THROW(control.newPage(), std::runtime_error);
    EXPECT_THROW(control.endDoc(), std::runtime_error);
    EXPECT_THROW(control.textBox(QStringLiteral("x"), 0, 0, 100, 100), std::runtime_error);
    EXPECT_EQ(control.currentPage(), 0);

    control.startDoc();
    EXPECT_EQ(recorder.pageEvents(), QStringList({"start1"}));
    // Starting over an open document is refused too, and leaves it untouched: the full list below
    // has a single "start1".
    EXPECT_THROW(control.startDoc(), std::runtime_error);
    control.newPage();
    control.newPage();
    control.endDoc();
    // Two newPage() calls give three pages because startDoc() makes the first. A page's end comes
    // before the next page's start, and the last page's end before "doc".
    EXPECT_EQ(recorder.pageEvents(), QStringList({"start1", "end1", "start2", "end2", "start3", "end3", "doc"}));
    EXPECT_EQ(control.pageCount(), 3);
    EXPECT_FALSE(control.isDocOpen());
    EXPECT_THROW(control.page(4), std::out_of_range);

    // A new document drops the old one.
    control.startDoc();
    // The count falls from 3 back to 1 and the new page is empty, so nothing of the finished
    // document is carried over.
    EXPECT_EQ(control.pageCount(), 1);
    EXPECT_TRUE(control.page(1).items.empty());
}

TEST(PrintControlDocumentTest, PageHandlersPrintHeadersAndCannotNestPageBreaks)
{
    OpenDoc doc;
    PrintControl &control = doc.control;
    int ends = 0;
    // Runs inside startDoc() and newPage(), when the new page is already current. paragraph()
    // moves the cursor down, which is what makes the body start below the header.
    QObject::connect(&control, &PrintControl::pageStarted, [&] {
        control.paragraph(QStringLiteral("Cabeçalho %1").arg(control.currentPage()));
    });
    // Runs while the page that ends is still current, so the footer lands on that page. The nested
    // newPage() returns without throwing and without a second endPage event; otherwise this
    // handler would call itself without end, and the count of two ends for two pages would not
    // hold.
    QObject::connect(&control, &PrintControl::endPage, [&] {
        ++ends;
        control.newPage(); // not made: a page is already ending
        control.textBox(QStringLiteral("Rodapé"), 1000, 15000, 3000, 300);
    });
    control.startDoc();
    // By the time startDoc() returns the header has been printed, so the cursor already stands
    // under it and below the top margin of 1000.
    const double belowHeader = control.currentY();
    EXPECT_GT(belowHeader, 1000);
    control.paragraph(QStringLiteral("Corpo"));
    control.newPage();
    control.endDoc();
    EXPECT_EQ(control.pageCount(), 2);
    EXPECT_EQ(ends, 2);
    // Page 1 holds header, body and footer, page 2 only header and footer. Hence at least two
    // items, with the header first and the footer last on both.
    for (int number : {1, 2}) {
        SCOPED_TRACE(number);
        const auto items = textItems(control.page(number));
        ASSERT_GE(items.size(), 2u);
        EXPECT_EQ(items.front()->text, QStringLiteral("Cabeçalho %1").arg(number));
        EXPECT_NEAR(items.front()->rect.top(), 1000, kEps);
        EXPECT_EQ(items.back()->text, QStringLiteral("Rodapé"));
    }
    // The body went below the header.
    EXPECT_NEAR(textItems(control.page(1))[1]->rect.top(), belowHeader, kEps);
}

// --- text boxes -----------------------------------------------------------------------

TEST(PrintControlTextBoxTest, EachAlignmentCodePlacesTheLineInTheBox)
{
    struct Row
    {
        const char *name;
        int code;
        char horizontal; // l, c, r, j
        char vertical;   // t, b, m
    };
    // The justified codes 9 to 11 expect 'l': their text is a single line, which stays at the left
    // edge at its natural width.
    const Row rows[] = {
        {"left top", 0, 'l', 't'},    {"centre top", 1, 'c', 't'},    {"right top", 2, 'r', 't'},
        {"left bottom", 3, 'l', 'b'}, {"centre bottom", 4, 'c', 'b'}, {"right bottom", 5, 'r', 'b'},
        {"left middle", 6, 'l', 'm'}, {"centre middle", 7, 'c', 'm'}, {"right middle", 8, 'r', 'm'},
        {"just top", 9, 'l', 't'},    {"just bottom", 10, 'l', 'b'},  {"just middle", 11, 'l', 'm'},
        {"unknown code", 42, 'l', 't'},
    };
    OpenDoc doc;
    PrintControl &control = doc.control;
    control.setFontSize(10);
    control.startDoc();
    const QString text = QStringLiteral("Navio 12");
    const double width = control.textWidth(text);
    // An empty text measures one line high, so this is the distance from one line to the next.
    const double advance = control.textHeight(QString());
    const double ascent = PrintTextLayout::metrics(control.font()).ascent;
    const QRectF box(2000, 3000, 4000, 1500);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        control.setTextAlign(row.code);
        control.textBox(text, box.left(), box.top(), box.width(), box.height());
        const PrintItem &item = control.page(1).items.back();
        ASSERT_EQ(item.lines.size(), 1u);
        const PrintTextLine &line = item.lines.front();
        EXPECT_EQ(line.text, text);
        // The item keeps the code as it was set, even 42, which is laid out as left top.
        EXPECT_EQ(item.align, row.code);
        // With a text 900 wide in this box, centring gives 2000 + (4000 - 900) / 2 = 3550 and
        // right alignment 6000 - 900 = 5100.
        const double x = row.horizontal == 'c' ? box.left() + (box.width() - width) / 2
                         : row.horizontal == 'r' ? box.right() - width
                                                 : box.left();
        const double top = row.vertical == 'b' ? box.bottom() - advance
                           : row.vertical == 'm' ? box.top() + (box.height() - advance) / 2
                                                 : box.top();
        EXPECT_NEAR(line.baseline.x(), x, 0.5);
        EXPECT_NEAR(line.baseline.y(), top + ascent, kEps);
        EXPECT_NEAR(line.width, width, 0.5);
        EXPECT_EQ(line.justifyWidth, 0); // one line is never spread
        // The cursor goes to the box's bottom-left corner.
        EXPECT_NEAR(control.currentX(), box.left(), kEps);
        EXPECT_NEAR(control.currentY(), box.bottom(), kEps);
    }
}

// The text has three paragraphs, one for each case: one that wraps between words, one that fits on
// a line, and a single word wider than the box.
TEST(PrintControlTextBoxTest, WrapsAtTheBoxWidthCutsLongWordsAndJustifiesAllButParagraphEnds)
{
    OpenDoc doc;
    PrintControl &control = doc.control;
    control.startDoc();
    control.setTextAlign(PrintControl::JustTop);
    const QString text = QStringLiteral("Carga geral embarcada no porto de Leixões com destino a Luanda\n"
                                        "Fim\n"
                                        "Supercalifragilisticexpialidocious");
    // The box is exactly as wide as the first three words, so they must still fit on the first
    // line; a wrap that needed any spare room would push the third one down.
    const double width = control.textWidth(QStringLiteral("Carga geral embarcada"));
    control.textBox(text, 1000, 1000, width, 5000, true);
    const PrintItem &item = control.page(1).items.back();
    EXPECT_TRUE(item.shade);
    EXPECT_EQ(item.text, text);
    ASSERT_GT(item.lines.size(), 4u);
    QStringList words;
    for (const PrintTextLine &line : item.lines) {
        SCOPED_TRACE(line.text.toStdString());
        EXPECT_LE(line.width, width + kEps);
        EXPECT_NEAR(line.baseline.x(), 1000, kEps);
        // Blanks at a wrap may or may not stay in the line's text, so they are dropped here, and
        // the comparison after the loop leaves blanks and line breaks out on both sides. The
        // pieces of the cut word join up again the same way.
        words << line.text.split(u' ', Qt::SkipEmptyParts);
    }
    // Nothing is lost or repeated; the long word is cut between letters.
    EXPECT_EQ(words.join(u' ').remove(u' '), QString(text).remove(u' ').remove(u'\n'));
    // A line to be spread carries the box width as its justifyWidth, while 0 means that it is
    // drawn at its natural width.
    EXPECT_EQ(item.lines.front().justifyWidth, width);
    const auto fim = std::find_if(item.lines.begin(), item.lines.end(),
                                  [](const PrintTextLine &l) { return l.text == QStringLiteral("Fim"); });
    // Must hold before the iterator is used. Stepping back one line from it is valid too, as "Fim"
    // follows the wrapped first paragraph.
    ASSERT_NE(fim, item.lines.end());
    EXPECT_EQ(fim->justifyWidth, 0);              // a paragraph's last line
    EXPECT_EQ((fim - 1)->justifyWidth, 0);        // the line before "Fim" ends its paragraph too
    EXPECT_EQ(item.lines.back().justifyWidth, 0);
    // Lines follow one another at the font's line height.
    const double advance = control.textHeight(QString());
    // The step is the same within a paragraph and across a line break in the text: paragraphs in a
    // box get no extra space between them.
    for (qsizetype i = 1; i < item.lines.size(); ++i)
        EXPECT_NEAR(item.lines[i].baseline.y() - item.lines[i - 1].baseline.y(), advance, kEps);
}

// --- flowing text ------------------------------------------------------------------------

TEST(PrintControlFlowTest, PrintTextContinuesTheLineAndParagraphEndsIt)
{
    OpenDoc doc;
    PrintControl &control = doc.control;
    control.startDoc();
    // The indent adds to the left margin, so a paragraph's first line starts at 1000 + 300 = 1300.
    control.setIndentFirst(300);
    const double advance = control.textHeight(QString());
    // printText() leaves the cursor right behind the text on the same line. The blank at the end
    // counts in the width, so the next piece starts after it.
    control.printText(QStringLiteral("Navio "));
    control.printText(QStringLiteral("Atlântico"));
    const auto items = textItems(control.page(1));
    ASSERT_EQ(items.size(), 2u);
    EXPECT_NEAR(items[0]->lines[0].baseline.x(), 1300, kEps); // the first line's indent
    EXPECT_NEAR(items[1]->lines[0].baseline.x(), 1300 + control.textWidth(QStringLiteral("Navio ")), 0.5);
    EXPECT_NEAR(items[1]->rect.top(), 1000, kEps);
    EXPECT_NEAR(control.currentX(),
                1300 + control.textWidth(QStringLiteral("Navio ")) + control.textWidth(QStringLiteral("Atlântico")),
                0.5);
    EXPECT_NEAR(control.currentY(), 1000, kEps);

    // Ends the line that the two printText() calls began: the cursor goes back to the left margin,
    // without the indent, and one line down.
    control.paragraph(QStringLiteral("."));
    EXPECT_NEAR(control.currentX(), 1000, kEps);
    EXPECT_NEAR(control.currentY(), 1000 + advance, kEps);
    // The next paragraph starts indented again; its wrapped lines do not.
    control.paragraph(QString(40, u'x').replace(u'x', QStringLiteral("palavra ")));
    // Flowing text makes one item for each laid-out line. Items 0 to 2 are the three pieces of the
    // first line, so 3 and 4 are the first and second lines of the long paragraph.
    const auto more = textItems(control.page(1));
    ASSERT_GT(more.size(), 4u);
    EXPECT_NEAR(more[3]->lines[0].baseline.x(), 1300, kEps);
    EXPECT_NEAR(more[4]->lines[0].baseline.x(), 1000, kEps);
    for (const PrintItem *item : more)
        EXPECT_LE(item->rect.right(), control.paperWidth() - 1000 + kEps);

    // A word that does not fit after what the line holds starts the next line.
    control.setIndentFirst(0);
    // Leaves room up to the right margin for "Navio " and 10 twips more, so the first word fits
    // and the second cannot.
    control.setCurrentX(control.paperWidth() - 1000 - control.textWidth(QStringLiteral("Navio ")) - 10);
    control.setCurrentY(8000);
    control.printText(QStringLiteral("Navio "));
    control.printText(QStringLiteral("Atlântico"));
    const PrintItem &moved = control.page(1).items.back();
    // The word moves down whole. It is not cut to fill the rest of the line, as a word too wide
    // for a box is.
    EXPECT_EQ(moved.text, QStringLiteral("Atlântico"));
    EXPECT_NEAR(moved.lines[0].baseline.x(), 1000, kEps);
    EXPECT_NEAR(moved.rect.top(), 8000 + advance, kEps);
}

TEST(PrintControlFlowTest, PassesToNewPagesAtTheBottomMarginWithTheEventsInOrder)
{
    OpenDoc doc;
    PrintControl &control = doc.control;
    // The paper is set before startDoc() because a page keeps the size it started with. The small
    // page makes the text overflow after few lines.
    control.setPaperSize(PrintControl::kUserPaper);
    control.setPaperWidth(6000);
    control.setPaperHeight(4000);
    control.setMarginTop(500);
    control.setMarginBottom(500);
    Recorder recorder(control);
    control.startDoc();
    const double advance = control.textHeight(QString());
    const int perPage = int((4000 - 500 - 500) / advance);
    QStringList lines;
    for (int i = 1; i <= perPage + 2; ++i)
        lines << QStringLiteral("Linha %1").arg(i);
    control.paragraph(lines.join(u'\n'));

    ASSERT_EQ(control.pageCount(), 2);
    // A new-line event for every line, the page ending and the next starting
    // between the last line of page 1 and the first of page 2.
    QStringList expected{"start1"};
    for (int i = 0; i < perPage; ++i)
        expected << "line@1";
    // The line that no longer fits is announced while page 1 is still current, then the page
    // breaks, and it is not announced again on page 2. The one "line@2" belongs to the last line,
    // so there are perPage + 2 line events in all.
    expected << "line@1" << "end1" << "start2" << "line@2";
    EXPECT_EQ(recorder.events, expected);
    const auto first = textItems(control.page(1));
    const auto second = textItems(control.page(2));
    ASSERT_EQ(int(first.size()), perPage);
    ASSERT_EQ(second.size(), 2u);
    EXPECT_LE(first.back()->rect.bottom(), 4000 - 500 + kEps);
    EXPECT_EQ(second.front()->text, QStringLiteral("Linha %1").arg(perPage + 1));
    EXPECT_NEAR(second.front()->rect.top(), 500, kEps);
    // The cursor counts from the new page's top margin: two lines below 500.
    EXPECT_NEAR(control.currentY(), 500 + 2 * advance, kEps);
}

// The new-line event comes before the line is placed, with the cursor at the line's top, and the
// bottom margin is looked at only afterwards. A handler can thus still send the line it is told
// about to the next page.
TEST(PrintControlFlowTest, ANewLineHandlerThatRaisesTheBottomMarginSendsThatLineToTheNextPage)
{
    OpenDoc doc;
    PrintControl &control = doc.control;
    const double jumpLine = 3000;
    // The raised margin puts the lower limit of the page at 3000, above the line being announced,
    // which then has no room left. Lines already placed stay where they are. Nothing here lowers
    // the margin again, so the test asks for two pages or more rather than an exact number.
    QObject::connect(&control, &PrintControl::newLine, [&] {
        if (control.currentY() > jumpLine)
            control.setMarginBottom(control.paperHeight() - jumpLine);
    });
    control.startDoc();
    const double advance = control.textHeight(QString());
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines << QStringLiteral("L%1").arg(i);
    control.paragraph(lines.join(u'\n'));
    const auto first = textItems(control.page(1));
    ASSERT_GE(control.pageCount(), 2);
    // Page 1 holds the lines starting up to the jump line; the first line
    // starting below it is the first of page 2.
    const int onFirst = int(first.size());
    EXPECT_LE(first.back()->rect.top(), jumpLine + kEps);
    EXPECT_GT(1000 + onFirst * advance, jumpLine);
    const auto second = textItems(control.page(2));
    ASSERT_FALSE(second.empty());
    EXPECT_EQ(second.front()->text, QStringLiteral("L%1").arg(onFirst + 1));
    EXPECT_NEAR(second.front()->rect.top(), 1000, kEps);
}

// --- measuring and line spacing ------------------------------------------------------------

TEST(PrintControlMeasureTest, MeasuringAgreesWithWhatIsLaidOut)
{
    OpenDoc doc;
    PrintControl &control = doc.control;
    control.startDoc();
    struct Row
    {
        const char *name;
        PrintFont font;
        QString text;
    };
    const Row rows[] = {
        {"times", {QStringLiteral("Times New Roman"), 8}, QStringLiteral("Página: 1 / 3")},
        {"arial bold", {QStringLiteral("Arial"), 11, true}, QStringLiteral("Total geral 1,234.56")},
        {"greek and chinese", {QStringLiteral("Arial"), 9}, QStringLiteral("Ωμέγα 船 αβγ 货物")},
        {"ms sans serif", {QStringLiteral("MS Sans Serif"), 8, false, true}, QStringLiteral("Fatura/Recibo")},
    };
    const QString paragraph = QStringLiteral("Mercadoria em trânsito sujeita a despacho aduaneiro. ").repeated(12);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        control.setFont(row.font);
        const double width = control.textWidth(row.text);
        EXPECT_GT(width, 0);
        // A box exactly as wide as the measure holds the text on one line.
        control.setTextAlign(PrintControl::LeftTop);
        // A box of height 0 still lays its text out, so only the width decides how many lines
        // there are.
        control.textBox(row.text, 1000, 1000, width, 0);
        ASSERT_EQ(control.page(1).items.back().lines.size(), 1u);
        EXPECT_NEAR(control.page(1).items.back().lines[0].width, width, 0.5);
        EXPECT_NEAR(control.textHeight(QStringLiteral("a\nb\nc")), 3 * control.textHeight(QString()), kEps);
        // A text of several lines is as wide as its widest line; the short "ab" adds nothing.
        EXPECT_NEAR(control.textWidth(QStringLiteral("ab\n") + row.text), width, kEps);
        // The paragraph height is the height the paragraph takes.
        control.setCurrentX(control.marginLeft());
        control.setCurrentY(1000);
        // Taken before printing, from the same cursor position. The comparison needs the paragraph
        // to end on the page it began on, since a page break would bring the cursor back to the
        // top.
        const double expected = control.paragraphHeight(paragraph);
        control.paragraph(paragraph);
        EXPECT_NEAR(control.currentY() - 1000, expected, kEps);
        // Makes sure that the paragraph really wrapped, as a single line would agree too easily.
        EXPECT_GT(expected, 2 * control.textHeight(QString()));
    }
}

// Widths are summed from letters and kerned pairs where that gives the
// shaper's own answer: every text agrees with shaping it whole, to the bit,
// in each font the listings use, also where kerning pairs meet, with letters
// outside Latin-1 and with the soft hyphen.
TEST(PrintControlMeasureTest, WidthsAreTheShapedWidthsToTheBit)
{
    struct Row
    {
        const char *name;
        PrintFont font;
    };
    const Row fonts[] = {
        {"times 8", {QStringLiteral("Times New Roman"), 8}},
        {"times 10 bold", {QStringLiteral("Times New Roman"), 10, true}},
        {"times 12 italic", {QStringLiteral("Times New Roman"), 12, false, true}},
        {"times 18 bold italic", {QStringLiteral("Times New Roman"), 18, true, true}},
        {"arial 9", {QStringLiteral("Arial"), 9}},
        {"arial 11 bold", {QStringLiteral("Arial"), 11, true}},
        {"courier new 10", {QStringLiteral("Courier New"), 10}},
        {"ms sans serif 8", {QStringLiteral("MS Sans Serif"), 8}},
    };
    // The printable characters of Latin-1: 95 from 0x20 to 0x7E and 96 from 0xA0 to 0xFF. The
    // control codes between are left out; the no-break space and the soft hyphen are in.
    QString latin1;
    for (char16_t c = 0x20; c <= 0xFF; ++c)
        if (c < 0x7F || c >= 0xA0)
            latin1 += QChar(c);
    // Letters that kern in Times- and Arial-like faces, and blanks beside them.
    const QString kerned = QStringLiteral("AVWTYLPFfrvwy.,'\"-oeaA  1");
    const QStringList fixed = {
        QStringLiteral("AVAWAYATToTyWaVaLTLYP.F,r.y,f'"),
        QStringLiteral("Total do Navio...: -1,234,567.89"),
        QStringLiteral("Transporte"),
        QStringLiteral("Página: 12 / 345"),
        QStringLiteral("Serviço ao navio 9973 – «Atlântico»"),
        QStringLiteral("Ωμέγα AV 船"),
        QStringLiteral("co\u00ADope\u00ADra\u00ADção"),
        QString(),
    };
    // A fixed seed gives the same texts on every run, so a failure can be repeated. The product
    // wraps at 32 bits, which is well defined for an unsigned type, and the lowest 8 bits are
    // dropped because in such a generator they repeat after very few steps.
    quint32 seed = 20261218;
    const auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    for (const Row &row : fonts) {
        SCOPED_TRACE(row.name);
        // Uses the same font and paint device as the layout. Metrics for another device could
        // differ by its resolution, and an exact comparison would then fail.
        const QFontMetricsF shaper(PrintTextLayout::qfont(row.font), PrintTextLayout::device());
        QStringList texts = fixed;
        for (int i = 0; i < 400; ++i) {
            // Turns alternate between the whole Latin-1 set and the letters likely to kern, in
            // texts of 1 to 40 characters.
            const QString &letters = i % 2 ? kerned : latin1;
            QString text;
            for (int n = int(next() % 40) + 1; n > 0; --n)
                text += letters.at(qsizetype(next() % quint32(letters.size())));
            texts << text;
        }
        // Compares without tolerance, since small differences would add up along a line and could
        // move a wrap. The first mismatch ends the test and prints its text; with the 8 fixed
        // texts there are 408 for each font.
        for (const QString &text : texts)
            ASSERT_EQ(PrintTextLayout::width(text, row.font), shaper.horizontalAdvance(text)) << qPrintable(text);
    }
}

// QFontInfo reports the face really used, not the name asked for. The test therefore needs the
// Liberation fonts on the machine, and the widths measured elsewhere depend on the same faces.
TEST(PrintControlMeasureTest, FontsResolveToTheInstalledFaces)
{
    struct Row
    {
        const char *asked;
        const char *family;
    };
    for (const Row &row : {Row{"Times New Roman", "Liberation Serif"}, Row{"Arial", "Liberation Sans"},
                           Row{"MS Sans Serif", "Liberation Sans"}}) {
        SCOPED_TRACE(row.asked);
        PrintFont font;
        font.name = QString::fromLatin1(row.asked);
        EXPECT_EQ(QFontInfo(PrintTextLayout::qfont(font)).family(), QString::fromLatin1(row.family));
    }
}

TEST(PrintControlMeasureTest, LineSpacingForms)
{
    PrintControl control;
    control.setFontSize(10);
    const double single = control.textHeight(QString());
    EXPECT_EQ(control.lineSpacing(), QStringLiteral("100"));
    struct Row
    {
        const char *value;
        double advance;
    };
    // A bare number is a percentage of the font's own line height; with "mm" the height is fixed,
    // whatever the font. "5mm" gives 5 * 56.7 = 283.5 twips a line, so 567 for the two lines
    // measured. "150" has to stay last, as the refused values below are expected to leave it in
    // force.
    const Row rows[] = {{"200", 2 * single}, {"100", single}, {"5mm", 5 * 56.7}, {"4.5mm", 4.5 * 56.7},
                        {"150", 1.5 * single}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.value);
        control.setLineSpacing(QString::fromLatin1(row.value));
        EXPECT_EQ(control.lineSpacing(), QString::fromLatin1(row.value));
        EXPECT_NEAR(control.textHeight(QStringLiteral("a\nb")), 2 * row.advance, kEps);
    }
    // A refused value throws before anything is changed, so the spacing set last still holds. Zero
    // and negative values are refused like malformed ones.
    for (const char *bad : {"abc", "-1", "5cm", "", "0mm", "mm"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(control.setLineSpacing(QString::fromLatin1(bad)), std::invalid_argument);
        EXPECT_EQ(control.lineSpacing(), QStringLiteral("150"));
    }
}

// --- paper, overlay, shapes ----------------------------------------------------------------

TEST(PrintControlPaperTest, CodesGiveTheirSizeAndOrientationSwapsThem)
{
    struct Row
    {
        const char *name;
        int code;
        double width;
        double height;
    };
    // Sizes are in twips, 1440 to the inch: Letter is 8.5 * 1440 = 12240 by 11 * 1440 = 15840. An
    // unknown code is kept and read back as set, but measures as A4.
    const Row rows[] = {{"A4", 9, 11906, 16838},   {"Letter", 1, 12240, 15840}, {"Legal", 5, 12240, 20160},
                        {"A3", 8, 16838, 23811},   {"A5", 11, 8391, 11906},     {"unknown is A4", 7777, 11906, 16838}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        PrintControl control;
        control.setPaperSize(row.code);
        EXPECT_EQ(control.paperSize(), row.code);
        EXPECT_NEAR(control.paperWidth(), row.width, 1);
        EXPECT_NEAR(control.paperHeight(), row.height, 1);
        // Orientation 1 exchanges width and height without changing the paper code, so the
        // expected values are crossed from here on. The page started next takes the turned size.
        control.setOrientation(1);
        EXPECT_NEAR(control.paperWidth(), row.height, 1);
        EXPECT_NEAR(control.paperHeight(), row.width, 1);
        control.startDoc();
        EXPECT_NEAR(control.page(1).paper.width(), row.height, 1);
    }
    PrintControl control;
    EXPECT_EQ(control.paperSize(), 9); // a new control is on A4 portrait
    EXPECT_EQ(control.orientation(), 0);
    control.setPaperSize(PrintControl::kUserPaper);
    control.setPaperHeight(102 * 56.7);
    control.setPaperWidth(210 * 56.7);
    EXPECT_EQ(control.paperSize(), PrintControl::kUserPaper);
    EXPECT_NEAR(control.paperWidth(), 210 * 56.7, kEps);
    EXPECT_NEAR(control.paperHeight(), 102 * 56.7, kEps);
    // A page keeps the paper it started on.
    control.startDoc();
    // Page 1 is already open at this point, so the new size takes effect only with the next
    // newPage().
    control.setPaperSize(9);
    control.newPage();
    EXPECT_NEAR(control.page(1).paper.height(), 102 * 56.7, kEps);
    EXPECT_NEAR(control.page(2).paper.height(), 16838, 1);
}

TEST(PrintControlOverlayTest, DrawingLandsOnTheFinishedPage)
{
    OpenDoc doc;
    PrintControl &control = doc.control;
    control.startDoc();
    control.newPage();
    control.newPage();
    control.endDoc();
    for (int number = 1; number <= 3; ++number) {
        // Between startOverlay() and endOverlay() the drawing calls work although the document is
        // closed, and the overlaid page counts as the current one.
        control.startOverlay(number);
        EXPECT_EQ(control.currentPage(), number);
        control.textBox(QStringLiteral("Página: %1 / 3").arg(number), 1000, 15000, 0, 0);
        control.endOverlay();
    }
    // Ending an overlay gives back the page that was current before it, here the last one.
    EXPECT_EQ(control.currentPage(), 3);
    for (int number = 1; number <= 3; ++number) {
        SCOPED_TRACE(number);
        ASSERT_EQ(control.page(number).items.size(), 1u);
        EXPECT_EQ(control.page(number).items[0].text, QStringLiteral("Página: %1 / 3").arg(number));
    }
    EXPECT_THROW(control.startOverlay(4), std::out_of_range);
}

TEST(PrintControlShapeTest, ShapesKeepThePenAndBrushInForce)
{
    PrintControl control;
    control.startDoc();
    // Each shape takes a copy of the pen and brush when it is drawn. The later changes of style
    // and width must not reach the first rectangle, which still shows style 1 and width 0 below.
    control.setPenColor(255);
    control.setPenStyle(1);
    control.setPenWidth(0);
    control.setBrushColor(0x00FF00);
    control.setBrushStyle(1);
    // The first four values are two opposite corners, not a corner and a size: 500 to 1500 and 600
    // to 1600 make a rectangle of 1000 by 1000. The last two are its corner rounding.
    control.drawRectangle(500, 600, 1500, 1600, 200, 100);
    control.setPenStyle(0);
    control.setPenWidth(28.35);
    control.drawLine(0, 0, 1000, 2000);
    // Given by centre and radius but stored as the square around it: 3000 - 500 = 2500 for left
    // and top, and 2 * 500 = 1000 for the sides.
    control.drawCircle(3000, 3000, 500);
    control.drawRectangle(10, 10, 20, 20, 200, 0); // one corner value alone rounds nothing
    const auto &items = control.page(1).items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].kind, PrintItem::Kind::Rectangle);
    EXPECT_EQ(items[0].rect, QRectF(500, 600, 1000, 1000));
    EXPECT_EQ(items[0].shape().penColor, 255u);
    EXPECT_EQ(items[0].shape().penStyle, 1);
    EXPECT_EQ(items[0].shape().penWidth, 0);
    EXPECT_EQ(items[0].shape().brushStyle, 1);
    EXPECT_EQ(items[0].shape().cornerX, 200);
    EXPECT_EQ(items[1].shape().line, QLineF(0, 0, 1000, 2000));
    EXPECT_DOUBLE_EQ(items[1].shape().penWidth, 28.35);
    EXPECT_EQ(items[2].rect, QRectF(2500, 2500, 1000, 1000));
    EXPECT_EQ(items[3].shape().cornerX, 0);
}

TEST(PrintControlShapeTest, PictureSizeComesFromThePictureWhenNotGiven)
{
    PrintControl control;
    control.startDoc();
    QImage picture(96, 48, QImage::Format_RGB32); // an inch by half an inch at 96 dpi
    picture.fill(Qt::black);
    picture.setDotsPerMeterX(0);
    picture.setDotsPerMeterY(0);
    control.drawPicture(picture, 100, 200);
    // Only the width is given. The height still comes from the picture, 48 / 96 * 1440 = 720, and
    // is not scaled along with the width, which would make it 1000.
    control.drawPicture(picture, 100, 200, 2000.0);
    control.drawPicture(picture, 100, 200, 2000.0, 500.0, 1);
    // A null image is passed over without an error and adds no item, so four calls leave three.
    control.drawPicture(QImage(), 0, 0);
    const auto &items = control.page(1).items;
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NEAR(items[0].rect.width(), 1440, 0.5);
    EXPECT_NEAR(items[0].rect.height(), 720, 0.5);
    EXPECT_NEAR(items[1].rect.width(), 2000, kEps);
    EXPECT_NEAR(items[1].rect.height(), 720, 0.5);
    EXPECT_EQ(items[2].rect, QRectF(100, 200, 2000, 500));
    EXPECT_EQ(items[2].shape().pictureAlign, 1);
}

} // namespace
} // namespace wk
