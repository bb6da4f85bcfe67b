// The rights editor and its tree search, driven with QTest on a real company.
#include "AcessosTestEnv.h"

#include "common/WAlert1.h"
#include "data/ReportRecorder.h"
#include "platform/ScriptedDialogHost.h"
#include "session/frmAcessos.h"
#include "session/frmProcurar.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QLineEdit>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace wk {
namespace {

// Each test prepares the rows of `acessos`, opens the editor through openEditor and does the
// user's part in a function that runs while ShowForm is still waiting. Checks inside that function
// see the live tree; checks after it see what reached the table. A freshly registered user has 1
// program row, refused, and 19 form and 56 button rows, all allowed: 76 rows, 75 of them with
// value 1.
class AcessosEditor : public AcessosTestEnv
{
protected:
    void SetUp() override
    {
        AcessosTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The search text and position are static and outlive both the window and the test, so
        // each test has to start them afresh.
        frmProcurar::gstrTexto.clear();
        frmProcurar::lngPos = 0;
    }

    // Opens the editor for the user and runs `work` in it; ShowForm's answer.
    bool openEditor(ScriptedDialogHost &dialogs, const QString &user, const std::function<void(frmAcessos &)> &work)
    {
        // Queued before ShowForm, which does not return until the dialog is done. The user must
        // already have rows: without them ShowForm first shows a message and an option list, and
        // this unchecked cast would take the list for the editor.
        dialogs.onDialog([work](QDialog &d) {
            work(static_cast<frmAcessos &>(d));
            return d.result();
        });
        frmAcessos &editor = frmAcessos::instance();
        editor.setUtilizador(user);
        // The answer is true once the editor was shown, even if the user cancelled it, and false
        // when the user had no rows.
        return editor.ShowForm();
    }
    void registerUser(const QString &user)
    {
        // A failed ASSERT leaves only this helper; the calling test goes on, already marked as
        // failed.
        ASSERT_TRUE(frmAcessos::instance().CriaTodososAcessos(user));
    }
    // A form's key is the program, the form's name and its caption joined without separators; a
    // button's key adds the button's name to that, as in navios() + "cmdEliminar".
    static QString navios() { return program() + QStringLiteral("frmTabNaviosTabela de Navios"); }
    static bool ticked(const QTreeWidgetItem *item) { return item->checkState(0) == Qt::Checked; }
    static void tick(QTreeWidgetItem *item, bool on) { item->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }
    static void click(QPushButton *button) { QTest::mouseClick(button, Qt::LeftButton); }
};

TEST_P(AcessosEditor, UserWithoutRowsIsOfferedTheRegistration)
{
    struct Case
    {
        const char *name;
        int option; // row of the option list
        long rowsAfter;
    };
    // Creating gives 1 + 19 + 56 = 76 rows, cancelling none.
    const Case cases[] = {
        {"cancel the registration", 1, 0},
        {"create the registration", 0, 1 + 19 + 56},
    };
    for (const Case &c : cases) {
        // Each case needs a user without rows, and the case before may have created them.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM acessos")));
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Não existe Registo em Base de Dados dos Acessos deste Utilizador"),
                              MessageAnswer::Ok);
        QString title;
        // `option` is copied and `title` is held by reference, so the test can read the title
        // after the dialog has closed.
        dialogs.onDialog([&title, option = c.option](QDialog &d) {
            auto &alert = static_cast<WAlert1 &>(d);
            title = alert.windowTitle();
            EXPECT_EQ(alert.List1->item(0)->text(), QStringLiteral("Pretendo Criar o Registo"));
            EXPECT_EQ(alert.List1->item(1)->text(), QStringLiteral("Cancelar o Registo dos Acessos"));
            alert.List1->setCurrentRow(option);
            QTest::mouseClick(alert.GravarG, Qt::LeftButton);
            return d.result();
        });
        frmAcessos &editor = frmAcessos::instance();
        editor.setUtilizador(QStringLiteral("05"));
        // False in both cases: creating the rows does not go on to open the editor, which has to
        // be asked for again.
        EXPECT_FALSE(editor.ShowForm()) << c.name;
        EXPECT_FALSE(editor.isVisible()) << c.name;
        // The title is empty until the handler runs, so this also proves that the option list was
        // shown.
        EXPECT_EQ(title, QStringLiteral("Acessos"));
        EXPECT_EQ(count(), c.rowsAfter) << c.name;
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(QLatin1Char('\n')).toStdString();
    }
}

