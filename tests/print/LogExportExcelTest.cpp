/*
 * Checks the XML log that LogExportExcel writes: its structure, its sort keys, the data type given
 * to a value, the texts as a reader gets them back, and the naming, replacing and removing of its
 * file. The tests of the contents start a log in a temporary folder, add items made by logItem,
 * save, and compare what readLog parses with what went in, item by item in the same order. Sort
 * keys and data types are checked on static functions alone, without a file. A log must be started
 * before it is saved, as start gives it its path.
 */
#include "print/LogExportExcel.h"
#include "LogTestItems.h"

#include "common/Clock.h"
#include "common/Session.h"
#include "platform/Money.h"
#include "platform/PrivateFiles.h"
#include "support/HostileInputs.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace wk {
namespace {

// The order counts: it is compared as a list with the names readLog collects, so a child that is
// missing, repeated or moved fails the test. A change to the children that the log writes has to
// be made here too.
const QStringList kChildren = {
    QStringLiteral("PosX"),          QStringLiteral("PosY"),       QStringLiteral("datatype"),
    QStringLiteral("value"),         QStringLiteral("FontName"),   QStringLiteral("FontSize"),
    QStringLiteral("FontUnderline"), QStringLiteral("FontBold"),   QStringLiteral("FontItalic"),
    QStringLiteral("Final_Line"),    QStringLiteral("Final_Column"), QStringLiteral("Alignment"),
    QStringLiteral("SortC"),         QStringLiteral("SortL"),
};

// One "R" as read back: its children's names in order and their texts.
struct ReadItem
{
    // The list keeps order and repeats, which the hash cannot: a name met twice would leave just
    // its last text in texts but two entries here.
    QStringList names;
    QHash<QString, QString> texts;
};

// The saved log read back; fails the test when the file is not a log.
std::vector<ReadItem> readLog(const QString &path)
{
    // The checks are EXPECT and not ASSERT because an ASSERT can only return from a void function.
    // Reading therefore goes on after a failure, and callers check the number of items before they
    // index into the result.
    std::vector<ReadItem> items;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    EXPECT_TRUE(xml.readNextStartElement());
    EXPECT_EQ(xml.name(), QLatin1String("ExportExcel"));
    // readNextStartElement gives false both at the end of the parent element and on malformed XML,
    // so the loops stop quietly in either case; hasError after them tells the two apart.
    while (xml.readNextStartElement()) {
        EXPECT_EQ(xml.name(), QLatin1String("R"));
        ReadItem item;
        while (xml.readNextStartElement()) {
            // Attributes and name are taken before readElementText, which moves the reader on to
            // the element's end tag. It also reports an error if it meets a child element, so
            // markup written unescaped in a value does not pass.
            EXPECT_TRUE(xml.attributes().isEmpty());
            const QString name = xml.name().toString();
            item.names << name;
            item.texts.insert(name, xml.readElementText());
        }
        items.push_back(item);
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return items;
}

// The raw bytes show what the XML reader hides, such as a declaration or white space between
// elements. A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Holds a started log in a temporary folder of the test's own, removed with the fixture. Tests
// that need an unstarted log or another path make their own LogExportExcel.
class LogExportExcelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Session::reset();
        // With this separator the data type table expects 07-03-2024 to be a date and 07/03/2024
        // to be plain text; changing it would upset those rows.
        Session::instance().strSeparadorData = QStringLiteral("-");
        ASSERT_TRUE(m_dir.isValid());
        m_log.start(m_dir.filePath(QStringLiteral("log.xml")));
    }
    void TearDown() override
    {
        Session::reset();
        // NewFilePathIsPrivateAndOwnToEachLog stops the clock; it is released here so that it runs
        // again even when that test fails midway.
        Clock::clearFixed();
    }

    std::vector<ReadItem> saveAndRead()
    {
        EXPECT_TRUE(m_log.save());
        return readLog(m_log.filePath());
    }

    QTemporaryDir m_dir;
    LogExportExcel m_log;
};

