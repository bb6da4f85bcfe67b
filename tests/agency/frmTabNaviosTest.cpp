// The ship editor, driven as the user drives it, on both engines.
#include "EditorTestEnv.h"

#include "agency/frmTabNavios.h"
#include "common/EDiv.h"
#include "common/Valor.h"
#include "data/ListView.h"
#include "platform/ScriptedDialogHost.h"
#include "session/AcessosTabela.h"
#include "session/GatedForms.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace wk {
namespace {

// Takes the ship editor through adding, altering, deleting and searching by clicking its buttons
// and typing in its boxes, then reads the list, the table NavlorNavios and the log to see what
// came of it. Page 0 of SSTab is the list and page 1 the record, and lblControlo holds the mode: N
// while adding, A while altering, E after a deletion. Codes are padded and checked for duplicates
// when their box is left, before the save, so the tests must leave the box at the right moment.
// Rows inserted by SQL go in before the form opens, because the list is filled then.
const QString kMensagemGravacao = QStringLiteral("Ocorreu um erro ao tentar gravar o registo.\rTente Novamente.");

// Adds the ship steps to EditorTestEnv. comecaNavio stops before the postal code, which a save
// requires, so a test can leave it out or give a wrong one; gravaNavio goes on from there to the
// save.
class frmTabNaviosTest : public EditorTestEnv
{
protected:
    // Starts an addition, types the code (leaving its box) and the name.
    static void comecaNavio(frmTabNavios &f, const QString &codigo, const QString &nome)
    {
        f.cmdAdicionar->click();
        QCoreApplication::processEvents();
        f.txtCodigo->setFocus();
        f.txtCodigo->setText(codigo);
        // Leaving the box pads the code and looks it up, so a code already in use is refused here
        // and not at the save.
        sai(f.txtCodigo);
        f.txtDescricao->setText(nome);
    }
    static void gravaNavio(frmTabNavios &f, const QString &codigo, const QString &nome,
                           const QString &postal = QStringLiteral("1000-001"))
    {
        // Nothing here checks that the save succeeded; the caller finds that out from the table,
        // the list or the form. The default postal code is one the form knows and shows as
        // "Lisboa".
        comecaNavio(f, codigo, nome);
        f.txtCodPost->setText(postal);
        f.cmdGravar->click();
        QCoreApplication::processEvents();
    }
    void insereNavio(const QString &codigo, const QString &nome)
    {
        // SQL goes round the form's padding, so the code must be given at its full five
        // characters.
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES (?, ?)"),
                                      {codigo, nome}));
    }
};

TEST_P(frmTabNaviosTest, OpensOnTheListWithTheFormsControls)
{
    // Inserted in reverse order, so that the ascending list below cannot come from the order of
    // insertion.
    insereNavio(QStringLiteral("00002"), QStringLiteral("Estrela"));
    insereNavio(QStringLiteral("00001"), QStringLiteral("Boa Esperança"));
    auto f = abre<frmTabNavios>();

    EXPECT_EQ(f->windowTitle(), QStringLiteral("Tabela de Navios"));
    EXPECT_EQ(f->SSTab->tabText(0), QStringLiteral("Consulta"));
    EXPECT_EQ(f->SSTab->tabText(1), QStringLiteral("Introdução / Alteração"));
    EXPECT_EQ(f->SSTab->currentIndex(), 0);
    // The record page cannot be reached by its tab; adding or altering opens it.
    EXPECT_FALSE(f->SSTab->isTabEnabled(1));
    EXPECT_EQ(ListView::headerText(f->lvwLista, 1), QStringLiteral("Código"));
    // Column 0 carries the record number and is hidden by its zero width, so the code is in column
    // 1 and the name in column 2.
    EXPECT_EQ(f->lvwLista->columnWidth(0), 0);
    // Sorted on the code column, ascending.
    EXPECT_EQ(codigosDaLista(*f), (QStringList{QStringLiteral("00001"), QStringLiteral("00002")}));
    EXPECT_EQ(ListView::row(f->lvwLista, 0)->text(2), QStringLiteral("Boa Esperança"));
    EXPECT_EQ(f->txtCodigo->maxLength(), 5);
    EXPECT_FALSE(f->frProcura->isVisible());
    EXPECT_FALSE(f->frEliminacao->isVisible());
    EXPECT_EQ(f->optCodigo->text(), QStringLiteral("&1 Código"));
    EXPECT_TRUE(f->optCodigo->isChecked());
    EXPECT_EQ(f->lblEliminacao->text(), QStringLiteral("Tem a certeza que quer eliminar ?"));
}

