#pragma once

#include "print/PrintPage.h"

#include <QFont>
#include <QString>

class QPaintDevice;

namespace wk {

// Text measuring and line breaking of the print control, on one 1440-dpi
// device (a unit is a twip) with hinting off, never the screen's, so lines
// break alike on the preview, the PDF and the printer. Every width, height
// and line break of the control comes from here.
class PrintTextLayout
{
public:
    // The measuring device: 1440 dots an inch both ways.
    static QPaintDevice *device();

    // The Qt font of a print font, hinting off. "Times New Roman" and "Arial"
    // reach Liberation through fontconfig; "MS Sans Serif" is substituted by
    // "Liberation Sans"; letters the font lacks fall back (Chinese to Droid
    // Sans Fallback).
    static QFont qfont(const PrintFont &font);

    // One font's vertical metrics, twips.
    struct Metrics
    {
        double ascent = 0;
        double descent = 0;
        double lineHeight = 0; // single spacing: ascent + descent + leading
    };
    static Metrics metrics(const PrintFont &font);

    // Width of a text on one line, trailing blanks included.
    static double width(const QString &text, const PrintFont &font);

    // One line broken off `text` from `from` at most `maxWidth` wide (no line
    // breaks inside the text). `anywhere` lets a word wider than the line be
    // cut between letters (always at least one character); without it the
    // line holds at least the first word, even when it is wider.
    struct Line
    {
        int length = 0;       // characters the line takes, trailing blanks included
        double width = 0;     // the drawn width, trailing blanks left out
        double advance = 0;   // the width trailing blanks included
        int drawnLength = 0;  // characters drawn (trailing blanks left out)
    };
    static Line breakLine(const QString &text, int from, const PrintFont &font, double maxWidth, bool anywhere);
};

} // namespace wk
