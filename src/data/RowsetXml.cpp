/*
 * Streams the rows of a query as an XML rowset, schema first and data after, in one pass. Each
 * result column is paired with a catalogue description, which dataTypeOf turns into schema
 * attributes and a Format; valueText later uses that Format, together with the dialect's kind for
 * the column, to write each value. The lists of descriptions, attribute names, formats and kinds
 * are all indexed by the column's position in the result, so they must stay in step.
 */
#include "data/RowsetXml.h"

#include "platform/Money.h"
#include "platform/db/SqlDialect.h"

#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamWriter>

namespace wk {

namespace {

// How a column's values become text.
// ExactNumber: a numeric column of more decimals than an amount keeps,
// written as the engine gives it, never rounded to an amount.
enum class Format { Plain, Number, ExactNumber, Float, DateTime, Bit, Binary };

// The schema's description of one column's type.
struct DataType
{
    const char *dtType;
    const char *dbType = nullptr; // rs:dbtype, where the type needs one
    // Written for every column, unlike precision and scale, which are left out when negative.
    qint64 maxLength = 0;
    int precision = -1; // rs:precision; -1: none
    int scale = -1;     // rs:scale; -1: none
    bool fixed = false;
    bool isLong = false;
    // Not part of the schema: it steers valueText when the rows are written.
    Format format = Format::Plain;
};

// The largest signed 32-bit value, used as the length of binary data and of text without a
// declared size.
constexpr qint64 kLongText = 2147483647;

// Type names are compared exactly, in lower case. An unknown name, or a character type without a
// size, reaches the last return and is described as long text.
DataType dataTypeOf(const CatalogColumn &column)
{
    const QString &t = column.typeName;
    // For character types this field carries the length, for numeric types the number of digits. A
    // Null turns into 0 here, so the size is used only where `sized` is true.
    const bool sized = !column.precision.isNull();
    const int size = column.precision.toInt();
    if (t == u"int")
        return {"int", nullptr, 4, 10, -1, true};
    if (t == u"bigint")
        return {"i8", nullptr, 8, 19, -1, true};
    if (t == u"smallint")
        return {"i2", nullptr, 2, 5, -1, true};
    if (t == u"tinyint")
        return {"ui1", nullptr, 1, 3, -1, true};
    if (t == u"bit")
        return {"boolean", nullptr, 2, -1, -1, true, false, Format::Bit};
    if (t == u"numeric" || t == u"decimal") {
        // With four decimals to an amount, numeric(10,2) is a Number, while numeric(18,6) is an
        // ExactNumber because an amount would lose its last two decimals. Without a declared
        // precision the schema says 18 and the value is also kept exact, since its real number of
        // decimals is unknown.
        const int scale = column.scale.isNull() ? 0 : column.scale.toInt();
        return {"number", "numeric", 19, sized ? size : 18, scale, true, false,
                scale > Money::kDecimals || !sized ? Format::ExactNumber : Format::Number};
    }
    if (t == u"money")
        return {"number", "currency", 8, 19, -1, true, false, Format::Number};
    if (t == u"smallmoney")
        return {"number", "currency", 4, 10, -1, true, false, Format::Number};
    if (t == u"float")
        return {"float", nullptr, 8, 15, -1, true, false, Format::Float};
    if (t == u"real")
        return {"r4", nullptr, 4, 7, -1, true, false, Format::Float};
    // The three types share one description; whether a time part is written depends on the value
    // that valueText receives.
    if (t == u"datetime" || t == u"date" || t == u"time")
        return {"dateTime", "timestamp", 16, 23, 3, true, false, Format::DateTime};
    if (t == u"smalldatetime")
        return {"dateTime", "timestamp", 16, 16, 0, true, false, Format::DateTime};
    if (t == u"uniqueidentifier")
        return {"uuid", nullptr, 16, -1, -1, true};
    if (t == u"image")
        return {"bin.hex", nullptr, kLongText, -1, -1, false, true, Format::Binary};
    if (t == u"ntext")
        return {"string", nullptr, 1073741823, -1, -1, false, true};
    // The last field marks fixed length: true for char, false for varchar. The nchar and nvarchar
    // pair below works the same way.
    if ((t == u"varchar" || t == u"char") && sized)
        return {"string", "str", size, -1, -1, t == u"char"};
    if ((t == u"nvarchar" || t == u"nchar") && sized)
        return {"string", nullptr, size, -1, -1, t == u"nchar"};
    return {"string", "str", kLongText, -1, -1, false, true};
}

// Letters, digits, "_", "-" and "." (not first): a name the attribute can
// carry as it is.
bool isXmlName(const QString &name)
{
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        // Only ASCII letters count, so a name with an accent or a space is refused here and gets a
        // substitute attribute name in write.
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
        const bool other = (c >= u'0' && c <= u'9') || c == u'-' || c == u'.';
        if (!letter && (i == 0 || !other))
            return false;
    }
    // "xml..." names are reserved.
    return !name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive);
}

