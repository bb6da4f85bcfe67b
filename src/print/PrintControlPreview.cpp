// The print control as the preview: the pages shown by the zoom mode, the
// page turned with PgUp/PgDn and the wheel.
#include "print/PrintControl.h"

#include "print/PrintControlState.h"
#include "print/PrintPageRenderer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <optional>

namespace wk {

namespace {

// Lays out, paints and scrolls the preview's pages and turns keys and the wheel into page changes.
// layoutView is the one source of geometry: painting, scroll ranges, zoom() and bringIntoView call
// it afresh with the same State fields, so nothing is cached. Pages and boxes are in twips, the
// layout in unscrolled pixels, and painting subtracts the scroll offset. A change of mode, zoom
// value or page has to be followed by updatePreviewArea before a scroll bar is moved, as the
// ranges come from there.
constexpr int kGap = 10; // pixels around and between the pages

struct View
{
    double scale = 1; // pixels a twip
    std::vector<std::pair<int, QRectF>> pages; // page number, place in the content
    QSizeF content;
};

QSizeF paperOf(const std::vector<PrintPage> &pages, int number, QSizeF fallback)
{
    if (number >= 1 && number <= int(pages.size()))
        return pages[std::size_t(number - 1)].paper;
    return fallback;
}

struct ViewState
{
    const std::vector<PrintPage> &pages;
    int previewPage;
    int zoomMode;
    double zoomValue;
};

// Builds a grid from the preview page on, its cells all as large as that first page at the chosen
// scale.
View layoutView(const ViewState &s, QSize viewport, double actualScale, QSizeF paper)
{
    View view;
    const int count = int(s.pages.size());
    const int first = std::clamp(s.previewPage, 1, std::max(1, count));
    const QSizeF page = paperOf(s.pages, first, paper);
    const double vw = std::max(1, viewport.width() - 2 * kGap);
    const double vh = std::max(1, viewport.height() - 2 * kGap);
    int columns = 1;
    int rows = 1;
    switch (s.zoomMode) {
    case PrintControl::TwoPages: columns = 2; break;
    case PrintControl::SeveralPages: columns = 3; rows = 2; break;
    default: break;
    }
    // The other modes fit: the gaps come off first, the columns and rows share the rest, and the
    // tighter direction wins. Two pages in a viewport 830 wide: 830 - 20 - 10 = 800, so a page
    // gets at most 400 pixels and the content is 10 + 400 + 10 + 400 + 10 = 830, which needs no
    // scrolling.
    if (s.zoomMode == PrintControl::ActualSize)
        view.scale = actualScale;
    else if (s.zoomMode == PrintControl::ByValue)
        view.scale = actualScale * s.zoomValue;
    else
        view.scale = std::min((vw - (columns - 1) * kGap) / (columns * page.width()),
                              (vh - (rows - 1) * kGap) / (rows * page.height()));
    // A viewport smaller than its gaps makes the fitted scale negative; the floor keeps it above
    // zero.
    view.scale = std::max(view.scale, 1e-4);
    const double cellW = page.width() * view.scale;
    const double cellH = page.height() * view.scale;
    for (int i = 0; i < columns * rows; ++i) {
        const int number = first + i;
        // The first cell is filled even without pages, and paintEvent then shows a blank sheet.
        // Cells past the last page are left out.
        if (number > count && !(i == 0))
            break;
        const QSizeF own = paperOf(s.pages, number, paper) * view.scale;
        const double left = kGap + (i % columns) * (cellW + kGap);
        const double top = kGap + (i / columns) * (cellH + kGap);
        view.pages.push_back({number, QRectF(QPointF(left, top), own)});
    }
    double right = 0;
    double bottom = 0;
    for (const auto &[number, rect] : view.pages) {
        right = std::max(right, rect.right());
        bottom = std::max(bottom, rect.bottom());
    }
    view.content = QSizeF(right + kGap, bottom + kGap);
    return view;
}

} // namespace

int PrintControl::zoomMode() const { return d->zoomMode; }

void PrintControl::setZoomMode(int mode)
{
    if (mode < ByValue || mode > ActualSize)
        mode = WholePage;
    if (mode == d->zoomMode)
        return;
    d->zoomMode = mode;
    updatePreviewArea();
    Q_EMIT zoomModeChanged();
}

// The scale in effect, 1 being actual size at the logical resolution. In the fitting modes it
// follows the viewport, not zoomValue.
double PrintControl::zoom() const
{
    const double actual = logicalDpiX() / 1440.0;
    return layoutView({d->pages, d->previewPage, d->zoomMode, d->zoomValue}, viewport()->size(), actual, d->paperSize()).scale / actual;
}

void PrintControl::setZoom(double value)
{
    // The negation refuses a NaN too. The comparison is with the scale in effect, so asking for
    // what a fitting mode already shows keeps that mode.
    if (!(value > 0) || std::abs(value - zoom()) < 1e-9)
        return;
    d->zoomValue = value;
    const bool changed = d->zoomMode != ByValue;
    d->zoomMode = ByValue;
    updatePreviewArea();
    if (changed)
        Q_EMIT zoomModeChanged();
}

int PrintControl::previewPage() const { return d->previewPage; }

void PrintControl::setPreviewPage(int number)
{
    // The upper bound is at least 1, so an empty document stays on preview page 1.
    number = std::clamp(number, 1, std::max(1, pageCount()));
    if (number == d->previewPage)
        return;
    d->previewPage = number;
    updatePreviewArea();
    Q_EMIT previewPageChanged();
}

// Takes the area in twips from the page's corner; a page of 0 or less means the current preview
// page.
void PrintControl::bringIntoView(double left, double top, double right, double bottom, int page)
{
    if (d->pages.empty())
        return;
    const int number = page > 0 ? std::min(page, pageCount()) : d->previewPage;
    const auto placeOf = [this, number](View &view) -> std::optional<QRectF> {
        view = layoutView({d->pages, d->previewPage, d->zoomMode, d->zoomValue}, viewport()->size(),
                          logicalDpiX() / 1440.0, d->paperSize());
        for (const auto &[shown, rect] : view.pages)
            if (shown == number)
                return rect;
        return std::nullopt;
    };
    View view;
    std::optional<QRectF> place = placeOf(view);
    // Turning the page puts the wanted one in the first cell. Its place is then worked out again,
    // since the scale can depend on the first page's paper.
    if (!place) {
        setPreviewPage(number);
        place = placeOf(view);
        if (!place)
            return;
    }
    const QRectF area = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    const QRectF shown(place->left() + area.left() * view.scale, place->top() + area.top() * view.scale,
                       area.width() * view.scale, area.height() * view.scale);
    // Each way the least scroll that shows the area; its start when it is
    // larger than the view.
    const auto reveal = [](QScrollBar *bar, double start, double end, int visible) {
        // With 400 pixels visible from 0, an area from 500 to 520 gives 520 - 400 = 120, which
        // puts its end at the far edge. The bar limits the value to its range.
        int value = bar->value();
        if (end - start >= visible || start < value)
            value = int(std::floor(start));
        else if (end > value + visible)
            value = int(std::ceil(end)) - visible;
        bar->setValue(value);
    };
    reveal(horizontalScrollBar(), shown.left(), shown.right(), viewport()->width());
    reveal(verticalScrollBar(), shown.top(), shown.bottom(), viewport()->height());
    viewport()->update();
}

void PrintControl::setPreviewMark(int page, const QRectF &box)
{
    // A null box removes the mark, whatever the page.
    d->markPage = box.isNull() ? 0 : page;
    d->markBox = box.normalized();
    viewport()->update();
}

int PrintControl::previewMarkPage() const { return d->markPage; }

QRectF PrintControl::previewMark() const { return d->markPage > 0 ? d->markBox : QRectF(); }

void PrintControl::updatePreviewArea()
{
    const View view = layoutView({d->pages, d->previewPage, d->zoomMode, d->zoomValue}, viewport()->size(), logicalDpiX() / 1440.0, d->paperSize());
    const QSize area = viewport()->size();
    // The range is the part of the content that does not fit, 0 when it all does; wheelEvent
    // relies on this to know when to turn the page.
    horizontalScrollBar()->setRange(0, std::max(0, int(std::ceil(view.content.width())) - area.width()));
    verticalScrollBar()->setRange(0, std::max(0, int(std::ceil(view.content.height())) - area.height()));
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setPageStep(area.height());
    viewport()->update();
}

void PrintControl::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const View view = layoutView({d->pages, d->previewPage, d->zoomMode, d->zoomValue}, viewport()->size(), logicalDpiX() / 1440.0, d->paperSize());
    const QPointF offset(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (const auto &[number, rect] : view.pages) {
        const QRectF place = rect.translated(-offset);
        painter.fillRect(place.translated(3, 3), QColor(0, 0, 0, 80));
        painter.fillRect(place, Qt::white);
        if (number < 1 || number > pageCount())
            continue;
        painter.save();
        painter.setClipRect(place);
        painter.translate(place.topLeft());
        // The renderer draws in twips, so the scale is set for it alone; the mark is placed in
        // pixels after the restore.
        painter.scale(view.scale, view.scale);
        PrintPageRenderer::paint(painter, d->pages[std::size_t(number - 1)]);
        painter.restore();
        if (number == d->markPage) {
            const QRectF mark(place.left() + d->markBox.left() * view.scale,
                              place.top() + d->markBox.top() * view.scale, d->markBox.width() * view.scale,
                              d->markBox.height() * view.scale);
            painter.save();
            painter.setPen(QPen(Qt::red, 0));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(mark);
            painter.restore();
        }
    }
}

void PrintControl::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updatePreviewArea();
}

