#pragma once

#include <QMainWindow>

class QAction;
class QMdiArea;
class QMenu;
class QProgressBar;

namespace wk {

class ListViewInverteMenu;
class frmImagem;

// The program's main window, a multiple-document parent with one shared
// instance. This is its shell: the progress bar `prgMenu` above the status
// bar, the hidden menu of internal routines `Rotinas` with the list views'
// check-mark pop-up `ListView_Inverte`, and the background picture
// `frmImagem`, each handed to the helpers that drive them. Menus, access
// gate, status bar texts, timers and log-off belong to the main window's
// own code.
class WMenu : public QMainWindow
{
    Q_OBJECT

public:
    explicit WMenu(QWidget *parent = nullptr);
    ~WMenu() override;

    // The shared instance: addressing the main window when it is not loaded
    // loads it (parameter load and configuration check).
    static WMenu &instance();
    static bool isLoaded();

    // Hands the session its way to the main window (MainWindowLink): show,
    // hide, close, loaded, window state. Called once at start-up.
    static void InstalaLigacao();

    // Loading: the company's parameters into the session, then the
    // configuration check.
    void Form_Load();

    QProgressBar *prgMenu() const { return m_prgMenu; }
    QMenu *Rotinas() const { return m_rotinas; }
    ListViewInverteMenu *ListView_Inverte() const { return m_listViewInverte; }
    frmImagem *Imagem() const { return m_imagem; }
    QMdiArea *mdiArea() const { return m_mdi; }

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

protected:
    // Closing the main window is the log-off: the user's row is no longer in
    // use, the four connections are closed and released, and the login
    // window opens again for a change of user.
    void closeEvent(QCloseEvent *event) override;

private:
    QMenu *m_mnuUtilizadores = nullptr;
    QAction *m_mnuAcessos = nullptr;

    QMdiArea *m_mdi = nullptr;
    frmImagem *m_imagem = nullptr;
    QProgressBar *m_prgMenu = nullptr;
    QMenu *m_rotinas = nullptr;
    ListViewInverteMenu *m_listViewInverte = nullptr;
};

} // namespace wk
