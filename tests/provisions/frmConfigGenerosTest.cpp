// "Configuração dos Generos": the margin and the guide layout, typed as a
// user does; the layout box takes only layouts of the guide lines' table; a
// shortcut checks the box it leaves in place; a failed save says why.
#include "provisions/frmConfigGeneros.h"

#include "common/Session.h"
#include "common/Valor.h"
#include "data/Orbo.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "provisions/ProvisionsForms.h"
#include "session/GatedForms.h"
#include "support/JanelasRespostas.h"
#include "support/SessionTestEnv.h"
#include "support/HostileInputs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace wk {
namespace {

// Drives the provisions settings form with real key presses and mouse clicks, then compares its
// boxes, the messages shown and the row stored in GenerosConfig. Each test sets up the tables
// first, then a ScriptedDialogHost with the answers it expects, and only then opens the form,
// since opening can already raise a message. A layout code is checked when its box is left, when
// the save shortcut is pressed inside it and when the form opens. The checks on dialogs.failures()
// at the end of a test catch dialogs that did not go as scripted.
const QString kPapelRecusado = QStringLiteral("Tipo de Documento inexistente ou não se aplica a esta situação");
const QString kNomeGuia = QStringLiteral("Guia de Entrega de Géneros");

class frmConfigGenerosTest : public SessionTestEnv
{
protected:
    void SetUp() override
    {
        SessionTestEnv::SetUp();
        // The base class may have skipped or failed the test, and then there may be no company
        // database to insert into. A return inside the base SetUp does not stop this one.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Beside the new company's layouts (01 agency documents, 02 ship
        // ledger, 03 guides): a second guide layout of the company's own.
        run(QStringLiteral("INSERT INTO PDocumentos (Codigo, Nome, MainTable) VALUES ('07', 'Guia & Cópia', "
                           "'MovProGeneros')"));
    }

    // ASSERT_TRUE needs a function returning void and ends only this helper, so the calling test
    // runs on with the failure recorded.
    void run(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(company().execute(sql, params)) << sql.toStdString() << company().lastError().description().toStdString();
    }
    // One "margin|layout" text per stored row. Comparing it with a list of one therefore also
    // proves that the table holds a single row.
    QStringList linhas() { return rows(QStringLiteral("SELECT Margem, Papel FROM GenerosConfig ORDER BY NumRegisto")); }

