// The print control's text: text boxes by the alignment codes, flowing text
// between the margins over as many pages as it needs, and the measuring that
// agrees with both.
#include "print/PrintControl.h"

#include "print/PrintControlState.h"
#include "print/PrintTextLayout.h"

#include <QRegularExpression>
#include <QVarLengthArray>

#include <algorithm>
#include <limits>

namespace wk {

namespace {

// Turns text into PrintItems on the page that target() gives. textBox lays out a whole box at
// once, while printText and paragraph go through flow, which cuts the text at its line breaks, and
// flowSegment, which fills lines between beginLine and endLine. The open line lives in State, so
// successive printText calls can continue it. The measuring methods place nothing but rely on the
// same line breaking and advance, so a change to the wrapping must be made in both.
enum class Horizontal { Left, Centre, Right, Justify };
enum class Vertical { Top, Bottom, Middle };

// Codes 0 to 8 form a grid: the remainder by 3 gives the column here, the group of three the row
// in verticalOf. Code 5 is right and bottom, code 7 centre and middle. Codes 9 to 11 justify, and
// codes out of range fall back to left and top.
Horizontal horizontalOf(int code)
{
    if (code < 0 || code > 11)
        return Horizontal::Left;
    if (code >= 9)
        return Horizontal::Justify;
    switch (code % 3) {
    case 1: return Horizontal::Centre;
    case 2: return Horizontal::Right;
    default: return Horizontal::Left;
    }
}

Vertical verticalOf(int code)
{
    if (code < 0 || code > 11)
        return Vertical::Top;
    if (code >= 9)
        return code == 9 ? Vertical::Top : code == 10 ? Vertical::Bottom : Vertical::Middle;
    return code < 3 ? Vertical::Top : code < 6 ? Vertical::Bottom : Vertical::Middle;
}

bool isBreak(QChar c)
{
    return c == u'\n' || c == u'\r';
}

// A text's lines as its line breaks give them ("\r\n", "\r" or "\n").
QStringList hardLines(const QString &text)
{
    // The pair stands first in the pattern, so "\r\n" is one break, not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    return text.split(breaks);
}

// `f` on each of a text's lines; most texts (the cells of a listing) have
// one, passed as it is.
template<typename F>
void forEachHardLine(const QString &text, F &&f)
{
    if (std::none_of(text.cbegin(), text.cend(), isBreak)) {
        f(text);
        return;
    }
    for (const QString &hard : hardLines(text))
        f(hard);
}

// How many lines a text's line breaks give it.
int hardLineCount(const QString &text)
{
    // Must agree with hardLines: "a\r\nb" counts 2, an empty text 1.
    int count = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\r') {
            ++count;
            if (i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else if (text.at(i) == u'\n') {
            ++count;
        }
    }
    return count;
}

constexpr double kNoWrap = std::numeric_limits<double>::max() / 4;

// How many lines a text takes wrapped at `width`, the first line of each of
// its paragraphs `indent` narrower.
int wrappedLineCount(const QString &text, const PrintFont &font, double width, double indent)
{
    int count = 0;
    forEachHardLine(text, [&](const QString &hard) {
        if (hard.isEmpty()) {
            ++count;
            return;
        }
        bool first = true;
        for (int pos = 0; pos < hard.size(); first = false) {
            // Each call must consume at least one character, or the loop does not end.
            pos += PrintTextLayout::breakLine(hard, pos, font, first ? width - indent : width, true).length;
            ++count;
        }
    });
    return count;
}

} // namespace

// --- text boxes ----------------------------------------------------------------------

void PrintControl::textBox(const QString &text, double left, double top, double width, double height, bool shade)
{
    PrintPage &page = d->target();
    const PrintFont &font = d->font;
    const double advance = d->advanceOf(font);
    const double ascent = PrintTextLayout::metrics(font).ascent;
    const double wrapWidth = width > 0 ? width : kNoWrap;
    const Horizontal horizontal = horizontalOf(d->align);

    struct Laid
    {
        QString text;
        double width;
        bool last; // the last line of its paragraph
    };
    QVarLengthArray<Laid, 2> laid;
    forEachHardLine(text, [&](const QString &hard) {
        if (hard.isEmpty()) {
            laid.push_back({QString(), 0, true});
            return;
        }
        for (int pos = 0; pos < hard.size();) {
            const PrintTextLayout::Line line = PrintTextLayout::breakLine(hard, pos, font, wrapWidth, true);
            laid.push_back({hard.mid(pos, line.drawnLength), line.width, pos + line.length >= hard.size()});
            pos += line.length;
        }
    });

    // Three lines of 240 in a box 1000 high take 720: bottom alignment starts 280 below the top,
    // middle 140. Text taller than the box gives a negative offset and starts above it.
    const double total = advance * double(laid.size());
    double firstTop = top;
    switch (verticalOf(d->align)) {
    case Vertical::Top: break;
    case Vertical::Bottom: firstTop = top + height - total; break;
    case Vertical::Middle: firstTop = top + (height - total) / 2; break;
    }

    PrintItem item;
    item.kind = PrintItem::Kind::Text;
    item.rect = QRectF(left, top, std::max(0.0, width), std::max(0.0, height));
    item.text = text;
    item.font = font;
    item.color = d->textColor;
    item.align = d->align;
    item.shade = shade;
    const double boxWidth = width > 0 ? width : 0;
    item.lines.reserve(laid.size());
    for (qsizetype i = 0; i < laid.size(); ++i) {
        const Laid &l = laid[i];
        double x = left;
        double justify = 0;
        switch (horizontal) {
        case Horizontal::Left: break;
        case Horizontal::Centre: x = left + (boxWidth - l.width) / 2; break;
        case Horizontal::Right: x = left + boxWidth - l.width; break;
        case Horizontal::Justify:
            if (!l.last && boxWidth > 0)
                justify = boxWidth;
            break;
        }
        item.lines.push_back({l.text, QPointF(x, firstTop + advance * double(i) + ascent), l.width, justify});
    }
    page.items.push_back(std::move(item));
    // Closes any flowing line. The next flowing text starts from the box's left edge, and the line
    // after it returns to the margin.
    d->x = left;
    d->y = top + height;
    d->lineOpen = false;
    d->lineHasText = false;
}

// --- flowing text --------------------------------------------------------------------

void PrintControl::printText(const QString &text) { flow(text, false); }

void PrintControl::paragraph(const QString &text) { flow(text, true); }

// Each line break ends a paragraph. Without endParagraph the last segment's line stays open for
// the next call to continue.
void PrintControl::flow(const QString &text, bool endParagraph)
{
    d->target(); // a page to print on, or the failure
    const QStringList segments = hardLines(text);
    for (qsizetype i = 0; i < segments.size(); ++i) {
        flowSegment(segments[i]);
        if (i + 1 < segments.size()) {
            // endLine moves down only from an open line, so an empty segment has to open one:
            // "a\n\nb" leaves a blank line between the two.
            if (!d->lineOpen)
                beginLine();
            endLine(true);
        }
    }
    if (endParagraph) {
        if (!d->lineOpen)
            beginLine();
        endLine(true);
    }
}

void PrintControl::flowSegment(const QString &segment)
{
    int pos = 0;
    while (pos < segment.size()) {
        const bool fresh = !d->lineOpen;
        // Has to come before the measuring below, because beginLine may change the page and adds
        // the first-line indent to x.
        if (fresh)
            beginLine();
        const PrintFont font = d->font;
        const double right = paperWidth() - d->marginRight;
        const double available = right - d->x;
        const bool continuing = d->lineHasText;
        const PrintTextLayout::Line line = PrintTextLayout::breakLine(segment, pos, font, available, !continuing);
        // The position stays put and the loop goes round with a fresh line, where continuing is
        // false. A word wider than a whole line is therefore placed there instead of being moved
        // on for ever.
        if (continuing && line.width > available + 0.01) {
            // The next word does not fit after what the line holds: it starts the next line.
            endLine(false);
            continue;
        }
        const double advance = d->advanceOf(font);
        const bool wraps = pos + line.length < segment.size();
        double x = d->x;
        double justify = 0;
        // Alignment applies only to the first piece on a line; later ones go where the cursor
        // stands.
        if (!continuing) {
            switch (horizontalOf(d->align)) {
            case Horizontal::Left: break;
            case Horizontal::Centre: x = d->x + (available - line.width) / 2; break;
            case Horizontal::Right: x = right - line.width; break;
            case Horizontal::Justify:
                if (wraps)
                    justify = available;
                break;
            }
        }
        const QString piece = segment.mid(pos, line.drawnLength);
        if (!piece.isEmpty()) {
            PrintItem item;
            item.kind = PrintItem::Kind::Text;
            item.rect = QRectF(x, d->lineTop, line.width, advance);
            item.text = piece;
            item.font = font;
            item.color = d->textColor;
            item.align = d->align;
            item.lines.push_back(
                {piece, QPointF(x, d->lineTop + PrintTextLayout::metrics(font).ascent), line.width, justify});
            d->target().items.push_back(std::move(item));
            d->lineHasText = true;
        }
        d->x = x + line.advance;
        // When pieces with advances 240 and 360 share a line, endLine moves down by 360.
        d->lineAdvance = std::max(d->lineAdvance, advance);
        pos += line.length;
        if (wraps)
            endLine(false);
    }
}

void PrintControl::beginLine()
{
    // Text printed by a newLine handler comes back here, and the flag keeps the signal from being
    // sent again inside itself. It is cleared when a handler throws too, else no further newLine
    // would go out.
    if (!d->inNewLine) {
        d->inNewLine = true;
        try {
            Q_EMIT newLine();
        } catch (...) {
            d->inNewLine = false;
            throw;
        }
        d->inNewLine = false;
    }
    const double limit = paperHeight() - d->marginBottom;
    // Checked after the signal, as a handler may have moved y. With paper 16838 high and a bottom
    // margin of 1000 the limit is 15838: a line of 240 fits at y 15598 and breaks the page at
    // 15599. The 0.01 absorbs rounding. Text placed while a page is breaking must not start
    // another break.
    if (!d->breaking && d->docOpen && d->overlay == 0 && d->y + d->advanceOf(d->font) > limit + 0.01) {
        // Kept across breakPage, so a page change neither adds nor drops the first-line indent.
        const bool paragraphStart = d->paragraphStart;
        breakPage();
        d->paragraphStart = paragraphStart;
    }
    d->lineOpen = true;
    d->lineHasText = false;
    d->lineTop = d->y;
    d->lineAdvance = d->advanceOf(d->font);
    if (d->paragraphStart) {
        d->x += d->indentFirst;
        d->paragraphStart = false;
    }
}

void PrintControl::endLine(bool paragraphEnd)
{
    if (d->lineOpen)
        d->y = d->lineTop + d->lineAdvance;
    d->x = d->marginLeft;
    d->lineOpen = false;
    d->lineHasText = false;
    if (paragraphEnd)
        d->paragraphStart = true;
}

// --- measuring -------------------------------------------------------------------------

double PrintControl::textWidth(const QString &text) const
{
    double widest = 0;
    forEachHardLine(text, [&](const QString &hard) { widest = std::max(widest, PrintTextLayout::width(hard, d->font)); });
    return widest;
}

double PrintControl::textHeight(const QString &text) const
{
    return d->advanceOf(d->font) * double(hardLineCount(text));
}

// Each hard line counts as a paragraph, as in flow. The result holds for text that starts on a
// fresh line and leaves out any space lost at a page break.
double PrintControl::paragraphHeight(const QString &text) const
{
    const double width = paperWidth() - d->marginLeft - d->marginRight;
    return d->advanceOf(d->font) * double(wrappedLineCount(text, d->font, width, d->indentFirst));
}

} // namespace wk
