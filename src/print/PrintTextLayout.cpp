#include "print/PrintTextLayout.h"

#include "common/DesignedFont.h"

#include <QFontMetricsF>
#include <QHash>
#include <QList>
#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <optional>

namespace wk {

namespace {

// A paint device that is never painted on: it only gives the fonts their
// resolution, 1440 dots an inch, so a unit of every measure is a twip.
class TwipDevice : public QPaintDevice
{
public:
    QPaintEngine *paintEngine() const override { return nullptr; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 1440 * 100;
        case PdmWidthMM:
        case PdmHeightMM:
            return 2540;
        case PdmNumColors:
            return 0x7fffffff;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 1440;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }
};

// The metrics of the last font asked for: the texts of one listing come in
// long runs of one font.
struct FontCache
{
    PrintFont font;
    bool valid = false;
    QFont qfont;
    std::optional<QFontMetricsF> metrics;
};

FontCache &cacheFor(const PrintFont &font)
{
    static FontCache cache;
    if (!cache.valid || !(cache.font == font)) {
        cache.font = font;
        cache.qfont = PrintTextLayout::qfont(font);
        cache.metrics.emplace(cache.qfont, PrintTextLayout::device());
        cache.valid = true;
    }
    return cache;
}

} // namespace

QPaintDevice *PrintTextLayout::device()
{
    static TwipDevice device;
    return &device;
}

QFont PrintTextLayout::qfont(const PrintFont &font)
{
    DesignedFont::installSubstitution();
    QFont f(font.name);
    f.setPointSizeF(font.size > 0 ? font.size : 8);
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setStrikeOut(font.strikethrough);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

PrintTextLayout::Metrics PrintTextLayout::metrics(const PrintFont &font)
{
    const QFontMetricsF &fm = *cacheFor(font).metrics;
    return {fm.ascent(), fm.descent(), fm.lineSpacing()};
}

double PrintTextLayout::width(const QString &text, const PrintFont &font)
{
    // A listing's columns repeat their texts from row to row (dates, types,
    // amounts, the headers of every page), and a text placed in a box is
    // measured to size the box, then again as its line is laid out: the
    // widths measured are remembered for each of the last few fonts, a
    // bounded number each.
    struct Widths
    {
        PrintFont font;
        QHash<QString, double> of;
    };
    constexpr qsizetype kFonts = 8;
    constexpr qsizetype kTexts = 8192;
    static QList<Widths> remembered;
    qsizetype i = 0;
    while (i < remembered.size() && !(remembered[i].font == font))
        ++i;
    if (i == remembered.size()) {
        if (remembered.size() == kFonts)
            remembered.removeLast();
        remembered.prepend({font, {}});
        i = 0;
    }
    QHash<QString, double> &widths = remembered[i].of;
    if (const auto found = widths.constFind(text); found != widths.cend())
        return *found;
    if (widths.size() >= kTexts)
        widths.clear();
    const double measured = cacheFor(font).metrics->horizontalAdvance(text);
    widths.insert(text, measured);
    return measured;
}

PrintTextLayout::Line PrintTextLayout::breakLine(const QString &text, int from, const PrintFont &font,
                                                 double maxWidth, bool anywhere)
{
    Line result;
    if (from >= text.size())
        return result;
    const QString rest = text.mid(from);
    // Most texts fit whole (the cells of a listing): no line to break.
    const double whole = width(rest, font);
    if (whole <= maxWidth + 0.01) {
        int drawn = int(rest.size());
        while (drawn > 0 && rest.at(drawn - 1).isSpace())
            --drawn;
        result.length = int(rest.size());
        result.drawnLength = drawn;
        result.advance = whole;
        result.width = drawn == rest.size() ? whole : width(rest.left(drawn), font);
        return result;
    }
    QTextLayout layout(rest, cacheFor(font).qfont, device());
    layout.setCacheEnabled(false);
    QTextOption option;
    option.setWrapMode(anywhere ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    // A hair over the width, so a text measured at that very width stays whole.
    line.setLineWidth(std::max(0.0, maxWidth) + 0.01);
    layout.endLayout();
    result.length = std::max(1, line.textLength());
    result.width = line.naturalTextWidth();
    result.advance = line.horizontalAdvance();
    int drawn = result.length;
    while (drawn > 0 && rest.at(drawn - 1).isSpace())
        --drawn;
    result.drawnLength = drawn;
    return result;
}

} // namespace wk