TEST_P(AcessosEditor, TreeShowsProgramFormsAndButtons)
{
    registerUser(QStringLiteral("05"));
    ScriptedDialogHost dialogs;
    // Set only inside the editor; if the function never ran, the check for 1 below would meet -1.
    int roots = -1;
    EXPECT_TRUE(openEditor(dialogs, QStringLiteral("05"), [&](frmAcessos &editor) {
        QTreeWidget *tree = editor.TreeView1;
        EXPECT_EQ(editor.windowTitle(), QStringLiteral("Manutenção de Acessos por Utilizador"));
        roots = tree->topLevelItemCount();
        QTreeWidgetItem *root = tree->topLevelItem(0);
        EXPECT_EQ(root->text(0), program());
        EXPECT_TRUE(root->isExpanded());
        EXPECT_FALSE(ticked(root)) << "the program row is refused";
        EXPECT_EQ(root->childCount(), 19);
        EXPECT_EQ(tree->currentItem(), root);
        // Nodes are looked up by their full key, while the tree shows only the caption, the last
        // part of a form's key.
        QTreeWidgetItem *form = editor.node(navios());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->parent(), root);
        EXPECT_EQ(form->text(0), QStringLiteral("Tabela de Navios"));
        EXPECT_TRUE(ticked(form));
        ASSERT_EQ(form->childCount(), 7);
        EXPECT_EQ(editor.node(navios() + QStringLiteral("cmdAlterar"))->text(0), QStringLiteral("Alterar"));
        // nodes() counts all levels of the tree, not just the 19 forms under the root.
        EXPECT_EQ(editor.nodes().size(), 1 + 19 + 56);
        click(editor.cmdCancelar);
    }));
    EXPECT_EQ(roots, 1);
    EXPECT_TRUE(dialogs.failures().isEmpty());
}

TEST_P(AcessosEditor, SaveWritesTheTicksOfThisUserOnly)
{
    registerUser(QStringLiteral("05"));
    registerUser(QStringLiteral("06"));
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(openEditor(dialogs, QStringLiteral("05"), [&](frmAcessos &editor) {
        // Three rows change: the program from 0 to 1, the form and one of its buttons from 1 to 0.
        tick(editor.node(program()), true);
        tick(editor.node(navios()), false);
        tick(editor.node(navios() + QStringLiteral("cmdEliminar")), false);
        click(editor.cmdGravar);
        EXPECT_FALSE(editor.isVisible());
    }));
    EXPECT_EQ(value(QStringLiteral("05"), program()).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("05"), navios()).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("05"), navios() + QStringLiteral("cmdEliminar")).toInt(), 0);
    // 75 allowed rows, plus the program, less the form and the button, leave 74 = 76 - 2. The
    // form's other buttons are still among them, so unticking a form in this way does not untick
    // what is under it.
    EXPECT_EQ(count(QStringLiteral("utilizador = ? AND value = 1"), {QStringLiteral("05")}), 1 + 19 + 56 - 2);
    EXPECT_EQ(count(QStringLiteral("utilizador = ? AND value = 1"), {QStringLiteral("06")}), 19 + 56)
        << "the other user's rows are untouched";
    EXPECT_EQ(value(QStringLiteral("06"), program()).toInt(), 0);
}