TEST_P(frmTabNaviosTest, CodesArePaddedToFiveAndEverySaveIsLogged)
{
    struct Caso
    {
        const char *nome;
        QString tecleado, guardado;
    };
    // "24" gets three zeros and becomes "00024", while "12345" already fills the box and stays as
    // it is. Letters are padded too but keep their case, "ab" giving "000ab", where the items
    // editor would turn them into capitals.
    const QList<Caso> casos = {
        {"digitos", QStringLiteral("24"), QStringLiteral("00024")},
        {"letras", QStringLiteral("ab"), QStringLiteral("000ab")},
        {"inteiro", QStringLiteral("12345"), QStringLiteral("12345")},
    };
    ScriptedDialogHost dialogs;
    auto f = abre<frmTabNavios>();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString nome = QStringLiteral("Navio ") + caso.tecleado;
        comecaNavio(*f, caso.tecleado, nome);
        // The padding shows as soon as the box is left, before the save.
        EXPECT_EQ(f->txtCodigo->text(), caso.guardado);
        f->txtCodPost->setText(QStringLiteral("1000-001"));
        f->cmdGravar->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(codigos(QStringLiteral("NavlorNavios")).contains(caso.guardado));
        const QList<Entrada> log = registosLog();
        ASSERT_FALSE(log.isEmpty());
        EXPECT_EQ(log.last().modulo, QStringLiteral("TB"));
        EXPECT_EQ(log.last().accao, QStringLiteral("N"));
        EXPECT_EQ(log.last().produto, caso.guardado);
        EXPECT_EQ(log.last().observa, nome);
        EXPECT_EQ(log.last().descricao, QStringLiteral("Tabela de Navios"));
        // Back on the list, which shows the new row; the mode label keeps "N".
        EXPECT_EQ(f->SSTab->currentIndex(), 0);
        EXPECT_NE(linhaDoCodigo(*f, caso.guardado), nullptr);
        EXPECT_EQ(f->lblControlo->text(), QStringLiteral("N"));
    }
    // Three saves must leave exactly three entries, so a save that logged twice would fail here.
    EXPECT_EQ(registosLog().size(), casos.size());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(frmTabNaviosTest, AnEmptyTableProposesOneWhichLeavingTheBoxPads)
{
    auto f = abre<frmTabNavios>();
    f->cmdAdicionar->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->lblControlo->text(), QStringLiteral("N"));
    EXPECT_EQ(f->SSTab->currentIndex(), 1);
    // While a record is being edited the list page is closed and the two button frames swap:
    // fraBotoesC is off and fraBotoesI on.
    EXPECT_FALSE(f->SSTab->isTabEnabled(0));
    EXPECT_FALSE(f->fraBotoesC->isEnabled());
    EXPECT_TRUE(f->fraBotoesI->isEnabled());
    // The proposal appears without zeros; leaving the box below makes it "00001" and moves on to
    // the name.
    EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("1"));
    EXPECT_TRUE(f->txtCodigo->hasFocus());
    sai(f->txtCodigo);
    EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("00001"));
    EXPECT_TRUE(f->txtDescricao->hasFocus());
}

TEST_P(frmTabNaviosTest, AnExistingCodeIsRefusedWhenTheBoxIsLeftAndTheNextIsProposed)
{
    insereNavio(QStringLiteral("00007"), QStringLiteral("Estrela"));
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral(" A T E N Ç Ã O !    Registo já existente."), MessageAnswer::Ok);
    auto f = abre<frmTabNavios>();
    f->cmdAdicionar->click();
    QCoreApplication::processEvents();
    // The highest stored code is 00007, so 8 is proposed.
    EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("8"));
    // "7" equals no stored code as typed. It becomes a duplicate once leaving the box has padded
    // it to "00007".
    f->txtCodigo->setText(QStringLiteral("7"));
    sai(f->txtCodigo);
    QCoreApplication::processEvents();

    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Critical);
    EXPECT_TRUE(dialogs.failures().isEmpty());
    // The refused code is replaced by the proposal and the focus comes back, so the user can
    // correct it on the spot.
    EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("8"));
    EXPECT_TRUE(f->txtCodigo->hasFocus());
    // A new code, then the save: stored under the new code.
    f->txtCodigo->setText(QStringLiteral("9"));
    sai(f->txtCodigo);
    f->txtDescricao->setText(QStringLiteral("Onda"));
    f->txtCodPost->setText(QStringLiteral("1000-001"));
    f->cmdGravar->click();
    // Just the seeded row and the new one: the refused 7 left nothing behind. On failure the
    // messages shown are printed, since an unexpected one would explain a missing row.
    EXPECT_EQ(codigos(QStringLiteral("NavlorNavios")), (QStringList{QStringLiteral("00007"), QStringLiteral("00009")}))
        << dialogs.shownTexts().join(u'|').toStdString();
}

