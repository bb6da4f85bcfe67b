#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace wk {

// The printer chooser "Impressoras Disponíveis": the workstation's printers,
// sorted, with the program's current printer selected. The chosen printer
// becomes the program's own printer for this user (CtrlPrinters, see
// CatalogoImpressoras); the system's default printer is never changed. One
// program-wide instance: ShowPrinters shows it modally and leaves it hidden;
// the caller unloads it (Unload).
//
// The check box "Apenas visualizar as Impressoras disponíveis para este
// Utilizador de Sistema" (settings store, program area, section
// "frmPrintDlg", key "ApenasImpressorasUtilizador", "1" or "0") is read when
// the chooser loads and written when it is unloaded or closed: ticked, the
// list holds the printers the print control reports (the first 51 of the
// catalogue); unticked, every printer of the catalogue. A change shows at the
// next opening.
class frmPrintDlg : public QDialog
{
    Q_OBJECT

public:
    static const QString kCaption;       // "Impressoras Disponíveis"
    static const QString kSeccaoForm;    // "frmPrintDlg"
    static const QString kChaveApenas;   // "ApenasImpressorasUtilizador"
    static constexpr int kMaxDispositivos = 51;

    // Shows the chooser modally; true when "&Selecionar Impressora" ran (also
    // from an empty list, which changes nothing), false when it was cancelled
    // or closed.
    static bool ShowPrinters();
    // Unloads the chooser, storing the check box (nothing when it is not
    // loaded).
    static void Unload();
    static bool isLoaded();
    // The loaded chooser, loading it when needed.
    static frmPrintDlg &instance();

    // Tests: the printers' names in the system's order, in place of the
    // catalogue's (CatalogoImpressoras::setCatalogo, with no system default);
    // an empty function puts the system's catalogue back.
    static void setListaImpressoras(std::function<QStringList()> lista);
    // The program's current printer (CatalogoImpressoras::ImpressoraDoPrograma).
    static QString ImpressoraPadrao();

    // Fills the list from the source the check box chooses and selects the
    // program's printer.
    void CarregarImpressoras();
    // The print control's devices: the catalogue's first 51 printers.
    void CarregarImpressorasUtilizador();

    QListWidget *lstLista = nullptr;
    QPushButton *cmdSelecionar = nullptr;
    QPushButton *cmdCancelar = nullptr;
    QCheckBox *chkApenasImpressorasUtilizador = nullptr;
    // Over the list, shown only when no printer is installed.
    QLabel *lblSemImpressoras = nullptr;

public slots:
    void cmdSelecionar_Click();
    void cmdCancelar_Click();

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit frmPrintDlg(QWidget *parent = nullptr);
    void Form_Load();
    void Form_Unload();
    // Every printer of the catalogue.
    void CarregarImpressorasPerfil(const QStringList &nomes);
    // Lists the names that are not blank, sorted, and selects the default.
    void Preenche(const QStringList &nomes);

    bool m_resultado = false;
    bool m_descarregado = false;
};

} // namespace wk
