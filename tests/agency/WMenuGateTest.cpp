// The main window's menus: the 19 entries through the access gate, one child
// window per form, and the entries every user has.
#include "agency/WMenu.h"
#include "agency/frmAbout.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "print/frmPrintDlg.h"
#include "session/GatedForms.h"
#include "session/MainWindowLink.h"
#include "session/frmLogin.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

// One row ties a menu entry to the form it opens. entry is the name passed to WMenu::Entrada, form
// is the object name by which the child window is found again.
struct Gated
{
    const char *entry;
    const char *form;
    // Part of the stored access key, so it must match the gate's text letter by letter. It can
    // differ from the menu text: the gate has "Configuração dos Generos", the menu shows
    // "Configuração dos Géneros".
    QString gateCaption;
};

// The 19 gated entries: menu entry, form, the caption the gate keys on.
const QList<Gated> &gatedEntries()
{
    // The order matters: tests take rows by position, counted from zero, with 10 for TabNavios and
    // 18 for GenerosConfig. A row inserted above them shifts both.
    static const QList<Gated> entries{
        {"MovNavlor", "frmMovNavlor", QStringLiteral("Entrada Movimentos Agência Marítima")},
        {"MovNavios", "frmMovNavios", QStringLiteral("Movimentos em Navios")},
        {"NavlorDocsAbertos", "frmMovNavlorAbertos", QStringLiteral("Documentos em Aberto")},
        {"ImpVolumeNegocios", "frmImpVolumeNegocios", QStringLiteral("Volume de Negócios Anual por Navio")},
        {"ImpResumoNavio", "frmImpResumoNavio", QStringLiteral("Resumo de Documentos por Navio")},
        {"ImpBalNavios", "frmImpBalancete", QStringLiteral("Balancete de Navios")},
        {"impExtrato", "frmImpExtracto", QStringLiteral("Extracto de Contas por Navio")},
        {"ImpDiarioMov", "frmImpDiario", QStringLiteral("Diário de Movimentos")},
        {"ImpBalacoMov", "frmImpBalanco", QStringLiteral("Balanço de Movimentos (Armador/Navio)")},
        {"NavlorTipos", "frmTiposNavlor", QStringLiteral("Tabela de Tipos de Movimento")},
        {"TabNavios", "frmTabNavios", QStringLiteral("Tabela de Navios")},
        {"TabItems", "frmTabItems", QStringLiteral("Tabela de Conteúdos de Documentos (Itens)")},
        {"ImpTabTipoMov", "frmImpTabTipoMov", QStringLiteral("Listagens de Tipos de Movimentos")},
        {"ImpTabNavios", "frmImpTabNavios", QStringLiteral("Listagens de Navios")},
        {"ImpTabItens", "frmImpTabItems", QStringLiteral("Listagem de Conteúdos de Documentos (Itens)")},
        {"TabClientes", "frmTabClientes", QStringLiteral("Tabela de Clientes")},
        {"Movimentos", "frmMovGeneros", QStringLiteral("Movimentação (Impressão de Guias)")},
        {"AgenciaConfig", "frmConfigNavlor", QStringLiteral("Configuração da Agência Marítima")},
        {"GenerosConfig", "frmConfigGeneros", QStringLiteral("Configuração dos Generos")},
    };
    return entries;
}