TEST_F(LogExportExcelTest, EveryItemHoldsTheFourteenChildrenInOrderWithNoDeclarationNorWhitespace)
{
    // The arguments after the text are alignment 1, column 12.5, row 40 and page 3, which come
    // back below as Alignment, PosX, PosY and the two sort keys.
    LogExportExcel::Item styled = logItem(QStringLiteral("Total"), 1, 12.5f, 40, 3);
    styled.fontName = QStringLiteral("Times New Roman");
    styled.fontSize = 12;
    styled.bold = true;
    styled.underline = true;
    m_log.addItem(styled);
    m_log.addItem(logItem(QStringLiteral("1,234.56"), 2));

    const std::vector<ReadItem> items = saveAndRead();

    const QByteArray bytes = fileBytes(m_log.filePath());
    // Beginning with the root element rules out an XML declaration, and the pattern below rules
    // out indentation. That pattern would also match a value made of white space alone, so neither
    // item has one.
    EXPECT_TRUE(bytes.startsWith("<ExportExcel><R><PosX>")) << bytes.left(40).toStdString();
    EXPECT_FALSE(QRegularExpression(QStringLiteral(R"(>\s+<)")).match(QString::fromUtf8(bytes)).hasMatch());
    ASSERT_EQ(items.size(), 2u);
    for (const ReadItem &read : items) {
        EXPECT_EQ(read.names, kChildren);
        EXPECT_EQ(read.texts.value(QStringLiteral("Final_Line")), QStringLiteral("0"));
        EXPECT_EQ(read.texts.value(QStringLiteral("Final_Column")), QStringLiteral("0"));
    }
    const QHash<QString, QString> &first = items[0].texts;
    EXPECT_EQ(first.value(QStringLiteral("PosX")), QStringLiteral("12.5"));
    EXPECT_EQ(first.value(QStringLiteral("PosY")), QStringLiteral("40"));
    EXPECT_EQ(first.value(QStringLiteral("datatype")), QStringLiteral("String"));
    EXPECT_EQ(first.value(QStringLiteral("value")), QStringLiteral("Total"));
    EXPECT_EQ(first.value(QStringLiteral("FontName")), QStringLiteral("Times New Roman"));
    EXPECT_EQ(first.value(QStringLiteral("FontSize")), QStringLiteral("12"));
    EXPECT_EQ(first.value(QStringLiteral("FontUnderline")), QStringLiteral("True"));
    EXPECT_EQ(first.value(QStringLiteral("FontBold")), QStringLiteral("True"));
    EXPECT_EQ(first.value(QStringLiteral("FontItalic")), QStringLiteral("False"));
    EXPECT_EQ(first.value(QStringLiteral("Alignment")), QStringLiteral("1"));
    // The column 12.5 is padded to four whole digits and two decimals. The row key puts the page
    // first, also in four digits: page 3 and row 40 give 0003 followed by 0040.00.
    EXPECT_EQ(first.value(QStringLiteral("SortC")), QStringLiteral("0012.50"));
    EXPECT_EQ(first.value(QStringLiteral("SortL")), QStringLiteral("00030040.00"));
    // The second item is aligned right (2), so its text counts as a number, yet it is written with
    // its thousands comma as it was given.
    EXPECT_EQ(items[1].texts.value(QStringLiteral("datatype")), QStringLiteral("Double"));
    EXPECT_EQ(items[1].texts.value(QStringLiteral("value")), QStringLiteral("1,234.56"));
}

TEST_F(LogExportExcelTest, ADocumentWithNoTextGivesAnEmptyRoot)
{
    // A log without items still has to save and leave a well-formed file: readLog finds the root
    // and nothing inside it.
    EXPECT_TRUE(saveAndRead().empty());
    EXPECT_FALSE(fileBytes(m_log.filePath()).startsWith("<?xml"));
}

TEST_F(LogExportExcelTest, SortKeys)
{
    struct Row
    {
        const char *name;
        float posX;
        int page;
        float posY;
        QString sortC;
        QString sortL;
    };
    // The padding lets the keys be sorted as text: 0012.50 comes before 0100.00, whereas 12.5
    // would come after 100. The widths are minimums, so longer numbers keep their digits: page
    // 10000 with row 5.25 gives 10000 followed by 0005.25, and 12345.678 is rounded to 12345.68.
    const QList<Row> rows = {
        {"half millimetre", 12.5f, 3, 40, QStringLiteral("0012.50"), QStringLiteral("00030040.00")},
        {"whole position", 100, 1, 30, QStringLiteral("0100.00"), QStringLiteral("00010030.00")},
        {"page 10000 is not cut", 0, 10000, 5.25f, QStringLiteral("0000.00"), QStringLiteral("100000005.25")},
        {"long position kept whole", 12345.678f, 1, 0.5f, QStringLiteral("12345.68"), QStringLiteral("00010000.50")},
        {"single precision rounded", 10.1f, 2, 297, QStringLiteral("0010.10"), QStringLiteral("00020297.00")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LogExportExcel::columnKey(row.posX), row.sortC);
        EXPECT_EQ(LogExportExcel::rowKey(row.page, row.posY), row.sortL);
    }
}

