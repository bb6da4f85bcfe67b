// The print control's delivery: the PDF (read back with pdftotext), printing
// on a private CUPS queue, and a workstation without printers.
#include "print/PrintControl.h"
#include "support/ExternalTools.h"

#include "platform/PrivateFiles.h"
#include "platform/SettingsStore.h"
#include "support/CupsTestServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace wk {
namespace {

// Checks what a print control delivers by reading the result back with outside tools instead of
// inspecting the control. One shared three-page document is built first, then written as a PDF or
// sent to a print queue, and its text is split into pages for comparison. The fixtures stack: a
// scratch folder comes first, and the queue tests add a print server on top of it. Printer choice
// also depends on state outside the control, namely the selected server and a stored setting, so
// the tests that change these act on them again at their end.
QStringList pdfPages(const QString &path)
{
    QStringList pages = test::pdfText(path).split(u'\f');
    // pdftotext ends pages with a form feed, so three pages split into four pieces, the last one
    // empty. Just one piece is dropped, so a blank final page still counts.
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

QString pdfInfo(const QString &path)
{
    QProcess tool;
    // With a page range pdfinfo prints a size line per page, such as "Page 2 size:", which the
    // paper checks match on. Without it there would be a single line for the first page.
    tool.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                           QStringLiteral("99"), path});
    tool.waitForFinished(30000);
    return QString::fromUtf8(tool.readAllStandardOutput());
}

// A document of three pages, the second landscape, with Greek and Chinese
// text, numbered afterwards through overlays.
void threePages(PrintControl &control)
{
    control.setMarginLeft(368);
    control.setMarginTop(368);
    control.setDocName(QStringLiteral("Relação de Navios"));
    control.startDoc();
    control.setFont(PrintFont{QStringLiteral("Arial"), 11});
    control.paragraph(QStringLiteral("Manifesto de carga"));
    control.paragraph(QStringLiteral("Ωμέγα φορτίο"));
    // The orientation has to be set before newPage, because the page being started takes it. Page
    // 1 therefore stays portrait, and the return to 0 below applies to page 3.
    control.setOrientation(1);
    control.newPage();
    control.paragraph(QStringLiteral("货物清单 船"));
    control.setOrientation(0);
    control.newPage();
    control.paragraph(QStringLiteral("O'Neil 50% a_b ../x:y"));
    control.endDoc();
    for (int i = 1; i <= 3; ++i) {
        control.startOverlay(i);
        control.setTextAlign(PrintControl::RightMiddle);
        // The height is read from the page itself, so the number sits 800 twips above the bottom
        // on both papers: roughly 16040 down on portrait A4 and 11100 on the landscape page.
        control.textBox(QStringLiteral("Página: %1 / 3").arg(i), 5000, control.page(i).paper.height() - 800, 4000, 300);
        control.endOverlay();
    }
}

class ScratchTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QString root = PrivateFiles::temporaryFolder();
        ASSERT_FALSE(root.isEmpty());
        // QTemporaryDir replaces the X's with random characters and deletes the folder when the
        // fixture is destroyed, so files written by one test never meet those of another.
        dir = std::make_unique<QTemporaryDir>(root + QStringLiteral("/pdf-XXXXXX"));
        ASSERT_TRUE(dir->isValid());
    }
    std::unique_ptr<QTemporaryDir> dir;
};

using PrintControlPdfTest = ScratchTest;

TEST_F(PrintControlPdfTest, APageForEachPageAtItsPaperWithRealText)
{
    PrintControl control;
    threePages(control);
    const QString path = dir->filePath(QStringLiteral("Relação.pdf"));
    ASSERT_TRUE(control.writePdf(path)) << control.lastError().toStdString();
    const QStringList pages = pdfPages(path);
    // Fatal on a mismatch, since the lines below index three pages.
    ASSERT_EQ(pages.size(), 3);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Manifesto de carga")));
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Ωμέγα φορτίο")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("货物清单")));
    EXPECT_TRUE(pages[2].contains(QStringLiteral("O'Neil 50% a_b ../x:y")));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Página: %1 / 3").arg(i + 1)));
    }
    // Fonts as asked, Chinese through the fallback face, all embedded.
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {path});
    fonts.waitForFinished(30000);
    const QString fontList = QString::fromUtf8(fonts.readAllStandardOutput());
    // Arial is requested, and the font expected in the file is its metric-compatible substitute,
    // Liberation Sans.
    EXPECT_TRUE(fontList.contains(QStringLiteral("LiberationSans"))) << fontList.toStdString();
    EXPECT_TRUE(fontList.contains(QStringLiteral("DroidSansFallback"))) << fontList.toStdString();
    const QString info = pdfInfo(path);
    // A4 is 595 by 842 points, with optional decimals on the width. The landscape page below must
    // show the two swapped.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +1 size: +595(\\.\\d+)? x 842"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page +2 size: +842(\\.\\d+)? x 595"))))
        << info.toStdString();
}

