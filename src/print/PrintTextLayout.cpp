#include "print/PrintTextLayout.h"

#include "common/DesignedFont.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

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
    PrintTextLayout::Metrics vertical;
};

FontCache &cacheFor(const PrintFont &font)
{
    static FontCache cache;
    if (!cache.valid || !(cache.font == font)) {
        cache.font = font;
        cache.qfont = PrintTextLayout::qfont(font);
        cache.metrics.emplace(cache.qfont, PrintTextLayout::device());
        cache.vertical = {cache.metrics->ascent(), cache.metrics->descent(), cache.metrics->lineSpacing()};
        cache.valid = true;
    }
    return cache;
}

// The widths of one font. Shaping a text (the font's kerning) is what
// measuring costs, and a listing's texts are mostly new (numbers, amounts,
// running balances). In the fonts the control prints with, a text of plain
// Latin-1 letters is shaped by its letters' advances and the kerning of each
// adjacent pair, nothing else (no ligature or contextual form is on): such a
// text's width is summed from those, each measured once by shaping one letter
// or one pair, in the shaper's own unit (1/64 of a twip), so the sum is the
// shaped width to the last bit. Other texts are shaped whole and remembered.
class FontWidths
{
public:
    explicit FontWidths(const PrintFont &font) : m_font(font) { m_advance.fill(kUnknown); }

    const PrintFont &font() const { return m_font; }

    double width(const QString &text)
    {
        // A text is mostly measured twice in a row, to size its box and to
        // lay out its line: the same string, shared.
        if (text.constData() == m_last.constData() && text.size() == m_last.size() && !m_last.isNull())
            return m_lastWidth;
        m_lastWidth = measure(text);
        m_last = text;
        return m_lastWidth;
    }

private:
    double measure(const QString &text)
    {
        if (m_summing) {
            const std::optional<qint64> units = summed(text);
            if (units)
                return double(*units) / kUnitsPerTwip;
        }
        if (const auto found = m_shaped.constFind(text); found != m_shaped.cend())
            return *found;
        if (m_shaped.size() >= kTexts)
            m_shaped.clear();
        const double measured = shaped(text);
        m_shaped.insert(text, measured);
        return measured;
    }

    static constexpr qint32 kUnknown = std::numeric_limits<qint32>::min();
    static constexpr double kUnitsPerTwip = 64;
    static constexpr qsizetype kTexts = 8192;

    // Letters summed: printable Latin-1 but the soft hyphen, which shaping hides.
    static bool summable(char16_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF && c != 0xAD); }

    double shaped(const QString &text) const { return cacheFor(m_font).metrics->horizontalAdvance(text); }

    // A width in the shaper's unit; nullopt when it is not a whole number
    // of them, which turns summing off for the font.
    std::optional<qint64> units(const QString &text)
    {
        const double scaled = shaped(text) * kUnitsPerTwip;
        const double whole = std::nearbyint(scaled);
        if (whole != scaled) {
            m_summing = false;
            return std::nullopt;
        }
        return qint64(whole);
    }

    std::optional<qint32> advance(char16_t c)
    {
        qint32 &known = m_advance[c];
        if (known == kUnknown) {
            if (!cacheFor(m_font).metrics->inFont(QChar(c))) {
                return std::nullopt;
            }
            const std::optional<qint64> measured = units(QString(QChar(c)));
            if (!measured)
                return std::nullopt;
            known = qint32(*measured);
        }
        return known;
    }

    std::optional<qint32> kerning(char16_t a, char16_t b, qint32 advanceA, qint32 advanceB)
    {
        if (m_kerning.empty())
            m_kerning.assign(256 * 256, kUnknown);
        qint32 &known = m_kerning[std::size_t(a) * 256 + b];
        if (known == kUnknown) {
            const char16_t pair[] = {a, b};
            const std::optional<qint64> measured = units(QString(reinterpret_cast<const QChar *>(pair), 2));
            if (!measured)
                return std::nullopt;
            known = qint32(*measured - advanceA - advanceB);
        }
        return known;
    }

    std::optional<qint64> summed(const QString &text)
    {
        qint64 total = 0;
        char16_t previous = 0;
        qint32 previousAdvance = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text.at(i).unicode();
            if (!summable(c))
                return std::nullopt;
            const std::optional<qint32> a = advance(c);
            if (!a)
                return std::nullopt;
            total += *a;
            if (i > 0) {
                const std::optional<qint32> k = kerning(previous, c, previousAdvance, *a);
                if (!k)
                    return std::nullopt;
                total += *k;
            }
            previous = c;
            previousAdvance = *a;
        }
        return total;
    }

    PrintFont m_font;
    bool m_summing = true;
    std::array<qint32, 256> m_advance;
    std::vector<qint32> m_kerning; // 256 x 256, made on the first pair
    QHash<QString, double> m_shaped;
    QString m_last; // held, so its characters stay where they are
    double m_lastWidth = 0;
};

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
    return cacheFor(font).vertical;
}

double PrintTextLayout::width(const QString &text, const PrintFont &font)
{
    // The widths of the last few fonts asked for are kept.
    constexpr std::size_t kFonts = 8;
    static std::vector<std::unique_ptr<FontWidths>> fonts;
    auto found = std::find_if(fonts.begin(), fonts.end(), [&](const auto &f) { return f->font() == font; });
    if (found == fonts.end()) {
        if (fonts.size() == kFonts)
            fonts.pop_back();
        fonts.insert(fonts.begin(), std::make_unique<FontWidths>(font));
        found = fonts.begin();
    }
    return (*found)->width(text);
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
