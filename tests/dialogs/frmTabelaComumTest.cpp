// The generic table editor driven as the user drives it, in the main
// window's workspace, on both engines.
#include "TabelaComumTestEnv.h"

#include "agency/WMenu.h"
#include "common/BackgroundPicture.h"
#include "data/ListView.h"
#include "dialogs/frmTabelaComum.h"
#include "platform/ScriptedDialogHost.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace wk {
namespace {

// Messages are expected by their full text, so the leading blank and spacing here, and the
// carriage return in the next constant, have to match what the editor shows.
const QString kExistente = QStringLiteral(" A T E N Ç Ã O !    Registo já existente.");
const QString kFalhaGravacao = QStringLiteral("Ocorreu um erro ao tentar gravar o registo.\rTente Novamente.");
const QString kEmUso = QStringLiteral("Registo já inserido em Outras Fichas");

// Runs the editor inside a real main window, because it lives as a sub-window of that window's
// workspace. The helpers act through clicks and keys and then process events, so a check that
// follows sees the settled focus and state. There is one editor instance at a time: calling abre
// again without closing it works on the same one.
class frmTabelaComumTest : public TabelaComumTestEnv
{
protected:
    // Builds on the base environment, then shows and activates the main window. A skip or fatal
    // failure in the base SetUp returns only from that function, so it is tested for here before
    // any window is made.
    void SetUp() override
    {
        TabelaComumTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // A callback that does nothing is in force while the main window lives. TearDown clears it
        // only after deleting the window, so it still applies during the deletion.
        WMenu::setFimPrograma([] {});
        {
            // This host ends with the block, so the host a test creates later records only the
            // dialogs raised during that test.
            ScriptedDialogHost conselhos; // the configuration check may advise
            WMenu &menu = WMenu::instance();
            menu.show();
            menu.activateWindow();
            // Many tests check hasFocus, which needs an active window; without one there is no
            // point in going on.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
        }
        // Session is shared by all tests in the process, and one of them turns this flag on, so
        // each starts with it off.
        Session::instance().blnContinuaAdicionar = false;
    }

    // Deletes the main window before the base environment goes away. isLoaded is asked first
    // because SetUp may have returned early, and instance() would then create a window just to
    // delete it.
    void TearDown() override
    {
        if (WMenu::isLoaded())
            delete &WMenu::instance();
        WMenu::setFimPrograma({});
        TabelaComumTestEnv::TearDown();
    }

    // The editor on a table, shown and active, as an opener shows it.
    static frmTabelaComum &abre(const QString &tabela = QStringLiteral("tabGrupocli"))
    {
        // Title and table are set before Mostra, so the window is already bound to its table when
        // it appears. The returned reference is valid only until the editor is closed.
        frmTabelaComum &f = frmTabelaComum::instance();
        f.xTitulo(QStringLiteral("Grupos de Clientes"));
        f.xTabela(tabela);
        f.Mostra();
        QCoreApplication::processEvents();
        return f;
    }