TEST_P(AcessosEditor, AFailedSaveKeepsNoTickAndIsReported)
{
    registerUser(QStringLiteral("05"));
    // The server refuses the update of one button's row, written after the
    // program's and the form's rows.
    const QString refused = navios() + QStringLiteral("cmdEliminar");
    // The engines write triggers differently: PostgreSQL needs a function to raise the error, the
    // embedded one raises it in the trigger's body. The key is put into the text because a CREATE
    // TRIGGER takes no bound values, so it must hold no quote.
    if (isPostgres()) {
        ASSERT_TRUE(company().execute(QStringLiteral(
            "CREATE FUNCTION wk_recusa() RETURNS trigger LANGUAGE plpgsql AS "
            "$$ BEGIN RAISE EXCEPTION 'recusado'; END $$")));
        ASSERT_TRUE(company().execute(QStringLiteral("CREATE TRIGGER acessos_recusa BEFORE UPDATE ON acessos "
                                                     "FOR EACH ROW WHEN (NEW.chave = '%1') EXECUTE FUNCTION wk_recusa()")
                                          .arg(refused)));
    } else {
        ASSERT_TRUE(company().execute(QStringLiteral("CREATE TRIGGER acessos_recusa BEFORE UPDATE ON acessos "
                                                     "WHEN NEW.chave = '%1' BEGIN SELECT RAISE(ABORT, 'recusado'); END")
                                          .arg(refused)));
    }
    ReportRecorder reports;
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(openEditor(dialogs, QStringLiteral("05"), [&](frmAcessos &editor) {
        // Only the program and the form are changed. The refused button keeps its tick, yet its
        // row makes the save fail: the save updates rows whose tick did not change too.
        tick(editor.node(program()), true);
        tick(editor.node(navios()), false);
        click(editor.cmdGravar);
        EXPECT_TRUE(editor.isVisible()) << "the editor stays open with the user's ticks";
        EXPECT_TRUE(ticked(editor.node(program())));
        click(editor.cmdCancelar);
    }));
    ASSERT_EQ(reports.reports().size(), 1);
    EXPECT_EQ(reports.reports()[0].option, QStringLiteral("Gravar"));
    // A transaction left open would take in whatever the connection writes next.
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());
    // Both rows are back at their registered values, 0 for the program and 1 for the form, though
    // the save had them as 1 and 0.
    EXPECT_EQ(value(QStringLiteral("05"), program()).toInt(), 0) << "rows before the failure are rolled back";
    EXPECT_EQ(value(QStringLiteral("05"), navios()).toInt(), 1);
}

TEST_P(AcessosEditor, CancelWritesNothing)
{
    registerUser(QStringLiteral("05"));
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(openEditor(dialogs, QStringLiteral("05"), [&](frmAcessos &editor) {
        // Turns all the ticks round, so that a write would be plain to see: only the program would
        // be left with value 1, a count of 1 where 75 is expected.
        editor.LigaDesligatodos->trigger();
        click(editor.cmdCancelar);
    }));
    EXPECT_EQ(count(QStringLiteral("value = 1")), 19 + 56);
}

TEST_P(AcessosEditor, SupportUserIsNeverWritten)
{
    // One row with value 1 is put in directly, so the editor has something to show for this user.
    insertRow(QStringLiteral("00"), program(), 1);
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(openEditor(dialogs, QStringLiteral("00"), [&](frmAcessos &editor) {
        tick(editor.node(program()), false);
        click(editor.cmdGravar);
        // The editor closes as after an ordinary save and no message is scripted; only the table
        // shows that nothing was written.
        EXPECT_FALSE(editor.isVisible());
    }));
    EXPECT_EQ(value(QStringLiteral("00"), program()).toInt(), 1);
}

TEST_P(AcessosEditor, EachProgramRootKeepsItsOwnValue)
{
    // Another program of the family sorts first; its row allows, ours refuses.
    insertRow(QStringLiteral("05"), QStringLiteral("AKelmOutro"), 1);
    // The key is built like the real ones, program, form and caption, which places this form under
    // the other root.
    insertRow(QStringLiteral("05"), QStringLiteral("AKelmOutrofrmXTabela X"), 1, QStringLiteral("frmX"), {},
              QStringLiteral("Tabela X"));
    insertRow(QStringLiteral("05"), program(), 0);
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(openEditor(dialogs, QStringLiteral("05"), [&](frmAcessos &editor) {
        // An ASSERT, because the second root is used right after.
        ASSERT_EQ(editor.TreeView1->topLevelItemCount(), 2);
        QTreeWidgetItem *other = editor.TreeView1->topLevelItem(0);
        QTreeWidgetItem *ours = editor.TreeView1->topLevelItem(1);
        EXPECT_EQ(other->text(0), QStringLiteral("AKelmOutro"));
        EXPECT_TRUE(ticked(other));
        EXPECT_TRUE(other->isExpanded());
        EXPECT_EQ(other->childCount(), 1);
        EXPECT_EQ(ours->text(0), program());
        EXPECT_FALSE(ticked(ours));
        EXPECT_FALSE(ours->isExpanded());
        // Saved without touching a tick: each root must write back its own state. One state shared
        // by both would change one of the two rows checked below.
        click(editor.cmdGravar);
    }));
    EXPECT_EQ(value(QStringLiteral("05"), QStringLiteral("AKelmOutro")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("05"), program()).toInt(), 0);
}