// "yyyy-MM-dd HH:mm:ss" as the engine keeps it in text: written with its
// "T" without going through a date and time.
bool isStoredDateTimeText(const QString &text)
{
    if (text.size() != 19)
        return false;
    // Separators at 4, 7, 10, 13 and 16; digits elsewhere.
    static const char kShape[] = "dddd-dd-dd dd:dd:dd";
    // Each separator moves on to the next number: "2024-03-05 14:07:09" fills 2024, 3, 5, 14, 7
    // and 9.
    int parts[6] = {};
    int part = 0;
    for (qsizetype i = 0; i < 19; ++i) {
        const char16_t c = text.at(i).unicode();
        if (kShape[i] == 'd') {
            if (c < u'0' || c > u'9')
                return false;
            parts[part] = parts[part] * 10 + (c - u'0');
        } else if (c != char16_t(kShape[i])) {
            return false;
        } else {
            ++part;
        }
    }
    // The shape alone would let "2023-02-30 10:00:00" through; the calendar and clock limits
    // refuse it.
    return QDate(parts[0], parts[1], parts[2]).isValid() && parts[3] < 24 && parts[4] < 60 && parts[5] < 60;
}

// The text of a non-Null value of a column; false when it cannot be read
// as what its column holds.
bool valueText(const QVariant &value, SqlDialect::ValueKind kind, Format format, const SqlDialect &dialect,
               QString *text)
{
    // ExactNumber has to skip this branch even when the dialect calls the column Money, or
    // decimals beyond the fourth would not survive. A value that is no amount makes the whole
    // write fail.
    if (kind == SqlDialect::ValueKind::Money && format != Format::ExactNumber) {
        const std::optional<Money> amount = dialect.readMoney(value);
        if (!amount)
            return false;
        *text = amount->toString();
        return true;
    }
    // Either source is enough: the dialect's kind for the column or the type found in the
    // catalogue.
    if (kind == SqlDialect::ValueKind::DateTime || format == Format::DateTime) {
        // Position 10 is the blank between date and time, so "2024-03-05 14:07:09" becomes
        // "2024-03-05T14:07:09" with no conversion that could alter it.
        if (value.metaType().id() == QMetaType::QString && isStoredDateTimeText(value.toString())) {
            *text = value.toString();
            (*text)[10] = u'T';
            return true;
        }
        // Taken before the general conversion so that a pure date is written without a time.
        if (value.metaType().id() == QMetaType::QDate) {
            *text = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
            return true;
        }
        const QDateTime dt = dialect.dateTimeFromDb(value);
        if (!dt.isValid()) {
            // Text the column holds that is no date: kept as it is.
            *text = value.toString();
            return true;
        }
        *text = dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
        return true;
    }
    switch (format) {
    case Format::Bit:
        *text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return true;
    case Format::Binary:
        *text = QString::fromLatin1(value.toByteArray().toHex());
        return true;
    case Format::Float:
        // Writes the fewest digits that read back as the same double, such as "0.1". A value of
        // another type uses its own text below.
        if (value.metaType().id() == QMetaType::Double) {
            *text = QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
            return true;
        }
        break;
    // DateTime has already returned above. Number arrives here when the dialect does not class the
    // column as Money, and ExactNumber arrives here on purpose, to keep the engine's own text.
    case Format::DateTime:
    case Format::Number:
    case Format::ExactNumber:
    case Format::Plain:
        break;
    }
    *text = value.toString();
    return true;
}

} // namespace

