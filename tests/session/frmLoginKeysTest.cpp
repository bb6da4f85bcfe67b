// The login window's keys, on both engines against a real company: a user
// logs in with the keyboard alone, and Escape, like "&Fechar", goes back to
// the company selection from wherever the focus is.
#include "common/Session.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/ServerCatalog.h"
#include "session/LoginCheck.h"
#include "session/MainWindowLink.h"
#include "session/frmLogin.h"
#include "session/frmSelEmpresa.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

namespace wk {
namespace {

// Drives the login window while lambdas take the place of the main window. SetUp clears what an
// earlier login left behind, openWindow() brings the window up active, and press() sends a key to
// whatever has the focus; the outcome is then read from m_shown, Session and the stored settings.
class LoginKeys : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so this one
        // has to stop by itself.
        if (IsSkipped() || HasFatalFailure())
            return;
        PesquisaTabelas::InstalaRelatorioErros();
        SettingsStore::removeValue(SettingsStore::kProgramArea, frmLogin::kSection, frmLogin::kKey);
        LoginCheck::EsqueceCredenciaisServidor();
        frmSelEmpresa::setFimPrograma([] {});
        frmSelEmpresa::setLinhaComando(QString());
        // A stand-in for the main window: counts its showings.
        MainWindowLink::Operations link;
        link.show = [this] { ++m_shown; m_loaded = true; };
        link.hide = [] {};
        link.close = [this] {
            if (m_loaded)
                LoginCheck::TerminaSessao();
            m_loaded = false;
        };
        link.isLoaded = [this] { return m_loaded; };
        link.setWindowState = [](Qt::WindowState) {};
        MainWindowLink::install(link);
    }
    void TearDown() override
    {
        // instance() creates the window when there is none, which the loop in the Escape test
        // relies on, so isLoaded() is asked first.
        if (frmLogin::isLoaded())
            delete &frmLogin::instance();
        // processEvents() does not carry out deleteLater() outside a running event loop; naming
        // the event type here does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete frmSelEmpresa::instancia();
        frmSelEmpresa::setFimPrograma({});
        frmSelEmpresa::setLinhaComando(std::nullopt);
        // The link's lambdas hold a pointer to this fixture, so they must be gone before it is
        // destroyed.
        MainWindowLink::uninstall();
        LoginCheck::EsqueceCredenciaisServidor();
        // A PostgreSQL role belongs to the whole cluster and would outlive the test's database.
        // m_login is empty unless the test got as far as naming a role, and IF EXISTS covers a
        // creation that failed.
        if (isPostgres() && !m_login.isEmpty()) {
            Connection maintenance;
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
                maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(m_login.toLower()));
        }
        CompanyTestEnv::TearDown();
    }

    // The login window as the company selection leaves it, active.
    frmLogin &openWindow()
    {
        frmLogin &login = frmLogin::instance();
        login.show();
        login.Abrir(true);
        login.activateWindow();
        // Keyboard focus needs an active window: without one focusWidget() is null and press()
        // would have no target. EXPECT is used because ASSERT cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&login));
        return login;
    }

    // Keys go where the focus is, as the keyboard sends them.
    static void press(Qt::Key key)
    {
        // focusWidget() is asked anew at each press, so a key lands on the control the previous
        // one moved to.
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents(); // the filter's Tab is queued
    }

    int m_shown = 0;
    bool m_loaded = false;
    QString m_login;
};

TEST_P(LoginKeys, AUserLogsInWithTheKeyboardAlone)
{
    const QString password = QStringLiteral("Teclas-7");
    // Server logins are not tied to one database, so the name must not meet that of a parallel
    // run: process id plus a random number in base 36, as in tecla_4711_zzz for 46655.
    m_login = QStringLiteral("tecla_%1_%2")
                  .arg(QCoreApplication::applicationPid())
                  .arg(QRandomGenerator::global()->bounded(1 << 30), 0, 36);
    ServerCatalog catalog;
    ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
    ASSERT_TRUE(catalog.createLogin(m_login, password, false)) << catalog.lastError().description().toStdString();
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES ('07', ?)"), {m_login}));
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO acessos (Utilizador, Chave, Value) VALUES ('07', ?, 1)"),
                                  {ProgramInfo::fileName()}));

    ScriptedDialogHost dialogs;
    frmLogin &login = openWindow();
    ASSERT_TRUE(login.txtLogin->hasFocus()) << "no stored login: the focus stays in the login box";
    QTest::keyClicks(login.txtLogin, m_login);
    press(Qt::Key_Return);
    ASSERT_TRUE(login.txtPassword->hasFocus()) << "Enter in the login box goes to the password box";
    QTest::keyClicks(login.txtPassword, password);
    press(Qt::Key_Return);
    ASSERT_TRUE(login.cmdOK->hasFocus()) << "then to O&K";
    // This press unloads the window, so the login reference must not be used after it.
    press(Qt::Key_Return);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(m_shown, 1) << "Enter on O&K ran the check, which let the user in";
    EXPECT_EQ(Session::instance().strCodigoUtilizador, QStringLiteral("07"));
    EXPECT_FALSE(frmLogin::isLoaded());
}

TEST_P(LoginKeys, EscapeAndFecharGoBackToTheSelectionFromAnyControl)
{
    struct Row
    {
        const char *name;
        // A pointer to member, since the table is built before a window exists; .* applies it to
        // the window of the current round.
        QPushButton *frmLogin::*focusButton; // else the password box has the focus
        Qt::Key key;
    };
    const Row rows[] = {
        {"Escape in the password box", nullptr, Qt::Key_Escape},
        {"Escape on the users button", &frmLogin::cmdLogin, Qt::Key_Escape},
        {"Escape on O&K", &frmLogin::cmdOK, Qt::Key_Escape},
        {"Enter on Fechar", &frmLogin::cmdCancel, Qt::Key_Return},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SettingsStore::setValue(SettingsStore::kProgramArea, frmLogin::kSection, frmLogin::kKey,
                                QStringLiteral("alguem"));
        frmLogin &login = openWindow();
        ASSERT_TRUE(login.txtPassword->hasFocus()) << "a stored login: the focus goes to the password box";
        if (row.focusButton)
            (login.*row.focusButton)->setFocus();
        // setText() leaves the focus where it is. The text differs from the stored "alguem", so
        // finding "outro" afterwards proves that closing wrote it.
        login.txtLogin->setText(QStringLiteral("outro"));
        press(row.key);
        EXPECT_FALSE(frmLogin::isLoaded());
        EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, frmLogin::kSection, frmLogin::kKey),
                  QStringLiteral("outro"))
            << "the login's closing stored the login box";
        frmSelEmpresa *selection = frmSelEmpresa::instancia();
        ASSERT_NE(selection, nullptr);
        EXPECT_TRUE(selection->isVisible());
        EXPECT_EQ(m_shown, 0);
        // The next round needs a fresh start: pending deletions run now, and the selection window
        // goes too, so that the one found next was opened by that row's key.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete selection;
    }
}

WK_DB_ENGINES(LoginKeys);

} // namespace
} // namespace wk