TEST_P(AcessosEditor, PopupMenuTicksAndExpands)
{
    registerUser(QStringLiteral("05"));
    // One button starts refused, so the form's children differ and turning each round can be told
    // apart from setting them all alike.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE acessos SET value = 0 WHERE chave = ?"),
                                  {navios() + QStringLiteral("cmdGravar")}));
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(openEditor(dialogs, QStringLiteral("05"), [&](frmAcessos &editor) {
        QTreeWidget *tree = editor.TreeView1;
        // A tree gets its mouse events through its viewport, so the click is sent there and not to
        // the tree itself.
        QTest::mouseClick(tree->viewport(), Qt::RightButton, {}, QPoint(20, 5));
        EXPECT_TRUE(editor.Menu->isVisible());
        // An open popup holds on to the mouse, so it is put away before the test goes on.
        editor.Menu->hide();

        QTreeWidgetItem *form = editor.node(navios());
        // LigaDesliga works on the current node and what is under it, so the node has to be chosen
        // first.
        tree->setCurrentItem(form);
        // The form goes from 1 to 0, cmdGravar from 0 to 1 and cmdEliminar from 1 to 0, while the
        // program above stays at 0.
        editor.LigaDesliga->trigger();
        EXPECT_FALSE(ticked(form));
        EXPECT_TRUE(ticked(editor.node(navios() + QStringLiteral("cmdGravar")))) << "each child from its own state";
        EXPECT_FALSE(ticked(editor.node(navios() + QStringLiteral("cmdEliminar"))));
        EXPECT_TRUE(ticked(tree->topLevelItem(0)) == false) << "the parent is not touched";

        // Starts from the state just left and takes in the root, whichever node is current: the
        // form goes back to 1, the program from 0 to 1 and cmdGravar from 1 to 0.
        editor.LigaDesligatodos->trigger();
        EXPECT_TRUE(ticked(form));
        EXPECT_TRUE(ticked(tree->topLevelItem(0)));
        EXPECT_FALSE(ticked(editor.node(navios() + QStringLiteral("cmdGravar"))));

        editor.expandir->trigger();
        EXPECT_TRUE(form->isExpanded());
        // Closes the root as well as the forms under it.
        editor.fechaexp->trigger();
        EXPECT_FALSE(form->isExpanded());
        EXPECT_FALSE(tree->topLevelItem(0)->isExpanded());
        click(editor.cmdCancelar);
    }));
}

TEST_P(AcessosEditor, ReloadRegistersMissingRowsAndKeepsValues)
{
    // Both values are the opposite of what a registration gives (program 0, form 1), so a reload
    // that wrote over existing rows would show in the last two checks.
    insertRow(QStringLiteral("05"), program(), 1);
    insertRow(QStringLiteral("05"), navios(), 0, QStringLiteral("frmTabNavios"), {}, QStringLiteral("Tabela de Navios"));
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(openEditor(dialogs, QStringLiteral("05"), [&](frmAcessos &editor) {
        // The tree shows only rows the table has: 2 before the reload, which then adds the missing
        // 74.
        EXPECT_EQ(editor.nodes().size(), 2);
        click(editor.cmdRecarregar);
        EXPECT_FALSE(editor.isVisible());
    }));
    EXPECT_EQ(count(), 1 + 19 + 56);
    EXPECT_EQ(value(QStringLiteral("05"), program()).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("05"), navios()).toInt(), 0);
}

