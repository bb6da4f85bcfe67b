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
#include <QHash>
#include <QSaveFile>
#include <QXmlStreamWriter>

#include <atomic>
#include <cmath>
#include <optional>

namespace wk {

namespace {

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

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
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

// Writes the items of one log. Listings place their texts at few distinct
// positions, so each position's key is made once.
class ItemWriter
{
public:
    explicit ItemWriter(QXmlStreamWriter &xml)
        : m_xml(xml), m_separator(Session::instance().strSeparadorData)
    {
    }

    void write(const LogExportExcel::Item &item)
    {
        const std::optional<QString> text = clsMSXML::textOf(item.value);
        m_xml.writeStartElement(QStringLiteral("R"));
        m_xml.writeTextElement(QStringLiteral("PosX"), positionText(item.posX));
        m_xml.writeTextElement(QStringLiteral("PosY"), positionText(item.posY));
        m_xml.writeTextElement(QStringLiteral("datatype"), typeOf(item.value, text, item.alignment, m_separator));
        m_xml.writeTextElement(QStringLiteral("value"), text.value_or(QString()));
        m_xml.writeTextElement(QStringLiteral("FontName"), item.fontName);
        m_xml.writeTextElement(QStringLiteral("FontSize"), QString::number(item.fontSize));
        m_xml.writeTextElement(QStringLiteral("FontUnderline"), boolText(item.underline));
        m_xml.writeTextElement(QStringLiteral("FontBold"), boolText(item.bold));
        m_xml.writeTextElement(QStringLiteral("FontItalic"), boolText(item.italic));
        m_xml.writeTextElement(QStringLiteral("Final_Line"), QStringLiteral("0"));
        m_xml.writeTextElement(QStringLiteral("Final_Column"), QStringLiteral("0"));
        m_xml.writeTextElement(QStringLiteral("Alignment"), QString::number(item.alignment));
        // A key that cannot be made is left out of its item.
        if (const QString &key = positionKeyOf(item.posX); !key.isEmpty())
            m_xml.writeTextElement(QStringLiteral("SortC"), key);
        if (const QString &key = positionKeyOf(item.posY); !key.isEmpty())
            m_xml.writeTextElement(QStringLiteral("SortL"), pagePart(item.page) + key);
        m_xml.writeEndElement();
    }

private:
    const QString &positionKeyOf(float mm)
    {
        if (std::isnan(mm)) {
            static const QString none;
            return none;
        }
        auto found = m_positionKeys.find(mm);
        if (found == m_positionKeys.end())
            found = m_positionKeys.insert(mm, positionKey(mm).value_or(QString()));
        return found.value();
    }

    const QString &pagePart(int page)
    {
        if (page != m_page || m_pagePart.isEmpty()) {
            m_page = page;
            m_pagePart = EDiv::Zerar(QString::number(page), 4);
        }
        return m_pagePart;
    }

    QXmlStreamWriter &m_xml;
    const QString m_separator;
    QHash<float, QString> m_positionKeys;
    int m_page = 0;
    QString m_pagePart;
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

void LogExportExcel::addItem(const Item &item)
{
    m_items.push_back(item);
}

const std::vector<LogExportExcel::Item> &LogExportExcel::items() const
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
    QXmlStreamWriter xml(&file);
    xml.writeStartElement(QStringLiteral("ExportExcel"));
    ItemWriter writer(xml);
    for (const Item &item : m_items)
        writer.write(item);
    xml.writeEndElement();
    return !xml.hasError() && file.commit();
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