TEST_F(LogExportExcelTest, DataTypeByAlignment)
{
    struct Row
    {
        const char *name;
        QVariant value;
        int alignment;
        QString type;
    };
    const QVariant null;
    // Alignment 2 asks just one question: a value that reads as a number is Double, and anything
    // else here is String, dates and nulls included. With the other alignments numbers stay
    // String, which keeps the zeros of 00123; a null gives Null and an existing day gives Date. An
    // empty text is not a null, but a QVariant with a type and no value is.
    const QList<Row> rows = {
        {"amount text right", QStringLiteral("1,234.56"), 2, QStringLiteral("Double")},
        {"amount text left", QStringLiteral("1,234.56"), 0, QStringLiteral("String")},
        {"amount text justified", QStringLiteral("1,234.56"), 3, QStringLiteral("String")},
        {"leading zeros left", QStringLiteral("00123"), 0, QStringLiteral("String")},
        {"leading zeros centred", QStringLiteral("00123"), 1, QStringLiteral("String")},
        {"leading zeros right", QStringLiteral("00123"), 2, QStringLiteral("Double")},
        {"negative right", QStringLiteral(" -12.5 "), 2, QStringLiteral("Double")},
        {"text right", QStringLiteral("Página: 1 / 3"), 2, QStringLiteral("String")},
        {"empty text right", QString(), 2, QStringLiteral("String")},
        {"empty text left", QString(), 0, QStringLiteral("String")},
        {"null left", null, 0, QStringLiteral("Null")},
        {"null right", null, 2, QStringLiteral("String")},
        {"typed null left", QVariant(QMetaType::fromType<QString>()), 0, QStringLiteral("Null")},
        {"shown date left", QStringLiteral("07-03-2024"), 0, QStringLiteral("Date")},
        {"stored date centred", QStringLiteral("2024-03-07"), 1, QStringLiteral("Date")},
        {"shown date right", QStringLiteral("07-03-2024"), 2, QStringLiteral("String")},
        {"no such day", QStringLiteral("31-02-2024"), 0, QStringLiteral("String")},
        {"date with slashes", QStringLiteral("07/03/2024"), 0, QStringLiteral("String")},
        {"date value", QDate(2024, 3, 7), 0, QStringLiteral("Date")},
        {"double right", 12.5, 2, QStringLiteral("Double")},
        {"double left", 12.5, 0, QStringLiteral("String")},
        {"amount right", QVariant::fromValue(Money::fromText(QStringLiteral("7.5"))), 2, QStringLiteral("Double")},
        {"boolean right", true, 2, QStringLiteral("Double")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(LogExportExcel::dataType(row.value, row.alignment), row.type);
    }
}

TEST_F(LogExportExcelTest, ValuesAreWrittenAsPrinted)
{
    struct Row
    {
        const char *name;
        QVariant value;
        int alignment;
        QString datatype;
        QString text;
    };
    // The sum 0.1 + 0.2 is held as 0.30000000000000004 and has to be written as 0.3. The amount is
    // written without a thousands separator, and a null leaves its value element empty.
    QList<Row> rows = {
        {"null", QVariant(), 0, QStringLiteral("Null"), QString()},
        {"double", 0.1 + 0.2, 2, QStringLiteral("Double"), QStringLiteral("0.3")},
        {"amount", QVariant::fromValue(Money::fromText(QStringLiteral("-1234.5"))), 2, QStringLiteral("Double"),
         QStringLiteral("-1234.5")},
        {"text with line break", QStringLiteral("linha 1\nlinha 2"), 0, QStringLiteral("String"),
         QStringLiteral("linha 1\nlinha 2")},
    };
    // These expect String at alignment 0 and an unchanged text, so an input added to hostileInputs
    // must not read as a date and may hold only characters that XML allows.
    for (const HostileInput &input : hostileInputs())
        rows.append({input.name, input.text, 0, QStringLiteral("String"), input.text});
    for (const Row &row : rows)
        m_log.addItem(logItem(row.value, row.alignment));

    const std::vector<ReadItem> items = saveAndRead();

    // Stops the test when the counts differ, as the loop takes item i to be row i and would
    // otherwise read past the end.
    ASSERT_EQ(items.size(), size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        EXPECT_EQ(items[size_t(i)].texts.value(QStringLiteral("datatype")), rows[i].datatype);
        EXPECT_EQ(items[size_t(i)].texts.value(QStringLiteral("value")), rows[i].text);
    }
}

TEST_F(LogExportExcelTest, TextsReadBackAsWrittenByAnyXmlReader)
{
    struct Row
    {
        const char *name;
        QString text;
        QString readBack; // the text less what XML cannot hold
    };
    // XML readers turn a bare carriage return, or one before a line feed, into a line feed, so the
    // carriage returns survive only if written as character references. Control characters 01, 0B
    // and 1F, unpaired surrogates, FFFE and FFFF are dropped, while 7F, FFFD and a proper
    // surrogate pair stay. The control character literals are split because a hex escape takes in
    // all hex digits that follow, such as the b after 01. The last row repeats 5 characters 60
    // times.
    QList<Row> rows = {
        {"end of a character data section", QStringLiteral("a]]>b"), QStringLiteral("a]]>b")},
        {"an entity written literally", QStringLiteral("&amp;"), QStringLiteral("&amp;")},
        {"markup", QStringLiteral("<R><value>x</value></R>"), QStringLiteral("<R><value>x</value></R>")},
        {"quotes", QStringLiteral("\"Lda.\" 'SA'"), QStringLiteral("\"Lda.\" 'SA'")},
        {"tab, line feed and carriage returns", QStringLiteral("a\tb\nc\rd\r\ne"), QStringLiteral("a\tb\nc\rd\r\ne")},
        {"control characters XML cannot hold", QStringLiteral("a\x01" "b\x0b" "c\x1f" "d\x7f"),
         QStringLiteral("abcd\x7f")},
        {"lone surrogates", QStringLiteral("a") + QChar(0xD800) + u'b' + QChar(0xDC00), QStringLiteral("ab")},
        {"non-characters", QStringLiteral("a\uFFFEb\uFFFFc\uFFFD"), QStringLiteral("abc\uFFFD")},
        {"beyond the basic plane", QStringLiteral("navio \U0001F6A2"), QStringLiteral("navio \U0001F6A2")},
        {"greek", QStringLiteral("Ωμέγα Ναυτιλιακή"), QStringLiteral("Ωμέγα Ναυτιλιακή")},
        {"chinese", QStringLiteral("船舶代理有限公司"), QStringLiteral("船舶代理有限公司")},
        {"300 characters", QStringLiteral("Çé<&>").repeated(60), QStringLiteral("Çé<&>").repeated(60)},
    };
    for (const HostileInput &input : hostileInputs())
        rows.append({input.name, input.text, input.text});
    for (const Row &row : rows) {
        // The same text goes into the value and the font name, so that both are shown to be
        // escaped and filtered alike.
        LogExportExcel::Item logged = logItem(row.text);
        logged.fontName = row.text;
        m_log.addItem(logged);
    }

    const std::vector<ReadItem> items = saveAndRead();

    ASSERT_EQ(items.size(), size_t(rows.size()));
    for (qsizetype i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        // Markup inside a text must stay text: had it been written as elements, the names would no
        // longer be the fourteen.
        EXPECT_EQ(items[size_t(i)].names, kChildren);
        EXPECT_EQ(items[size_t(i)].texts.value(QStringLiteral("value")), rows[i].readBack);
        EXPECT_EQ(items[size_t(i)].texts.value(QStringLiteral("FontName")), rows[i].readBack);
    }
}

TEST_F(LogExportExcelTest, NewFilePathIsPrivateAndOwnToEachLog)
{
    // With the clock stopped the time cannot tell the two paths apart, so something else in the
    // name must. The fixed 9:05:07 appears in the name as 9_57, its minute and second without
    // leading zeros.
    Clock::setFixed(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 7)));
    const QString first = LogExportExcel::newFilePath();
    const QString second = LogExportExcel::newFilePath();

    EXPECT_NE(first, second);
    for (const QString &path : {first, second}) {
        SCOPED_TRACE(path.toStdString());
        const QFileInfo info(path);
        EXPECT_EQ(info.absolutePath(), QDir(PrivateFiles::temporaryFolder()).absolutePath());
        EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^WKelmNavlor9_57_\d+_\d+\.xml$)"))
                        .match(info.fileName())
                        .hasMatch());
    }
}