    // Waits until the window is active, because the focus checks and the Alt shortcuts depend on
    // it. The form is returned to the caller, who owns it and closes it by letting it go.
    std::unique_ptr<frmConfigGeneros> abre()
    {
        auto form = std::make_unique<frmConfigGeneros>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    static void tecla(QWidget *w, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier)
    {
        QTest::keyPress(w, key, mod);
        QTest::keyRelease(w, key, mod);
        QApplication::processEvents(); // Enter moves on through a posted Tab
    }
    // A button's Alt shortcut pressed in the box `w`; the button clicks
    // once its pressed look has shown.
    static void atalho(QWidget *w, Qt::Key key, QPushButton *botao)
    {
        tecla(w, key, Qt::AltModifier);
        // Gives up after five seconds. If the shortcut never pressed the button, isDown() is false
        // from the start and the wait ends at once, so callers must check what the click did.
        EXPECT_TRUE(QTest::qWaitFor([botao] { return !botao->isDown(); }, 5000));
        QApplication::processEvents();
    }
    // Each character pressed and released, whatever its alphabet.
    static void digita(QWidget *w, const QString &texto)
    {
        for (const QChar c : texto) {
            QTest::sendKeyEvent(QTest::Press, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
    // Clicks into the box, selects its text and types over it.
    static void escreve(QWidget *caixa, const QString &texto)
    {
        QTest::mouseClick(caixa, Qt::LeftButton);
        QApplication::processEvents();
        tecla(caixa, Qt::Key_A, Qt::ControlModifier);
        digita(caixa, texto);
    }
};

TEST_P(frmConfigGenerosTest, TheMenuEntryOpensThisForm)
{
    ProvisionsForms::install();
    // The form is made from its name alone, as a menu entry would do, so install() has to come
    // first. The cast then proves that the name leads to this class and not merely to some window.
    const std::unique_ptr<QWidget> form(GatedForms::create(frmConfigGeneros::kNome));
    ASSERT_NE(form, nullptr);
    EXPECT_NE(qobject_cast<frmConfigGeneros *>(form.get()), nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Configuração dos Generos"));
}

TEST_P(frmConfigGenerosTest, AnEmptyTableOpensAtZeroAndTheSavesKeepOneRow)
{
    // Takes away the row a new company starts with, so that the first save has to insert one.
    run(QStringLiteral("DELETE FROM GenerosConfig"));
    ScriptedDialogHost dialogs;
    auto form = abre();
    EXPECT_EQ(form->evalMargem->Text1->text(), QStringLiteral("0.00"));
    EXPECT_TRUE(form->txtPapel->text().isEmpty());
    EXPECT_TRUE(form->lblPapel->text().isEmpty());

    // Keyboard only: the margin and the layout each left with Enter, then
    // Enter on "&Gravar".
    escreve(form->evalMargem->Text1, QStringLiteral("1250.5"));
    tecla(form->evalMargem->Text1, Qt::Key_Return);
    ASSERT_TRUE(form->txtPapel->hasFocus());
    // Leaving the box only changes how the amount looks: the thousands comma and the second
    // decimal are display, and the row below stores 1250.5.
    EXPECT_EQ(form->evalMargem->Text1->text(), QStringLiteral("1,250.50"));
    // No click here: Enter in the margin box has already moved the focus, and the layout box is
    // empty.
    digita(form->txtPapel, QStringLiteral("3"));
    tecla(form->txtPapel, Qt::Key_Return);
    EXPECT_EQ(form->txtPapel->text(), QStringLiteral("03"));
    EXPECT_EQ(form->lblPapel->text(), kNomeGuia);
    ASSERT_TRUE(form->cmdGravar->hasFocus());
    tecla(form->cmdGravar, Qt::Key_Return);
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("1250.5|03")});
    // After a good save the focus moves on to the close button, so a keyboard user can leave with
    // one more key.
    EXPECT_TRUE(form->cmdFechar->hasFocus());

    // A second save writes the same row.
    escreve(form->evalMargem->Text1, QStringLiteral("25"));
    QTest::mouseClick(form->cmdGravar, Qt::LeftButton);
    // The row is updated and not added to, and the layout that was not touched keeps its 03.
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("25|03")});
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmConfigGenerosTest, LeavingTheLayoutBoxTakesOnlyLayoutsOfTheGuideLines)
{
    // Typed text, then the code and name expected after Tab. A refused code leaves both empty: "1"
    // does name a stored layout, 01, but one that belongs to another table, and "99" names none.
    const struct
    {
        const char *nome;
        QString escrito;
        QString codigo;
        QString descricao;
        bool recusado;
    } casos[] = {
        {"oneDigitZeroFilled", QStringLiteral("3"), QStringLiteral("03"), kNomeGuia, false},
        {"theCompanysOwnGuideLayout", QStringLiteral("07"), QStringLiteral("07"), QStringLiteral("Guia & Cópia"),
         false},
        {"aLayoutOfAgencyDocuments", QStringLiteral("1"), {}, {}, true},
        {"anUnknownLayout", QStringLiteral("99"), {}, {}, true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ScriptedDialogHost dialogs;
        // The expected answer has to be in place before Tab is pressed, because the message opens
        // while that key is being handled.
        if (caso.recusado)
            dialogs.expectMessage(kPapelRecusado, MessageAnswer::Ok);
        // A new form for each case, so a code or name left by the case before cannot pass for this
        // one's result.
        auto form = abre();
        escreve(form->txtPapel, caso.escrito);
        tecla(form->txtPapel, Qt::Key_Tab);
        EXPECT_EQ(form->txtPapel->text(), caso.codigo);
        EXPECT_EQ(form->lblPapel->text(), caso.descricao);
        EXPECT_EQ(dialogs.shownTexts(), caso.recusado ? QStringList{kPapelRecusado} : QStringList{});
        EXPECT_EQ(form->txtPapel->hasFocus(), caso.recusado) << "a refused code keeps the focus";
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("0|03")}) << "leaving the box saves nothing";
}

TEST_P(frmConfigGenerosTest, TheSaveShortcutChecksTheBoxItLeavesInPlace)
{
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(kPapelRecusado, MessageAnswer::Ok);
    auto form = abre();
    escreve(form->evalMargem->Text1, QStringLiteral("12.5"));
    escreve(form->txtPapel, QStringLiteral("1"));
    // The shortcut clicks the button while the focus is still in the layout box, so the code has
    // to be checked as part of the save. Code 1 becomes 01, an agency layout, and is refused.
    atalho(form->txtPapel, Qt::Key_G, form->cmdGravar);
    EXPECT_EQ(dialogs.shownTexts(), QStringList{kPapelRecusado});
    // The margin of 12.5 was valid, yet it is not stored either: margin and layout are saved
    // together or not at all.
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("0|03")}) << "refused: nothing saved";
    EXPECT_TRUE(form->txtPapel->hasFocus());

