#include "print/PrintPageRenderer.h"

#include "print/PrintTextLayout.h"

#include <QFont>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <utility>

namespace wk {

namespace {

Qt::PenStyle penStyleOf(int style)
{
    switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
    }
}

Qt::BrushStyle brushStyleOf(int style)
{
    switch (style) {
    case 1: return Qt::NoBrush;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::BDiagPattern;
    case 5: return Qt::FDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::SolidPattern;
    }
}

QPen penOf(const PrintItem &item)
{
    QPen pen(PrintPageRenderer::color(item.shape().penColor));
    pen.setStyle(penStyleOf(item.shape().penStyle));
    pen.setWidthF(item.shape().penWidth); // 0: the thinnest line the device draws
    if (item.shape().penWidth <= 0)
        pen.setCosmetic(true);
    return pen;
}

QBrush brushOf(const PrintItem &item)
{
    if (item.shape().brushStyle >= 2 && item.shape().brushStyle <= 7)
        return Qt::NoBrush; // hatches are drawn as lines (fillShape)
    return QBrush(PrintPageRenderer::color(item.shape().brushColor), brushStyleOf(item.shape().brushStyle));
}

// Fills a shape with the item's brush and outlines it with its pen. Hatches
// are lines 120 twips apart in the brush colour, so they look alike on every
// device (a device's own hatch patterns are a few of its dots wide).
void fillShape(QPainter &painter, const PrintItem &item, const QPainterPath &shape)
{
    const int style = item.shape().brushStyle;
    if (style >= 2 && style <= 7) {
        painter.save();
        painter.setClipPath(shape, Qt::IntersectClip);
        QPen hatch(PrintPageRenderer::color(item.shape().brushColor));
        hatch.setWidthF(0);
        hatch.setCosmetic(true);
        painter.setPen(hatch);
        const QRectF r = shape.boundingRect();
        constexpr double step = 120;
        if (style == 2 || style == 6)
            for (double y = r.top(); y <= r.bottom(); y += step)
                painter.drawLine(QLineF(r.left(), y, r.right(), y));
        if (style == 3 || style == 6)
            for (double x = r.left(); x <= r.right(); x += step)
                painter.drawLine(QLineF(x, r.top(), x, r.bottom()));
        if (style == 4 || style == 7) // rising to the right
            for (double x = r.left() - r.height(); x <= r.right(); x += step)
                painter.drawLine(QLineF(x, r.bottom(), x + r.height(), r.top()));
        if (style == 5 || style == 7) // falling to the right
            for (double x = r.left() - r.height(); x <= r.right(); x += step)
                painter.drawLine(QLineF(x, r.top(), x + r.height(), r.bottom()));
        painter.restore();
    }
    painter.setPen(penOf(item));
    painter.setBrush(brushOf(item));
    painter.drawPath(shape);
}

// What the painter was last set to for text on this page: most texts of a
// page share one font and one colour, so the painter keeps its font (and the
// font engine it found for it) and its pen from one text to the next and is
// set again only when they change. A shape sets its own pen and brush, after
// which the next text sets them again.
struct TextState
{
    bool fontSet = false;
    PrintFont font; // as sized for the device
    QFont qfont;
    bool penAndBrushSet = false;
    quint32 color = 0;
};

void paintText(QPainter &painter, const PrintItem &item, double fontScale, TextState &state)
{
    if (item.shade) {
        painter.fillRect(item.rect, QColor(0xD3, 0xD3, 0xD3));
    }
    if (item.lines.empty())
        return;
    PrintFont scaled = item.font;
    scaled.size = (item.font.size > 0 ? item.font.size : 8) * fontScale;
    if (!state.fontSet || !(state.font == scaled)) {
        state.font = std::move(scaled);
        state.qfont = PrintTextLayout::qfont(state.font);
        painter.setFont(state.qfont);
        state.fontSet = true;
    }
    if (!state.penAndBrushSet || state.color != item.color) {
        painter.setPen(PrintPageRenderer::color(item.color));
        painter.setBrush(Qt::NoBrush);
        state.color = item.color;
        state.penAndBrushSet = true;
    }
    const QFont &base = state.qfont;
    for (const PrintTextLine &line : item.lines) {
        if (line.text.isEmpty())
            continue;
        if (line.justifyWidth > line.width) {
            const auto blanks = line.text.count(u' ');
            if (blanks > 0) {
                QFont spread = base;
                spread.setWordSpacing((line.justifyWidth - line.width) / double(blanks));
                painter.setFont(spread);
                painter.drawText(line.baseline, line.text);
                painter.setFont(base);
                continue;
            }
        }
        painter.drawText(line.baseline, line.text);
    }
}

QRectF pictureTarget(const PrintItem &item)
{
    const QRectF box = item.rect;
    const QSizeF own = item.shape().picture.size();
    if (item.shape().pictureAlign != 1 && item.shape().pictureAlign != 2)
        return box;
    if (own.isEmpty() || box.isEmpty())
        return box;
    const QSizeF fitted = own.scaled(box.size(), Qt::KeepAspectRatio);
    if (item.shape().pictureAlign == 2)
        return QRectF(box.topLeft(), fitted);
    return QRectF(box.left() + (box.width() - fitted.width()) / 2,
                  box.top() + (box.height() - fitted.height()) / 2, fitted.width(), fitted.height());
}

} // namespace

QColor PrintPageRenderer::color(quint32 rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

void PrintPageRenderer::paint(QPainter &painter, const PrintPage &page)
{
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 1440;
    const double fontScale = dpi > 0 ? 1440.0 / dpi : 1.0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    TextState text;
    for (const PrintItem &item : page.items) {
        if (item.kind != PrintItem::Kind::Text)
            text.penAndBrushSet = false;
        switch (item.kind) {
        case PrintItem::Kind::Text:
            paintText(painter, item, fontScale, text);
            break;
        case PrintItem::Kind::Rectangle: {
            QPainterPath shape;
            if (item.shape().cornerX > 0 && item.shape().cornerY > 0)
                shape.addRoundedRect(item.rect, item.shape().cornerX / 2, item.shape().cornerY / 2);
            else
                shape.addRect(item.rect);
            fillShape(painter, item, shape);
            break;
        }
        case PrintItem::Kind::Line:
            painter.setPen(penOf(item));
            painter.drawLine(item.shape().line);
            break;
        case PrintItem::Kind::Ellipse: {
            QPainterPath shape;
            shape.addEllipse(item.rect);
            fillShape(painter, item, shape);
            break;
        }
        case PrintItem::Kind::Picture:
            if (!item.shape().picture.isNull())
                painter.drawImage(pictureTarget(item), item.shape().picture);
            break;
        }
    }
    painter.restore();
}

} // namespace wk