    // Events are processed after the click so that focus changes and other queued work are done
    // before the next check.
    static void clica(QPushButton *botao)
    {
        QTest::mouseClick(botao, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Leaves a box with Enter (the key convention moves the focus on).
    static void sai(QWidget *box)
    {
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // Codes in the order the list shows them, read from column 1; column 0 has no width and holds
    // nothing the user sees.
    static QStringList codigosDaLista(frmTabelaComum &f)
    {
        QStringList lista;
        for (int i = 0; i < ListView::rowCount(f.lvwLista); ++i)
            lista << ListView::row(f.lvwLista, i)->text(1);
        return lista;
    }

    // Makes the row with this code current. With no such row the current one stays as it was, so
    // callers list the rows first.
    static void escolhe(frmTabelaComum &f, const QString &codigo)
    {
        for (int i = 0; i < ListView::rowCount(f.lvwLista); ++i)
            if (ListView::row(f.lvwLista, i)->text(1) == codigo)
                f.lvwLista->setCurrentItem(ListView::row(f.lvwLista, i));
    }

    // Adds a row through the record page: Adicionar, the code typed over the
    // proposal, the box left, the description typed, Gravar.
    static void adiciona(frmTabelaComum &f, const QString &codigo, const QString &descricao)
    {
        // An empty codigo types nothing and so accepts the proposal: on an empty table 1 is
        // proposed and 001 is stored.
        clica(f.cmdAdicionar);
        QTest::keyClicks(f.txtCodigo, codigo);
        sai(f.txtCodigo);
        QTest::keyClicks(f.txtDescricao, descricao);
        clica(f.cmdGravar);
    }
};

TEST_P(frmTabelaComumTest, OpensInTheWorkspaceOnAnEmptyListAndClosingReleasesIt)
{
    // Inserted in reverse, so that 001 before 002 after Refresh proves the sorting and not the
    // order of insertion.
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("002"), QStringLiteral("Retalho"));
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("001"), QStringLiteral("Grossistas"));
    // The QPointer turns null when the editor is destroyed, which lets the end of the test check
    // the deletion without touching a dead object.
    QPointer<frmTabelaComum> f = &abre();

    // An MDI area wraps each widget in a QMdiSubWindow, which becomes its parent and carries the
    // title.
    auto *moldura = qobject_cast<QMdiSubWindow *>(f->parentWidget());
    ASSERT_NE(moldura, nullptr);
    EXPECT_EQ(moldura->mdiArea(), WMenu::instance().mdiArea());
    EXPECT_EQ(moldura->windowTitle(), QStringLiteral("Grupos de Clientes"));
    EXPECT_EQ(f->SSTab->tabText(0), QStringLiteral("Consulta"));
    EXPECT_EQ(f->SSTab->tabText(1), QStringLiteral("Introdução / Alteração"));
    EXPECT_EQ(f->SSTab->currentIndex(), 0);
    // The record page is reachable only through Adicionar or Alterar, so its tab starts disabled.
    EXPECT_FALSE(f->SSTab->isTabEnabled(1));
    EXPECT_EQ(ListView::headerText(f->lvwLista, 1), QStringLiteral("Código"));
    EXPECT_EQ(ListView::headerText(f->lvwLista, 2), QStringLiteral("Descrição"));
    EXPECT_EQ(f->lvwLista->columnWidth(0), 0);
    EXPECT_FALSE(f->frProcura->isVisible());
    EXPECT_FALSE(f->frEliminacao->isVisible());
    EXPECT_EQ(f->lblEliminacao->text(), QStringLiteral("Tem a certeza que quer eliminar ?"));
    EXPECT_TRUE(f->optCodigo->isChecked());
    // Loading reads no rows; Refresh lists them by code.
    EXPECT_EQ(ListView::rowCount(f->lvwLista), 0);
    clica(f->cmdRefresh);
    EXPECT_EQ(codigosDaLista(*f), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    EXPECT_EQ(ListView::row(f->lvwLista, 0)->text(2), QStringLiteral("Grossistas"));
    EXPECT_EQ(&frmTabelaComum::instance(), f.data()) << "one editor in the program";

    // Alterar, a double-click or Eliminar on an empty list does nothing.
    ListView::clearRows(f->lvwLista);
    clica(f->cmdAlterar);
    clica(f->cmdEliminar);
    EXPECT_EQ(f->SSTab->currentIndex(), 0);
    EXPECT_TRUE(f->SSTab->isEnabled());
    EXPECT_FALSE(f->frEliminacao->isVisible());

    clica(f->cmdFechar);
    // A deletion asked for with deleteLater is not sure to happen in a plain processEvents, so the
    // deferred deletions are sent explicitly before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(f.isNull());
    EXPECT_FALSE(frmTabelaComum::isLoaded());
    EXPECT_EQ(WMenu::instance().mdiArea()->subWindowList().size(), 1) << "only the background picture";
}

TEST_P(frmTabelaComumTest, TheProposedCodeIsPaddedWhenTheBoxIsLeftAndNeverCut)
{
    // proposta is the code offered by Adicionar; mostrada is the same code after the box has been
    // left.
    struct Caso
    {
        const char *nome;
        QStringList existentes;
        QString proposta, mostrada;
    };
    // In the second case A01 does not disturb the numbering: 007 gives 7 + 1 = 8, shown as 008 on
    // leaving. In the third, 999 + 1 = 1000 already has four digits, so padding adds nothing and
    // nothing is cut off.
    const QList<Caso> casos = {
        {"empty table", {}, QStringLiteral("1"), QStringLiteral("001")},
        {"letters and digits", {QStringLiteral("A01"), QStringLiteral("007")}, QStringLiteral("8"),
         QStringLiteral("008")},
        {"past three digits", {QStringLiteral("999")}, QStringLiteral("1000"), QStringLiteral("1000")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Rows from the previous round would change the proposal, so the table is emptied each
        // time.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM TabFamCli")));
        for (const QString &codigo : caso.existentes)
            insere(QStringLiteral("TabFamCli"), codigo);
        ScriptedDialogHost dialogs;
        frmTabelaComum &f = abre(QStringLiteral("tabFamcli"));
        clica(f.cmdAdicionar);
        // lblControlo carries the editor's mode: N while adding, A while altering, E after a
        // deletion, and empty after Cancelar.
        EXPECT_EQ(f.lblControlo->text(), QStringLiteral("N"));
        EXPECT_EQ(f.SSTab->currentIndex(), 1);
        // While a record is open, the list page and its buttons are locked, and only the record
        // page's buttons work.
        EXPECT_FALSE(f.SSTab->isTabEnabled(0));
        EXPECT_FALSE(f.fraBotoesC->isEnabled());
        EXPECT_TRUE(f.fraBotoesI->isEnabled());
        EXPECT_EQ(f.txtCodigo->text(), caso.proposta);
        EXPECT_TRUE(f.txtCodigo->hasFocus());
        EXPECT_TRUE(f.txtDescricao->text().isEmpty());
        // Leaving the box is what pads the code; until then the bare number stands.
        sai(f.txtCodigo);
        EXPECT_EQ(f.txtCodigo->text(), caso.mostrada);
        EXPECT_TRUE(f.txtDescricao->hasFocus());
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'|').toStdString();
        // The next round gets this same editor, since it is not closed, so the adding has to be
        // ended first.
        clica(f.cmdCancelar);
        EXPECT_EQ(f.lblControlo->text(), QString());
    }
}

TEST_P(frmTabelaComumTest, AFourDigitCodeReachesTheSaveAndIsRefusedThere)
{
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("999"));
    ScriptedDialogHost dialogs;
    // The answer must be queued before the click that raises the message, because the click does
    // not come back until the message is answered.
    dialogs.expectMessage(kFalhaGravacao, MessageAnswer::Ok);
    frmTabelaComum &f = abre();
    clica(f.cmdAdicionar);
    // Accepts the proposal after 999, which is 1000. Leaving the box raises no message; the
    // refusal comes only when the row is saved.
    sai(f.txtCodigo);
    QTest::keyClicks(f.txtDescricao, QStringLiteral("Mil"));
    clica(f.cmdGravar);

    // An ASSERT, because the next line indexes the list and would read past its end if no message
    // had been shown.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(dialogs.failures().isEmpty());
    EXPECT_EQ(codigos(QStringLiteral("TabGrupoCli")), QStringList{QStringLiteral("999")});
    // A refused save must close its transaction, or the main connection would carry it into the
    // next operation.
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());
    // Still adding: the code box emptied and focused.
    EXPECT_EQ(f.SSTab->currentIndex(), 1);
    EXPECT_TRUE(f.txtCodigo->text().isEmpty());
    EXPECT_TRUE(f.txtCodigo->hasFocus());
}

TEST_P(frmTabelaComumTest, ATypedCodeThatExistsIsRefusedAndTheNextProposed)
{
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("001"));
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(kExistente, MessageAnswer::Ok);
    frmTabelaComum &f = abre();
    clica(f.cmdAdicionar);
    // The 1 typed here becomes 001 when the box is left, and that row exists. The message follows,
    // then a fresh proposal of 1 + 1 = 2, still unpadded because the box has not been left again.
    QTest::keyClicks(f.txtCodigo, QStringLiteral("1"));
    sai(f.txtCodigo);
    // A second round of events, so that anything queued while the first was handled is finished
    // before focus and selection are checked.
    QCoreApplication::processEvents();

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(dialogs.failures().isEmpty());
    EXPECT_EQ(f.txtCodigo->text(), QStringLiteral("2"));
    EXPECT_TRUE(f.txtCodigo->hasFocus());
    // The new proposal is selected, so the next key typed replaces it instead of adding to it.
    EXPECT_EQ(f.txtCodigo->selectedText(), QStringLiteral("2"));
}