    // The refusal emptied the box and kept the focus there, so one more digit is enough: 7 becomes
    // 07. The margin typed before the refusal is still in its box and is saved with it.
    digita(form->txtPapel, QStringLiteral("7"));
    atalho(form->txtPapel, Qt::Key_G, form->cmdGravar);
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("12.5|07")});
    EXPECT_EQ(form->lblPapel->text(), QStringLiteral("Guia & Cópia"));

    // From the margin box, what it holds is saved.
    escreve(form->evalMargem->Text1, QStringLiteral("30"));
    // The margin box is not left either, so the save must take the 30 as it stands in the box and
    // not a value set on leaving.
    atalho(form->evalMargem->Text1, Qt::Key_G, form->cmdGravar);
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("30|07")});
    // Still the one message from the first try: the two later saves raised none.
    EXPECT_EQ(dialogs.shownTexts(), QStringList{kPapelRecusado});
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmConfigGenerosTest, OpeningShowsTheStoredRowAndDropsALayoutNoLongerValid)
{
    run(QStringLiteral("UPDATE GenerosConfig SET Margem = ?"),
        {QVariant::fromValue(Money::fromText(QStringLiteral("1234.5")))});
    {
        ScriptedDialogHost dialogs;
        auto form = abre();
        EXPECT_EQ(form->evalMargem->valor(), Money::fromText(QStringLiteral("1234.5")));
        EXPECT_EQ(form->txtPapel->text(), QStringLiteral("03"));
        EXPECT_EQ(form->lblPapel->text(), kNomeGuia);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    // The guide layout since given to another table: refused and cleared
    // on opening; the row keeps it until the next save.
    run(QStringLiteral("UPDATE PDocumentos SET MainTable = 'MovCliente' WHERE Codigo = '03'"));
    ScriptedDialogHost dialogs;
    // Set before the form is opened, because the message comes up during the opening itself.
    dialogs.expectMessage(kPapelRecusado, MessageAnswer::Ok);
    auto form = abre();
    EXPECT_TRUE(form->txtPapel->text().isEmpty());
    // Clearing the box on opening writes nothing, so a user who only looks and closes leaves the
    // stored layout as it was.
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("1234.5|03")});
    QTest::mouseClick(form->cmdGravar, Qt::LeftButton);
    // An empty layout is accepted by the save and replaces the stored 03, while the margin read on
    // opening is written back unchanged.
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("1234.5|")});
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmConfigGenerosTest, TheBrowseButtonListsOnlyGuideLayouts)
{
    ScriptedDialogHost dialogs;
    QStringList listados;
    // Runs while the search window is open: it notes the names in column 1, selects the second
    // entry and presses the select button, which closes the window. A window of another kind is
    // left alone, and the empty list then fails the comparison below.
    dialogs.onDialog([&listados](QDialog &d) {
        auto *w = qobject_cast<WPesquisaNOVA *>(&d);
        EXPECT_NE(w, nullptr);
        if (!w)
            return d.result();
        for (int i = 0; i < w->lvwTabela->topLevelItemCount(); ++i)
            listados << w->lvwTabela->topLevelItem(i)->text(1);
        w->lvwTabela->setCurrentItem(w->lvwTabela->topLevelItem(1));
        QTest::mouseClick(w->Selecionar, Qt::LeftButton);
        return d.result();
    });
    auto form = abre();
    QTest::mouseClick(form->cmdPapel, Qt::LeftButton);
    // Of the four layouts in the table, only 03 and 07 belong to the guide lines, so the agency
    // and ship ledger layouts are not offered.
    EXPECT_EQ(listados, (QStringList{kNomeGuia, QStringLiteral("Guia & Cópia")}));
    EXPECT_EQ(form->txtPapel->text(), QStringLiteral("07"));
    EXPECT_EQ(form->lblPapel->text(), QStringLiteral("Guia & Cópia"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmConfigGenerosTest, AFailedSaveSaysWhyAndKeepsTheValues)
{
    ScriptedDialogHost dialogs;
    // No text is given here, since the wording of the failure is checked afterwards by
    // test::esperaErroGravacao().
    dialogs.expectMessage(MessageAnswer::Ok);
    auto form = abre();
    escreve(form->evalMargem->Text1, QStringLiteral("15"));
    // Dropped only after the form has read its row, so that the opening succeeds and the save
    // alone fails.
    run(QStringLiteral("DROP TABLE GenerosConfig"));
    QTest::mouseClick(form->cmdGravar, Qt::LeftButton);
    test::esperaErroGravacao(dialogs);
    // An assertion failing inside the helper ends only the helper, so the test has to stop itself
    // here.
    if (HasFatalFailure())
        return;
    EXPECT_EQ(form->evalMargem->valor(), Money(15));
    EXPECT_EQ(form->txtPapel->text(), QStringLiteral("03"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Each hostile text typed into both boxes, as far as each takes it: the
// layout box finds a layout of that very code (an apostrophe typed becomes a
// grave accent) and shows its name whole; the margin keeps only the
// characters of a number.
TEST_P(frmConfigGenerosTest, HostileTextsAreTakenAsPlainValues)
{
    // In the same order as hostileInputs(). The code is what the box makes of the first two
    // characters, and the margin is what is left of the text once everything but number characters
    // is dropped: 50 for the percent text, 0 where no digit remains.
    const struct
    {
        const char *nome;
        QString codigo; // the layout code the box holds once typed
        const char *margem;
    } esperados[] = {
        {"quote", QStringLiteral("O`"), "0"},
        {"percent", QStringLiteral("50"), "50"},
        {"underscore", QStringLiteral("a_"), "0"},
        {"long", QStringLiteral("xx"), "0"},
        {"greek", QStringLiteral("Ωμ"), "0"},
    };
    // A hostile input added to the shared list needs a row here too. Stopping before the loop
    // keeps the index i within the table.
    ASSERT_EQ(std::size(esperados), size_t(hostileInputs().size()));
    for (qsizetype i = 0; i < hostileInputs().size(); ++i) {
        const HostileInput &entrada = hostileInputs().at(i);
        SCOPED_TRACE(entrada.name);
        ASSERT_EQ(QString::fromLatin1(esperados[i].nome), QString::fromLatin1(entrada.name));
        // Removes the layouts added by the round before, so neither their codes nor their names
        // can answer for this round.
        run(QStringLiteral("DELETE FROM PDocumentos WHERE Codigo NOT IN ('01', '02', '03', '07')"));
        run(QStringLiteral("UPDATE GenerosConfig SET Margem = 0, Papel = '03'"));
        // A layout of the typed code, and one a LIKE would also take.
        run(QStringLiteral("INSERT INTO PDocumentos (Codigo, Nome, MainTable) VALUES (?, ?, 'MovProGeneros')"),
            {esperados[i].codigo, entrada.text});
        // In a LIKE the underscore stands for any one character, so a_ would also match ab. The
        // name shown must be the hostile text and not "Outro".
        if (esperados[i].codigo == u"a_")
            run(QStringLiteral("INSERT INTO PDocumentos (Codigo, Nome, MainTable) "
                               "VALUES ('ab', 'Outro', 'MovProGeneros')"));

        ScriptedDialogHost dialogs;
        auto form = abre();
        escreve(form->evalMargem->Text1, entrada.text.left(18));
        escreve(form->txtPapel, entrada.text.left(2));
        tecla(form->txtPapel, Qt::Key_Tab);
        EXPECT_EQ(form->txtPapel->text(), esperados[i].codigo);
        EXPECT_EQ(form->lblPapel->text(), entrada.text);
        QTest::mouseClick(form->cmdGravar, Qt::LeftButton);
        // The save stores the code exactly as the box holds it, so the quote case ends as 0|O`
        // with the grave accent.
        EXPECT_EQ(linhas(), QStringList{QString::fromLatin1(esperados[i].margem) + u'|' + esperados[i].codigo});
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM PDocumentos WHERE Codigo IN ('01', '02', '03', '07')")),
              QStringList{QStringLiteral("4")})
        << "no other layout changed";
}

WK_DB_ENGINES(frmConfigGenerosTest);

} // namespace
} // namespace wk
