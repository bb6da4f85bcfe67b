#pragma once

#include <QDialog>
#include <QString>

class QAction;
class QComboBox;
class QGroupBox;
class QTextEdit;
class QToolBar;

namespace wk {

class PrintControl;

// The print preview window: the document on its print control VP, a zoom
// list and the exports. The printing layer makes one for each document it
// previews, draws on VP and shows it (Show); its spreadsheet export converts
// the document's log (FileNameExcel) with CPrinter2XLS.
class WVSPrint : public QDialog
{
    Q_OBJECT
public:
    explicit WVSPrint(QWidget *parent = nullptr);
    ~WVSPrint() override;

    // Shows the preview: modal 1 returns when the user has closed it (run
    // through Dialogs::exec), 0 at once.
    void Show(qint16 modal);
    // The spreadsheet export log the export converts.
    void FileNameExcel(const QString &path);
    QString fileNameExcel() const;
    // Asks for the spreadsheet file (*.xlsx) and converts the log into it;
    // an existing file of that name is replaced.
    void ExportExcel();
    // The toolbar's "Exportar para PDF": opens the PDF export dialog.
    void ExportarPDF();

    PrintControl *VP = nullptr;
    QToolBar *ToolBar = nullptr;
    QAction *cmdExportarPDF = nullptr;
    QAction *cmdExportarExcel = nullptr;
    QGroupBox *fraZoom = nullptr;
    // "Página Inteira" 3, "Duas Páginas" 2, "Red. Várias Pags." 1,
    // "Tamanho Real" 4 (the control's zoom modes, in each entry's data).
    QComboBox *cmbZoom = nullptr;
    // Rich text laid out by the printing layer; out of sight.
    QTextEdit *rtfTempTexto = nullptr;

private:
    void sincronizaZoom();
    void cmbZoom_Click(int index);

    QString m_fileNameExcel;
};

} // namespace wk
