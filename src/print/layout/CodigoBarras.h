#pragma once

#include <QRectF>
#include <QString>

#include <vector>

namespace wk {

// The bar codes of the layout printer: Code 128 made by libzint and kept as
// its bars, so that the printer draws them as filled rectangles (vectors)
// at any size, never as a picture.
class CodigoBarras
{
public:
    // The bars of `codigo` in Code 128, as rectangles in millimetres from the
    // top-left corner of a symbol `largura` wide and `altura` high: no quiet
    // zone, no human-readable line under the bars. Characters beyond ASCII
    // are encoded from Latin-1 (Code 128's extended set). Empty when the code
    // is blank, cannot be encoded (a character outside Latin-1, too long) or
    // a size is not above 0.
    static std::vector<QRectF> Code128(const QString &codigo, double largura, double altura);
};

} // namespace wk
