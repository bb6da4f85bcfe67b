/*
 * Builds an XML document in memory and gives it out as text, as a DOM object or as a file. Names
 * are tested by isElementName, and values pass through textOf and then xmlText before they enter
 * the one shared tree. The caller keeps the element AddElement returns and hands it back as a
 * parent or to SetAttribute, so the order of calls sets the order of siblings.
 */
#include "print/clsMSXML.h"

#include "common/EDiv.h"
#include "platform/DateText.h"
#include "platform/Money.h"
#include "platform/PrivateFiles.h"

#include <QSaveFile>
#include <QXmlStreamReader>

namespace wk {

namespace {

// Whether `tag` is an XML element name: the document would otherwise take a
// name no reader accepts.
bool isElementName(const QString &tag)
{
    if (tag.isEmpty())
        return false;
    // The parser itself judges the name. Comparing the name it read with `tag` turns down a text
    // such as a b="1", which parses well but as element a with an attribute.
    QXmlStreamReader reader(QLatin1Char('<') + tag + QStringLiteral("/>"));
    // With namespaces on, a prefixed name such as x:item would fail for its undeclared prefix.
    reader.setNamespaceProcessing(false);
    if (reader.readNext() != QXmlStreamReader::StartDocument || reader.readNext() != QXmlStreamReader::StartElement
        || reader.qualifiedName() != tag)
        return false;
    while (!reader.atEnd())
        reader.readNext();
    return !reader.hasError();
}

// The text with the characters XML cannot hold left out (control characters
// other than tab, line feed and carriage return, lone surrogates, U+FFFE and
// U+FFFF), as the print log writes its texts: a saved document stays one a
// reader takes.
QString xmlText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = text.at(i).unicode();
        // A high surrogate is kept only together with its low half; the inner ++i steps over that
        // half.
        if (QChar::isHighSurrogate(c)) {
            if (i + 1 < size && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
                out.append(text.at(i));
                out.append(text.at(++i));
            }
        } else if (c >= 0x20 ? !QChar::isLowSurrogate(c) && c != 0xFFFE && c != 0xFFFF
                             : c == u'\t' || c == u'\n' || c == u'\r') {
            out.append(QChar(c));
        }
    }
    return out;
}

} // namespace

clsMSXML::clsMSXML() = default;

QDomElement clsMSXML::AddElement(const QString &Tag, const std::optional<QVariant> &Value, QDomElement ParentElement)
{
    if (!isElementName(Tag))
        return {};
    QDomElement element = m_document.createElement(Tag);
    if (ParentElement.isNull()) {
        if (m_document.documentElement().isNull())
            m_document.appendChild(element);
    } else {
        // QDomElement copies share one node, so appending to this by-value parameter changes the
        // caller's element.
        ParentElement.appendChild(element);
    }
    if (Value) {
        if (const std::optional<QString> text = textOf(*Value))
            element.appendChild(m_document.createTextNode(xmlText(*text)));
    }
    return element;
}

void clsMSXML::SetAttribute(const QString &Name, const QVariant &Value, QDomElement Element)
{
    if (Element.isNull() || !isElementName(Name))
        return;
    // A value without text leaves the attribute as it was.
    if (const std::optional<QString> text = textOf(Value))
        Element.setAttribute(Name, xmlText(*text));
}

QString clsMSXML::XML() const
{
    return m_document.toString(-1);
}

void clsMSXML::Save(const QString &FileName) const
{
    if (FileName.isEmpty())
        return;
    // QSaveFile writes to a temporary file and replaces the target only at commit, so a failed
    // write leaves the old file intact.
    QSaveFile file(FileName);
    {
        // The guard lasts just for the open, the moment the file is created.
        PrivateFiles::Umask guard;
        if (!file.open(QIODevice::WriteOnly))
            return;
    }
    file.write(m_document.toByteArray(-1));
    file.commit();
}

const QDomDocument &clsMSXML::objXML() const
{
    return m_document;
}

std::optional<QString> clsMSXML::textOf(const QVariant &value)
{
    // Also true for an invalid QVariant.
    if (value.isNull())
        return std::nullopt;
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 15);
    // Seven digits are what a float holds: 0.1f shown with 15 would read 0.100000001490116.
    case QMetaType::Float:
        return QString::number(double(value.toFloat()), 'g', 7);
    case QMetaType::QDate:
        return DateText::toScreen(value.toDate());
    case QMetaType::QDateTime: {
        const QDateTime moment = value.toDateTime();
        // The time is written even at midnight, as 00:00:00.
        return DateText::toScreen(moment.date()) + QLatin1Char(' ') + moment.time().toString(QStringLiteral("hh:mm:ss"));
    }
    default:
        break;
    }
    if (value.metaType() == QMetaType::fromType<Money>())
        return EDiv::CurToSQL(value.value<Money>());
    if (value.canConvert<QString>())
        return value.toString();
    return std::nullopt;
}

} // namespace wk
