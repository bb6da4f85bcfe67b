#pragma once

#include <QMainWindow>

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

private:
    QMdiArea *m_mdi = nullptr;
    frmImagem *m_imagem = nullptr;
    QProgressBar *m_prgMenu = nullptr;
    QMenu *m_rotinas = nullptr;
    ListViewInverteMenu *m_listViewInverte = nullptr;
};

} // namespace wk
