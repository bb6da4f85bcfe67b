/*
 * Draws shapes and pictures through cPrinter and checks what reaches the PrintControl behind it.
 * Each test opens its own document with documentoAberto, makes the drawing calls, then reads the
 * recorded items back through desenhos, or the pen and brush state straight from VSPrinter. Calls
 * take millimetres while the control keeps twips, about 56.69 to the millimetre, so mm converts
 * the recorded positions before they are compared.
 */
#include "print/cPrinter.h"

#include "cPrinterTestDocumento.h"

#include <QColor>

#include <gtest/gtest.h>

namespace wk {
namespace {

using test::desenhos;
using test::documentoAberto;
using test::mm;

constexpr double kMargem = 6.5; // left and top margins after init, mm

QImage picture(QRgb colour)
{
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

TEST(cPrinterDesenho, PFillWithoutArgumentsIsAWhiteFillAndAThinBlackPen)
{
    auto printer = documentoAberto();
    PrintControl &vp = *printer->VSPrinter();
    // A different brush and pen come first, so the call without arguments has something to undo.
    printer->PFill(1, 2, 255, 255, 1);
    EXPECT_EQ(printer->PFill(), 0);
    EXPECT_EQ(vp.brushColor(), 16777215u);
    EXPECT_EQ(vp.brushStyle(), 0);
    EXPECT_EQ(vp.penColor(), 0u);
    EXPECT_EQ(vp.penStyle(), 0);
    // 0.1 mm of pen: 0.1 x 56.69 = 5.67 twips.
    EXPECT_NEAR(vp.penWidth(), 5.67, 0.001);
}

TEST(cPrinterDesenho, ShapesDrawWithTheirOwnPenWidthAndPutTheKeptOneBack)
{
    struct Row
    {
        const char *name;
        int penStyle;
        std::function<void(cPrinter &)> draw;
        PrintItem::Kind kind;
        double penWidth; // twips
    };
    // The width argument counts tenths of a millimetre: 5 is 0.5 mm, or 28.35 twips, and 2 is
    // 11.34. With pen style 1 the recorded width is 0, although 5 was passed.
    const Row rows[] = {
        {"box, 0.5 mm", 0, [](cPrinter &p) { p.pBox(20, 10, 30, 15, 5); }, PrintItem::Kind::Rectangle, 28.35},
        {"line, 0.2 mm", 0, [](cPrinter &p) { p.pLine(20, 10, 40, 50, 2); }, PrintItem::Kind::Line, 11.34},
        {"dashed line", 1, [](cPrinter &p) { p.pLine(20, 10, 40, 50, 5); }, PrintItem::Kind::Line, 0},
        {"circle", 0, [](cPrinter &p) { p.pCircle(20, 10, 4, 3); }, PrintItem::Kind::Ellipse, 17.01},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto printer = documentoAberto();
        // The kept pen is 0.3 mm, which is the 17.01 twips expected again after the shape.
        printer->PFill(0, row.penStyle, 16777215, 0, 0.3);
        row.draw(*printer);
        const auto items = desenhos(*printer);
        ASSERT_EQ(items.size(), 1u);
        EXPECT_EQ(items.front().kind, row.kind);
        EXPECT_NEAR(items.front().shape().penWidth, row.penWidth, 0.01);
        EXPECT_NEAR(printer->VSPrinter()->penWidth(), 17.01, 0.01);
    }
}

TEST(cPrinterDesenho, PositionsCountFromTheMarginCorner)
{
    auto printer = documentoAberto();
    // The vertical position comes before the horizontal: 20 down, 10 across, then width 30 and
    // height 15.
    printer->pBox(20, 10, 30, 15);
    printer->pLine(40, 10, 40, 60);
    printer->pCircle(80, 50);
    const auto items = desenhos(*printer);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_NEAR(mm(items[0].rect.left()), kMargem + 10, 0.01);
    EXPECT_NEAR(mm(items[0].rect.top()), kMargem + 20, 0.01);
    EXPECT_NEAR(mm(items[0].rect.width()), 30, 0.01);
    EXPECT_NEAR(mm(items[0].rect.height()), 15, 0.01);
    // The line's arguments are y1, x1, y2, x2, so (40, 10, 40, 60) is horizontal.
    EXPECT_NEAR(mm(items[1].shape().line.x1()), kMargem + 10, 0.01);
    EXPECT_NEAR(mm(items[1].shape().line.x2()), kMargem + 60, 0.01);
    EXPECT_NEAR(mm(items[1].shape().line.y1()), kMargem + 40, 0.01);
    // Raio omitted: a circle of radius 0 at its centre.
    EXPECT_NEAR(mm(items[2].rect.center().x()), kMargem + 50, 0.01);
    EXPECT_NEAR(items[2].rect.width(), 0, 0.01);
}

TEST(cPrinterDesenho, PicturesAreKeptByIndexAndZeroDrawsTheLast)
{
    auto printer = documentoAberto();
    qint16 nenhuma = 0;
    // With no picture kept, index 0 draws nothing, still returns 0 and leaves the caller's
    // variable at 0.
    EXPECT_EQ(printer->PDrawImg(nenhuma, 10, 10), 0);
    EXPECT_EQ(nenhuma, 0);
    EXPECT_TRUE(desenhos(*printer).empty());

    EXPECT_EQ(printer->PNewImg(picture(qRgb(255, 0, 0))), 1);
    EXPECT_EQ(printer->PNewImg(picture(qRgb(0, 255, 0))), 2);
    EXPECT_EQ(printer->PNewImg(picture(qRgb(0, 0, 255))), 3);

    qint16 ultima = 0;
    EXPECT_EQ(printer->PDrawImg(ultima, 30, 20, 40.0), 0);
    // The index goes in as 0 and comes back as the picture drawn, here the third.
    EXPECT_EQ(ultima, 3);
    const auto items = desenhos(*printer);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().kind, PrintItem::Kind::Picture);
    EXPECT_EQ(items.front().shape().picture.pixel(0, 0), qRgb(0, 0, 255));
    EXPECT_NEAR(mm(items.front().rect.left()), kMargem + 20, 0.01);
    EXPECT_NEAR(mm(items.front().rect.top()), kMargem + 30, 0.01);
    EXPECT_NEAR(mm(items.front().rect.width()), 40, 0.01);

    // Only three pictures are kept, so an index of 7 throws instead of falling back to the last.
    qint16 fora = 7;
    EXPECT_THROW(printer->PDrawImg(fora, 10, 10), std::out_of_range);
}

} // namespace
} // namespace wk
