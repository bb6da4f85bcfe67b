// "&Imprimir" of the ship-ledger list: the description editor, then one
// print of the entry with its type's layout to a private CUPS queue.
#include "MovNaviosTestEnv.h"

#include "agency/MovNaviosOBSData.h"
#include "agency/frmMovNavios.h"
#include "agency/frmMovNaviosOBS.h"
#include "common/EDatas.h"
#include "data/ListView.h"
#include "print/frmImpVias.h"
#include "support/CupsTestEnvironment.h"
#include "support/ExternalTools.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTreeWidget>

namespace wk {
namespace {

// One CUPS server for the whole run, started before the first printer lookup.
CupsTestEnvironment *const impressora = CupsTestEnvironment::install();

// Adds two entries of the same type and number, in different years, to the ship-ledger setting.
// The tests need the CUPS server; where it is not running they are skipped with the reason it
// gives.
class MovNaviosImpressaoTest : public MovNaviosTestEnv
{
protected:
    void SetUp() override
    {
        MovNaviosTestEnv::SetUp();
        // A skip or failure in the base returns only from the base, so it is checked before the
        // company is written to.
        if (IsSkipped() || HasFatalFailure())
            return;
        if (!impressora->running())
            GTEST_SKIP() << impressora->whyNot();
        // The same number in two years: only the selected year's prints.
        ASSERT_EQ(insere(lancamento(QStringLiteral("DE"), QStringLiteral("00000011"), QStringLiteral("2025-06-30"), Money(30))),
                  MovNaviosRegisto::Resultado::Gravado);
        // Money::parse gives an optional; the literal is known to parse, so it is dereferenced
        // without a check.
        ASSERT_EQ(insere(lancamento(QStringLiteral("DE"), QStringLiteral("00000011"), QStringLiteral("2026-03-15"),
                                    *Money::parse(QStringLiteral("1234.5")))),
                  MovNaviosRegisto::Resultado::Gravado);
    }
};

// The entry goes through its description editor (what is saved there is
// printed), then "Modo de Impressão" and the print options proposing the
// type's layout "02"; two copies give twice the pages of one.
TEST_P(MovNaviosImpressaoTest, PrintsTheEntryWithItsTypesLayoutAndTheDialogsCopies)
{
    CupsTestServer &cups = impressora->cups;
    auto form = abre<frmMovNavios>();
    // Searching from 01-01-2026 leaves out the entry of 30-06-2025, so the one row listed is the
    // 2026 entry.
    form->edatDataIni->setConteudo(QStringLiteral("01-01-2026"));
    QTest::mouseClick(form->cmdPesquisar, Qt::LeftButton);
    ASSERT_EQ(ListView::rowCount(form->lvwLista), 1);
    form->lvwLista->setCurrentItem(ListView::row(form->lvwLista, 0));
    // Column 0 holds the record's number, kept here to read the saved description straight from
    // the data later.
    const qint64 registo = ListView::row(form->lvwLista, 0)->text(0).toLongLong();

    QStringList textos;
    int umaVia = 0;
    // The pass with one copy has to come first: it sets umaVia, which the pass with two copies is
    // measured against.
    for (const auto &[vias, descricao] : {std::pair{"1", "Reboque à chegada"}, std::pair{"2", "Pilotagem 船"}}) {
        SCOPED_TRACE(vias);
        // The server is shared by the whole run, so its output is cleared to make the file waited
        // for below belong to this pass.
        cups.clearOutput();
        ScriptedDialogHost dialogs;
        // The dialogs are scripted before the click, in the order the print opens them: editor,
        // print mode, print options. Each handler casts its dialog without a check, so a changed
        // order would treat one window as another.
        dialogs.onDialog([descricao](QDialog &d) {
            auto &editor = static_cast<frmMovNaviosOBS &>(d);
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("Descritivo do Lançamento"));
            editor.txtDescricao->setPlainText(QString::fromUtf8(descricao));
            QTest::mouseClick(editor.cmdGravar, Qt::LeftButton);
            return d.result();
        });
        // Answer 1 takes the first button, "Impressora"; the cancelling test below answers 0.
        alerta(dialogs, QStringLiteral("Modo de Impressão"), {QStringLiteral("Impressora"), QStringLiteral("Ecran")}, 1);
        dialogs.onDialog([vias](QDialog &d) {
            auto &w = static_cast<frmImpVias &>(d);
            EXPECT_EQ(w.txtPapel->text(), QStringLiteral("02"));
            w.txtVias->setText(QString::fromLatin1(vias));
            QTest::mouseClick(w.cmdFechar, Qt::LeftButton);
            return d.result();
        });
        // The click returns only when the whole chain of dialogs is done, so the checks can follow
        // at once.
        QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        // Read back by record number, so this sees what was stored and not what the editor showed.
        EXPECT_EQ(MovNaviosOBSData::Le(registo), QString::fromUtf8(descricao));

        const QString saida = cups.waitForOutput();
        ASSERT_FALSE(saida.isEmpty()) << cups.error().toStdString();
        const int n = test::pdfPages(saida);
        // umaVia is 0 until the first pass sets it. If one copy takes 1 page, the second pass must
        // give 2.
        if (umaVia == 0) {
            umaVia = n;
            EXPECT_GE(umaVia, 1);
        } else {
            EXPECT_EQ(n, 2 * umaVia);
        }
        // The "-" makes pdftotext write to standard output, which is where the text is taken from.
        textos << QString::fromUtf8(test::runTool(QStringLiteral("pdftotext"), {saida, QStringLiteral("-")}));
    }
    for (const QString &texto : textos) {
        EXPECT_TRUE(texto.contains(QStringLiteral("00000011"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("Estrela do Mar"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("2026"))) << texto.toStdString();
        // The other entry has the same type and number, so the year is what shows that it was not
        // printed in place of this one or along with it.
        EXPECT_FALSE(texto.contains(QStringLiteral("2025"))) << texto.toStdString();
    }
    EXPECT_TRUE(textos.value(0).contains(QStringLiteral("Reboque à chegada"))) << textos.value(0).toStdString();
    // Each of the two copies carries the description once, so the word is found twice. Only
    // "Pilotagem" is looked for on paper; the full text with 船 was compared in the stored data.
    EXPECT_EQ(textos.value(1).count(QStringLiteral("Pilotagem")), 2) << textos.value(1).toStdString();
}

// Cancelling "Modo de Impressão" prints nothing; the description saved
// before it stays saved.
TEST_P(MovNaviosImpressaoTest, ACancelledModePrintsNothing)
{
    CupsTestServer &cups = impressora->cups;
    // Output left by an earlier test on the shared server would otherwise look like a print of
    // this one.
    cups.clearOutput();
    auto form = abre<frmMovNavios>();
    form->edatDataIni->setConteudo(QStringLiteral("01-01-2026"));
    QTest::mouseClick(form->cmdPesquisar, Qt::LeftButton);
    ASSERT_EQ(ListView::rowCount(form->lvwLista), 1);
    form->lvwLista->setCurrentItem(ListView::row(form->lvwLista, 0));
    const qint64 registo = ListView::row(form->lvwLista, 0)->text(0).toLongLong();

    ScriptedDialogHost dialogs;
    dialogs.onDialog([](QDialog &d) {
        auto &editor = static_cast<frmMovNaviosOBS &>(d);
        editor.txtDescricao->setPlainText(QStringLiteral("Guardada"));
        QTest::mouseClick(editor.cmdGravar, Qt::LeftButton);
        return d.result();
    });
    // Answer 0 stands for closing the question without choosing a button.
    alerta(dialogs, QStringLiteral("Modo de Impressão"), {QStringLiteral("Impressora"), QStringLiteral("Ecran")}, 0);
    QTest::mouseClick(form->cmdImprimir, Qt::LeftButton);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    // The chain stopped at the question: the window for layout and copies was never loaded.
    EXPECT_FALSE(frmImpVias::isLoaded());
    EXPECT_EQ(MovNaviosOBSData::Le(registo), QStringLiteral("Guardada"));
    // That nothing was printed shows only once the wait has run out, so the limit is given here to
    // keep it short.
    EXPECT_TRUE(cups.waitForOutput(2000).isEmpty());
}

WK_DB_ENGINES(MovNaviosImpressaoTest);

} // namespace
} // namespace wk