TEST_P(frmTabelaComumTest, AddingAndAlteringStoreTheRowAndShowIt)
{
    ScriptedDialogHost dialogs;
    frmTabelaComum &f = abre();
    adiciona(f, QStringLiteral("5"), QStringLiteral("Grossistas"));
    // Each row is read back as its columns joined by a bar: the 5 was stored padded, and the user
    // code 01 was written along with it.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao, Utilizador FROM TabGrupoCli")),
              QStringList{QStringLiteral("005|Grossistas|01")});
    EXPECT_EQ(f.SSTab->currentIndex(), 0);
    EXPECT_FALSE(f.SSTab->isTabEnabled(1));
    EXPECT_EQ(codigosDaLista(f), QStringList{QStringLiteral("005")});
    // A save leaves the mode at N, unlike Cancelar, which empties it.
    EXPECT_EQ(f.lblControlo->text(), QStringLiteral("N"));
    EXPECT_TRUE(f.lvwLista->hasFocus());

    // A double-click alters the row: the code stays, the description changes.
    QTreeWidgetItem *linha = ListView::row(f.lvwLista, 0);
    // The row is made current first, as a real double-click would do, and the signal is then
    // emitted by hand so that the step does not depend on the layout.
    f.lvwLista->setCurrentItem(linha);
    emit f.lvwLista->itemDoubleClicked(linha, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.lblControlo->text(), QStringLiteral("A"));
    // The code identifies the row being altered, so its box is locked and only the description can
    // change.
    EXPECT_FALSE(f.txtCodigo->isEnabled());
    EXPECT_EQ(f.txtCodigo->text(), QStringLiteral("005"));
    EXPECT_EQ(f.txtDescricao->text(), QStringLiteral("Grossistas"));
    EXPECT_TRUE(f.txtDescricao->hasFocus());
    // The old description is selected, so the typing below replaces it whole, giving Armazenistas
    // and not both words.
    EXPECT_EQ(f.txtDescricao->selectedText(), QStringLiteral("Grossistas"));
    QTest::keyClicks(f.txtDescricao, QStringLiteral("Armazenistas"));
    clica(f.cmdGravar);
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao FROM TabGrupoCli")),
              QStringList{QStringLiteral("005|Armazenistas")});
    EXPECT_EQ(ListView::row(f.lvwLista, 0)->text(2), QStringLiteral("Armazenistas"));

    // Empty boxes take the focus and nothing is saved.
    clica(f.cmdAdicionar);
    // First the code is missing and its box takes the focus; then 006 is filled in and the empty
    // description takes it. Both saves stop before the database, so 005 remains the only row and
    // no message appears.
    f.txtCodigo->clear();
    clica(f.cmdGravar);
    EXPECT_TRUE(f.txtCodigo->hasFocus());
    f.txtCodigo->setText(QStringLiteral("006"));
    clica(f.cmdGravar);
    EXPECT_TRUE(f.txtDescricao->hasFocus());
    EXPECT_EQ(codigos(QStringLiteral("TabGrupoCli")), QStringList{QStringLiteral("005")});
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'|').toStdString();
}

