// The print control's operations for the preview window and its find dialog:
// finding text over the pages, the match box, bringing an area into view,
// the pointer, discarding the document and the preview's notifications.
#include "print/PrintControl.h"
#include "print/PrintTextLayout.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QScrollBar>
#include <QSignalSpy>

#include <functional>
#include <stdexcept>

namespace wk {
namespace {

constexpr double kEps = 0.01;

const QString kFatura12 = QStringLiteral("Fatura FT 12");
const QString kTotalGeral = QStringLiteral("Total geral");
const QString kNavio = QStringLiteral("Navio Estrela do Mar com carga geral");
const QString kJustificado = QStringLiteral("alfa bravo charlie delta echo foxtrot golf hotel india juliett");
const QString kSubtotal = QStringLiteral("Subtotal 10");
const QString kTotal20 = QStringLiteral("total 20");
const QString kFatura13 = QStringLiteral("Fatura FT 13");
const QString kTotalDireita = QStringLiteral("TOTAL 1.234,50");
const QString kRodape = QStringLiteral("Rodapé final");

// A three-page document, its text items drawn out of reading order here and
// there, shown in an 800 × 600 preview.
struct ThreePages
{
    ThreePages()
    {
        control.resize(800, 600);
        control.setFontSize(10);
        control.startDoc();
        // Page 1: the total drawn before the heading above it, a box between.
        control.textBox(kTotalGeral, 1000, 3000, 4000, 300);
        control.drawRectangle(900, 900, 5100, 3400);
        control.textBox(kFatura12, 1000, 1000, 4000, 300);
        // Page 2: a text wrapped in a narrow box, a justified text, two cells
        // of one row drawn right to left.
        control.newPage();
        control.textBox(kNavio, 1000, 1000, 1500, 2000);
        control.textBox(kTotal20, 5000, 6000, 3000, 300);
        control.textBox(kSubtotal, 1000, 6000, 3000, 300);
        control.setTextAlign(PrintControl::JustTop);
        control.textBox(kJustificado, 1000, 4000, 2500, 1500);
        // Page 3: a right-aligned total, the heading, a line near the foot.
        control.newPage();
        control.setTextAlign(PrintControl::RightTop);
        control.textBox(kTotalDireita, 5000, 2000, 3000, 300);
        control.setTextAlign(PrintControl::LeftTop);
        control.textBox(kFatura13, 1000, 1000, 4000, 300);
        control.textBox(kRodape, 9000, 15000, 2000, 300);
        control.endDoc();
        control.show();
    }

    const PrintItem &item(int page, const QString &text) const
    {
        for (const PrintItem &i : control.page(page).items)
            if (i.kind == PrintItem::Kind::Text && i.text == text)
                return i;
        throw std::logic_error("no such item");
    }

