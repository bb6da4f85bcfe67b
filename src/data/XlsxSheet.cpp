/*
 * Loads the first worksheet of a workbook into a hash of texts, from which cells are then looked
 * up without touching the file again. Loading follows the package's own links: the workbook part
 * gives the relation id of its first sheet, the relationships part turns that id into a part name,
 * and the shared texts are read before the sheet because its cells refer to them by index. Each
 * part is unpacked whole into memory, one after another in the same buffer.
 */
#include "data/XlsxSheet.h"

#include "data/ZipArchive.h"

#include <QFileInfo>
#include <QStringList>
#include <QXmlStreamReader>

namespace wk {

namespace {

// No part of a workbook this program reads is larger.
constexpr qint64 kMaxPartBytes = 256LL * 1024 * 1024;
const QString kRelationshipsNs =
    QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships");

// Packs the row into the high 32 bits and the column into the low ones, so no two cells share a
// key: row 3, column 2 gives 3 * 2^32 + 2 = 12884901890.
quint64 keyOf(int row, int column)
{
    return (quint64(quint32(row)) << 32) | quint32(column);
}

// The last column of a worksheet, XFD.
constexpr int kMaxColumn = 16384;

// "B3" -> row 3, column 2; false for another form and for a column past the
// sheet's last.
bool parseReference(QStringView reference, int *row, int *column)
{
    int c = 0;
    qsizetype i = 0;
    for (; i < reference.size(); ++i) {
        const char16_t letter = reference[i].unicode();
        int value = 0;
        if (letter >= u'A' && letter <= u'Z')
            value = letter - u'A' + 1;
        else if (letter >= u'a' && letter <= u'z')
            value = letter - u'a' + 1;
        else
            break;
        // Letters count in base 26 with digits 1 to 26 and no zero: "AB" is 1 * 26 + 2 = 28, and
        // "XFD" reaches (24 * 26 + 6) * 26 + 4 = 16384.
        c = c * 26 + value;
        // Tested at each letter, not after the loop, so that a long run of letters stops here
        // before c can overflow.
        if (c > kMaxColumn)
            return false;
    }
    bool ok = false;
    const int r = reference.mid(i).toInt(&ok);
    if (c <= 0 || !ok || r <= 0)
        return false;
    *row = r;
    *column = c;
    return true;
}

// The text of the element the reader stands on, its runs' <t> joined.
QString textOfElement(QXmlStreamReader &xml)
{
    // Kept as a copy because xml.name() changes with each readNext(), and the loop needs this name
    // to know its own end tag.
    const QString end = xml.name().toString();
    QString text;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"t")
            text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (xml.isEndElement() && xml.name() == end)
            break;
    }
    return text;
}

} // namespace

bool XlsxSheet::open(const QString &path, ErrorInfo *error)
{
    // Emptied before the first check, so a failed open does not leave the cells of an earlier
    // workbook to be read.
    m_cells.clear();
    if (!QFileInfo(path).isFile()) {
        *error = ErrorInfo(ErrorInfo::kFileNotFound, QStringLiteral("File not found"));
        return false;
    }
    const ErrorInfo unreadable(ErrorInfo::kPathFileAccess, QStringLiteral("Path/File access error"));
    QString why;
    QByteArray part;

    // Worksheet 1: the first sheet the workbook lists, found by its relation.
    if (!ZipArchive::readEntry(path, QStringLiteral("xl/workbook.xml"), &part, kMaxPartBytes, &why)) {
        *error = unreadable;
        return false;
    }
    QString relation;
    for (QXmlStreamReader xml(part); !xml.atEnd() && relation.isEmpty();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"sheet")
            relation = xml.attributes().value(kRelationshipsNs, QStringLiteral("id")).toString();
    }
    if (!ZipArchive::readEntry(path, QStringLiteral("xl/_rels/workbook.xml.rels"), &part, kMaxPartBytes, &why)) {
        *error = unreadable;
        return false;
    }
    QString target;
    for (QXmlStreamReader xml(part); !xml.atEnd() && target.isEmpty();) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"Relationship"
            && xml.attributes().value(QStringLiteral("Id")) == relation)
            target = xml.attributes().value(QStringLiteral("Target")).toString();
    }
    if (relation.isEmpty() || target.isEmpty()) {
        *error = unreadable;
        return false;
    }
    // A target is relative to the xl folder unless it starts with a slash, and entry names in the
    // zip have no leading slash: "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml", and
    // "/xl/a.xml" becomes "xl/a.xml".
    target = target.startsWith(u'/') ? target.mid(1) : QStringLiteral("xl/") + target;

    QStringList shared;
    // The one part that may be absent, as a workbook without shared texts need not have it; the
    // list then stays empty.
    if (ZipArchive::readEntry(path, QStringLiteral("xl/sharedStrings.xml"), &part, kMaxPartBytes, &why)) {
        for (QXmlStreamReader xml(part); !xml.atEnd();) {
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"si")
                shared << textOfElement(xml);
        }
    }

    if (!ZipArchive::readEntry(path, target, &part, kMaxPartBytes, &why)) {
        *error = unreadable;
        return false;
    }
    QXmlStreamReader xml(part);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"c")
            continue;
        int row = 0;
        int column = 0;
        const bool placed = parseReference(xml.attributes().value(QStringLiteral("r")), &row, &column);
        const QString type = xml.attributes().value(QStringLiteral("t")).toString();
        QString value;
        QString inlineText;
        // Runs to the cell's end tag even when its reference was unusable, so that the outer loop
        // goes on with the next cell.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"v")
                value = xml.readElementText();
            else if (xml.isStartElement() && xml.name() == u"is")
                inlineText = textOfElement(xml);
            else if (xml.isEndElement() && xml.name() == u"c")
                break;
        }
        if (!placed)
            continue;
        if (type == u"s") {
            bool ok = false;
            const int index = value.toInt(&ok);
            // QList::value gives an empty text for an index outside the list, so a bad index
            // yields an empty cell and no failure.
            value = ok ? shared.value(index) : QString();
        } else if (type == u"inlineStr") {
            value = inlineText;
        }
        m_cells.insert(keyOf(row, column), value);
    }
    if (xml.hasError()) {
        *error = unreadable;
        return false;
    }
    return true;
}

QString XlsxSheet::cell(int row, int column) const
{
    return m_cells.value(keyOf(row, column));
}

} // namespace wk
