#pragma once

#include "print/PrintPage.h"

#include <QColor>

class QPainter;

namespace wk {

// The one routine that paints a page of the print control: the preview, the
// PDF writer and the printer all draw through it, so they never differ. The
// painter's coordinates are twips from the paper's top-left corner (the
// caller sets the transform); text lines are drawn as laid out, never broken
// again.
class PrintPageRenderer
{
public:
    // Paints the page's display list (not the paper: the caller clears it).
    // Fonts are sized for the painter's device, so text comes out at its size
    // in twips whatever the device's resolution.
    static void paint(QPainter &painter, const PrintPage &page);

    // A Windows RGB value (red in the low byte) as a colour.
    static QColor color(quint32 rgb);
};

} // namespace wk
