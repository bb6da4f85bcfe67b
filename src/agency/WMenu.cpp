#include "agency/WMenu.h"

#include "agency/ColunasAssinatura.h"
#include "agency/frmImagem.h"
#include "common/BackgroundPicture.h"
#include "common/Clock.h"
#include "common/EDiv.h"
#include "common/Session.h"
#include "common/Twips.h"
#include "data/ErrorReporter.h"
#include "data/ListViewInverteMenu.h"
#include "data/Orbo.h"
#include "platform/Dialogs.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "session/LoginCheck.h"
#include "session/MainWindowLink.h"
#include "session/frmAcessos.h"
#include "session/frmLogin.h"
#include "startup/MainMod.h"
#include "startup/Updates.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace wk {

const QString WMenu::kCaption = QStringLiteral("Menu Principal - Agência Marítima");
const QString WMenu::kEmpresaSemParametros = QStringLiteral("Empresa não está devidamente configurada!");
const QString WMenu::kVersaoSuperior =
    QStringLiteral("Atenção que a base de dados foi actualizada por uma versão do aplicativo superior à sua !");

namespace {

QPointer<WMenu> sharedInstance;

std::function<void()> &fimProgramaHook()
{
    static std::function<void()> hook;
    return hook;
}

// Status panels: widths in twips (panel 1 takes what the others leave, at
// least its width).
constexpr int kLargurasPaineis[] = {3900, 1600, 2000, 900, 700};

} // namespace

WMenu::WMenu(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("WMenu"));
    setWindowTitle(kCaption);

    // The workspace, and the progress bar docked directly above the status
    // bar across the whole width.
    auto *centre = new QWidget(this);
    auto *layout = new QVBoxLayout(centre);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_mdi = new QMdiArea(centre);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    m_mdi->setBackground(Qt::black);
    m_mdi->viewport()->installEventFilter(this);
    layout->addWidget(m_mdi, 1);
    m_prgMenu = new QProgressBar(centre);
    m_prgMenu->setObjectName(QStringLiteral("prgMenu"));
    m_prgMenu->setMinimum(0);
    m_prgMenu->setTextVisible(false);
    m_prgMenu->setFixedHeight(Twips::toPixels(195));
    m_prgMenu->setVisible(false);
    layout->addWidget(m_prgMenu);
    setCentralWidget(centre);
    Orbo::setMenuProgressBar(m_prgMenu);

    // The picture window sends itself behind the working forms whenever it
    // becomes the active one.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *window) {
        // After the area has raised it.
        if (window && window == m_imagemJanela)
            QMetaObject::invokeMethod(window, &QWidget::lower, Qt::QueuedConnection);
    });
    Imagem();

    buildStatusBar();

    // "Rotinas Internas" is never shown in the menu bar; it only holds the
    // pop-ups other windows open through the main window.
    buildMenus();
    m_rotinas = new QMenu(QStringLiteral("Rotinas Internas"), this);
    m_rotinas->setObjectName(QStringLiteral("Rotinas"));
    m_rotinas->menuAction()->setObjectName(QStringLiteral("Rotinas"));
    m_rotinas->menuAction()->setVisible(false);
    menuBar()->addMenu(m_rotinas);
    m_listViewInverte = new ListViewInverteMenu(m_rotinas);
    m_rotinas->addMenu(m_listViewInverte);
    ListViewInverteMenu::install(m_listViewInverte);

    // The supervisor grants the access of the other users here.
    m_mnuUtilizadores = new QMenu(QStringLiteral("&Utilizadores"), this);
    m_mnuUtilizadores->setObjectName(QStringLiteral("mnuUtilizadores"));
    m_mnuUtilizadores->menuAction()->setObjectName(QStringLiteral("mnuUtilizadores"));
    m_mnuAcessos = m_mnuUtilizadores->addAction(QStringLiteral("&Acessos dos Utilizadores..."));
    m_mnuAcessos->setObjectName(QStringLiteral("mnuAcessos"));
    menuBar()->addMenu(m_mnuUtilizadores);
    m_mnuUtilizadores->menuAction()->setVisible(false);
    connect(m_mnuAcessos, &QAction::triggered, this, &WMenu::mnuAcessos_Click);

    m_timer1 = new QTimer(this);
    m_timer1->setObjectName(QStringLiteral("Timer1"));
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &WMenu::Timer1_Timer);
    m_tmrVersao = new QTimer(this);
    m_tmrVersao->setObjectName(QStringLiteral("tmrVersao"));
    m_tmrVersao->setInterval(10000);
    connect(m_tmrVersao, &QTimer::timeout, this, &WMenu::tmrVersao_Timer);

    resize(Twips::toPixels(12000), Twips::toPixels(9000));
    setWindowState(Qt::WindowMaximized);
}

