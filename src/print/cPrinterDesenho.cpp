// cPrinter: fill and pen, rectangles, lines, circles and pictures.
#include "print/cPrinter.h"

#include "print/PrintControl.h"

#include <stdexcept>

namespace wk {

namespace {

// Puts the control's pen width back when a shape is done, however it ends.
class PenWidthGuard
{
public:
    // The width is read on construction, so the guard must be created before the shape sets its
    // own; created later, it would put back the shape's width.
    explicit PenWidthGuard(PrintControl &vp)
        : m_vp(vp), m_kept(vp.penWidth())
    {
    }
    ~PenWidthGuard() { m_vp.setPenWidth(m_kept); }
    PenWidthGuard(const PenWidthGuard &) = delete;
    PenWidthGuard &operator=(const PenWidthGuard &) = delete;

private:
    PrintControl &m_vp;
    double m_kept;
};

// Pen width of a shape: Exp is in tenths of a millimetre.
double larguraCaneta(double Exp)
{
    // An Exp of 5 is a line of 0.5 mm, returned in twips.
    return cPrinter::ConvertmmTW(Exp / 10);
}

} // namespace

// These settings stay on the control for the shapes that follow. The shapes put back only the pen
// width they change, so a caller that needs the old brush or pen must keep it, as PrintCheckBox
// does.
qint32 cPrinter::PFill(qint32 BrushStyle, qint32 PenStyle, qint32 BrushColor, qint32 PenColor, double PenWidth_mm)
{
    PrintControl &vp = control();
    vp.setBrushColor(quint32(BrushColor));
    vp.setBrushStyle(BrushStyle);
    vp.setPenColor(quint32(PenColor));
    vp.setPenStyle(PenStyle);
    vp.setPenWidth(ConvertmmTW(PenWidth_mm));
    return 0;
}

// Positions are millimetres counted from the margins, so moving a margin moves the shape.
// Comprimento and Altura are sizes and get no margin added; drawRectangle wants the opposite
// corner, hence the sums.
QVariant cPrinter::pBox(double y, double X, double Comprimento, double Altura, double Exp, double Ang1, double Ang2)
{
    PrintControl &vp = control();
    const double left = ConvertmmTW(X) + vp.marginLeft();
    const double top = ConvertmmTW(y) + vp.marginTop();
    const double width = ConvertmmTW(Comprimento);
    const double height = ConvertmmTW(Altura);
    PenWidthGuard guard(vp);
    vp.setPenWidth(larguraCaneta(Exp));
    vp.drawRectangle(left, top, left + width, top + height, Ang1, Ang2);
    return {};
}

qint32 cPrinter::pLine(double Y1, double x1, double Y2, double x2, double Exp)
{
    PrintControl &vp = control();
    const double left = vp.marginLeft();
    const double top = vp.marginTop();
    PenWidthGuard guard(vp);
    // A dashed or dotted pen draws its thinnest line.
    vp.setPenWidth(vp.penStyle() != 0 ? 0 : larguraCaneta(Exp));
    // This method takes the vertical coordinate first, drawLine the horizontal one, so the pairs
    // are swapped here.
    vp.drawLine(ConvertmmTW(x1) + left, ConvertmmTW(Y1) + top, ConvertmmTW(x2) + left, ConvertmmTW(Y2) + top);
    return 0;
}

qint32 cPrinter::pCircle(double y, double X, double Raio, double Exp)
{
    PrintControl &vp = control();
    const double centreX = ConvertmmTW(X) + vp.marginLeft();
    const double centreY = ConvertmmTW(y) + vp.marginTop();
    PenWidthGuard guard(vp);
    vp.setPenWidth(larguraCaneta(Exp));
    // The radius is a length, so only the centre is shifted by the margins.
    vp.drawCircle(centreX, centreY, ConvertmmTW(Raio));
    return 0;
}

// Returns the index to pass to PDrawImg; it is a position in m_pictures, so pictures must not be
// reordered or removed while indexes are in use.
qint16 cPrinter::PNewImg(const QImage &stdPicture)
{
    m_pictures.push_back(stdPicture);
    return qint16(m_pictures.size() - 1);
}

qint32 cPrinter::PDrawImg(qint16 &NImg, double y, double X, std::optional<double> Width,
                          std::optional<double> height, qint32 Align, const QVariant &Shade)
{
    // Zero asks for the latest picture, and its index is written back to the caller's variable:
    // with three pictures, 0 becomes 2. With none it becomes -1 and the check below throws.
    if (NImg == 0)
        NImg = qint16(m_pictures.size() - 1);
    if (NImg < 0 || std::size_t(NImg) >= m_pictures.size())
        throw std::out_of_range("cPrinter::PDrawImg: no picture of that index");
    const QImage &picture = m_pictures.at(std::size_t(NImg));
    // A null image is skipped without an error, unlike a wrong index.
    if (picture.isNull())
        return 0;
    PrintControl &vp = control();
    const double left = ConvertmmTW(X) + vp.marginLeft();
    const double top = ConvertmmTW(y) + vp.marginTop();
    // A size the caller left out stays absent all the way to drawPicture, rather than becoming
    // zero.
    std::optional<double> width;
    std::optional<double> tall;
    if (Width)
        width = ConvertmmTW(*Width);
    if (height)
        tall = ConvertmmTW(*height);
    vp.drawPicture(picture, left, top, width, tall, Align, Shade);
    return 0;
}

} // namespace wk
