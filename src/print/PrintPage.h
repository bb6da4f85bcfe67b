#pragma once

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <vector>

namespace wk {

// The text attributes of the print control.
struct PrintFont
{
    QString name = QStringLiteral("Times New Roman");
    double size = 8; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    bool operator==(const PrintFont &) const = default;
};

// One laid-out line of a text item: its text, where its baseline starts
// (twips on the paper) and its natural width; a justified line is spread
// to `justifyWidth` when that is above 0.
struct PrintTextLine
{
    QString text;
    QPointF baseline;
    double width = 0;
    double justifyWidth = 0;
};

// One thing drawn on a page, in twips from the paper's top-left corner.
struct PrintItem
{
    enum class Kind { Text, Rectangle, Line, Ellipse, Picture };

    Kind kind = Kind::Text;
    QRectF rect; // text box, shape bounds, picture place
    QLineF line; // Line

    // Text: the text as placed, its lines as laid out, attributes.
    QString text;
    std::vector<PrintTextLine> lines;
    PrintFont font;
    quint32 color = 0; // Windows RGB, red in the low byte
    int align = 0;     // the control's alignment code
    bool shade = false;

    // Shapes.
    quint32 penColor = 0;
    int penStyle = 0;
    double penWidth = 0;
    quint32 brushColor = 0xFFFFFF;
    int brushStyle = 0;
    double cornerX = 0;
    double cornerY = 0;

    // Picture.
    QImage picture;
    int pictureAlign = 0;
};

// A page of the print control's document: its paper size (twips, as
// printed) and its display list in drawing order.
struct PrintPage
{
    QSizeF paper;
    std::vector<PrintItem> items;
};

} // namespace wk
