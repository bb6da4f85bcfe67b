// The reference and generic table dialogs end to end through the program's
// wiring, on both engines: the supervisor logs in; the generic table editor,
// opened in the main window's workspace on the clients' groups, adds "001",
// alters it, refuses to delete it while a client uses it and deletes it once
// none does; a product's reference list, read from its stock lines, fills
// the reference dialog with the chosen reference.
#include "AppFlowFixture.h"

#include "agency/WMenu.h"
#include "common/Session.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "dialogs/LinhasReferencia.h"
#include "dialogs/frmListReferencias.h"
#include "dialogs/frmTabRef.h"
#include "dialogs/frmTabelaComum.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace wk {
namespace {

const QString kEmUso = QStringLiteral("Registo já inserido em Outras Fichas");

class AppDialogsFlow : public AppFlow
{
protected:
    void TearDown() override
    {
        // The reference list test still reads frmTabRef after its dialog has closed, so that form
        // is loaded when the test ends. Both are unloaded here, before the base teardown, so that
        // a test that stopped halfway leaves neither of them to the next one.
        frmListReferencias::Unload();
        frmTabRef::Unload();
        QCoreApplication::processEvents();
        AppFlow::TearDown();
    }

    static void clica(QPushButton *botao)
    {
        QTest::mouseClick(botao, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Makes the row with this code the current one, column 1 being the code; with duplicates the
    // last match wins. The ASSERTs leave only this helper, so the caller goes on after a failure.
    static void escolhe(frmTabelaComum &f, const QString &codigo)
    {
        for (int i = 0; i < ListView::rowCount(f.lvwLista); ++i)
            if (ListView::row(f.lvwLista, i)->text(1) == codigo)
                f.lvwLista->setCurrentItem(ListView::row(f.lvwLista, i));
        // Two checks, because a code that is not listed leaves the current row as it was: the
        // first catches a list with no current row, the second an earlier row still current.
        ASSERT_NE(f.lvwLista->currentItem(), nullptr) << codigo.toStdString();
        ASSERT_EQ(f.lvwLista->currentItem()->text(1), codigo);
    }

    // Each row comes back as one string with its columns joined by "|", such as "001|Grossistas|"
    // followed by the user's code. Ordering by code keeps the comparison independent of the
    // engine's row order.
    QStringList grupos()
    {
        return rows(QStringLiteral("SELECT Codigo, Descricao, Utilizador FROM TabGrupoCli ORDER BY Codigo"));
    }

    // A failed statement is a fatal failure, but ASSERT returns from this helper only. A caller
    // that must not go on checks HasFatalFailure() itself, as the loops of the reference test do.
    void executa(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(company().execute(sql, params))
            << sql.toStdString() << ": " << company().lastError().description().toStdString();
    }
};

TEST_P(AppDialogsFlow, TheGenericTableEditorAddsAltersAndDeletesAClientGroupNothingUses)
{
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;
    Session::instance().blnContinuaAdicionar = false;
    // Read after the login, which sets it: the groups saved below are expected to carry this code
    // in their Utilizador column.
    const QString utilizador = Session::instance().strCodigoUtilizador;

    ScriptedDialogHost dialogs;
    // Opened as a caller opens it.
    frmTabelaComum &f = frmTabelaComum::instance();
    f.xTitulo(QStringLiteral("Grupos de Clientes"));
    f.xTabela(QStringLiteral("tabGrupocli"));
    f.Mostra();
    QCoreApplication::processEvents();
    // A widget placed in a QMdiArea has a QMdiSubWindow as its parent, so the cast gives null if
    // the editor opened as a window of its own.
    auto *moldura = qobject_cast<QMdiSubWindow *>(f.parentWidget());
    ASSERT_NE(moldura, nullptr);
    EXPECT_EQ(moldura->mdiArea(), WMenu::instance().mdiArea());
    EXPECT_EQ(moldura->windowTitle(), QStringLiteral("Grupos de Clientes"));
    EXPECT_TRUE(moldura->isVisible());

    // Adicionar proposes "1", shown as "001" once the box is left.
    clica(f.cmdAdicionar);
    EXPECT_EQ(f.txtCodigo->text(), QStringLiteral("1"));
    QTest::keyClick(f.txtCodigo, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.txtCodigo->text(), QStringLiteral("001"));
    EXPECT_TRUE(f.txtDescricao->hasFocus());
    QTest::keyClicks(f.txtDescricao, QStringLiteral("Grossistas"));
    clica(f.cmdGravar);
    EXPECT_EQ(grupos(), QStringList{QStringLiteral("001|Grossistas|") + utilizador});
    EXPECT_EQ(f.SSTab->currentIndex(), 0);
    ASSERT_EQ(ListView::rowCount(f.lvwLista), 1);
    EXPECT_EQ(ListView::row(f.lvwLista, 0)->text(1), QStringLiteral("001"));

    // Alterar keeps the code and takes the new description.
    escolhe(f, QStringLiteral("001"));
    clica(f.cmdAlterar);
    EXPECT_FALSE(f.txtCodigo->isEnabled());
    // The old description must be selected whole, because the keys typed next replace the
    // selection. Without it "Armazenistas" would be added to "Grossistas" instead of taking its
    // place.
    EXPECT_EQ(f.txtDescricao->selectedText(), QStringLiteral("Grossistas"));
    QTest::keyClicks(f.txtDescricao, QStringLiteral("Armazenistas"));
    clica(f.cmdGravar);
    EXPECT_EQ(grupos(), QStringList{QStringLiteral("001|Armazenistas|") + utilizador});
    EXPECT_EQ(ListView::row(f.lvwLista, 0)->text(2), QStringLiteral("Armazenistas"));

    // A client of the group: the code is refused for deletion.
    executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, grupo) VALUES (?, ?, ?)"),
            {QStringLiteral("C1"), QStringLiteral("Alfa"), QStringLiteral("001")});
    // The expected message is registered before the clicks, since it is answered while the click
    // on `cmdSim` is still being handled.
    dialogs.expectMessage(kEmUso, MessageAnswer::Ok);
    escolhe(f, QStringLiteral("001"));
    clica(f.cmdEliminar);
    EXPECT_TRUE(f.frEliminacao->isVisible());
    clica(f.cmdSim);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, kEmUso);
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Critical);
    EXPECT_EQ(grupos(), QStringList{QStringLiteral("001|Armazenistas|") + utilizador});
    EXPECT_EQ(ListView::rowCount(f.lvwLista), 1);
    EXPECT_FALSE(f.frEliminacao->isVisible());

    // Once the client has left the group it goes.
    executa(QStringLiteral("UPDATE Clientes SET grupo = ? WHERE Codigo = ?"),
            {QStringLiteral("002"), QStringLiteral("C1")});
    escolhe(f, QStringLiteral("001"));
    clica(f.cmdEliminar);
    clica(f.cmdSim);
    EXPECT_TRUE(grupos().isEmpty());
    EXPECT_EQ(ListView::rowCount(f.lvwLista), 0);
    // Deleting the group leaves the client's record alone: C1 is still there with the group "002"
    // given to it above.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, grupo FROM Clientes")), QStringList{QStringLiteral("C1|002")});
    // Checked after one refused and one completed deletion, so a transaction left open by either
    // of them would show here.
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());

    // The host's list of messages is cumulative: the count is still 1 from the refusal, which
    // shows that the second deletion brought up none.
    EXPECT_EQ(dialogs.shown().size(), 1) << dialogs.shownTexts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();

    clica(f.cmdFechar);
    // The processEvents() in `clica` does not deliver deferred deletions, so they are sent by hand
    // before asking whether the form is still loaded.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(frmTabelaComum::isLoaded());
}

