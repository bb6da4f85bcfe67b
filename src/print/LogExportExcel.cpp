#include "print/LogExportExcel.h"

#include "common/Clock.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "platform/DateText.h"
#include "platform/Money.h"
#include "platform/MoneyOverflow.h"
#include "platform/NumberText.h"
#include "platform/PrivateFiles.h"
#include "platform/ProgramInfo.h"
#include "print/clsMSXML.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <atomic>
#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace wk {

namespace {

using namespace std::string_view_literals;

// A position as the log writes it: single precision, "." as decimal mark.
QString positionText(float mm)
{
    return QString::number(double(mm), 'g', 7);
}

// The position key: the position with 2 decimals, no grouping, padded on
// the left with "0" to 7 characters and never cut. Nothing for a position
// that is no amount (the item then goes without that key).
std::optional<QString> positionKey(float mm)
{
    try {
        return EDiv::Zerar(EDiv::FDNum(Money::fromDouble(double(mm)), 2).trimmed(), 7);
    } catch (const MoneyOverflow &) {
        return std::nullopt;
    }
}

// A number by its kind: the integers, the floating kinds, an amount and a
// Boolean.
bool isNumberKind(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return value.metaType() == QMetaType::fromType<Money>();
    }
}

bool isNumeric(const QVariant &value, const QString &text)
{
    if (value.isNull())
        return false;
    if (isNumberKind(value))
        return true;
    return value.metaType().id() == QMetaType::QString && LogExportExcel::isNumericText(text);
}

// The strict date test on the value's text.
bool isStrictDateText(const std::optional<QString> &text)
{
    if (!text || text->size() != 10 || text->count(u'-') != 2)
        return false;
    if (text->at(2) == u'-' && text->at(5) == u'-')
        return DateText::fromScreen(*text).isValid();
    if (text->at(4) == u'-' && text->at(7) == u'-')
        return DateText::fromStorage(*text).isValid();
    return false;
}

// The name of the value's own kind, for a value that is neither a number nor
// a strict date.
QString kindName(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("Null");
    switch (value.metaType().id()) {
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return QStringLiteral("Date");
    default:
        return QStringLiteral("String");
    }
}

// The data type of a value whose text (clsMSXML::textOf) is `text`.
QString typeOf(const QVariant &value, const std::optional<QString> &text, int alignment, const QString &separator)
{
    const QString plain = text.value_or(QString());
    const bool numeric = isNumeric(value, plain);
    const bool strictDate = isStrictDateText(text);
    const bool hasSeparator = plain.contains(separator);
    const bool dateShaped = hasSeparator && plain.size() == 8 + 2 * separator.size();
    if (alignment == 2) {
        if (!numeric)
            return QStringLiteral("String");
        if (!strictDate)
            return QStringLiteral("Double");
        if (dateShaped)
            return QStringLiteral("Date");
        return hasSeparator ? QStringLiteral("String") : QStringLiteral("Double");
    }
    if (numeric)
        return QStringLiteral("String");
    if (!strictDate)
        return kindName(value);
    return dateShaped ? QStringLiteral("Date") : QStringLiteral("String");
}

// A part of the file name that no other log of this process shares, nor,
// through the process id, a log of another process.
QString uniquePart()
{
    static std::atomic<quint64> counter{0};
    return QString::number(QCoreApplication::applicationPid()) + QLatin1Char('_') + QString::number(++counter);
}