// Prepares a company with user 05, who has no rights yet, next to the supervisor 01. Tests add
// rows to acessos where needed, call login() for the main window and then trigger entries as a
// user would.
class WMenuGate : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        // Returning from the base SetUp does not stop this one, so a skipped or failed environment
        // has to be caught here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        WMenu::InstalaLigacao();
        // The program end is replaced by a function that does nothing, so it cannot stop the test
        // run.
        WMenu::setFimPrograma([] {});
        // A fixed list makes the printer chooser independent of the printers installed on the
        // machine.
        frmPrintDlg::setListaImpressoras([] { return QStringList{QStringLiteral("Laser")}; });
        openMainConnection();
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES ('05', 'ana')")));
    }
    void TearDown() override
    {
        // The windows and their pending deletions are dealt with while the link, the replaced
        // functions and the connection are still in place. Those are reset afterwards, so nothing
        // carries over to the next test.
        if (WMenu::isLoaded())
            delete &WMenu::instance();
        if (frmLogin::isLoaded())
            delete &frmLogin::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowLink::uninstall();
        WMenu::setFimPrograma({});
        frmPrintDlg::setListaImpressoras({});
        // The pointer can be empty here: the log-off in one of the tests releases the main
        // connection.
        if (Session::instance().connPrincipal)
            Session::instance().connPrincipal->close();
        CompanyTestEnv::TearDown();
    }

    // The main window of a user, loaded and shown.
    WMenu &login(const QString &user)
    {
        // Set before the window is shown, because the load already works for the session's user.
        Session::instance().strCodigoUtilizador = user;
        // This host lives only as long as login(). Messages of the load end up here, and the host
        // a test creates afterwards starts with an empty list.
        ScriptedDialogHost loading; // the configuration check may have advice
        MainWindowLink::Show();
        QCoreApplication::processEvents();
        return WMenu::instance();
    }
    QString key(const Gated &g) const
    {
        // File name, form name and caption are joined without separators. For TabNavios this gives
        // "WKelmNavlor" + "frmTabNavios" + "Tabela de Navios".
        return ProgramInfo::fileName() + QLatin1String(g.form) + g.gateCaption;
    }
    QVariant right(const QString &user, const QString &key)
    {
        // Callers that need to tell a missing row from a stored 0 must look at isValid() first,
        // since toInt() gives 0 for an invalid QVariant as well.
        return company().scalar(QStringLiteral("SELECT Value FROM acessos WHERE Utilizador = ? AND Chave = ?"),
                                {user, key});
    }
    // The visible child windows of a form.
    static int windowsOf(WMenu &menu, const QString &form)
    {
        int n = 0;
        // The subwindow is only the frame, so the name is compared on the widget inside it. Empty
        // frames and hidden windows do not count.
        for (QMdiSubWindow *w : menu.mdiArea()->subWindowList())
            if (w->widget() && w->widget()->objectName() == form && w->isVisible())
                ++n;
        return n;
    }
};