TEST_P(frmTabelaComumTest, WithContinuaAdicionarASaveGoesOnToTheNextCode)
{
    ScriptedDialogHost dialogs;
    Session::instance().blnContinuaAdicionar = true;
    frmTabelaComum &f = abre();
    // No code is typed, so the proposal 1 is stored as 001. With the flag on, the editor stays on
    // the record page, still in mode N, and proposes 2.
    adiciona(f, QString(), QStringLiteral("Grossistas"));
    EXPECT_EQ(codigos(QStringLiteral("TabGrupoCli")), QStringList{QStringLiteral("001")});
    EXPECT_EQ(f.SSTab->currentIndex(), 1);
    EXPECT_EQ(f.lblControlo->text(), QStringLiteral("N"));
    EXPECT_EQ(f.txtCodigo->text(), QStringLiteral("2"));
    EXPECT_TRUE(f.txtDescricao->text().isEmpty());
    EXPECT_TRUE(f.txtCodigo->hasFocus());
    // Off while Cancelar is pressed and on again for the altering, so that the second half tests
    // only what a save in mode A does with the flag.
    Session::instance().blnContinuaAdicionar = false;

    // Altering never goes on.
    clica(f.cmdCancelar);
    Session::instance().blnContinuaAdicionar = true;
    escolhe(f, QStringLiteral("001"));
    clica(f.cmdAlterar);
    clica(f.cmdGravar);
    Session::instance().blnContinuaAdicionar = false;
    // Back on the list page: the flag that kept the adding going has no effect on an altering.
    EXPECT_EQ(f.SSTab->currentIndex(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'|').toStdString();
}

TEST_P(frmTabelaComumTest, AFailedSaveWhileAlteringKeepsTheCode)
{
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("001"), QStringLiteral("Grossistas"));
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(kFalhaGravacao, MessageAnswer::Ok);
    frmTabelaComum &f = abre();
    clica(f.cmdRefresh);
    // No row is picked by the test; after Refresh the only row is the one Alterar opens, as the
    // code 001 further down confirms.
    clica(f.cmdAlterar);
    // A description longer than the column, set by the program (typing stops
    // at 25 characters).
    f.txtDescricao->setText(QString(26, u'd'));
    // 26 characters against a limit of 25, so the database refuses the row. Unlike a failed save
    // while adding, the code must stay, since it names the row, and the focus goes to the
    // description.
    clica(f.cmdGravar);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'|').toStdString();
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(f.txtCodigo->text(), QStringLiteral("001"));
    EXPECT_TRUE(f.txtDescricao->hasFocus());

    // The save can be made again.
    f.txtDescricao->setText(QStringLiteral("Armazenistas"));
    // Works only if the refused save left neither an open transaction nor a changed mode behind.
    clica(f.cmdGravar);
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao FROM TabGrupoCli")),
              QStringList{QStringLiteral("001|Armazenistas")});
}