// One control goes through two failures and then a success, which shows that lastError is replaced
// by the newer reason and emptied once a write succeeds.
TEST_F(PrintControlPdfTest, FailuresAnswerFalseWithTheReason)
{
    PrintControl control;
    EXPECT_FALSE(control.writePdf(dir->filePath(QStringLiteral("empty.pdf"))));
    EXPECT_EQ(control.lastError(), QStringLiteral("O documento não tem páginas."));
    threePages(control);
    const QString nowhere = dir->filePath(QStringLiteral("no/such/folder/x.pdf"));
    EXPECT_FALSE(control.writePdf(nowhere));
    EXPECT_EQ(control.lastError(), QStringLiteral("Não foi possível escrever o ficheiro \"%1\".").arg(nowhere));
    EXPECT_TRUE(control.writePdf(dir->filePath(QStringLiteral("ok.pdf"))));
    EXPECT_TRUE(control.lastError().isEmpty());
}

using PrintControlNoPrinterTest = ScratchTest;

TEST_F(PrintControlNoPrinterTest, WithoutAnyPrinterPrintingFailsAndThePdfStillWorks)
{
    // A server that is not there: the workstation has no printer at all.
    CupsTestServer::useServer(dir->filePath(QStringLiteral("none.sock")));
    PrintControl control;
    EXPECT_EQ(control.effectivePrinterName(), QString());
    EXPECT_EQ(control.deviceCount(), 0);
    EXPECT_EQ(control.deviceNameAt(0), QString());
    threePages(control);
    EXPECT_FALSE(control.printDoc());
    EXPECT_EQ(control.lastError(), QStringLiteral("Não há nenhuma impressora instalada."));
    EXPECT_TRUE(control.writePdf(dir->filePath(QStringLiteral("still.pdf")))) << control.lastError().toStdString();
    // Just EXPECT checks stand between the two useServer calls, so a failed one does not leave the
    // test before this line.
    CupsTestServer::useServer(QString());
}

class PrintControlPrinterTest : public ScratchTest
{
protected:
    void SetUp() override
    {
        ScratchTest::SetUp();
        if (!cups.start()) {
            // A stated skip reason marks the test as skipped; a start that fails without one
            // counts as a real failure.
            if (!cups.skipReason().isEmpty())
                GTEST_SKIP() << cups.skipReason().toStdString();
            FAIL() << cups.error().toStdString();
        }
    }
    CupsTestServer cups;
};

TEST_F(PrintControlPrinterTest, TheQueueIsThePrinterByTheRule)
{
    PrintControl control;
    EXPECT_EQ(control.deviceCount(), 1);
    EXPECT_EQ(control.deviceNameAt(0), CupsTestServer::queueName());
    EXPECT_EQ(control.deviceNameAt(1), QString());
    // The system's default, then the program's own printer while it is
    // installed, then the device name.
    EXPECT_EQ(control.effectivePrinterName(), CupsTestServer::queueName());
    // This names a printer that is not installed, so the system's default must still be the
    // answer.
    ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("Impressoras"),
                                        QStringLiteral("Padrao"), QStringLiteral("Escritório")));
    EXPECT_EQ(control.effectivePrinterName(), CupsTestServer::queueName());
    ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("Impressoras"),
                                        QStringLiteral("Padrao"), CupsTestServer::queueName()));
    EXPECT_EQ(control.effectivePrinterName(), CupsTestServer::queueName());
    // The device name wins even though no such printer exists. The name is not checked here;
    // printDoc is what refuses it, with the message below.
    control.setDeviceName(QStringLiteral("Armazém"));
    EXPECT_EQ(control.effectivePrinterName(), QStringLiteral("Armazém"));
    threePages(control);
    EXPECT_FALSE(control.printDoc());
    EXPECT_EQ(control.lastError(), QStringLiteral("A impressora \"Armazém\" não existe."));
    // The setting is held in the store, not in the control, so it would outlast this test if left.
    SettingsStore::removeValue(SettingsStore::kProgramArea, QStringLiteral("Impressoras"), QStringLiteral("Padrao"));
}

TEST_F(PrintControlPrinterTest, APrintedDocumentReachesTheQueuesFileInItsCopies)
{
    PrintControl control;
    threePages(control);
    struct Row
    {
        const char *name;
        int copies;
    };
    for (const Row &row : {Row{"one copy", 1}, Row{"two copies", 2}}) {
        SCOPED_TRACE(row.name);
        // Emptied before each row, so that the wait below cannot pick up the output of the row
        // before.
        cups.clearOutput();
        ASSERT_TRUE(control.printDoc(false, row.copies)) << control.lastError().toStdString();
        const QString output = cups.waitForOutput();
        ASSERT_FALSE(output.isEmpty()) << cups.error().toStdString();
        const QStringList pages = pdfPages(output);
        // Copies arrive as repeated pages in one file: two copies give 3 * 2 = 6.
        ASSERT_EQ(pages.size(), 3 * row.copies);
        for (int copy = 0; copy < row.copies; ++copy) {
            // The copies must be collated. For copy 1 the indexes are 3, 4 and 5, so the order 1,
            // 2, 3, 1, 2, 3 passes while 1, 1, 2, 2, 3, 3 fails.
            EXPECT_TRUE(pages[3 * copy].contains(QStringLiteral("Manifesto de carga")));
            EXPECT_TRUE(pages[3 * copy + 1].contains(QStringLiteral("货物清单")));
            EXPECT_TRUE(pages[3 * copy + 2].contains(QStringLiteral("Página: 3 / 3")));
        }
    }
}

} // namespace
} // namespace wk
