// The print control's find: the document's text as the pages hold it, a
// match after a position within a range of pages, and the match's box on its
// page.
#include "print/PrintControl.h"

#include "print/PrintControlState.h"
#include "print/PrintTextLayout.h"

#include <algorithm>

namespace wk {

namespace {

// Where a laid-out line's drawn characters begin in its item's text.
std::vector<qsizetype> lineOffsets(const PrintItem &item)
{
    // The lines are the item's text in order; between one line's drawn
    // characters and the next line's lie only blanks and line breaks, so each
    // line is the first place its text occurs past the line before. A line
    // drawing nothing stands where the one before ended.
    std::vector<qsizetype> offsets;
    offsets.reserve(item.lines.size());
    qsizetype cursor = 0;
    for (const PrintTextLine &line : item.lines) {
        const qsizetype found = line.text.isEmpty() ? cursor : item.text.indexOf(line.text, cursor);
        const qsizetype start = found >= 0 ? found : cursor;
        offsets.push_back(start);
        cursor = std::min(item.text.size(), start + line.text.size());
    }
    return offsets;
}

// The box of characters [from, to) of a laid-out line (twips), as the line is
// drawn: spread over its justified width when it is justified.
QRectF partBox(const PrintItem &item, const PrintTextLine &line, qsizetype from, qsizetype to)
{
    const auto blanks = line.text.count(u' ');
    const double extra =
        line.justifyWidth > line.width && blanks > 0 ? (line.justifyWidth - line.width) / double(blanks) : 0;
    const auto xAt = [&](qsizetype n) {
        if (n <= 0)
            return 0.0;
        if (n >= line.text.size()) // the line's end as it was laid out
            return extra > 0 ? line.justifyWidth : line.width;
        const QString prefix = line.text.left(n);
        return PrintTextLayout::width(prefix, item.font) + extra * double(prefix.count(u' '));
    };
    const PrintTextLayout::Metrics metrics = PrintTextLayout::metrics(item.font);
    const double left = line.baseline.x() + xAt(from);
    const double right = line.baseline.x() + xAt(to);
    return QRectF(QPointF(left, line.baseline.y() - metrics.ascent),
                  QPointF(right, line.baseline.y() + metrics.descent));
}

bool searchable(const PrintItem &item)
{
    return item.kind == PrintItem::Kind::Text && !item.text.isEmpty();
}

// The box of the drawn characters among [from, to) of the page's text; null
// when the range draws nothing.
QRectF matchBoxOf(const PrintPage &page, const PrintControlFindText &laid, qsizetype from, qsizetype to)
{
    QRectF box;
    for (const PrintControlFindText::Part &part : laid.parts) {
        const PrintItem &item = page.items[part.item];
        const qsizetype itemEnd = part.start + item.text.size();
        if (part.start >= to || itemEnd <= from)
            continue;
        const std::vector<qsizetype> offsets = lineOffsets(item);
        for (std::size_t i = 0; i < offsets.size(); ++i) {
            const PrintTextLine &line = item.lines[i];
            const qsizetype lineStart = part.start + offsets[i];
            const qsizetype a = std::max(from, lineStart);
            const qsizetype b = std::min(to, lineStart + line.text.size());
            if (a >= b)
                continue;
            const QRectF piece = partBox(item, line, a - lineStart, b - lineStart);
            box = box.isNull() ? piece : box.united(piece);
        }
    }
    return box;
}

} // namespace

const PrintControlFindText &PrintControl::State::findText(int number)
{
    const PrintPage &page = pages[std::size_t(number - 1)];
    if (findTexts.size() < pages.size())
        findTexts.resize(pages.size());
    PrintControlFindText &laid = findTexts[std::size_t(number - 1)];
    if (laid.itemCount == page.items.size())
        return laid;
    struct Placed
    {
        std::size_t item;
        double top;
        double left;
    };
    std::vector<Placed> placed;
    for (std::size_t i = 0; i < page.items.size(); ++i) {
        const PrintItem &item = page.items[i];
        if (!searchable(item))
            continue;
        if (item.lines.empty()) {
            placed.push_back({i, item.rect.top(), item.rect.left()});
            continue;
        }
        const PrintTextLine &first = item.lines.front();
        placed.push_back({i, first.baseline.y() - PrintTextLayout::metrics(item.font).ascent, first.baseline.x()});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed &a, const Placed &b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    laid.text.clear();
    laid.parts.clear();
    for (const Placed &p : placed) {
        laid.parts.push_back({p.item, laid.text.size()});
        laid.text += page.items[p.item].text;
        laid.text += u'\n';
    }
    laid.itemCount = page.items.size();
    return laid;
}

int PrintControl::find(const QString &text, bool matchCase, int firstPage, int lastPage, qsizetype &position)
{
    d->matchBox = QRectF();
    const int first = std::max(1, firstPage);
    const int last = std::min(pageCount(), lastPage);
    if (text.isEmpty() || first > last)
        return -1;
    const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype pageStart = 0;
    for (int number = 1; number <= last; ++number) {
        const PrintControlFindText &laid = d->findText(number);
        const qsizetype pageEnd = pageStart + laid.text.size();
        if (number < first || position >= pageEnd) {
            pageStart = pageEnd;
            continue;
        }
        for (qsizetype from = std::max<qsizetype>(position, pageStart) - pageStart; from < laid.text.size();) {
            const qsizetype at = laid.text.indexOf(text, from, sensitivity);
            if (at < 0)
                break;
            const QRectF box = matchBoxOf(d->pages[std::size_t(number - 1)], laid, at, at + text.size());
            if (!box.isNull()) {
                d->matchBox = box;
                position = pageStart + at + text.size();
                return number;
            }
            from = at + 1;
        }
        pageStart = pageEnd;
    }
    return -1;
}

QRectF PrintControl::matchBox() const { return d->matchBox; }

} // namespace wk