TEST_P(frmTabNaviosTest, RequiredNameAndPostalCodeTakeTheFocusWithoutAMessage)
{
    ScriptedDialogHost dialogs;
    auto f = abre<frmTabNavios>();
    // The name is left empty and so is the postal code. The name is checked first, so it takes the
    // focus first.
    comecaNavio(*f, QStringLiteral("3"), QString());
    f->cmdGravar->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->txtDescricao->hasFocus());

    f->txtDescricao->setText(QStringLiteral("Boa Esperança"));
    // With the name filled in, the same save gets one step further and stops at the postal code.
    f->cmdGravar->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->txtCodPost->hasFocus());

    EXPECT_TRUE(dialogs.shown().isEmpty());
    // Neither attempt reached the table or the log, and the record page stays open.
    EXPECT_TRUE(codigos(QStringLiteral("NavlorNavios")).isEmpty());
    EXPECT_TRUE(registosLog().isEmpty());
    EXPECT_EQ(f->SSTab->currentIndex(), 1);
}

TEST_P(frmTabNaviosTest, AnUnknownPostalCodeIsRefusedWhenItsBoxIsLeft)
{
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Código Postal Inexistente (9999-999)"), MessageAnswer::Ok);
    auto f = abre<frmTabNavios>();
    comecaNavio(*f, QStringLiteral("3"), QStringLiteral("Onda"));
    // The box needs the focus before it can be left, and leaving it is what sets off the check.
    f->txtCodPost->setFocus();
    f->txtCodPost->setText(QStringLiteral("9999-999"));
    sai(f->txtCodPost);
    EXPECT_TRUE(dialogs.failures().isEmpty());
    EXPECT_EQ(dialogs.shown().size(), 1);
    // The unknown code is cleared, so a later save would stop at the empty box.
    EXPECT_TRUE(f->txtCodPost->text().isEmpty());

    // A known one fills the description label.
    f->txtCodPost->setFocus();
    f->txtCodPost->setText(QStringLiteral("1000-001"));
    sai(f->txtCodPost);
    EXPECT_EQ(f->lblCodPost->text(), QStringLiteral("Lisboa"));
    // Still the one message from before: the known code raised none.
    EXPECT_EQ(dialogs.shown().size(), 1);
}

