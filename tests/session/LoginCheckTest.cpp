// The login window and its check, on both engines, against a real company.
#include "common/Session.h"
#include "common/frmMsgINFORMA.h"
#include "data/ErrorReporter.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "session/InstallationSettings.h"
#include "session/LoginCheck.h"
#include "session/MainWindowLink.h"
#include "session/frmLogin.h"
#include "session/frmSelEmpresa.h"
#include "session/modWTS.h"
#include "session/SupervisorRoleLock.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QRandomGenerator>
#include <QTest>

namespace wk {
namespace {

// Each test logs in to the company that CompanyTestEnv prepares, with the main window replaced by
// callbacks. Those callbacks and the tests share m_shown, m_closed and m_loaded, so a test learns
// from the counters whether the login let the user through. Server logins made on the way are
// noted in m_made for TearDown.
class Login : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the rest touches the company.
        if (IsSkipped() || HasFatalFailure())
            return;
        PesquisaTabelas::InstalaRelatorioErros();
        // Without this the window would offer the login that an earlier test left in the settings.
        SettingsStore::removeValue(SettingsStore::kProgramArea, frmLogin::kSection, frmLogin::kKey);
        LoginCheck::EsqueceCredenciaisServidor();
        // A stand-in for the main window: counts what the login asks of it;
        // its closing is the log-off.
        MainWindowLink::Operations link;
        link.show = [this] { ++m_shown; m_loaded = true; };
        link.hide = [] {};
        link.close = [this] {
            // A close with nothing loaded does not count and ends no session. The flag drops
            // before TerminaSessao runs, so a close asked for again from within it would stop
            // here.
            if (!m_loaded)
                return;
            m_loaded = false;
            ++m_closed;
            LoginCheck::TerminaSessao();
        };
        link.isLoaded = [this] { return m_loaded; };
        // A change of window state marks the window as loaded without counting as a show, so
        // m_shown keeps to the calls of show.
        link.setWindowState = [this](Qt::WindowState) { m_loaded = true; };
        MainWindowLink::install(link);
    }
    void TearDown() override
    {
        // Asked first, because instance() makes a window when there is none.
        if (frmLogin::isLoaded())
            delete &frmLogin::instance();
        // No event loop runs between tests, so objects waiting in deleteLater() are destroyed by
        // hand. This comes before the selection window is looked up, so that one already due for
        // deletion is not deleted a second time.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (frmSelEmpresa::instancia())
            delete frmSelEmpresa::instancia();
        frmSelEmpresa::setFimPrograma({});
        frmSelEmpresa::setLinhaComando(std::nullopt);
        qunsetenv("WK_PG_SOCKET");
        // The installed callbacks hold this fixture's address and must be gone before it is
        // destroyed.
        MainWindowLink::uninstall();
        ErrorReporter::install({});
        LoginCheck::EsqueceCredenciaisServidor();
        // PostgreSQL roles belong to the whole cluster and outlive a company database, so they are
        // dropped over a connection of their own to the "postgres" database. A quoted name is
        // matched letter by letter, hence the lower case.
        if (isPostgres() && !m_made.isEmpty()) {
            Connection maintenance;
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
                for (const QString &login : m_made)
                    maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(login.toLower()));
        }
        CompanyTestEnv::TearDown();
    }

    // A server login unique on the server (dropped afterwards), with a row
    // in Utilizador under the code when one is given.
    QString makeUser(const QString &code, const QString &password)
    {
        // The process number keeps parallel runs apart and the random part keeps the logins of one
        // run apart. Base 36 keeps it short: a number below 2^30 takes at most six digits, and 35
        // is written as "z".
        const QString login = QStringLiteral("oper_%1_%2")
                                  .arg(QCoreApplication::applicationPid())
                                  .arg(QRandomGenerator::global()->bounded(1 << 30), 0, 36);
        // Noted before the login is made: DROP ROLE IF EXISTS accepts a name that was never
        // created.
        m_made << login;
        ServerCatalog catalog;
        EXPECT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        EXPECT_TRUE(catalog.createLogin(login, password, false)) << catalog.lastError().description().toStdString();
        // An empty code leaves a login that the server accepts and the company does not know.
        if (!code.isEmpty()) {
            EXPECT_TRUE(company().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES (?, ?)"),
                                          {code, login}));
        }
        return login;
    }

    // A login the server has and whose password the test sets: created, or
    // given that password.
    void ensureLogin(const QString &login, const QString &password, bool administers)
    {
        ServerCatalog catalog;
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        // Logins handled here are not entered in m_made, so one may remain from an earlier run
        // with another password. An existing supervisor keeps the password it has.
        if (!catalog.loginExists(login)) {
            catalog.createLogin(login, password, administers);
        } else if (login.compare(QStringLiteral("SUPERVISOR"), Qt::CaseInsensitive) != 0) {
            ASSERT_TRUE(catalog.changePassword(login, password)) << catalog.lastError().description().toStdString();
        }
    }

    long acessosRows(const QString &code)
    {
        return company().scalar(QStringLiteral("SELECT COUNT(*) FROM acessos WHERE Utilizador = ?"), {code}).toInt();
    }
    // Callers turn this into a number, and a Null becomes 0 as well. A result of 0 alone therefore
    // does not prove that the row exists; acessosRows() answers that.
    QVariant programValue(const QString &code)
    {
        return company().scalar(QStringLiteral("SELECT Value FROM acessos WHERE Utilizador = ? AND Chave = ?"),
                                {code, ProgramInfo::fileName()});
    }
    // Puts in the allowing row by hand, so that a test can start with a user who gets in at the
    // first login.
    void allowProgram(const QString &code)
    {
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO acessos (Utilizador, Chave, Value) VALUES (?, ?, 1)"),
                                      {code, ProgramInfo::fileName()}));
    }
    // Covers both ends of a connection's life: a null pointer after the log-off and an object that
    // is there but closed.
    static bool isOpen(const std::shared_ptr<Connection> &c) { return c && c->isOpen(); }

    // The login window as the company selection leaves it.
    frmLogin &openWindow()
    {
        frmLogin &login = frmLogin::instance();
        login.show();
        login.Abrir(true);
        return login;
    }
    void typeAndConfirm(frmLogin &login, const QString &user, const QString &password)
    {
        // The window may come up with the stored login in the field, and typed keys would be added
        // to it.
        login.txtLogin->clear();
        QTest::keyClicks(login.txtLogin, user);
        login.txtPassword->clear();
        // The key filter turns a typed apostrophe into a grave accent: a
        // password holding one is put in whole.
        if (password.contains(u'\''))
            login.txtPassword->setText(password);
        else
            QTest::keyClicks(login.txtPassword, password);
        // The click runs the whole check, message boxes included, before it returns. A test must
        // therefore queue its dialog answers before calling this.
        QTest::mouseClick(login.cmdOK, Qt::LeftButton);
    }

    int m_shown = 0;
    int m_closed = 0;
    bool m_loaded = false;
    QStringList m_made;
};

