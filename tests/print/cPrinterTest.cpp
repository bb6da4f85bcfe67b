/*
 * Runs a cPrinter through whole documents and checks the result on the print control, in PDF
 * files, at a CUPS test server and in dialogs. A document begins with init(), gets its content and
 * further pages through PNP(), and ends with Show(). Most tests start from documentoAberto(),
 * which has already called init() with "S"; tests of init() itself build the printer by hand.
 * Dialog answers are queued on a ScriptedDialogHost before the call that needs them. The progress
 * window is reached through static functions, so its state carries over from one step to the next.
 */
#include "print/cPrinter.h"
#include "support/ExternalTools.h"

#include "cPrinterTestDocumento.h"
#include "platform/PrivateFiles.h"
#include "platform/ScriptedDialogHost.h"
#include "support/CupsTestServer.h"
#include "print/PrintExchange.h"
#include "print/WVSPrint.h"
#include "print/WVSProcessando.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace wk {
namespace {

using test::documentoAberto;
using test::textos;

// The fixed start of the message shown when init() fails; the reason is expected after the line
// break.
const QString kFalhaInit = QStringLiteral("Impressão de Documentos.\n");

// A folder for the test's files inside the user's private folder.
QString pastaPrivada()
{
    // Being static, the folder is made on the first call and shared by the tests until the process
    // ends, when QTemporaryDir removes it. Files of earlier tests are therefore still there, so
    // each test needs file names of its own.
    static QTemporaryDir dir(PrivateFiles::temporaryFolder() + QStringLiteral("/cprinter-XXXXXX"));
    return dir.path();
}

TEST(cPrinter, MillimetresAndTwipsConvertAtFiftySixPointSeven)
{
    // The factor is 56.7 and not the exact 1440 / 25.4: 10 mm must give 567 twips, and the exact
    // 566.93 would fall outside the float comparison.
    EXPECT_FLOAT_EQ(cPrinter::ConvertmmTW(10), 567.0f);
    EXPECT_FLOAT_EQ(cPrinter::ConvertTWmm(567), 10.0f);
}

TEST(cPrinter, InitWithABlankOutputChoicePreviewsOnItsOwnHiddenWindow)
{
    cPrinter printer;
    EXPECT_TRUE(printer.GetFilenameExportExcel().isEmpty());
    // init() takes the choice by reference and writes back the one it settled on, so a named
    // variable is needed here: two blanks come back as "S".
    QString escolha = QStringLiteral("  ");
    ASSERT_EQ(printer.init(nullptr, QStringLiteral("Guia/Remessa"), 1, escolha), 0);
    EXPECT_EQ(escolha, QStringLiteral("S"));
    ASSERT_NE(printer.previewWindow(), nullptr);
    EXPECT_EQ(printer.previewWindow()->windowTitle(), QStringLiteral("Guia/Remessa"));
    // init() only creates the preview window; it stays hidden until Show().
    EXPECT_FALSE(printer.previewWindow()->isVisible());
    EXPECT_EQ(printer.VSPrinter(), printer.previewWindow()->VP);
    EXPECT_EQ(printer.VSPrinter()->docName(), QStringLiteral("Guia/Remessa"));
    EXPECT_EQ(printer.VSPrinter()->font(), PrintFont{});
    // The log's file lies in the private folder.
    EXPECT_TRUE(printer.GetFilenameExportExcel().startsWith(PrivateFiles::temporaryFolder() + u'/'));
    float topo = 0, esquerda = 0, fundo = 0, direita = 0;
    printer.GetMargens(&topo, &esquerda, &fundo, &direita);
    // These four margins are the base for the positions in the other tests: 6.5 mm top and left,
    // none at the bottom, 7 mm at the right.
    EXPECT_NEAR(topo, 6.5, 0.01);
    EXPECT_NEAR(esquerda, 6.5, 0.01);
    EXPECT_NEAR(fundo, 0, 0.01);
    EXPECT_NEAR(direita, 7, 0.01);
}

TEST(cPrinter, InitFailuresAreShownAndReturnMinusOne)
{
    // Nothing listens here: the workstation has no printer.
    QTemporaryDir semServidor(pastaPrivada() + QStringLiteral("/cups-XXXXXX"));
    // The socket path lies in a new, empty folder, so connecting to it fails. It has to be set
    // before the first init() below, which looks for the printer.
    CupsTestServer::useServer(semServidor.path() + QStringLiteral("/cups.sock"));

    struct Row
    {
        const char *name;
        QString escolha;
        // An empty optional leaves the measure out of the call, which differs from passing 0.
        std::optional<double> altura;
        std::optional<double> largura;
        bool fails;
    };
    // Only the capital "S" previews and so works without a printer; "s" is treated as a printer
    // choice and fails. Height and width must come together: one without the other fails even for
    // a preview.
    const Row rows[] = {
        {"preview without a printer", QStringLiteral("S"), std::nullopt, std::nullopt, false},
        {"printer without a printer", QStringLiteral("P"), std::nullopt, std::nullopt, true},
        {"lower-case s prints", QStringLiteral("s"), std::nullopt, std::nullopt, true},
        {"height without width", QStringLiteral("S"), 102.0, std::nullopt, true},
        {"width without height", QStringLiteral("S"), std::nullopt, 210.0, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        // The message appears while init() is still running, so its answer cannot be queued
        // afterwards. Rows that succeed queue nothing.
        if (row.fails)
            dialogs.expectMessage(MessageAnswer::Ok);
        cPrinter printer;
        QString escolha = row.escolha;
        const qint32 result = printer.init(nullptr, QStringLiteral("Doc"), 1, escolha, std::nullopt,
                                           std::nullopt, false, row.altura, row.largura);
        EXPECT_EQ(result, row.fails ? -1 : 0);
        if (row.fails) {
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown().front().icon, MessageIcon::Critical);
            EXPECT_TRUE(dialogs.shown().front().text.startsWith(kFalhaInit));
            // A longer text than the prefix proves that a reason follows it.
            EXPECT_GT(dialogs.shown().front().text.size(), kFalhaInit.size());
            // Abort() may still be called after a failed init() and returns false.
            EXPECT_FALSE(printer.Abort());
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

TEST(cPrinter, PrintsStraightToThePrinter)
{
    CupsTestServer cups;
    // A machine where the CUPS server cannot be started skips the test instead of failing it.
    if (!cups.start())
        GTEST_SKIP() << cups.skipReason().toStdString() << cups.error().toStdString();
    ASSERT_TRUE(cups.skipReason().isEmpty());
    ScriptedDialogHost dialogs;
    cPrinter printer;
    QString impressora = QStringLiteral("P");
    ASSERT_EQ(printer.init(nullptr, QStringLiteral("Mapa Impresso"), 1, impressora), 0);
    EXPECT_TRUE(printer.Wait()); // printing straight: no progress
    EXPECT_FALSE(WVSProcessando::isLoaded());
    printer.L(QStringLiteral("Texto impresso na fila"), 20, 10);
    EXPECT_EQ(printer.Show(), 0);
    EXPECT_EQ(printer.previewWindow(), nullptr);
    // The job passes through the print queue after Show() has returned, so the test waits for the
    // output before reading it.
    const QString saida = cups.waitForOutput();
    ASSERT_FALSE(saida.isEmpty()) << cups.error().toStdString();
    const QString text = test::pdfText(saida, true);
    EXPECT_TRUE(text.contains(QStringLiteral("Texto impresso na fila")));
    // The test never wrote this text: the page number is added by Show(), for paper as well as for
    // a PDF.
    EXPECT_TRUE(text.contains(QStringLiteral("Página: 1 / 1")));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Leaves no progress window behind for the next test, as the window is shared by the whole
    // process.
    WVSProcessando::Unload();
}

TEST(cPrinter, PaperGivenInMillimetresWinsOverThePaperCode)
{
    cPrinter printer;
    QString escolha = QStringLiteral("S");
    // The last two arguments are the paper's height and width in millimetres, in that order. They
    // must win over the 0.0 and 9.0 given earlier in the same call.
    ASSERT_EQ(printer.init(nullptr, QStringLiteral("Doc"), 1, escolha, 0.0, 9.0, false, 102.0, 210.0), 0);
    EXPECT_EQ(printer.VSPrinter()->paperSize(), PrintControl::kUserPaper);
    float altura = 0, largura = 0;
    printer.GetPageSize(&altura, &largura);
    EXPECT_NEAR(altura, 102, 0.01);
    EXPECT_NEAR(largura, 210, 0.01);
    // What is left of the paper inside the margins: 102 - 6.5 = 95.5 mm high, as the bottom margin
    // is 0, and 210 - (6.5 + 7) = 196.5 mm wide.
    EXPECT_NEAR(printer.mY(), 102 - 6.5, 0.5);
    EXPECT_NEAR(printer.mX(), 210 - 13.5, 0.5);
}

TEST(cPrinter, AnUnsetJumpLineBecomesThePaperHeight)
{
    // Never setting the jump line and setting it to 0 must end the same way: init() replaces
    // either with the paper height, here the 297 mm of A4.
    for (const bool zero : {false, true}) {
        SCOPED_TRACE(zero ? "set to 0" : "unset");
        cPrinter printer;
        if (zero)
            printer.setJumpLine(0);
        QString escolha = QStringLiteral("S");
        ASSERT_EQ(printer.init(nullptr, {}, 1, escolha), 0);
        float altura = 0;
        printer.GetPageSize(&altura);
        EXPECT_NEAR(printer.JumpLine(), altura, 0.01);
        EXPECT_NEAR(altura, 297, 0.1);
    }
}

TEST(cPrinter, PageHandlersRestoreTheBaseLeftMarginAndRaiseThePageEvents)
{
    auto printer = documentoAberto();
    QStringList eventos;
    // The handlers run inside PNP(), on the same thread, so they may write to locals captured by
    // reference. The page number also arrives by reference, hence the int & parameter.
    QObject::connect(printer.get(), &cPrinter::PageBegin, [&](int &page) {
        eventos << QStringLiteral("begin %1").arg(page);
    });
    // Reads the margin at the moment PageEnd is raised, to show that the base margin is back
    // before the handler runs. Rounding to one decimal turns 6.49 into 6.5 for the text.
    QObject::connect(printer.get(), &cPrinter::PageEnd, [&](int &page) {
        float esquerda = 0;
        printer->GetMargens(nullptr, &esquerda);
        eventos << QStringLiteral("end %1 at %2").arg(page).arg(std::nearbyint(esquerda * 10) / 10);
    });
    // Moves the left margin away from its base value, so that the return to it can be seen after
    // PNP().
    printer->SetMargens(std::nullopt, 30);
    float esquerda = 0;
    printer->GetMargens(nullptr, &esquerda);
    EXPECT_NEAR(esquerda, 30, 0.01);

    EXPECT_EQ(printer->PNP(), 0);
    printer->GetMargens(nullptr, &esquerda);
    // The base margin comes back as whole twips: 6.5 * 56.7 = 368.55 becomes 368, which is 6.490
    // mm. The tolerance of 0.001 is tight enough to tell this from 6.5.
    EXPECT_NEAR(esquerda, 368 / 56.7, 0.001);
    // The old page ends before the new one begins, and the end is already at 6.5 mm, not at the 30
    // mm set above.
    EXPECT_EQ(eventos, QStringList({QStringLiteral("end 1 at 6.5"), QStringLiteral("begin 2")}));
    // The cursor at the margin corner reads as the margins, whole mm.
    PrintControl &vp = *printer->VSPrinter();
    vp.setCurrentX(vp.marginLeft());
    vp.setCurrentY(vp.marginTop());
    EXPECT_EQ(printer->CurX(), 6);
    EXPECT_EQ(printer->CurY(), 6);
}

TEST(cPrinter, FlowingTextBelowTheJumpLineGoesOnTheNextPageInItsColumnAndFont)
{
    cPrinter printer;
    // The jump line and the first line of following pages are set before init(), which would
    // otherwise replace an unset jump line with the paper height.
    printer.setJumpLine(60);
    printer.setInicialLine(20);
    QString escolha = QStringLiteral("S");
    ASSERT_EQ(printer.init(nullptr, QStringLiteral("Doc"), 1, escolha), 0);
    printer.PFont(QStringLiteral("Arial"), 10.0, true);
    // Eight sentences in a 60 mm column that starts at 50 mm cannot fit above the jump line at 60
    // mm, so the text is forced on to a second page.
    const QString memo = QStringLiteral("Uma frase de texto corrido que enche a coluna. ").repeated(8);
    printer.m(memo, 50, 30, std::nullopt, 60.0);
    PrintControl &vp = *printer.VSPrinter();
    ASSERT_GE(vp.pageCount(), 2);
    // The bottom margin now ends every page at the jump line.
    EXPECT_NEAR(vp.marginBottom(), vp.paperHeight() - cPrinter::ConvertmmTW(60), 1);
    // Baselines are measured from the paper's top edge; the limit is the 60 mm jump line with 6 mm
    // of slack.
    for (const PrintItem &item : vp.page(1).items)
        for (const PrintTextLine &line : item.lines)
            EXPECT_LE(test::mm(line.baseline.y()), 60 + 6);
    const auto second = textos(printer, 2);
    ASSERT_FALSE(second.empty());
    const PrintItem &item = second.front();
    ASSERT_FALSE(item.lines.empty());
    // The text goes on no higher than the initial line of 20 mm, and in its own column at 6.5 + 30
    // = 36.5 mm from the paper's left edge.
    EXPECT_GE(test::mm(item.lines.front().baseline.y()), 20);
    EXPECT_NEAR(test::mm(item.lines.front().baseline.x()), 6.5 + 30, 0.1);
    EXPECT_EQ(item.font.name, QStringLiteral("Arial"));
    EXPECT_TRUE(item.font.bold);
    // The paragraph's column is given back.
    float esquerda = 0;
    printer.GetMargens(nullptr, &esquerda);
    EXPECT_NEAR(esquerda, 6.5, 0.02);
}

TEST(cPrinter, ShowNumbersThePagesOfAPdf)
{
    for (const bool numeros : {true, false}) {
        SCOPED_TRACE(numeros ? "numbered" : "not numbered");
        ScriptedDialogHost dialogs;
        auto printer = documentoAberto();
        printer->setPrintPageNumbers(numeros);
        for (int page = 1; page <= 3; ++page) {
            // init() has already opened page 1, so PNP() is called only before pages 2 and 3.
            if (page > 1)
                printer->PNP();
            printer->L(QStringLiteral("Conteúdo da página %1").arg(page), 20, 10);
        }
        const QString pdf = pastaPrivada() + (numeros ? QStringLiteral("/numerado.pdf") : QStringLiteral("/simples.pdf"));
        EXPECT_EQ(printer->Show(true, 4, true, pdf), 0);
        const QString text = test::pdfText(pdf, true);
        EXPECT_TRUE(text.contains(QStringLiteral("Conteúdo da página 3")));
        // Page 1 must read "Página: 1 / 3" although pages 2 and 3 were added after it, so the
        // total has to be known when the numbers are written.
        for (int page = 1; page <= 3; ++page)
            EXPECT_EQ(text.contains(QStringLiteral("Página: %1 / 3").arg(page)), numeros) << page;
        if (!numeros) {
            EXPECT_FALSE(text.contains(QStringLiteral("Página:")));
        }
        // The log lives only while Show runs.
        EXPECT_FALSE(QFile::exists(printer->GetFilenameExportExcel()));
        EXPECT_TRUE(dialogs.failures().isEmpty());
    }
}

TEST(cPrinter, APageNumberEndsOneMillimetreLeftOfTheUsableWidthFiveAboveTheBottom)
{
    ScriptedDialogHost dialogs;
    auto printer = documentoAberto();
    printer->Show(true, 4, true, pastaPrivada() + QStringLiteral("/uma.pdf"));
    const auto items = textos(*printer, 1);
    // The document was left empty, so the page number is the only text on the page.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items.front().text, QStringLiteral("Página: 1 / 1"));
    const double mX = printer->mX();
    // With a usable area of 196.5 by 290.5 mm, the text's right edge lies at 6.5 + 196.5 - 1 = 202
    // mm and its bottom at 6.5 + 290.5 - 5 = 292 mm from the paper's edges.
    EXPECT_NEAR(test::mm(items.front().rect.right()), 6.5 + mX - 1, 0.02);
    EXPECT_NEAR(test::mm(items.front().rect.bottom()), 6.5 + printer->mY() - 5, 0.02);
    // Starts at 1 so that the check for 0 fails if GetMargens() does not write the value.
    float fundo = 1;
    printer->GetMargens(nullptr, nullptr, &fundo);
    EXPECT_EQ(fundo, 0);
}

TEST(cPrinter, APdfThatCannotBeWrittenIsReported)
{
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(MessageAnswer::Ok);
    auto printer = documentoAberto();
    printer->L(QStringLiteral("Texto"), 20, 10);
    // The subfolder is never created, so the file cannot be opened for writing.
    const QString pdf = pastaPrivada() + QStringLiteral("/não-existe/doc.pdf");
    EXPECT_NE(printer->Show(true, 4, true, pdf), 0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().icon, MessageIcon::Critical);
    // The message has to name the path, so that the user knows which file failed.
    EXPECT_TRUE(dialogs.shown().front().text.contains(pdf));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST(cPrinter, ThePreviewShowsMaximisedAtTheZoomAskedWithTheLogAtHand)
{
    ScriptedDialogHost dialogs;
    auto printer = documentoAberto();
    printer->r(QStringLiteral("1,234.56"), 20, 100);
    // The name is taken before Show(), as the dialog handler compares it and the file is gone
    // afterwards.
    const QString log = printer->GetFilenameExportExcel();
    bool visto = false;
    dialogs.onDialog([&](QDialog &dialog) {
        visto = true;
        // The cast gives null for any other kind of dialog; the check below then reports it and
        // the if keeps the test from following a null pointer.
        auto *window = qobject_cast<WVSPrint *>(&dialog);
        EXPECT_EQ(window, printer->previewWindow());
        if (window) {
            EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
            EXPECT_EQ(window->VP->zoomMode(), PrintControl::ActualSize);
            EXPECT_EQ(window->cmbZoom->currentText(), QStringLiteral("Tamanho Real"));
            EXPECT_EQ(window->fileNameExcel(), log);
        }
        EXPECT_TRUE(QFile::exists(log));
        // Closes the preview as a user would; Show() still counts this as success and returns 0.
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(printer->Show(), 0);
    // Without this, a preview that never opened would skip the handler's checks unnoticed.
    EXPECT_TRUE(visto);
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST(cPrinter, PreviewWithoutMaximizeKeepsTheWindowsOwnZoomAndSoEmailShowsNothing)
{
    ScriptedDialogHost dialogs;
    {
        auto printer = documentoAberto();
        dialogs.onDialog([&](QDialog &dialog) {
            EXPECT_FALSE(dialog.windowState() & Qt::WindowMaximized);
            EXPECT_EQ(printer->VSPrinter()->zoomMode(), PrintControl::WholePage);
            return int(QDialog::Rejected);
        });
        EXPECT_EQ(printer->Show(false), 0);
        // Confirms that the queued handler was used, so its checks did run.
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }
    {
        // Nothing is shown: no dialog is queued for it.
        auto printer = documentoAberto();
        printer->L(QStringLiteral("Só e-mail"), 20, 10);
        // The last argument asks for e-mail only: Show() succeeds without opening a preview, and
        // the log is removed all the same.
        EXPECT_EQ(printer->Show(true, 4, true, std::nullopt, {}, std::nullopt, std::nullopt, true), 0);
        EXPECT_FALSE(QFile::exists(printer->GetFilenameExportExcel()));
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST(cPrinter, AHandOverThatCannotBeMadeIsAFailedShow)
{
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(PrintExchange::kExportaIndisponivel, MessageAnswer::Ok);
    auto printer = documentoAberto();
    // Asks for a hand-over of the listing, which Show() then attempts. As it cannot be made,
    // Show() returns an error after the message, and still deletes the log.
    printer->ListagemToTCN(QStringLiteral("DOC"), QStringLiteral("0001"), QStringLiteral("FT"),
                           QStringLiteral("00000001"), QStringLiteral("2026-03-07"));
    printer->L(QStringLiteral("Texto"), 20, 10);
    EXPECT_NE(printer->Show(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(printer->GetFilenameExportExcel()));
}

TEST(cPrinter, WaitShowsTheProgressOnlyForItsOwnPreviewAndCancelStops)
{
    {
        // A control of the caller's: no progress window.
        PrintControl vp;
        cPrinter printer;
        QString escolha = QStringLiteral("S");
        ASSERT_EQ(printer.init(&vp, QStringLiteral("Doc"), 1, escolha), 0);
        EXPECT_EQ(printer.previewWindow(), nullptr);
        EXPECT_TRUE(printer.Wait());
        EXPECT_FALSE(WVSProcessando::isLoaded());
        EXPECT_FALSE(printer.Abort());
    }
    auto printer = documentoAberto(QStringLiteral("Mapa de Vendas"));
    // Moves to page 2, so the progress text has to follow the current page rather than show a
    // fixed 1.
    printer->PNP();
    EXPECT_TRUE(printer->Wait());
    ASSERT_TRUE(WVSProcessando::isLoaded());
    WVSProcessando *window = WVSProcessando::instance();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->lblTitulo->text(), QStringLiteral("Mapa de Vendas"));
    EXPECT_EQ(window->lblInfo->text(), QStringLiteral("Imprimindo Página 2"));

    // The click only records the wish to stop. The next Wait() returns false and unloads the
    // window, so the pointer above must not be used after it.
    QTest::mouseClick(window->cmdCancelar, Qt::LeftButton);
    EXPECT_FALSE(printer->Wait());
    EXPECT_FALSE(WVSProcessando::isLoaded());

    // The cancel was used up by the call before: Wait() carries on and loads a new window, which
    // Abort() then closes.
    EXPECT_TRUE(printer->Wait());
    EXPECT_TRUE(WVSProcessando::isLoaded());
    EXPECT_FALSE(printer->Abort());
    EXPECT_FALSE(WVSProcessando::isLoaded());

    // The document ended: nothing is being built, nothing shown.
    printer->VSPrinter()->endDoc();
    EXPECT_TRUE(printer->Wait());
    EXPECT_FALSE(WVSProcessando::isLoaded());

    // A document never started: the failure reaches the caller.
    cPrinter semDocumento;
    // Wait() needs a document and throws without one, while Abort() accepts a printer that was
    // never opened.
    EXPECT_THROW(semDocumento.Wait(), std::logic_error);
    EXPECT_FALSE(semDocumento.Abort());
}

TEST(cPrinter, LimpaTudoDropsTheControlAndThePictures)
{
    auto printer = documentoAberto();
    // Stores one picture, so that the number returned after LimpaTudo() shows whether the list was
    // emptied.
    printer->PNewImg(QImage(4, 4, QImage::Format_RGB32));
    printer->LimpaTudo();
    EXPECT_EQ(printer->VSPrinter(), nullptr);
    EXPECT_EQ(printer->previewWindow(), nullptr);
    // Without a control this text call returns 0 quietly, whereas PNP() throws.
    EXPECT_EQ(printer->r(QStringLiteral("x"), 10, 10), 0);
    EXPECT_THROW(printer->PNP(), std::logic_error);
    // Numbering starts again at 1, so the earlier picture is gone. Pictures can be added even with
    // no control.
    EXPECT_EQ(printer->PNewImg(QImage(4, 4, QImage::Format_RGB32)), 1);
}

} // namespace
} // namespace wk
