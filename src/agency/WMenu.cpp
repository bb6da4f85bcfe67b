#include "agency/WMenu.h"

#include "agency/frmImagem.h"
#include "common/BackgroundPicture.h"
#include "common/Twips.h"
#include "data/ListViewInverteMenu.h"
#include "data/Orbo.h"
#include "platform/ProgramInfo.h"
#include "startup/MainMod.h"

#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>

namespace wk {

namespace {

QPointer<WMenu> sharedInstance;

} // namespace

WMenu::WMenu(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("WMenu"));
    setWindowTitle(ProgramInfo::title());

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdi);

    m_imagem = new frmImagem;
    QMdiSubWindow *pictureWindow = m_mdi->addSubWindow(m_imagem, Qt::FramelessWindowHint);
    pictureWindow->showMaximized();
    BackgroundPicture::set(pictureWindow);

    m_prgMenu = new QProgressBar(this);
    m_prgMenu->setObjectName(QStringLiteral("prgMenu"));
    m_prgMenu->setMinimum(0);
    m_prgMenu->setTextVisible(false);
    m_prgMenu->setVisible(false);
    statusBar()->addPermanentWidget(m_prgMenu, 1);
    Orbo::setMenuProgressBar(m_prgMenu);

    // "Rotinas Internas" is never shown in the menu bar; it only holds the
    // pop-ups other windows open through the main window.
    m_rotinas = new QMenu(QStringLiteral("Rotinas Internas"), this);
    m_rotinas->setObjectName(QStringLiteral("Rotinas"));
    m_rotinas->menuAction()->setVisible(false);
    menuBar()->addMenu(m_rotinas);
    m_listViewInverte = new ListViewInverteMenu(m_rotinas);
    m_rotinas->addMenu(m_listViewInverte);
    ListViewInverteMenu::install(m_listViewInverte);

    resize(Twips::toPixels(12000), Twips::toPixels(9000));
}

WMenu::~WMenu()
{
    // There is one main window: what it handed out goes with it.
    Orbo::setMenuProgressBar(nullptr);
    BackgroundPicture::set(nullptr);
    ListViewInverteMenu::install(nullptr);
}

WMenu &WMenu::instance()
{
    if (!sharedInstance) {
        sharedInstance = new WMenu;
        sharedInstance->setAttribute(Qt::WA_DeleteOnClose);
        sharedInstance->Form_Load();
    }
    return *sharedInstance;
}

bool WMenu::isLoaded()
{
    return !sharedInstance.isNull();
}

void WMenu::Form_Load()
{
    MainMod::CarregarParamGeral();
    MainMod::VerificaConfiguracao();
}

void WMenu::PopupMenu(QMenu *menu)
{
    if (menu)
        menu->exec(QCursor::pos());
}

void WMenu::PopupMenu(QMenu *menu, int xTwips, int yTwips)
{
    if (menu)
        menu->exec(mapToGlobal(QPoint(Twips::toPixels(xTwips), Twips::toPixels(yTwips))));
}

} // namespace wk
