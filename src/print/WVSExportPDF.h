#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace wk {

class PrintControl;

// The export dialog "Selecione o Destino :" of the preview's "Exportar para
// PDF": writes the previewed document as a PDF to a file the user chooses
// (and, with "Enviar por TCN", opens the data-exchange file-sending form on
// it) or mails it to the recipients typed or picked. It remembers, per user,
// the last folder (program area, "Exporta"/"ExportaPDF") and the last
// recipients ("WVSExportPDF"/"Mail"). Until a folder is remembered it
// proposes the user's documents folder (the home folder when there is none).
//
// It also holds the PDF writer of printed documents (EscrevePdf), which the
// hand-over and e-mail endings of cPrinter::Show use without loading the
// window. Temporary PDFs live in the user's private temporary folder under
// names of the program's and are deleted once sent.
class WVSExportPDF : public QDialog
{
    Q_OBJECT

public:
    explicit WVSExportPDF(QWidget *parent = nullptr);
    ~WVSExportPDF() override;

    // Fills the dialog for the preview's control and runs it modally;
    // returns once it has closed itself.
    static void ShowExport(PrintControl *VsPrinterCTL);

    // The name with each of \ / : * ? < > | and the double quote replaced
    // by a blank.
    static QString LimpaNomeFicheiro(const QString &nome);
    // The file name an export of the control's document proposes: the
    // document name (the title of the window that holds the control, else
    // the control's document name), cleaned, with the extension given
    // (".pdf", ".xlsx").
    static QString NomeFicheiro(const PrintControl *vp, const QString &extensao);
    // The folder an export proposes until one is remembered, ending in "/":
    // the user's documents folder, the home folder when there is none (the
    // program's own folder is not writable once the program is installed).
    static QString PastaDocumentos();

    // Writes the control's whole document as a PDF at the path. A failure is
    // shown (critical, naming `nome`) and gives false.
    static bool EscrevePdf(PrintControl *vp, const QString &path, const QString &nome);
    // Writes it into a new file of the user's private temporary folder; its
    // path, or empty after the failure has been shown. The caller deletes it.
    static QString EscrevePdfTemporario(PrintControl *vp, const QString &nome);

    static const QString kSemLocalizacao;
    static const QString kSemDestinatario;
    static const QString kTerminada;

    QRadioButton *optDisco = nullptr;
    QFrame *fraDisco = nullptr;
    QLabel *lblPath = nullptr;
    QPushButton *cmdPath = nullptr;
    QCheckBox *chkEnviarTCN = nullptr;
    QRadioButton *optMail = nullptr;
    QFrame *fraMail = nullptr;
    QLineEdit *txtMail = nullptr;
    QPushButton *cmdPM = nullptr;
    QPushButton *cmdMailKelmGest = nullptr;
    QPushButton *cmdExportar = nullptr;
    QPushButton *cmdCancelar = nullptr;

public slots:
    void cmdPath_Click();
    void cmdExportar_Click();
    void cmdCancelar_Click();

protected:
    // Every way of closing saves the folder of the path label.
    void done(int result) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void escolheDestino();
    void escolheDestinatarios(bool blnTabelaCliFor);
    // The document name: the title of the window that holds the control.
    static QString nomeDocumento(const PrintControl *vp);
    void exportaDisco(const QString &path);
    void exportaMail(const QString &destinatarios);
    // The form sized to the path in its box, never past the width of its
    // screen, and centred on the screen whole.
    void ajustaAoCaminho();

    QPointer<PrintControl> m_vp;
    QString m_pastaDialogo;
};

} // namespace wk
