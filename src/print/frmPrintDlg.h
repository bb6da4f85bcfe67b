#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QListWidget;
class QPushButton;

namespace wk {

// The printer chooser "Impressoras Disponíveis": the workstation's printers,
// sorted, with the program's current printer selected. The chosen printer
// becomes the program's own printer for this user (program area, section
// "Impressoras", key "Padrao", which the printing layer reads); the system's
// default printer is never changed. One program-wide instance: ShowPrinters
// shows it modally and leaves it hidden; the caller unloads it (Unload).
class frmPrintDlg : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption;  // "Impressoras Disponíveis"
    static const QString kSeccao;   // "Impressoras"
    static const QString kChave;    // "Padrao"

    // Shows the chooser modally; true when a printer was chosen with
    // "Selecionar Impressora" (also from an empty list, which changes
    // nothing), false when it was cancelled or closed.
    static bool ShowPrinters();
    // Unloads the chooser (nothing when it is not loaded).
    static void Unload();
    static bool isLoaded();
    // The loaded chooser, loading it when needed.
    static frmPrintDlg &instance();

    // Where the printers' names come from: by default the system's printers
    // (QPrinterInfo). Tests install their own; an empty function puts the
    // default back.
    static void setListaImpressoras(std::function<QStringList()> lista);
    // The program's current printer: its own when one is set, else the
    // system's default.
    static QString ImpressoraPadrao();

    // Fills the list and selects the current printer, compared without regard
    // to case; when it is not listed, the last entry.
    void CarregarImpressoras();

    QListWidget *lstLista = nullptr;
    QPushButton *cmdSelecionar = nullptr;
    QPushButton *cmdCancelar = nullptr;

public slots:
    void cmdSelecionar_Click();
    void cmdCancelar_Click();

protected:
    void changeEvent(QEvent *event) override;

private:
    explicit frmPrintDlg(QWidget *parent = nullptr);
    void Form_Load();

    bool m_resultado = false;
};

} // namespace wk
