// The program's road from the company selection to the main window, as a
// user walks it, on both engines: the server list names the test's server,
// the selection lists its company, the login refuses a wrong password, lets
// the supervisor in, refuses a new user until the supervisor grants him the
// program in the rights editor, and then lets him in. After the login the
// lookups and the business rules answer from the company, and the main
// window's menus open the agency's forms through the access gate.
#include "AppFlowFixture.h"

#include "agency/NavlorTiposData.h"
#include "agency/WMenu.h"
#include "agency/frmConfigNavlor.h"
#include "agency/frmTabNavios.h"
#include "app/AdminCommand.h"
#include "app/ProgramWiring.h"
#include "certify/Assinatura.h"
#include "certify/AssinaturaNavlor.h"
#include "certify/MovCaixa.h"
#include "common/LoadedForms.h"
#include "common/Session.h"
#include "common/frmMsgINFORMA.h"
#include "data/ErrorReporter.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "data/SaldoProduto_SP.h"
#include "data/frmClienteBloqueioDocumentos_ALERT.h"
#include "lookup/PesquisaTabelas.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/Money.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/PrivateFiles.h"
#include "print/layout/PrintDoc_2004.h"
#include "session/InstallationSettings.h"
#include "session/LoginCheck.h"
#include "session/MainWindowLink.h"
#include "session/ServerList.h"
#include "session/SupervisorRoleLock.h"
#include "session/frmAcessos.h"
#include "session/frmLogin.h"
#include "session/frmSelEmpresa.h"
#include "support/ChaveTeste.h"
#include "support/CompanyTestEnv.h"
#include "support/ExternalTools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QTabWidget>
#include <QTextStream>
#include <QTreeWidget>

namespace wk {
namespace {

// The blocks form one chain and can't be reordered. The first attempt as SUPERVISOR must be the
// one with the wrong password, since on the embedded server that attempt brings up the box about
// the newly made login, and the block after it scripts no box at all.
TEST_P(AppFlow, FromTheCompanySelectionToTheMainWindow)
{
    // The selection lists the test's company; choosing it opens the login.
    showSelection();
    frmSelEmpresa *selection = frmSelEmpresa::instancia();
    ASSERT_NE(selection, nullptr);
    QTreeWidgetItem *row = nullptr;
    // The code is compared without regard to case, as the list may show it in another case than
    // code() gives. With no match the row stays null and the assertion below ends the test before
    // it is used.
    for (int i = 0; i < selection->lvwEmpresas->topLevelItemCount(); ++i)
        if (selection->lvwEmpresas->topLevelItem(i)->text(0).compare(code(), Qt::CaseInsensitive) == 0)
            row = selection->lvwEmpresas->topLevelItem(i);
    ASSERT_NE(row, nullptr) << "the company of the configured server is listed";
    EXPECT_EQ(row->text(1), QStringLiteral("Agência Teste"));
    selection->lvwEmpresas->setCurrentItem(row);
    {
        // Nothing is scripted on this host, so a box that opens during the click ends up in
        // failures(). The braces end the host's life before the next block makes its own.
        ScriptedDialogHost dialogs;
        QTest::mouseClick(selection->cmdOK, Qt::LeftButton);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    // Objects given to deleteLater() go only when their DeferredDelete events are delivered, and
    // no event loop runs here, so the events are sent by hand for all receivers. Don't use the
    // selection pointer after this line, since its window may be among them.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(frmLogin::isLoaded());
    EXPECT_EQ(frmLogin::instance().windowTitle(), QStringLiteral("Agência Teste"));

    // A wrong password: the server's refusal. On the embedded server the
    // supervisor's login is made first.
    {
        ScriptedDialogHost dialogs;
        // The box is expected on one engine only, and only at this first attempt: the later
        // supervisor logins expect no such message on either engine.
        if (!isPostgres())
            dialogs.expectMessage(QStringLiteral("Foi criado o Utilizador SUPERVISOR no SQL."), MessageAnswer::Ok);
        QString box;
        // The answer is queued before login(), because the box opens and closes inside that call.
        // The text is written through the pointer at that time, so the string must live until
        // login() has returned and is read only afterwards.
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
        // Code 01 is the supervisor's row in Utilizador. The SQL below copies from that code, and
        // the log entries of the other tests name it.
        EXPECT_EQ(Session::instance().strCodigoUtilizador, QStringLiteral("01"));
    }

    // A new user is refused, and registered, at his first login.
    ServerCatalog catalog;
    ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
    // Server logins are not confined to one company, so the name must be unique among test
    // processes: the process id, then a random number below 2^30 in base 36. Process 4120 with the
    // number 46655 gives ana_4120_zzz. The name is kept in the fixture, so it is still known there
    // when an assertion ends the test early.
    m_user = QStringLiteral("ana_%1_%2").arg(QCoreApplication::applicationPid())
                 .arg(QRandomGenerator::global()->bounded(1 << 30), 0, 36);
    const QString password = QStringLiteral("Ana-2026");
    ASSERT_TRUE(catalog.createLogin(m_user, password, false));
    // A user is made of two parts joined by the login name: the login on the server, which holds
    // the password, and this row in the company, which gives him the code 05 that the session
    // reports later.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES ('05', ?)"), {m_user}));
    // Configured as the supervisor is: his warehouse and cash box.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO UtilConfGeral (Utilizador, armazem, caixa) "
                                                 "SELECT '05', armazem, caixa FROM UtilConfGeral WHERE Utilizador = '01'")));
    logOff();
    {
        ScriptedDialogHost dialogs;
        // The refusal is expected although the password is right: the server accepts him, but he
        // has no right to the program yet. This attempt is also what registers him, so it has to
        // come before the rights are edited.
        dialogs.expectMessage(QStringLiteral("Acesso Negado ao Programa WKelmNavlor"), MessageAnswer::Ok);
        login(m_user, password);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_FALSE(mainWindowShown());
        EXPECT_TRUE(frmLogin::instance().isVisible());
    }

