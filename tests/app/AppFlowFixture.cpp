/*
 * Drives the whole application from the server list to the main window for GoogleTest cases. SetUp
 * writes the settings, passwords and server entry that the selection and login windows work from,
 * and TearDown takes down windows, handlers and logins in turn. The helpers act through real
 * clicks and key presses. Answers to dialogs are queued on a ScriptedDialogHost before the action
 * that opens them, because the queued handlers run inside that action. Cases share the session
 * singleton, the settings store and, on PostgreSQL, the SUPERVISOR role.
 */
#include "AppFlowFixture.h"

#include "agency/WMenu.h"
#include "app/AdminCommand.h"
#include "app/ProgramWiring.h"
#include "common/Session.h"
#include "common/frmMsgINFORMA.h"
#include "data/ErrorReporter.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "print/frmImpVias.h"
#include "print/WVSExportPDF.h"
#include "print/WVSPrint.h"
#include "print/frmPrintDlg.h"
#include "session/InstallationSettings.h"
#include "session/LoginCheck.h"
#include "session/MainWindowLink.h"
#include "session/ServerList.h"
#include "session/frmAcessos.h"
#include "session/frmLogin.h"
#include "session/frmSelEmpresa.h"
#include "support/JanelasRespostas.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>

namespace wk {

namespace {

// The test cluster's SUPERVISOR role is shared by every test that makes it:
// they all give it this password.
const QString kSharedSupervisorPassword = SupervisorRoleLock::kSharedPassword;

} // namespace

void AppFlow::SetUp()
{
    CompanyTestEnv::SetUp();
    // An ASSERT or skip inside the base SetUp leaves only that function, so its outcome has to be
    // looked at here before going on.
    if (IsSkipped() || HasFatalFailure())
        return;
    // What main() installs before the start routine shows the selection.
    ProgramWiring::install();
    // Ending the program from the selection does nothing here, so the test process keeps running.
    frmSelEmpresa::setFimPrograma([] {});
    frmSelEmpresa::setLinhaComando(QString());
    LoginCheck::EsqueceCredenciaisServidor();

    // The server list: the test's server with its administering login.
    SettingsStore::removeSection(SettingsStore::kFamilyArea, ServerList::kSection);
    ServerList::Entry entry;
    entry.servidor = server();
    entry.login = adminLogin();
    entry.password = ServerList::encipher(adminPassword());
    entry.tipoAutenticacao = QStringLiteral("SQL");
    ServerList::writeEntry(1, entry);
    // Both filters are written each time, so a year or company stored by an earlier test does not
    // carry over into this one.
    SettingsStore::setValue(SettingsStore::kProgramArea, frmSelEmpresa::kSeccaoFiltros, frmSelEmpresa::kChaveAno,
                            QStringLiteral("2026"));
    SettingsStore::setValue(SettingsStore::kProgramArea, frmSelEmpresa::kSeccaoFiltros,
                            frmSelEmpresa::kChaveEmpresa, QString());

    // The installer has chosen the supervisor's passwords, so the login
    // window may make his login.
    {
        // The command reads its answers from this text, one per line. On PostgreSQL the second
        // line is the shared password, so the installation's choice agrees with the role that
        // already exists on the cluster.
        QString input = QStringLiteral("1234@abcd\n%1\n").arg(isPostgres() ? kSharedSupervisorPassword
                                                                          : QStringLiteral("ESCOLHIDA"));
        QString output;
        QTextStream in(&input, QIODevice::ReadOnly), out(&output), err(&output);
        ASSERT_EQ(AdminCommand::run({QStringLiteral("set-installation-passwords")}, in, out, err), 0)
            << output.toStdString();
    }
    // Created before the role is looked up and kept until the last step of TearDown, so it spans
    // the whole test.
    m_supervisorLock = std::make_unique<SupervisorRoleLock>(isPostgres(), server(), adminLogin(), adminPassword());
    if (isPostgres()) {
        ServerCatalog catalog;
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        // The role may be there from an earlier test, and TearDown does not drop it, so it is
        // created only when missing.
        if (!catalog.loginExists(QStringLiteral("SUPERVISOR")))
            catalog.createLogin(QStringLiteral("SUPERVISOR"), kSharedSupervisorPassword, true);
    }
    // Session state starts as the start routine leaves it.
    Session::reset();
    Session::instance().strSimboloPesquisa = QStringLiteral("%");
}

// Runs after a failed or skipped SetUp too, so each step copes with things that were never made.
// Windows go first, while the handlers they may call are still installed.
void AppFlow::TearDown()
{
    if (WMenu::isLoaded())
        delete &WMenu::instance();
    if (frmLogin::isLoaded())
        delete &frmLogin::instance();
    if (frmSelEmpresa::instancia())
        delete frmSelEmpresa::instancia();
    // deleteLater() takes effect only when its event is delivered, and no event loop is running
    // here, so the events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    MainWindowLink::uninstall();
    ErrorReporter::install({});
    frmSelEmpresa::setAbrirLogin({});
    frmSelEmpresa::setFimPrograma({});
    // Takes the command line away altogether, unlike the empty string of SetUp, which is a value
    // that has been set.
    frmSelEmpresa::setLinhaComando(std::nullopt);
    LoginCheck::EsqueceCredenciaisServidor();
    if (!m_unlockLogin.isEmpty()) {
        ServerCatalog catalog;
        if (catalog.open(server(), adminLogin(), adminPassword()))
            catalog.dropLogin(m_unlockLogin);
    }
    // m_user is filled by makeUser(). PostgreSQL keeps the case of a quoted name, so it is
    // lower-cased first; IF EXISTS lets a role that was never created pass without an error.
    if (isPostgres() && !m_user.isEmpty()) {
        Connection maintenance;
        if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
            maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(m_user.toLower()));
    }
    m_supervisorLock.reset();
    CompanyTestEnv::TearDown();
}