TEST_F(LogExportExcelTest, SaveReplacesTheFileAndRemoveFileDeletesIt)
{
    LogExportExcel log;
    log.start(LogExportExcel::newFilePath());
    log.addItem(logItem(QStringLiteral("primeiro")));
    ASSERT_TRUE(log.save());
    // The mask keeps the read bits of group and others; zero means that neither may read the log.
    EXPECT_EQ(QFileInfo(log.filePath()).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);

    // Starting again on the same path must drop the items added before: the file then holds
    // "segundo" alone, neither joined to "primeiro" nor appended after it.
    log.start(log.filePath());
    log.addItem(logItem(QStringLiteral("segundo")));
    ASSERT_TRUE(log.save());
    const std::vector<ReadItem> items = readLog(log.filePath());
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].texts.value(QStringLiteral("value")), QStringLiteral("segundo"));

    log.removeFile();
    EXPECT_FALSE(QFile::exists(log.filePath()));
}

TEST_F(LogExportExcelTest, ASaveThatCannotBeWrittenLeavesNoFile)
{
    LogExportExcel log;
    log.addItem(logItem(QStringLiteral("x")));
    EXPECT_FALSE(log.save()); // never started: no path

    // The folder "missing" is not made by the test, so the file cannot be created and save has to
    // return false.
    log.start(m_dir.filePath(QStringLiteral("missing/log.xml")));
    EXPECT_FALSE(log.save());
    EXPECT_FALSE(QFile::exists(log.filePath()));
}

} // namespace
} // namespace wk