TEST_P(WMenuGate, TheSupervisorOpensEveryForm)
{
    WMenu &menu = login(QStringLiteral("01"));
    ScriptedDialogHost dialogs;
    for (const Gated &g : gatedEntries()) {
        SCOPED_TRACE(g.entry);
        QAction *entry = menu.Entrada(QString::fromLatin1(g.entry));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        QMdiSubWindow *window = menu.JanelaDoForm(QString::fromLatin1(g.form));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        // The forms opened in earlier passes are still there, so this also shows that the new one
        // comes to the front.
        EXPECT_EQ(menu.mdiArea()->activeSubWindow(), window);
        // A fixed frame without minimise or maximise buttons.
        EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
        // Equal minimum and maximum sizes leave the user nothing to resize.
        EXPECT_EQ(window->minimumSize(), window->maximumSize());
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Every form of the gate's list has its entry.
    EXPECT_EQ(gatedEntries().size(), GatedForms::all().size());
    // Runs after the loop, so it also shows that opening the later forms closed none of the
    // earlier ones. With the equal counts above, a form added to the gate without a row in the
    // table is noticed.
    for (const GatedForms::Entry &e : GatedForms::all())
        EXPECT_TRUE(menu.JanelaDoForm(e.name)) << e.name.toStdString();
}

TEST_P(WMenuGate, AUserWithoutRightsIsRefusedAndEachFormIsRegisteredUnderItsKey)
{
    WMenu &menu = login(QStringLiteral("05"));
    ScriptedDialogHost dialogs;
    for (const Gated &g : gatedEntries()) {
        SCOPED_TRACE(g.entry);
        // Queued before the trigger, because the refusal box is raised and answered while
        // trigger() is still running.
        dialogs.expectMessage(QStringLiteral("Acesso Negado !"), MessageAnswer::Ok);
        menu.Entrada(QString::fromLatin1(g.entry))->trigger();
        // The refused form may still be waiting for its deferred deletion. Without this the check
        // on LoadedForms below could find it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(dialogs.shown().back().icon, MessageIcon::Critical);
        EXPECT_EQ(menu.JanelaDoForm(QString::fromLatin1(g.form)), nullptr);
        EXPECT_FALSE(LoadedForms::isLoaded(QString::fromLatin1(g.form))) << "nothing stays open";
        const QVariant value = right(QStringLiteral("05"), key(g));
        // Checked before the value: without a row, toInt() would also give 0 and the next line
        // would pass for a form that was not registered.
        ASSERT_TRUE(value.isValid()) << "registered as refused";
        EXPECT_EQ(value.toInt(), 0);
    }
    // The key is written out in full here, so a change in how it is put together shows up even if
    // key() changes along with it.
    EXPECT_EQ(right(QStringLiteral("05"), QStringLiteral("WKelmNavlorfrmTabNaviosTabela de Navios")).toInt(), 0);
    const QList<QMdiSubWindow *> windows = menu.mdiArea()->subWindowList();
    // The picture is a subwindow of the same area, so one window is what remains when all 19 forms
    // have been refused.
    EXPECT_EQ(windows.size(), 1) << "only the background picture";
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WMenuGate, ARightOpensTheFormWithItsButtonsByTheirOwnRights)
{
    // Positions count from zero: 10 is TabNavios and 18 is GenerosConfig.
    const Gated navios = gatedEntries().at(10);
    const Gated generos = gatedEntries().at(18);
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO acessos (Utilizador, Chave, Value) VALUES ('05', ?, 1)"),
                                  {key(navios)}));
    // A button's key is the key of its form with the button's name appended. Here cmdEliminar gets
    // 0 while cmdGravar gets no row at all.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO acessos (Utilizador, Chave, Value) VALUES ('05', ?, 0)"),
                                  {key(navios) + QStringLiteral("cmdEliminar")}));
    // A right stored under the accented caption is not the gate's.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO acessos (Utilizador, Chave, Value) VALUES ('05', ?, 1)"),
                                  {ProgramInfo::fileName() + QStringLiteral("frmConfigGenerosConfiguração dos Géneros")}));
    // The rows are written first, so the rights are in the database before the main window loads.
    WMenu &menu = login(QStringLiteral("05"));
    ScriptedDialogHost dialogs;

    menu.Entrada(QStringLiteral("TabNavios"))->trigger();
    QMdiSubWindow *window = menu.JanelaDoForm(QStringLiteral("frmTabNavios"));
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->widget()->findChild<QPushButton *>(QStringLiteral("cmdEliminar"))->isEnabled());
    // No row exists for this button, so a missing button right leaves it enabled, whereas a
    // missing form right refuses the form.
    EXPECT_TRUE(window->widget()->findChild<QPushButton *>(QStringLiteral("cmdGravar"))->isEnabled());

    dialogs.expectMessage(QStringLiteral("Acesso Negado !"), MessageAnswer::Ok);
    menu.Entrada(QStringLiteral("GenerosConfig"))->trigger();
    EXPECT_EQ(menu.JanelaDoForm(QString::fromLatin1(generos.form)), nullptr);
    // Refused in spite of the stored 1, because that row has "Géneros" in its key and the gate
    // asks for "Generos". The two keys are separate rows.
    EXPECT_EQ(right(QStringLiteral("05"), key(generos)).toInt(), 0);

    // The listing of ships is another form under another key.
    dialogs.expectMessage(QStringLiteral("Acesso Negado !"), MessageAnswer::Ok);
    menu.Entrada(QStringLiteral("ImpTabNavios"))->trigger();
    // The refusal of the listing leaves the ship editor opened earlier alone.
    EXPECT_NE(menu.JanelaDoForm(QStringLiteral("frmTabNavios")), nullptr);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WMenuGate, AFormChosenAgainIsAskedForAgainAndRaised)
{
    WMenu &menu = login(QStringLiteral("01"));
    ScriptedDialogHost dialogs;
    menu.Entrada(QStringLiteral("TabNavios"))->trigger();
    QMdiSubWindow *navios = menu.JanelaDoForm(QStringLiteral("frmTabNavios"));
    menu.Entrada(QStringLiteral("TabItems"))->trigger();
    // Makes sure the ship editor is really in the background, otherwise the check that it is
    // raised again would prove nothing.
    ASSERT_NE(menu.mdiArea()->activeSubWindow(), navios);

    menu.Entrada(QStringLiteral("TabNavios"))->trigger();
    // The same pointer, together with the count of one below, shows that the open window was
    // reused and not replaced.
    EXPECT_EQ(menu.JanelaDoForm(QStringLiteral("frmTabNavios")), navios);
    EXPECT_EQ(menu.mdiArea()->activeSubWindow(), navios);
    EXPECT_EQ(windowsOf(menu, QStringLiteral("frmTabNavios")), 1);

    // Once the right is taken away, the open form is refused and unloaded.
    Session::instance().strCodigoUtilizador = QStringLiteral("05");
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO acessos (Utilizador, Chave, Value) VALUES ('05', ?, 0)"),
                                  {key(gatedEntries().at(10))}));
    dialogs.expectMessage(QStringLiteral("Acesso Negado !"), MessageAnswer::Ok);
    menu.Entrada(QStringLiteral("TabNavios"))->trigger();
    // Carries out the deletion of the refused form before the window is looked up.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu.JanelaDoForm(QStringLiteral("frmTabNavios")), nullptr);
    EXPECT_EQ(windowsOf(menu, QStringLiteral("frmTabNavios")), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(WMenuGate, AFormThatClosesItselfTakesItsFrameAlong)
{
    WMenu &menu = login(QStringLiteral("01"));
    ScriptedDialogHost dialogs;
    menu.Entrada(QStringLiteral("AgenciaConfig"))->trigger();
    // A QPointer, because the test has to see whether the frame itself is destroyed.
    QPointer<QMdiSubWindow> window = menu.JanelaDoForm(QStringLiteral("frmConfigNavlor"));
    ASSERT_TRUE(window);
    // Presses the form's own button instead of closing the frame, so the form's closing has to
    // reach the frame around it.
    QTest::mouseClick(window->widget()->findChild<QPushButton *>(QStringLiteral("cmdFechar")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(menu.JanelaDoForm(QStringLiteral("frmConfigNavlor")), nullptr);

    // The first window is gone, so the entry has to build the form again, not raise an old one.
    menu.Entrada(QStringLiteral("AgenciaConfig"))->trigger();
    EXPECT_EQ(windowsOf(menu, QStringLiteral("frmConfigNavlor")), 1) << "a new one";
}

TEST_P(WMenuGate, PrintersAboutAndLogOffNeedNoRights)
{
    WMenu &menu = login(QStringLiteral("05"));
    ScriptedDialogHost dialogs;
    menu.activateWindow();
    // Shortcuts reach only the active window, so the key press has to wait until the system has
    // activated it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));

    // Ctrl+I from the main window: the chooser, unloaded afterwards.
    bool chooserShown = false;
    // The handler takes the place of the user while the dialog is up. The flag is captured by
    // reference and stays false if the dialog does not appear or has another title.
    dialogs.onDialog([&chooserShown](QDialog &d) {
        chooserShown = d.windowTitle() == QStringLiteral("Impressoras Disponíveis");
        d.reject();
        return d.result();
    });
    QTest::keyClick(&menu, Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(chooserShown);
    // Zero means that the scripted handler was used up, so the dialog did open.
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmPrintDlg::isLoaded());

    bool aboutShown = false;
    dialogs.onDialog([&aboutShown](QDialog &d) {
        aboutShown = qobject_cast<frmAbout *>(&d) != nullptr;
        // The dialog is left by its own Escape handling instead of a direct reject(), so the key
        // is tested along with it.
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    menu.Entrada(QStringLiteral("Informa"))->trigger();
    EXPECT_TRUE(aboutShown);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);

    // Alt+O: the log-off.
    menu.activateWindow();
    // The dialogs in between can take the activation away, so it is requested and awaited again.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    QTest::keyClick(&menu, Qt::Key_O, Qt::AltModifier);
    // The main window counts as unloaded as soon as the key press returns. The reference menu must
    // not be used from here on.
    EXPECT_FALSE(WMenu::isLoaded());
    ASSERT_TRUE(frmLogin::isLoaded());
    EXPECT_TRUE(frmLogin::instance().isVisible());
    EXPECT_FALSE(Session::instance().connPrincipal) << "closed and released";
}

TEST_P(WMenuGate, TheMenuTreeAsTheUserSeesIt)
{
    WMenu &menu = login(QStringLiteral("01"));
    ScriptedDialogHost dialogs;
    // Written as one line per item, so the whole menu bar can be compared in a single step and in
    // order.
    QStringList tree;
    for (QAction *top : menu.menuBar()->actions()) {
        // Hidden top menus are left out together with their entries. The entries of a visible menu
        // are listed without such a check.
        if (!top->isVisible())
            continue;
        tree << top->objectName() + QStringLiteral(" ") + top->text();
        if (QMenu *sub = top->menu())
            for (QAction *entry : sub->actions())
                tree << QStringLiteral("  ") + entry->objectName() + QStringLiteral(" ") + entry->text()
                            + (entry->shortcut().isEmpty() ? QString() : QStringLiteral(" [%1]").arg(entry->shortcut().toString()));
    }
    // Compared character by character, including accents, capitals and the & of the access keys.
    // These are the menu texts, not the captions of the gate: impExtrato reads "Extracto de Conta"
    // here and "Extracto de Contas por Navio" in the access key.
    const QStringList expected{
        QStringLiteral("Navlorit Agência Marítima"),
        QStringLiteral("  MovNavlor Movimentos na Agência"),
        QStringLiteral("  MovNavios Movimentos em Navios"),
        QStringLiteral("  NavlorDocsAbertos Documentos em Aberto (Ag. MArítima)"),
        QStringLiteral("ListaMovim Listagens de Movimentos"),
        QStringLiteral("  ImpVolumeNegocios Volume de Negócios Anual por Navio"),
        QStringLiteral("  ImpResumoNavio Resumo de Documentos por Navio"),
        QStringLiteral("  ImpBalNavios Balancete de Navios"),
        QStringLiteral("  impExtrato Extracto de Conta"),
        QStringLiteral("  ImpDiarioMov Diário de Movimentos"),
        QStringLiteral("  ImpBalacoMov Balanço de Movimentos (Armador/Navio)"),
        QStringLiteral("Tabelas Tabelas"),
        QStringLiteral("  NavlorTipos Tipos de Movimento"),
        QStringLiteral("  TabNavios Navios"),
        QStringLiteral("  TabItems Conteúdo Documentos (Itens)"),
        QStringLiteral("ImpTables Listagens de Tabelas"),
        QStringLiteral("  ImpTabTipoMov Tipos de Movimento"),
        QStringLiteral("  ImpTabNavios Navios"),
        QStringLiteral("  ImpTabItens Conteúdo Documentos (Itens)"),
        QStringLiteral("Generos Géneros"),
        QStringLiteral("  TabClientes Clientes / Navios"),
        QStringLiteral("  Movimentos Movimentos"),
        QStringLiteral("Utilis Utilitários"),
        QStringLiteral("  AgenciaConfig Configuração da Agência Marítima"),
        QStringLiteral("  GenerosConfig Configuração dos Géneros"),
        QStringLiteral("  mnuDefImpressorass Definir Impressoras [Ctrl+I]"),
        QStringLiteral("Informa Info..."),
        QStringLiteral("LogOff Log &Off"),
        QStringLiteral("mnuUtilizadores &Utilizadores"),
        QStringLiteral("  mnuAcessos &Acessos dos Utilizadores..."),
    };
    EXPECT_EQ(tree, expected);
}

WK_DB_ENGINES(WMenuGate);

} // namespace
} // namespace wk
