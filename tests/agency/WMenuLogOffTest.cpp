// The main window's log-off and the supervisor's entry to the rights editor.
#include "agency/WMenu.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/ServerCatalog.h"
#include "session/MainWindowLink.h"
#include "session/frmAcessos.h"
#include "session/frmLogin.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidgetItem>

namespace wk {
namespace {

// Starts from a session with three open connections and a remembered login name, so that a log-off
// has something to close and the login window something to show. Each test loads the main window
// itself.
class WMenuLogOff : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        WMenu::InstalaLigacao();
        // The session as the login leaves it for the supervisor.
        Session &s = Session::instance();
        s.strCodigoUtilizador = QStringLiteral("01");
        // The three are opened one by one because the log-off test checks that each of them is
        // released. connContabilidade is not opened here.
        for (auto *c : {&s.connPrincipal, &s.connEmpresaSemTimeout, &s.connEmpresaTimeout15}) {
            QString password = adminPassword();
            QString type = QStringLiteral("SQL");
            ASSERT_TRUE(Orbo::Abre_Connexao(*c, server(), ServerCatalog::companyDatabaseName(code()), adminLogin(),
                                            password, QString(), type, 0, 60));
        }
        // The login window reads this name back when it opens after the log-off.
        SettingsStore::setValue(SettingsStore::kProgramArea, frmLogin::kSection, frmLogin::kKey,
                                QStringLiteral("Supervisor"));
    }
    void TearDown() override
    {
        // The log-off may already have unloaded the main window and loaded the login instead. Both
        // are therefore tested first, as calling instance() without a loaded window would create
        // one.
        if (WMenu::isLoaded())
            delete &WMenu::instance();
        if (frmLogin::isLoaded())
            delete &frmLogin::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowLink::uninstall();
        CompanyTestEnv::TearDown();
    }
};

TEST_P(WMenuLogOff, ClosingTheMainWindowLogsOffAndOpensTheLogin)
{
    // Marks the user as in use, so the 0 read after closing must come from the log-off.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE Utilizador SET usoTransit = 1 WHERE Codigo = '01'")));
    ScriptedDialogHost dialogs; // the configuration check may have advice
    MainWindowLink::Show();
    ASSERT_TRUE(MainWindowLink::IsLoaded());
    EXPECT_TRUE(WMenu::instance().mnuUtilizadores()->menuAction()->isVisible()) << "the supervisor's entry";

    WMenu::instance().close();
    // Asked through the link, because WMenu::instance() would load a new window.
    EXPECT_FALSE(MainWindowLink::IsLoaded());
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT usoTransit FROM Utilizador WHERE Codigo = '01'")).toInt(), 0);
    const Session &s = Session::instance();
    // connContabilidade was empty from the start, so for it the check says that the log-off copes
    // with a connection that was not opened.
    for (const auto *c : {&s.connPrincipal, &s.connContabilidade, &s.connEmpresaSemTimeout, &s.connEmpresaTimeout15})
        EXPECT_FALSE(*c) << "closed and released";
    ASSERT_TRUE(frmLogin::isLoaded());
    EXPECT_TRUE(frmLogin::instance().isVisible());
    EXPECT_EQ(frmLogin::instance().txtLogin->text(), QStringLiteral("Supervisor"));
}

TEST_P(WMenuLogOff, TheSupervisorGrantsAUsersAccessToTheProgram)
{
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES ('05', 'ana')")));
    // The right starts at an explicit 0, so the 1 read at the end can only come from saving in the
    // editor.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO acessos (Utilizador, Chave, Value) VALUES ('05', ?, 0)"),
                                  {ProgramInfo::fileName()}));
    ScriptedDialogHost dialogs;
    MainWindowLink::Show();
    WMenu &menu = WMenu::instance();
    // The handlers are used in the order they are queued: first the choice of the user, then the
    // editor that opens on that choice.
    dialogs.onDialog([](QDialog &d) { // the user to edit: the list offers "05 - ana"
        auto *list = d.findChild<QListWidget *>();
        // User 01 is in the table as well, so a count of one shows that the supervisor is not
        // offered.
        EXPECT_EQ(list->count(), 1);
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("05 - ana"));
        QTest::keyClick(list, Qt::Key_Return);
        return d.result();
    });
    dialogs.onDialog([](QDialog &d) { // the rights editor, on user 05
        // The cast checks nothing at run time. It relies on this handler being the second one,
        // after the user list.
        auto &editor = static_cast<frmAcessos &>(d);
        EXPECT_EQ(editor.utilizador(), QStringLiteral("05"));
        // The node with the bare file name as its key stands for the program itself, the same key
        // as the row inserted above.
        editor.node(ProgramInfo::fileName())->setCheckState(0, Qt::Checked);
        QTest::mouseClick(editor.cmdGravar, Qt::LeftButton);
        return d.result();
    });
    menu.mnuAcessos()->trigger();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT Value FROM acessos WHERE Utilizador = '05' AND Chave = ?"),
                               {ProgramInfo::fileName()}).toInt(), 1);

    // Another user's main window has no such entry.
    menu.close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Session::instance().strCodigoUtilizador = QStringLiteral("05");
    EXPECT_FALSE(WMenu::instance().mnuUtilizadores()->menuAction()->isVisible());
}

WK_DB_ENGINES(WMenuLogOff);

} // namespace
} // namespace wk