    // The supervisor grants him the program.
    {
        ScriptedDialogHost dialogs;
        // The name is written in another case than in the blocks above, so this login also checks
        // that the case of the supervisor's name doesn't matter.
        login(QStringLiteral("Supervisor"), supervisorPassword());
        ASSERT_TRUE(mainWindowShown());
        // The two handlers are queued in the order in which the dialogs open: first the list of
        // users, then the rights editor. Each runs while its dialog is open and has to close it
        // itself, here with Return on the user already selected, or the menu entry would never
        // come back.
        dialogs.onDialog([](QDialog &d) {
            auto *list = d.findChild<QListWidget *>();
            EXPECT_EQ(list->currentItem()->text().left(2), QStringLiteral("05"));
            QTest::keyClick(list, Qt::Key_Return);
            return d.result();
        });
        dialogs.onDialog([](QDialog &d) {
            // The cast is unchecked and relies on the queue's order, so this handler must stay
            // second. The node is found by the program's file name, which is also the key of the
            // program's right in the table acessos.
            auto &editor = static_cast<frmAcessos &>(d);
            editor.node(ProgramInfo::fileName())->setCheckState(0, Qt::Checked);
            QTest::mouseClick(editor.cmdGravar, Qt::LeftButton);
            return d.result();
        });
        // Visible for the supervisor here, while the last block finds the same menu hidden for
        // user 05: the right to the program alone doesn't bring the user administration with it.
        ASSERT_TRUE(WMenu::instance().mnuUtilizadores()->menuAction()->isVisible());
        WMenu::instance().mnuAcessos()->trigger();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        // The checks inside the handlers count only if the handlers ran. No dialog left pending
        // proves that both the list and the editor opened.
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

// The agency's master data through the main window's menus, as users work
// them: the supervisor adds a ship in the ship editor (the row and its log
// entry) and saves the agency configuration, and his log-off frees his user
// row; an ordinary user is refused the ship editor until the supervisor
// grants it to him in the rights editor.
TEST_P(AppFlow, TheMenusOpenTheShipEditorAndTheConfigurationThroughTheAccessGate)
{
    // An ASSERT inside the helper returns from the helper only, so the caller has to ask for a
    // fatal failure and stop. Otherwise the test would go on without a main window.
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;
    WMenu &menu = WMenu::instance();
    menu.activateWindow();
    // hasFocus() is true only in the active window. Without this wait the focus checks below could
    // fail although the form had set its focus rightly.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));

    // "Tabelas > Navios": a ship typed in and saved.
    {
        ScriptedDialogHost dialogs;
        QAction *entry = menuEntry("Tabelas", "TabNavios", QStringLiteral("Navios"));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        QMdiSubWindow *window = openedByTheMenu(QStringLiteral("frmTabNavios"));
        ASSERT_NE(window, nullptr);
        auto *navios = qobject_cast<frmTabNavios *>(window->widget());
        ASSERT_NE(navios, nullptr);
        // The company starts without ships. The proposed code 1 and the single row expected after
        // saving both rest on this.
        EXPECT_EQ(ListView::rowCount(navios->lvwLista), 0);

        QTest::mouseClick(navios->cmdAdicionar, Qt::LeftButton);
        // The form may finish its work through posted events, such as the move of the focus, so
        // the queue is run before the state is read. The same holds after each later key or click
        // that is followed by a check.
        QCoreApplication::processEvents();
        ASSERT_TRUE(navios->txtCodigo->hasFocus());
        EXPECT_EQ(navios->txtCodigo->text(), QStringLiteral("1"));
        EXPECT_EQ(navios->txtCodigo->selectedText(), QStringLiteral("1")) << "the proposal, typed over";
        // The proposal is selected, so the first key replaces it: the box holds 24 and not 124.
        // Return then fills the code up with zeros to five places, giving 00024, the form in which
        // the list, the table and the log show it.
        QTest::keyClicks(navios->txtCodigo, QStringLiteral("24"));
        QTest::keyClick(navios->txtCodigo, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(navios->txtCodigo->text(), QStringLiteral("00024"));
        ASSERT_TRUE(navios->txtDescricao->hasFocus());
        QTest::keyClicks(navios->txtDescricao, QStringLiteral("Estrela do Mar"));
        QTest::mouseClick(navios->txtCodPost, Qt::LeftButton);
        QTest::keyClicks(navios->txtCodPost, QStringLiteral("1000-001"));
        // Return makes the box look up its description. The test adds no postal codes, so 1000-001
        // has to be among the data a company is created with.
        QTest::keyClick(navios->txtCodPost, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(navios->lblCodPost->text(), QStringLiteral("Lisboa"));
        QTest::mouseClick(navios->cmdGravar, Qt::LeftButton);
        QCoreApplication::processEvents();

        EXPECT_EQ(navios->SSTab->currentIndex(), 0) << "back on the list";
        ASSERT_EQ(ListView::rowCount(navios->lvwLista), 1);
        EXPECT_EQ(ListView::row(navios->lvwLista, 0)->text(1), QStringLiteral("00024"));
        // Two different checks: shownTexts() being empty means that saving displayed no message,
        // not even a notice, while failures() tells of dialogs that went against the script.
        EXPECT_TRUE(dialogs.shownTexts().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }
    // rows() gives one string for each row, its columns joined by a bar. Comparing with a list of
    // one string therefore checks the values and also that no second row was written.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao, CodPostal FROM NavlorNavios")),
              QStringList{QStringLiteral("00024|Estrela do Mar|1000-001")});
    // The whole log is compared without a filter, so this also shows that neither the login nor
    // the opening of the form left an entry of its own.
    EXPECT_EQ(rows(QStringLiteral("SELECT Modulo, Accao, Produto, Observa, Descricao, Utilizador FROM LogGeral")),
              QStringList{QStringLiteral("TB|N|00024|Estrela do Mar|Tabela de Navios|01")});

    // "Utilitários > Configuração da Agência Marítima": three codes typed as
    // the user types them, each box left with Enter, then saved.
    {
        ScriptedDialogHost dialogs;
        QAction *entry = menuEntry("Utilis", "AgenciaConfig", QStringLiteral("Configuração da Agência Marítima"));
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        QMdiSubWindow *window = openedByTheMenu(QStringLiteral("frmConfigNavlor"));
        ASSERT_NE(window, nullptr);
        auto *config = qobject_cast<frmConfigNavlor *>(window->widget());
        ASSERT_NE(config, nullptr);
        const struct
        {
            // One row for each box: what is typed, the code the box must turn it into, and the
            // description shown beside it. Typing 1 gives 01 with Taxa Normal, and typing fa gives
            // FA with Factura.
            QLineEdit *box;
            QLabel *description;
            QString typed, code, described;
        } boxes[] = {
            {config->txtIVA, config->lblIVA, QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("Taxa Normal")},
            {config->txtTipoGestao, config->lblTipoGestao, QStringLiteral("fa"), QStringLiteral("FA"),
             QStringLiteral("Factura")},
            {config->txtTipoAdianta, config->lblTipoAdianta, QStringLiteral("ad"), QStringLiteral("AD"),
             QStringLiteral("Adiantamento")},
        };
        for (const auto &b : boxes) {
            SCOPED_TRACE(b.box->objectName().toStdString());
            // A new company's configuration names its starting codes: typing
            // replaces them.
            QTest::mouseClick(b.box, Qt::LeftButton);
            // A click only places the cursor. Without selecting everything first, the typed text
            // would be added to the starting code, and the lookup would search for a mixture of
            // both.
            QTest::keyClick(b.box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(b.box, b.typed);
            QTest::keyClick(b.box, Qt::Key_Return);
            QCoreApplication::processEvents();
            EXPECT_EQ(b.box->text(), b.code);
            EXPECT_EQ(b.description->text(), b.described);
            EXPECT_FALSE(b.box->hasFocus()) << "the focus moved on";
        }
        QTest::mouseClick(config->cmdGravar, Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialogs.shownTexts().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }
    // DA was not typed above: it is a starting code of the new company, and saving must keep it
    // while the other three columns take the typed codes.
    EXPECT_EQ(rows(QStringLiteral("SELECT TabelaIva, TipoMovGestao, TipoMovAdianta, TipoMovAgencia, Utilizador "
                                  "FROM NavlorConfig")),
              QStringList{QStringLiteral("01|FA|AD|DA|01")});

    // The log-off: the supervisor's row is no longer in use, and the login
    // window is back.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE Utilizador SET usoTransit = 1 WHERE Codigo = '01'")));
    {
        ScriptedDialogHost dialogs;
        logOff();
        EXPECT_TRUE(dialogs.shownTexts().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    }
    // The flag was set to 1 by hand just before the log-off, so the 0 read here can only come from
    // the log-off. Without that step a flag that had been 0 all along would pass as well.
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT usoTransit FROM Utilizador WHERE Codigo = '01'")).toInt(), 0);
    EXPECT_FALSE(WMenu::isLoaded());
    ASSERT_TRUE(frmLogin::isLoaded());
    EXPECT_TRUE(frmLogin::instance().isVisible());

    // An ordinary user: his first login is refused the program and
    // registers his rights, every form allowed. The supervisor grants him the
    // program and takes the ship editor away from him.
    const QString password = makeUser();
    // makeUser() returns a value, and GoogleTest's ASSERT macros work only in functions returning
    // void, so the check here takes in failures of every kind. It also stops the test when an
    // EXPECT further up has already failed.
    if (HasFailure())
        return;
    {
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Acesso Negado ao Programa WKelmNavlor"), MessageAnswer::Ok);
        login(m_user, password);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_FALSE(mainWindowShown());
    }
    const QString shipEditorKey = QStringLiteral("WKelmNavlorfrmTabNaviosTabela de Navios");
    // Reads the stored right of user 05 afresh at each call, so the checks see what was saved in
    // the company and not what the rights editor displays. The value 1 allows and 0 refuses.
    const auto right = [this](const QString &key) {
        return company().scalar(QStringLiteral("SELECT Value FROM acessos WHERE Utilizador = '05' AND Chave = ?"),
                                {key});
    };
    // The 1 seen here shows that the refused login has written the row for this key. The 0 read
    // after the editing is therefore a right taken away and not a row that was never there.
    EXPECT_EQ(right(shipEditorKey).toInt(), 1);
    // Both nodes are changed in one visit to the editor. The helper expects each node in the
    // opposite state, which holds here: the program was refused to him, and the ship editor was
    // allowed.
    setInTheRightsEditor({{ProgramInfo::fileName(), Qt::Checked}, {shipEditorKey, Qt::Unchecked}});
    EXPECT_EQ(right(ProgramInfo::fileName()).toInt(), 1);
    EXPECT_EQ(right(shipEditorKey).toInt(), 0);

    // He gets in, and "Tabelas > Navios" is refused: nothing stays open.
    {
        ScriptedDialogHost dialogs;
        login(m_user, password);
        ASSERT_TRUE(mainWindowShown());
        EXPECT_EQ(Session::instance().strCodigoUtilizador, QStringLiteral("05"));
        // Queued only after the login has succeeded, so the refusal can belong to nothing but the
        // menu entry. Its text also differs from the one that refuses the whole program.
        dialogs.expectMessage(QStringLiteral("Acesso Negado !"), MessageAnswer::Ok);
        menuEntry("Tabelas", "TabNavios", QStringLiteral("Navios"))->trigger();
        // A form that is refused while it opens may still be waiting for its deletion. Those
        // deletions are run first, or the checks below could find a window that is already on its
        // way out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(WMenu::instance().JanelaDoForm(QStringLiteral("frmTabNavios")), nullptr);
        EXPECT_FALSE(LoadedForms::isLoaded(QStringLiteral("frmTabNavios"))) << "nothing stays open";
        // The background picture is itself a window of the MDI area, so the count with no form
        // open is 1 and not 0.
        EXPECT_EQ(WMenu::instance().mdiArea()->subWindowList().size(), 1) << "only the background picture";
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        logOff();
    }
    // Read again after a whole session of the user: neither his later login nor the refused
    // opening may put back the 1 that his first login registered.
    EXPECT_EQ(right(shipEditorKey).toInt(), 0);

    // The supervisor grants him the ship editor; now the entry opens it.
    setInTheRightsEditor({{shipEditorKey, Qt::Checked}});
    EXPECT_EQ(right(shipEditorKey).toInt(), 1);
    {
        ScriptedDialogHost dialogs;
        login(m_user, password);
        ASSERT_TRUE(mainWindowShown());
        menuEntry("Tabelas", "TabNavios", QStringLiteral("Navios"))->trigger();
        QMdiSubWindow *window = openedByTheMenu(QStringLiteral("frmTabNavios"));
        ASSERT_NE(window, nullptr);
        auto *navios = qobject_cast<frmTabNavios *>(window->widget());
        ASSERT_NE(navios, nullptr);
        // The row is the ship the supervisor saved at the start of the test, so the list is read
        // from the shared company data and not by user. Column 1 holds the code and column 2 the
        // description.
        ASSERT_EQ(ListView::rowCount(navios->lvwLista), 1);
        EXPECT_EQ(ListView::row(navios->lvwLista, 0)->text(2), QStringLiteral("Estrela do Mar"));
        EXPECT_TRUE(navios->cmdAdicionar->isEnabled()) << "its buttons by their own rights";
        EXPECT_TRUE(dialogs.shownTexts().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

// After the supervisor's login through the program's wiring, the lookups
// read the company: a client found by the beginning of its name in the
// search window, a product by its bar code (the company's conversion
// procedure is registered by the wiring).
TEST_P(AppFlow, TheLookupsReadTheCompanyAfterTheLogin)
{
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;

    // Two names begin with Alf and one does not, so the list must leave out Beta Armadores and
    // keep both others. The values are put into the statement as ready SQL text, which is fine for
    // these constants but not for text holding an apostrophe.
    for (const char *row : {"'0000000001','Alfa Navegação'", "'0000000002','Beta Armadores'",
                            "'0000000003','Alfama Shipping'"})
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES (%1)").arg(QString::fromUtf8(row))));
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao) VALUES (?, ?)"),
                                  {QStringLiteral("P001"), QStringLiteral("Cabo de amarração")}));
    ASSERT_TRUE(company().execute(
        QStringLiteral("INSERT INTO ProdutosCodigosBarras (CodigoBarras, ProdutoBase) VALUES (?, ?)"),
        {QStringLiteral("5601234567890"), QStringLiteral("P001")}));

    // The box and the label are children of the form and are deleted with it when the test ends,
    // so neither may be deleted by hand.
    QWidget form;
    auto *box = new QLineEdit(&form);
    auto *label = new QLabel(&form);
    form.show();

    ScriptedDialogHost dialogs;
    QString field;
    QStringList listed;
    // The contents are copied into the test's variables while the window is open and checked only
    // after the lookup has returned. The second row is chosen on purpose, because a lookup that
    // simply took the first one would give 0000000001.
    dialogs.onDialog([&](QDialog &d) {
        auto &w = static_cast<WPesquisaNOVA &>(d);
        field = w.cmbCampos->currentText();
        for (int i = 0; i < w.lvwTabela->topLevelItemCount(); ++i)
            listed << w.lvwTabela->topLevelItem(i)->text(1);
        w.lvwTabela->setCurrentItem(w.lvwTabela->topLevelItem(1));
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
        return d.result();
    });
    // In the C++ text the doubled backslash is a single one, so the box holds \Alf. With that
    // beginning the lookup opens the search window on the description, with the names that start
    // with Alf.
    box->setText(QStringLiteral("\\Alf"));
    bool browse = false;
    // The last argument is passed by reference and comes back changed: it goes in as false and is
    // true after this lookup, which went through the search window. It is set to false again
    // before the next call.
    PesquisaTabelas::instance().Clientes(box, label, browse);
    EXPECT_TRUE(browse);
    EXPECT_EQ(field, QStringLiteral("Descrição"));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Alfa Navegação"), QStringLiteral("Alfama Shipping")}));
    EXPECT_EQ(box->text(), QStringLiteral("0000000003"));
    EXPECT_EQ(label->text(), QStringLiteral("Alfama Shipping"));

    // The bar code leads through ProdutosCodigosBarras to the product P001, and the box ends with
    // the product's code in place of the bar code. The only scripted dialog is used up by now, so
    // the lookup has to succeed without opening a window.
    box->setText(QStringLiteral("5601234567890"));
    browse = false;
    PesquisaTabelas::instance().Produtos(box, label, browse);
    EXPECT_EQ(box->text(), QStringLiteral("P001"));
    EXPECT_EQ(label->text(), QStringLiteral("Cabo de amarração"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

// After the supervisor's login through the program's wiring, the business
// rules answer on connPrincipal from the company: a shipowner with an overdue
// debit is refused an invoice, and user "02", named on the client, unlocks it
// with his password, which the server checks (the scrambled text kept in
// Utilizador.Password does not); a certified document of 2011 may not be
// deleted; the stock comes through the stock procedures the wiring registers
// (nothing else registers them in this program).
TEST_P(AppFlow, TheBusinessRulesAnswerFromTheCompanyAfterTheLogin)
{
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;
    std::shared_ptr<Connection> principal = Orbo::connPrincipal();
    ASSERT_TRUE(principal->isOpen());
    // The session is set to two decimals, yet the stock at the end of the test is compared to
    // four: this setting must not round the balances, or 11.2501 would lose its last digits.
    Session::instance().lngCasasDecimais = 2;

    // User "02" has a login of his own on the server (unique: PostgreSQL
    // roles are cluster-wide).
    const QString unlockPassword = QStringLiteral("Desbloqueio-2026");
    // This text must differ from the server password. If both were the same, the unlocking below
    // could not tell which of the two had been checked.
    const QString scrambled = QStringLiteral("Q1w#Zx9");
    m_unlockLogin = QStringLiteral("dv_");
    // Adds eight letters from a to z, so the name is eleven characters long with one of about 209
    // billion endings. They are all lower case, the form to which PostgreSQL folds names written
    // without quotes.
    for (int i = 0; i < 8; ++i)
        m_unlockLogin += QLatin1Char('a' + char(QRandomGenerator::global()->bounded(26)));
    {
        ServerCatalog catalog;
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        ASSERT_TRUE(catalog.createLogin(m_unlockLogin, unlockPassword, false))
            << catalog.lastError().description().toStdString();
    }
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login, Password) VALUES ('02', ?, ?)"),
                                  {m_unlockLogin, scrambled}));
    // Both rules tested below rest on this type: D+ makes it a debit to the customer, which the
    // overdue check refuses, and ControloHash 1 makes it certified, which the deletion check
    // refuses.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, AfectaCli, GuiaTransp, "
                                                 "ControloHash) VALUES ('FT', 'Factura', 'D+', 0, 1)")));
    // The two DocVenc columns arm the rule for this client: the first turns on the refusal of
    // invoices, and the second names user 02 as the one whose password lifts it.
    ASSERT_TRUE(company().execute(
        QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, DocVencBloqueiaFacturas, DocVencUtilizador) "
                       "VALUES ('0000000010', 'Armador do Norte', 1, '02')")));
    // The date is asked of the database server, so yesterday is counted by its clock and not by
    // that of the machine running the test. The year comes from the due date itself: if the server
    // says 1 January 2026, the debit is due on 2025-12-31 and belongs to 2025.
    const QDate hoje = Orbo::Get_DataServer(principal.get()).date();
    ASSERT_TRUE(company().execute(
        QStringLiteral("INSERT INTO MovCliente (Codigo, Afecta, TotalDoc, SaldoDoc, DataVenc, Ano) "
                       "VALUES ('0000000010', 'D+', ?, ?, ?, ?)"),
        {QVariant::fromValue(Money(150)), QVariant::fromValue(Money(150)),
         hoje.addDays(-1).toString(QStringLiteral("yyyy-MM-dd")), QString::number(hoje.addDays(-1).year())}));

    // The overdue debit refuses an invoice: "Ok" leaves it refused.
    const QString recusa = QStringLiteral("Não pode efectuar movimentos a Débito para este Cliente\r\n"
                                          "( Armador do Norte )");
    {
        ScriptedDialogHost dialogs;
        QString mensagem1, mensagem2;
        bool desbloquear = false;
        dialogs.onDialog([&](QDialog &d) {
            // A cast to a reference throws std::bad_cast when another dialog opens in this place,
            // so the wrong window can't be read as if it were this one.
            auto &alert = dynamic_cast<frmClienteBloqueioDocumentos_ALERT &>(d);
            mensagem1 = alert.lblMensagem1->text();
            mensagem2 = alert.lblMensagem2->text();
            // isHidden() tells whether the button itself was hidden, whatever the state of the
            // windows around it. It is read before the click on Ok, which closes the window.
            desbloquear = !alert.cmdDesbloquear->isHidden();
            QTest::mouseClick(alert.cmdOk, Qt::LeftButton);
            return d.result();
        });
        // The client's code goes in as a variable the rule could change, so it is checked
        // afterwards: a refusal must leave it as it was.
        QString cliente = QStringLiteral("0000000010");
        EXPECT_FALSE(Orbo::Controlo_Doc_Vencidos(cliente, QStringLiteral("FT")));
        EXPECT_EQ(cliente, QStringLiteral("0000000010"));
        EXPECT_EQ(mensagem1, QStringLiteral("Cliente com DOCUMENTOS VENCIDOS"));
        EXPECT_EQ(mensagem2, recusa);
        EXPECT_TRUE(desbloquear);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }

    // User "02" unlocks it: the scrambled text is refused, his server
    // password accepted.
    {
        ScriptedDialogHost dialogs;
        // One refusal is scripted, for the first of the two attempts. It is answered while the
        // alert is still open, as the click on confirm is made inside the alert's own handler. A
        // second refusal would find no answer waiting.
        dialogs.expectMessage(QStringLiteral("Password Inválida!"), MessageAnswer::Ok);
        QString loginShown;
        bool closedByPassword = false;
        dialogs.onDialog([&](QDialog &d) {
            auto &alert = dynamic_cast<frmClienteBloqueioDocumentos_ALERT &>(d);
            QTest::mouseClick(alert.cmdDesbloquear, Qt::LeftButton);
            EXPECT_TRUE(alert.fraControlo->isEnabled());
            EXPECT_EQ(alert.lblUtilizadorCodigo->text(), QStringLiteral("02"));
            loginShown = alert.lblUtilizadorLogin->text();
            QTest::keyClicks(alert.txtPassword, scrambled);
            QTest::mouseClick(alert.cmdConfirma, Qt::LeftButton);
            EXPECT_FALSE(alert.isHidden());
            // The box is emptied first so that nothing of the refused text can stand before the
            // password, whatever the refusal left in it.
            alert.txtPassword->clear();
            QTest::keyClicks(alert.txtPassword, unlockPassword);
            QTest::mouseClick(alert.cmdConfirma, Qt::LeftButton);
            // Notes whether the password itself closed the window. If it did not, Ok is clicked as
            // a way out, because a modal window left open would keep the rule from returning and
            // the test would hang where it should fail.
            closedByPassword = alert.isHidden();
            if (!closedByPassword)
                QTest::mouseClick(alert.cmdOk, Qt::LeftButton);
            return d.result();
        });
        QString cliente = QStringLiteral("0000000010");
        // The same call as in the block before, with the same client and type, now answers true.
        // The password given in the window is the only difference.
        EXPECT_TRUE(Orbo::Controlo_Doc_Vencidos(cliente, QStringLiteral("FT")));
        EXPECT_TRUE(closedByPassword);
        EXPECT_EQ(loginShown, m_unlockLogin);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }
    // The column still holds the old text, so unlocking with the server password did not write
    // that password into the company.
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT Password FROM Utilizador WHERE Codigo = '02'")).toString(),
              scrambled);

    // A certified document of 2011 may not be deleted; one of 2010 may.
    {
        ScriptedDialogHost dialogs;
        QString titulo, texto;
        // One box is scripted for the two calls below. The refused deletion uses it up, so the
        // allowed one has to pass without showing anything.
        dialogs.onDialog([&](QDialog &d) {
            auto &box = dynamic_cast<frmMsgINFORMA &>(d);
            titulo = box.windowTitle();
            texto = box.lblMensagem->text();
            QTest::mouseClick(box.cmdOk, Qt::LeftButton);
            return d.result();
        });
        EXPECT_FALSE(Orbo::PermiteDEL(QStringLiteral("FT"), QStringLiteral("2011-06-30")));
        EXPECT_EQ(titulo, QStringLiteral("NOTA INFORMATIVA"));
        // The window shows each line break as one line.
        EXPECT_EQ(texto, QStringLiteral("Esta função foi desactivada ao abrigo da Alínea d) do Artigo 3º, da Portaria "
                                        "nº 363/2010 de 23 de Junho.\n\n(Tipo de Movimento: FT)"));
        // The dates lie on both sides of the turn of the year: the last day of 2010 may still be
        // deleted, although the type is the same certified FT.
        EXPECT_TRUE(Orbo::PermiteDEL(QStringLiteral("FT"), QStringLiteral("2010-12-31")));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
    }

    // The stock: entries and returns of sales add, sales and returns of
    // entries subtract.
    const struct
    {
        const char *produto, *armazem, *afecta, *quantidade;
    } linhas[] = {
        {"P001", "01", "E+", "10.5"}, {"P001", "01", "S+", "2.25"}, {"P001", "02", "E+", "4"},
        {"P001", "02", "E-", "1"},    {"P001", "02", "S-", "0.0001"}, {"P002", "01", "E+", "99"},
    };
    // The quantities are parsed from text into Money, so 2.25 and 0.0001 never pass through a
    // floating-point number. The parsed result is used without a check, so each text in the table
    // must be a valid number.
    for (const auto &l : linhas)
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO MovProduto (Codigo, Armazem, AfectaStk, QuantNormal) VALUES (?, ?, ?, ?)"),
            {QString::fromLatin1(l.produto), QString::fromLatin1(l.armazem), QString::fromLatin1(l.afecta),
             QVariant::fromValue(*Money::parse(QString::fromLatin1(l.quantidade)))}));
    {
        ScriptedDialogHost dialogs; // an error box would be a failure
        const struct
        {
            const char *name;
            QString produto, armazem;
            const char *saldo;
        } cases[] = {
            {"product", QStringLiteral("P001"), QString(), "11.2501"},
            {"product in a warehouse", QStringLiteral("P001"), QStringLiteral("01"), "8.25"},
            {"returns of entries subtract", QStringLiteral("P001"), QStringLiteral("02"), "3.0001"},
            {"product without lines", QStringLiteral("P009"), QString(), "0"},
        };
        // For P001, warehouse 01 gives 10.5 - 2.25 = 8.25 and warehouse 02 gives 4 - 1 + 0.0001 =
        // 3.0001. Without a warehouse the two add up to 11.2501. The 99 of P002 must not show in
        // any of these, and a product without movements gives 0 and no error.
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            // Both sides are written out by the same toString(4), so the comparison is one of
            // amounts to four decimals and doesn't depend on how many digits the table above
            // spells out.
            EXPECT_EQ(SaldoProduto_SP::SaldoProduto_cur(c.produto, c.armazem).toString(4),
                      Money::parse(QString::fromLatin1(c.saldo))->toString(4));
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

// The second server is entered in the list before the selection is shown, and the selection must
// then offer companies of both. Each listed row is checked together with its server, so a company
// shown under the wrong server fails the test.
TEST_P(AppFlow, ListsTheCompaniesOfEveryConfiguredServer)
{
    // A second server: an embedded one in a folder of its own, administered
    // by this account, with company 0001; it stands beside the test's server
    // (PostgreSQL on the postgres row) in the server list.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // On the embedded engine a server is a folder. This one does not exist yet inside the
    // temporary folder, so the command has to create it, and the same path then serves as the
    // server's name in the list.
    const QString embedded = folder.path() + QStringLiteral("/Servidor");
    QString input = QStringLiteral("Demo-2026\n");
    QString output;
    // The command reads and writes through streams laid over two strings, so it runs without a
    // console. Both strings must outlive the call. The one output stream is handed over twice, so
    // a failed run shows all its messages in order in the assertion.
    QTextStream in(&input, QIODevice::ReadOnly);
    QTextStream out(&output);
    ASSERT_EQ(AdminCommand::run({QStringLiteral("create-company"), QStringLiteral("--server"), embedded,
                                 QStringLiteral("--code"), QStringLiteral("0001"), QStringLiteral("--name"),
                                 QStringLiteral("Agência Demonstração"), QStringLiteral("--year"), QStringLiteral("2026")},
                                in, out, out),
              0)
        << output.toStdString();
    // The entry gives only the folder and the kind of login. No user name or password is set,
    // since the account that runs the test administers this server.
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
        // A row is reduced to code, name and server, the code in capitals because the engines may
        // list it in different case. The new company reads 0001|Agência Demonstração| followed by
        // the folder's path.
        listed << row->text(0).toUpper() + u'|' + row->text(1) + u'|' + row->text(3);
    }
    // The list is searched for the expected rows and not compared as a whole, because a shared
    // PostgreSQL cluster may also show companies of other tests.
    EXPECT_TRUE(listed.contains(code().toUpper() + QStringLiteral("|Agência Teste|") + server()))
        << listed.join(u'\n').toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("0001|Agência Demonstração|") + embedded))
        << listed.join(u'\n').toStdString();
}