WMenu::~WMenu()
{
    // There is one main window: what it handed out goes with it.
    Orbo::setMenuProgressBar(nullptr);
    BackgroundPicture::set(nullptr);
    ListViewInverteMenu::install(nullptr);
}

void WMenu::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // The designed height, or the text's when the desktop's font is taller.
    bar->setFixedHeight(std::max(Twips::toPixels(240), bar->fontMetrics().height() + 6));
    bar->setSizeGripEnabled(false);
    for (int i = 0; i < 5; ++i) {
        auto *panel = new QLabel(bar);
        panel->setObjectName(QStringLiteral("Painel%1").arg(i + 1));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        if (i == 0) {
            panel->setMinimumWidth(Twips::toPixels(kLargurasPaineis[i]));
            bar->addWidget(panel, 1);
        } else {
            panel->setFixedWidth(Twips::toPixels(kLargurasPaineis[i]));
            bar->addPermanentWidget(panel);
        }
        m_paineis << panel;
    }
}

void WMenu::escrevePainel(int numero, const QString &texto)
{
    QLabel *panel = m_paineis.at(numero - 1);
    panel->setText(texto);
    // A fixed panel keeps its designed width, or widens to show its whole
    // text in the desktop's font.
    if (numero > 1)
        panel->setFixedWidth(std::max(Twips::toPixels(kLargurasPaineis[numero - 1]), panel->sizeHint().width()));
}

QStatusBar *WMenu::StatusBar1() const
{
    return statusBar();
}

QString WMenu::Painel(int numero) const
{
    if (numero < 1 || numero > m_paineis.size())
        return {};
    return m_paineis.at(numero - 1)->text();
}

