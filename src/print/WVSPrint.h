#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QGroupBox;
class QPushButton;
class QTextEdit;
class QToolBar;

class QKeyEvent;

namespace wk {

class CPrinter2XLS;
class PrintControl;

// The print preview window: the document on its print control VP (the control
// is itself the preview, painting the pages the printer and the PDF get), the
// page buttons and label, a zoom list, find, print and the exports. The
// printing layer makes one for each document it previews, draws on VP and
// shows it (Show); its spreadsheet export converts the document's log
// (FileNameExcel), which the window deletes when it closes.
//
// Keys: Esc closes, Ctrl+S prints after the printer dialog, Ctrl+I prints,
// Ctrl+P finds; every other key that types a character is consumed, so none
// reaches the focused control (Tab still moves the focus).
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

    // "Página <n> de <count>" and the page buttons' enabling.
    void ActLabelPag();
    // The toolbar's buttons.
    void cmdSair_Click();
    // Prints the whole document after the printer dialog.
    void cmdOpcoesImpressao_Click();
    // Prints the whole document without a dialog.
    void cmdImprimir_Click();
    // The find dialog over VP, from the page shown to the last page.
    void cmdProcurar_Click();
    // "Exportar para PDF": opens the PDF export dialog.
    void ExportarPDF();
    // Asks for the spreadsheet file (*.xlsx), proposed in the user's
    // documents folder under the document's name, and converts the log into
    // a temporary file beside it, renamed to the chosen name once complete.
    // An existing file of that name is replaced only after the user has said
    // yes to "O ficheiro já existe. Deseja substituí-lo?"; a no, or a
    // failure, leaves it as it was.
    void ExportExcel();

    // Makes the spreadsheet converter; an empty function means no converter
    // is installed. resetConverterFactory() puts the program's back.
    using ConverterFactory = std::function<std::unique_ptr<CPrinter2XLS>()>;
    static void setConverterFactory(ConverterFactory factory);
    static void resetConverterFactory();

    PrintControl *VP = nullptr;
    QToolBar *ToolBar = nullptr;
    QAction *cmdSair = nullptr;
    QAction *cmdOpcoesImpressao = nullptr;
    QAction *cmdImprimir = nullptr;
    QAction *cmdProcurar = nullptr;
    QAction *cmdExportarPDF = nullptr;
    QAction *cmdExportarExcel = nullptr;
    // The page label is its title.
    QGroupBox *fraButPag = nullptr;
    QPushButton *cmdFirst = nullptr;
    QPushButton *cmdPrev = nullptr;
    QPushButton *cmdNext = nullptr;
    QPushButton *cmdLast = nullptr;
    QGroupBox *fraZoom = nullptr;
    // "Página Inteira" 3, "Duas Páginas" 2, "Red. Várias Pags." 1,
    // "Tamanho Real" 4 (the control's zoom modes, in each entry's data).
    QComboBox *cmbZoom = nullptr;
    // Rich text laid out by the printing layer; out of sight.
    QTextEdit *rtfTempTexto = nullptr;

public Q_SLOTS:
    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    bool tecla(QWidget *watched, QKeyEvent *key);
    void vaiParaPagina(int page);
    void sincronizaZoom();
    void cmbZoom_Click(int index);
    void apagaLog();

    QString m_fileNameExcel;
};

} // namespace wk