// Appends `text` to `out` as XML character data in UTF-8: "&", "<", ">" and
// '"' as entities, a carriage return as a character reference (a reader
// would take a bare one for a line feed), and the characters XML 1.0 does not
// allow (control characters other than tab, line feed and carriage return,
// lone surrogates, U+FFFE and U+FFFF) left out.
void appendText(std::string &out, QStringView text)
{
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (c < 0x80) {
            switch (c) {
            case u'&':
                out.append("&amp;", 5);
                break;
            case u'<':
                out.append("&lt;", 4);
                break;
            case u'>':
                out.append("&gt;", 4);
                break;
            case u'"':
                out.append("&quot;", 6);
                break;
            case u'\r':
                out.append("&#13;", 5);
                break;
            default:
                if (c >= 0x20 || c == u'\t' || c == u'\n')
                    out.push_back(char(c));
                break;
            }
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (QChar::isHighSurrogate(c)) {
            if (p == end || !QChar::isLowSurrogate(*p))
                continue;
            const char32_t u = QChar::surrogateToUcs4(c, *p++);
            out.push_back(char(0xF0 | (u >> 18)));
            out.push_back(char(0x80 | ((u >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(char(0x80 | (u & 0x3F)));
        } else if (!QChar::isLowSurrogate(c) && c != 0xFFFE && c != 0xFFFF) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
}

void appendLatin1(std::string &out, const QString &text)
{
    for (const QChar c : text)
        out.push_back(char(c.unicode()));
}

// Writes the items of one log into a buffer, in the log's fixed form, handed
// to the file a piece at a time. Listings place their texts at few distinct
// positions, so each position's texts are made once.
class ItemWriter
{
public:
    explicit ItemWriter(QIODevice &file) : m_file(file), m_separator(Session::instance().strSeparadorData)
    {
        m_buffer.reserve(kFlushSize + 64 * 1024);
        m_buffer.append("<ExportExcel>"sv);
    }

    void write(const LogExportExcel::Item &item)
    {
        const std::optional<QString> text = clsMSXML::textOf(item.value);
        const Position &x = positionOf(item.posX);
        const Position &y = positionOf(item.posY);
        m_buffer.append("<R><PosX>"sv);
        m_buffer.append(x.text);
        m_buffer.append("</PosX><PosY>"sv);
        m_buffer.append(y.text);
        m_buffer.append("</PosY><datatype>"sv);
        appendLatin1(m_buffer, typeOf(item.value, text, item.alignment, m_separator));
        m_buffer.append("</datatype><value>"sv);
        if (text)
            appendText(m_buffer, *text);
        m_buffer.append("</value><FontName>"sv);
        m_buffer.append(fontNameText(item.fontName));
        m_buffer.append("</FontName><FontSize>"sv);
        m_buffer.append(std::to_string(item.fontSize));
        m_buffer.append("</FontSize><FontUnderline>"sv);
        m_buffer.append(boolText(item.underline));
        m_buffer.append("</FontUnderline><FontBold>"sv);
        m_buffer.append(boolText(item.bold));
        m_buffer.append("</FontBold><FontItalic>"sv);
        m_buffer.append(boolText(item.italic));
        m_buffer.append("</FontItalic><Final_Line>0</Final_Line><Final_Column>0</Final_Column><Alignment>"sv);
        m_buffer.append(std::to_string(item.alignment));
        m_buffer.append("</Alignment>"sv);
        // A key that cannot be made is left out of its item.
        if (x.key) {
            m_buffer.append("<SortC>"sv);
            m_buffer.append(*x.key);
            m_buffer.append("</SortC>"sv);
        }
        if (y.key) {
            m_buffer.append("<SortL>"sv);
            m_buffer.append(pagePart(item.page));
            m_buffer.append(*y.key);
            m_buffer.append("</SortL>"sv);
        }
        m_buffer.append("</R>"sv);
        if (m_buffer.size() >= kFlushSize)
            flush();
    }

    // Ends the root and hands the rest to the file; false when the file
    // took less than it was given.
    bool finish()
    {
        m_buffer.append("</ExportExcel>"sv);
        flush();
        return m_ok;
    }

private:
    static constexpr size_t kFlushSize = 1 << 20;

    // A position's text and key (nothing for a position that is no amount).
    struct Position
    {
        std::string text;
        std::optional<std::string> key;
    };

    static std::string_view boolText(bool value) { return value ? "True"sv : "False"sv; }

    // By the position's bits, so that -0 and 0 keep their own texts.
    const Position &positionOf(float mm)
    {
        const quint32 bits = std::bit_cast<quint32>(mm);
        auto found = m_positions.find(bits);
        if (found == m_positions.end()) {
            Position position;
            appendLatin1(position.text, positionText(mm));
            if (!std::isnan(mm)) {
                if (const std::optional<QString> key = positionKey(mm)) {
                    position.key.emplace();
                    appendText(*position.key, *key);
                }
            }
            found = m_positions.emplace(bits, std::move(position)).first;
        }
        return found->second;
    }

    const std::string &pagePart(int page)
    {
        if (page != m_page || m_pagePart.empty()) {
            m_page = page;
            m_pagePart.clear();
            appendText(m_pagePart, EDiv::Zerar(QString::number(page), 4));
        }
        return m_pagePart;
    }

    const std::string &fontNameText(const QString &fontName)
    {
        if (fontName != m_fontName || m_fontNameText.empty()) {
            m_fontName = fontName;
            m_fontNameText.clear();
            appendText(m_fontNameText, fontName);
        }
        return m_fontNameText;
    }

    void flush()
    {
        if (m_ok && !m_buffer.empty())
            m_ok = m_file.write(m_buffer.data(), qint64(m_buffer.size())) == qint64(m_buffer.size());
        m_buffer.clear();
    }

    QIODevice &m_file;
    const QString m_separator;
    std::string m_buffer;
    bool m_ok = true;
    std::unordered_map<quint32, Position> m_positions;
    int m_page = 0;
    std::string m_pagePart;
    QString m_fontName;
    std::string m_fontNameText;
};

} // namespace

void LogExportExcel::start(const QString &filePath)
{
    m_filePath = filePath;
    m_items.clear();
}

QString LogExportExcel::newFilePath()
{
    const QString folder = PrivateFiles::temporaryFolder();
    if (folder.isEmpty())
        return {};
    const QTime now = Clock::now().time();
    const QString name = ProgramInfo::fileName() + QString::number(now.hour()) + QLatin1Char('_')
                         + QString::number(now.minute()) + QString::number(now.second()) + QLatin1Char('_')
                         + uniquePart() + QStringLiteral(".xml");
    return QDir(folder).filePath(name);
}

QString LogExportExcel::filePath() const
{
    return m_filePath;
}

void LogExportExcel::addItem(Item item)
{
    m_items.push_back(std::move(item));
}

const std::deque<LogExportExcel::Item> &LogExportExcel::items() const
{
    return m_items;
}

bool LogExportExcel::save() const
{
    if (m_filePath.isEmpty())
        return false;
    QSaveFile file(m_filePath);
    {
        PrivateFiles::Umask guard;
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    ItemWriter writer(file);
    for (const Item &item : m_items)
        writer.write(item);
    return writer.finish() && file.commit();
}

void LogExportExcel::removeFile() const
{
    if (!m_filePath.isEmpty())
        QFile::remove(m_filePath);
}

QString LogExportExcel::dataType(const QVariant &value, int alignment)
{
    return typeOf(value, clsMSXML::textOf(value), alignment, Session::instance().strSeparadorData);
}

bool LogExportExcel::isStrictDate(const QVariant &value)
{
    return isStrictDateText(clsMSXML::textOf(value));
}

bool LogExportExcel::isNumericText(const QString &text)
{
    return numberOf(text).has_value();
}

std::optional<double> LogExportExcel::numberOf(const QString &text)
{
    bool ok = false;
    const double number = NumberText::parse(text.contains(u',') ? QString(text).remove(u',') : text, &ok);
    return ok ? std::optional<double>(number) : std::nullopt;
}

QString LogExportExcel::columnKey(float posX)
{
    return positionKey(posX).value_or(QString());
}

QString LogExportExcel::rowKey(int page, float posY)
{
    const std::optional<QString> key = positionKey(posY);
    return key ? EDiv::Zerar(QString::number(page), 4) + *key : QString();
}

} // namespace wk