// Output goes to the device as it is produced, so after a false return the device may hold an
// incomplete document.
bool RowsetXml::write(QIODevice &device, const QList<CatalogColumn> &columns, const SqlDialect &dialect,
                      QSqlQuery &rows)
{
    // The result's columns, each with the catalogue's description.
    const QSqlRecord record = rows.record();
    const int count = record.count();
    const QList<SqlDialect::ValueKind> kinds = dialect.columnKinds(rows);
    QList<CatalogColumn> described;
    for (int i = 0; i < count; ++i) {
        const QString name = record.fieldName(i);
        // A match by name wins over position, so the result may list its columns in another order
        // than the catalogue. The pointer looks into `columns`, which does not change here.
        const CatalogColumn *match = nullptr;
        for (const CatalogColumn &c : columns) {
            if (c.name.compare(name, Qt::CaseInsensitive) == 0) {
                match = &c;
                break;
            }
        }
        if (!match && i < columns.size())
            match = &columns.at(i);
        // A column beyond the descriptions becomes nullable "text", a type name dataTypeOf does
        // not list, and is therefore declared as long text.
        CatalogColumn c = match ? *match : CatalogColumn{name, QStringLiteral("text"), {}, {}, true};
        // The description's spelling when it names the column (an engine
        // that folds unquoted names hands them back in lower case).
        if (!match || match->name.compare(name, Qt::CaseInsensitive) != 0)
            c.name = name;
        described << c;
    }

    // No declaration: the file begins with its root element, on the first
    // line; then one element a line, indented with tabs.
    QXmlStreamWriter xml(&device);
    xml.writeStartElement(QStringLiteral("xml"));
    xml.writeAttribute(QStringLiteral("xmlns:s"), QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882"));
    xml.writeAttribute(QStringLiteral("xmlns:dt"), QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"));
    xml.writeAttribute(QStringLiteral("xmlns:rs"), QStringLiteral("urn:schemas-microsoft-com:rowset"));
    xml.writeAttribute(QStringLiteral("xmlns:z"), QStringLiteral("#RowsetSchema"));
    // Switched on after the root's start tag so that no line break comes before it. A negative
    // indent counts tabs, a positive one spaces.
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1);

    xml.writeStartElement(QStringLiteral("s:Schema"));
    xml.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    xml.writeStartElement(QStringLiteral("s:ElementType"));
    xml.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    xml.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    QStringList attributeNames;
    QList<Format> formats;
    for (int i = 0; i < count; ++i) {
        const CatalogColumn &c = described.at(i);
        const DataType type = dataTypeOf(c);
        const bool plainName = isXmlName(c.name);
        // The substitute name counts from 0 and rs:number from 1: a fourth column whose name is
        // refused is called "c3" and numbered 4.
        attributeNames << (plainName ? c.name : QStringLiteral("c%1").arg(i));
        formats << type.format;
        xml.writeStartElement(QStringLiteral("s:AttributeType"));
        xml.writeAttribute(QStringLiteral("name"), attributeNames.constLast());
        if (!plainName)
            xml.writeAttribute(QStringLiteral("rs:name"), c.name);
        xml.writeAttribute(QStringLiteral("rs:number"), QString::number(i + 1));
        if (c.nullable)
            xml.writeAttribute(QStringLiteral("rs:nullable"), QStringLiteral("true"));
        xml.writeAttribute(QStringLiteral("rs:writeunknown"), QStringLiteral("true"));
        // Attributes written after an empty element belong to it until the next element starts, so
        // everything from dt:type to rs:maybenull lands on s:datatype. The attributes of
        // s:AttributeType must all come before this line.
        xml.writeEmptyElement(QStringLiteral("s:datatype"));
        xml.writeAttribute(QStringLiteral("dt:type"), QString::fromLatin1(type.dtType));
        if (type.dbType)
            xml.writeAttribute(QStringLiteral("rs:dbtype"), QString::fromLatin1(type.dbType));
        xml.writeAttribute(QStringLiteral("dt:maxLength"), QString::number(type.maxLength));
        // A scale of 0 is a real value and is written; only -1 leaves the attribute out.
        if (type.scale >= 0)
            xml.writeAttribute(QStringLiteral("rs:scale"), QString::number(type.scale));
        if (type.precision >= 0)
            xml.writeAttribute(QStringLiteral("rs:precision"), QString::number(type.precision));
        if (type.fixed)
            xml.writeAttribute(QStringLiteral("rs:fixedlength"), QStringLiteral("true"));
        if (type.isLong)
            xml.writeAttribute(QStringLiteral("rs:long"), QStringLiteral("true"));
        if (!c.nullable)
            xml.writeAttribute(QStringLiteral("rs:maybenull"), QStringLiteral("false"));
        xml.writeEndElement(); // s:AttributeType
    }
    xml.writeEmptyElement(QStringLiteral("s:extends"));
    xml.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    xml.writeEndElement(); // s:ElementType
    xml.writeEndElement(); // s:Schema

    xml.writeStartElement(QStringLiteral("rs:data"));
    const QString row = QStringLiteral("z:row");
    QString text;
    // The row is written before the query advances, because the caller has already moved to the
    // first one; starting with next() would lose it.
    do {
        xml.writeEmptyElement(row);
        for (int i = 0; i < count; ++i) {
            const QVariant value = rows.value(i);
            // A missing attribute is the only sign of Null in the row, so nothing may be written
            // for it.
            if (value.isNull())
                continue;
            // The dialect's list may be shorter than the record; a column without a kind is then
            // written by its Format alone.
            const SqlDialect::ValueKind kind = i < kinds.size() ? kinds.at(i) : SqlDialect::ValueKind::Plain;
            if (!valueText(value, kind, formats.at(i), dialect, &text))
                return false;
            xml.writeAttribute(attributeNames.at(i), text);
        }
        // Checked after each row, so a failing device or an invalid character stops the export
        // without reading the remaining rows.
        if (xml.hasError())
            return false;
    } while (rows.next());
    // The end of the rows, or a failed step.
    if (rows.lastError().isValid())
        return false;
    xml.writeEndElement(); // rs:data
    xml.writeEndElement(); // xml
    // Covers the closing tags too, which are written after the last check in the loop.
    return !xml.hasError();
}

} // namespace wk
