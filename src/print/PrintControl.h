#pragma once

#include "print/PrintPage.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <QAbstractScrollArea>

#include <memory>
#include <optional>
#include <vector>

namespace wk {

// The print-and-preview control every printed page is drawn on. It holds a
// document page by page, each page a display list (PrintPage) kept after the
// page ends, shows the pages as a preview (it is itself the preview widget),
// writes them as a PDF and sends them to a printer; one paint routine
// (PrintPageRenderer) draws a page on all three, so they never differ.
//
// Units: twips (1440 to the inch; the printing layer uses 56.7 a millimetre).
// Positions count from the paper's top-left corner. Text is laid out and
// measured on one 1440-dpi device with hinting off, never the screen's, so
// lines break alike on the preview, the PDF and the printer.
//
// Events (Qt signals, always delivered synchronously inside the call that
// causes them): newLine() as flowing text starts a new line, before the line
// is placed (a handler that raises the bottom margin above it sends that very
// line to the next page); pageStarted() as each page starts (inside
// startDoc() and newPage(), and when flowing text passes the bottom margin),
// with the cursor at the top-left margin corner; endPage() before each page
// ends (inside newPage(), endDoc() and the flow's page break); docEnded() when
// the document is complete. Handlers may call back into the control (set
// margins, fonts, the cursor) and print, also flowing text; a page break asked
// for while one is under way (newPage() in a page handler, flowing text past
// the bottom margin there) is not made, and flowing text printed by a
// new-line handler raises no further new-line event.
class PrintControl : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // Alignment codes of text boxes and paragraphs: four horizontal groups of
    // three vertical placements (top, bottom, middle).
    enum TextAlign {
        LeftTop = 0, CenterTop = 1, RightTop = 2,
        LeftBottom = 3, CenterBottom = 4, RightBottom = 5,
        LeftMiddle = 6, CenterMiddle = 7, RightMiddle = 8,
        JustTop = 9, JustBottom = 10, JustMiddle = 11
    };
    // Zoom modes of the preview; ByValue is the scale last set with setZoom().
    enum ZoomMode { ByValue = 0, SeveralPages = 1, TwoPages = 2, WholePage = 3, ActualSize = 4 };
    // Paper size code for a size given in width and height; other codes are
    // the usual printer paper codes (9 A4, 1 Letter, 5 Legal, 8 A3, 11 A5...).
    static constexpr int kUserPaper = 256;

    explicit PrintControl(QWidget *parent = nullptr);
    ~PrintControl() override;

    // --- the printer --------------------------------------------------------
    // The printer a document is printed on. Empty: the program's own printer
    // (settings store, program area, section "Impressoras", value "Padrao"),
    // else the system's default printer.
    QString deviceName() const;
    void setDeviceName(const QString &name);
    // The printer that printing would use now, after the rule above; empty
    // when the workstation has no printer at all.
    QString effectivePrinterName() const;
    // The names of the installed printers, index 0 up; empty past the last.
    QString deviceNameAt(int index) const;
    int deviceCount() const;

    // --- the document ---------------------------------------------------------
    // The preview switch: pages are kept for the preview, the PDF writer and
    // later printing (the control always keeps them; the switch is reported).
    bool preview() const;
    void setPreview(bool on);
    QString docName() const;
    void setDocName(const QString &name);
    bool physicalPage() const;
    void setPhysicalPage(bool on);

    // Paper: a code, or kUserPaper with width and height in twips. Width and
    // height follow the orientation (0 portrait, 1 landscape): they are the
    // page as printed. Setting a width or a height makes the code kUserPaper.
    // A new control is on A4 portrait; each page keeps the paper and the
    // orientation in force when it started.
    int paperSize() const;
    void setPaperSize(int code);
    double paperWidth() const;
    void setPaperWidth(double twips);
    double paperHeight() const;
    void setPaperHeight(double twips);
    int orientation() const;
    void setOrientation(int orientation);

    // Margins, twips from the paper's edges. Flowing text passes to a new
    // page at the bottom margin and wraps between left and right margins.
    double marginLeft() const;
    void setMarginLeft(double twips);
    double marginTop() const;
    void setMarginTop(double twips);
    double marginRight() const;
    void setMarginRight(double twips);
    double marginBottom() const;
    void setMarginBottom(double twips);
    double marginHeader() const;
    void setMarginHeader(double twips);
    double marginFooter() const;
    void setMarginFooter(double twips);

