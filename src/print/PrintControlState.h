#pragma once

// The inside of PrintControl, shared by its source files (document and
// state, text, delivery, preview). Not for use outside the control.

#include "print/PrintControl.h"

#include <QRectF>
#include <QString>

#include <vector>

namespace wk {

// One page's searchable text as the control's find() builds it: the page's
// text items in reading order, each followed by a line break, where each
// begins, and how many items the page had then. A page only ever gains
// items, so the text holds while their count does.
struct PrintControlFindText
{
    struct Part
    {
        std::size_t item; // index into the page's items
        qsizetype start;
    };
    std::size_t itemCount = std::size_t(-1); // not built
    QString text;
    std::vector<Part> parts;
};

struct PrintControl::State
{
    // The printer and the document.
    QString deviceName;
    bool preview = true;
    QString docName;
    bool physicalPage = false;
    QString lastError;

    // Paper: the code, the portrait size in twips and the orientation.
    int paperCode = 9;
    double portraitWidth = 0;
    double portraitHeight = 0;
    int orientation = 0;

    double marginLeft = 0;
    double marginTop = 0;
    double marginRight = 0;
    double marginBottom = 0;
    double marginHeader = 0;
    double marginFooter = 0;

    std::vector<PrintPage> pages;
    int current = 0;  // 1-based page drawing goes to; 0 before the first
    int overlay = 0;  // page an overlay draws on; 0 when none is open
    bool docOpen = false;
    bool breaking = false;   // a page is ending and the next starting
    bool inNewLine = false;  // the new-line event is being delivered

    // Text attributes.
    PrintFont font;
    quint32 textColor = 0;
    int align = 0;
    double indentFirst = 0;
    QString lineSpacing = QStringLiteral("100");
    double spacingPercent = 100; // when spacingFixed is 0
    double spacingFixed = 0;     // twips from line to line; 0: a percentage

    // The cursor and the flowing text.
    double x = 0;
    double y = 0;
    bool lineOpen = false;       // a flowing line has begun and not ended
    bool lineHasText = false;    // something is placed on the open line
    bool paragraphStart = true;  // the next flowing line starts a paragraph
    double lineTop = 0;
    double lineAdvance = 0;      // the tallest advance on the open line

    // Pen and brush.
    quint32 penColor = 0;
    int penStyle = 0;
    double penWidth = 0;
    quint32 brushColor = 0xFFFFFF;
    int brushStyle = 0;

    // The preview.
    int zoomMode = WholePage;
    double zoomValue = 1.0; // the scale when zoomMode is ByValue
    int previewPage = 1;
    int pointer = 0;

    // The last find's match box (null without one).
    QRectF matchBox;
    // Each page's searchable text as find() last built it (see
    // PrintControlFindText); a new or discarded document drops them all.
    std::vector<PrintControlFindText> findTexts;
    // The preview-only mark (page 0: none).
    int markPage = 0;
    QRectF markBox;

    // Helpers of the source files.
    QSizeF paperSize() const;
    PrintPage &target(); // the page drawing goes to; throws without one
    double advanceOf(const PrintFont &font) const;
    const PrintControlFindText &findText(int number); // page `number`'s, built when stale
};

} // namespace wk