TEST_P(frmTabelaComumTest, TypingStopsAtTheColumnsWidthAndAQuoteBecomesAGraveAccent)
{
    ScriptedDialogHost dialogs;
    frmTabelaComum &f = abre();
    clica(f.cmdAdicionar);
    // Selecting everything makes the typing replace the proposed 1; otherwise that digit would
    // take one of the three places and the result would not be 123.
    f.txtCodigo->selectAll();
    QTest::keyClicks(f.txtCodigo, QStringLiteral("12345"));
    EXPECT_EQ(f.txtCodigo->text(), QStringLiteral("123"));
    // The limit holds for the keyboard only; other tests use setText to get longer values past it.
    QTest::keyClicks(f.txtDescricao, QString(30, u'a'));
    EXPECT_EQ(f.txtDescricao->text(), QString(25, u'a'));
    f.txtDescricao->clear();
    // The quote is replaced as it is typed, so the box shows the grave accent at once and the
    // length stays the same.
    QTest::keyClicks(f.txtDescricao, QStringLiteral("O'Neil"));
    EXPECT_EQ(f.txtDescricao->text(), QStringLiteral("O`Neil"));
}

TEST_P(frmTabelaComumTest, ACodeInUseOrATableOutsideTheNineIsNeverDeleted)
{
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("001"), QStringLiteral("Grossistas"));
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("002"), QStringLiteral("Retalho"));
    // Client C1 belongs to group 001, which puts that code in use; 002 stays free and can be
    // deleted.
    insereEntidade(QStringLiteral("Clientes"), QStringLiteral("C1"), QStringLiteral("Grupo"), QStringLiteral("001"));
    ScriptedDialogHost dialogs;
    frmTabelaComum &f = abre();
    clica(f.cmdRefresh);

    escolhe(f, QStringLiteral("001"));
    clica(f.cmdEliminar);
    // The confirmation is a panel inside the window and not a dialog. While it is up the pages are
    // locked, and the focus starts on the refusing answer.
    EXPECT_TRUE(f.frEliminacao->isVisible());
    EXPECT_FALSE(f.SSTab->isEnabled());
    EXPECT_TRUE(f.cmdNao->hasFocus());
    clica(f.cmdNao);
    EXPECT_FALSE(f.frEliminacao->isVisible());
    EXPECT_TRUE(f.SSTab->isEnabled());

    // Queued only now, because the first attempt ended with Não and must show no message.
    dialogs.expectMessage(kEmUso, MessageAnswer::Ok);
    escolhe(f, QStringLiteral("001"));
    clica(f.cmdEliminar);
    clica(f.cmdSim);
    EXPECT_EQ(dialogs.shown().size(), 1);
    // value(0) returns a default entry when the list is empty, so a missing message fails the
    // check without an invalid index.
    EXPECT_EQ(dialogs.shown().value(0).icon, MessageIcon::Critical);
    EXPECT_EQ(codigos(QStringLiteral("TabGrupoCli")), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    EXPECT_FALSE(f.frEliminacao->isVisible());
    EXPECT_TRUE(f.SSTab->isEnabled());
    // Mode E appears only after a deletion that went through, as with 002 below, so a refusal must
    // not set it.
    EXPECT_NE(f.lblControlo->text(), QStringLiteral("E"));

    escolhe(f, QStringLiteral("002"));
    clica(f.cmdEliminar);
    clica(f.cmdSim);
    // Both the table and the list on screen lose the row, without another Refresh.
    EXPECT_EQ(codigos(QStringLiteral("TabGrupoCli")), QStringList{QStringLiteral("001")});
    EXPECT_EQ(codigosDaLista(f), QStringList{QStringLiteral("001")});
    EXPECT_EQ(f.lblControlo->text(), QStringLiteral("E"));

    // The same table under a name outside the nine.
    dialogs.expectMessage(kEmUso, MessageAnswer::Ok);
    // With no clients left, 001 is no longer in use, so the refusal that follows can come only
    // from the table name. That name differs from tabGrupocli just in upper and lower case, which
    // shows that the comparison respects case.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM Clientes")));
    f.xTabela(QStringLiteral("TabGrupoCli"));
    clica(f.cmdRefresh);
    clica(f.cmdEliminar);
    clica(f.cmdSim);
    EXPECT_EQ(codigos(QStringLiteral("TabGrupoCli")), QStringList{QStringLiteral("001")});
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'|').toStdString();
    // A message that was expected but did not come would still be counted here, so zero proves
    // that both refusals were shown.
    EXPECT_EQ(dialogs.pendingMessages(), 0);
}