TEST_P(Login, RefusalsLeaveTheWindowOpenAndTheCompanyClosed)
{
    const QString password = QStringLiteral("Pw-1x");
    const QString stranger = makeUser({}, password); // a server login with no user row
    struct Row
    {
        const char *name;
        QString login;
        QString password;
        QString message;    // the message box, when one shows
        QString errorLine;  // the error box's explanation, when it shows
    };
    // Both rows use the same server login. With the wrong password the server itself refuses,
    // which brings up the error box. With the right one the server lets it in, and the missing row
    // in Utilizador stops it with a message naming the login in capitals.
    const Row rows[] = {
        {"wrong password", stranger, QStringLiteral("errada"), {},
         QStringLiteral("O Utilizador(Login) ou Password é Inválido!")},
        {"no user row", stranger, password,
         QStringLiteral("O Utilizador ") + stranger.toUpper() + QStringLiteral(" Não está Criado Nesta Empresa!"), {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        QString boxText;
        // The error box is a form with several lines of text, so its text is kept and searched for
        // the one expected line. The plain message is compared whole by the dialog host.
        if (!row.errorLine.isEmpty())
            dialogs.onDialog([&boxText](QDialog &d) {
                auto &box = static_cast<frmMsgINFORMA &>(d);
                boxText = box.lblMensagem->text();
                QTest::mouseClick(box.cmdOk, Qt::LeftButton);
                // The click has closed the box by now, so its result is passed on as the answer.
                return d.result();
            });
        else
            dialogs.expectMessage(row.message, MessageAnswer::Ok);
        frmLogin &login = openWindow();
        typeAndConfirm(login, row.login, row.password);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        if (!row.errorLine.isEmpty()) {
            EXPECT_TRUE(boxText.split(u'\n').contains(row.errorLine)) << boxText.toStdString();
        }
        EXPECT_TRUE(frmLogin::isLoaded());
        EXPECT_TRUE(login.isEnabled());
        EXPECT_TRUE(login.isVisible());
        EXPECT_FALSE(isOpen(Session::instance().connPrincipal));
        EXPECT_EQ(m_shown, 0);
        EXPECT_TRUE(Session::instance().strCodigoUtilizador.isEmpty());
    }
}

TEST_P(Login, ANewUserIsRegisteredOnceAndRefusedUntilTheProgramIsAllowed)
{
    const QString password = QStringLiteral("Nova#1");
    const QString user = makeUser(QStringLiteral("05"), password);
    long rowsAfterFirst = 0;
    // The first refusal writes the user's rows with the program set to 0. The second attempt meets
    // those rows and must neither add to them nor change the outcome.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Acesso Negado ao Programa WKelmNavlor"), MessageAnswer::Ok);
        frmLogin &login = openWindow();
        typeAndConfirm(login, user, password);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(m_shown, 0);
        EXPECT_FALSE(m_loaded);
        EXPECT_TRUE(login.isVisible());
        EXPECT_TRUE(login.isEnabled());
        // The user was recognised and his code filled in, so the refusal comes from the program's
        // row and not from an unknown user.
        EXPECT_EQ(login.txtCodigo->text(), QStringLiteral("05"));
        const Session &s = Session::instance();
        // Goes through pointers to the session's own members, so no copy of a shared pointer keeps
        // a connection alive during the check.
        for (const auto *c : {&s.connPrincipal, &s.connContabilidade, &s.connEmpresaSemTimeout, &s.connEmpresaTimeout15})
            EXPECT_FALSE(isOpen(*c));
        EXPECT_EQ(programValue(QStringLiteral("05")).toInt(), 0);
        // The number of rows depends on how many forms the program has, so the second attempt is
        // compared with the first and not with a fixed figure.
        if (attempt == 1)
            rowsAfterFirst = acessosRows(QStringLiteral("05"));
        else
            EXPECT_EQ(acessosRows(QStringLiteral("05")), rowsAfterFirst) << "registered once";
    }
    EXPECT_GT(rowsAfterFirst, 1) << "the program row and the forms' rows";

    // Once the program row allows it, the user gets in.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE acessos SET Value = 1 WHERE Utilizador = ? AND Chave = ?"),
                                  {QStringLiteral("05"), ProgramInfo::fileName()}));
    ScriptedDialogHost dialogs;
    typeAndConfirm(openWindow(), user, password);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(m_shown, 1);
}

