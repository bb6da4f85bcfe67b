#include "print/WVSPrint.h"

#include "platform/PrivateFiles.h"
#include "platform/ScriptedDialogHost.h"
#include "print/PrintControl.h"
#include "print/cPrinter.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace wk {
namespace {

QString pastaPrivada()
{
    static QTemporaryDir dir(PrivateFiles::temporaryFolder() + QStringLiteral("/wvsprint-XXXXXX"));
    return dir.path();
}

// Answers the file dialog of the spreadsheet export with `path` (empty:
// cancels it).
ScriptedDialogHost::DialogHandler escolheFicheiro(const QString &path)
{
    return [path](QDialog &dialog) {
        auto *files = qobject_cast<QFileDialog *>(&dialog);
        EXPECT_NE(files, nullptr);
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
        static_cast<QDialog *>(files)->accept();
        return files->result();
    };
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
    const Row rows[] = {
        {QStringLiteral("Página Inteira"), 3},
        {QStringLiteral("Duas Páginas"), 2},
        {QStringLiteral("Red. Várias Pags."), 1},
        {QStringLiteral("Tamanho Real"), 4},
    };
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
    window.Show(1);
    EXPECT_TRUE(visto);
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
    window.FileNameExcel(pastaPrivada() + QStringLiteral("/nenhum.xml"));
    window.ExportExcel();
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

TEST(WVSPrint, ExportExcelReportsAFailedConversion)
{
    ScriptedDialogHost dialogs;
    const QString destino = pastaPrivada() + QStringLiteral("/falha.xlsx");
    {
        QFile old(destino);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    dialogs.onDialog(escolheFicheiro(destino));
    dialogs.expectMessage(MessageAnswer::Ok);
    WVSPrint window;
    // The log is missing: the converter fails.
    window.FileNameExcel(pastaPrivada() + QStringLiteral("/não-há.xml"));
    window.ExportExcel();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().icon, MessageIcon::Critical);
    EXPECT_TRUE(dialogs.shown().front().text.startsWith(
        QStringLiteral("Ocorreu um erro ao tentar converter a listagem!\r")));
    // The file chosen was deleted first.
    QFile after(destino);
    EXPECT_TRUE(!after.exists() || after.size() != 6);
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
    cPrinter printer;
    QString ecran = QStringLiteral("S");
    ASSERT_EQ(printer.init(nullptr, QStringLiteral("Listagem"), 1, ecran), 0);
    printer.L(QStringLiteral("Total"), 20, 10);
    printer.r(QStringLiteral("1,234.56"), 20, 100);
    dialogs.onDialog([&](QDialog &dialog) {
        auto *window = qobject_cast<WVSPrint *>(&dialog);
        EXPECT_NE(window, nullptr);
        if (window)
            window->ExportExcel();
        return int(QDialog::Rejected);
    });
    dialogs.onDialog(escolheFicheiro(destino));
    EXPECT_EQ(printer.Show(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    QFile after(destino);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_TRUE(after.read(2) == "PK"); // a workbook, not the old file
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

} // namespace
} // namespace wk
