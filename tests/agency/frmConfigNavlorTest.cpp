/*
 * Drives the agency configuration window with simulated clicks and keys against a company
 * database, then compares its boxes, description labels, messages and the rows of NavlorConfig.
 * Each test starts from the codes SetUp prepares; some also store a row directly, without the
 * window, before opening it. A ScriptedDialogHost answers the messages and dialogs and has to be
 * in place, with its expected messages, before the step that raises them. Opening the window can
 * already be such a step, since stored codes are looked up then.
 */
#include "agency/frmConfigNavlor.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/JanelasRespostas.h"
#include "support/SessionTestEnv.h"
#include "support/HostileInputs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace wk {
namespace {

// The tests match these texts exactly. Management and advance types share one refusal, while
// agency types, which come from another table, have their own.
const QString kIvaRecusado = QStringLiteral("IVA Inexistente ou não pertence ao Movimento");
const QString kTipoRecusado = QStringLiteral("Tipo de Movimento Inexistente ou não pertence a estas condições");
const QString kTipoAgenciaRecusado = QStringLiteral("Tipo de Movimento Inexistente");

class frmConfigNavlorTest : public SessionTestEnv
{
protected:
    void SetUp() override
    {
        // The base class goes first because company() is used right after it. A skip or fatal
        // failure in there only returns from the base SetUp, so it has to be tested for here
        // before the database is touched.
        SessionTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The tests start from no agency configuration and no agency type of a new company.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorConfig")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorTipos")));
        // Beside the new company's sales code 01 and its types FA (D+) and
        // AD (C+): a further sales code, a purchase code, an agency type.
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO TabIva (Codigo, Descricao, CompraVenda) VALUES "
                                                     "('06', 'Taxa Intermédia', 'V'), ('08', 'Compras', 'C')")));
        // The ampersand in the description is deliberate: the label tests expect it to come
        // through unchanged.
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorTipos (Codigo, Descricao, Afecta) VALUES ('R1', 'Receita & Taxas', 'R')")));
    }

    // Opens the window and waits until it is active, because a widget in an inactive window does
    // not report keyboard focus and the focus checks would fail. The wait uses EXPECT_TRUE since a
    // fatal assertion cannot be used in a function that returns a value. Messages raised on
    // opening must be scripted before this call.
    std::unique_ptr<frmConfigNavlor> abre()
    {
        auto form = std::make_unique<frmConfigNavlor>();
        form->show();
        form->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    // Writes a row past the form, so codes are stored without being checked. Utilizador and
    // DataSys are left out, which is how linhas() tells such a row from one the form has saved.
    void guardaLinha(const QString &iva, const QString &gestao, const QString &adianta, const QString &agencia)
    {
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorConfig (TabelaIva, TipoMovGestao, "
                                                     "TipoMovAdianta, TipoMovAgencia) VALUES (?, ?, ?, ?)"),
                                      {iva, gestao, adianta, agencia}));
    }

    // The stored rows: the four codes and the user, one text per row.
    QStringList linhas()
    {
        QStringList todas;
        Recordset rs;
        // Ordering by NumRegisto keeps the list comparable when there is more than one row.
        EXPECT_TRUE(rs.open(company(), QStringLiteral("SELECT * FROM NavlorConfig ORDER BY NumRegisto")));
        while (!rs.isEOF()) {
            QStringList campos;
            for (const char *campo : {"TabelaIva", "TipoMovGestao", "TipoMovAdianta", "TipoMovAgencia", "Utilizador"})
                campos << rs.text(QString::fromLatin1(campo));
            // Only a missing DataSys is reported, since its actual value would differ from run to
            // run. A row from guardaLinha reads "01|FA|AD|R1||<sem DataSys>", with an empty user;
            // one saved by the form reads "06|FA|AD|R1|01".
            if (rs.isNull(QStringLiteral("DataSys")))
                campos << QStringLiteral("<sem DataSys>");
            todas << campos.join(u'|');
            rs.moveNext();
        }
        return todas;
    }

    // Types into the box the way a user does: click, type, then leave it.
    static void escreve(QLineEdit *caixa, const QString &texto, Qt::Key saida)
    {
        QTest::mouseClick(caixa, Qt::LeftButton);
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, saida);
        QApplication::processEvents(); // Enter moves on through a posted Tab
    }
};

