#include "print/CPrinter2XLS.h"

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

LogExportExcel::Item item(const QVariant &value, int alignment, float posX, float posY, int page = 1)
{
    LogExportExcel::Item result;
    result.value = value;
    result.alignment = alignment;
    result.posX = posX;
    result.posY = posY;
    result.page = page;
    result.fontName = QStringLiteral("Arial");
    result.fontSize = 10;
    return result;
}

class CPrinter2XLSTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Session::reset();
        Session::instance().strSeparadorData = QStringLiteral("-");
        ASSERT_TRUE(m_dir.isValid());
        m_log.start(m_dir.filePath(QStringLiteral("log.xml")));
    }
    void TearDown() override { Session::reset(); }

    // Saves the log, converts it and reads the sheet back.
    void convert()
    {
        ASSERT_TRUE(m_log.save());
        m_converter.Converte(m_log.filePath(), m_target);
        ASSERT_EQ(m_converter.LastErrorNum(), 0) << m_converter.LastErrorMessage().toStdString();
        ErrorInfo error;
        ASSERT_TRUE(m_sheet.open(m_target, &error)) << error.description().toStdString();
    }

    void writeLog(const QByteArray &content)
    {
        QFile file(m_log.filePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir m_dir;
    LogExportExcel m_log;
    const QString m_target = m_dir.filePath(QStringLiteral("listagem.xlsx"));
    CPrinter2XLS m_converter;
    XlsxSheet m_sheet;
};

TEST_F(CPrinter2XLSTest, RowsByPageAndHeightColumnsByPositionNumbersAsNumbers)
{
    // Placed out of order: the sheet follows the keys, not the placing.
    m_log.addItem(item(QStringLiteral("2,000.00"), 2, 120, 50, 2));
    m_log.addItem(item(QStringLiteral("00123"), 0, 10, 50, 2));
    m_log.addItem(item(QStringLiteral("1,234.56"), 2, 120, 30));
    m_log.addItem(item(QStringLiteral("Cliente"), 0, 10, 30));
    m_log.addItem(item(QStringLiteral("Total"), 0, 60, 9.5f));
    m_log.addItem(item(-7.25, 2, 120, 20, 10000));
    m_log.addItem(item(QStringLiteral("00123"), 2, 60, 20, 9999));
    m_log.addItem(item(QVariant(), 0, 10, 20, 9999));

    convert();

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
    EXPECT_EQ(m_sheet.cell(6, 1), QString());
    EXPECT_EQ(m_sheet.cell(1, 4), QString());
}

TEST_F(CPrinter2XLSTest, DatesBecomeDatesShownDayFirstAndStylesAreKept)
{
    LogExportExcel::Item shown = item(QStringLiteral("07-03-2024"), 0, 10, 10);
    shown.bold = true;
    m_log.addItem(shown);
    LogExportExcel::Item stored = item(QStringLiteral("2024-03-07"), 0, 10, 20);
    stored.italic = true;
    m_log.addItem(stored);
    LogExportExcel::Item text = item(QStringLiteral("sublinhado"), 0, 10, 30);
    text.underline = true;
    m_log.addItem(text);

    convert();

    EXPECT_EQ(m_sheet.cell(1, 1), QStringLiteral("45358")); // 7 March 2024 as the sheet counts days
    EXPECT_EQ(m_sheet.cell(2, 1), QStringLiteral("45358"));
    EXPECT_EQ(m_sheet.cell(3, 1), QStringLiteral("sublinhado"));
    QByteArray styles;
    ASSERT_TRUE(ZipArchive::readEntry(m_target, QStringLiteral("xl/styles.xml"), &styles, 1 << 20));
    EXPECT_TRUE(styles.contains("formatCode=\"dd-mm-yyyy\""));
    EXPECT_TRUE(styles.contains("<b/>"));
    EXPECT_TRUE(styles.contains("<i/>"));
    EXPECT_TRUE(styles.contains("<u/>"));
}

TEST_F(CPrinter2XLSTest, HostileTextsArriveUnchangedAndTheLaterOfTwoItemsInACellStays)
{
    float y = 10;
    for (const QString &text : hostileTexts())
        m_log.addItem(item(text, 0, 10, y += 5));
    m_log.addItem(item(QStringLiteral("primeiro"), 0, 10, 200));
    m_log.addItem(item(QStringLiteral("segundo"), 0, 10, 200));

    convert();

    for (int i = 0; i < hostileTexts().size(); ++i) {
        SCOPED_TRACE(hostileInputs().at(i).name);
        EXPECT_EQ(m_sheet.cell(i + 1, 1), hostileTexts().at(i));
    }
    EXPECT_EQ(m_sheet.cell(int(hostileTexts().size()) + 1, 1), QStringLiteral("segundo"));
}

TEST_F(CPrinter2XLSTest, AnEmptyLogGivesAnEmptySheet)
{
    convert();
    EXPECT_EQ(m_sheet.cell(1, 1), QString());
}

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
    const QList<Row> rows = {
        {"no log", std::nullopt, m_target, 53, QStringLiteral("O ficheiro da listagem a exportar não existe: ") + log},
        {"cut short", QByteArray("<ExportExcel><R><PosX>1</PosX>"), m_target, 31,
         QStringLiteral("O ficheiro da listagem a exportar não é válido (linha 1): ") + log},
        {"not a log", QByteArray("<Outro/>"), m_target, 31,
         QStringLiteral("O ficheiro da listagem a exportar não é válido (linha 1): ") + log},
        {"not XML", QByteArray("PK\x03\x04 binary"), m_target, 31,
         QStringLiteral("O ficheiro da listagem a exportar não é válido (linha 1): ") + log},
        {"unwritable target", QByteArray("<ExportExcel/>"), unwritable, 70,
         QStringLiteral("Não foi possível gravar a folha de cálculo: ") + unwritable},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QFile::remove(log);
        if (row.log)
            writeLog(*row.log);
        CPrinter2XLS converter;
        converter.Converte(log, row.target);
        EXPECT_EQ(converter.LastErrorNum(), row.error);
        EXPECT_EQ(converter.LastErrorMessage(), row.message);
        EXPECT_FALSE(QFile::exists(row.target));

        // A later conversion that succeeds clears the error.
        writeLog("<ExportExcel/>");
        converter.Converte(log, m_target);
        EXPECT_EQ(converter.LastErrorNum(), 0);
        EXPECT_EQ(converter.LastErrorMessage(), QString());
        QFile::remove(m_target);
    }
}

} // namespace
} // namespace wk