TEST_P(frmTabNaviosTest, AlteringRewritesEveryColumnAndLogsA)
{
    ScriptedDialogHost dialogs;
    auto f = abre<frmTabNavios>();
    // The row is created through the form, which is why the log holds two entries at the end, N
    // for this save and A for the alteration.
    gravaNavio(*f, QStringLiteral("24"), QStringLiteral("Boa Esperança"));
    f->lvwLista->setCurrentItem(linhaDoCodigo(*f, QStringLiteral("00024")));
    f->cmdAlterar->click();
    QCoreApplication::processEvents();

    EXPECT_EQ(f->lblControlo->text(), QStringLiteral("A"));
    // The code identifies the record, so it is locked while altering and the focus starts on the
    // name instead.
    EXPECT_FALSE(f->txtCodigo->isEnabled());
    EXPECT_TRUE(f->txtDescricao->hasFocus());
    EXPECT_EQ(f->txtCodigo->text(), QStringLiteral("00024"));
    EXPECT_EQ(f->txtDescricao->text(), QStringLiteral("Boa Esperança"));
    // The label is filled when the record is loaded, without the postal code box having been left.
    EXPECT_EQ(f->lblCodPost->text(), QStringLiteral("Lisboa"));

    f->txtDescricao->setText(QStringLiteral("Boa Esperança II"));
    f->txtMorada->setText(QStringLiteral("Doca 1"));
    f->txtLocal->setText(QStringLiteral("Lisboa"));
    f->txtComandante->setText(QStringLiteral("J. Silva"));
    f->txtArmador->setText(QStringLiteral("Armadores SA"));
    f->txtPorto->setText(QStringLiteral("Leixões"));
    // The amount is set directly as a value; typing it is covered by the tonnage test further
    // down. The parsed result is dereferenced unchecked, so the literal must be a valid amount.
    f->evalTonelagem->setValor(*Money::parse(QStringLiteral("1234.5")));
    f->txtCallSign->setText(QStringLiteral("CSAB"));
    f->txtObserva->setPlainText(QStringLiteral("linha 1\nlinha 2"));
    f->cmdGravar->click();
    QCoreApplication::processEvents();

    Recordset rs;
    // There is no WHERE on purpose: together with moveNext() below it shows that altering rewrote
    // the row and did not add a second one.
    ASSERT_TRUE(rs.open(company(), QStringLiteral("SELECT * FROM NavlorNavios")));
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.text(QStringLiteral("Codigo")), QStringLiteral("00024"));
    EXPECT_EQ(rs.text(QStringLiteral("Descricao")), QStringLiteral("Boa Esperança II"));
    EXPECT_EQ(rs.text(QStringLiteral("Morada")), QStringLiteral("Doca 1"));
    EXPECT_EQ(rs.text(QStringLiteral("Local")), QStringLiteral("Lisboa"));
    EXPECT_EQ(rs.text(QStringLiteral("CodPostal")), QStringLiteral("1000-001"));
    EXPECT_EQ(rs.text(QStringLiteral("Comandante")), QStringLiteral("J. Silva"));
    EXPECT_EQ(rs.text(QStringLiteral("Armador")), QStringLiteral("Armadores SA"));
    EXPECT_EQ(rs.text(QStringLiteral("Porto")), QStringLiteral("Leixões"));
    EXPECT_EQ(rs.money(QStringLiteral("Tonelagem")), *Money::parse(QStringLiteral("1234.5")));
    EXPECT_EQ(rs.text(QStringLiteral("CallSign")), QStringLiteral("CSAB"));
    EXPECT_EQ(rs.text(QStringLiteral("Observa")), QStringLiteral("linha 1\nlinha 2"));
    EXPECT_EQ(rs.text(QStringLiteral("Utilizador")), QStringLiteral("01"));
    // The moment of saving differs from run to run, so it is enough that the column holds a valid
    // date and time.
    EXPECT_TRUE(rs.dateTime(QStringLiteral("DataSys")).isValid());
    rs.moveNext();
    EXPECT_TRUE(rs.isEOF()) << "one row";

    const QList<Entrada> log = registosLog();
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1].accao, QStringLiteral("A"));
    EXPECT_EQ(log[1].produto, QStringLiteral("00024"));
    EXPECT_EQ(log[1].observa, QStringLiteral("Boa Esperança II"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(frmTabNaviosTest, AlteringAShipWhosePostalCodeIsGoneAsksForAValidOne)
{
    // Written by SQL, because the form itself would refuse this postal code.
    ASSERT_TRUE(company().execute(
        QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao, CodPostal) VALUES ('00003', 'Onda', '9999-999')")));
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Código Postal Inexistente (9999-999)"), MessageAnswer::Ok);
    auto f = abre<frmTabNavios>();
    f->lvwLista->setCurrentItem(ListView::row(f->lvwLista, 0));
    f->cmdAlterar->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialogs.failures().isEmpty());
    EXPECT_EQ(f->SSTab->currentIndex(), 1);
    // Loading the record already checks the postal code, shows the message and empties the box.
    EXPECT_TRUE(f->txtCodPost->text().isEmpty());

    f->cmdGravar->click();
    QCoreApplication::processEvents();
    // The save now stops at the empty required box, with the focus there and no second message.
    EXPECT_TRUE(f->txtCodPost->hasFocus());
    EXPECT_EQ(dialogs.shown().size(), 1);
    // Nothing was saved, so the row still has its old postal code.
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT CodPostal FROM NavlorNavios")).toString(),
              QStringLiteral("9999-999"));
}

TEST_P(frmTabNaviosTest, EnterWalksTheRecordPageInOrderAndNeverStartsALine)
{
    auto f = abre<frmTabNavios>();
    f->cmdAdicionar->click();
    QCoreApplication::processEvents();
    // The expected path of the focus, from the code to the save button. The tonnage is a compound
    // control, so the focus is looked for in its inner box Text1.
    const QList<QWidget *> ordem{f->txtCodigo,     f->txtDescricao, f->txtMorada,          f->txtLocal,
                                 f->txtCodPost,    f->txtComandante, f->txtArmador,        f->txtPorto,
                                 f->evalTonelagem->Text1, f->txtCallSign, f->txtObserva,   f->cmdGravar};
    ASSERT_TRUE(f->txtCodigo->hasFocus());
    // Stops one short of the end, since each step looks at the next widget: twelve widgets make
    // eleven steps. The save button is reached but not pressed.
    for (int i = 0; i + 1 < ordem.size(); ++i) {
        SCOPED_TRACE(ordem[i]->objectName().toStdString());
        // The notes box takes several lines, so it could keep Enter for itself. With text in it, a
        // line break that slipped in would show in the comparison at the end.
        if (ordem[i] == f->txtObserva)
            QTest::keyClicks(f->txtObserva, QStringLiteral("nota"));
        sai(ordem[i]);
        EXPECT_TRUE(ordem[i + 1]->hasFocus()) << QApplication::focusWidget()->objectName().toStdString();
    }
    EXPECT_EQ(f->txtObserva->toPlainText(), QStringLiteral("nota"));
}

TEST_P(frmTabNaviosTest, ATypedTonnageIsStoredAsItShowsWhenLeftWithEnterOrTab)
{
    // The cases give the code, the keys typed, the key that leaves the box, the text shown
    // afterwards and the amount stored. "1200.50" shows as "1,200.50" and is stored as 1200.5, so
    // the comma added for display must not disturb the save.
    const struct
    {
        const char *codigo;
        QString tecleado;
        Qt::Key saida;
        QString mostrado;
        const char *guardado;
    } casos[] = {
        {"1", QStringLiteral("1200.50"), Qt::Key_Return, QStringLiteral("1,200.50"), "1200.5"},
        {"2", QStringLiteral("2500"), Qt::Key_Return, QStringLiteral("2,500.00"), "2500"},
        {"3", QStringLiteral("12500.50"), Qt::Key_Tab, QStringLiteral("12,500.50"), "12500.5"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.tecleado.toStdString());
        auto f = abre<frmTabNavios>();
        comecaNavio(*f, QString::fromLatin1(caso.codigo), QStringLiteral("Vento"));
        f->txtCodPost->setText(QStringLiteral("1000-001"));
        // The box is entered by mouse and filled key by key, so the control's own handling of keys
        // and focus runs, which setValor would not show.
        QTest::mouseClick(f->evalTonelagem->Text1, Qt::LeftButton);
        QTest::keyClicks(f->evalTonelagem->Text1, caso.tecleado);
        // The release reaches the control that has the focus by then.
        QTest::keyPress(f->evalTonelagem->Text1, caso.saida);
        QTest::keyRelease(QApplication::focusWidget(), caso.saida);
        QCoreApplication::processEvents();
        EXPECT_FALSE(f->evalTonelagem->Text1->hasFocus()) << "the box was left";
        // Leaving the box groups the thousands and fixes two decimals: "2500" becomes "2,500.00".
        EXPECT_EQ(f->evalTonelagem->Text1->text(), caso.mostrado);
        f->cmdGravar->click();
        QCoreApplication::processEvents();

        Recordset rs;
        // The row is stored under the padded code, so "1" is looked up as "00001".
        ASSERT_TRUE(rs.open(company(), QStringLiteral("SELECT Tonelagem FROM NavlorNavios WHERE Codigo = ?"),
                            {EDiv::Zerar(QString::fromLatin1(caso.codigo), 5)}));
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(rs.money(QStringLiteral("Tonelagem")), *Money::parse(QString::fromLatin1(caso.guardado)));
    }
}

TEST_P(frmTabNaviosTest, AnUntouchedTonnageAndEmptyBoxesAreStoredAsZeroAndEmptyTexts)
{
    auto f = abre<frmTabNavios>();
    gravaNavio(*f, QStringLiteral("5"), QStringLiteral("Vento"));
    Recordset rs;
    ASSERT_TRUE(rs.open(company(), QStringLiteral("SELECT * FROM NavlorNavios")));
    ASSERT_FALSE(rs.isEOF());
    // Null is tested apart from the value, because a column left out of the save is not the same
    // as one stored as zero.
    EXPECT_FALSE(rs.isNull(QStringLiteral("Tonelagem")));
    EXPECT_EQ(rs.money(QStringLiteral("Tonelagem")), Money());
    // The text columns gravaNavio does not fill. The name and the postal code are missing here
    // because a save requires them.
    for (const char *coluna : {"Morada", "Local", "Comandante", "Armador", "Porto", "CallSign", "Observa"}) {
        SCOPED_TRACE(coluna);
        EXPECT_FALSE(rs.isNull(QLatin1String(coluna)));
        EXPECT_EQ(rs.text(QLatin1String(coluna)), QString());
    }
}

TEST_P(frmTabNaviosTest, DeletingLogsTheListRowThenDeletesIt)
{
    insereNavio(QStringLiteral("00001"), QStringLiteral("Estrela"));
    insereNavio(QStringLiteral("00002"), QStringLiteral("Onda"));
    auto f = abre<frmTabNavios>();
    f->lvwLista->setFocus();
    f->lvwLista->setCurrentItem(linhaDoCodigo(*f, QStringLiteral("00002")));
    f->cmdEliminar->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(f->frEliminacao->isVisible());
    // The page is disabled while the question is open, so the list cannot be changed under it. The
    // focus starts on "Não", where a stray key deletes nothing.
    EXPECT_FALSE(f->SSTab->isEnabled());
    EXPECT_TRUE(f->cmdNao->hasFocus());

    // "Não" changes nothing.
    f->cmdNao->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(f->frEliminacao->isVisible());
    EXPECT_TRUE(f->SSTab->isEnabled());
    EXPECT_EQ(codigos(QStringLiteral("NavlorNavios")).size(), 2);

    // The row is not selected again: answering "Não" must leave the selection where it was.
    f->cmdEliminar->click();
    f->cmdSim->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(codigos(QStringLiteral("NavlorNavios")), QStringList{QStringLiteral("00001")});
    EXPECT_EQ(codigosDaLista(*f), QStringList{QStringLiteral("00001")});
    EXPECT_EQ(f->lblControlo->text(), QStringLiteral("E"));
    EXPECT_FALSE(f->frEliminacao->isVisible());
    EXPECT_TRUE(f->SSTab->isEnabled());
    const QList<Entrada> log = registosLog();
    // One entry for the two questions, so "Não" logged nothing. Its code and name are those of the
    // row now gone from the table.
    ASSERT_EQ(log.size(), 1);
    EXPECT_EQ(log[0].modulo, QStringLiteral("TB"));
    EXPECT_EQ(log[0].accao, QStringLiteral("E"));
    EXPECT_EQ(log[0].produto, QStringLiteral("00002"));
    EXPECT_EQ(log[0].observa, QStringLiteral("Onda"));
    EXPECT_EQ(log[0].descricao, QStringLiteral("Tabela de Navios"));
}

TEST_P(frmTabNaviosTest, AnEmptyListLetsNeitherAlteringNorDeleting)
{
    auto f = abre<frmTabNavios>();
    // With no row to work on, both buttons must do nothing: the list stays in front, no question
    // opens and the mode label keeps its initial empty text.
    f->cmdAlterar->click();
    f->cmdEliminar->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(f->SSTab->currentIndex(), 0);
    EXPECT_FALSE(f->frEliminacao->isVisible());
    EXPECT_TRUE(f->lblControlo->text().isEmpty());
}

// The record numbers come from the database, so 120 ships are inserted to reach number 120, and
// then all but two are deleted.
TEST_P(frmTabNaviosTest, TheListReselectsTheRememberedRecordByItsExactNumber)
{
    // Records 12 and 120 only; 120 comes first in code order and begins
    // with "12".
    for (int i = 1; i <= 120; ++i)
        insereNavio(QStringLiteral("T%1").arg(i), QStringLiteral("Navio %1").arg(i));
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorNavios WHERE NumRegisto NOT IN (12, 120)")));
    // Record 120 gets code 00001 and record 12 gets 00002. A search for "12" that accepted a mere
    // beginning would therefore stop at 120, the first row.
    ASSERT_TRUE(company().execute(
        QStringLiteral("UPDATE NavlorNavios SET Codigo = CASE WHEN NumRegisto = 120 THEN '00001' ELSE '00002' END")));
    auto f = abre<frmTabNavios>();
    f->lvwLista->setFocus();
    f->lvwLista->setCurrentItem(linhaDoCodigo(*f, QStringLiteral("00002")));
    // The label keeps the record number of the current row; it is what the list goes back to after
    // a reload.
    EXPECT_EQ(f->lblRegLista->text(), QStringLiteral("12"));

    f->cmdRefresh->click(); // reloads and gives the list the focus
    QCoreApplication::processEvents();
    ASSERT_NE(f->lvwLista->currentItem(), nullptr);
    EXPECT_EQ(f->lvwLista->currentItem()->text(0), QStringLiteral("12"));

    ScriptedDialogHost dialogs;
    // Deletes without selecting again, so it acts on the row the reload picked. If that were
    // record 120, code 00002 would be the one left.
    f->cmdEliminar->click();
    f->cmdSim->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(codigos(QStringLiteral("NavlorNavios")), QStringList{QStringLiteral("00001")});
}

TEST_P(frmTabNaviosTest, SearchesByCodeAndByDescription)
{
    insereNavio(QStringLiteral("00024"), QStringLiteral("Boa Esperança"));
    insereNavio(QStringLiteral("00025"), QStringLiteral("Estrela do Mar"));
    insereNavio(QStringLiteral("00026"), QStringLiteral("Maré Alta"));
    auto f = abre<frmTabNavios>();

    struct Caso
    {
        const char *nome;
        bool porCodigo;
        QString texto, textoDepois;
        QStringList linhas;
    };
    // A code is padded and matched whole: "24" finds 00024, and an empty text becomes "00000",
    // which finds nothing. A description is matched anywhere and in any case, so "MAR" finds
    // "Estrela do Mar" and "Maré Alta", and an empty text finds all three.
    const QList<Caso> casos = {
        {"codigo", true, QStringLiteral("24"), QStringLiteral("00024"), {QStringLiteral("00024")}},
        {"codigo vazio", true, QString(), QStringLiteral("00000"), {}},
        {"descricao", false, QStringLiteral("MAR"), QStringLiteral("MAR"), {QStringLiteral("00025"), QStringLiteral("00026")}},
        {"descricao vazia", false, QString(), QString(),
         {QStringLiteral("00024"), QStringLiteral("00025"), QStringLiteral("00026")}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The form is the same throughout, so each search must replace the one before. After the
        // empty result for "00000", the next case has to find rows again.
        f->cmdPesquisar->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->frProcura->isVisible());
        // The search panel locks the page behind it in the same way as the deletion question.
        EXPECT_FALSE(f->SSTab->isEnabled());
        EXPECT_TRUE(f->txtPesq->hasFocus());
        (caso.porCodigo ? f->optCodigo : f->optDescricao)->click();
        f->txtPesq->setText(caso.texto);
        f->cmdProcurar->click();
        QCoreApplication::processEvents();
        // The padded code is also visible in the search box.
        EXPECT_EQ(f->txtPesq->text(), caso.textoDepois);
        EXPECT_EQ(codigosDaLista(*f), caso.linhas);
        EXPECT_FALSE(f->frProcura->isVisible());
        EXPECT_TRUE(f->SSTab->isEnabled());
    }
    // The filter stays until a refresh.
    f->cmdRefresh->click();
    EXPECT_EQ(ListView::rowCount(f->lvwLista), 3);
}

TEST_P(frmTabNaviosTest, ContinuedAddingStartsTheNextAdditionAtOnce)
{
    struct Caso
    {
        const char *nome;
        bool continua;
        int pagina;
        QString modo, codigo;
    };
    // When adding goes on, the record page stays open and proposes 2, the number after the saved
    // 00001. Otherwise the list comes back, and the hidden code box still holds "00001". The mode
    // reads N both ways, so the page and the code tell them apart.
    const QList<Caso> casos = {
        {"continua", true, 1, QStringLiteral("N"), QStringLiteral("2")},
        {"para", false, 0, QStringLiteral("N"), QStringLiteral("00001")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Both cases must start from an empty table: code 1 would be refused if the first case's
        // row were still there.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorNavios")));
        Session::instance().blnContinuaAdicionar = caso.continua;
        auto f = abre<frmTabNavios>();
        gravaNavio(*f, QStringLiteral("1"), QStringLiteral("Vento"));
        EXPECT_EQ(f->SSTab->currentIndex(), caso.pagina);
        EXPECT_EQ(f->lblControlo->text(), caso.modo);
        EXPECT_EQ(f->txtCodigo->text(), caso.codigo);
    }
}

TEST_P(frmTabNaviosTest, ASecondWorkstationsSaveOfTheSameNewCodeGetsTheSaveMessage)
{
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(kMensagemGravacao, MessageAnswer::Ok);
    auto f = abre<frmTabNavios>();
    // The code box is left while 00005 is still free, so the check for duplicates passes and the
    // clash is left for the save to meet.
    comecaNavio(*f, QStringLiteral("5"), QStringLiteral("Meu"));
    f->txtCodPost->setText(QStringLiteral("1000-001"));
    // The other workstation has written 00005 and commits while this save runs.
    auto outro = outroPostoAdiciona(QStringLiteral("NavlorNavios"), QStringLiteral("00005"), QStringLiteral("Dele"));
    f->cmdGravar->click();
    // Waits until the other workstation has finished, so the table is read below in its final
    // state.
    outro->wait();
    QCoreApplication::processEvents();

    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Critical);
    // The form stays adding, with the code box emptied; the other's row stays.
    EXPECT_EQ(f->SSTab->currentIndex(), 1);
    EXPECT_EQ(f->lblControlo->text(), QStringLiteral("N"));
    // Emptying the box makes the user choose another code. A failed alteration in the items editor
    // keeps its code instead.
    EXPECT_TRUE(f->txtCodigo->text().isEmpty());
    Recordset rs;
    ASSERT_TRUE(rs.open(company(), QStringLiteral("SELECT Descricao FROM NavlorNavios")));
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.text(QStringLiteral("Descricao")), QStringLiteral("Dele"));
    // The failed save leaves no log entry.
    EXPECT_TRUE(registosLog().isEmpty());
}