// The closing's road, as the agency's documents will walk it: the supervisor
// saves a signed ship-ledger type (logged through the company's procedure),
// then one transaction on the main connection writes the signed ledger entry,
// the signed customer document with its whole-header signature, and its cash
// entry. Once committed the document may be printed; after its total is
// changed it may not.
TEST_P(AppFlow, AClosingIsSignedPostedAndCheckedBeforePrinting)
{
    // The folder with the test's signing key is declared first and so removed last: both the
    // signing and the check before printing happen while it exists.
    QTemporaryDir chaves;
    test::ChaveTeste::instala(chaves.path());
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;

    // The signed type, saved as its editor saves it.
    NavlorTiposData::Registo tipo;
    // The last number is all zeros in eight places, so the ledger entry below, 00000001, is the
    // first of this type. ControloHash 1 is what makes the type a signed one.
    tipo.Codigo = QStringLiteral("LA");
    tipo.Descricao = QStringLiteral("Lançamentos da Agência");
    tipo.Afecta = QStringLiteral("D");
    tipo.AfectaCaixa = QStringLiteral("NA");
    tipo.UltNumero = QStringLiteral("00000000");
    tipo.ControloHash = 1;
    ErrorInfo erro;
    // N stands in the log entry below as the action, so the mode given here is what the company's
    // log records. On failure the reason comes back through the last argument.
    ASSERT_TRUE(NavlorTiposData::Grava(QStringLiteral("N"), tipo, &erro)) << erro.description().toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Modulo, Accao, Produto, Descricao, Utilizador FROM LogGeral")),
              QStringList{QStringLiteral("TB|N|LA|Tabela de Tipos de Movimento|01")});
    // The agency's debit documents are certified and move the cash box.
    ASSERT_TRUE(company().execute(
        QStringLiteral("UPDATE TabTipoMov SET ControloHash = 1, AfectaCaixa = 'R+' WHERE Codigo = 'FA'")));

    // The main connection is shared by the whole program. That is how the cash entry, whose call
    // takes no connection, still falls within the transaction begun here.
    Connection &conn = Orbo::connPrincipalAberta();
    const QString data = QStringLiteral("2026-03-15");
    const Money total(1500);
    ASSERT_TRUE(conn.beginTrans());
    try {
        // The lock of an update is held until its transaction ends, so closings that begin with
        // this statement take turns. It has to stay ahead of the signing, or two closings could
        // sign at the same time.
        ASSERT_TRUE(conn.execute(QStringLiteral("UPDATE LockCli SET Tmp=1")));
        // The time is fetched once and used for signing and for storing both documents. Fetched
        // again for the INSERT it could differ from the signed time, and the signature would no
        // longer match its row.
        const QDateTime dataSys = Orbo::Get_DataSysServer(&conn);

        QString hash, nota;
        int controlo = 0;
        // The call fills the hash, the control number and the note through references. The INSERT
        // that follows stores these together with the same date, time and total that were signed.
        ASSERT_TRUE(AssinaturaNavlor::GerarAssinatura_bln(hash, controlo, nota, conn, QStringLiteral("LA"),
                                                          QStringLiteral("00000001"), data, dataSys, total))
            << nota.toStdString();
        ASSERT_TRUE(conn.execute(QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, DataSys, "
                                                "Total, Afecta, Hash, HashControl, NotaCertificacao) "
                                                "VALUES ('00024', 'LA', '00000001', '2026', ?, ?, ?, 'D', ?, ?, ?)"),
                                 {data, dataSys, QVariant::fromValue(total), hash, controlo, nota}));

        // The same three variables are filled anew for the customer document, so the ledger entry
        // must already have been inserted. With the order changed it would be stored with the
        // customer document's signature.
        ASSERT_TRUE(Assinatura::GerarAssinatura_bln(hash, controlo, nota, conn, QStringLiteral("FA"),
                                                    QStringLiteral("00000001"), data, dataSys, total,
                                                    QStringLiteral("C")))
            << nota.toStdString();
        EXPECT_EQ(controlo, 1);
        // The customer's name holds a semicolon, quotation marks, and Cyrillic and Chinese
        // letters, so the signature over the whole header has to cope with separators and with
        // text outside the Latin alphabet.
        ASSERT_TRUE(conn.execute(
            QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Data, DataSys, Codigo, Descricao, Afecta, Modulo, "
                           "Utilizador, Valor, TotalDoc, SaldoDoc, Hash, HashControl, NotaCertificacao) VALUES ('FA', "
                           "'00000001', '2026', ?, ?, '0000000001', 'Armador; \"Пётр 船\"', 'D+', 'CL', '01', ?, ?, ?, "
                           "?, ?, ?)"),
            {data, dataSys, QVariant::fromValue(total), QVariant::fromValue(total), QVariant::fromValue(total), hash,
             controlo, nota}));
        QString tipoDoc = QStringLiteral("FA"), numero = QStringLiteral("00000001"), ano = QStringLiteral("2026");
        // This signature is given only the document's type, number and year, so the row must have
        // been inserted before, and it is computed on the same connection because the row is not
        // committed yet.
        const QString hashTarvo = Assinatura::GerarHash_Tarvo_str(true, conn, tipoDoc, numero, ano);
        EXPECT_EQ(hashTarvo.size(), 172);

        // The cash entry repeats the type and number of the customer document and the R+ set on
        // its type above. The whole sum is placed under one single value, so the first value and
        // the total must be equal.
        MovCaixa::Lancamento caixa;
        caixa.strData = data;
        caixa.strAfecta = QStringLiteral("R+");
        caixa.strTipo = QStringLiteral("FA");
        caixa.strNumero = QStringLiteral("00000001");
        caixa.strPagaComo = QStringLiteral("NU");
        caixa.curValor[0] = total;
        caixa.curTotal = total;
        EXPECT_TRUE(MovCaixa::LancaMovCaixa(caixa));
    } catch (const std::exception &e) {
        // The rollback comes before FAIL(), which returns from the test at once. Left out, the
        // shared connection would keep the transaction and its locks open.
        conn.rollbackTrans();
        FAIL() << e.what();
    }
    ASSERT_TRUE(conn.commitTrans());

    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero, HashControl FROM NavlorMovNavios")),
              QStringList{QStringLiteral("LA|00000001|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Caixa, Tipo, PagaComo, Afecta, ValorTotal, Observa FROM MovCaixa")),
              QStringList{QStringLiteral("%1|FA|NU|R+|1500|Ag. Marítima").arg(Session::instance().strCaixaUtilizador)});
    // The log writes Ag.Marítima without a space, while the cash entry itself has Ag. Marítima
    // with one. They are two separate texts, and each is compared exactly.
    EXPECT_EQ(rows(QStringLiteral("SELECT Modulo, Accao, Tipo, Descricao, Valor FROM LogGeral WHERE Modulo = 'CA'")),
              QStringList{QStringLiteral("CA|N|FA|Ag.Marítima|1500")});
    {
        ScriptedDialogHost dialogs;
        EXPECT_TRUE(Assinatura::PodeImprimir_bln(true, QStringLiteral("FA"), QStringLiteral("00000001"),
                                                 QStringLiteral("2026")));
        EXPECT_TRUE(dialogs.shownTexts().isEmpty());
    }
    // One euro more in the total, with the stored signatures left as they are: 1500 was signed and
    // 1501 now stands in the row. Nothing else changes between the check that allowed printing and
    // the one that refuses it.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE MovCliente SET TotalDoc = ? WHERE Tipo = 'FA'"),
                                  {QVariant::fromValue(Money(1501))}));
    {
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Não pode Imprimir este Documento porque a Assinatura não é Válida!\r\n"
                                             "Por favor contacte o seu administrador."),
                              MessageAnswer::Ok);
        EXPECT_FALSE(Assinatura::PodeImprimir_bln(true, QStringLiteral("FA"), QStringLiteral("00000001"),
                                                  QStringLiteral("2026")));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    logOff();
}