TEST_P(AppDialogsFlow, AProductsReferenceListFillsTheReferenceDialog)
{
    // One lookup row for each of the eight fields of a reference, with the codes that the first
    // stock lines below use. The descriptions are what the reference dialog must show at the end.
    for (const auto &[tabela, codigo, descricao] : QList<std::tuple<QString, QString, QString>>{
             {"TabEstacao", "A", "Inverno"},
             {"TabSexo", "M", "Masculino"},
             {"Referencias", "R1", "Camisa"},
             {"Modelos", "M1", "Clássico"},
             {"Cores", "07", "Azul"},
             {"Tamanhos", "40", "Médio"},
             {"Comprimentos", "L", "Longo"},
             {"Fornece", "F1", "Fornecedor Um"}}) {
        // The table name is put into the text because a bound parameter can stand for a value but
        // not for a table; the code and the description are bound.
        executa(QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)").arg(tabela), {codigo, descricao});
        if (HasFatalFailure())
            return;
    }
    const QString linha = QStringLiteral(
        "INSERT INTO MovProduto (Codigo, Armazem, estacao, sexo, referencia, modelo, cor, tamanho, comprimento, "
        "fornece, chave) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // Two lines of one reference and one of another for P1; one of P2.
    for (const QVariantList &row : QList<QVariantList>{
             {"P1", "01", "A", "M", "R1", "M1", "07", "40", "L", "F1", "K1"},
             {"P1", "01", "A", "M", "R1", "M1", "07", "40", "L", "F1", "K1"},
             {"P1", "01", "B", "F", "R2", "", "09", "42", "C", "F2", "K2"},
             {"P2", "01", "Z", "Z", "Z", "Z", "Z", "Z", "Z", "Z", "K3"}}) {
        executa(linha, row);
        if (HasFatalFailure())
            return;
    }

    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;

    ScriptedDialogHost dialogs;
    frmListReferencias &l = frmListReferencias::instance();
    // The two labels say whose stock lines are wanted, so they are filled before `Carregar` runs.
    l.lblProduto->setText(QStringLiteral("P1"));
    l.lblArmazem->setText(QStringLiteral("01"));
    l.Carregar();
    // Four stock lines give two rows: the two equal K1 lines of P1 become one, K2 is the other,
    // and K3 belongs to P2.
    ASSERT_EQ(ListView::rowCount(l.lvwLista), 2);
    QStringList estacoes;
    for (int i = 0; i < ListView::rowCount(l.lvwLista); ++i)
        estacoes << ListView::row(l.lvwLista, i)->text(0);
    // Sorted so that the check does not depend on the order in which the list shows the
    // references.
    estacoes.sort();
    EXPECT_EQ(estacoes, (QStringList{QStringLiteral("A"), QStringLiteral("B")}));

    // The user takes reference A with Enter.
    dialogs.onDialog([](QDialog &d) {
        auto *w = qobject_cast<frmListReferencias *>(&d);
        if (!w) {
            // ADD_FAILURE and not ASSERT, because an ASSERT returns no value and this lambda must
            // return the dialog's result.
            ADD_FAILURE() << "expected the reference list, got " << d.metaObject()->className();
            return d.result();
        }
        QTreeWidgetItem *a = w->lvwLista->findItems(QStringLiteral("A"), Qt::MatchExactly, 0).value(0);
        EXPECT_NE(a, nullptr);
        if (a)
            w->lvwLista->setCurrentItem(a);
        w->lvwLista->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(w->lvwLista, Qt::Key_Return);
        return d.result();
    });
    Dialogs::exec(l);
    QCoreApplication::processEvents();
    // Choosing a reference unloads the list, so `l` refers to a form that no longer exists and
    // must not be used from here on.
    EXPECT_FALSE(frmListReferencias::isLoaded());

    // The choice has already filled this form, although it has not been shown yet: its boxes hold
    // the codes of the K1 lines, in the order of the reference's fields.
    frmTabRef &r = frmTabRef::instance();
    QStringList caixas;
    for (const QLineEdit *caixa : r.linhas->caixas)
        caixas << caixa->text();
    EXPECT_EQ(caixas, (QStringList{"A", "M", "R1", "M1", "07", "40", "L", "F1"}));
    EXPECT_EQ(r.lblProduto->text(), QStringLiteral("P1"));
    EXPECT_EQ(r.lblArmazem->text(), QStringLiteral("01"));

    // Shown, each box left in turn shows its description; "Continuar" makes
    // the filter of the reference.
    QStringList descricoes;
    // Capturing `descricoes` by reference is sound because the handler runs inside ShowForm()
    // below, while the list is still in scope.
    dialogs.onDialog([&descricoes](QDialog &d) {
        auto *w = qobject_cast<frmTabRef *>(&d);
        if (!w) {
            ADD_FAILURE() << "expected the reference dialog, got " << d.metaObject()->className();
            return d.result();
        }
        w->activateWindow();
        // Keyboard focus needs an active window, so the test waits for it before setting focus on
        // the first box.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000));
        w->linhas->caixas[0]->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        for (QLineEdit *caixa : w->linhas->caixas) {
            // Return leaves the box, and leaving it is what looks up its description: "07" in the
            // colour box gives "Azul". Pending events are handled before the next box gets its
            // key.
            QTest::keyClick(caixa, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
        for (const QLabel *descricao : w->linhas->descricoes)
            descricoes << descricao->text();
        QTest::mouseClick(w->cmdFechar, Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(frmTabRef::ShowForm());
    EXPECT_EQ(descricoes, (QStringList{"Inverno", "Masculino", "Camisa", "Clássico", "Azul", "Médio", "Longo",
                                       "Fornecedor Um"}));
    EXPECT_EQ(r.lblCancelou->text(), QStringLiteral("0"));
    // The filter holds placeholders only. Its eight "?" and the eight values checked next must
    // keep the same order, or a code would be compared with the wrong column.
    EXPECT_EQ(r.Sql(), QStringLiteral(" AND estacao = ? AND sexo = ? AND referencia = ? AND modelo = ? AND cor = ? "
                                      "AND tamanho = ? AND comprimento = ? AND fornece = ?"));
    EXPECT_EQ(r.SqlParametros(), QVariantList({"A", "M", "R1", "M1", "07", "40", "L", "F1"}));

    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'|').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// TEST_P only defines the tests; this line instantiates them for the database engines, and without
// it neither would run.
WK_DB_ENGINES(AppDialogsFlow);

} // namespace
} // namespace wk