TEST_P(Login, AnAllowedUserReachesTheMainWindowWithTheSessionSet)
{
    const QString password = QStringLiteral("Ok-9");
    const QString user = makeUser(QStringLiteral("07"), password);
    allowProgram(QStringLiteral("07"));
    ScriptedDialogHost dialogs;
    frmLogin &login = openWindow();
    // Two quick presses: the second finds the check running.
    login.txtLogin->setText(user.toUpper());
    login.txtPassword->setText(password);
    // Both calls wait in the queue until processEvents() runs them. They are bound to the window,
    // so Qt drops one that is still waiting when the window is destroyed. Exactly one show must
    // come of the two.
    QMetaObject::invokeMethod(&login, &frmLogin::cmdOk_Click, Qt::QueuedConnection);
    QMetaObject::invokeMethod(&login, &frmLogin::cmdOk_Click, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(m_shown, 1);
    EXPECT_FALSE(frmLogin::isLoaded()) << "the login window closes";

    const Session &s = Session::instance();
    EXPECT_EQ(s.strCodigoUtilizador, QStringLiteral("07"));
    EXPECT_EQ(s.strLoginUtilizador.toLower(), user.toLower());
    // The login was put in as capitals while Utilizador holds it in lower case. The session keeps
    // the typed form for the server; the settings get the form of the table.
    EXPECT_EQ(s.strLoginSQL, user.toUpper()) << "the login as typed";
    EXPECT_EQ(s.strPasswordSQL, password);
    EXPECT_TRUE(isOpen(s.connPrincipal));
    EXPECT_TRUE(isOpen(s.connEmpresaSemTimeout));
    EXPECT_TRUE(isOpen(s.connEmpresaTimeout15));
    EXPECT_EQ(s.strArmazemUtilizador, QString()) << "the user's settings were loaded (none)";
    // The login as the users table spells it is what the next window offers.
    EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, frmLogin::kSection, frmLogin::kKey), user);

    // The log-off: the user's row is no longer in use, the connections close.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE Utilizador SET usoTransit = 1")));
    // Close reaches TerminaSessao through the callback of SetUp. Every row was marked in use just
    // before, so '07' at 0 with '01' still at 1 shows that the log-off clears the mark of its own
    // user alone.
    MainWindowLink::Close();
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT usoTransit FROM Utilizador WHERE Codigo = '07'")).toInt(), 0);
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT usoTransit FROM Utilizador WHERE Codigo = '01'")).toInt(), 1);
    // The reference s still names the one session object, so it shows the pointers as the log-off
    // left them.
    for (const auto *c : {&s.connPrincipal, &s.connContabilidade, &s.connEmpresaSemTimeout, &s.connEmpresaTimeout15})
        EXPECT_FALSE(*c) << "closed and released";

    // A login window opened after the log-off offers the stored login.
    frmLogin &again = frmLogin::instance();
    again.show();
    again.Abrir(false);
    EXPECT_EQ(again.txtLogin->text(), user);
    EXPECT_TRUE(again.txtPassword->text().isEmpty());
}

