#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace wk {

// Reads the rich text (RTF) of a formatted memo: its plain text and, for every
// character, the eight attributes the memo prints with (font name, size, bold,
// italic, underline, strikethrough, colour and paragraph alignment).
//
// The plain text holds a paragraph break (\par, \row and a backslash before a
// line end) and a line break (\line) as "\n", a tab (\tab, and \cell between
// table cells) as "\t". \'hh is read in the document's code page (\ansicpg,
// Windows-1252 when none is named) or in the code page of the font's
// character set (\fcharset), \uN as the UTF-16 unit N with the \ucN fallback
// characters after it skipped. Pictures, objects, the document's information,
// style sheet, headers and footers, bullets' text and every destination
// marked \* are left out.
//
// Malformed input never stops the reading: unbalanced braces, cut escapes and
// numbers out of range are read as far as they make sense. A text that does
// not open with "{\rtf" is not rich text and is taken as plain text in the
// default format.
class RtfReader
{
public:
    enum Alignment : int {
        Left = 0, // justified paragraphs count as left
        Right = 1,
        Centred = 2,
    };

    struct Format
    {
        QString fontName; // empty when the document names none
        double pointSize = 12.0;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikethrough = false;
        quint32 color = 0; // Windows RGB: red in the low byte; automatic is black
        int alignment = Left; // of the character's paragraph

        bool operator==(const Format &) const = default;
    };

    // A stretch of the plain text whose characters share one format;
    // positions count UTF-16 units from 0.
    struct Run
    {
        int start = 0;
        int length = 0;
        Format format;

        bool operator==(const Run &) const = default;
    };

    // Reads an RTF document given as bytes: bytes past 0x7f outside escapes
    // are in the document's code page.
    void read(const QByteArray &rtf);
    // Reads an RTF document already turned into text: characters past 0x7f
    // outside escapes are taken as they are.
    void read(const QString &rtf);

    // False when the last text read was not rich text.
    bool isRtf() const;
    const QString &text() const;
    // In order, covering the whole text; two neighbours never share a format.
    const QList<Run> &runs() const;
    // The format of the character at position (from 0); the default format
    // outside the text.
    Format formatAt(int position) const;

private:
    class Parser;

    void readText(const QString &source, bool bytes);

    bool m_isRtf = false;
    QString m_text;
    QList<Run> m_runs;
};

} // namespace wk
