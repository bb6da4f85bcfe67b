/*
 * Builds the check-mark pop-up and decides which menu object the program uses. An installed menu
 * goes first; otherwise instance() makes its own and keeps it. Both are held by QPointer, so a
 * destroyed menu reads as null and the next instance() call falls back or makes another.
 */
#include "data/ListViewInverteMenu.h"

#include "common/Session.h"

#include <QPointer>

namespace wk {

namespace {

QPointer<ListViewInverteMenu> &installed()
{
    static QPointer<ListViewInverteMenu> menu;
    return menu;
}

QPointer<ListViewInverteMenu> &madeOnFirstUse()
{
    static QPointer<ListViewInverteMenu> menu;
    return menu;
}

} // namespace

ListViewInverteMenu::ListViewInverteMenu(QWidget *parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("ListView_Inverte"));
    setTitle(QStringLiteral("ListView_Inverte"));
    m_inverteSelect = addAction(QStringLiteral("Inverte Selecção"));
    m_inverteSelect->setObjectName(QStringLiteral("InverteSelect"));
    m_liga = addAction(QStringLiteral("Ligar Todos"));
    m_liga->setObjectName(QStringLiteral("Inverte_Select_Liga"));
    m_desliga = addAction(QStringLiteral("Desligar Todos"));
    m_desliga->setObjectName(QStringLiteral("Inverte_Select_Desliga"));

    // Each entry raises its own flag and leaves the other two alone, so a flag not cleared before
    // the next pop-up would still count as chosen.
    connect(m_inverteSelect, &QAction::triggered, this, [] { Session::instance().blnInverteSelect = true; });
    connect(m_liga, &QAction::triggered, this, [] { Session::instance().blnInverteSelectLiga = true; });
    connect(m_desliga, &QAction::triggered, this, [] { Session::instance().blnInverteSelectDesliga = true; });
}

ListViewInverteMenu &ListViewInverteMenu::instance()
{
    if (installed())
        return *installed();
    // Made once and kept for the life of the program, like the main window's
    // own menus.
    if (!madeOnFirstUse())
        madeOnFirstUse() = new ListViewInverteMenu();
    return *madeOnFirstUse();
}

void ListViewInverteMenu::install(ListViewInverteMenu *menu)
{
    // Ownership is not taken: whoever made the menu still deletes it.
    installed() = menu;
}

void ListViewInverteMenu::popupModal(const QPoint &globalPos)
{
    exec(globalPos);
}

} // namespace wk