TEST_P(Login, TheSupervisorIsMadeOnlyOnceTheInstallationPasswordsAreChosen)
{
    // The supervisor's server login is missing: the embedded server is the
    // test's own; the cluster's is dropped while no other test relies on it.
    SupervisorRoleLock lock(isPostgres(), server(), adminLogin(), adminPassword());
    if (isPostgres()) {
        // An assertion and not an expectation: without the lock, the drop that follows would take
        // the supervisor away from other tests using the cluster.
        ASSERT_TRUE(lock.locked());
        ASSERT_TRUE(lock.dropSupervisor());
    }
    // The company's own row goes as well, so that the row read at the end must have been added by
    // a login in this test.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM Utilizador WHERE Codigo = '01'")));
    // Connects anew as the administering login at each call, so the answer comes from the server
    // and not from what the login window believes.
    const auto supervisorExists = [this] {
        ServerCatalog catalog;
        EXPECT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        return catalog.loginExists(QStringLiteral("SUPERVISOR"));
    };
    const auto closeErrorBox = [](ScriptedDialogHost &dialogs) {
        dialogs.onDialog([](QDialog &d) {
            QTest::mouseClick(static_cast<frmMsgINFORMA &>(d).cmdOk, Qt::LeftButton);
            return d.result();
        });
    };

    // While either installation password is the built-in one, the login
    // makes nothing and says how to choose them; the server then refuses.
    struct Row
    {
        const char *name;
        QString initial; // null: not written
        QString final;
    };
    const QString defaultInitial = InstallationSettings::kDefaultInitialSupervisorPassword;
    const QString defaultFinal = InstallationSettings::kDefaultSupervisorPassword;
    // The passwords count as chosen once neither is the built-in one. The rows cover nothing
    // written, both written as built in, and each one changed alone; in all four,
    // passwordsChosen() must be false.
    const Row defaults[] = {
        {"never written", QString(), QString()},
        {"the built-in ones written", defaultInitial, defaultFinal},
        {"only the initial one chosen", QStringLiteral("1234@abcd"), defaultFinal},
        {"only the final one chosen", defaultInitial, QStringLiteral("ESCOLHIDA")},
    };
    for (const Row &row : defaults) {
        SCOPED_TRACE(row.name);
        // Clears what the row before wrote; otherwise only the first row would start from a known
        // state.
        ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kProgramArea, InstallationSettings::kSection));
        // A null text means that nothing is written, which is a different case from writing the
        // built-in passwords.
        if (!row.initial.isNull()) {
            ASSERT_TRUE(InstallationSettings::setPasswords(row.initial, row.final));
        }
        EXPECT_FALSE(InstallationSettings::passwordsChosen());
        ScriptedDialogHost dialogs;
        // Two dialogs are expected in this order: the message that the login was not made, then
        // the error box of the server's refusal. A pending count of 0 further down shows that both
        // came up.
        dialogs.expectMessage(QStringLiteral("O utilizador SUPERVISOR não existe neste servidor e não foi criado: as "
                                             "passwords de instalação ainda são as de origem.\n"
                                             "O administrador deve defini-las com o comando:\n"
                                             "WKelmNavlor --admin set-installation-passwords"),
                              MessageAnswer::Ok);
        closeErrorBox(dialogs);
        typeAndConfirm(openWindow(), QStringLiteral("SUPERVISOR"), InstallationSettings::passwordInicialSupervisor());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0) << "the server refuses a login it does not have";
        EXPECT_FALSE(supervisorExists());
        EXPECT_EQ(m_shown, 0);
    }

    // Chosen (as set-installation-passwords keeps them): the login is made
    // with the initial password and at once given the other.
    ASSERT_TRUE(InstallationSettings::setPasswords(
        QStringLiteral("1234@abcd"), isPostgres() ? SupervisorRoleLock::kSharedPassword : QStringLiteral("ESCOLHIDA")));
    // On PostgreSQL the final password is the one shared between tests, because the role made
    // below belongs to the cluster and is not entered in m_made for dropping.
    ASSERT_TRUE(InstallationSettings::passwordsChosen());
    const QString finalPassword = InstallationSettings::passwordSupervisor();
    {
        // The provisioning runs on a login typed in lower case with a blank
        // after it; the password is the server's to check.
        ScriptedDialogHost dialogs;
        // The login is made with "1234@abcd" and given the final password before the company is
        // opened. The typed password is by then the old one, so the error box follows the message
        // and m_shown stays at 0.
        dialogs.expectMessage(QStringLiteral("Foi criado o Utilizador SUPERVISOR no SQL."), MessageAnswer::Ok);
        closeErrorBox(dialogs);
        typeAndConfirm(openWindow(), QStringLiteral("supervisor "), QStringLiteral("1234@abcd"));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0) << "the initial password no longer opens the company";
        EXPECT_EQ(m_shown, 0);
    }
    ServerCatalog catalog;
    // Signs in to the server directly, which proves that the final password was set without
    // relying on the login window.
    ASSERT_TRUE(catalog.open(server(), QStringLiteral("SUPERVISOR"), finalPassword))
        << catalog.lastError().description().toStdString();
    catalog.close();

    // Run twice so that the row count below also covers a supervisor who already has his row. The
    // refusals above left m_shown at 0, so it equals the number of the attempt.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        ScriptedDialogHost dialogs; // no message: the login exists now
        typeAndConfirm(openWindow(), QStringLiteral("SUPERVISOR"), finalPassword);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(m_shown, attempt);
        EXPECT_EQ(Session::instance().strCodigoUtilizador, QStringLiteral("01"));
        MainWindowLink::Close();
        // Destroys the closed login window now, before the next round asks for one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    Recordset rows;
    ASSERT_TRUE(rows.open(company(), QStringLiteral("SELECT Codigo, Login, Password FROM Utilizador WHERE Codigo = '01'")));
    ASSERT_FALSE(rows.isEOF());
    EXPECT_EQ(rows.text("Login"), QStringLiteral("Supervisor"));
    EXPECT_EQ(rows.text("Password"), QString()) << "the password is the server's, never kept here";
    // Either moveNext() finds no further row or it ends past the last one, so '01' is there
    // exactly once.
    EXPECT_TRUE(rows.moveNext() ? rows.isEOF() : true);
    EXPECT_EQ(acessosRows(QStringLiteral("01")), 0) << "the supervisor passes without rows";
}