void PrintControl::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    QScrollBar *bar = verticalScrollBar();
    // False once the bar is at the end the wheel moves towards, and from the start when the page
    // fits the view.
    const bool canScroll = delta < 0 ? bar->value() < bar->maximum() : bar->value() > bar->minimum();
    if (delta == 0 || canScroll) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    const int before = d->previewPage;
    setPreviewPage(d->previewPage + (delta < 0 ? 1 : -1));
    // Forward, the new page starts at its top; back, at its bottom. The limits are read after the
    // page change because updatePreviewArea has set them anew. On the first or last page the
    // number can stay the same, and then the bar stays too.
    if (d->previewPage != before)
        bar->setValue(delta < 0 ? bar->minimum() : bar->maximum());
    event->accept();
}

void PrintControl::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_PageDown:
        // Steps one page even when several are shown; setPreviewPage keeps the number in range.
        setPreviewPage(d->previewPage + 1);
        verticalScrollBar()->setValue(0);
        break;
    case Qt::Key_PageUp:
        setPreviewPage(d->previewPage - 1);
        verticalScrollBar()->setValue(0);
        break;
    case Qt::Key_Home:
        if (event->modifiers() & Qt::ControlModifier) {
            setPreviewPage(1);
            break;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    case Qt::Key_End:
        if (event->modifiers() & Qt::ControlModifier) {
            setPreviewPage(pageCount());
            break;
        }
        QAbstractScrollArea::keyPressEvent(event);
        return;
    default:
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    event->accept();
}

} // namespace wk
