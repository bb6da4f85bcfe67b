// WMenu: the menu tree, the access gate of its entries and the entries that
// open without it.
#include "agency/WMenu.h"

#include "agency/frmAbout.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "platform/Dialogs.h"
#include "print/frmPrintDlg.h"
#include "session/GatedForms.h"
#include "session/frmAcessos.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>


namespace wk {

// Builds the main window's menus from one static table and opens the forms behind them. A click on
// a table entry passes its form name and gate caption to AbreFormAcesso, which reuses the open
// form or creates one in a child window, asks the access gate, then shows the window or unloads
// the form. m_forms keeps the created forms by name, and JanelaDoForm checks it against
// LoadedForms to decide whether a form still counts as open. The printer, Info and log-off entries
// go straight to their slots.
const QString WMenu::kAcessoNegado = QStringLiteral("Acesso Negado !");

namespace {

// A gated entry: its name and caption, the form it opens and the caption
// the gate keys the right on (the form's own caption).
struct EntradaForm
{
    // Becomes the action's object name, which Entrada searches for; it goes through fromLatin1, so
    // it must stay within Latin-1.
    const char *nome;
    QString caption;
    const char *form;
    // May differ from the menu text: impExtrato shows "Extracto de Conta" but asks the gate for
    // "Extracto de Contas por Navio". Editing it changes the right that is asked for.
    QString captionAcesso;
};

struct MenuTopo
{
    const char *nome;
    QString caption;
    QList<EntradaForm> entradas;
};

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. Menus and entries appear in the order listed.
const QList<MenuTopo> &menusComAcesso()
{
    static const QList<MenuTopo> menus{
        {"Navlorit",
         QStringLiteral("Agência Marítima"),
         {{"MovNavlor", QStringLiteral("Movimentos na Agência"), "frmMovNavlor",
           QStringLiteral("Entrada Movimentos Agência Marítima")},
          {"MovNavios", QStringLiteral("Movimentos em Navios"), "frmMovNavios", QStringLiteral("Movimentos em Navios")},
          {"NavlorDocsAbertos", QStringLiteral("Documentos em Aberto (Ag. MArítima)"), "frmMovNavlorAbertos",
           QStringLiteral("Documentos em Aberto")}}},
        {"ListaMovim",
         QStringLiteral("Listagens de Movimentos"),
         {{"ImpVolumeNegocios", QStringLiteral("Volume de Negócios Anual por Navio"), "frmImpVolumeNegocios",
           QStringLiteral("Volume de Negócios Anual por Navio")},
          {"ImpResumoNavio", QStringLiteral("Resumo de Documentos por Navio"), "frmImpResumoNavio",
           QStringLiteral("Resumo de Documentos por Navio")},
          {"ImpBalNavios", QStringLiteral("Balancete de Navios"), "frmImpBalancete",
           QStringLiteral("Balancete de Navios")},
          {"impExtrato", QStringLiteral("Extracto de Conta"), "frmImpExtracto",
           QStringLiteral("Extracto de Contas por Navio")},
          {"ImpDiarioMov", QStringLiteral("Diário de Movimentos"), "frmImpDiario",
           QStringLiteral("Diário de Movimentos")},
          {"ImpBalacoMov", QStringLiteral("Balanço de Movimentos (Armador/Navio)"), "frmImpBalanco",
           QStringLiteral("Balanço de Movimentos (Armador/Navio)")}}},
        {"Tabelas",
         QStringLiteral("Tabelas"),
         {{"NavlorTipos", QStringLiteral("Tipos de Movimento"), "frmTiposNavlor",
           QStringLiteral("Tabela de Tipos de Movimento")},
          {"TabNavios", QStringLiteral("Navios"), "frmTabNavios", QStringLiteral("Tabela de Navios")},
          {"TabItems", QStringLiteral("Conteúdo Documentos (Itens)"), "frmTabItems",
           QStringLiteral("Tabela de Conteúdos de Documentos (Itens)")}}},
        {"ImpTables",
         QStringLiteral("Listagens de Tabelas"),
         {{"ImpTabTipoMov", QStringLiteral("Tipos de Movimento"), "frmImpTabTipoMov",
           QStringLiteral("Listagens de Tipos de Movimentos")},
          {"ImpTabNavios", QStringLiteral("Navios"), "frmImpTabNavios", QStringLiteral("Listagens de Navios")},
          {"ImpTabItens", QStringLiteral("Conteúdo Documentos (Itens)"), "frmImpTabItems",
           QStringLiteral("Listagem de Conteúdos de Documentos (Itens)")}}},
        {"Generos",
         QStringLiteral("Géneros"),
         {{"TabClientes", QStringLiteral("Clientes / Navios"), "frmTabClientes", QStringLiteral("Tabela de Clientes")},
          {"Movimentos", QStringLiteral("Movimentos"), "frmMovGeneros",
           QStringLiteral("Movimentação (Impressão de Guias)")}}},
        {"Utilis",
         QStringLiteral("Utilitários"),
         {{"AgenciaConfig", QStringLiteral("Configuração da Agência Marítima"), "frmConfigNavlor",
           QStringLiteral("Configuração da Agência Marítima")},
          // The gate's caption has no accent: the rights are stored under it.
          {"GenerosConfig", QStringLiteral("Configuração dos Géneros"), "frmConfigGeneros",
           QStringLiteral("Configuração dos Generos")}}},
    };
    return menus;
}

} // namespace

void WMenu::buildMenus()
{
    for (const MenuTopo &topo : menusComAcesso()) {
        auto *menu = new QMenu(topo.caption, this);
        menu->setObjectName(QString::fromLatin1(topo.nome));
        menu->menuAction()->setObjectName(QString::fromLatin1(topo.nome));
        for (const EntradaForm &entrada : topo.entradas) {
            QAction *action = menu->addAction(entrada.caption);
            action->setObjectName(QString::fromLatin1(entrada.nome));
            // Both strings are locals of this iteration, so the lambda below captures copies;
            // references would dangle by the time of the click.
            const QString form = QString::fromLatin1(entrada.form);
            const QString captionAcesso = entrada.captionAcesso;
            connect(action, &QAction::triggered, this,
                    [this, form, captionAcesso] { AbreFormAcesso(form, captionAcesso); });
        }
        menuBar()->addMenu(menu);
        // QByteArrayView compares the characters; two plain `const char *` would compare
        // addresses.
        if (topo.nome == QByteArrayView("Utilis")) {
            QAction *impressoras = menu->addAction(QStringLiteral("Definir Impressoras"));
            impressoras->setObjectName(QStringLiteral("mnuDefImpressorass"));
            impressoras->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
            connect(impressoras, &QAction::triggered, this, &WMenu::mnuDefImpressorass_Click);
        }
    }

    QAction *informa = menuBar()->addAction(QStringLiteral("Info..."));
    informa->setObjectName(QStringLiteral("Informa"));
    connect(informa, &QAction::triggered, this, &WMenu::Informa_Click);

    QAction *logOff = menuBar()->addAction(QStringLiteral("Log &Off"));
    logOff->setObjectName(QStringLiteral("LogOff"));
    connect(logOff, &QAction::triggered, this, &WMenu::LogOff_Click);
}

// Searches in two passes. Actions created on the menu bar itself, such as Informa and LogOff, are
// its children and turn up in the first; the menus have the window as parent, so their entries
// turn up in the second.
QAction *WMenu::Entrada(const QString &nome) const
{
    for (QAction *action : menuBar()->findChildren<QAction *>()) {
        if (action->objectName() == nome)
            return action;
    }
    for (QAction *action : findChildren<QAction *>()) {
        if (action->objectName() == nome)
            return action;
    }
    return nullptr;
}

// setWidget makes the frame the form's parent, the link JanelaDoForm and eventFilter follow from
// form to frame. With WA_DeleteOnClose, closing the frame destroys the form too, and the QPointer
// in m_forms becomes null.
QMdiSubWindow *WMenu::AdicionaFormFilho(QWidget *form)
{
    auto *janela = new QMdiSubWindow;
    janela->setWidget(form);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    janela->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowCloseButtonHint);
    m_mdi->addSubWindow(janela);
    janela->setWindowTitle(form->windowTitle());
    janela->adjustSize();
    janela->setFixedSize(janela->size());
    // The form stays out of sight until the gate has answered; AbreFormAcesso shows the frame.
    janela->hide();
    // A form that closes or hides itself takes its frame with it (eventFilter).
    form->installEventFilter(this);
    return janela;
}

