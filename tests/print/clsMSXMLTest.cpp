/*
 * Checks that clsMSXML builds an XML document in memory and writes it out the way its readers
 * expect. Each test makes a new writer, adds elements from the root down by passing the parent
 * element on, then looks at the result through XML(), the DOM or a saved file. The saved files are
 * read back with Qt's own XML readers, and for awkward characters the output of LogExportExcel is
 * the reference. Names, values and paths that cannot be used are covered as well, since the writer
 * is expected to take them quietly.
 */
#include "print/clsMSXML.h"

#include "platform/Money.h"
#include "print/LogExportExcel.h"
#include "support/HostileInputs.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace wk {
namespace {

// Gives an empty array when the file cannot be opened, so a missing file shows up as a failed
// comparison in the caller.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(clsMSXMLTest, BuildsTheDocumentFromTheRootDownWithoutDeclarationOrWhitespace)
{
    clsMSXML writer;
    QDomElement root = writer.AddElement(QStringLiteral("ExportExcel"));
    // std::nullopt stands for "no value", which leaves the element free to hold children; the last
    // argument is the parent.
    QDomElement record = writer.AddElement(QStringLiteral("R"), std::nullopt, root);
    writer.AddElement(QStringLiteral("PosX"), QVariant(12.5), record);
    writer.AddElement(QStringLiteral("value"), QVariant(QStringLiteral("a < b & \"c\"")), record);
    writer.SetAttribute(QStringLiteral("n"), QVariant(3), record);

    // The attribute was set after the children and still belongs in the start tag. In element text
    // < and & are escaped while the double quotes stay as they are.
    EXPECT_EQ(writer.XML(), QStringLiteral("<ExportExcel><R n=\"3\"><PosX>12.5</PosX>"
                                           "<value>a &lt; b &amp; \"c\"</value></R></ExportExcel>"));
    EXPECT_EQ(writer.objXML().documentElement().tagName(), QStringLiteral("ExportExcel"));
}

TEST(clsMSXMLTest, ASecondRootIsReturnedButNotAttached)
{
    clsMSXML writer;
    writer.AddElement(QStringLiteral("ExportExcel"));
    // Without a parent the element would become the root, but a document has just one, so the
    // element comes back usable and detached.
    const QDomElement second = writer.AddElement(QStringLiteral("Outro"), QVariant(QStringLiteral("x")));

    EXPECT_FALSE(second.isNull());
    EXPECT_TRUE(second.parentNode().isNull());
    EXPECT_EQ(second.text(), QStringLiteral("x"));
    EXPECT_EQ(writer.XML(), QStringLiteral("<ExportExcel/>"));
}

TEST(clsMSXMLTest, ANameThatIsNoXmlNameCreatesNothing)
{
    // A null name, a blank inside, a leading digit and two names that would break out of the tag
    // if written as they stand.
    for (const QString &tag : {QString(), QStringLiteral("a b"), QStringLiteral("1a"), QStringLiteral("a/><b"),
                               QStringLiteral("a>")}) {
        SCOPED_TRACE(tag.toStdString());
        clsMSXML writer;
        EXPECT_TRUE(writer.AddElement(tag).isNull());
        EXPECT_TRUE(writer.objXML().documentElement().isNull());
        EXPECT_EQ(writer.XML(), QString());
    }
}

TEST(clsMSXMLTest, ValueAsText)
{
    struct Row
    {
        const char *name;
        std::optional<QVariant> value;
        QString text;
    };
    // Each kind of nothing gives empty text. 0.1 + 0.2 is 0.30000000000000004 as a double and must
    // read 0.3; 12.3f widened to double is about 12.30000019 and must read 12.3. Dates are written
    // day first, so 7 March 2024 gives 07-03-2024.
    const QList<Row> rows = {
        {"omitted", std::nullopt, {}},
        {"empty text", QVariant(QString()), {}},
        {"null", QVariant(), {}},
        {"typed null", QVariant(QMetaType::fromType<QString>()), {}},
        {"text", QVariant(QStringLiteral("Ωμέγα 船")), QStringLiteral("Ωμέγα 船")},
        {"double", QVariant(0.1 + 0.2), QStringLiteral("0.3")},
        {"single", QVariant(12.3f), QStringLiteral("12.3")},
        {"integer", QVariant(-42), QStringLiteral("-42")},
        {"amount", QVariant::fromValue(Money::fromText(QStringLiteral("1234.5"))), QStringLiteral("1234.5")},
        {"boolean", QVariant(true), QStringLiteral("True")},
        {"date", QVariant(QDate(2024, 3, 7)), QStringLiteral("07-03-2024")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        clsMSXML writer;
        const QDomElement element = writer.AddElement(QStringLiteral("v"), row.value);
        ASSERT_FALSE(element.isNull());
        EXPECT_EQ(element.text(), row.text);
    }
}

TEST(clsMSXMLTest, SavesTheDocumentInUtf8ReplacingTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("log.xml"));
    {
        // The inner block closes the old file before the save, so its text is on disk by then.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older, longer file that the save replaces entirely");
    }
    clsMSXML writer;
    QDomElement root = writer.AddElement(QStringLiteral("ExportExcel"));
    for (const QString &text : hostileTexts())
        writer.AddElement(QStringLiteral("value"), QVariant(text), root);

    writer.Save(path);

    const QByteArray bytes = fileBytes(path);
    // Equality over the whole file also rules out a byte order mark, a declaration and any rest of
    // the old text.
    EXPECT_EQ(bytes, writer.XML().toUtf8());
    EXPECT_TRUE(bytes.startsWith("<ExportExcel><value>"));
    QDomDocument read;
    ASSERT_TRUE(read.setContent(bytes));
    const QDomNodeList values = read.documentElement().childNodes();
    ASSERT_EQ(values.size(), hostileTexts().size());
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(values.at(i).toElement().text(), hostileTexts().at(i));
}

// The "value" texts of a saved print log, read back as a reader takes them.
QStringList valuesRead(const QString &path)
{
    QFile file(path);
    // The marker keeps an unreadable file apart from a log without values, which gives an empty
    // list.
    if (!file.open(QIODevice::ReadOnly))
        return {QStringLiteral("<unreadable>")};
    QStringList values;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        // readElementText moves the reader on to the end tag, so the loop goes on behind the
        // element.
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"value")
            values << xml.readElementText();
    }
    // A parse error becomes one more entry, so values read before it cannot pass for a complete
    // log.
    if (xml.hasError())
        values << QStringLiteral("<error: ") + xml.errorString() + u'>';
    return values;
}