// The rows are written by plain SQL, with no closing run and nothing signed. They are then printed
// to a PDF file, and the text taken out of that file is searched for values that come from the
// different tables.
TEST_P(AppFlow, AClosedAgencyDocumentPrintsWithItsLayoutUnderTheCustomerDocumentNumber)
{
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;

    // The shipowner, the ship, and the document as a closing leaves it: the
    // agency document under the customer document's type, number and year.
    const QString armador = QStringLiteral("Armador Atlântico, Lda");
    const QString navio = QStringLiteral("Estrela do Mar");
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES ('0000000001', ?)"),
                                  {armador}));
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES ('00024', ?)"),
                                  {navio}));
    // One value serves the customer document and the agency document, so their totals can't drift
    // apart. It must also equal the sum of the items below, 1000 + 500.
    const QVariant total = QVariant::fromValue(Money(1500));
    ASSERT_TRUE(company().execute(
        QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Data, Codigo, Descricao, Afecta, Modulo, "
                       "Utilizador, Valor, TotalDoc, SaldoDoc) VALUES ('FA', '00000007', '2026', '2026-03-15', "
                       "'0000000001', ?, 'D+', 'CL', '01', ?, ?, ?)"),
        {armador, total, total, total}));
    ASSERT_TRUE(company().execute(
        QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, Cambio, CallingPort, "
                       "Adiantamento, Valor, Utilizador) VALUES ('0000000001', '00024', 'FA', '00000007', '2026', "
                       "'2026-03-15', 'E', 'Lisboa', ?, ?, '01')"),
        {QVariant::fromValue(Money(200)), total}));
    // Each item repeats the document's type, number and year as well as the client and the ship,
    // the five keys by which the lines are selected for printing. An item lacking one of them
    // would be missing from the page.
    for (const auto &[codigo, descricao, receita] :
         {std::tuple{"001", "Pilotagem", 1000}, std::tuple{"002", "Reboque", 500}})
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Descricao, Despesa, Receita, Tipo, Numero, Ano, Data, "
                           "Cliente, Navio, Utilizador) VALUES (?, ?, 0, ?, 'FA', '00000007', '2026', '2026-03-15', "
                           "'0000000001', '00024', '01')"),
            {QString::fromLatin1(codigo), QString::fromLatin1(descricao), QVariant::fromValue(Money(receita))}));

    // Printed as the closing prints it: the customer-document type's layout,
    // the document's keys as pairs, here to a PDF file.
    const QString layout = rows(QStringLiteral("SELECT ImpDoc FROM TabTipoMov WHERE Codigo = 'FA'")).value(0);
    // When the type has no row, value(0) gives an empty string and not an access out of range, so
    // the failure shows up in this comparison.
    ASSERT_EQ(layout, QStringLiteral("01"));
    // The six X are replaced by characters that make the folder's name unique. The folder and the
    // PDF in it are removed when the variable goes out of scope, so the text must be read before
    // the test ends.
    QTemporaryDir pasta(PrivateFiles::temporaryFolder() + QStringLiteral("/impressao-XXXXXX"));
    ASSERT_TRUE(pasta.isValid());
    const QString pdf = pasta.filePath(QStringLiteral("documento.pdf"));
    CondicaoImpressao condicao;
    condicao.campos = {{QStringLiteral("Numero"), QStringLiteral("00000007")},
                       {QStringLiteral("Tipo"), QStringLiteral("FA")},
                       {QStringLiteral("Ano"), QStringLiteral("2026")},
                       {QStringLiteral("Cliente"), QStringLiteral("0000000001")},
                       {QStringLiteral("Navio"), QStringLiteral("00024")}};
    condicao.ordem = {QStringLiteral("NumRegisto")};
    {
        ScriptedDialogHost dialogs;
        PrintDoc_2004 impressao;
        // The path of the PDF file is the last argument, and with it the printing has to run
        // through without a question: no dialog is scripted, and both checks below demand that
        // none was shown.
        impressao.Imprime(layout, condicao, true, QStringLiteral("E"), QStringLiteral("NavlorMovItem"), {}, {}, {},
                          {}, {}, {}, {}, pdf);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.shownTexts().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    }
    // simplified() turns each run of blanks and line breaks into one blank. A name or the amount
    // in words that the page breaks over two lines is still found as one phrase.
    const QString texto = test::pdfText(pdf).simplified();
    // The ship's name stands only in NavlorNavios, so finding it shows that the layout resolved
    // the code 00024. The amount in words belongs to the total of 1500. Case is ignored, as a
    // layout may print text in capitals.
    for (const QString &esperado : {QStringLiteral("00000007"), armador, navio, QStringLiteral("Pilotagem"),
                                    QStringLiteral("Mil Quinhentos Euros")})
        EXPECT_TRUE(texto.contains(esperado, Qt::CaseInsensitive)) << esperado.toStdString() << "\n"
                                                                   << texto.toStdString();
    logOff();
}

// TEST_P only defines the tests. They run once they are instantiated with their parameters, here
// the database engines, so this line is what makes the tests above run on both.
WK_DB_ENGINES(AppFlow);

} // namespace
} // namespace wk