// An unknown name and a destroyed form both give a null pointer here. A form that still exists but
// has left LoadedForms counts as closed too, so the next click creates a new one.
QMdiSubWindow *WMenu::JanelaDoForm(const QString &strNomeForm) const
{
    const QPointer<QWidget> form = m_forms.value(strNomeForm);
    if (!form || !LoadedForms::all().contains(form.data()))
        return nullptr;
    return qobject_cast<QMdiSubWindow *>(form->parentWidget());
}

QMdiSubWindow *WMenu::AbreFormAcesso(const QString &strNomeForm, const QString &strCaptionAcesso)
{
    // A QPointer, because the gate may destroy the form during the call; the refusal branch can
    // then test it without touching a dead object.
    QPointer<QWidget> form;
    if (JanelaDoForm(strNomeForm)) {
        form = m_forms.value(strNomeForm);
    } else {
        form = GatedForms::create(strNomeForm);
        if (!form)
            return nullptr;
        // Framed and registered before the gate is asked, so that a refusal has a frame to take
        // down and the JanelaDoForm lookup afterwards finds the form.
        AdicionaFormFilho(form);
        m_forms.insert(strNomeForm, form);
    }

    // A refused form is unloaded by the gate, frame and all.
    const bool permitido = frmAcessos::instance().FormAcessos(*form, Session::instance().strCodigoUtilizador,
                                                               strCaptionAcesso, strNomeForm, true);
    // The gate is asked on each click, even for a form already open, so a refusal also closes a
    // window opened earlier.
    if (!permitido) {
        if (form && LoadedForms::all().contains(form.data()))
            LoadedForms::unload(form);
        m_forms.remove(strNomeForm);
        Dialogs::message(MessageIcon::Critical, kAcessoNegado);
        return nullptr;
    }
    // Looked up again after the gate rather than kept from before: if the form is no longer
    // loaded, this is nullptr and nothing is raised.
    QMdiSubWindow *janela = JanelaDoForm(strNomeForm);
    if (janela) {
        janela->show();
        janela->raise();
        m_mdi->setActiveSubWindow(janela);
    }
    return janela;
}

void WMenu::mnuDefImpressorass_Click()
{
    // Open to every user; the answer is not needed.
    QCoreApplication::processEvents();
    frmPrintDlg::ShowPrinters();
    QCoreApplication::processEvents();
    // Unloaded only after ShowPrinters has returned and the pending events have been processed.
    frmPrintDlg::Unload();
}

void WMenu::Informa_Click()
{
    // Lives on the stack until exec returns, and is destroyed before its parent window, so it is
    // not deleted twice.
    frmAbout about(this);
    Dialogs::exec(about);
}

// The work happens in closeEvent, which stops the timers, ends the session and brings up the login
// window unless one is loaded. The shared window is deleted on close, so the next instance() call
// builds and loads a fresh one.
void WMenu::LogOff_Click()
{
    close();
}

} // namespace wk
