// The print control as the preview: zoom modes, the zoom value, turning the
// pages, and the one paint routine putting the page on a picture.
#include "print/PrintControl.h"
#include "print/PrintPageRenderer.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

namespace wk {
namespace {

// A shown preview of a document of `pages` pages.
struct Preview
{
    explicit Preview(int pages)
    {
        control.resize(800, 600);
        control.startDoc();
        for (int i = 1; i < pages; ++i)
            control.newPage();
        control.endDoc();
        control.show();
        control.setFocus();
    }
    PrintControl control;
};

TEST(PrintControlPreviewTest, ZoomModesAndTheZoomValue)
{
    Preview preview(3);
    PrintControl &control = preview.control;
    QSignalSpy modeChanged(&control, &PrintControl::zoomModeChanged);
    EXPECT_EQ(control.zoomMode(), PrintControl::WholePage);

    struct Row
    {
        const char *name;
        int mode;
    };
    double wholePage = 0;
    for (const Row &row : {Row{"actual size", PrintControl::ActualSize}, Row{"whole page", PrintControl::WholePage},
                           Row{"two pages", PrintControl::TwoPages}, Row{"several", PrintControl::SeveralPages}}) {
        SCOPED_TRACE(row.name);
        control.setZoomMode(row.mode);
        EXPECT_EQ(control.zoomMode(), row.mode);
        if (row.mode == PrintControl::ActualSize) {
            EXPECT_DOUBLE_EQ(control.zoom(), 1.0);
        }
        if (row.mode == PrintControl::WholePage)
            wholePage = control.zoom();
        // Writing back the value read keeps the view as it was.
        control.setZoom(control.zoom());
        EXPECT_EQ(control.zoomMode(), row.mode);
    }
    EXPECT_EQ(modeChanged.count(), 4);
    // Whole page fits the A4 page in 600 pixels: well below actual size;
    // two and several pages are smaller still.
    EXPECT_LT(wholePage, 0.7);
    EXPECT_LT(control.zoom(), wholePage);
    control.setZoom(2.0);
    EXPECT_EQ(control.zoomMode(), PrintControl::ByValue);
    EXPECT_DOUBLE_EQ(control.zoom(), 2.0);
    EXPECT_EQ(modeChanged.count(), 5);
}

TEST(PrintControlPreviewTest, PageKeysAndTheWheelTurnThePages)
{
    Preview preview(3);
    PrintControl &control = preview.control;
    QSignalSpy pageChanged(&control, &PrintControl::previewPageChanged);
    EXPECT_EQ(control.previewPage(), 1);
    QTest::keyClick(&control, Qt::Key_PageDown);
    EXPECT_EQ(control.previewPage(), 2);
    QTest::keyClick(&control, Qt::Key_PageDown);
    QTest::keyClick(&control, Qt::Key_PageDown); // no page 4
    EXPECT_EQ(control.previewPage(), 3);
    QTest::keyClick(&control, Qt::Key_PageUp);
    EXPECT_EQ(control.previewPage(), 2);
    EXPECT_EQ(pageChanged.count(), 3);

    // The whole page has nothing to scroll: the wheel turns the page.
    const QPointF centre(400, 300);
    QWheelEvent down(centre, control.mapToGlobal(centre), {}, {0, -120}, Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(control.viewport(), &down);
    EXPECT_EQ(control.previewPage(), 3);
    QWheelEvent up(centre, control.mapToGlobal(centre), {}, {0, 120}, Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(control.viewport(), &up);
    QCoreApplication::sendEvent(control.viewport(), &up);
    EXPECT_EQ(control.previewPage(), 1);

    control.setPreviewPage(99);
    EXPECT_EQ(control.previewPage(), 3);
    control.setPreviewPage(-1);
    EXPECT_EQ(control.previewPage(), 1);
}

TEST(PrintControlPreviewTest, ThePaintRoutineDrawsTheDisplayListWhereItLies)
{
    PrintControl control;
    control.startDoc();
    control.setBrushColor(255); // red
    control.drawRectangle(1440, 1440, 2880, 2880);
    control.setBrushStyle(6); // a cross hatch: lines 120 twips apart, white between
    control.drawRectangle(4320, 1440, 5760, 2880);
    control.setFontSize(40);
    control.setTextColor(0xFF0000); // blue
    control.textBox(QStringLiteral("██████"), 1440, 4320, 0, 0);
    control.endDoc();

    // A twentieth of the resolution: a pixel for every 20 twips.
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(72 / 0.0254));
    image.setDotsPerMeterY(int(72 / 0.0254));
    QPainter painter(&image);
    painter.scale(1 / 20.0, 1 / 20.0);
    PrintPageRenderer::paint(painter, control.page(1));
    painter.end();
    EXPECT_EQ(image.pixelColor(108, 108), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(40, 40), QColor(Qt::white));
    int hatched = 0;
    int clear = 0;
    for (int x = 220; x < 284; ++x) {
        const QColor pixel = image.pixelColor(x, 100);
        hatched += pixel.red() > 200 && pixel.green() < 150;
        clear += pixel == QColor(Qt::white);
    }
    EXPECT_GE(hatched, 8);
    EXPECT_GE(clear, 32);
    // The text's blocks, blue, just below the top of their box.
    bool blue = false;
    for (int x = 72; x < 200 && !blue; ++x)
        for (int y = 216; y < 260 && !blue; ++y)
            blue = image.pixelColor(x, y) == QColor(Qt::blue);
    EXPECT_TRUE(blue);
}

TEST(PrintControlPreviewTest, EachTextIsPaintedInItsOwnColourAndSizeWhateverWasPaintedBefore)
{
    // Texts in one colour and font, a red shape between them, then the
    // colour again and a smaller size: each comes out as it was placed.
    PrintControl control;
    control.startDoc();
    control.setFontSize(40);
    control.textBox(QStringLiteral("██"), 1440, 1440, 0, 0); // black
    control.setTextColor(0xFF0000);                           // blue
    control.textBox(QStringLiteral("██"), 4320, 1440, 0, 0);
    control.setPenColor(255);
    control.setPenWidth(100);
    control.setBrushColor(255);
    control.drawRectangle(1440, 3600, 2880, 5040);
    control.textBox(QStringLiteral("██"), 4320, 3600, 0, 0);
    control.setFontSize(20);
    control.textBox(QStringLiteral("██"), 7200, 3600, 0, 0);
    control.endDoc();

    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setDotsPerMeterX(int(72 / 0.0254));
    image.setDotsPerMeterY(int(72 / 0.0254));
    QPainter painter(&image);
    painter.scale(1 / 20.0, 1 / 20.0);
    PrintPageRenderer::paint(painter, control.page(1));
    painter.end();

    // The pixels of one colour in a region, and how many rows they span.
    struct Found
    {
        int pixels = 0;
        int rows = 0;
    };
    const auto look = [&](int left, int top, int right, int bottom, const QColor &colour) {
        Found found;
        for (int y = top; y < bottom; ++y) {
            int inRow = 0;
            for (int x = left; x < right; ++x)
                inRow += image.pixelColor(x, y) == colour;
            found.pixels += inRow;
            found.rows += inRow > 0;
        }
        return found;
    };
    EXPECT_GT(look(72, 72, 200, 140, Qt::black).pixels, 100);
    EXPECT_GT(look(216, 72, 344, 140, Qt::blue).pixels, 100);
    EXPECT_GT(look(72, 180, 144, 252, Qt::red).pixels, 100);
    const Found afterShape = look(216, 150, 344, 260, Qt::blue);
    EXPECT_GT(afterShape.pixels, 100);
    EXPECT_EQ(look(216, 150, 344, 260, Qt::red).pixels, 0);
    const Found smaller = look(360, 120, 488, 260, Qt::blue);
    EXPECT_GT(smaller.pixels, 20);
    EXPECT_LT(smaller.rows * 10, afterShape.rows * 7);
    EXPECT_GT(smaller.rows * 10, afterShape.rows * 3);
}

} // namespace
} // namespace wk