    // Opens a new document (dropping any earlier one) with its first page;
    // ends the document (the last page ends). Throws std::runtime_error when
    // called out of order.
    void startDoc();
    void endDoc();
    bool isDocOpen() const;
    // Ends the current page and starts the next.
    void newPage();

    // The page drawing goes to (1-based; 0 before the first page).
    int currentPage() const;
    // Pages of the document so far.
    int pageCount() const;
    // The display list of page `number` (1-based); throws std::out_of_range.
    const PrintPage &page(int number) const;

    // Overlay: while open, drawing lands on finished page `number` instead of
    // the current page.
    void startOverlay(int number);
    void endOverlay();

    // --- text attributes ------------------------------------------------------
    // Colours are Windows RGB values: red in the low byte (0 black, 255 red,
    // 16777215 white).
    quint32 textColor() const;
    void setTextColor(quint32 rgb);
    QString fontName() const;
    void setFontName(const QString &name);
    double fontSize() const; // points
    void setFontSize(double points);
    bool fontBold() const;
    void setFontBold(bool on);
    bool fontItalic() const;
    void setFontItalic(bool on);
    bool fontUnderline() const;
    void setFontUnderline(bool on);
    bool fontStrikethrough() const;
    void setFontStrikethrough(bool on);
    PrintFont font() const;
    void setFont(const PrintFont &font);

    int textAlign() const;
    void setTextAlign(int code); // 0 to 11; others are kept and print as left top
    double indentFirst() const; // twips
    void setIndentFirst(double twips);
    // Line spacing: "100" is single (a percentage of the font's line height),
    // "<number>mm" a fixed distance from line to line in millimetres. The text
    // read back is the form last set ("100" in a new control). A text of
    // neither form throws std::invalid_argument and changes nothing.
    QString lineSpacing() const;
    void setLineSpacing(const QString &value);

    // --- the cursor -----------------------------------------------------------
    double currentX() const;
    void setCurrentX(double twips);
    double currentY() const;
    void setCurrentY(double twips);

    // --- text output ----------------------------------------------------------
    // A text in the rectangle (twips), wrapped at its width, placed by the
    // alignment code in force, clipped to nothing (text below the box still
    // shows); `shade` fills the box light grey first. The cursor moves to the
    // box's bottom-left corner.
    void textBox(const QString &text, double left, double top, double width, double height, bool shade = false);
    // Flowing text from the cursor, wrapped between the margins (the first
    // line continuing where the cursor stands), passing to new pages at the
    // bottom margin; the cursor stays right after the last character.
    void printText(const QString &text);
    // printText, then the line ends: the cursor goes to the left margin of
    // the next line, below the text.
    void paragraph(const QString &text);

    // --- measuring (the current font, twips) ------------------------------------
    // Width of the widest line and height of all lines of a text not wrapped
    // (a line per line break; an empty text is one line high).
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;
    // Height the text takes as a paragraph wrapped between the current left
    // and right margins, with the line spacing in force.
    double paragraphHeight(const QString &text) const;

    // --- drawing ----------------------------------------------------------------
    // Pen and brush styles: 0 solid; pen 1 dash, 2 dot, 3 dash-dot, 4
    // dash-dot-dot, 5 none; brush 1 none (transparent), 2 to 7 hatches.
    quint32 penColor() const;
    void setPenColor(quint32 rgb);
    int penStyle() const;
    void setPenStyle(int style);
    double penWidth() const; // twips; 0 is the thinnest line
    void setPenWidth(double twips);
    quint32 brushColor() const;
    void setBrushColor(quint32 rgb);
    int brushStyle() const;
    void setBrushStyle(int style);

    // A rectangle, outlined with the pen and filled with the brush; two
    // corner values above 0 round its corners (twips).
    void drawRectangle(double left, double top, double right, double bottom, double cornerX = 0,
                       double cornerY = 0);
    void drawLine(double x1, double y1, double x2, double y2);
    void drawCircle(double centreX, double centreY, double radius);
    // A picture at (left, top); a size not given comes from the picture
    // (its own size at its resolution, or 96 dpi). Align: 0 stretch to the
    // box, 1 keep proportions centred in the box, 2 keep proportions at the
    // top-left corner. Shade is accepted and not used.
    void drawPicture(const QImage &picture, double left, double top, std::optional<double> width = {},
                     std::optional<double> height = {}, int align = 0, const QVariant &shade = {});