TEST(clsMSXMLTest, TextsReadBackAsThePrintLogsDo)
{
    struct Row
    {
        const char *name;
        QString text;
    };
    // The table holds no expected texts, because some of these characters, such as U+0001, cannot
    // stand in XML 1.0 at all. What the print log makes of them decides.
    const QList<Row> rows = {
        {"quotes and markup", QStringLiteral("\"a\" & 'b' <c> ]]>")},
        {"line ends and tab", QStringLiteral("a\r\nb\rc\td")},
        {"control characters", QStringLiteral("a\x01b\x1Fc") + QChar(0)},
        {"lone surrogates", QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b") + QChar(0xDC00)},
        {"not characters", QStringLiteral("a") + QChar(0xFFFE) + QChar(0xFFFF) + QStringLiteral("b")},
        {"outside the first plane", QStringLiteral("\U0001F6A2 navio")},
        {"greek and chinese", QStringLiteral("Ωμέγα 船")},
    };
    QTemporaryDir dir;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        LogExportExcel log;
        log.start(dir.filePath(QStringLiteral("log.xml")));
        LogExportExcel::Item item;
        item.value = QVariant(row.text);
        log.addItem(item);
        ASSERT_TRUE(log.save());

        clsMSXML writer;
        QDomElement root = writer.AddElement(QStringLiteral("ExportExcel"));
        QDomElement record = writer.AddElement(QStringLiteral("R"), std::nullopt, root);
        writer.AddElement(QStringLiteral("value"), QVariant(row.text), record);
        writer.SetAttribute(QStringLiteral("a"), QVariant(row.text), record);
        const QString path = dir.filePath(QStringLiteral("escrito.xml"));
        writer.Save(path);

        const QStringList expected = valuesRead(log.filePath());
        ASSERT_EQ(expected.size(), 1) << expected.join(u'|').toStdString();
        EXPECT_EQ(valuesRead(path), expected);
        // Readers turn a literal tab or line end in an attribute into a space, so one kept in the
        // element text has to be written here as a character reference.
        QDomDocument read;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(read.setContent(&file));
        EXPECT_EQ(read.documentElement().firstChildElement().attribute(QStringLiteral("a")), expected.front());
    }
}

TEST(clsMSXMLTest, ASaveThatCannotBeWrittenLeavesNoFileAndReportsNothing)
{
    QTemporaryDir dir;
    // The folder "missing" does not exist in the new directory, and the save must not create it.
    const QString path = dir.filePath(QStringLiteral("missing/log.xml"));
    clsMSXML writer;
    writer.AddElement(QStringLiteral("ExportExcel"));
    writer.Save(path);
    // An empty path has no check of its own; the call just has to return.
    writer.Save(QString());
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace wk
