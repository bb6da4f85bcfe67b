#pragma once

#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVarLengthArray>

#include <memory>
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

// What a shape or picture item carries beyond its place: the line's ends,
// the pen and brush in force when it was drawn, the picture.
struct PrintShape
{
    QLineF line; // Line

    quint32 penColor = 0;
    int penStyle = 0;
    double penWidth = 0;
    quint32 brushColor = 0xFFFFFF;
    int brushStyle = 0;
    double cornerX = 0;
    double cornerY = 0;

    QImage picture;
    int pictureAlign = 0;
};

// A shape's attributes held apart from its item, copied with it: most of a
// document's items are texts, which carry none (and read the defaults).
class PrintShapeBox
{
public:
    PrintShapeBox() = default;
    PrintShapeBox(const PrintShapeBox &other)
        : m_shape(other.m_shape ? std::make_unique<PrintShape>(*other.m_shape) : nullptr)
    {
    }
    PrintShapeBox(PrintShapeBox &&) noexcept = default;
    PrintShapeBox &operator=(const PrintShapeBox &other)
    {
        if (this != &other)
            m_shape = other.m_shape ? std::make_unique<PrintShape>(*other.m_shape) : nullptr;
        return *this;
    }
    PrintShapeBox &operator=(PrintShapeBox &&) noexcept = default;
    ~PrintShapeBox() = default;

    const PrintShape &get() const
    {
        static const PrintShape none;
        return m_shape ? *m_shape : none;
    }
    PrintShape &get()
    {
        if (!m_shape)
            m_shape = std::make_unique<PrintShape>();
        return *m_shape;
    }

private:
    std::unique_ptr<PrintShape> m_shape;
};

// One thing drawn on a page, in twips from the paper's top-left corner.
struct PrintItem
{
    enum class Kind { Text, Rectangle, Line, Ellipse, Picture };

    Kind kind = Kind::Text;
    QRectF rect; // text box, shape bounds, picture place

    // Text: the text as placed, its lines as laid out, attributes.
    QString text;
    QVarLengthArray<PrintTextLine, 1> lines; // mostly one: held in the item
    PrintFont font;
    quint32 color = 0; // Windows RGB, red in the low byte
    int align = 0;     // the control's alignment code
    bool shade = false;

    // Shapes and pictures (made on first use).
    const PrintShape &shape() const { return box.get(); }
    PrintShape &shape() { return box.get(); }
    PrintShapeBox box;
};

// A page of the print control's document: its paper size (twips, as
// printed) and its display list in drawing order.
struct PrintPage
{
    QSizeF paper;
    std::vector<PrintItem> items;
};

} // namespace wk