TEST_P(AcessosEditor, SearchFindsItemsByWords)
{
    registerUser(QStringLiteral("05"));
    ScriptedDialogHost dialogs;
    // Each "&Procurar Item" runs the search window as a dialog of its own.
    const auto search = [&dialogs](std::function<void(frmProcurar &)> work) {
        dialogs.onDialog([work](QDialog &d) {
            work(static_cast<frmProcurar &>(d));
            return d.result();
        });
    };
    // Two more forms with "Navios" in the caption. In the tree the first comes before the second,
    // and both come before "Tabela de Navios".
    const QString balancete = program() + QStringLiteral("frmImpBalanceteBalancete de Navios");
    const QString listagens = program() + QStringLiteral("frmImpTabNaviosListagens de Navios");
    EXPECT_TRUE(openEditor(dialogs, QStringLiteral("05"), [&](frmAcessos &editor) {
        QTreeWidget *tree = editor.TreeView1;
        // Two words in any case and order, blanks around the "+".
        search([&](frmProcurar &w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Procurar"));
            EXPECT_TRUE(w.optApartir->isChecked());
            QTest::keyClicks(w.txtTexto, QStringLiteral("navios + TABELA"));
            // Return in the text field starts the search as the button does, and the window hides.
            QTest::keyClick(w.txtTexto, Qt::Key_Return);
            EXPECT_FALSE(w.isVisible());
        });
        click(editor.cmdProcurar);
        // The search starts at the root and passes over the two forms above, whose captions have
        // "navios" but not "tabela": all the words must be there.
        EXPECT_EQ(frmAcessos::nodeKey(tree->currentItem()), navios());
        EXPECT_TRUE(tree->currentItem()->isExpanded());

        // From the start; then the next match.
        search([&](frmProcurar &w) {
            EXPECT_EQ(w.txtTexto->text(), QStringLiteral("navios + TABELA")) << "the hidden window keeps its text";
            w.txtTexto->setText(QStringLiteral("navios"));
            w.optInicio->setChecked(true);
            click(w.cmdProcurar);
            EXPECT_EQ(frmAcessos::nodeKey(tree->currentItem()), balancete);
            // The window hides after each search; the user opens it again.
            w.show();
            w.optApartir->setChecked(true);
            click(w.cmdProcurar);
            EXPECT_EQ(frmAcessos::nodeKey(tree->currentItem()), balancete) << "the selected node itself matches";
            w.show();
            // cmdProcurar looks at the selected node first and would stay on it, as just seen;
            // cmdProcProx begins with the node after it and so moves on.
            click(w.cmdProcProx);
            EXPECT_EQ(frmAcessos::nodeKey(tree->currentItem()), listagens);
            w.show();
            w.optInicio->setChecked(true);
            click(w.cmdProcProx);
            EXPECT_EQ(frmAcessos::nodeKey(tree->currentItem()), balancete) << "next from the start: the first";
        });
        click(editor.cmdProcurar);

        // No match: told so, the first node, and the next search from the start.
        dialogs.expectMessage(QStringLiteral("Não há mais Items com esta condição !"), MessageAnswer::Ok);
        search([&](frmProcurar &w) {
            w.txtTexto->setText(QStringLiteral("inexistente"));
            click(w.cmdProcurar);
            // Positions count from 1, so this is the first node and not the second.
            EXPECT_EQ(frmProcurar::lngPos, 1);
        });
        click(editor.cmdProcurar);
        EXPECT_EQ(tree->currentItem(), editor.nodes().first());

        // An empty text finds the node where the search starts.
        search([&](frmProcurar &w) {
            w.txtTexto->clear();
            // The search before left the first node current. Starting from another one shows that
            // the search stays where it begins and does not fall back to the top.
            tree->setCurrentItem(editor.node(listagens));
            w.optApartir->setChecked(true);
            click(w.cmdProcurar);
            EXPECT_EQ(frmAcessos::nodeKey(tree->currentItem()), listagens);
        });
        click(editor.cmdProcurar);

        // "&Cancelar" keeps the text for the next load of the window.
        search([&](frmProcurar &w) {
            w.txtTexto->setText(QStringLiteral("gravar"));
            click(w.cmdCancelar);
        });
        click(editor.cmdProcurar);
        // After a cancel the window is gone, whereas after a search it is only hidden. The text
        // found by the next window therefore comes from what was kept outside it.
        EXPECT_EQ(editor.procurarWindow(), nullptr);
        search([&](frmProcurar &w) {
            EXPECT_EQ(w.txtTexto->text(), QStringLiteral("gravar"));
            click(w.cmdCancelar);
        });
        click(editor.cmdProcurar);
        click(editor.cmdCancelar);
    }));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(QLatin1Char('\n')).toStdString();
    // Seven dialogs were queued, the editor and six search windows, and each was used by its own
    // click.
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

// Runs each case above once for each engine; the trigger test is the one that has to tell them
// apart.
WK_DB_ENGINES(AcessosEditor);

} // namespace
} // namespace wk