TEST_P(frmConfigNavlorTest, LeavingABoxChecksItsCode)
{
    struct Caso
    {
        const char *nome;
        // Pointers to members let the table name a box and its label before a form exists; each
        // case applies them to the form it has just opened.
        QLineEdit *frmConfigNavlor::*caixa;
        QLabel *frmConfigNavlor::*descricao;
        QString escrito;
        Qt::Key saida;
        // The text left in the box afterwards: the normalised code when accepted, empty when
        // refused.
        QString codigo;
        QString descricaoEsperada;
        QString mensagem; // empty: accepted, the focus moves on
    };
    // The refused codes mostly do exist, but on the wrong side. Typing 8 fails although 08 is in
    // TabIva, because its CompraVenda is 'C' where 06 has 'V'. AD and FA are each accepted in one
    // box and refused in the other, which shows that the two boxes filter the same table
    // differently. Only "zz" is absent altogether.
    const Caso casos[] = {
        {"VAT code zero-filled", &frmConfigNavlor::txtIVA, &frmConfigNavlor::lblIVA, "6", Qt::Key_Tab, "06",
         "Taxa Intermédia", {}},
        {"purchase VAT code refused", &frmConfigNavlor::txtIVA, &frmConfigNavlor::lblIVA, "8", Qt::Key_Return, {}, {},
         kIvaRecusado},
        {"management type upper-cased", &frmConfigNavlor::txtTipoGestao, &frmConfigNavlor::lblTipoGestao, "fa",
         Qt::Key_Return, "FA", "Factura", {}},
        {"advance type refused for management", &frmConfigNavlor::txtTipoGestao, &frmConfigNavlor::lblTipoGestao,
         "AD", Qt::Key_Tab, {}, {}, kTipoRecusado},
        {"advance type accepted for advances", &frmConfigNavlor::txtTipoAdianta, &frmConfigNavlor::lblTipoAdianta,
         "ad", Qt::Key_Tab, "AD", "Adiantamento", {}},
        {"management type refused for advances", &frmConfigNavlor::txtTipoAdianta, &frmConfigNavlor::lblTipoAdianta,
         "FA", Qt::Key_Tab, {}, {}, kTipoRecusado},
        {"agency type upper-cased, its ampersand shown", &frmConfigNavlor::txtTipoAgencia,
         &frmConfigNavlor::lblTipoAgencia, "r1", Qt::Key_Return, "R1", "Receita & Taxas", {}},
        {"unknown agency type", &frmConfigNavlor::txtTipoAgencia, &frmConfigNavlor::lblTipoAgencia, "zz",
         Qt::Key_Tab, {}, {}, kTipoAgenciaRecusado},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ScriptedDialogHost dialogs;
        // Scripted before the form opens; cases without a message leave the host expecting none.
        if (!caso.mensagem.isEmpty())
            dialogs.expectMessage(caso.mensagem, MessageAnswer::Ok);
        auto form = abre();
        QLineEdit *caixa = (*form).*caso.caixa;
        escreve(caixa, caso.escrito, caso.saida);
        EXPECT_EQ(caixa->text(), caso.codigo);
        EXPECT_EQ(((*form).*caso.descricao)->text(), caso.descricaoEsperada);
        if (caso.mensagem.isEmpty()) {
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_FALSE(caixa->hasFocus()) << "the focus moved on";
        } else {
            // Fatal, because front() on the next line needs an entry in the list.
            ASSERT_EQ(dialogs.shown().size(), 1);
            EXPECT_EQ(dialogs.shown().front().icon, MessageIcon::Critical);
            EXPECT_TRUE(caixa->hasFocus()) << "the lookup put the focus back";
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    // SetUp emptied the table and no case presses the save button, so a row here could only come
    // from leaving a box.
    EXPECT_TRUE(linhas().isEmpty()) << "leaving a box saves nothing";
}

TEST_P(frmConfigNavlorTest, GoingToAnotherWindowChecksNothingUntilTheBoxIsLeft)
{
    // Two child windows of a workspace, as in the main window.
    ScriptedDialogHost dialogs;
    QMdiArea area;
    // The area takes ownership of both child windows and deletes them with itself, hence the plain
    // new. The host is declared before the area and so outlives the form.
    auto *form = new frmConfigNavlor;
    QMdiSubWindow *moldura = area.addSubWindow(form);
    auto *outra = new QLineEdit;
    QMdiSubWindow *outraMoldura = area.addSubWindow(outra);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    area.setActiveSubWindow(moldura);
    QTest::mouseClick(form->txtTipoGestao, Qt::LeftButton);
    // AD is a type this box refuses, so a check made too early would show itself as a message or
    // an emptied box.
    QTest::keyClicks(form->txtTipoGestao, QStringLiteral("AD"));

    // Focus goes to the other child window here, yet the box has not been left within its own
    // form, so the typed code must stay unchecked.
    area.setActiveSubWindow(outraMoldura);
    ASSERT_TRUE(outra->hasFocus());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(form->txtTipoGestao->text(), QStringLiteral("AD"));

    // Scripted only now, after the switch away has been shown to raise nothing. The single text
    // expected below covers the whole test, so a second check of the same code would fail it.
    dialogs.expectMessage(kTipoRecusado, MessageAnswer::Ok);
    area.setActiveSubWindow(moldura);
    ASSERT_TRUE(form->txtTipoGestao->hasFocus());
    QTest::keyClick(form->txtTipoGestao, Qt::Key_Tab);
    EXPECT_EQ(dialogs.shownTexts(), QStringList{kTipoRecusado});
    EXPECT_TRUE(form->txtTipoGestao->text().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmConfigNavlorTest, AnEmptyTableOpensEmptyAndTheFirstSaveAddsTheRow)
{
    ScriptedDialogHost dialogs;
    auto form = abre();
    for (QLineEdit *caixa : {form->txtIVA, form->txtTipoGestao, form->txtTipoAdianta, form->txtTipoAgencia})
        EXPECT_TRUE(caixa->text().isEmpty());

    // Keyboard only: each box left with Enter, then Enter on "&Gravar".
    escreve(form->txtIVA, QStringLiteral("6"), Qt::Key_Return);
    // Simulated keys go to the widget they are given, focused or not. These fatal focus checks are
    // therefore what proves that Enter moved on to the next box.
    ASSERT_TRUE(form->txtTipoGestao->hasFocus());
    QTest::keyClicks(form->txtTipoGestao, QStringLiteral("fa"));
    QTest::keyClick(form->txtTipoGestao, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(form->txtTipoAdianta->hasFocus());
    QTest::keyClicks(form->txtTipoAdianta, QStringLiteral("ad"));
    QTest::keyClick(form->txtTipoAdianta, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(form->txtTipoAgencia->hasFocus());
    QTest::keyClicks(form->txtTipoAgencia, QStringLiteral("r1"));
    QTest::keyClick(form->txtTipoAgencia, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(form->cmdGravar->hasFocus());
    QTest::keyClick(form->cmdGravar, Qt::Key_Return);
    QApplication::processEvents();

    // The last field is the user, not a VAT code. The absent DataSys marker shows that the save
    // filled in the date as well.
    EXPECT_EQ(linhas(), (QStringList{"06|FA|AD|R1|01"}));
    EXPECT_TRUE(form->cmdFechar->hasFocus());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmConfigNavlorTest, OpeningShowsTheStoredCodesAndDropsOnesNoLongerValid)
{
    // Stored before the form opens, because the form reads the row while opening.
    guardaLinha(QStringLiteral("01"), QStringLiteral("FA"), QStringLiteral("AD"), QStringLiteral("R1"));
    {
        ScriptedDialogHost dialogs;
        auto form = abre();
        EXPECT_EQ(form->txtIVA->text(), QStringLiteral("01"));
        // The row holds codes only, so the descriptions show that each code was looked up on
        // opening.
        EXPECT_EQ(form->lblIVA->text(), QStringLiteral("Taxa Normal"));
        EXPECT_EQ(form->lblTipoGestao->text(), QStringLiteral("Factura"));
        EXPECT_EQ(form->lblTipoAdianta->text(), QStringLiteral("Adiantamento"));
        EXPECT_EQ(form->lblTipoAgencia->text(), QStringLiteral("Receita & Taxas"));
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }

    // The management type deleted since: its lookup says so and empties the
    // box; the stored row stays until the next save, which stores "".
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM TabTipoMov WHERE Codigo = 'FA'")));
    ScriptedDialogHost dialogs;
    // Has to precede abre(): the lookup that refuses FA runs during opening, not when a box is
    // left.
    dialogs.expectMessage(kTipoRecusado, MessageAnswer::Ok);
    auto form = abre();
    EXPECT_TRUE(form->txtTipoGestao->text().isEmpty());
    EXPECT_EQ(form->txtTipoAdianta->text(), QStringLiteral("AD"));
    // Unchanged from what guardaLinha wrote, including the missing user and date, so opening the
    // form has written nothing back.
    EXPECT_EQ(linhas(), (QStringList{"01|FA|AD|R1||<sem DataSys>"}));
    QTest::mouseClick(form->cmdGravar, Qt::LeftButton);
    // Still one row: the save replaced the stored codes rather than adding a second set. The
    // management code is now empty, and user and date are filled in.
    EXPECT_EQ(linhas(), (QStringList{"01||AD|R1|01"}));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmConfigNavlorTest, FourEmptyBoxesSaveFourEmptyCodes)
{
    guardaLinha(QStringLiteral("01"), QStringLiteral("FA"), QStringLiteral("AD"), QStringLiteral("R1"));
    ScriptedDialogHost dialogs;
    auto form = abre();
    // Cleared from code rather than by typing, after the stored codes have been loaded.
    for (QLineEdit *caixa : {form->txtIVA, form->txtTipoGestao, form->txtTipoAdianta, form->txtTipoAgencia})
        caixa->clear();
    QTest::mouseClick(form->cmdGravar, Qt::LeftButton);
    // Four empty codes followed by the user; empty boxes are neither refused nor do they keep the
    // old values.
    EXPECT_EQ(linhas(), (QStringList{"||||01"}));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmConfigNavlorTest, TheBrowseButtonFillsBoxAndDescription)
{
    ScriptedDialogHost dialogs;
    // Registered before the click, because the lookup dialog runs inside that click. The cast is
    // tested with an if as well as EXPECT_NE, since the lambda returns a value and cannot stop
    // with a fatal assertion. SetUp left R1 as the only agency type, so the first row is known.
    dialogs.onDialog([](QDialog &d) {
        auto *w = qobject_cast<WPesquisaNOVA *>(&d);
        EXPECT_NE(w, nullptr);
        if (w)
            QTest::mouseClick(w->Selecionar, Qt::LeftButton); // the first (only) row
        return d.result();
    });
    auto form = abre();
    QTest::mouseClick(form->cmdTipoAgencia, Qt::LeftButton);
    EXPECT_EQ(form->txtTipoAgencia->text(), QStringLiteral("R1"));
    EXPECT_EQ(form->lblTipoAgencia->text(), QStringLiteral("Receita & Taxas"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmConfigNavlorTest, NothingIsReadWhileTheAccessRightsAreRegistered)
{
    // SetUp adds none of these codes, so reading the row would give itself away through filled
    // boxes or refusal messages.
    guardaLinha(QStringLiteral("99"), QStringLiteral("XX"), QStringLiteral("YY"), QStringLiteral("ZZ"));
    ScriptedDialogHost dialogs; // any message would be a failure
    // The flag lives in the shared session and would affect later tests, so it is set just for the
    // opening. Nothing in abre() returns early on a failed check, so the reset below is reached.
    Session::instance().blnCriandoAcessos = true;
    auto form = abre();
    Session::instance().blnCriandoAcessos = false;
    for (QLineEdit *caixa : {form->txtIVA, form->txtTipoGestao, form->txtTipoAdianta, form->txtTipoAgencia})
        EXPECT_TRUE(caixa->text().isEmpty());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmConfigNavlorTest, AFailedSaveSaysWhyAndKeepsTheBoxes)
{
    ScriptedDialogHost dialogs;
    // No text is given here; the message is examined by esperaErroGravacao after the save.
    dialogs.expectMessage(MessageAnswer::Ok);
    auto form = abre();
    escreve(form->txtIVA, QStringLiteral("6"), Qt::Key_Tab);
    // Dropped only after the form has opened and the VAT code has been accepted, so that the save
    // is the step that fails.
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE NavlorConfig")));
    QTest::mouseClick(form->cmdGravar, Qt::LeftButton);
    test::esperaErroGravacao(dialogs);
    // A fatal failure inside the helper returns from the helper alone, so the test has to stop
    // itself.
    if (HasFatalFailure())
        return;
    // The box keeps the normalised "06", not the typed "6", and the window stays open so that the
    // user can try again.
    EXPECT_EQ(form->txtIVA->text(), QStringLiteral("06"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmConfigNavlorTest, HostileTextsAreStoredAsTypedWithinTheBoxLimit)
{
    for (const HostileInput &entrada : hostileInputs()) {
        SCOPED_TRACE(entrada.name);
        // Emptied for each input, so that linhas() returns just the row saved in this round.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorConfig")));
        ScriptedDialogHost dialogs;
        auto form = abre();
        // With the focus on a button, no box is left when the save button is clicked. The texts,
        // which would not pass as codes, therefore reach the save without a lookup refusing and
        // emptying them.
        form->cmdFechar->setFocus();
        for (QLineEdit *caixa : {form->txtIVA, form->txtTipoGestao, form->txtTipoAdianta, form->txtTipoAgencia})
            caixa->setText(entrada.text);
        QTest::mouseClick(form->cmdGravar, Qt::LeftButton);
        // The boxes cut longer texts at 50 characters: an input of 60 is stored as its first 50, a
        // shorter one whole. An input containing the separator still compares correctly, because
        // both sides are joined in the same way.
        const QString guardado = entrada.text.left(50);
        EXPECT_EQ(linhas(), (QStringList{QStringList{guardado, guardado, guardado, guardado, "01"}.join(u'|')}));
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

// TEST_P only defines the tests; they run once the suite is instantiated with parameters, which is
// left to this macro. It must name the fixture the tests use.
WK_DB_ENGINES(frmConfigNavlorTest);

} // namespace
} // namespace wk
