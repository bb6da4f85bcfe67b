// The sub-client picker on both engines: the tree as shown, the preselected
// node, "Selecionar" with and without check boxes, "Fechar" and the close box,
// the double-click, the keys, and a fresh window at every call.
#include "SubClientesTestEnv.h"

#include "platform/ScriptedDialogHost.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <functional>

namespace wk {
namespace {

using Escolha = frmShowSubClientes::Escolha;
using Trabalho = std::function<void(frmShowSubClientes &)>;

// Each test hands abre a callback that runs while the picker is open, then checks the returned
// Escolha after the window has gone. Checks on widgets therefore belong inside the callback, and
// checks on the answer and on Session belong after abre. The scripted host is a member, so it is
// in place for the whole test.
class frmShowSubClientesTest : public SubClientesTestEnv
{
protected:
    ScriptedDialogHost dialogs;

    // Whatever the host recorded as a failure becomes a test failure here, before the base class
    // tears its part down, so the tests in this class need not look at failures() themselves.
    void TearDown() override
    {
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join("; ").toStdString();
        SubClientesTestEnv::TearDown();
    }

    // Opens the picker on strCliente; `trabalho` works the window while it
    // is up.
    Escolha abre(const QString &strSubCliente, bool blnCli, bool blnComCheckBox, Trabalho trabalho,
                 const QString &strCliente = QStringLiteral("C1"))
    {
        // The handler has to be registered before LoadSubClientes, because that call hands back
        // its answer only after the window has been worked.
        dialogs.onDialog([trabalho = std::move(trabalho)](QDialog &d) {
            auto *w = qobject_cast<frmShowSubClientes *>(&d);
            // The cast gives null for any other dialog; the handler then reports its class and
            // leaves without running the callback on it.
            if (!w) {
                ADD_FAILURE() << "expected the sub-client picker, got " << d.metaObject()->className();
                return d.result();
            }
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Lista de Sub Clientes"));
            w->activateWindow();
            // Focus checks and key presses in the callbacks need an active window, so up to two
            // seconds are allowed for it.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000));
            QCoreApplication::processEvents();
            trabalho(*w);
            // The callback has already ended the window through a button, a key or the close box,
            // so the handler only passes on the result the dialog holds.
            return d.result();
        });
        // The fourth argument is false in every call made here; the other four vary with the test.
        const Escolha escolha =
            frmShowSubClientes::LoadSubClientes(strCliente, strSubCliente, blnCli, false, blnComCheckBox);
        // The single window must be gone once the answer is back, or the next call could meet the
        // old one.
        EXPECT_FALSE(frmShowSubClientes::isLoaded());
        return escolha;
    }

    // Each node as "key|text|tag", in tree order.
    static QStringList nos(const frmShowSubClientes &w)
    {
        QStringList linhas;
        // The iterator visits a parent before its children, so the client's K0 line comes first
        // and the sub-clients follow in the order shown.
        for (QTreeWidgetItemIterator it(w.TreeView1); *it; ++it)
            linhas << frmShowSubClientes::Chave(*it) + "|" + (*it)->text(0) + "|" + frmShowSubClientes::Tag(*it);
        return linhas;
    }

    // Key of the first selected node, or an empty string when nothing is selected, which is what
    // the "not among them" case compares with.
    static QString seleccionado(const frmShowSubClientes &w)
    {
        const QList<QTreeWidgetItem *> itens = w.TreeView1->selectedItems();
        return itens.isEmpty() ? QString() : frmShowSubClientes::Chave(itens.first());
    }