TEST_P(Login, TheSupportUsersRowIsAddedOnce)
{
    const QString password = QStringLiteral("Suporte-3");
    ensureLogin(QStringLiteral("TARVO"), password, false);
    // A failed assertion inside ensureLogin() returns from that helper only, so the test has to
    // stop itself.
    if (HasFatalFailure())
        return;
    for (int attempt = 1; attempt <= 2; ++attempt) {
        SCOPED_TRACE(attempt);
        // Verifica rewrites its argument to the spelling of the users table. Declaring it inside
        // the loop makes the second attempt start from lower case again.
        QString login = QStringLiteral("tarvo");
        ScriptedDialogHost dialogs;
        EXPECT_EQ(LoginCheck::Verifica(login, password), LoginCheck::Resultado::Aceite);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(login, QStringLiteral("TARVO")) << "the login as the users table spells it";
        MainWindowLink::Close();
    }
    // Both attempts together leave one row '00', and no rows in acessos although the login was
    // accepted.
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM Utilizador WHERE Codigo = '00'")).toInt(), 1);
    EXPECT_EQ(acessosRows(QStringLiteral("00")), 0);
}

TEST_P(Login, TheAButtonRegistersOnlyForAUserWhoKnowsThePassword)
{
    const QString password = QStringLiteral("Abc-4");
    const QString user = makeUser(QStringLiteral("08"), password);
    struct Row { const char *name; QString login; QString password; bool registers; };
    // The order counts, because rows once registered stay. The two cases that register nothing
    // come first, while '08' has none, and the accepted user comes last: the count is 0, 0, then
    // above 0.
    const Row rows[] = {
        {"wrong password", user, QStringLiteral("errada"), false},
        {"the supervisor", QStringLiteral("Supervisor"), adminPassword(), false},
        {"the user", user, password, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ScriptedDialogHost dialogs;
        // The box does not come up for the accepted user, so this loop checks the failures and
        // leaves the pending dialogs out.
        dialogs.onDialog([](QDialog &d) { // the error box of a refused password
            QTest::mouseClick(static_cast<frmMsgINFORMA &>(d).cmdOk, Qt::LeftButton);
            return d.result();
        });
        frmLogin &login = openWindow();
        login.txtLogin->setText(row.login);
        login.txtPassword->setText(row.password);
        QTest::mouseClick(login.cmdRecarregarAcessos, Qt::LeftButton);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(acessosRows(QStringLiteral("08")) > 0, row.registers);
        EXPECT_TRUE(login.isVisible());
        EXPECT_FALSE(isOpen(Session::instance().connPrincipal));
    }
    // Registering is not allowing: the button writes the program's row with 0, and the user still
    // needs it set to 1 to get in.
    EXPECT_EQ(programValue(QStringLiteral("08")).toInt(), 0) << "registered refused";
}

TEST_P(Login, FecharStoresTheLoginAndGoesBackToTheCompanySelection)
{
    frmLogin &login = openWindow();
    // No such login is made on the server; leaving the window stores the text without checking it.
    login.txtLogin->setText(QStringLiteral("alguem"));
    QTest::mouseClick(login.cmdCancel, Qt::LeftButton);
    EXPECT_FALSE(frmLogin::isLoaded());
    EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, frmLogin::kSection, frmLogin::kKey),
              QStringLiteral("alguem"));
    QWidget *selection = nullptr;
    // The selection is looked for among the visible windows, so one that exists but stays hidden
    // would not pass.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("frmSelEmpresa") && w->isVisible())
            selection = w;
    ASSERT_NE(selection, nullptr);
    selection->close();
}