TEST_P(frmTabNaviosTest, HostileInputIsStoredAsTypedWithinEachBoxsLimit)
{
    // A bystander: it is read again at the end to show that none of the inputs changed another
    // row.
    insereNavio(QStringLiteral("00001"), QStringLiteral("Outro"));
    QList<HostileInput> entradas = hostileInputs();
    // A quote ends a text in SQL, % and _ are wildcards in LIKE, and the last one mixes scripts
    // outside Latin.
    entradas += {{"brief quote", QStringLiteral("O'Brien")},
                 {"wildcards", QStringLiteral("50%_off")},
                 {"cyrillic", QStringLiteral("Пётр 船")}};
    ScriptedDialogHost dialogs;
    auto f = abre<frmTabNavios>();
    int n = 1;
    for (const HostileInput &entrada : entradas) {
        SCOPED_TRACE(entrada.name);
        // Counts up before use, so the first input is saved as 00002 and 00001 stays with the
        // bystander.
        ++n;
        comecaNavio(*f, QString::number(n), entrada.text);
        for (QLineEdit *box : {f->txtMorada, f->txtLocal, f->txtComandante, f->txtArmador, f->txtPorto,
                               f->txtCallSign})
            box->setText(entrada.text);
        f->txtObserva->setPlainText(entrada.text);
        f->txtCodPost->setText(QStringLiteral("1000-001"));
        f->cmdGravar->click();
        QCoreApplication::processEvents();

        const QString codigo = EDiv::Zerar(QString::number(n), 5);
        Recordset rs;
        ASSERT_TRUE(rs.open(company(), QStringLiteral("SELECT * FROM NavlorNavios WHERE Codigo = ?"), {codigo}));
        ASSERT_FALSE(rs.isEOF());
        // The single-line boxes hold 50 characters, so a longer text is stored as its first 50.
        // The notes have no such cut and must come back whole.
        const QString at50 = entrada.text.left(50);
        for (const char *coluna : {"Descricao", "Morada", "Local", "Comandante", "Armador", "Porto", "CallSign"})
            EXPECT_EQ(rs.text(QLatin1String(coluna)), at50) << coluna;
        EXPECT_EQ(rs.text(QStringLiteral("Observa")), entrada.text);
        // Closed before the form searches over the same connection.
        rs.close();

        // A search takes the text as a value: the row is found, nothing fails.
        f->cmdPesquisar->click();
        f->optDescricao->click();
        // Searches for the shortened text, since that is what the row holds; the full one could
        // not match a cut description.
        f->txtPesq->setText(at50);
        f->cmdProcurar->click();
        EXPECT_TRUE(codigosDaLista(*f).contains(codigo));
        // Lifts the filter, so the next input starts from the whole list.
        f->cmdRefresh->click();
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    Recordset outro;
    ASSERT_TRUE(outro.open(company(), QStringLiteral("SELECT * FROM NavlorNavios WHERE Codigo = '00001'")));
    ASSERT_FALSE(outro.isEOF());
    EXPECT_EQ(outro.text(QStringLiteral("Descricao")), QStringLiteral("Outro"));
    // An address here would mean that a save had written beyond its own row.
    EXPECT_EQ(outro.text(QStringLiteral("Morada")), QString());
}

TEST_P(frmTabNaviosTest, DoesNoDataWorkWhileTheRightsAreRegistered)
{
    insereNavio(QStringLiteral("00001"), QStringLiteral("Estrela"));
    // The flag has to be set before the form opens, as it is the opening that must skip the data
    // work. It is reset straight after, so the rest of the run sees the normal state.
    Session::instance().blnCriandoAcessos = true;
    auto f = abre<frmTabNavios>();
    Session::instance().blnCriandoAcessos = false;
    // One column is what a QTreeWidget has before anything sets it up.
    EXPECT_EQ(f->lvwLista->columnCount(), 1) << "no columns built";
    EXPECT_EQ(ListView::rowCount(f->lvwLista), 0);
    QStringList restritos;
    // Searches all levels below the form, so buttons inside the frames and hidden panels are found
    // too.
    for (QPushButton *b : f->findChildren<QPushButton *>())
        if (AcessosTabela::isRestrictedButton(b->objectName(), b->text()))
            restritos << b->objectName();
    restritos.sort();
    // The form must have an entry in GatedForms, as the result is used without a check. Both lists
    // are sorted because the order of the child widgets need not match the entry's. A restricted
    // button added to the form must also be added there, or the comparison fails.
    QStringList esperados = GatedForms::find(QStringLiteral("frmTabNavios"))->buttons;
    esperados.sort();
    EXPECT_EQ(restritos, esperados);
}

WK_DB_ENGINES(frmTabNaviosTest);

} // namespace
} // namespace wk
