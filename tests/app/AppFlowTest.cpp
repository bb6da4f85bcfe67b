// The program's road from the company selection to the main window, as a
// user walks it, on both engines: the server list names the test's server,
// the selection lists its company, the login refuses a wrong password, lets
// the supervisor in, refuses a new user until the supervisor grants him the
// program in the rights editor, and then lets him in.
#include "agency/WMenu.h"
#include "app/AdminCommand.h"
#include "app/ProgramWiring.h"
#include "common/Session.h"
#include "common/frmMsgINFORMA.h"
#include "data/ErrorReporter.h"
#include "lookup/PesquisaTabelas.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/ServerCatalog.h"
#include "session/InstallationSettings.h"
#include "session/LoginCheck.h"
#include "session/MainWindowLink.h"
#include "session/ServerList.h"
#include "session/SupervisorRoleLock.h"
#include "session/frmAcessos.h"
#include "session/frmLogin.h"
#include "session/frmSelEmpresa.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTreeWidget>

namespace wk {
namespace {

// The test cluster's SUPERVISOR role is shared by every test that makes it:
// they all give it this password.
const QString kSharedSupervisorPassword = SupervisorRoleLock::kSharedPassword;

class AppFlow : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // What main() installs before the start routine shows the selection.
        ProgramWiring::install();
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
        SettingsStore::setValue(SettingsStore::kProgramArea, frmSelEmpresa::kSeccaoFiltros, frmSelEmpresa::kChaveAno,
                                QStringLiteral("2026"));
        SettingsStore::setValue(SettingsStore::kProgramArea, frmSelEmpresa::kSeccaoFiltros,
                                frmSelEmpresa::kChaveEmpresa, QString());

        // The installer has chosen the supervisor's passwords, so the login
        // window may make his login.
        {
            QString input = QStringLiteral("1234@abcd\n%1\n").arg(isPostgres() ? kSharedSupervisorPassword
                                                                              : QStringLiteral("ESCOLHIDA"));
            QString output;
            QTextStream in(&input, QIODevice::ReadOnly), out(&output), err(&output);
            ASSERT_EQ(AdminCommand::run({QStringLiteral("set-installation-passwords")}, in, out, err), 0)
                << output.toStdString();
        }
        m_supervisorLock = std::make_unique<SupervisorRoleLock>(isPostgres(), server(), adminLogin(), adminPassword());
        if (isPostgres()) {
            ServerCatalog catalog;
            ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
            if (!catalog.loginExists(QStringLiteral("SUPERVISOR")))
                catalog.createLogin(QStringLiteral("SUPERVISOR"), kSharedSupervisorPassword, true);
        }
        // Session state starts as the start routine leaves it.
        Session::reset();
        Session::instance().strSimboloPesquisa = QStringLiteral("%");
    }
    void TearDown() override
    {
        if (WMenu::isLoaded())
            delete &WMenu::instance();
        if (frmLogin::isLoaded())
            delete &frmLogin::instance();
        if (frmSelEmpresa::instancia())
            delete frmSelEmpresa::instancia();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MainWindowLink::uninstall();
        ErrorReporter::install({});
        frmSelEmpresa::setAbrirLogin({});
        frmSelEmpresa::setFimPrograma({});
        frmSelEmpresa::setLinhaComando(std::nullopt);
        LoginCheck::EsqueceCredenciaisServidor();
        if (isPostgres() && !m_user.isEmpty()) {
            Connection maintenance;
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
                maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(m_user.toLower()));
        }
        m_supervisorLock.reset();
        CompanyTestEnv::TearDown();
    }

    QString supervisorPassword() const
    {
        return isPostgres() ? kSharedSupervisorPassword : InstallationSettings::passwordSupervisor();
    }

    static void login(const QString &user, const QString &password)
    {
        ASSERT_TRUE(frmLogin::isLoaded());
        frmLogin &window = frmLogin::instance();
        ASSERT_TRUE(window.isVisible());
        window.txtLogin->clear();
        QTest::keyClicks(window.txtLogin, user);
        window.txtPassword->setText(password); // a typed apostrophe would become a grave accent
        QTest::mouseClick(window.cmdOK, Qt::LeftButton);
    }

    static void closeErrorBox(ScriptedDialogHost &dialogs, QString *text)
    {
        dialogs.onDialog([text](QDialog &d) {
            auto &box = static_cast<frmMsgINFORMA &>(d);
            *text = box.lblMensagem->text();
            QTest::mouseClick(box.cmdOk, Qt::LeftButton);
            return d.result();
        });
    }

    // Shows the company selection. On the shared PostgreSQL cluster other
    // tests' companies come and go (half created, being dropped) while the
    // list opens each one, and those are rightly reported in the error box:
    // only the embedded server is ours alone.
    void showSelection()
    {
        ScriptedDialogHost dialogs;
        frmSelEmpresa::Mostrar();
        if (!isPostgres()) {
            EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        }
    }

    static bool mainWindowShown() { return WMenu::isLoaded() && WMenu::instance().isVisible(); }

    static void logOff()
    {
        ASSERT_TRUE(WMenu::isLoaded());
        WMenu::instance().close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QString m_user;
    std::unique_ptr<SupervisorRoleLock> m_supervisorLock;
};

