// The print control: its state, the document and its pages, the events, the
// attributes and the shapes. Text is in PrintControlText.cpp, the PDF and the
// printer in PrintControlOutput.cpp, the preview in PrintControlPreview.cpp.
#include "print/PrintControl.h"

#include "print/PrintControlState.h"
#include "print/PrintTextLayout.h"

#include <QPageSize>
#include <QRegularExpression>

#include <cmath>
#include <stdexcept>

namespace wk {

namespace {

// The portrait size of a paper code in twips (1440 an inch); an unknown code
// is A4.
QSizeF paperOfCode(int code)
{
    // QPageSize::id() takes Windows paper codes and gives Custom for one it does not know. Code 9
    // is A4, 210 by 297 mm, which comes out as 11906 by 16838 twips after rounding.
    QPageSize::PageSizeId id = QPageSize::id(code);
    if (id == QPageSize::Custom)
        id = QPageSize::A4;
    const QSizeF mm = QPageSize(id).size(QPageSize::Millimeter);
    return QSizeF(std::round(mm.width() * 1440.0 / 25.4), std::round(mm.height() * 1440.0 / 25.4));
}

} // namespace

// The size is stored as portrait and swapped only when read, so turning the paper back and forth
// loses nothing.
QSizeF PrintControl::State::paperSize() const
{
    if (orientation == 1)
        return QSizeF(portraitHeight, portraitWidth);
    return QSizeF(portraitWidth, portraitHeight);
}

// The page that drawing goes to: the overlay page while one is set, otherwise the current one.
// Numbers count from 1, and 0 means none, so drawing before startDoc() or after discardDoc()
// throws.
PrintPage &PrintControl::State::target()
{
    const int number = overlay > 0 ? overlay : current;
    if (number < 1 || number > int(pages.size()))
        throw std::runtime_error("print control: no page to draw on");
    return pages[std::size_t(number - 1)];
}

// A fixed spacing wins over the percentage and ignores the font. Without one, a line height of 240
// twips at 150 percent advances 360.
double PrintControl::State::advanceOf(const PrintFont &f) const
{
    if (spacingFixed > 0)
        return spacingFixed;
    return PrintTextLayout::metrics(f).lineHeight * spacingPercent / 100.0;
}

PrintControl::PrintControl(QWidget *parent)
    : QAbstractScrollArea(parent)
    , d(std::make_unique<State>())
{
    // Starts with A4, so the control has a usable size before a paper is chosen.
    const QSizeF a4 = paperOfCode(9);
    d->portraitWidth = a4.width();
    d->portraitHeight = a4.height();
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

PrintControl::~PrintControl() = default;

// --- the printer and the document ---------------------------------------------

QString PrintControl::deviceName() const { return d->deviceName; }
void PrintControl::setDeviceName(const QString &name) { d->deviceName = name; }
bool PrintControl::preview() const { return d->preview; }
void PrintControl::setPreview(bool on) { d->preview = on; }
QString PrintControl::docName() const { return d->docName; }
void PrintControl::setDocName(const QString &name) { d->docName = name; }
bool PrintControl::physicalPage() const { return d->physicalPage; }
void PrintControl::setPhysicalPage(bool on) { d->physicalPage = on; }
QString PrintControl::lastError() const { return d->lastError; }

int PrintControl::paperSize() const { return d->paperCode; }

// The stored size is always portrait; the orientation is left as it is and applied by
// State::paperSize().
void PrintControl::setPaperSize(int code)
{
    d->paperCode = code;
    if (code == kUserPaper)
        return; // the size stays until width and height are given
    const QSizeF size = paperOfCode(code);
    d->portraitWidth = size.width();
    d->portraitHeight = size.height();
}

double PrintControl::paperWidth() const { return d->paperSize().width(); }

// The width is meant as seen in the present orientation: in landscape it is stored as the portrait
// height, so paperWidth() gives back the same value. Set the orientation first, because changing
// it afterwards swaps width and height.
void PrintControl::setPaperWidth(double twips)
{
    d->paperCode = kUserPaper;
    (d->orientation == 1 ? d->portraitHeight : d->portraitWidth) = twips;
}

double PrintControl::paperHeight() const { return d->paperSize().height(); }

// The counterpart of setPaperWidth(): in landscape the height is stored as the portrait width.
void PrintControl::setPaperHeight(double twips)
{
    d->paperCode = kUserPaper;
    (d->orientation == 1 ? d->portraitWidth : d->portraitHeight) = twips;
}

int PrintControl::orientation() const { return d->orientation; }
// Only 1 is landscape; any other value becomes 0, portrait.
void PrintControl::setOrientation(int orientation) { d->orientation = orientation == 1 ? 1 : 0; }

double PrintControl::marginLeft() const { return d->marginLeft; }
// Margins are in twips and kept unchecked. The left and top ones place the cursor when a page
// begins, so a change does not move it on the page already open.
void PrintControl::setMarginLeft(double twips) { d->marginLeft = twips; }
double PrintControl::marginTop() const { return d->marginTop; }
void PrintControl::setMarginTop(double twips) { d->marginTop = twips; }
double PrintControl::marginRight() const { return d->marginRight; }
void PrintControl::setMarginRight(double twips) { d->marginRight = twips; }
double PrintControl::marginBottom() const { return d->marginBottom; }
void PrintControl::setMarginBottom(double twips) { d->marginBottom = twips; }
double PrintControl::marginHeader() const { return d->marginHeader; }
void PrintControl::setMarginHeader(double twips) { d->marginHeader = twips; }
double PrintControl::marginFooter() const { return d->marginFooter; }
void PrintControl::setMarginFooter(double twips) { d->marginFooter = twips; }

// Adds a page and makes it current, without the endPage signal that breakPage() sends first.
void PrintControl::beginPage()
{
    PrintPage page;
    // The size is fixed in the page here, so a later change of paper or orientation affects only
    // the pages that follow.
    page.paper = d->paperSize();
    // The pages of a document mostly hold alike (a listing's full pages):
    // room for as many items as the last page took, so a page's list is
    // neither moved as it fills nor left half empty.
    if (!d->pages.empty())
        page.items.reserve(d->pages.back().items.size());
    d->pages.push_back(std::move(page));
    // Page numbers count from 1, so the new page's number is the new count.
    d->current = int(d->pages.size());
    d->x = d->marginLeft;
    d->y = d->marginTop;
    d->lineOpen = false;
    d->paragraphStart = true;
    // Sent last, when the page exists and the cursor is at its margins, so a handler can draw on
    // it at once.
    Q_EMIT pageStarted();
}

// Ends the current page and begins the next. endPage goes out while the old page is still current,
// so what its handlers draw lands there.
void PrintControl::breakPage()
{
    // A page break asked for while one is under way (a handler calling
    // newPage(), flowing text in a page handler) is not nested.
    if (d->breaking)
        return;
    d->breaking = true;
    // The flag is cleared on an exception too; left set, it would make every later page break do
    // nothing.
    try {
        Q_EMIT endPage();
        beginPage();
    } catch (...) {
        d->breaking = false;
        throw;
    }
    d->breaking = false;
}

// Drops the previous document, which stays readable until now, and opens a new one with its first
// page.
void PrintControl::startDoc()
{
    if (d->docOpen)
        throw std::runtime_error("print control: a document is already open");
    d->pages.clear();
    d->findTexts.clear();
    d->current = 0;
    d->overlay = 0;
    d->docOpen = true;
    d->previewPage = 1;
    d->matchBox = QRectF();
    d->markPage = 0;
    // Set around the first page as in breakPage(): a pageStarted handler that asks for a new page
    // would otherwise add a second one before the first is done.
    d->breaking = true;
    try {
        beginPage();
    } catch (...) {
        d->breaking = false;
        throw;
    }
    d->breaking = false;
    viewport()->update();
    Q_EMIT previewPageChanged();
}

// Closes the document but keeps its pages for page() and the preview.
void PrintControl::endDoc()
{
    if (!d->docOpen)
        throw std::runtime_error("print control: no document is open");
    // The last page gets its endPage while the document is still open, and a page break asked for
    // by a handler is ignored, so no empty page follows.
    d->breaking = true;
    try {
        Q_EMIT endPage();
    } catch (...) {
        d->breaking = false;
        // A handler that throws still leaves the document closed, so that startDoc() can be called
        // again.
        d->docOpen = false;
        throw;
    }
    d->breaking = false;
    d->docOpen = false;
    d->lineOpen = false;
    // isDocOpen() is already false here, so a handler sees a finished document.
    Q_EMIT docEnded();
    updatePreviewArea();
}

bool PrintControl::isDocOpen() const { return d->docOpen; }

// Throws the document away, open or not, without sending endPage or docEnded.
void PrintControl::discardDoc()
{
    d->pages.clear();
    // clear() alone keeps the capacity; this asks for the memory back, which startDoc() does not
    // do as it fills the list again.
    d->pages.shrink_to_fit();
    d->findTexts.clear();
    d->findTexts.shrink_to_fit();
    d->current = 0;
    d->overlay = 0;
    d->docOpen = false;
    d->breaking = false;
    d->lineOpen = false;
    d->previewPage = 1;
    d->matchBox = QRectF();
    d->markPage = 0;
    updatePreviewArea();
    Q_EMIT previewPageChanged();
}

void PrintControl::newPage()
{
    if (!d->docOpen)
        throw std::runtime_error("print control: no document is open");
    // Does nothing when called from a page handler, as breakPage() is then already under way.
    breakPage();
}

// During an overlay this is the overlay's page, the one that drawing goes to.
int PrintControl::currentPage() const { return d->overlay > 0 ? d->overlay : d->current; }
int PrintControl::pageCount() const { return int(d->pages.size()); }

// Numbers run from 1 to pageCount(); others throw. The reference points into the control's own
// list, so do not keep it beyond startDoc() or discardDoc().
const PrintPage &PrintControl::page(int number) const
{
    if (number < 1 || number > int(d->pages.size()))
        throw std::out_of_range("print control: no such page");
    return d->pages[std::size_t(number - 1)];
}

// Sends drawing to an existing page until endOverlay(), whether or not the document is open. The
// current page is kept apart and taken up again afterwards, but the cursor is not saved: moved
// during the overlay, it stays moved.
void PrintControl::startOverlay(int number)
{
    if (number < 1 || number > int(d->pages.size()))
        throw std::out_of_range("print control: no such page");
    d->overlay = number;
}

void PrintControl::endOverlay()
{
    d->overlay = 0;
    // Drawing on an earlier page may have changed what is on view, so it is repainted.
    viewport()->update();
}

int PrintControl::pointer() const { return d->pointer; }

// Only code 1 sets a cursor, the arrow; any other goes back to the inherited one. pointer() still
// returns the code as given.
void PrintControl::setPointer(int code)
{
    d->pointer = code;
    if (code == 1)
        setCursor(Qt::ArrowCursor);
    else
        unsetCursor();
}

// --- text attributes -------------------------------------------------------------

quint32 PrintControl::textColor() const { return d->textColor; }
// Only the lower 24 bits are kept, so 0xFF112233 becomes 0x112233; the pen and brush colours are
// treated alike.
void PrintControl::setTextColor(quint32 rgb) { d->textColor = rgb & 0xFFFFFF; }
QString PrintControl::fontName() const { return d->font.name; }
void PrintControl::setFontName(const QString &name) { d->font.name = name; }
double PrintControl::fontSize() const { return d->font.size; }
// A size of zero or less becomes 8 points, so the font held here never has an unusable size.
void PrintControl::setFontSize(double points) { d->font.size = points > 0 ? points : 8; }
bool PrintControl::fontBold() const { return d->font.bold; }
void PrintControl::setFontBold(bool on) { d->font.bold = on; }
bool PrintControl::fontItalic() const { return d->font.italic; }
void PrintControl::setFontItalic(bool on) { d->font.italic = on; }
bool PrintControl::fontUnderline() const { return d->font.underline; }
void PrintControl::setFontUnderline(bool on) { d->font.underline = on; }
bool PrintControl::fontStrikethrough() const { return d->font.strikethrough; }
void PrintControl::setFontStrikethrough(bool on) { d->font.strikethrough = on; }
PrintFont PrintControl::font() const { return d->font; }

void PrintControl::setFont(const PrintFont &font)
{
    // The struct comes in whole, past setFontSize(), so its size rule is applied again.
    d->font = font;
    if (d->font.size <= 0)
        d->font.size = 8;
}

int PrintControl::textAlign() const { return d->align; }
void PrintControl::setTextAlign(int code) { d->align = code; }
double PrintControl::indentFirst() const { return d->indentFirst; }
void PrintControl::setIndentFirst(double twips) { d->indentFirst = twips; }
QString PrintControl::lineSpacing() const { return d->lineSpacing; }

// Takes a percentage of the line height ("120") or a fixed advance in millimetres ("5mm"). Any
// other text throws, and then the spacing in force stays.
void PrintControl::setLineSpacing(const QString &value)
{
    // Allows spaces around the number and the unit in either case, as in " .5 MM". A sign, a
    // decimal comma or a "%" does not match.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d+(?:\\.\\d*)?|\\.\\d+)\\s*(mm)?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(value);
    if (!match.hasMatch())
        throw std::invalid_argument("print control: line spacing is neither a percentage nor <number>mm");
    const double number = match.captured(1).toDouble();
    if (match.captured(2).isEmpty()) {
        // The pattern lets "0" through, so zero is turned away here, and below for millimetres.
        if (number <= 0)
            throw std::invalid_argument("print control: line spacing must be above 0");
        d->spacingPercent = number;
        // Zero switches the fixed spacing off; otherwise advanceOf() would go on preferring it to
        // the new percentage.
        d->spacingFixed = 0;
    } else {
        if (number <= 0)
            throw std::invalid_argument("print control: line spacing must be above 0");
        // About 56.7 twips make a millimetre, so "5mm" gives 283.5. The old percentage stays
        // stored but has no effect while this is above 0.
        d->spacingFixed = number * 56.7;
    }
    d->lineSpacing = value.trimmed();
}

// --- the cursor --------------------------------------------------------------------

double PrintControl::currentX() const { return d->x; }

// Placing the cursor by hand leaves no line open, as at the start of a page; setCurrentY() does
// the same.
void PrintControl::setCurrentX(double twips)
{
    d->x = twips;
    d->lineOpen = false;
}

double PrintControl::currentY() const { return d->y; }

void PrintControl::setCurrentY(double twips)
{
    d->y = twips;
    d->lineOpen = false;
}

// --- drawing -----------------------------------------------------------------------

quint32 PrintControl::penColor() const { return d->penColor; }
void PrintControl::setPenColor(quint32 rgb) { d->penColor = rgb & 0xFFFFFF; }
int PrintControl::penStyle() const { return d->penStyle; }
void PrintControl::setPenStyle(int style) { d->penStyle = style; }
double PrintControl::penWidth() const { return d->penWidth; }
// A negative width is taken as 0.
void PrintControl::setPenWidth(double twips) { d->penWidth = std::max(0.0, twips); }
quint32 PrintControl::brushColor() const { return d->brushColor; }
void PrintControl::setBrushColor(quint32 rgb) { d->brushColor = rgb & 0xFFFFFF; }
int PrintControl::brushStyle() const { return d->brushStyle; }
void PrintControl::setBrushStyle(int style) { d->brushStyle = style; }

// Copies the pen and brush into the item, so changing them later leaves shapes already drawn as
// they are. The caller adds the geometry and appends the item.
PrintItem PrintControl::shapeItem(PrintItem::Kind kind) const
{
    PrintItem item;
    item.kind = kind;
    item.shape().penColor = d->penColor;
    item.shape().penStyle = d->penStyle;
    item.shape().penWidth = d->penWidth;
    item.shape().brushColor = d->brushColor;
    item.shape().brushStyle = d->brushStyle;
    return item;
}

void PrintControl::drawRectangle(double left, double top, double right, double bottom, double cornerX,
                                 double cornerY)
{
    // Fetched first, so that without a page this throws before an item is built.
    PrintPage &page = d->target();
    PrintItem item = shapeItem(PrintItem::Kind::Rectangle);
    // Corners may come in any order: from (500, 400) to (100, 200) becomes left 100, top 200, 400
    // wide and 200 high.
    item.rect = QRectF(QPointF(left, top), QPointF(right, bottom)).normalized();
    // Rounding needs both radii above 0; with only one, the corners stay as shapeItem() left them.
    if (cornerX > 0 && cornerY > 0) {
        item.shape().cornerX = cornerX;
        item.shape().cornerY = cornerY;
    }
    page.items.push_back(std::move(item));
}

void PrintControl::drawLine(double x1, double y1, double x2, double y2)
{
    PrintPage &page = d->target();
    PrintItem item = shapeItem(PrintItem::Kind::Line);
    item.shape().line = QLineF(x1, y1, x2, y2);
    // The line itself keeps its direction while rect is only the box around it, with no width for
    // a vertical line and no height for a level one.
    item.rect = QRectF(item.shape().line.p1(), item.shape().line.p2()).normalized();
    page.items.push_back(std::move(item));
}

void PrintControl::drawCircle(double centreX, double centreY, double radius)
{
    PrintPage &page = d->target();
    PrintItem item = shapeItem(PrintItem::Kind::Ellipse);
    // A negative radius counts as 0. A centre of (1000, 1000) with radius 300 gives a box at (700,
    // 700), 600 on each side.
    const double r = std::max(0.0, radius);
    item.rect = QRectF(centreX - r, centreY - r, 2 * r, 2 * r);
    page.items.push_back(std::move(item));
}

void PrintControl::drawPicture(const QImage &picture, double left, double top, std::optional<double> width,
                               std::optional<double> height, int align, const QVariant &shade)
{
    Q_UNUSED(shade);
    PrintPage &page = d->target();
    // An empty picture adds nothing, but the page was asked for first, so a call without a page
    // throws even then.
    if (picture.isNull())
        return;
    // The picture's own size: pixels at its resolution, 96 dots an inch when
    // it has none.
    const double dpmX = picture.dotsPerMeterX() > 0 ? picture.dotsPerMeterX() : 96 / 0.0254;
    const double dpmY = picture.dotsPerMeterY() > 0 ? picture.dotsPerMeterY() : 96 / 0.0254;
    // Pixels over dots per metre give metres, then inches, then twips: 192 pixels at 96 dots an
    // inch are 2 inches, or 2880 twips.
    const double ownWidth = picture.width() / dpmX / 0.0254 * 1440.0;
    const double ownHeight = picture.height() / dpmY / 0.0254 * 1440.0;
    PrintItem item;
    item.kind = PrintItem::Kind::Picture;
    // QImage shares its pixels between copies, so one picture drawn on many pages is not
    // duplicated in memory.
    item.shape().picture = picture;
    item.shape().pictureAlign = align;
    // Each measure falls back on its own: with only a width given, the height stays the picture's
    // own and is not scaled to match.
    item.rect = QRectF(left, top, width.value_or(ownWidth), height.value_or(ownHeight));
    page.items.push_back(std::move(item));
}

} // namespace wk
