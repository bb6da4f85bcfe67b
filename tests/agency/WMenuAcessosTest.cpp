// The supervisor's entry "Utilizadores > Acessos dos Utilizadores..." when the
// users cannot be read.
#include "agency/WMenu.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "data/ReportRecorder.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/ServerCatalog.h"
#include "session/MainWindowLink.h"
#include "session/frmLogin.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>

namespace wk {
namespace {

// Opens the session's main connection itself and runs the menu as user 01. The window is not
// created here: the first call of WMenu::instance() in the test loads it, once a dialog host is in
// place.
class WMenuAcessos : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be checked before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        WMenu::InstalaLigacao();
        Session &s = Session::instance();
        s.strCodigoUtilizador = QStringLiteral("01");
        QString password = adminPassword();
        QString type = QStringLiteral("SQL");
        ASSERT_TRUE(Orbo::Abre_Connexao(s.connPrincipal, server(), ServerCatalog::companyDatabaseName(code()),
                                        adminLogin(), password, QString(), type, 0, 60));
    }
    void TearDown() override
    {
        // The windows go first, then their pending deletions, then the link and the connection, so
        // no window outlives what it works with.
        if (WMenu::isLoaded())
            delete &WMenu::instance();
        if (frmLogin::isLoaded())
            delete &frmLogin::instance();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowLink::uninstall();
        if (Session::instance().connPrincipal)
            Session::instance().connPrincipal->close();
        CompanyTestEnv::TearDown();
    }
};

TEST_P(WMenuAcessos, AUsersListThatCannotBeReadShowsTheErrorBox)
{
    ScriptedDialogHost dialogs; // the configuration check may have advice
    WMenu &menu = WMenu::instance();
    // Dropped after the main window has loaded, so the load still finds the table and the failure
    // falls on the menu entry.
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE Utilizador")));
    // The load may already have shown messages, so the test compares with this count instead of
    // with zero.
    const int messagesBefore = int(dialogs.shown().size());
    ReportRecorder reports;

    menu.mnuAcessos()->trigger();

    // One report and no new message box tell a failed read apart from a list that was read and is
    // empty.
    ASSERT_EQ(reports.reports().size(), 1);
    EXPECT_EQ(reports.reports()[0].option, QStringLiteral("Acessos dos Utilizadores"));
    EXPECT_EQ(dialogs.shown().size(), messagesBefore) << "no \"Não há Utilizadores a quem definir Acessos.\"";
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

WK_DB_ENGINES(WMenuAcessos);

} // namespace
} // namespace wk
