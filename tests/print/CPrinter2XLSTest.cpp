/*
 * Turns print logs into spreadsheets and reads the cells back. Most tests place items in a log,
 * save it, convert it and open the result, while the tests of the XML reader write the log's bytes
 * themselves. An item's page and height decide its row and its horizontal position decides its
 * column, so the expected cells follow from the coordinates. Failures come back from the converter
 * as a number and a message, which a later successful conversion must clear.
 */
#include "print/CPrinter2XLS.h"
#include "LogTestItems.h"

#include "common/Session.h"
#include "data/XlsxSheet.h"
#include "data/ZipArchive.h"
#include "print/LogExportExcel.h"
#include "support/HostileInputs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wk {
namespace {

class CPrinter2XLSTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The session is shared by the whole process, so it is reset before and after each test.
        // The date separator is set because the dates test writes its text as "07-03-2024".
        Session::reset();
        Session::instance().strSeparadorData = QStringLiteral("-");
        ASSERT_TRUE(m_dir.isValid());
        m_log.start(m_dir.filePath(QStringLiteral("log.xml")));
    }
    void TearDown() override { Session::reset(); }

    // Saves the log, converts it and reads the sheet back.
    void convert()
    {
        // A failed ASSERT here leaves only this helper, not the test that called it, so the test's
        // own checks still run and may fail too.
        ASSERT_TRUE(m_log.save());
        m_converter.Converte(m_log.filePath(), m_target);
        ASSERT_EQ(m_converter.LastErrorNum(), 0) << m_converter.LastErrorMessage().toStdString();
        ErrorInfo error;
        ASSERT_TRUE(m_sheet.open(m_target, &error)) << error.description().toStdString();
    }

    void writeLog(const QByteArray &content)
    {
        // Opening for writing alone empties an existing file, so the content replaces the earlier
        // log. The file is flushed and closed as `file` goes out of scope, before the converter
        // reads it.
        QFile file(m_log.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Must stay declared before m_target, whose initialiser asks it for a path. Members are built
    // in the order of declaration.
    QTemporaryDir m_dir;
    LogExportExcel m_log;
    const QString m_target = m_dir.filePath(QStringLiteral("listagem.xlsx"));
    CPrinter2XLS m_converter;
    XlsxSheet m_sheet;
};

// The arguments after the value are its type, horizontal position, height and page. Type 2 makes a
// number of the text: "00123" becomes 123, but stays "00123" with type 0.
TEST_F(CPrinter2XLSTest, RowsByPageAndHeightColumnsByPositionNumbersAsNumbers)
{
    // Placed out of order: the sheet follows the keys, not the placing.
    m_log.addItem(logItem(QStringLiteral("2,000.00"), 2, 120, 50, 2));
    m_log.addItem(logItem(QStringLiteral("00123"), 0, 10, 50, 2));
    m_log.addItem(logItem(QStringLiteral("1,234.56"), 2, 120, 30));
    m_log.addItem(logItem(QStringLiteral("Cliente"), 0, 10, 30));
    m_log.addItem(logItem(QStringLiteral("Total"), 0, 60, 9.5f));
    // Pages 9999 and 10000 check that pages sort as numbers, since as plain text "10000" would
    // come before "9999". Heights 9.5 and 30 on the first page check the same for lines.
    m_log.addItem(logItem(-7.25, 2, 120, 20, 10000));
    m_log.addItem(logItem(QStringLiteral("00123"), 2, 60, 20, 9999));
    m_log.addItem(logItem(QVariant(), 0, 10, 20, 9999));

    convert();

    // Columns are the positions 10, 60 and 120. Rows are the heights 9.5 and 30 of the first page,
    // then one row each for pages 2, 9999 and 10000. The item without a value leaves its cell
    // empty.
    const QList<QStringList> expected = {
        {QString(), QStringLiteral("Total"), QString()},
        {QStringLiteral("Cliente"), QString(), QStringLiteral("1234.56")},
        {QStringLiteral("00123"), QString(), QStringLiteral("2000")},
        {QString(), QStringLiteral("123"), QString()},
        {QString(), QString(), QStringLiteral("-7.25")},
    };
    for (int row = 0; row < expected.size(); ++row)
        for (int column = 0; column < 3; ++column) {
            SCOPED_TRACE(testing::Message() << "row " << row + 1 << ", column " << column + 1);
            EXPECT_EQ(m_sheet.cell(row + 1, column + 1), expected[row][column]);
        }
    // One row and one column past the expected block are empty, so nothing was added beyond it.
    EXPECT_EQ(m_sheet.cell(6, 1), QString());
    EXPECT_EQ(m_sheet.cell(1, 4), QString());
}

// The displayed form and the year-first form of one date must give the same day number, not text.
// Bold, italic and underline are each put on a different item.
TEST_F(CPrinter2XLSTest, DatesBecomeDatesShownDayFirstAndStylesAreKept)
{
    LogExportExcel::Item shown = logItem(QStringLiteral("07-03-2024"), 0, 10, 10);
    shown.bold = true;
    m_log.addItem(shown);
    LogExportExcel::Item stored = logItem(QStringLiteral("2024-03-07"), 0, 10, 20);
    stored.italic = true;
    m_log.addItem(stored);
    LogExportExcel::Item text = logItem(QStringLiteral("sublinhado"), 0, 10, 30);
    text.underline = true;
    m_log.addItem(text);

    convert();

    // 1 January 2024 is day 45292. The 31 days of January, 29 of February and 6 of March bring it
    // to 45358.
    EXPECT_EQ(m_sheet.cell(1, 1), QStringLiteral("45358")); // 7 March 2024 as the sheet counts days
    EXPECT_EQ(m_sheet.cell(2, 1), QStringLiteral("45358"));
    EXPECT_EQ(m_sheet.cell(3, 1), QStringLiteral("sublinhado"));
    QByteArray styles;
    // Styles are looked up in the workbook's own XML, because cell() gives only the values.
    ASSERT_TRUE(ZipArchive::readEntry(m_target, QStringLiteral("xl/styles.xml"), &styles, 1 << 20));
    EXPECT_TRUE(styles.contains("formatCode=\"dd-mm-yyyy\""));
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(styles.contains("<i/>"));
    EXPECT_TRUE(styles.contains("<u/>"));
}

TEST_F(CPrinter2XLSTest, HostileTextsArriveUnchangedAndTheLaterOfTwoItemsInACellStays)
{
    // The height is raised before it is used, so the texts stand at 15, 20, 25 and so on, each in
    // its own row. They must stay above the pair at 200, which holds for up to 37 texts: the last
    // is then at 195.
    float y = 10;
    for (const QString &text : hostileTexts())
        m_log.addItem(logItem(text, 0, 10, y += 5));
    m_log.addItem(logItem(QStringLiteral("primeiro"), 0, 10, 200));
    // Same page, height and position as the item before it, so both claim one cell and the later
    // one wins.
    m_log.addItem(logItem(QStringLiteral("segundo"), 0, 10, 200));

    convert();

    for (int i = 0; i < hostileTexts().size(); ++i) {
        // The names come from hostileInputs() by the same index, so the two lists must run in
        // parallel.
        SCOPED_TRACE(hostileInputs().at(i).name);
        EXPECT_EQ(m_sheet.cell(i + 1, 1), hostileTexts().at(i));
    }
    EXPECT_EQ(m_sheet.cell(int(hostileTexts().size()) + 1, 1), QStringLiteral("segundo"));
}

// The log is started in SetUp() but gets no items. That is a valid log, and the conversion must
// succeed.
TEST_F(CPrinter2XLSTest, AnEmptyLogGivesAnEmptySheet)
{
    convert();
    EXPECT_EQ(m_sheet.cell(1, 1), QString());
}

// The children of an R may come in any order. SortL 00010020.00 is page 1, height 20, and with
// SortC 0010.00 it becomes the second row of the first column.
TEST_F(CPrinter2XLSTest, ReferencesAndLineEndsAreReadAsInAnyXml)
{
    writeLog("<ExportExcel>"
             "<R><value>&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#xe7;&#x8239;&#128674;</value>"
             "<SortC>0010.00</SortC><SortL>00010010.00</SortL></R>"
             "<R><SortL>00010020.00</SortL><SortC>0010.00</SortC><value>a\r\nb\rc\td</value></R>"
             "<R><datatype>Double</datatype><value>1,234.5</value><FontBold>True</FontBold>"
             "<SortC>0020.00</SortC><SortL>00010020.00</SortL></R>"
             "<R><value/><SortC>0020.00</SortC><SortL>00010010.00</SortL></R>"
             "<R><value>Ωμέγα 船</value><SortC>0010.00</SortC><SortL>00010030.00</SortL></R>"
             "</ExportExcel>");

    // convert() is not used because it saves m_log first, which would overwrite the XML written
    // above.
    m_converter.Converte(m_log.filePath(), m_target);

    ASSERT_EQ(m_converter.LastErrorNum(), 0) << m_converter.LastErrorMessage().toStdString();
    ErrorInfo error;
    ASSERT_TRUE(m_sheet.open(m_target, &error)) << error.description().toStdString();
    // The decimal reference 128674 is U+1F6A2, which is beyond 16 bits and takes two units in a
    // QString.
    EXPECT_EQ(m_sheet.cell(1, 1), QStringLiteral("&<>\"'ABç船\U0001F6A2"));
    EXPECT_EQ(m_sheet.cell(1, 2), QString());
    // XML reads both "\r\n" and a lone "\r" as "\n", while the tab stays as it is.
    EXPECT_EQ(m_sheet.cell(2, 1), QStringLiteral("a\nb\nc\td"));
    EXPECT_EQ(m_sheet.cell(2, 2), QStringLiteral("1234.5"));
    EXPECT_EQ(m_sheet.cell(3, 1), QStringLiteral("Ωμέγα 船"));
}

// The rows give 53 for a log that does not exist, 31 for one not in the program's own form and 70
// for a target that cannot be written. The form is stricter than XML: a declaration, a comment or
// whitespace between elements is refused.
TEST_F(CPrinter2XLSTest, FailuresAreReportedNotThrown)
{
    struct Row
    {
        const char *name;
        std::optional<QByteArray> log; // nothing: no log file
        QString target;
        int error;
        QString message;
    };
    const QString log = m_log.filePath();
    const QString unwritable = m_dir.filePath(QStringLiteral("missing/listagem.xlsx"));
    // The line number is put in before the path is added, so a "%1" in the path could not be
    // replaced by mistake.
    const auto invalid = [&log](int line) {
        return QStringLiteral("O ficheiro da listagem a exportar não é válido (linha %1): ").arg(line) + log;
    };
    // A log other than in the form the program writes it.
    const auto logOf = [](const QByteArray &children) -> QByteArray {
        return "<ExportExcel><R>" + children + "</R></ExportExcel>";
    };
    // The control character row splits its literal after \x01, as the "b" would otherwise be read
    // as one more hex digit. The bytes ED A0 80 would decode to U+D800, half of a surrogate pair,
    // which UTF-8 does not allow.
    const QList<Row> rows = {
        {"no log", std::nullopt, m_target, 53, QStringLiteral("O ficheiro da listagem a exportar não existe: ") + log},
        {"cut short", QByteArray("<ExportExcel><R><PosX>1</PosX>"), m_target, 31, invalid(1)},
        {"not a log", QByteArray("<Outro/>"), m_target, 31, invalid(1)},
        {"not XML", QByteArray("PK\x03\x04 binary"), m_target, 31, invalid(1)},
        {"empty file", QByteArray(""), m_target, 31, invalid(1)},
        {"declaration", QByteArray("<?xml version=\"1.0\"?><ExportExcel/>"), m_target, 31, invalid(1)},
        {"whitespace between elements", QByteArray("<ExportExcel>\n<R></R></ExportExcel>"), m_target, 31,
         invalid(1)},
        {"comment", QByteArray("<ExportExcel><!-- R --></ExportExcel>"), m_target, 31, invalid(1)},
        {"another element in the root", QByteArray("<ExportExcel><Outro/></ExportExcel>"), m_target, 31,
         invalid(1)},
        {"text after the root", QByteArray("<ExportExcel/>x"), m_target, 31, invalid(1)},
        {"unknown child", logOf("<Cor>azul</Cor>"), m_target, 31, invalid(1)},
        {"attribute", logOf("<value x=\"1\">a</value>"), m_target, 31, invalid(1)},
        {"nested element", logOf("<value><b>a</b></value>"), m_target, 31, invalid(1)},
        {"mismatched end", logOf("<value>a</PosX>"), m_target, 31, invalid(1)},
        {"unknown entity on line 2", logOf("<value>a\nb&nbsp;</value>"), m_target, 31, invalid(2)},
        {"bare ampersand", logOf("<value>a & b</value>"), m_target, 31, invalid(1)},
        {"end of a character data section", logOf("<value>a]]>b</value>"), m_target, 31, invalid(1)},
        {"control character", logOf("<value>a\x01" "b</value>"), m_target, 31, invalid(1)},
        {"reference to a control character", logOf("<value>&#1;</value>"), m_target, 31, invalid(1)},
        {"reference past Unicode", logOf("<value>&#x110000;</value>"), m_target, 31, invalid(1)},
        {"empty reference", logOf("<value>&#;</value>"), m_target, 31, invalid(1)},
        {"broken UTF-8", logOf("<value>\xC3\x28</value>"), m_target, 31, invalid(1)},
        {"surrogate in UTF-8", logOf("<value>\xED\xA0\x80</value>"), m_target, 31, invalid(1)},
        {"unwritable target", QByteArray("<ExportExcel/>"), unwritable, 70,
         QStringLiteral("Não foi possível gravar a folha de cálculo: ") + unwritable},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // The log of the previous row is still there and would hide the missing one in "no log".
        QFile::remove(log);
        if (row.log)
            writeLog(*row.log);
        CPrinter2XLS converter;
        converter.Converte(log, row.target);
        EXPECT_EQ(converter.LastErrorNum(), row.error);
        EXPECT_EQ(converter.LastErrorMessage(), row.message);
        // A refused log must leave no target behind, not even a partial one.
        EXPECT_FALSE(QFile::exists(row.target));

        // A later conversion that succeeds clears the error.
        writeLog("<ExportExcel/>");
        // Goes to m_target even in the row whose own target cannot be written, so that this
        // conversion can succeed.
        converter.Converte(log, m_target);
        EXPECT_EQ(converter.LastErrorNum(), 0);
        EXPECT_EQ(converter.LastErrorMessage(), QString());
        // Most rows use this same target, and the next one checks that it does not exist.
        QFile::remove(m_target);
    }
}

} // namespace
} // namespace wk