frmImagem *WMenu::Imagem()
{
    if (!m_imagem) {
        m_imagem = new frmImagem;
        m_imagemJanela = m_mdi->addSubWindow(m_imagem, Qt::FramelessWindowHint);
        m_imagemJanela->setObjectName(QStringLiteral("frmImagemJanela"));
        m_imagemJanela->setFixedSize(m_imagem->size());
        BackgroundPicture::set(m_imagemJanela);
        colocaImagem();
        m_imagemJanela->show();
        m_imagemJanela->lower();
    }
    return m_imagem;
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

void WMenu::setFimPrograma(std::function<void()> fim)
{
    fimProgramaHook() = std::move(fim);
}

void WMenu::fimImediato()
{
    m_fimImediato = true;
    m_timer1->stop();
    m_tmrVersao->stop();
    if (fimProgramaHook())
        fimProgramaHook()();
    else
        QCoreApplication::exit(0);
}

void WMenu::Form_Load()
{
    Session &session = Session::instance();
    // 1. The program icon, which the windows opened later take.
    session.imgIconeAplicacao = windowIcon();
    // 2. Company, then user code and login.
    escrevePainel(1, session.strNomeEmpresa);
    escrevePainel(3, session.strCodigoUtilizador + QStringLiteral(" - ") + session.strLoginUtilizador);
    // 3. The company's parameters and the user's settings, again.
    MainMod::CarregarParamGeral();
    // 4. A company without parameters cannot be worked with.
    bool configurada = false;
    {
        std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
        Recordset parametros;
        configurada = conn && parametros.open(*conn, QStringLiteral("SELECT NumRegisto FROM ParamGeral"))
                      && !parametros.isEOF();
    }
    if (!configurada) {
        Dialogs::message(MessageIcon::Critical, kEmpresaSemParametros);
        fimImediato();
        return;
    }
    // 5. Advice on the configuration; the window stays open whatever it finds.
    MainMod::VerificaConfiguracao();

    m_mnuUtilizadores->menuAction()->setVisible(session.strCodigoUtilizador == QLatin1String("01"));
    m_timer1->start();
    m_tmrVersao->start();
}

void WMenu::Timer1_Timer()
{
    const Session &session = Session::instance();
    escrevePainel(2, Clock::now().toString(QStringLiteral("dd-MM-yyyy HH:mm:ss")));
    escrevePainel(4, QStringLiteral("Arm.-> ") + session.strArmazemUtilizador);
    escrevePainel(5, QStringLiteral("Cx.-> ") + session.strCaixaUtilizador);
}

void WMenu::tmrVersao_Timer()
{
    // Timers fire inside other windows' event loops: the watch never ends the
    // program in the middle of another form's transaction, and never stacks
    // its own message.
    if (m_versaoEmCurso || m_fimImediato || Session::instance().blnEmTransaccao)
        return;
    // On the watch's own connection, kept for the session: a check opens
    // nothing and runs no login check on this thread.
    int resultado = 0;
    MainMod::VigiaVersaoBD(resultado);
    if (resultado != -2)
        return;

    m_versaoEmCurso = true;
    m_tmrVersao->stop();
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    Dialogs::message(MessageIcon::Critical, kVersaoSuperior);
    if (Updates::ActualizaAplicacao(true)) {
        // The update manager has ended the program already.
        m_fimImediato = true;
        m_timer1->stop();
        return;
    }
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    fimImediato();
}

void WMenu::InstalaLigacao()
{
    MainWindowLink::Operations operations;
    operations.show = [] {
        WMenu &menu = instance();
        if (menu.terminadoDeImediato())
            return;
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
    event->accept();
    m_timer1->stop();
    m_tmrVersao->stop();
    if (sharedInstance == this)
        sharedInstance = nullptr;
    // Ended at once: no closing steps.
    if (m_fimImediato)
        return;
    // The log-off.
    LoginCheck::TerminaSessao();
    // The registration of a user's rights closes the main window it loaded
    // while the login window waits, hidden, to show itself again.
    if (!frmLogin::isLoaded()) {
        frmLogin &login = frmLogin::instance();
        login.show();
        login.Abrir(false);
    }
}

void WMenu::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    colocaImagem();
}

void WMenu::colocaImagem()
{
    if (!m_imagemJanela)
        return;
    const QRect outer = frameGeometry();
    const int alturaTwips = Twips::fromPixels(outer.height());
    const int larguraTwips = Twips::fromPixels(outer.width());
    const int topo = (alturaTwips - Twips::fromPixels(m_imagemJanela->height())) / 2 - 370;
    const int esquerda = (larguraTwips - Twips::fromPixels(m_imagemJanela->width())) / 2 - 90;
    m_imagemJanela->move(Twips::toPixels(esquerda), Twips::toPixels(topo));
}

bool WMenu::eventFilter(QObject *watched, QEvent *event)
{
    // Only the workspace that no child window covers: a double-click a child
    // leaves unhandled reaches the workspace too, at a point the child covers.
    if (watched == m_mdi->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_mdi->viewport()->childAt(mouse->position().toPoint()))
            MDIForm_DblClick();
        return true;
    }
    if (event->type() == QEvent::HideToParent) {
        auto *form = qobject_cast<QWidget *>(watched);
        auto *janela = form ? qobject_cast<QMdiSubWindow *>(form->parentWidget()) : nullptr;
        if (janela && janela->mdiArea() == m_mdi && janela->isVisible())
            janela->close();
    }
    return QMainWindow::eventFilter(watched, event);
}

void WMenu::MDIForm_DblClick()
{
    std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    if (conn && conn->isOpen())
        ColunasAssinatura::Actualiza(*conn);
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
