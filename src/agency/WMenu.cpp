#include "agency/WMenu.h"

#include "agency/frmImagem.h"
#include "common/BackgroundPicture.h"
#include "common/Twips.h"
#include "data/ErrorReporter.h"
#include "data/ListViewInverteMenu.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Recordset.h"
#include "session/LoginCheck.h"
#include "session/MainWindowLink.h"
#include "session/frmAcessos.h"
#include "session/frmLogin.h"
#include "startup/MainMod.h"
#include "common/EDiv.h"
#include "common/Session.h"

#include <QCloseEvent>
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

    // The supervisor grants the access of the other users here.
    m_mnuUtilizadores = new QMenu(QStringLiteral("&Utilizadores"), this);
    m_mnuUtilizadores->setObjectName(QStringLiteral("mnuUtilizadores"));
    m_mnuAcessos = m_mnuUtilizadores->addAction(QStringLiteral("&Acessos dos Utilizadores..."));
    m_mnuAcessos->setObjectName(QStringLiteral("mnuAcessos"));
    menuBar()->addMenu(m_mnuUtilizadores);
    m_mnuUtilizadores->menuAction()->setVisible(false);
    connect(m_mnuAcessos, &QAction::triggered, this, &WMenu::mnuAcessos_Click);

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
    m_mnuUtilizadores->menuAction()->setVisible(Session::instance().strCodigoUtilizador == QLatin1String("01"));
}

void WMenu::InstalaLigacao()
{
    MainWindowLink::Operations operations;
    operations.show = [] {
        WMenu &menu = instance();
        menu.show();
        menu.activateWindow();
    };
    operations.hide = [] {
        if (isLoaded())
            sharedInstance->hide();
    };
    operations.close = [] {
        if (isLoaded())
            sharedInstance->close();
    };
    operations.isLoaded = [] { return isLoaded(); };
    operations.setWindowState = [](Qt::WindowState state) { instance().setWindowState(state); };
    MainWindowLink::install(std::move(operations));
}

void WMenu::closeEvent(QCloseEvent *event)
{
    // The log-off.
    LoginCheck::TerminaSessao();
    event->accept();
    if (sharedInstance == this)
        sharedInstance = nullptr;
    // The registration of a user's rights closes the main window it loaded
    // while the login window waits, hidden, to show itself again.
    if (!frmLogin::isLoaded()) {
        frmLogin &login = frmLogin::instance();
        login.show();
        login.Abrir(false);
    }
}

void WMenu::mnuAcessos_Click()
{
    // The users whose access the supervisor sets: all but the support user
    // and the supervisor, who pass every check.
    QStringList codigos;
    QVariantList opcoes;
    Recordset utilizadores;
    if (Session::instance().connPrincipal) {
        // A list that cannot be read is a failure, never "no users".
        if (!utilizadores.open(*Session::instance().connPrincipal,
                               QStringLiteral("SELECT Codigo, Login FROM Utilizador WHERE NumRegisto > 0 "
                                              "AND Codigo <> ? AND Codigo <> ? ORDER BY Codigo"),
                               {QStringLiteral("00"), QStringLiteral("01")})) {
            ErrorReporter::report(utilizadores.lastError(), windowTitle(), QStringLiteral("Acessos dos Utilizadores"));
            return;
        }
        for (; !utilizadores.isEOF(); utilizadores.moveNext()) {
            codigos << utilizadores.text(QStringLiteral("Codigo"));
            opcoes << utilizadores.text(QStringLiteral("Codigo")) + QStringLiteral(" - ")
                    + utilizadores.text(QStringLiteral("Login"));
        }
    }
    if (codigos.isEmpty()) {
        Dialogs::message(MessageIcon::Information, QStringLiteral("Não há Utilizadores a quem definir Acessos."));
        return;
    }
    const int escolha = EDiv::instance().Alert(QStringLiteral("Acessos dos Utilizadores"), opcoes);
    if (escolha < 1 || escolha > codigos.size())
        return;
    frmAcessos &acessos = frmAcessos::instance();
    acessos.setUtilizador(codigos.at(escolha - 1));
    acessos.ShowForm();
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