    // --- delivery ----------------------------------------------------------------
    // Writes the document's pages to a PDF file (1440 units an inch, a PDF
    // page per page at its paper, text as text); false with lastError().
    bool writePdf(const QString &path);
    // Sends the document's pages to the printer (deviceName rule), `copies`
    // copies; with `showDialog` the printer dialog first (false when the user
    // cancels). False with lastError() when it fails.
    bool printDoc(bool showDialog = false, int copies = 1);
    QString lastError() const;

    // --- the preview -------------------------------------------------------------
    int zoomMode() const;
    void setZoomMode(int mode);
    // The view's scale (1.0 actual size); writing back the value read keeps
    // the view as it was. Another value shows the pages at that scale (zoom
    // mode ByValue).
    double zoom() const;
    void setZoom(double value);
    // The preview's current page: the page shown (1-based; the first of the
    // pages shown when the zoom mode shows several). Setting it turns the
    // preview to that page, kept within the document. Not the page drawing
    // goes to: that is currentPage().
    int previewPage() const;
    void setPreviewPage(int number);
    // Scrolls the preview until the area (twips on the paper, corners in any
    // order) of page `page` is in view, turning the preview to that page when
    // the view does not show it; 0 is the page shown. An area larger than the
    // view shows its top-left corner. Nothing happens without pages.
    void bringIntoView(double left, double top, double right, double bottom, int page = 0);

    // The pointer over the control: 1 the arrow, 0 the default. Other codes
    // are kept and show the default pointer.
    int pointer() const;
    void setPointer(int code);

    // Drops the document at once: its pages are freed, an open document is
    // closed without its end events, the page shown goes back to 1 and the
    // match box is cleared. The preview window calls it as it closes, when
    // nothing needs the pages any more (print, PDF and export come before).
    void discardDoc();

    // --- finding text ----------------------------------------------------------------
    // The searchable text of the document: page after page, the text items of
    // each page in reading order (the top of their first laid-out line, then
    // its left edge; drawing order between equals), each item's text as
    // printed followed by a line break. A text wrapped inside its box is one
    // item, so a match runs on across its wrapped lines; a search text holding
    // a line break also runs on into the next item. `position` is an index
    // into that text (0 its start).
    //
    // find() looks for `text` (exact case or any case) among the matches
    // that start at or after `position` and lie wholly on one page from
    // `firstPage` to `lastPage` (kept within the document); the blanks that a
    // line wrap leaves undrawn are searched but a match made only of them is
    // not. It returns the match's page, sets `position` just past the match
    // (the next find goes on from there) and the match box; without a match
    // it returns -1 and leaves `position` as it was. An empty text finds
    // nothing.
    int find(const QString &text, bool matchCase, int firstPage, int lastPage, qsizetype &position);
    // The last find's match, twips on its page: the smallest rectangle around
    // the laid-out lines' boxes (from the line's top, baseline minus the
    // font's ascent, to the baseline plus its descent) of the characters
    // matched, justified lines as they are spread. Empty (a null rectangle)
    // before a find, after one without a match and once a document starts
    // or is discarded.
    QRectF matchBox() const;

    // A mark over page `page` of the preview: a red outline around `box`
    // (twips on the paper), painted on the screen only, never part of the
    // page, so never printed or written to a PDF. Another mark replaces it; a
    // null box, a new document or discardDoc() clears it.
    void setPreviewMark(int page, const QRectF &box);
    int previewMarkPage() const;
    QRectF previewMark() const;

Q_SIGNALS:
    // (The page-start and end-of-document events cannot share the names of
    // the operations newPage() and endDoc().)
    // The preview's: zoomModeChanged() when the zoom mode changes (setZoomMode,
    // a zoom value set); previewPageChanged() when the page shown changes (set,
    // turned by the keys or the wheel, brought into view) and when a document
    // starts or is discarded, so a page label kept by it stays current; the
    // page count while a document is built is current again at docEnded().
    void newLine();
    void pageStarted();
    void endPage();
    void docEnded();
    void zoomModeChanged();
    void previewPageChanged();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void beginPage();
    void breakPage();
    PrintItem shapeItem(PrintItem::Kind kind) const;
    void flow(const QString &text, bool endParagraph);
    void flowSegment(const QString &segment);
    void beginLine();
    void endLine(bool paragraphEnd);
    void updatePreviewArea();

    struct State;
    std::unique_ptr<State> d;
};

} // namespace wk
