#pragma once

#include <QString>
#include <QVariant>

#include <deque>
#include <optional>

namespace wk {

// The spreadsheet export log of one printed document: one "R" item per text
// placed, in the order placed, from which the preview's spreadsheet export
// builds a spreadsheet (CPrinter2XLS). The items are kept in memory and
// written at save() as XML with root "ExportExcel", no declaration and no
// whitespace between elements; every "R" holds PosX, PosY, datatype, value,
// FontName, FontSize, FontUnderline, FontBold, FontItalic, Final_Line,
// Final_Column, Alignment, SortC and SortL, in that order.
//
// One log a printer object: the file is named for that object alone, in the
// user's private temporary folder.
class LogExportExcel
{
public:
    struct Item
    {
        QVariant value;
        float posX = 0;
        float posY = 0;
        int page = 0;
        QString fontName;
        qint16 fontSize = 0;
        bool underline = false;
        bool bold = false;
        bool italic = false;
        int alignment = 0; // 0 left, 1 centred, 2 right, 3 justified
    };

    // Starts a new, empty log whose file will be `filePath`.
    void start(const QString &filePath);
    // A new file path for a printer object's log, made when `init` runs:
    // the private temporary folder, the program's file name, the hour, "_",
    // the minute and second of the local clock, a part that no other log
    // of this process or of another shares, and ".xml". Empty when the
    // private folder cannot be had.
    static QString newFilePath();

    QString filePath() const;
    // Appends one item (the data type is worked out when written).
    void addItem(Item item);
    const std::deque<Item> &items() const;

    // Writes the log to its file, replacing one of that name; false when it
    // cannot (nothing is reported: printing never stops for the log). The
    // file is UTF-8; characters XML cannot hold (control characters other
    // than tab, line feed and carriage return, lone surrogates, U+FFFE and
    // U+FFFF) are left out of the texts.
    bool save() const;
    // Deletes the log's file when it exists.
    void removeFile() const;

    // The item's data type for the spreadsheet: "String", "Double", "Date",
    // or the value's own kind ("Null" for a null value, QVariant::isNull()),
    // by the alignment and the session's date separator. The item's "value"
    // is the value as text (clsMSXML::textOf; a null value is empty).
    static QString dataType(const QVariant &value, int alignment);
    // The strict date test: a date the calendar knows, with exactly two "-",
    // as "dd-mm-yyyy" or "yyyy-mm-dd".
    static bool isStrictDate(const QVariant &value);
    // Whether a text reads as a number in the program's number format once
    // every "," is dropped ("1,234.56", "00123", " -12 "; "." is the decimal
    // mark, no exponent). The converter reads such texts back as numbers.
    static bool isNumericText(const QString &text);
    // The number such a text reads as; nothing for any other text.
    static std::optional<double> numberOf(const QString &text);
    // The sort keys: "SortC" from PosX; "SortL" from the page and PosY
    // (empty for a position that is no amount: the item goes without it).
    static QString columnKey(float posX);
    static QString rowKey(int page, float posY);

private:
    QString m_filePath;
    std::deque<Item> m_items; // a listing logs every text: never moved as it grows
};

} // namespace wk