    PrintControl control;
};

// The box of a laid-out line: from the baseline less the font's ascent to
// the baseline plus its descent, over the line's drawn width.
QRectF lineBox(const PrintItem &item, std::size_t line, double width)
{
    const PrintTextLine &l = item.lines.at(line);
    const PrintTextLayout::Metrics m = PrintTextLayout::metrics(item.font);
    return QRectF(l.baseline.x(), l.baseline.y() - m.ascent, width, m.ascent + m.descent);
}

void expectBox(const QRectF &actual, const QRectF &expected)
{
    EXPECT_NEAR(actual.left(), expected.left(), kEps);
    EXPECT_NEAR(actual.top(), expected.top(), kEps);
    EXPECT_NEAR(actual.right(), expected.right(), kEps);
    EXPECT_NEAR(actual.bottom(), expected.bottom(), kEps);
}

TEST(PrintControlFindTest, FindsTheFirstMatchWithinThePagesAndTheCase)
{
    ThreePages doc;
    struct Row
    {
        const char *name;
        QString text;
        bool matchCase;
        int first;
        int last;
        int page;
    };
    const Row rows[] = {
        {"any case: the first page's total", QStringLiteral("total"), false, 1, 3, 1},
        {"exact case: the subtotal of page 2", QStringLiteral("total"), true, 1, 3, 2},
        {"exact case: capitals on page 3 only", QStringLiteral("TOTAL"), true, 1, 3, 3},
        {"exact case: as written on page 1", QStringLiteral("Total"), true, 1, 3, 1},
        {"from page 2", QStringLiteral("total"), false, 2, 3, 2},
        {"first page past the matches of earlier pages", QStringLiteral("Fatura"), true, 2, 3, 3},
        {"last page before later matches", QStringLiteral("Fatura"), true, 1, 1, 1},
        {"nothing in the range", QStringLiteral("Fatura"), true, 2, 2, -1},
        {"a text the document does not hold", QStringLiteral("Inexistente"), false, 1, 3, -1},
        {"first page after the last", QStringLiteral("total"), false, 3, 2, -1},
        {"pages kept within the document", QStringLiteral("Rodapé"), false, 0, 99, 3},
        {"letters beyond ASCII, any case", QStringLiteral("RODAPÉ"), false, 1, 3, 3},
        {"an empty text finds nothing", QString(), false, 1, 3, -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        qsizetype position = 0;
        EXPECT_EQ(doc.control.find(row.text, row.matchCase, row.first, row.last, position), row.page);
        EXPECT_EQ(doc.control.matchBox().isNull(), row.page < 0);
        if (row.page < 0) {
            EXPECT_EQ(position, 0);
        }
    }
}

TEST(PrintControlFindTest, RepeatedFindsGoOnFromThePositionJustPastEachMatch)
{
    ThreePages doc;
    // The searchable text: each page's items in reading order, each followed
    // by a line break; the position counts in it from the document's start.
    const qsizetype page1 = kFatura12.size() + 1 + kTotalGeral.size() + 1;
    const qsizetype page2 = kNavio.size() + 1 + kJustificado.size() + 1 + kSubtotal.size() + 1 + kTotal20.size() + 1;
    const qsizetype page3Start = page1 + page2;
    const qsizetype expected[] = {
        kFatura12.size() + 1 + 5,                                                 // "Total geral"
        page1 + kNavio.size() + 1 + kJustificado.size() + 1 + 8,                  // "Subtotal"
        page1 + kNavio.size() + 1 + kJustificado.size() + 1 + kSubtotal.size() + 1 + 5, // "total 20"
        page3Start + kFatura13.size() + 1 + 5,                                    // "TOTAL 1.234,50"
    };
    const int pages[] = {1, 2, 2, 3};

    qsizetype position = 0;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(doc.control.find(QStringLiteral("total"), false, 1, 3, position), pages[i]);
        EXPECT_EQ(position, expected[i]);
    }
    EXPECT_EQ(doc.control.find(QStringLiteral("total"), false, 1, 3, position), -1);
    EXPECT_EQ(position, expected[3]);
    EXPECT_TRUE(doc.control.matchBox().isNull());

    // Back to 0 with the first page moved to a match's page (as the find
    // dialog starts a page over): the first match on that page.
    position = 0;
    EXPECT_EQ(doc.control.find(QStringLiteral("total"), false, 2, 3, position), 2);
    EXPECT_EQ(position, expected[1]);
    // A position inside the range of a later first page starts there.
    position = expected[0];
    EXPECT_EQ(doc.control.find(QStringLiteral("total"), false, 3, 3, position), 3);
    EXPECT_EQ(position, expected[3]);
}

TEST(PrintControlFindTest, AMatchRunsOnAcrossAWrapButItemsMeetOnlyAtALineBreak)
{
    ThreePages doc;
    const PrintItem &navio = doc.item(2, kNavio);
    ASSERT_GE(navio.lines.size(), 2u);
    // The last word of the first line and the first word of the second, as
    // the text holds them (one blank between).
    const QString first = navio.lines[0].text;
    const QString second = navio.lines[1].text;
    const QString phrase = first.mid(first.lastIndexOf(u' ') + 1) + u' ' + second.left(second.indexOf(u' '));
    ASSERT_TRUE(kNavio.contains(phrase));

    qsizetype position = 0;
    EXPECT_EQ(doc.control.find(phrase, true, 1, 3, position), 2);
    // The box holds the end of the first line and the start of the second.
    const QRectF box = doc.control.matchBox();
    const QRectF line1 = lineBox(navio, 0, navio.lines[0].width);
    const QRectF line2 = lineBox(navio, 1, navio.lines[1].width);
    EXPECT_NEAR(box.top(), line1.top(), kEps);
    EXPECT_NEAR(box.bottom(), line2.bottom(), kEps);
    EXPECT_NEAR(box.left(), line2.left(), kEps);
    EXPECT_NEAR(box.right(), line1.right(), kEps);

    struct Row
    {
        const char *name;
        QString text;
        int page;
    };
    const Row rows[] = {
        {"two items in reading order, a line break between", kFatura12 + u'\n' + kTotalGeral, 1},
        {"two cells of a row, left one first", QStringLiteral("10\ntotal"), 2},
        {"a blank never joins two items", QStringLiteral("12 Total"), -1},
        {"a wrapped line's break is no line break", first + u'\n' + second, -1},
        {"nor does the drawing order count", QStringLiteral("20\nSubtotal"), -1},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        qsizetype at = 0;
        EXPECT_EQ(doc.control.find(row.text, true, 1, 3, at), row.page);
    }
}

TEST(PrintControlFindTest, AFindSeesWhatThePagesGainedAndANewDocumentSinceTheLastFind)
{
    ThreePages doc;
    PrintControl &control = doc.control;
    qsizetype position = 0;
    ASSERT_EQ(control.find(QStringLiteral("Fatura"), true, 1, 3, position), 1);

    // A text drawn over a finished page after a find, as the page numbers.
    const QString numero = QStringLiteral("Página: 2 / 3");
    control.startOverlay(2);
    control.textBox(numero, 1000, 500, 3000, 300);
    control.endOverlay();
    position = 0;
    EXPECT_EQ(control.find(numero, true, 1, 3, position), 2);
    const PrintItem &stamped = doc.item(2, numero);
    expectBox(control.matchBox(), lineBox(stamped, 0, stamped.lines.at(0).width));

    // A new document whose first page has as many items as the old one's.
    control.startDoc();
    control.textBox(QStringLiteral("Outro documento"), 1000, 1000, 4000, 300);
    control.drawRectangle(900, 900, 5100, 3400);
    control.textBox(QStringLiteral("Segunda linha"), 1000, 3000, 4000, 300);
    control.endDoc();
    position = 0;
    EXPECT_EQ(control.find(QStringLiteral("Fatura"), true, 1, 1, position), -1);
    position = 0;
    EXPECT_EQ(control.find(QStringLiteral("Segunda"), true, 1, 1, position), 1);
}

TEST(PrintControlFindTest, TheMatchBoxIsTheLaidOutLineBoxOfTheCharactersFound)
{
    ThreePages doc;
    const auto found = [&doc](const QString &text, int page) {
        qsizetype position = 0;
        EXPECT_EQ(doc.control.find(text, true, page, page, position), page);
        return doc.control.matchBox();
    };

    // A whole line, left at the top of its box: the line's box itself.
    const PrintItem &fatura = doc.item(1, kFatura12);
    const QRectF whole = found(kFatura12, 1);
    expectBox(whole, lineBox(fatura, 0, fatura.lines[0].width));
    EXPECT_NEAR(whole.left(), 1000, kEps);
    EXPECT_NEAR(whole.top(), 1000, kEps);

    // A word inside the line: within the line's box, as wide as the word.
    const QRectF word = found(QStringLiteral("FT"), 1);
    EXPECT_NEAR(word.top(), whole.top(), kEps);
    EXPECT_NEAR(word.bottom(), whole.bottom(), kEps);
    EXPECT_GT(word.left(), whole.left() + 100);
    EXPECT_LT(word.right(), whole.right() - 100);
    EXPECT_NEAR(word.width(), PrintTextLayout::width(QStringLiteral("FT"), fatura.font), 5);

    // A wrapped item's second line, whole: that line's box.
    const PrintItem &navio = doc.item(2, kNavio);
    ASSERT_GE(navio.lines.size(), 2u);
    expectBox(found(navio.lines[1].text, 2), lineBox(navio, 1, navio.lines[1].width));

    // A right-aligned line ends at the right edge of its box.
    const QRectF right = found(QStringLiteral("1.234,50"), 3);
    EXPECT_NEAR(right.right(), 8000, kEps);

    // A justified line's last word ends at the box's right edge, as drawn.
    const PrintItem &justified = doc.item(2, kJustificado);
    ASSERT_GE(justified.lines.size(), 2u);
    ASSERT_GT(justified.lines[0].justifyWidth, justified.lines[0].width);
    const QString lastWord = justified.lines[0].text.mid(justified.lines[0].text.lastIndexOf(u' ') + 1);
    const QRectF spread = found(lastWord, 2);
    EXPECT_NEAR(spread.right(), 1000 + 2500, 0.5);
    EXPECT_NEAR(spread.width(), PrintTextLayout::width(lastWord, justified.font), 5);
}

TEST(PrintControlFindTest, BringIntoViewTurnsToThePageAndScrollsTheAreaIntoView)
{
    ThreePages doc;
    PrintControl &control = doc.control;
    QScrollBar *across = control.horizontalScrollBar();
    QScrollBar *down = control.verticalScrollBar();
    QSignalSpy pageChanged(&control, &PrintControl::previewPageChanged);

    struct Row
    {
        const char *name;
        int zoomMode;
        double zoom; // > 0: a zoom value instead of the mode
        QRectF area;
        int page;
        int shown;
        bool scrollsDown;
        bool scrollsAcross;
    };
    const Row rows[] = {
        {"actual size, the foot of page 3", PrintControl::ActualSize, 0, QRectF(9000, 15000, 2000, 1300), 3, 3, true,
         false},
        {"the top of the page shown", PrintControl::ActualSize, 0, QRectF(1000, 1000, 2000, 300), 0, 3, false, false},
        {"twice the size, the right edge of page 2", PrintControl::ActualSize, 2.0, QRectF(9000, 6000, 2000, 1300), 2,
         2, true, true},
        {"whole page: the page turns, nothing scrolls", PrintControl::WholePage, 0, QRectF(1000, 1000, 4000, 1300), 1,
         1, false, false},
        {"two pages: page 2 is shown beside page 1", PrintControl::TwoPages, 0, QRectF(1000, 1000, 4000, 1300), 2, 1,
         false, false},
    };
    int turns = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        control.setZoomMode(row.zoomMode);
        if (row.zoom > 0)
            control.setZoom(row.zoom);
        across->setValue(0);
        down->setValue(0);
        const int before = control.previewPage();
        control.bringIntoView(row.area.left(), row.area.top(), row.area.right(), row.area.bottom(), row.page);
        EXPECT_EQ(control.previewPage(), row.shown);
        turns += before != row.shown;
        EXPECT_EQ(pageChanged.count(), turns);
        EXPECT_EQ(down->value() > 0, row.scrollsDown);
        EXPECT_EQ(across->value() > 0, row.scrollsAcross);

        // The area lies inside the view: its place in the content is the
        // page's place (10 pixels in) plus the area at the view's scale.
        const double scale = control.zoom() * control.logicalDpiX() / 1440.0;
        const QRectF shown(10 + row.area.left() * scale - across->value(), 10 + row.area.top() * scale - down->value(),
                           row.area.width() * scale, row.area.height() * scale);
        if (row.zoomMode == PrintControl::ActualSize) {
            EXPECT_GE(shown.top(), -1);
            EXPECT_LE(shown.bottom(), control.viewport()->height() + 1);
            EXPECT_GE(shown.left(), -1);
            EXPECT_LE(shown.right(), control.viewport()->width() + 1);
        }
    }
}

TEST(PrintControlFindTest, FindThenBringTheMatchIntoViewAsTheFindDialogDoes)
{
    ThreePages doc;
    PrintControl &control = doc.control;
    control.setZoomMode(PrintControl::ActualSize);
    qsizetype position = 0;
    const int page = control.find(QStringLiteral("rodapé"), false, 1, control.pageCount(), position);
    ASSERT_EQ(page, 3);
    control.setPreviewPage(page);
    const QRectF box = control.matchBox();
    // Marking: a red box on the finished page.
    control.startOverlay(page);
    control.setBrushStyle(1);
    control.setPenColor(255);
    control.setPenWidth(0.2);
    control.drawRectangle(box.left(), box.top(), box.right(), box.bottom());
    control.endOverlay();
    control.bringIntoView(box.left(), box.top(), box.right(), box.bottom() + 1000);

    const PrintItem &mark = control.page(3).items.back();
    EXPECT_EQ(mark.kind, PrintItem::Kind::Rectangle);
    EXPECT_EQ(mark.rect, box);
    EXPECT_EQ(mark.shape().penColor, 255u);
    EXPECT_EQ(control.previewPage(), 3);
    EXPECT_GT(control.verticalScrollBar()->value(), 0);
    // The mark is no text: the next find goes on past it.
    EXPECT_EQ(control.find(QStringLiteral("rodapé"), false, 1, 3, position), -1);
}

TEST(PrintControlFindTest, PointerOneIsTheArrowAndZeroTheDefault)
{
    // In a window whose own pointer is the cross: the default is the window's.
    QWidget window;
    window.setCursor(Qt::CrossCursor);
    auto *control = new PrintControl(&window);
    EXPECT_EQ(control->pointer(), 0);
    EXPECT_EQ(control->cursor().shape(), Qt::CrossCursor);
    control->setPointer(1);
    EXPECT_EQ(control->pointer(), 1);
    EXPECT_EQ(control->cursor().shape(), Qt::ArrowCursor);
    control->setPointer(0);
    EXPECT_EQ(control->pointer(), 0);
    EXPECT_EQ(control->cursor().shape(), Qt::CrossCursor);
    EXPECT_FALSE(control->testAttribute(Qt::WA_SetCursor));
}

TEST(PrintControlFindTest, DiscardDropsTheDocumentAtOnce)
{
    ThreePages doc;
    PrintControl &control = doc.control;
    control.setPreviewPage(3);
    qsizetype position = 0;
    ASSERT_EQ(control.find(QStringLiteral("Fatura"), true, 1, 3, position), 1);
    QSignalSpy pageChanged(&control, &PrintControl::previewPageChanged);
    control.discardDoc();
    EXPECT_EQ(control.pageCount(), 0);
    EXPECT_EQ(control.currentPage(), 0);
    EXPECT_EQ(control.previewPage(), 1);
    EXPECT_TRUE(control.matchBox().isNull());
    EXPECT_EQ(pageChanged.count(), 1);
    position = 0;
    EXPECT_EQ(control.find(QStringLiteral("Fatura"), true, 1, 3, position), -1);
    EXPECT_THROW(control.textBox(QStringLiteral("x"), 0, 0, 100, 100), std::runtime_error);
    control.bringIntoView(0, 0, 100, 100, 1); // no pages: nothing happens

    // A document being built is closed without its end events, and a new
    // one can start.
    QSignalSpy ended(&control, &PrintControl::endPage);
    QSignalSpy complete(&control, &PrintControl::docEnded);
    control.startDoc();
    control.newPage();
    control.discardDoc();
    EXPECT_FALSE(control.isDocOpen());
    EXPECT_EQ(complete.count(), 0);
    EXPECT_EQ(ended.count(), 1); // the first page's, at newPage()
    control.startDoc();
    EXPECT_EQ(control.pageCount(), 1);
}

TEST(PrintControlFindTest, ThePreviewsNotificationsComeAsThePageLabelNeedsThem)
{
    PrintControl control;
    control.resize(800, 600);
    control.show();
    QSignalSpy pageChanged(&control, &PrintControl::previewPageChanged);
    QSignalSpy zoomChanged(&control, &PrintControl::zoomModeChanged);
    QSignalSpy complete(&control, &PrintControl::docEnded);

    struct Step
    {
        const char *name;
        std::function<void()> run;
        int pages;
        int zooms;
        int completes;
    };
    const Step steps[] = {
        {"a document starts", [&] { control.startDoc(); }, 1, 0, 0},
        {"pages added while building", [&] { control.newPage(); control.newPage(); }, 1, 0, 0},
        {"the document is complete", [&] { control.endDoc(); }, 1, 0, 1},
        {"the page shown is set", [&] { control.setPreviewPage(3); }, 2, 0, 1},
        {"the same page again", [&] { control.setPreviewPage(3); }, 2, 0, 1},
        {"a page past the last stays", [&] { control.setPreviewPage(9); }, 2, 0, 1},
        {"the zoom mode changes", [&] { control.setZoomMode(PrintControl::ActualSize); }, 2, 1, 1},
        {"the same zoom mode", [&] { control.setZoomMode(PrintControl::ActualSize); }, 2, 1, 1},
        {"the view value read written back", [&] { control.setZoom(control.zoom()); }, 2, 1, 1},
        {"another page brought into view", [&] { control.bringIntoView(0, 0, 100, 100, 1); }, 3, 1, 1},
        {"the document discarded", [&] { control.discardDoc(); }, 4, 1, 1},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        step.run();
        EXPECT_EQ(pageChanged.count(), step.pages);
        EXPECT_EQ(zoomChanged.count(), step.zooms);
        EXPECT_EQ(complete.count(), step.completes);
    }
}

} // namespace
} // namespace wk
