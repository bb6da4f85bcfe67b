// The helper class's printer members on a private CUPS queue: a printer's
// default paper, and cheques printed on the program's printer, one page a
// copy, read back from the queue's PDF; a workstation without printers.
#include "common/EDiv.h"
#include "common/Session.h"
#include "support/CupsTestServer.h"
#include "support/ExternalTools.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QRegularExpression>

#include <memory>
#include <stdexcept>

namespace wk {
namespace {

// One CUPS server serves the whole suite, held in a static member. SetUpTestSuite records why a
// start failed, and SetUp turns that record into a skip or a failure of each test, so no test body
// runs without a server.
class EDivImpressoraTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        cups = std::make_unique<CupsTestServer>();
        // A failed start has two outcomes: with a skip reason the tests are skipped, and without
        // one the server's error goes to problem, so that they fail instead.
        if (!cups->start()) {
            skip = cups->skipReason();
            problem = skip.isEmpty() ? cups->error() : QString();
        }
    }
    static void TearDownTestSuite() { cups.reset(); }

    void SetUp() override
    {
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        ASSERT_TRUE(problem.isEmpty()) << problem.toStdString();
        // The session is shared by the process, so a test begins from a reset one with both
        // currencies set to the euro, the currency that the expected words name.
        Session::reset();
        Session::instance().strCambioDefeito = QStringLiteral("EUR");
        Session::instance().strCambioEuro = QStringLiteral("EUR");
        // A PDF left by an earlier test could be taken by waitForOutput for the present one's, so
        // the output is emptied before the test body.
        cups->clearOutput();
    }
    void TearDown() override { Session::reset(); }

    // A cheque 17.5 by 8 cm.
    static void imprime(Money valor, const QString &data, short vias)
    {
        EDiv::ImpCheques(8, 17.5f, valor, 140, 12, QStringLiteral("Leixões"), 20, 62, data, QStringLiteral("110.5"),
                         QStringLiteral("62"), 20, 30, QStringLiteral("O'Neil & Ωμέγα, Lda."), 20, 22, vias);
    }

    static inline std::unique_ptr<CupsTestServer> cups;
    static inline QString skip;
    static inline QString problem;
};

TEST_F(EDivImpressoraTest, ReadsAPrintersDefaultPaper)
{
    short papel = -1;
    EXPECT_TRUE(EDiv::GetPrinterSettings(CupsTestServer::queueName(), 0, papel));
    EXPECT_EQ(papel, 9) << "the test queue's default is A4";
    // Starting from 5, the 0 found afterwards shows that the failed call wrote it, here for an
    // unknown queue and below for an empty name.
    papel = 5;
    EXPECT_FALSE(EDiv::GetPrinterSettings(QStringLiteral("Não Existe"), 0, papel));
    EXPECT_EQ(papel, 0);
    papel = 5;
    EXPECT_FALSE(EDiv::GetPrinterSettings(QString(), 0, papel));
    EXPECT_EQ(papel, 0);
}

TEST_F(EDivImpressoraTest, PrintsEachCopyOnAPageOfItsOwn)
{
    imprime(*Money::parse(QStringLiteral("1234.5")), QStringLiteral("05-03-2026"), 2);
    const QString pdf = cups->waitForOutput();
    ASSERT_FALSE(pdf.isEmpty()) << cups->error().toStdString();

    const QString info = QString::fromUtf8(test::runTool(QStringLiteral("pdfinfo"), {pdf}));
    // The line end in the pattern closes the number, so that 2 does not also match 20 or 21 pages.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n")))) << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+Cheques\\n")))) << info.toStdString();
    // (The test queue offers A4 and Letter only, so it lays the cheque's own
    // page size out on A4: the size is not seen here.)

    QStringList paginas = test::pdfText(pdf).split(u'\f');
    // A text that ends in a form feed splits into one part too many: two pages would give two
    // texts and a blank, and count as three.
    if (!paginas.isEmpty() && paginas.back().trimmed().isEmpty())
        paginas.removeLast();
    ASSERT_EQ(paginas.size(), 2);
    for (const QString &pagina : paginas) {
        EXPECT_TRUE(pagina.contains(QStringLiteral("1,234.50"))) << pagina.toStdString();
        EXPECT_TRUE(pagina.contains(QStringLiteral("Leixões")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("O'Neil & Ωμέγα, Lda.")));
        // The amount in words is looked for in two pieces, so that a line break after "Euros e"
        // does not matter.
        EXPECT_TRUE(pagina.contains(QStringLiteral("Mil Duzentos e Trinta e Quatro Euros e")));
        EXPECT_TRUE(pagina.contains(QStringLiteral("Cinquenta Cêntimos")));
        // Day, month and year are printed apart: 05-03-2026 must show 5, 3 and 2026 with white
        // space between them, the month without its zero.
        EXPECT_TRUE(pagina.contains(QRegularExpression(QStringLiteral("5\\s+3\\s+2026"))));
    }
}

TEST_F(EDivImpressoraTest, ACopyAPageAndNothingWhenTheChequeCannotBeMade)
{
    // The date is given year first here and day first in the other tests; both forms must be
    // accepted.
    imprime(Money(7), QStringLiteral("2026-12-31"), 1);
    const QString pdf = cups->waitForOutput();
    ASSERT_FALSE(pdf.isEmpty()) << cups->error().toStdString();
    const QString info = QString::fromUtf8(test::runTool(QStringLiteral("pdfinfo"), {pdf}));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("Sete Euros")));

    // A date that reads as none: no job at all.
    cups->clearOutput();
    // February has no 31st, so the call throws; the wait that follows shows that no job had gone
    // out before the throw.
    EXPECT_THROW(imprime(Money(7), QStringLiteral("31-02-2026"), 1), std::invalid_argument);
    EXPECT_TRUE(cups->waitForOutput(3000).isEmpty());
}

TEST_F(EDivImpressoraTest, AWorkstationWithoutPrintersIsToldSo)
{
    CupsTestServer::useServer(QFileInfo(cups->socketPath()).absolutePath() + QStringLiteral("/none.sock"));
    try {
        imprime(Money(7), QStringLiteral("05-03-2026"), 1);
        ADD_FAILURE() << "printed without a printer";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "Não há nenhuma impressora instalada.");
    }
    // The server is shared by the suite, so its real socket is put back for the tests that run
    // after this one.
    CupsTestServer::useServer(cups->socketPath());
}

} // namespace
} // namespace wk
