#pragma once

#include <QHash>
#include <QMainWindow>
#include <QPointer>

#include <functional>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QProgressBar;
class QStatusBar;
class QTimer;

namespace wk {

class ListViewInverteMenu;
class frmImagem;

// The program's main window "Menu Principal - Agência Marítima", a
// multiple-document parent with one shared instance, in which every working
// form of the agency opens as a child window through the access gate.
//  - Status bar `StatusBar1`: company, clock, user, warehouse, cash box; the
//    clock, warehouse and cash box are written by `Timer1` every second.
//  - `tmrVersao` checks every 10 seconds whether a newer program has
//    upgraded the company database; when one has, the program ends at once.
//  - The progress bar `prgMenu` above the status bar, the hidden menu of
//    internal routines `Rotinas` with the list views' check-mark pop-up
//    `ListView_Inverte`, and the background picture `frmImagem`, each handed
//    to the helpers that drive them.
//  - The menus (WMenuMenus.cpp): 19 entries open their forms through the
//    access gate, one child window each at most; the printer chooser, the
//    About window and the log-off open for every user.
//  - A double-click on the bare workspace adds the signature columns of an
//    older company (ColunasAssinatura).
class WMenu : public QMainWindow
{
    Q_OBJECT

public:
    static const QString kCaption;        // "Menu Principal - Agência Marítima"
    static const QString kEmpresaSemParametros; // "Empresa não está devidamente configurada!"
    static const QString kVersaoSuperior; // the version watch's message
    static const QString kAcessoNegado;   // "Acesso Negado !"

    explicit WMenu(QWidget *parent = nullptr);
    ~WMenu() override;

    // The shared instance: addressing the main window when it is not loaded
    // loads it (Form_Load).
    static WMenu &instance();
    static bool isLoaded();

    // Hands the session its way to the main window (MainWindowLink): show,
    // hide, close, loaded, window state. Called once at start-up.
    static void InstalaLigacao();

    // What ending the program at once does (the empty company parameters at
    // load, a newer program's database): by default the event loop ends
    // (QCoreApplication::exit) and no window's closing steps run. Tests
    // install their own; an empty function puts the default back. Either
    // way this main window's log-off no longer runs when it closes.
    static void setFimPrograma(std::function<void()> fim);

    // Loading, each step's failure passed over: the program icon into the
    // session, the company and user panels, the company's parameters, the
    // check that ParamGeral has a row (else the message and the end at once),
    // the configuration check; then the two timers start.
    void Form_Load();

    QProgressBar *prgMenu() const { return m_prgMenu; }
    QMenu *Rotinas() const { return m_rotinas; }
    ListViewInverteMenu *ListView_Inverte() const { return m_listViewInverte; }
    // The background picture, made again when it was closed.
    frmImagem *Imagem();
    QMdiArea *mdiArea() const { return m_mdi; }
    QStatusBar *StatusBar1() const;
    QTimer *Timer1() const { return m_timer1; }
    QTimer *tmrVersao() const { return m_tmrVersao; }
    // The text of status panel 1 to 5.
    QString Painel(int numero) const;
    // Whether the program was ended at once by this window.
    bool terminadoDeImediato() const { return m_fimImediato; }

    // Shows a pop-up menu at a point of the window given in twips, or at the
    // mouse pointer without one, and returns when it has closed.
    void PopupMenu(QMenu *menu);
    void PopupMenu(QMenu *menu, int xTwips, int yTwips);

    // The supervisor's entry to the access-rights editor: he picks a user
    // and grants or refuses that user's access to the program, its forms and
    // buttons. Shown only to the supervisor ("01").
    QMenu *mnuUtilizadores() const { return m_mnuUtilizadores; }
    QAction *mnuAcessos() const { return m_mnuAcessos; }
    void mnuAcessos_Click();

    // A menu entry or top-level menu by its object name (nullptr when none).
    QAction *Entrada(const QString &nome) const;

    // A gated entry: makes the form (GatedForms) in a fixed child window when
    // it is not open, asks the access gate with the user, the gate caption
    // and the form name, and raises the open form; refused, "Acesso Negado !"
    // and nothing stays open. The form's child window, or nullptr.
    QMdiSubWindow *AbreFormAcesso(const QString &strNomeForm, const QString &strCaptionAcesso);
    // The child window of a form opened from the menus, while it is open.
    QMdiSubWindow *JanelaDoForm(const QString &strNomeForm) const;
    // Puts a form into a child window of the workspace: fixed size, a close
    // box, no minimise or maximise button; hidden until the form is shown.
    QMdiSubWindow *AdicionaFormFilho(QWidget *form);

public slots:
    void Timer1_Timer();
    void tmrVersao_Timer();
    void mnuDefImpressorass_Click();
    void Informa_Click();
    void LogOff_Click();
    // The signature-columns upgrade of a double-click on the bare workspace.
    void MDIForm_DblClick();

protected:
    // Closing the main window is the log-off: the user's row is no longer in
    // use, the four connections are closed and released, and the login
    // window opens again for a change of user. Not after an end at once.
    void closeEvent(QCloseEvent *event) override;
    // Keeps the background picture centred.
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildMenus();
    void buildStatusBar();
    // Writes a status-bar panel (numbered from 1).
    void escrevePainel(int numero, const QString &texto);
    void colocaImagem();
    // Ends the program at once: the hook, and no log-off afterwards.
    void fimImediato();

    QMenu *m_mnuUtilizadores = nullptr;
    QAction *m_mnuAcessos = nullptr;

    QMdiArea *m_mdi = nullptr;
    QPointer<frmImagem> m_imagem;
    QPointer<QMdiSubWindow> m_imagemJanela;
    QProgressBar *m_prgMenu = nullptr;
    QMenu *m_rotinas = nullptr;
    ListViewInverteMenu *m_listViewInverte = nullptr;
    QList<QLabel *> m_paineis;
    QTimer *m_timer1 = nullptr;
    QTimer *m_tmrVersao = nullptr;
    QHash<QString, QPointer<QWidget>> m_forms;

    bool m_fimImediato = false;
    bool m_versaoEmCurso = false;
};

} // namespace wk