TEST_P(AppFlow, FromTheCompanySelectionToTheMainWindow)
{
    // The selection lists the test's company; choosing it opens the login.
    showSelection();
    frmSelEmpresa *selection = frmSelEmpresa::instancia();
    ASSERT_NE(selection, nullptr);
    QTreeWidgetItem *row = nullptr;
    for (int i = 0; i < selection->lvwEmpresas->topLevelItemCount(); ++i)
        if (selection->lvwEmpresas->topLevelItem(i)->text(0).compare(code(), Qt::CaseInsensitive) == 0)
            row = selection->lvwEmpresas->topLevelItem(i);
    ASSERT_NE(row, nullptr) << "the company of the configured server is listed";
    EXPECT_EQ(row->text(1), QStringLiteral("Agência Teste"));
    selection->lvwEmpresas->setCurrentItem(row);
    {
        ScriptedDialogHost dialogs;
        QTest::mouseClick(selection->cmdOK, Qt::LeftButton);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frmLogin::isLoaded());
    EXPECT_EQ(frmLogin::instance().windowTitle(), QStringLiteral("Agência Teste"));

    // A wrong password: the server's refusal. On the embedded server the
    // supervisor's login is made first.
    {
        ScriptedDialogHost dialogs;
        if (!isPostgres())
            dialogs.expectMessage(QStringLiteral("Foi criado o Utilizador SUPERVISOR no SQL."), MessageAnswer::Ok);
        QString box;
        closeErrorBox(dialogs, &box);
        login(QStringLiteral("SUPERVISOR"), QStringLiteral("nao-e-esta"));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("O Utilizador(Login) ou Password é Inválido!"))) << box.toStdString();
        EXPECT_FALSE(mainWindowShown());
    }

    // The supervisor gets in.
    {
        ScriptedDialogHost dialogs;
        login(QStringLiteral("SUPERVISOR"), supervisorPassword());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        ASSERT_TRUE(mainWindowShown());
        EXPECT_EQ(Session::instance().strCodigoUtilizador, QStringLiteral("01"));
    }

    // A new user is refused, and registered, at his first login.
    ServerCatalog catalog;
    ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
    m_user = QStringLiteral("ana_%1_%2").arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->bounded(1 << 30), 0, 36);
    const QString password = QStringLiteral("Ana-2026");
    ASSERT_TRUE(catalog.createLogin(m_user, password, false));
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES ('05', ?)"), {m_user}));
    // Configured as the supervisor is: his warehouse and cash box.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO UtilConfGeral (Utilizador, armazem, caixa) "
                                                 "SELECT '05', armazem, caixa FROM UtilConfGeral WHERE Utilizador = '01'")));
    logOff();
    {
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Acesso Negado ao Programa WKelmNavlor"), MessageAnswer::Ok);
        login(m_user, password);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_FALSE(mainWindowShown());
        EXPECT_TRUE(frmLogin::instance().isVisible());
    }

    // The supervisor grants him the program.
    {
        ScriptedDialogHost dialogs;
        login(QStringLiteral("Supervisor"), supervisorPassword());
        ASSERT_TRUE(mainWindowShown());
        dialogs.onDialog([](QDialog &d) {
            auto *list = d.findChild<QListWidget *>();
            EXPECT_EQ(list->currentItem()->text().left(2), QStringLiteral("05"));
            QTest::keyClick(list, Qt::Key_Return);
            return d.result();
        });
        dialogs.onDialog([](QDialog &d) {
            auto &editor = static_cast<frmAcessos &>(d);
            editor.node(ProgramInfo::fileName())->setCheckState(0, Qt::Checked);
            QTest::mouseClick(editor.cmdGravar, Qt::LeftButton);
            return d.result();
        });
        ASSERT_TRUE(WMenu::instance().mnuUtilizadores()->menuAction()->isVisible());
        WMenu::instance().mnuAcessos()->trigger();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        logOff();
    }

    // Now he gets in.
    {
        ScriptedDialogHost dialogs;
        login(m_user, password);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        ASSERT_TRUE(mainWindowShown());
        EXPECT_EQ(Session::instance().strCodigoUtilizador, QStringLiteral("05"));
        EXPECT_FALSE(WMenu::instance().mnuUtilizadores()->menuAction()->isVisible());
    }
}