TEST_P(frmTabelaComumTest, TheSearchTakesTheTextAsTyped)
{
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("001"), QStringLiteral("Grossistas"));
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("002"), QStringLiteral("Retalho"));
    ScriptedDialogHost dialogs;
    frmTabelaComum &f = abre();
    // porCodigo picks the radio button, texto goes into the search box, and esperados lists the
    // codes left in the list.
    struct Caso
    {
        const char *nome;
        bool porCodigo;
        QString texto;
        QStringList esperados;
    };
    // A searched code is not padded, nor found inside a longer one: 1 misses 001. A description
    // matches in the middle, as talh does in Retalho. An empty text lists every row.
    const QList<Caso> casos = {
        {"code 1", true, QStringLiteral("1"), {}},
        {"code 001", true, QStringLiteral("001"), {QStringLiteral("001")}},
        {"description", false, QStringLiteral("talh"), {QStringLiteral("002")}},
        {"everything", true, QString(), {QStringLiteral("001"), QStringLiteral("002")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        clica(f.cmdPesquisar);
        // Like the deletion panel, the search panel locks the pages while it is open, and Procurar
        // unlocks them.
        EXPECT_TRUE(f.frProcura->isVisible());
        EXPECT_FALSE(f.SSTab->isEnabled());
        EXPECT_TRUE(f.txtPesq->hasFocus());
        (caso.porCodigo ? f.optCodigo : f.optDescricao)->click();
        // Clicking a radio button takes the focus away from the text, so the editor has to bring
        // it back for the user to go on typing.
        EXPECT_TRUE(f.txtPesq->hasFocus());
        // Replaces the text of the previous round, which the box keeps between searches.
        f.txtPesq->setText(caso.texto);
        clica(f.cmdProcurar);
        EXPECT_FALSE(f.frProcura->isVisible());
        EXPECT_TRUE(f.SSTab->isEnabled());
        EXPECT_TRUE(f.lvwLista->hasFocus());
        // Each search replaces the rows of the one before; nothing is added to an earlier result.
        EXPECT_EQ(codigosDaLista(f), caso.esperados);
    }
    // The box keeps the last search, selected when the panel opens again.
    clica(f.cmdPesquisar);
    f.txtPesq->setText(QStringLiteral("Retalho"));
    clica(f.cmdProcurar);
    clica(f.cmdPesquisar);
    // The selection is made as the panel takes the focus, so pending events are run before it is
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.txtPesq->selectedText(), QStringLiteral("Retalho"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(frmTabelaComumTest, TheFirstHeaderClickSortsDescendingTheNextAscending)
{
    // The two columns sort in opposite ways: by code 001 comes first, by description Armazém (002)
    // does. The order of the codes therefore tells which column and direction were used.
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("001"), QStringLiteral("Bebidas"));
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("002"), QStringLiteral("Armazém"));
    frmTabelaComum &f = abre();
    clica(f.cmdRefresh);
    // ordemLista is 0 for ascending and 1 for descending, and a header click flips it before
    // sorting.
    EXPECT_EQ(f.ordemLista(), 0);
    emit f.lvwLista->header()->sectionClicked(2);
    EXPECT_EQ(f.ordemLista(), 1);
    // Descending by description puts Bebidas before Armazém, hence 001, 002.
    EXPECT_EQ(codigosDaLista(f), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    // The direction is shared by the columns and not kept for each: after the descending click on
    // column 2, the first click on column 1 sorts ascending and gives 001, 002.
    emit f.lvwLista->header()->sectionClicked(1);
    EXPECT_EQ(codigosDaLista(f), (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    emit f.lvwLista->header()->sectionClicked(1);
    // The third click turns the direction again, so the codes now run downwards.
    EXPECT_EQ(codigosDaLista(f), (QStringList{QStringLiteral("002"), QStringLiteral("001")}));
    EXPECT_EQ(f.ordemLista(), 1);
}

TEST_P(frmTabelaComumTest, DeactivatingSendsTheBackgroundPictureBack)
{
    frmTabelaComum &f = abre();
    QMdiArea *area = WMenu::instance().mdiArea();
    QWidget *imagem = BackgroundPicture::get();
    ASSERT_NE(imagem, nullptr);
    // A plain sibling of the picture in the viewport, used as a fixed mark to tell whether the
    // picture lies below or above it.
    auto *marca = new QWidget(area->viewport());
    // A second window is needed, because the editor loses its active state only when another
    // sub-window takes it.
    QMdiSubWindow *outra = area->addSubWindow(new QWidget);
    outra->show();
    // Showing the other window may have activated it, so the editor is made active again;
    // otherwise the later switch would deactivate nothing.
    area->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(f.parentWidget()));
    QCoreApplication::processEvents();
    // Brings the picture to the front on purpose, so that there is something for the deactivation
    // to undo.
    imagem->raise();
    // Siblings later in the children list are drawn on top, and raise() and lower() move a widget
    // within that list, so a smaller index means further back.
    const auto atras = [&] {
        const QObjectList filhos = area->viewport()->children();
        return filhos.indexOf(imagem) < filhos.indexOf(marca);
    };
    // Without this starting state the final check could pass even if the deactivation did nothing.
    ASSERT_FALSE(atras());
    area->setActiveSubWindow(outra);
    QCoreApplication::processEvents();
    EXPECT_TRUE(atras());
}

TEST_P(frmTabelaComumTest, HostileTextsAreTakenAsPlainValues)
{
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("001"), QStringLiteral("Grossistas"));
    // This client is not touched by the steps below; finding it unchanged at the end shows that no
    // input was run as a statement against its table.
    insereEntidade(QStringLiteral("Clientes"), QStringLiteral("C1"), QStringLiteral("Grupo"), QStringLiteral("001"));
    ScriptedDialogHost dialogs;
    frmTabelaComum &f = abre();
    // Each text is used as a description search, as a code search, and then as both boxes of a new
    // record.
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        clica(f.cmdPesquisar);
        f.optDescricao->click();
        f.txtPesq->setText(input.text);
        clica(f.cmdProcurar);
        clica(f.cmdPesquisar);
        f.optCodigo->click();
        f.txtPesq->setText(input.text);
        clica(f.cmdProcurar);
        // Only the rows of the code search are counted; the description search before it just has
        // to run without trouble.
        EXPECT_EQ(ListView::rowCount(f.lvwLista), 0);

        // As a new code and description: stored when it fits, else refused.
        clica(f.cmdAdicionar);
        // setText gets past the keyboard's limit of three characters, and moving the focus away
        // runs the same check as leaving the box by key.
        f.txtCodigo->setText(input.text);
        f.txtDescricao->setFocus();
        QCoreApplication::processEvents();
        f.txtDescricao->setText(input.text);
        // The code column holds three characters, so a longer text must be refused by the save.
        // The message is queued only in that case, since an unused expectation would be as wrong
        // as an unexpected message.
        const bool cabe = input.text.size() <= 3;
        if (!cabe)
            dialogs.expectMessage(kFalhaGravacao, MessageAnswer::Ok);
        // A refused save leaves the editor adding, so it has to be cancelled before the next
        // round; a stored one returns to the list by itself.
        clica(f.cmdGravar);
        if (!cabe)
            clica(f.cmdCancelar);
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'|').toStdString();
    // Just two inputs fit, and they are stored as they are: the % and _ that act as wildcards in a
    // LIKE pattern are ordinary characters in a code.
    EXPECT_EQ(codigos(QStringLiteral("TabGrupoCli")),
              (QStringList{QStringLiteral("001"), QStringLiteral("50%"), QStringLiteral("a_b")}));
    EXPECT_EQ(codigos(QStringLiteral("Clientes")), QStringList{QStringLiteral("C1")});
}

TEST_P(frmTabelaComumTest, AStatementForATableIsRefusedBeforeItRuns)
{
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("001"), QStringLiteral("Grossistas"));
    insereEntidade(QStringLiteral("Clientes"), QStringLiteral("C1"), QStringLiteral("Grupo"), QStringLiteral("002"));
    ScriptedDialogHost dialogs;
    // The whole text is refused as a table name and tabela() stays empty, so the part after the
    // semicolon cannot reach the database. The steps that follow check that the editor still
    // behaves without a table.
    frmTabelaComum &f = abre(QStringLiteral("tabGrupocli; DROP TABLE Clientes"));
    EXPECT_EQ(f.dados().tabela(), QString());
    clica(f.cmdRefresh);
    EXPECT_EQ(ListView::rowCount(f.lvwLista), 0);
    clica(f.cmdPesquisar);
    clica(f.cmdProcurar);
    // Refresh and the search are separate ways to fill the list, and both must leave it empty.
    EXPECT_EQ(ListView::rowCount(f.lvwLista), 0);
    // No code is proposed, and with no table to read every code counts as
    // existing when the box is left.
    clica(f.cmdAdicionar);
    EXPECT_EQ(f.txtCodigo->text(), QString());
    // Clicking Cancelar takes the focus from the code box, which runs the check for an existing
    // code first. Its message must therefore be queued before the click, and the cancelling still
    // goes through afterwards.
    dialogs.expectMessage(kExistente, MessageAnswer::Ok);
    clica(f.cmdCancelar);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.SSTab->currentIndex(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'|').toStdString();
    // Both tables named in the text keep their rows, so neither half of it was carried out.
    EXPECT_EQ(codigos(QStringLiteral("Clientes")), QStringList{QStringLiteral("C1")});
    EXPECT_EQ(codigos(QStringLiteral("TabGrupoCli")), QStringList{QStringLiteral("001")});
}

