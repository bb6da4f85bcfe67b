#include "print/PrintPageRenderer.h"

#include "print/PrintTextLayout.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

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
    QPen pen(PrintPageRenderer::color(item.penColor));
    pen.setStyle(penStyleOf(item.penStyle));
    pen.setWidthF(item.penWidth); // 0: the thinnest line the device draws
    if (item.penWidth <= 0)
        pen.setCosmetic(true);
    return pen;
}

QBrush brushOf(const PrintItem &item)
{
    QBrush brush(PrintPageRenderer::color(item.brushColor), brushStyleOf(item.brushStyle));
    return brush;
}

void paintText(QPainter &painter, const PrintItem &item, double fontScale)
{
    if (item.shade) {
        painter.fillRect(item.rect, QColor(0xD3, 0xD3, 0xD3));
    }
    if (item.lines.empty())
        return;
    PrintFont scaled = item.font;
    scaled.size = (item.font.size > 0 ? item.font.size : 8) * fontScale;
    const QFont base = PrintTextLayout::qfont(scaled);
    painter.setPen(PrintPageRenderer::color(item.color));
    painter.setBrush(Qt::NoBrush);
    painter.setFont(base);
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
    const QSizeF own = item.picture.size();
    if (item.pictureAlign != 1 && item.pictureAlign != 2)
        return box;
    if (own.isEmpty() || box.isEmpty())
        return box;
    const QSizeF fitted = own.scaled(box.size(), Qt::KeepAspectRatio);
    if (item.pictureAlign == 2)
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
    for (const PrintItem &item : page.items) {
        switch (item.kind) {
        case PrintItem::Kind::Text:
            paintText(painter, item, fontScale);
            break;
        case PrintItem::Kind::Rectangle:
            painter.setPen(penOf(item));
            painter.setBrush(brushOf(item));
            if (item.cornerX > 0 && item.cornerY > 0)
                painter.drawRoundedRect(item.rect, item.cornerX / 2, item.cornerY / 2);
            else
                painter.drawRect(item.rect);
            break;
        case PrintItem::Kind::Line:
            painter.setPen(penOf(item));
            painter.drawLine(item.line);
            break;
        case PrintItem::Kind::Ellipse:
            painter.setPen(penOf(item));
            painter.setBrush(brushOf(item));
            painter.drawEllipse(item.rect);
            break;
        case PrintItem::Kind::Picture:
            if (!item.picture.isNull())
                painter.drawImage(pictureTarget(item), item.picture);
            break;
        }
    }
    painter.restore();
}

} // namespace wk