QString AppFlow::supervisorPassword() const
{
    return isPostgres() ? kSharedSupervisorPassword : InstallationSettings::passwordSupervisor();
}

// Any dialog the click on OK can raise must be queued before the call. A failed ASSERT returns
// from this helper only, so callers check mainWindowShown() afterwards.
void AppFlow::login(const QString &user, const QString &password)
{
    ASSERT_TRUE(frmLogin::isLoaded());
    frmLogin &window = frmLogin::instance();
    ASSERT_TRUE(window.isVisible());
    window.txtLogin->clear();
    QTest::keyClicks(window.txtLogin, user);
    window.txtPassword->setText(password); // a typed apostrophe would become a grave accent
    QTest::mouseClick(window.cmdOK, Qt::LeftButton);
}

// Only queues the answer. The text is written when the box appears, so the string behind the
// pointer must still exist then, and the next dialog must be a frmMsgINFORMA because the cast is
// unchecked.
void AppFlow::closeErrorBox(ScriptedDialogHost &dialogs, QString *text)
{
    dialogs.onDialog([text](QDialog &d) {
        auto &box = static_cast<frmMsgINFORMA &>(d);
        *text = box.lblMensagem->text();
        QTest::mouseClick(box.cmdOk, Qt::LeftButton);
        return d.result();
    });
}