TEST_P(Login, TheOperatingSystemAccountIsConfirmedAtOnceAndAChangeOfUserChoosesACompanyAgain)
{
    const QString account = modWTS::NomeUtilizadorWindows_str();
    ASSERT_FALSE(account.isEmpty());
    if (isPostgres()) {
        // The account reaches the cluster over its socket, and uses the
        // company databases as every login of the program does.
        const QString socket = qEnvironmentVariable("WK_TEST_PG_SOCKET");
        if (socket.isEmpty())
            GTEST_SKIP() << "no socket folder of the test cluster";
        // Set for this process only and taken out again in TearDown, so later tests connect as
        // before.
        qputenv("WK_PG_SOCKET", socket.toLocal8Bit());
        // A utility statement, run unprepared, as the administering login
        // (on the company database the session's role is the group's).
        Connection maintenance;
        ASSERT_TRUE(maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()));
        QSqlQuery grant(maintenance.sqlDatabase());
        // GRANT takes no bound values, so the account is written into the statement, in quotes to
        // keep its letter case.
        ASSERT_TRUE(grant.exec(QStringLiteral("GRANT kelmgest TO \"%1\"").arg(account))) << grant.lastError().text().toStdString();
    }
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES ('07', ?)"), {account}));
    allowProgram(QStringLiteral("07"));
    // Has to be set before the window opens, since Abrir(true) then runs the check by itself, with
    // no login typed.
    Session::instance().strTipoAutenticacao = QStringLiteral("Win");
    frmSelEmpresa::setFimPrograma([] {});
    frmSelEmpresa::setLinhaComando(QString());
    {
        ScriptedDialogHost dialogs;
        frmLogin &login = openWindow();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(m_shown, 1) << "the check ran without a key press";
        EXPECT_EQ(Session::instance().strCodigoUtilizador, QStringLiteral("07"));
        // The login window closed with the successful check; a fresh one for the change of user.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Abrir(false) may close and destroy this window. A QPointer turns null when that happens,
        // where a reference would be left pointing at nothing.
        QPointer<frmLogin> again(&frmLogin::instance());
        EXPECT_NE(again.data(), &login);
        again->show();
        again->Abrir(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(!again || !again->isVisible()) << "the login window closes on a change of user";
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The successful check had loaded the main window, so its closing passes the guard in
    // link.close and is counted once.
    EXPECT_EQ(m_closed, 1) << "the main window closed with its log-off";
    ASSERT_NE(frmSelEmpresa::instancia(), nullptr) << "a change of user chooses a company again";
    // The account stays in the group: other tests of the cluster may be using it.
}

// Gives the TEST_P cases above their engines; a parameterised suite has nothing to run without its
// instances.
WK_DB_ENGINES(Login);

TEST(LoginInUse, OnlyTheApplicationsOwnColumnMarksAUserInUse)
{
    const Recordset row = Recordset::fromRows({QStringLiteral("Codigo"), QStringLiteral("UsoGest"), QStringLiteral("UsoRest")},
                                              {{QStringLiteral("05"), 1, QVariant()}});
    const Recordset zero = Recordset::fromRows({QStringLiteral("UsoGest")}, {{0}});
    struct Row { const char *name; const Recordset *rs; QString app; bool inUse; };
    // The application's code picks the column, in either letter case: WKelmGest reads UsoGest,
    // which is 1 in the first set and 0 in the second. WKELMREST reads a Null, which counts as not
    // in use. The last row stays false although UsoGest is 1, because this program has no column.
    const Row rows[] = {
        {"sibling marked 1", &row, QStringLiteral("WKelmGest"), true},
        {"sibling marked 0", &zero, QStringLiteral("WKELMGEST"), false},
        {"Null", &row, QStringLiteral("WKELMREST"), false},
        {"this program keeps no column", &row, LoginCheck::CodigoAplicacao(), false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(LoginCheck::UtilizadorEmUso(*r.rs, r.app), r.inUse);
    }
    EXPECT_TRUE(LoginCheck::ColunaEmUso(QStringLiteral("WKELMNAVLOR")).isEmpty());
}

TEST(LoginIdentity, TheOperatingSystemAccountNamesTheUser)
{
    EXPECT_TRUE(modWTS::NomeClienteTerminal_str().isEmpty());
    EXPECT_FALSE(modWTS::NomeUtilizadorWindows_str().isEmpty());
    // \xe3 is "ã" in the Western Windows code page. The escape ends before the "o", which is not a
    // hexadecimal digit.
    EXPECT_EQ(modWTS::TextoANSI_str("Jo\xe3o"), QStringLiteral("João"));
    // A null pointer must be taken as empty text and not be read.
    EXPECT_EQ(modWTS::TextoANSI_str(nullptr), QString());
}

} // namespace
} // namespace wk
