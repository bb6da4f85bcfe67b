// The items editor: what it does differently from the ship editor.
#include "EditorTestEnv.h"

#include "agency/frmTabItems.h"
#include "data/ListView.h"
#include "platform/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace wk {
namespace {

// Drives the items editor through its own widgets and compares the boxes, the rows of NavlorItems
// and the log with what was typed. Existing rows are put in by SQL before the form is opened,
// while new ones go through adiciona, which stops short of saving so that the test decides whether
// to press cmdGravar. The stored flag is read back from the table through altera(), not from the
// form. A ScriptedDialogHost, where there is one, is declared ahead of the form and so outlives
// it.
class frmTabItemsTest : public EditorTestEnv
{
protected:
    void insereItem(const QString &codigo, const QString &descricao, const QVariant &altera)
    {
        // A failed assertion here returns from this helper only, and the calling test goes on. The
        // flag is a QVariant so that a test can store a value the check box cannot produce, such
        // as 2.
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorItems (Codigo, Descricao, Altera) VALUES (?, ?, ?)"),
            {codigo, descricao, altera}));
    }
    static void adiciona(frmTabItems &f, const QString &codigo, const QString &descricao, bool altera)
    {
        f.cmdAdicionar->click();
        QCoreApplication::processEvents();
        f.txtCodigo->setFocus();
        f.txtCodigo->setText(codigo);
        // The code takes its final shape when the box is left: after this call "7" reads "007",
        // before anything is saved.
        sai(f.txtCodigo);
        f.txtDescricao->setText(descricao);
        f.chkAterarDescricao->setChecked(altera);
    }
    QVariant altera(const QString &codigo)
    {
        return company().scalar(QStringLiteral("SELECT Altera FROM NavlorItems WHERE Codigo = ?"), {codigo});
    }
};

TEST_P(frmTabItemsTest, CodesArePaddedToThreeThenUpperCased)
{
    struct Caso
    {
        const char *nome;
        QString tecleado, guardado;
        bool altera;
    };
    const QList<Caso> casos = {
        {"letra", QStringLiteral("a1"), QStringLiteral("0A1"), true},
        {"digito", QStringLiteral("7"), QStringLiteral("007"), false},
    };
    ScriptedDialogHost dialogs;
    auto f = abre<frmTabItems>();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Tabela de Conteúdos de Documentos (Itens)"));
    EXPECT_EQ(f->txtCodigo->maxLength(), 3);
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Both cases use the same form, so the second also shows that a new addition can start
        // after a save. The description keeps its lower case ("Item a1"); it is the code that is
        // changed, to "0A1".
        adiciona(*f, caso.tecleado, QStringLiteral("Item ") + caso.tecleado, caso.altera);
        EXPECT_EQ(f->txtCodigo->text(), caso.guardado);
        f->cmdGravar->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(altera(caso.guardado).toInt(), caso.altera ? 1 : 0);
        const QList<Entrada> log = registosLog();
        // Stops here on an empty log, since last() must not be called on an empty list.
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.last().accao, QStringLiteral("N"));
        EXPECT_EQ(log.last().produto, caso.guardado);
        EXPECT_EQ(log.last().observa, QStringLiteral("Item ") + caso.tecleado);
        EXPECT_EQ(log.last().descricao, QStringLiteral("Tabela de Conteúdos de Documentos (Itens)"));
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(frmTabItemsTest, OnlyNumericCodesCountForTheProposal)
{
    struct Caso
    {
        const char *nome;
        QStringList codigos;
        QString proposta;
    };
    // With 001, 002 and A01 stored, the highest number is 2 and the proposal is 3. It shows
    // without leading zeros because the box has not been left yet.
    const QList<Caso> casos = {
        {"vazia", {}, QStringLiteral("1")},
        {"com letras", {QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("A01")}, QStringLiteral("3")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Rows left from the case before would raise the proposal, so the table is emptied before
        // the form opens.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorItems")));
        for (const QString &codigo : caso.codigos)
            insereItem(codigo, QStringLiteral("Item"), 0);
        auto f = abre<frmTabItems>();
        f->cmdAdicionar->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(f->txtCodigo->text(), caso.proposta);
        EXPECT_FALSE(f->chkAterarDescricao->isChecked());
    }
}

TEST_P(frmTabItemsTest, AnExistingCodeTypedInLowerCaseIsRefused)
{
    insereItem(QStringLiteral("0A1"), QStringLiteral("Pilotagem"), 1);
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral(" A T E N Ç Ã O !    Registo já existente."), MessageAnswer::Ok);
    auto f = abre<frmTabItems>();
    // Leaving the box turns "a1" into "0A1", which matches the stored row and brings up the
    // message. The box then gets the proposal 1, because "0A1" does not count as a number.
    adiciona(*f, QStringLiteral("a1"), QString(), false);
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.failures().isEmpty());
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("1"));
}