// Dialog failures count against the test only when the server is not PostgreSQL.
void AppFlow::showSelection()
{
    ScriptedDialogHost dialogs;
    frmSelEmpresa::Mostrar();
    if (!isPostgres()) {
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

bool AppFlow::mainWindowShown()
{
    // isLoaded() comes first so that instance() is not called without a main window.
    return WMenu::isLoaded() && WMenu::instance().isVisible();
}

void AppFlow::loginSupervisorAtTheCompany()
{
    showSelection();
    frmSelEmpresa *selection = frmSelEmpresa::instancia();
    ASSERT_NE(selection, nullptr);
    // Column 0 is compared with the test company's code without regard to case. If no row matches,
    // the current row stays as it was.
    for (int i = 0; i < selection->lvwEmpresas->topLevelItemCount(); ++i)
        if (selection->lvwEmpresas->topLevelItem(i)->text(0).compare(code(), Qt::CaseInsensitive) == 0)
            selection->lvwEmpresas->setCurrentItem(selection->lvwEmpresas->topLevelItem(i));
    {
        // This host is confined to the block, so it is gone before the one that watches the login
        // is made.
        ScriptedDialogHost dialogs;
        QTest::mouseClick(selection->cmdOK, Qt::LeftButton);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ScriptedDialogHost dialogs;
    // On PostgreSQL SetUp has already provided the role, so the message about creating the user is
    // expected only elsewhere.
    if (!isPostgres())
        dialogs.expectMessage(QStringLiteral("Foi criado o Utilizador SUPERVISOR no SQL."), MessageAnswer::Ok);
    login(QStringLiteral("SUPERVISOR"), supervisorPassword());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    ASSERT_TRUE(mainWindowShown());
}

void AppFlow::logOff()
{
    ASSERT_TRUE(WMenu::isLoaded());
    WMenu::instance().close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Needs the company database open. It uses EXPECT because ASSERT cannot be used in a function that
// returns a value, so the password comes back even when a step failed.
QString AppFlow::makeUser()
{
    ServerCatalog catalog;
    EXPECT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
    // Process id and random number keep concurrent runs apart. With 4321 and 46655 the name is
    // ana_4321_zzz; numbers below 2^30 take at most six base 36 digits.
    m_user = QStringLiteral("ana_%1_%2").arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->bounded(1 << 30), 0, 36);
    const QString password = QStringLiteral("Ana-2026");
    EXPECT_TRUE(catalog.createLogin(m_user, password, false));
    EXPECT_TRUE(
        company().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES ('05', ?)"), {m_user}));
    // The new user gets the same armazem and caixa as user 01.
    EXPECT_TRUE(company().execute(QStringLiteral("INSERT INTO UtilConfGeral (Utilizador, armazem, caixa) "
                                                 "SELECT '05', armazem, caixa FROM UtilConfGeral "
                                                 "WHERE Utilizador = '01'")));
    return password;
}

// Call makeUser() first and have the login window open: the user list must stand on code 05. It
// ends logged off, so the caller has to log in again.
void AppFlow::setInTheRightsEditor(const QList<std::pair<QString, Qt::CheckState>> &nodes)
{
    ScriptedDialogHost dialogs;
    login(QStringLiteral("SUPERVISOR"), supervisorPassword());
    ASSERT_TRUE(mainWindowShown());
    dialogs.onDialog([](QDialog &d) {
        auto *list = d.findChild<QListWidget *>();
        EXPECT_EQ(list->currentItem()->text().left(2), QStringLiteral("05"));
        QTest::keyClick(list, Qt::Key_Return);
        return d.result();
    });
    dialogs.onDialog([nodes](QDialog &d) {
        auto &editor = static_cast<frmAcessos &>(d);
        for (const auto &[key, state] : nodes) {
            QTreeWidgetItem *node = editor.node(key);
            EXPECT_NE(node, nullptr) << key.toStdString();
            if (!node)
                continue;
            // Each node must start in a different state, otherwise the test would save no change.
            // A key listed twice with the same state therefore fails.
            EXPECT_NE(node->checkState(0), state) << key.toStdString();
            node->setCheckState(0, state);
        }
        QTest::mouseClick(editor.cmdGravar, Qt::LeftButton);
        return d.result();
    });
    // Both handlers above run inside this trigger, the user list first and then the editor. The
    // count of pending dialogs afterwards shows that neither was left out.
    WMenu::instance().mnuAcessos()->trigger();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    logOff();
}

// Returns null without failing when the form is not open, so the caller has to check the result.
QMdiSubWindow *AppFlow::openedByTheMenu(const QString &form)
{
    QMdiSubWindow *window = WMenu::instance().JanelaDoForm(form);
    if (window) {
        EXPECT_EQ(window->mdiArea(), WMenu::instance().mdiArea());
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(WMenu::instance().mdiArea()->activeSubWindow(), window);
        QCoreApplication::processEvents();
    }
    return window;
}

QAction *AppFlow::menuEntry(const char *topLevel, const char *entry, const QString &caption)
{
    WMenu &menu = WMenu::instance();
    QAction *action = menu.Entrada(QString::fromLatin1(entry));
    QAction *top = menu.Entrada(QString::fromLatin1(topLevel));
    // The entry must sit directly in the top-level menu; one inside a submenu fails. The result
    // can still be null after a failure.
    EXPECT_TRUE(action && top && top->menu() && top->menu()->actions().contains(action)) << entry;
    if (action) {
        EXPECT_EQ(action->text(), caption);
    }
    return action;
}

void AppFlow::exportaPdf(ScriptedDialogHost &dialogs, WVSPrint &preview, const QString &pdf)
{
    // The closing message is queued from inside the export dialog, just before Exportar is
    // clicked.
    exportaPdf(dialogs, preview, pdf,
               [&dialogs](WVSExportPDF &) { dialogs.expectMessage(WVSExportPDF::kTerminada, MessageAnswer::Ok); });
}

// noExporta is called without a check, so it must not be empty. It runs after the path is filled
// in and before the click, which lets a test change options or queue further dialogs.
void AppFlow::exportaPdf(ScriptedDialogHost &dialogs, WVSPrint &preview, const QString &pdf,
                         const std::function<void(WVSExportPDF &)> &noExporta)
{
    dialogs.onDialog([pdf, noExporta](QDialog &e) {
        auto *exporta = qobject_cast<WVSExportPDF *>(&e);
        EXPECT_NE(exporta, nullptr) << "expected the PDF export, got " << e.windowTitle().toStdString();
        // The int() gives both returns of the lambda the same type, as its return type is deduced.
        if (!exporta)
            return int(QDialog::Rejected);
        EXPECT_TRUE(exporta->optDisco->isChecked());
        exporta->lblPath->setText(pdf);
        noExporta(*exporta);
        QTest::mouseClick(exporta->cmdExportar, Qt::LeftButton);
        return e.result();
    });
    EXPECT_EQ(preview.cmdExportarPDF->text(), QStringLiteral("Exportar para PDF"));
    preview.cmdExportarPDF->trigger();
}

// Only queues the two answers; the caller starts the print afterwards, with the alert coming
// before the options. confere is captured by value because it runs after this function has
// returned, and it may be empty.
void AppFlow::imprimeNoEcran(ScriptedDialogHost &dialogs, const std::function<void(frmImpVias &)> &confere)
{
    dialogs.onDialog(test::respondeAlerta(2, QStringLiteral("Modo de Impressão"),
                                          {QStringLiteral("Impressora"), QStringLiteral("Ecran")}));
    dialogs.onDialog([confere](QDialog &o) {
        auto *opcoes = qobject_cast<frmImpVias *>(&o);
        EXPECT_NE(opcoes, nullptr) << "expected the print options, got " << o.windowTitle().toStdString();
        if (!opcoes)
            return int(QDialog::Rejected);
        if (confere)
            confere(*opcoes);
        QTest::mouseClick(opcoes->cmdFechar, Qt::LeftButton);
        return o.result();
    });
}

// The last section name starts with the session's company code, for example 01IMPVIAS for company
// 01, so call this while that company is still in the session.
void AppFlow::esqueceImpressoras()
{
    for (const QString &seccao : {QStringLiteral("Impressoras"), QStringLiteral("IMPVIAS"), frmPrintDlg::kSeccaoForm,
                                  Session::instance().strCodigoEmpresa + QStringLiteral("IMPVIAS")})
        SettingsStore::removeSection(SettingsStore::kProgramArea, seccao);
}

// The settings are removed last, so anything the forms store while they unload is cleared too.
void AppFlow::fechaImpressao()
{
    frmImpVias::Unload();
    frmPrintDlg::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    esqueceImpressoras();
}

} // namespace wk
