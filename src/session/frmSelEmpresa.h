#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QTreeWidget;

namespace wk {

class UtilitariosEmpresas;

// "Selecção de Empresas", the program's first window: the companies of every
// configured server (entries 1 to 20 of the server list), filtered by year
// and name, and the program's version beside the newest one the update
// manager knows. Choosing a company (CompanyChoice) hands over to the login;
// closing the window ends the program. One instance at a time, shown
// modeless through Mostrar() and deleted when it closes.
class frmSelEmpresa : public QWidget
{
    Q_OBJECT
public:
    explicit frmSelEmpresa(QWidget *parent = nullptr);
    ~frmSelEmpresa() override;

    // Shows the one company-selection window, creating it when needed.
    static void Mostrar();
    // The window while it is loaded, else null.
    static frmSelEmpresa *instancia();

    static const QString kCaption;
    static const QString kSeccaoFiltros; // "Config" of the program area
    static const QString kChaveAno;      // "ME_Ano"
    static const QString kChaveEmpresa;  // "ME_Empresa"

    // What opens the login after a company is entered (by default the login
    // window, shown and opened for a first entry); tests install their own.
    static void setAbrirLogin(std::function<void()> abrir);
    // What ends the program (by default the application's event loop ends).
    static void setFimPrograma(std::function<void()> fim);
    // The command line naming the legacy list's folder; by default the
    // program's own (MainMod::commandLine).
    static void setLinhaComando(std::optional<QString> linha);
    // What "Utilitários -> Actualizar Todas as Empresas" runs (the upgrade of
    // every company, installed by the program's wiring); without one the
    // entry does nothing.
    static void setActualizarEmpresas(std::function<void()> actualizar);

    QTreeWidget *lvwEmpresas = nullptr;
    QLineEdit *txtPescaNomeEmpresa = nullptr;
    QLineEdit *txtAno = nullptr;
    QPushButton *cmdFiltrar = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdCancel = nullptr;
    QLabel *lblVersao = nullptr;
    QLabel *imgActualizacoes = nullptr;
    QProgressBar *pgBar = nullptr;
    QLabel *lblStatuss = nullptr;
    QMenuBar *menuBar = nullptr;
    QMenu *mnuUtilitarios = nullptr;
    QAction *mnuConfigServer = nullptr;
    QAction *mnuActualizarEmpresas = nullptr;
    // The company-database utilities (UtilitariosEmpresas), hidden in this
    // program: they are shown only under another product's application code.
    QAction *mnuDESACTIVAR = nullptr;
    QAction *mnuIMPORTAR = nullptr;
    QAction *mnuREABRIR = nullptr;
    UtilitariosEmpresas *utilitarios = nullptr;

public slots:
    void cmdFiltrar_Click();
    void cmdOk_Click();
    void cmdCancel_Click();
    void lvwEmpresas_ColumnClick(int column);
    void lvwEmpresas_DblClick();
    void mnuConfigServer_Click();
    void mnuActualizarEmpresas_Click();
    void mnuDESACTIVAR_Click();
    void mnuIMPORTAR_Click();
    void mnuREABRIR_Click();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Form_Load();
    void Form_Activate();
    void Form_QueryUnload();
    bool lvwEmpresas_KeyPress(QKeyEvent *event);

    bool m_blnOcupado = false;
    bool m_unloaded = false;
};

} // namespace wk