TEST_P(frmTabItemsTest, AlteringShowsAndStoresTheFlag)
{
    struct Caso
    {
        const char *nome;
        QVariant guardado;
        bool mostrado;
    };
    // A stored 1 is what ticks the box; 2 shows unticked, just like 0.
    const QList<Caso> casos = {
        {"um", 1, true},
        {"zero", 0, false},
        {"outro", 2, false},
    };
    ScriptedDialogHost dialogs;
    for (int i = 0; i < casos.size(); ++i)
        insereItem(QStringLiteral("00%1").arg(i + 1), QString::fromLatin1(casos[i].nome), casos[i].guardado);
    auto f = abre<frmTabItems>();
    for (int i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(casos[i].nome);
        // Row i of the list is expected to hold code i + 1, so index 2 stands for "003".
        const QString codigo = QStringLiteral("00%1").arg(i + 1);
        f->lvwLista->setCurrentItem(ListView::row(f->lvwLista, i));
        f->cmdAlterar->click();
        QCoreApplication::processEvents();
        EXPECT_EQ(f->txtCodigo->text(), codigo);
        EXPECT_EQ(f->chkAterarDescricao->isChecked(), casos[i].mostrado);
        f->chkAterarDescricao->setChecked(!casos[i].mostrado);
        f->cmdGravar->click();
        QCoreApplication::processEvents();
        // The flag was flipped before saving: "um" goes from 1 to 0, and "outro", shown unticked,
        // has its 2 replaced by 1.
        EXPECT_EQ(altera(codigo).toInt(), casos[i].mostrado ? 0 : 1);
        EXPECT_EQ(registosLog().last().accao, QStringLiteral("A"));
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(frmTabItemsTest, AFailedSaveNamesTheCauseAndKeepsTheCode)
{
    insereItem(QStringLiteral("001"), QStringLiteral("Pilotagem"), 0);
    ScriptedDialogHost dialogs;
    // No text is given here, because the message ends in a cause that is not known beforehand; its
    // fixed part is checked below.
    dialogs.expectMessage(MessageAnswer::Ok);
    auto f = abre<frmTabItems>();
    f->lvwLista->setCurrentItem(ListView::row(f->lvwLista, 0));
    f->cmdAlterar->click();
    QCoreApplication::processEvents();
    // The table goes away under the editor: the save cannot read it.
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE NavlorItems")));
    f->cmdGravar->click();
    QCoreApplication::processEvents();

    ASSERT_EQ(dialogs.shown().size(), 1);
    const QString texto = dialogs.shown()[0].text;
    EXPECT_TRUE(texto.startsWith(QStringLiteral("Ocorreu um erro ao tentar gravar o registo.\rTente Novamente.\r")))
        << texto.toStdString();
    // Being longer than the fixed part shows that a cause follows it.
    EXPECT_GT(texto.size(), QStringLiteral("Ocorreu um erro ao tentar gravar o registo.\rTente Novamente.\r").size());
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Critical);
    // The form stays in alteration with its code, so the user can try again.
    EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("001"));
    EXPECT_EQ(f->lblControlo->text(), QStringLiteral("A"));
    EXPECT_EQ(f->SSTab->currentIndex(), 1);
    EXPECT_TRUE(registosLog().isEmpty());
}

TEST_P(frmTabItemsTest, TheSortDirectionGoesOnFromOneOpeningToTheNext)
{
    insereItem(QStringLiteral("001"), QStringLiteral("B"), 0);
    insereItem(QStringLiteral("002"), QStringLiteral("A"), 0);
    {
        // The form deletes itself when closed, so the smart pointer must let go of it first; the
        // QPointer turns null once it is gone.
        QPointer<frmTabItems> f = abre<frmTabItems>().release(); // "&Fechar" unloads it
        EXPECT_EQ(ListView::row(f->lvwLista, 0)->text(1), QStringLiteral("001"));
        f->lvwLista_ColumnClick(1); // descending
        EXPECT_EQ(ListView::row(f->lvwLista, 0)->text(1), QStringLiteral("002"));
        f->cmdFechar->click();
        // A deferred delete normally waits for the event loop to regain control, so it is
        // delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(f.isNull());
    }
    auto f = abre<frmTabItems>();
    // 1 is descending, as the closed form left it, so the direction outlives a single form. The
    // click below turns it to 0, and the names run against the codes, which brings 002 ("A") to
    // the top.
    EXPECT_EQ(f->ordemLista(), 1);
    f->lvwLista_ColumnClick(2); // the next click sorts ascending
    EXPECT_EQ(f->ordemLista(), 0);
    EXPECT_EQ(ListView::row(f->lvwLista, 0)->text(2), QStringLiteral("A"));
}

WK_DB_ENGINES(frmTabItemsTest);

} // namespace
} // namespace wk