// Closing the window is no leaving of the code box for another control.
TEST_P(frmTabelaComumTest, TheCloseBoxWhileAddingChecksNoCode)
{
    insere(QStringLiteral("TabGrupoCli"), QStringLiteral("001"));
    ScriptedDialogHost dialogs;
    QPointer<frmTabelaComum> f = &abre();
    clica(f->cmdAdicionar);
    // The proposal is replaced by 1, which stands for the existing 001. If closing ran the check,
    // the message for an existing code would appear, so its absence proves something.
    f->txtCodigo->selectAll();
    QTest::keyClicks(f->txtCodigo, QStringLiteral("1"));
    // Closing can only be mistaken for leaving the box if the box has the focus at that moment.
    ASSERT_TRUE(f->txtCodigo->hasFocus());
    // Closes the frame around the editor, as the user's close box does, and not the editor widget
    // itself.
    f->parentWidget()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Gives a check that was queued during the closing its chance to run, so that the test for no
    // messages is a real one.
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.isNull());
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'|').toStdString();
    EXPECT_EQ(codigos(QStringLiteral("TabGrupoCli")), QStringList{QStringLiteral("001")});
    // The next opening starts afresh.
    frmTabelaComum &g = abre();
    // This is a new instance, so sort direction, mode and rows are back at their starting values
    // and nothing of the abandoned record remains.
    EXPECT_EQ(g.ordemLista(), 0);
    EXPECT_EQ(g.lblControlo->text(), QString());
    EXPECT_EQ(ListView::rowCount(g.lvwLista), 0);
}

WK_DB_ENGINES(frmTabelaComumTest);

} // namespace
} // namespace wk