    // Clicks the middle of a node's row. visualItemRect answers in viewport coordinates, so the
    // click goes to the viewport and not to the tree itself. A failed ASSERT_NE leaves only this
    // helper, and the calling callback goes on.
    static void clica(frmShowSubClientes &w, const QString &chave)
    {
        QTreeWidgetItem *item = w.No(chave);
        ASSERT_NE(item, nullptr) << chave.toStdString();
        QTest::mouseClick(w.TreeView1->viewport(), Qt::LeftButton, {},
                          w.TreeView1->visualItemRect(item).center());
    }
};

TEST_P(frmShowSubClientesTest, CheckedNodesAndTheSelectedOne)
{
    const Escolha escolha = abre(QStringLiteral("S1"), false, true, [](frmShowSubClientes &w) {
        // S2 has no name, so its text stops after the dash; the tag still carries the bare code
        // that becomes Codigo.
        EXPECT_EQ(nos(w), (QStringList{"K0|C1 - Alfa|C1", "K17|S1 - Beta|S1", "K18|S2 - |S2"}));
        QTreeWidgetItem *raiz = w.No("K0");
        EXPECT_TRUE(raiz->font(0).bold());
        EXPECT_TRUE(raiz->isExpanded());
        EXPECT_FALSE(w.No("K17")->font(0).bold());
        EXPECT_EQ(seleccionado(w), "K17");
        // Preselecting K17 must not tick it: selection and check marks are separate.
        for (QTreeWidgetItemIterator it(w.TreeView1); *it; ++it)
            EXPECT_EQ((*it)->checkState(0), Qt::Unchecked);

        // The marks go on C1 and S1 while the click selects S2. The answer must keep the two
        // apart: Codigo is S2 and SubClientesMarcados is C1, S1.
        w.No("K0")->setCheckState(0, Qt::Checked);
        w.No("K17")->setCheckState(0, Qt::Checked);
        clica(w, "K18");
        EXPECT_EQ(seleccionado(w), "K18");
        QTest::mouseClick(w.cmdSelecionar, Qt::LeftButton);
    });
    EXPECT_EQ(escolha.Codigo, "S2");
    EXPECT_FALSE(escolha.blnCancelou);
    EXPECT_EQ(escolha.SubClientesMarcados, (QStringList{"C1", "S1"}));
    // Besides being returned, the marked codes are left in Session for later readers.
    EXPECT_EQ(Session::instance().SubClientesMarcados, (QStringList{"C1", "S1"}));
}

TEST_P(frmShowSubClientesTest, FecharAndTheCloseBoxCancelAndKeepTheMarks)
{
    // Marks from an earlier choice. The callback below ticks S2 as well, so a cancel that took
    // over the new marks would show up as a changed list.
    Session::instance().SubClientesMarcados = QStringList{"C1", "S1"};
    const std::pair<const char *, Trabalho> saidas[] = {
        {"Fechar", [](frmShowSubClientes &w) { QTest::mouseClick(w.cmdFechar, Qt::LeftButton); }},
        {"close box", [](frmShowSubClientes &w) { w.close(); }},
    };
    for (const auto &[nome, saida] : saidas) {
        SCOPED_TRACE(nome);
        // Capturing saida by reference is sound because abre returns within the same round of the
        // loop.
        const Escolha escolha = abre(QStringLiteral("S1"), false, true, [&saida](frmShowSubClientes &w) {
            w.No("K18")->setCheckState(0, Qt::Checked);
            saida(w);
        });
        EXPECT_EQ(escolha.Codigo, "");
        EXPECT_TRUE(escolha.blnCancelou);
        EXPECT_EQ(escolha.SubClientesMarcados, (QStringList{"C1", "S1"}));
        EXPECT_EQ(Session::instance().SubClientesMarcados, (QStringList{"C1", "S1"}));
    }
}

TEST_P(frmShowSubClientesTest, PreselectionAndChoosingWithoutChecks)
{
    // preseleccionado is a node key such as K18, while codigo is the client or sub-client code
    // expected in the answer.
    struct Caso
    {
        const char *nome;
        QString strSubCliente;
        bool blnCli;
        QString preseleccionado, codigo;
    };
    // With blnCli true the root is selected even though S2 is passed. " S2" loses its blank and
    // finds K18. S9 matches no node, so nothing is selected.
    for (const Caso &caso : {Caso{"client", "S2", true, "K0", "C1"}, Caso{"sub-client trimmed", " S2", false, "K18", "S2"},
                             Caso{"not among them", "S9", false, "", ""}}) {
        SCOPED_TRACE(caso.nome);
        // Choosing without check boxes empties the Session list, so it is filled again for each
        // case to make the emptying visible.
        Session::instance().SubClientesMarcados = QStringList{"antes"};
        const Escolha escolha = abre(caso.strSubCliente, caso.blnCli, false, [&caso](frmShowSubClientes &w) {
            EXPECT_EQ(seleccionado(w), caso.preseleccionado);
            // No check boxes unless asked for.
            for (QTreeWidgetItemIterator it(w.TreeView1); *it; ++it)
                EXPECT_FALSE((*it)->data(0, Qt::CheckStateRole).isValid());
            QTest::mouseClick(w.cmdSelecionar, Qt::LeftButton);
        });
        // Choosing with no node selected answers "" and not cancelled.
        EXPECT_EQ(escolha.Codigo, caso.codigo);
        EXPECT_FALSE(escolha.blnCancelou);
        EXPECT_TRUE(escolha.SubClientesMarcados.isEmpty());
        EXPECT_TRUE(Session::instance().SubClientesMarcados.isEmpty());
    }
}

TEST_P(frmShowSubClientesTest, DoubleClickChoosesTheNode)
{
    // blnCli true preselects the root, so an answer of S1 can come only from the mouse.
    const Escolha escolha = abre(QString(), true, false, [](frmShowSubClientes &w) {
        QTreeWidgetItem *item = w.No("K17");
        ASSERT_NE(item, nullptr);
        const QPoint centro = w.TreeView1->visualItemRect(item).center();
        QTest::mouseClick(w.TreeView1->viewport(), Qt::LeftButton, {}, centro);
        // No click on Selecionar follows; the double-click alone has to choose the node and end
        // the window.
        QTest::mouseDClick(w.TreeView1->viewport(), Qt::LeftButton, {}, centro);
    });
    EXPECT_EQ(escolha.Codigo, "S1");
    EXPECT_FALSE(escolha.blnCancelou);
}

TEST_P(frmShowSubClientesTest, KeysMoveAndExpand)
{
    const Escolha escolha = abre(QString(), true, false, [](frmShowSubClientes &w) {
        w.TreeView1->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // Enter moves on, Escape back, on the tree and the two buttons.
        QTest::keyClick(w.TreeView1, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.cmdSelecionar->hasFocus());
        // Escape would normally reject a QDialog. Here it must only move the focus back, hence the
        // check that the window is still visible.
        QTest::keyClick(w.cmdSelecionar, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.TreeView1->hasFocus());
        EXPECT_TRUE(w.isVisible());
        // A typed key expands the selected node.
        w.No("K0")->setExpanded(false);
        // K0 is the selected node because blnCli is true, and it was collapsed just before, so the
        // typed letter is what opens it.
        QTest::keyClick(w.TreeView1, Qt::Key_A);
        EXPECT_TRUE(w.No("K0")->isExpanded());
        QTest::keyClick(w.TreeView1, Qt::Key_Tab);
        QTest::keyClick(w.cmdSelecionar, Qt::Key_Tab);
        // The last key must land on Fechar for the cancelled answer to mean anything, so a wrong
        // Tab order stops the callback here.
        ASSERT_TRUE(w.cmdFechar->hasFocus());
        QTest::keyClick(w.cmdFechar, Qt::Key_Return);
    });
    EXPECT_TRUE(escolha.blnCancelou);
}

TEST_P(frmShowSubClientesTest, EveryCallStartsAfresh)
{
    // The first window has C1's three nodes and check boxes; anything it left behind would show in
    // the second, which has neither.
    abre(QString(), true, true, [](frmShowSubClientes &w) { QTest::mouseClick(w.cmdSelecionar, Qt::LeftButton); });
    // Taken between the two calls, so the comparison at the end covers the second one alone.
    const QStringList antes = fotografia();
    const Escolha escolha = abre(
        QString(), true, false,
        [](frmShowSubClientes &w) {
            // S1 is now the client and has no sub-clients, so the tree is just its root, again
            // under the key K0.
            EXPECT_EQ(nos(w), QStringList{"K0|S1 - Beta|S1"});
            EXPECT_FALSE(w.No("K0")->data(0, Qt::CheckStateRole).isValid());
            QTest::mouseClick(w.cmdSelecionar, Qt::LeftButton);
        },
        QStringLiteral("S1"));
    EXPECT_EQ(escolha.Codigo, "S1");
    EXPECT_EQ(fotografia(), antes);
}

WK_DB_ENGINES(frmShowSubClientesTest);

} // namespace
} // namespace wk