// After the supervisor's login through the program's wiring, the lookups
// read the company: a client found by the beginning of its name in the
// search window, a product by its bar code (the company's conversion
// procedure is registered by the wiring).
TEST_P(AppFlow, TheLookupsReadTheCompanyAfterTheLogin)
{
    showSelection();
    frmSelEmpresa *selection = frmSelEmpresa::instancia();
    ASSERT_NE(selection, nullptr);
    for (int i = 0; i < selection->lvwEmpresas->topLevelItemCount(); ++i)
        if (selection->lvwEmpresas->topLevelItem(i)->text(0).compare(code(), Qt::CaseInsensitive) == 0)
            selection->lvwEmpresas->setCurrentItem(selection->lvwEmpresas->topLevelItem(i));
    {
        ScriptedDialogHost dialogs;
        QTest::mouseClick(selection->cmdOK, Qt::LeftButton);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    {
        ScriptedDialogHost dialogs;
        if (!isPostgres())
            dialogs.expectMessage(QStringLiteral("Foi criado o Utilizador SUPERVISOR no SQL."), MessageAnswer::Ok);
        login(QStringLiteral("SUPERVISOR"), supervisorPassword());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        ASSERT_TRUE(mainWindowShown());
    }

    for (const char *row : {"'0000000001','Alfa Navegação'", "'0000000002','Beta Armadores'",
                            "'0000000003','Alfama Shipping'"})
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES (%1)").arg(QString::fromUtf8(row))));
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao) VALUES (?, ?)"),
                                  {QStringLiteral("P001"), QStringLiteral("Cabo de amarração")}));
    ASSERT_TRUE(company().execute(
        QStringLiteral("INSERT INTO ProdutosCodigosBarras (CodigoBarras, ProdutoBase) VALUES (?, ?)"),
        {QStringLiteral("5601234567890"), QStringLiteral("P001")}));

    QWidget form;
    auto *box = new QLineEdit(&form);
    auto *label = new QLabel(&form);
    form.show();

    ScriptedDialogHost dialogs;
    QString field;
    QStringList listed;
    dialogs.onDialog([&](QDialog &d) {
        auto &w = static_cast<WPesquisaNOVA &>(d);
        field = w.cmbCampos->currentText();
        for (int i = 0; i < w.lvwTabela->topLevelItemCount(); ++i)
            listed << w.lvwTabela->topLevelItem(i)->text(1);
        w.lvwTabela->setCurrentItem(w.lvwTabela->topLevelItem(1));
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
        return d.result();
    });
    box->setText(QStringLiteral("\\Alf"));
    bool browse = false;
    PesquisaTabelas::instance().Clientes(box, label, browse);
    EXPECT_TRUE(browse);
    EXPECT_EQ(field, QStringLiteral("Descrição"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Alfa Navegação"), QStringLiteral("Alfama Shipping")}));
    EXPECT_EQ(box->text(), QStringLiteral("0000000003"));
    EXPECT_EQ(label->text(), QStringLiteral("Alfama Shipping"));

    box->setText(QStringLiteral("5601234567890"));
    browse = false;
    PesquisaTabelas::instance().Produtos(box, label, browse);
    EXPECT_EQ(box->text(), QStringLiteral("P001"));
    EXPECT_EQ(label->text(), QStringLiteral("Cabo de amarração"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

TEST_P(AppFlow, ListsTheCompaniesOfEveryConfiguredServer)
{
    // A second server: an embedded one in a folder of its own, administered
    // by this account, with company 0001; it stands beside the test's server
    // (PostgreSQL on the postgres row) in the server list.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString embedded = folder.path() + QStringLiteral("/Servidor");
    QString input = QStringLiteral("Demo-2026\n");
    QString output;
    QTextStream in(&input, QIODevice::ReadOnly);
    QTextStream out(&output);
    ASSERT_EQ(AdminCommand::run({QStringLiteral("create-company"), QStringLiteral("--server"), embedded,
                                 QStringLiteral("--code"), QStringLiteral("0001"), QStringLiteral("--name"),
                                 QStringLiteral("Agência Demonstração"), QStringLiteral("--year"), QStringLiteral("2026")},
                                in, out, out),
              0)
        << output.toStdString();
    ServerList::Entry second;
    second.servidor = embedded;
    second.tipoAutenticacao = QStringLiteral("Win");
    ServerList::writeEntry(2, second);

    showSelection();
    frmSelEmpresa *selection = frmSelEmpresa::instancia();
    ASSERT_NE(selection, nullptr);
    QStringList listed;
    for (int i = 0; i < selection->lvwEmpresas->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *row = selection->lvwEmpresas->topLevelItem(i);
        listed << row->text(0).toUpper() + u'|' + row->text(1) + u'|' + row->text(3);
    }
    EXPECT_TRUE(listed.contains(code().toUpper() + QStringLiteral("|Agência Teste|") + server()))
        << listed.join(u'\n').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("0001|Agência Demonstração|") + embedded))
        << listed.join(u'\n').toStdString();
}

WK_DB_ENGINES(AppFlow);

} // namespace
} // namespace wk
