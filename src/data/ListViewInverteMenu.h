#pragma once

#include <QMenu>

namespace wk {

// The check-mark pop-up of the list views (ListView_Inverte): "Inverte
// Selecção", "Ligar Todos" and "Desligar Todos". Choosing an entry sets the
// session's blnInverteSelect, blnInverteSelectLiga or blnInverteSelectDesliga
// to true; nothing here clears them (Orbo::LVW_LISTA_Inverte_Check does).
//
// It belongs with the main window's hidden menu of internal routines; until
// the main window holds it, instance() makes it on first use.
class ListViewInverteMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ListViewInverteMenu(QWidget *parent = nullptr);

    // The program's one pop-up, made on first use (or the one install()
    // gave).
    static ListViewInverteMenu &instance();
    // Makes `menu` the program's pop-up (the main window's own); nullptr
    // goes back to one made on first use.
    static void install(ListViewInverteMenu *menu);

    QAction *InverteSelect() const { return m_inverteSelect; }
    QAction *Inverte_Select_Liga() const { return m_liga; }
    QAction *Inverte_Select_Desliga() const { return m_desliga; }

    // Shows the pop-up at a point of the screen and returns when an entry was
    // chosen (its flag then set) or the pop-up was dismissed.
    void popupModal(const QPoint &globalPos);

private:
    QAction *m_inverteSelect;
    QAction *m_liga;
    QAction *m_desliga;
};

} // namespace wk
