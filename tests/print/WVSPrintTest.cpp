/*
 * Exercises the preview window on its own and as the printing layer opens it, covering paging,
 * zoom, keys, printing without a printer and the spreadsheet export. Modal dialogs are answered by
 * handlers queued on a scripted host before the call that raises them; dialogs opened from within
 * the preview are answered while the preview's own handler is still running. The helpers build
 * documents, answer the export's dialogs and read the results back. The export tests write into
 * one private folder shared by the whole run, so they use different file names.
 */
#include "print/WVSPrint.h"

#include "DocumentsFolder.h"
#include "common/frmMsgBox.h"
#include "data/Orbo.h"
#include "data/XlsxSheet.h"
#include "platform/PrivateFiles.h"
#include "platform/ScriptedDialogHost.h"
#include "print/PrintControl.h"
#include "print/cPrinter.h"
#include "support/CupsTestServer.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPushButton>
#include <QGroupBox>
#include <QLabel>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

#include <functional>

namespace wk {
namespace {

QString pastaPrivada()
{
    // Created on the first call and kept until the process ends, when the folder and its content
    // are removed. Files written by one test are therefore still there for the next.
    static QTemporaryDir dir(PrivateFiles::temporaryFolder() + QStringLiteral("/wvsprint-XXXXXX"));
    return dir.path();
}

// Answers the file dialog of the spreadsheet export with `path` (empty:
// cancels it).
ScriptedDialogHost::DialogHandler escolheFicheiro(const QString &path)
{
    // The path is captured by value because the handler runs long after this function has
    // returned.
    return [path](QDialog &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        EXPECT_NE(files, nullptr);
        // A cancelling answer leaves here, before the title and the filter are checked.
        if (!files || path.isEmpty())
            return int(QDialog::Rejected);
        EXPECT_EQ(files->windowTitle(), QStringLiteral("Indique a Localização do Ficheiro a Exportar:"));
        EXPECT_EQ(files->nameFilters(), QStringList{QStringLiteral("Ficheiros Excel (*.xlsx)")});
        // Typed into the dialog's own name box, as the user does.
        files->setDirectory(QFileInfo(path).absolutePath());
        auto *name = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        EXPECT_NE(name, nullptr);
        if (!name)
            return int(QDialog::Rejected);
        name->setText(QFileInfo(path).fileName());
        // QFileDialog makes accept protected while QDialog has it public, hence the cast. The call
        // is virtual, so the file dialog's own checks of the name still run.
        static_cast<QDialog *>(files)->accept();
        // When the dialog refuses the name it does not finish, and the result stays at Rejected.
        // The test with the over-long name relies on this.
        return files->result();
    };
}

// Answers the question asked before an existing file is replaced with its
// button `botao` (1 "&Sim", 2 "&Não"), after checking the box.
ScriptedDialogHost::DialogHandler respondeSubstituir(int botao)
{
    return [botao](QDialog &dialog) {
        auto *box = qobject_cast<frmMsgBox *>(&dialog);
        EXPECT_NE(box, nullptr);
        if (!box)
            return int(QDialog::Rejected);
        EXPECT_EQ(box->lblMensagem->text(), QStringLiteral("O ficheiro já existe. Deseja substituí-lo?"));
        EXPECT_EQ(box->cmdOpcao[1]->text(), QStringLiteral("&Sim"));
        EXPECT_EQ(box->cmdOpcao[2]->text(), QStringLiteral("&Não"));
        // Visibility is asked relative to the box, so the answer does not depend on the box itself
        // being on the screen.
        EXPECT_FALSE(box->cmdOpcao[0]->isVisibleTo(box)) << "a yes or a no, nothing else";
        // Enter keeps the old file.
        EXPECT_EQ(box->focusWidget(), box->cmdOpcao[2]);
        // The number given is the index of the button, so 1 and 2 match the two captions checked
        // above.
        box->cmdOpcao[botao]->click();
        return box->result();
    };
}

// Answers "Pretende abrir o ficheiro exportado?" with "&Não".
ScriptedDialogHost::DialogHandler naoAbre()
{
    return [](QDialog &dialog) {
        auto *box = qobject_cast<frmMsgBox *>(&dialog);
        EXPECT_NE(box, nullptr);
        if (!box)
            return int(QDialog::Rejected);
        EXPECT_EQ(box->lblMensagem->text(), QStringLiteral("Pretende abrir o ficheiro exportado?"));
        // Index 2 is the "&Não" button, as in the question about replacing a file.
        box->cmdOpcao[2]->click();
        return box->result();
    };
}

// A listing named `nome` previewed modally as the printing layer shows it;
// `work` drives the preview while it is up, then it closes.
void previewa(ScriptedDialogHost &dialogs, const QString &nome, const std::function<void(WVSPrint &)> &work)
{
    // Everything here is synchronous: Show returns after `work` has run and the preview has
    // closed, so both may use the caller's locals by reference. `work` queues the answers for the
    // dialogs it raises itself.
    cPrinter printer;
    QString ecran = QStringLiteral("S");
    // The 1 asks for a modal preview; the modeless test passes 0. A failure here leaves this
    // helper but not the calling test.
    ASSERT_EQ(printer.init(nullptr, nome, 1, ecran), 0);
    printer.L(QStringLiteral("Total"), 20, 10);
    printer.L(QStringLiteral("1.234,56"), 30, 10);
    bool visto = false;
    dialogs.onDialog([&](QDialog &dialog) {
        auto *window = qobject_cast<WVSPrint *>(&dialog);
        EXPECT_NE(window, nullptr);
        if (window) {
            visto = true;
            work(*window);
        }
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(printer.Show(), 0);
    // Guards against a Show that returns without a preview, in which case the checks inside `work`
    // would never have run.
    EXPECT_TRUE(visto);
}

QByteArray leFicheiro(const QString &path)
{
    // A file that cannot be opened and an empty file both give an empty array, so compare the
    // result with content that is not empty.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The texts of the first five rows and columns of a spreadsheet (none when
// it cannot be read).
QStringList textosDaFolha(const QString &path)
{
    XlsxSheet sheet;
    ErrorInfo error;
    QStringList textos;
    if (!sheet.open(path, &error)) {
        // Recorded this way because the ASSERT macros return nothing and cannot be used in a
        // function that returns a value.
        ADD_FAILURE() << error.description().toStdString();
        return textos;
    }
    // Rows and columns count from 1. Empty cells are skipped, so the list tells which texts are
    // there and in what order, but not in which cell.
    for (int row = 1; row <= 5; ++row)
        for (int column = 1; column <= 5; ++column)
            if (!sheet.cell(row, column).isEmpty())
                textos << sheet.cell(row, column);
    return textos;
}

// A document of `pages` pages on the window's control, "Texto N" on page N.
void documento(WVSPrint &window, int pages)
{
    // A window that already holds a document is given discardDoc before this is called again, as
    // the page label test does.
    PrintControl &vp = *window.VP;
    vp.startDoc();
    for (int page = 1; page <= pages; ++page) {
        if (page > 1)
            vp.newPage();
        vp.textBox(QStringLiteral("Texto %1").arg(page), 1000, 1000, 4000, 400);
    }
    vp.endDoc();
}

TEST(WVSPrint, PageLabelAndButtonsFollowThePageShown)
{
    WVSPrint window;
    documento(window, 10);
    EXPECT_EQ(window.fraButPag->title(), QStringLiteral("Página 1 de 10"));
    struct Row
    {
        const char *name;
        QPushButton *button;
        int page;
        bool backwards; // cmdFirst and cmdPrev enabled
        bool forwards;  // cmdNext and cmdLast enabled
    };
    // The rows depend on their order, since each click starts from the page the row before left: 1
    // to 2, 3, 10, 9 and back to 1. Both ends are reached, so each pair of buttons is seen
    // disabled once.
    const Row rows[] = {
        {"next", window.cmdNext, 2, true, true},
        {"next again", window.cmdNext, 3, true, true},
        {"last", window.cmdLast, 10, true, false},
        {"previous", window.cmdPrev, 9, true, true},
        {"first", window.cmdFirst, 1, false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QTest::mouseClick(row.button, Qt::LeftButton);
        EXPECT_EQ(window.VP->previewPage(), row.page);
        EXPECT_EQ(window.fraButPag->title(), QStringLiteral("Página %1 de 10").arg(row.page));
        EXPECT_EQ(window.cmdFirst->isEnabled(), row.backwards);
        EXPECT_EQ(window.cmdPrev->isEnabled(), row.backwards);
        EXPECT_EQ(window.cmdNext->isEnabled(), row.forwards);
        EXPECT_EQ(window.cmdLast->isEnabled(), row.forwards);
    }
    // The page turned elsewhere (the keys of the control) shows too.
    window.VP->setPreviewPage(3);
    EXPECT_EQ(window.fraButPag->title(), QStringLiteral("Página 3 de 10"));

    // A one-page document: every page button disabled.
    window.VP->discardDoc();
    documento(window, 1);
    EXPECT_EQ(window.fraButPag->title(), QStringLiteral("Página 1 de 1"));
    for (QPushButton *button : {window.cmdFirst, window.cmdPrev, window.cmdNext, window.cmdLast})
        EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
}

TEST(WVSPrint, TheToolbarButtonsCarryTheirTooltips)
{
    WVSPrint window;
    const QList<QAction *> expected{window.cmdSair, window.cmdOpcoesImpressao, window.cmdImprimir,
                                    window.cmdProcurar, window.cmdExportarPDF, window.cmdExportarExcel};
    QList<QAction *> buttons;
    // Walks the toolbar in its own order and keeps the six known actions, so the comparison checks
    // their order and ignores whatever else the bar holds.
    for (QAction *action : window.ToolBar->actions())
        if (expected.contains(action))
            buttons << action;
    EXPECT_EQ(buttons, expected);
    const QStringList tips{QStringLiteral("Sair (Esc.)"), QStringLiteral("Opções de Impressão (Ctrl + S)"),
                           QStringLiteral("Imprimir (Ctrl + I)"), QStringLiteral("Procurar (Ctrl + P)"),
                           QStringLiteral("Exportar para PDF"), QStringLiteral("Exportar para Excel")};
    for (int i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->toolTip(), tips[i]);
}

TEST(WVSPrint, TheZoomModeTheControlIsGivenShowsInTheList)
{
    WVSPrint window;
    window.VP->setZoomMode(PrintControl::ActualSize);
    EXPECT_EQ(window.cmbZoom->currentText(), QStringLiteral("Tamanho Real"));
    // The list is already at "Tamanho Real" here, so this checks that a free scale does not move
    // it away.
    window.VP->setZoom(0.5); // a scale of its own: "Tamanho Real" too
    EXPECT_EQ(window.cmbZoom->currentText(), QStringLiteral("Tamanho Real"));
    window.VP->setZoomMode(PrintControl::SeveralPages);
    EXPECT_EQ(window.cmbZoom->currentText(), QStringLiteral("Red. Várias Pags."));
}

TEST(WVSPrint, KeysAreTheToolbarsShortcutsAndOtherCharactersAreConsumed)
{
    ScriptedDialogHost dialogs;
    WVSPrint window;
    documento(window, 3);
    // A printer that is not there: a print attempt leaves its error.
    window.VP->setDeviceName(QStringLiteral("Impressora Que Não Existe"));
    // Shown first, since the last check, that Esc hides the window, would pass without proof on a
    // window that was never up.
    window.show();

    // A letter on the zoom list does not move it ("T" would choose
    // "Tamanho Real").
    window.cmbZoom->setFocus();
    QTest::keyClick(window.cmbZoom, Qt::Key_T);
    // "D" would choose "Duas Páginas" in the same way.
    QTest::keyClick(window.cmbZoom, Qt::Key_D);
    EXPECT_EQ(window.cmbZoom->currentText(), QStringLiteral("Página Inteira"));
    EXPECT_EQ(window.VP->zoomMode(), PrintControl::WholePage);

    // Tab is not Ctrl+I: nothing is printed.
    QTest::keyClick(window.VP, Qt::Key_Tab);
    EXPECT_TRUE(window.VP->lastError().isEmpty()) << window.VP->lastError().toStdString();
    // No text is given because the wording comes from the control; the message shown is compared
    // with its last error below.
    dialogs.expectMessage(MessageAnswer::Ok);
    QTest::keyClick(window.VP, Qt::Key_I, Qt::ControlModifier);
    EXPECT_FALSE(window.VP->lastError().isEmpty());
    EXPECT_EQ(dialogs.shownTexts(), QStringList{window.VP->lastError()}) << "the print that failed says why";

    // Ctrl+P opens the find dialog over the page shown.
    dialogs.onDialog([&](QDialog &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Procurar"));
        EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("txtPagIni"))->text(), QStringLiteral("1"));
        EXPECT_EQ(dialog.findChild<QLineEdit *>(QStringLiteral("txtPagFim"))->text(), QStringLiteral("3"));
        return int(QDialog::Rejected);
    });
    // Sent to the zoom list rather than to the control, so it also shows that the shortcut works
    // from there although plain letters are swallowed.
    QTest::keyClick(window.cmbZoom, Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);

    // Esc closes the window.
    QTest::keyClick(window.VP, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// A workstation without any printer: each way to print says so, and the
// preview and its PDF go on as before.
TEST(WVSPrint, WithoutAnyPrinterPrintingSaysSoAndThePreviewAndItsPdfStay)
{
    QTemporaryDir dir;
    // A print server that is not there: no printer at all.
    CupsTestServer::useServer(dir.filePath(QStringLiteral("nenhum.sock")));
    ScriptedDialogHost dialogs;
    WVSPrint window;
    documento(window, 2);
    window.show();
    struct Row
    {
        const char *name;
        std::function<void()> press;
    };
    // Two actions, each reached from the toolbar and from its key. The lambdas hold the window by
    // reference and run within this test.
    const Row rows[] = {
        {"Imprimir", [&] { window.cmdImprimir->trigger(); }},
        {"Opções de Impressão", [&] { window.cmdOpcoesImpressao->trigger(); }},
        {"Ctrl+I", [&] { QTest::keyClick(window.VP, Qt::Key_I, Qt::ControlModifier); }},
        {"Ctrl+S", [&] { QTest::keyClick(window.VP, Qt::Key_S, Qt::ControlModifier); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        dialogs.expectMessage(QStringLiteral("Não há nenhuma impressora instalada."), MessageAnswer::Ok);
        row.press();
        EXPECT_EQ(dialogs.pendingMessages(), 0) << "said";
        // Must stop the test when nothing was shown, because constLast on an empty list is
        // undefined.
        ASSERT_FALSE(dialogs.shown().isEmpty());
        EXPECT_EQ(dialogs.shown().constLast().icon, MessageIcon::Exclamation);
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(window.VP->isVisible());
        EXPECT_EQ(window.VP->pageCount(), 2);
    }
    // The record grows over the rounds: one message for each of the four rows, and none besides.
    EXPECT_EQ(dialogs.shown().size(), 4);
    // Writing the PDF still succeeds while no printer can be found.
    EXPECT_TRUE(window.VP->writePdf(dir.filePath(QStringLiteral("ainda.pdf")))) << window.VP->lastError().toStdString();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    CupsTestServer::useServer(QString());
}

TEST(WVSPrint, LoadsAtTheWholePageWithItsZoomList)
{
    WVSPrint window;
    EXPECT_EQ(window.objectName(), QStringLiteral("WVSPrint"));
    EXPECT_EQ(window.VP->zoomMode(), PrintControl::WholePage);
    EXPECT_EQ(window.cmbZoom->currentText(), QStringLiteral("Página Inteira"));
    struct Row
    {
        QString text;
        int mode;
    };
    // The numbers are the control's zoom modes, carried as item data. They do not follow the list
    // order (the first entry is mode 3, the last is mode 4), so the mode has to be read from the
    // data and not from the index.
    const Row rows[] = {
        {QStringLiteral("Página Inteira"), 3},
        {QStringLiteral("Duas Páginas"), 2},
        {QStringLiteral("Red. Várias Pags."), 1},
        {QStringLiteral("Tamanho Real"), 4},
    };
    // Fatal, because the loop reads four entries from both the list and the table.
    ASSERT_EQ(window.cmbZoom->count(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].text.toStdString());
        EXPECT_EQ(window.cmbZoom->itemText(i), rows[i].text);
        EXPECT_EQ(window.cmbZoom->itemData(i).toInt(), rows[i].mode);
        // A choice in the list reaches the control ...
        window.cmbZoom->activated(i);
        EXPECT_EQ(window.VP->zoomMode(), rows[i].mode);
    }
    // ... and the control's zoom shows in the list.
    window.VP->setZoomMode(PrintControl::TwoPages);
    EXPECT_EQ(window.cmbZoom->currentText(), QStringLiteral("Duas Páginas"));

    EXPECT_FALSE(window.rtfTempTexto->isVisible());
    EXPECT_GE(window.rtfTempTexto->y(), 1000);
    EXPECT_EQ(window.cmdExportarPDF->text(), QStringLiteral("Exportar para PDF"));
    EXPECT_TRUE(window.ToolBar->actions().contains(window.cmdExportarPDF));
}

TEST(WVSPrint, ShowModalReturnsWhenClosedAndModelessAtOnce)
{
    ScriptedDialogHost dialogs;
    WVSPrint window;
    bool visto = false;
    dialogs.onDialog([&](QDialog &dialog) {
        visto = &dialog == &window;
        return int(QDialog::Rejected);
    });
    // Blocks until the handler has given its result, so `visto` is already set on the next line.
    // The addresses are compared to make sure the dialog run is this very window.
    window.Show(1);
    EXPECT_TRUE(visto);
    // The same window is used again, now without a handler: a modeless show returns at once and
    // leaves it up.
    window.Show(0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(dialogs.failures().isEmpty());
    window.close();
}

TEST(WVSPrint, ExportExcelCancelledDoesNothing)
{
    ScriptedDialogHost dialogs;
    dialogs.onDialog(escolheFicheiro({}));
    WVSPrint window;
    // This log does not exist. A cancelled dialog ends the export before that matters, so no error
    // is shown.
    window.FileNameExcel(pastaPrivada() + QStringLiteral("/nenhum.xml"));
    window.ExportExcel();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

TEST(WVSPrint, AFailedExportShowsOnlyItsErrorAndLeavesTheOldFile)
{
    struct Row
    {
        const char *name;
        bool converter;      // a converter is installed
        QString log;         // the log the converter is given
        QString expected;    // the one message shown
    };
    const QString destino = pastaPrivada() + QStringLiteral("/falha.xlsx");
    const Row rows[] = {
        {"the log is missing: the conversion fails", true, pastaPrivada() + QStringLiteral("/não-há.xml"),
         QStringLiteral("Ocorreu um erro ao tentar converter a listagem!\r53 - ")},
        {"no converter installed", false, pastaPrivada() + QStringLiteral("/não-há.xml"),
         QStringLiteral("O suporte de exportação para EXCEL não se encontra devidamente instalado!")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        {
            // Written anew for each row, so both start from the same old content. The inner block
            // closes the file before the export looks at it.
            QFile old(destino);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("antigo");
        }
        ScriptedDialogHost dialogs;
        // The answers are used in the order they are queued: the file, the question about
        // replacing it, then the error. Nothing is queued for opening the file, because a failed
        // export does not ask.
        dialogs.onDialog(escolheFicheiro(destino));
        dialogs.onDialog(respondeSubstituir(1));
        // Any text is accepted here; its beginning is compared below, as the rest of the
        // conversion error is not fixed by this test.
        dialogs.expectMessage(MessageAnswer::Ok);
        // An empty factory stands for a workstation with no converter. The factory is static, so
        // it applies to windows built afterwards too.
        if (!row.converter)
            WVSPrint::setConverterFactory({});
        WVSPrint window;
        window.show();
        window.FileNameExcel(row.log);
        window.ExportExcel();
        // Put back before the first fatal check after the export, so that a failure there cannot
        // leave later tests without a converter.
        WVSPrint::resetConverterFactory();
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().front().icon, MessageIcon::Critical);
        EXPECT_TRUE(dialogs.shown().front().text.startsWith(row.expected))
            << dialogs.shown().front().text.toStdString();
        // The preview stays open and the old file as it was, with no
        // temporary file left beside it.
        EXPECT_TRUE(window.isVisible());
        QFile after(destino);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), QByteArray("antigo"));
        // Hidden files are listed as well, because a temporary name containing ".wk-" may start
        // with the dot. An empty list means that the export cleaned up after itself.
        EXPECT_EQ(QDir(pastaPrivada()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".wk-")),
                  QStringList());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

// The save dialog itself refuses a name longer than the file system takes
// (it stays open in use): nothing is written and nothing said.
TEST(WVSPrint, AnOverLongFileNameWritesNoFile)
{
    ScriptedDialogHost dialogs;
    const QString log = pastaPrivada() + QStringLiteral("/longo.xml");
    {
        // A real log is used so that the name of the target is the only thing that can stop the
        // export.
        cPrinter printer;
        QString ecran = QStringLiteral("S");
        ASSERT_EQ(printer.init(nullptr, QStringLiteral("Longo"), 0, ecran), 0);
        printer.L(QStringLiteral("Texto"), 20, 10);
        ASSERT_TRUE(printer.exportLog().save());
        // Copied to a name the test owns, so that it does not depend on the printer, which goes at
        // the end of this block. QFile::copy does not overwrite, so the name must not be in use
        // yet.
        ASSERT_TRUE(QFile::copy(printer.GetFilenameExportExcel(), log));
    }
    // Each Ω takes two bytes in UTF-8, so the name is 600 bytes plus 5 for the extension, well
    // above the usual limit of 255.
    const QString destino = pastaPrivada() + u'/' + QString(300, u'Ω') + QStringLiteral(".xlsx");
    dialogs.onDialog(escolheFicheiro(destino));
    WVSPrint window;
    window.FileNameExcel(log);
    window.ExportExcel();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(destino));
    EXPECT_EQ(QDir(pastaPrivada()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".wk-")),
              QStringList());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST(WVSPrint, ThePreviewOfAPrintedDocumentExportsItsLogToASpreadsheet)
{
    ScriptedDialogHost dialogs;
    const QString destino = pastaPrivada() + QStringLiteral("/listagem.xlsx");
    {
        QFile old(destino);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    QStringList abertos;
    // Records the path instead of starting a program. The lambda refers to the local list, so it
    // is taken out again once the preview has closed.
    Orbo::setFileOpener([&](const QString &path, QWidget *) { abertos << path; });
    cPrinter printer;
    QString ecran = QStringLiteral("S");
    ASSERT_EQ(printer.init(nullptr, QStringLiteral("Listagem"), 1, ecran), 0);
    printer.L(QStringLiteral("Total"), 20, 10);
    printer.L(QStringLiteral("Ωμέγα 中文 50% _'\""), 30, 10);
    QString log;
    // This handler comes first in the queue because the preview is the first dialog to open. The
    // ones queued after it are used while ExportExcel is running inside it.
    dialogs.onDialog([&](QDialog &dialog) {
        auto *window = qobject_cast<WVSPrint *>(&dialog);
        EXPECT_NE(window, nullptr);
        if (window) {
            // Read while the preview is up; the name is needed after Show, when the window can no
            // longer be asked.
            log = window->fileNameExcel();
            window->ExportExcel();
        }
        return int(QDialog::Rejected);
    });
    dialogs.onDialog(escolheFicheiro(destino));
    dialogs.onDialog(respondeSubstituir(1));
    dialogs.expectMessage(QStringLiteral("Exportação Terminada!\r") + destino, MessageAnswer::Ok);
    // "Pretende abrir o ficheiro exportado?": "&Sim".
    dialogs.onDialog([](QDialog &dialog) {
        auto *box = qobject_cast<frmMsgBox *>(&dialog);
        EXPECT_NE(box, nullptr);
        if (!box)
            return int(QDialog::Rejected);
        EXPECT_EQ(box->lblMensagem->text(), QStringLiteral("Pretende abrir o ficheiro exportado?"));
        box->cmdOpcao[1]->click();
        return box->result();
    });
    EXPECT_EQ(printer.Show(), 0);
    Orbo::setFileOpener({});
    EXPECT_EQ(abertos, QStringList{destino});
    // The log goes once the preview has closed.
    EXPECT_FALSE(log.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(log));

    // Both lines must come back unchanged, including the Greek and Chinese letters, the percent
    // sign and the quotes.
    const QStringList textos = textosDaFolha(destino);
    EXPECT_TRUE(textos.contains(QStringLiteral("Total"))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("Ωμέγα 中文 50% _'\""))) << textos.join(u'|').toStdString();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// The file dialog opens in the user's documents folder (the home folder
// when there is none) with the document's name, cleaned, as the PDF export
// names its file.
TEST(WVSPrint, TheSpreadsheetIsProposedInTheDocumentsFolderUnderTheDocumentsName)
{
    struct Row
    {
        const char *name;
        bool documentsFolder; // the user has a documents folder
    };
    const Row rows[] = {
        {"a documents folder", true},
        {"no documents folder: the home folder", false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Has to live through the whole round, since the export looks up the folder when it opens
        // its dialog.
        const test::DocumentsFolder documents(row.documentsFolder);
        const QString pasta = row.documentsFolder ? documents.path() : QDir::homePath();
        ScriptedDialogHost dialogs;
        QString directorio;
        QString nome;
        previewa(dialogs, QStringLiteral("Extracto/Navios: 2025"), [&](WVSPrint &window) {
            // Queued from inside the preview, just before the export that raises it. It notes what
            // is proposed and cancels, so nothing is written in the user's folder.
            dialogs.onDialog([&](QDialog &dialog) {
                auto *files = qobject_cast<QFileDialog *>(&dialog);
                EXPECT_NE(files, nullptr);
                if (!files)
                    return int(QDialog::Rejected);
                directorio = files->directory().absolutePath();
                if (auto *edit = files->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    nome = edit->text();
                return int(QDialog::Rejected);
            });
            window.ExportExcel();
        });
        // Both sides go through absolutePath, so a difference in spelling such as a trailing slash
        // does not count. If the dialog never came up, the noted strings are still empty and the
        // checks fail.
        EXPECT_EQ(directorio, QDir(pasta).absolutePath());
        // The slash and the colon each become a space. The colon was already followed by one,
        // which is why two spaces stand before 2025.
        EXPECT_EQ(nome, QStringLiteral("Extracto Navios  2025.xlsx"));
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

// An existing file of the chosen name is replaced only after the user has
// said yes; a no writes nothing and leaves it byte for byte.
TEST(WVSPrint, AnExistingFileIsReplacedOnlyWhenTheUserSaysSo)
{
    struct Row
    {
        const char *name;
        int botao;     // the answer: 1 "&Sim", 2 "&Não"
        bool replaced; // the spreadsheet is written over the old file
    };
    const Row rows[] = {
        {"no keeps the old file", 2, false},
        {"yes writes the spreadsheet", 1, true},
    };
    const QString destino = pastaPrivada() + QStringLiteral("/existente.xlsx");
    // The length is given because the text holds a zero byte: without it the array would end after
    // 18 of the 22 bytes. The zero, the 0xff and the line ending would each reveal a file that was
    // rewritten as text.
    const QByteArray antigo("PK\x03\x04 folha antiga \0\xff\r\n", 22);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        {
            QFile old(destino);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(old.write(antigo), antigo.size());
        }
        ScriptedDialogHost dialogs;
        previewa(dialogs, QStringLiteral("Extracto"), [&](WVSPrint &window) {
            dialogs.onDialog(escolheFicheiro(destino));
            dialogs.onDialog(respondeSubstituir(row.botao));
            // A no ends the export at the question, so the closing message and the offer to open
            // the file are expected for a yes alone.
            if (row.replaced) {
                dialogs.expectMessage(QStringLiteral("Exportação Terminada!\r") + destino, MessageAnswer::Ok);
                dialogs.onDialog(naoAbre());
            }
            window.ExportExcel();
        });
        // Nothing may be left in either queue, which shows that the question was really asked and
        // that a yes went through to the end.
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        if (row.replaced) {
            EXPECT_TRUE(textosDaFolha(destino).contains(QStringLiteral("Total")));
        } else {
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_EQ(leFicheiro(destino), antigo);
        }
        EXPECT_EQ(QDir(pastaPrivada()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".wk-")),
                  QStringList());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

// A session printing one listing after another keeps nothing of them: once
// the deletes a closed preview leaves to the event loop have run, its
// window, its control with the pages and its spreadsheet log are gone.
TEST(WVSPrint, FiftyListingsPreviewedAndClosedLeaveNothingBehind)
{
    // Objects given to deleteLater wait for an event loop, and the test runs none between
    // listings, so their deletion is forced here.
    const auto apagaAdiados = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };
    // Counts the controls among all widgets; each successful cast adds one.
    const auto controlos = [] {
        qsizetype n = 0;
        for (QWidget *widget : QApplication::allWidgets())
            n += qobject_cast<PrintControl *>(widget) != nullptr;
        return n;
    };
    // Run before the first count as well, or widgets left over from earlier tests would be counted
    // now and vanish later.
    apagaAdiados();
    const qsizetype janelas = QApplication::topLevelWidgets().size();
    const qsizetype widgets = QApplication::allWidgets().size();
    const qsizetype controlosAntes = controlos();

    ScriptedDialogHost dialogs;
    for (int listagem = 1; listagem <= 50; ++listagem) {
        SCOPED_TRACE(listagem);
        {
            cPrinter printer;
            QString ecran = QStringLiteral("S");
            ASSERT_EQ(printer.init(nullptr, QStringLiteral("Listagem %1").arg(listagem), 1, ecran), 0);
            // Three pages of 40 lines each, at heights from 20 to 215 in steps of 5, so that a
            // preview kept by mistake would hold real content.
            for (int pagina = 1; pagina <= 3; ++pagina) {
                if (pagina > 1)
                    printer.PNP();
                for (int linha = 0; linha < 40; ++linha)
                    printer.L(QStringLiteral("Navio %1 linha %2").arg(pagina).arg(linha), 20 + 5 * linha, 10);
            }
            bool previsto = false;
            QString log;
            dialogs.onDialog([&](QDialog &dialog) {
                auto *window = qobject_cast<WVSPrint *>(&dialog);
                EXPECT_NE(window, nullptr);
                if (!window)
                    return int(QDialog::Rejected);
                // What the counts below watch is there while it is up.
                EXPECT_EQ(window->VP->pageCount(), 3);
                // Exactly one control more than before, which proves that the counter would notice
                // one that stayed.
                EXPECT_EQ(controlos(), controlosAntes + 1);
                log = window->fileNameExcel();
                EXPECT_TRUE(QFileInfo::exists(log)) << "its spreadsheet log";
                previsto = true;
                // Closes the preview as a user would, so the handler passes on the result the
                // window set itself.
                QTest::keyClick(window->VP, Qt::Key_Escape);
                return dialog.result();
            });
            EXPECT_EQ(printer.Show(), 0);
            // Checked before the log: if the handler had not run, the name would be empty and the
            // next check would pass for nothing.
            ASSERT_TRUE(previsto);
            ASSERT_FALSE(QFileInfo::exists(log));
        }
        // The printer has gone with the block above, so what is still alive after this belongs to
        // nobody.
        apagaAdiados();
        // Compared with the counts from before the first listing and fatal, so the test stops at
        // the first listing that leaves something, and the trace gives its number.
        ASSERT_EQ(QApplication::topLevelWidgets().size(), janelas);
        ASSERT_EQ(QApplication::allWidgets().size(), widgets);
        ASSERT_EQ(controlos(), controlosAntes);
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST(WVSPrint, AModelessPreviewKeepsItsLogUntilItCloses)
{
    ScriptedDialogHost dialogs;
    cPrinter printer;
    QString ecran = QStringLiteral("S");
    ASSERT_EQ(printer.init(nullptr, QStringLiteral("Sem modo"), 0, ecran), 0);
    printer.L(QStringLiteral("Total"), 20, 10);
    // Returns at once with the window still up, so no handler is queued and the window is fetched
    // from the printer.
    EXPECT_EQ(printer.Show(), 0);
    WVSPrint *window = printer.previewWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Taken before Esc, so that the path is at hand once the window has closed.
    const QString log = window->fileNameExcel();
    EXPECT_TRUE(QFileInfo::exists(log));
    QTest::keyClick(window->VP, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    // The printer is still in scope and no event loop has run, so it is the closing itself that
    // removes the log.
    EXPECT_FALSE(QFileInfo::exists(log));
}

} // namespace
} // namespace wk
