// The movement-types editor, driven as the user drives it, on both engines.
#include "NavlorTiposTestEnv.h"

#include "agency/AgencyForms.h"
#include "agency/frmTiposNavlor.h"
#include "common/SelOpta.h"
#include "common/frmPassword.h"
#include "data/ListView.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "session/AcessosTabela.h"
#include "session/GatedForms.h"
#include "session/InstallationSettings.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace wk {
namespace {

// These texts are compared character for character, spacing included. The caption is checked twice
// over: as the window title and as the last part of each expected log entry, so renaming the
// form's title breaks the log checks too.
const QString kCaption = QStringLiteral("Tabela de Tipos de Movimento");
const QString kExistente = QStringLiteral(" A T E N Ç Ã O !    Registo já existente.");
const QString kLayoutRecusado = QStringLiteral("Tipo de Documento inexistente ou não se aplica a esta situação");

// Tests insert their rows, open the form, work its widgets and then read the stored row and the
// log back from the database. Dialog answers are queued before the action that raises the dialog,
// and each test that scripts dialogs declares the host before the form, so the form is destroyed
// first.
class frmTiposNavlorTest : public NavlorTiposTestEnv
{
protected:
    void SetUp() override
    {
        NavlorTiposTestEnv::SetUp();
        // A service code left in this section would let the signature box be unlocked, so tests
        // start without one. A fatal failure here makes GoogleTest skip the test body, while
        // TearDown still runs.
        ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kProgramArea, InstallationSettings::kSection));
    }
    void TearDown() override
    {
        // Drops any service code the test set, so that it does not reach the next one. The result
        // is not asserted, and the base teardown follows either way.
        SettingsStore::removeSection(SettingsStore::kProgramArea, InstallationSettings::kSection);
        NavlorTiposTestEnv::TearDown();
    }

    // Starts an addition and types the code, leaving its box.
    static void comecaTipo(frmTiposNavlor &f, const QString &codigo)
    {
        f.cmdAdicionar->click();
        QCoreApplication::processEvents();
        f.txtCodigo->setFocus();
        // Real key events, so whatever the box does for each key takes part. The test that needs
        // an apostrophe kept sets the text directly instead.
        QTest::keyClicks(f.txtCodigo, codigo);
        sai(f.txtCodigo);
    }
    // Types a box's text and leaves it.
    static void escreve(QLineEdit *box, const QString &texto)
    {
        box->setFocus();
        // Typed keys are inserted into what the box already holds, hence the clearing. With an
        // empty text the box is just emptied and left, which is how the cases without a number or
        // a layout are run.
        box->clear();
        QTest::keyClicks(box, texto);
        sai(box);
    }
    static void grava(frmTiposNavlor &f)
    {
        f.cmdGravar->click();
        QCoreApplication::processEvents();
    }
    // Alt+=, the service button's access key, in the form made active again
    // (the prompt took the activation); returns once the button's click
    // (animated by its access key) has run.
    static void altIgual(frmTiposNavlor &f)
    {
        // A window remembers its focus child even while it is inactive, so it is read before the
        // activation and given the focus again afterwards. It is null when no child has had the
        // focus, and then the key goes to the form itself.
        QWidget *foco = f.focusWidget();
        f.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&f));
        if (foco)
            foco->setFocus();
        QTest::keyClick(foco ? foco : &f, Qt::Key_Equal, Qt::AltModifier);
        // The button stays down until its animated click releases it. If the key never reached the
        // button, the wait ends at once without an error, so callers must check the effect
        // themselves.
        EXPECT_TRUE(QTest::qWaitFor([&f] { return !f.ControloSaft->isDown(); }, 5000));
        QCoreApplication::processEvents();
    }
    // Answers the service prompt with `resposta` ("&Validar Password"), or
    // closes it with "&Fechar" when `resposta` is null; keeps its message.
    static void respondeServico(ScriptedDialogHost &dialogs, const QString &resposta, QString *mensagem)
    {
        // The answer is copied into the handler, but the message is written through a pointer, so
        // the caller's string must live until the dialog has run. The cast takes for granted that
        // the next dialog is the password form.
        dialogs.onDialog([resposta, mensagem](QDialog &d) {
            auto &prompt = static_cast<frmPassword &>(d);
            *mensagem = prompt.lblMensagem->text();
            prompt.txtPassword->setText(resposta);
            // Null and empty differ here: only a null string presses the close button. A blank
            // answer such as a single space is still submitted for validation.
            QTest::mouseClick(resposta.isNull() ? prompt.cmdFechar : prompt.cmdValidar, Qt::LeftButton);
            return d.result();
        });
    }
};

TEST_P(frmTiposNavlorTest, OpensOnTheListWithTheRecordPagesControls)
{
    // The arguments are code, description, account effect, cash effect, last number, layout and
    // signature mode.
    insereTipo(QStringLiteral("R1"), QStringLiteral("Receitas"), QStringLiteral("R"), QStringLiteral("R+"),
               QStringLiteral("00000001"), QString(), 0);
    auto f = abre<frmTiposNavlor>();
    EXPECT_EQ(f->objectName(), QStringLiteral("frmTiposNavlor"));
    EXPECT_EQ(f->windowTitle(), kCaption);
    EXPECT_EQ(f->SSTab->currentIndex(), 0);
    EXPECT_EQ(ListView::rowCount(f->lvwLista), 1);
    EXPECT_EQ(f->txtCodigo->maxLength(), 3);
    EXPECT_TRUE(f->txtCodigo->alignment() & Qt::AlignHCenter);
    EXPECT_EQ(f->txtDescricao->maxLength(), 30);
    EXPECT_EQ(f->txtUltNumero->maxLength(), 8);
    EXPECT_EQ(f->txtPapel->maxLength(), 2);
    // A list is written as key:text pairs, each ended by a semicolon. Chave() gives the key, such
    // as R, while the combo box shows the text, such as Receita.
    EXPECT_EQ(f->eselAfecta->Lista(), QStringLiteral("R:Receita;D:Despesa;"));
    EXPECT_EQ(f->eselAfectaCaixa->Lista(), QStringLiteral("NA:Não Afecta;R+:Soma Recebimentos;P+:Soma Pagamentos;"));
    EXPECT_EQ(f->chkControloHash->text(), QStringLiteral("Gerar Assinatura nos Movimentos.  (Portaria n.º 363/2010)"));
    EXPECT_EQ(f->ControloSaft->text(), QStringLiteral("Controlo de SAFT &="));
    EXPECT_TRUE(f->ControloSaft->font().bold());
    // Never seen: it lies below the form's visible area.
    EXPECT_GE(f->ControloSaft->y(), f->height());
    EXPECT_TRUE(f->ControloSaft->isVisible()) << "its access key works only on a visible button";
}

TEST_P(frmTiposNavlorTest, AddsTypesWithTheCodeUpperCasedTheDefaultEffectsAndTheLastNumberPadded)
{
    struct Caso
    {
        // The name goes into the trace, so a failure says which case it came from. The guarded
        // values are expected both in the box after leaving it and in the stored row.
        const char *nome;
        QString codigo, ultNumero;
        bool assinar;
        QString codigoGuardado, ultGuardado, controloHash;
    };
    // The last number is filled with zeros on the left up to eight characters, whatever it holds:
    // 123 becomes 00000123, 12a becomes 0000012a, and an empty box becomes eight zeros. The code
    // is only put in upper case, so 5 stays 5.
    const Caso casos[] = {
        {"lower case, three digits, box clear", QStringLiteral("r1"), QStringLiteral("123"), false,
         QStringLiteral("R1"), QStringLiteral("00000123"), QStringLiteral("0")},
        {"one digit never padded, no number, box ticked", QStringLiteral("5"), QString(), true, QStringLiteral("5"),
         QStringLiteral("00000000"), QStringLiteral("1")},
        {"a letter is not refused", QStringLiteral("xyz"), QStringLiteral("12a"), false, QStringLiteral("XYZ"),
         QStringLiteral("0000012a"), QStringLiteral("0")},
    };
    ScriptedDialogHost dialogs;
    auto f = abre<frmTiposNavlor>();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // One form serves all the cases, so the checks after this click also prove that a new
        // addition starts afresh: the third case must find the signature box clear although the
        // second one ticked it.
        f->cmdAdicionar->click();
        QCoreApplication::processEvents();
        EXPECT_TRUE(f->txtCodigo->text().isEmpty()) << "no code is proposed";
        EXPECT_EQ(f->lblControlo->text(), QStringLiteral("N"));
        EXPECT_TRUE(f->eselAfecta->isEnabled());
        EXPECT_TRUE(f->eselAfectaCaixa->isEnabled());
        EXPECT_EQ(f->eselAfecta->Chave(), QStringLiteral("R"));
        EXPECT_EQ(f->eselAfecta->Combo1->currentText(), QStringLiteral("Receita"));
        EXPECT_EQ(f->eselAfectaCaixa->Chave(), QStringLiteral("R+"));
        EXPECT_EQ(f->eselAfectaCaixa->Combo1->currentText(), QStringLiteral("Soma Recebimentos"));
        EXPECT_TRUE(f->chkControloHash->isEnabled());
        EXPECT_EQ(f->chkControloHash->checkState(), Qt::Unchecked);

        f->txtCodigo->setFocus();
        QTest::keyClicks(f->txtCodigo, caso.codigo);
        sai(f->txtCodigo);
        EXPECT_EQ(f->txtCodigo->text(), caso.codigoGuardado);
        EXPECT_TRUE(f->txtDescricao->hasFocus());
        QTest::keyClicks(f->txtDescricao, QStringLiteral("Tipo ") + caso.codigo);
        escreve(f->txtUltNumero, caso.ultNumero);
        EXPECT_EQ(f->txtUltNumero->text(), caso.ultGuardado);
        if (caso.assinar)
            f->chkControloHash->click();
        grava(*f);
        // The row reads code, description, account effect, cash effect, last number, layout,
        // notes, a value of 01 that no test types, and signature mode. Other tests rely on these
        // positions: index 5 for the layout and the last one for the signature mode.
        EXPECT_EQ(tipo(caso.codigoGuardado),
                  (QStringList{caso.codigoGuardado, QStringLiteral("Tipo ") + caso.codigo, "R", "R+", caso.ultGuardado,
                               "", "", "01", caso.controloHash}));
        // Only the code is put in upper case. For r1 the entry holds R1 as the code but "Tipo r1"
        // as the description.
        EXPECT_EQ(log().last(), QStringLiteral("TB|N|%1|Tipo %2|%3").arg(caso.codigoGuardado, caso.codigo, kCaption));
        EXPECT_EQ(f->SSTab->currentIndex(), 0);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
}

TEST_P(frmTiposNavlorTest, AnExistingCodeIsReportedAndTheBoxEmptiedWithoutAProposal)
{
    insereTipo(QStringLiteral("R1"), QStringLiteral("Receitas"), QStringLiteral("R"), QStringLiteral("R+"),
               QStringLiteral("00000001"), QString(), 0);
    ScriptedDialogHost dialogs;
    // Queued before the code is typed, because the message comes up while the code box is being
    // left, not at saving.
    dialogs.expectMessage(kExistente, MessageAnswer::Ok);
    auto f = abre<frmTiposNavlor>();
    comecaTipo(*f, QStringLiteral("r1"));
    EXPECT_EQ(dialogs.shownTexts(), QStringList{kExistente});
    EXPECT_EQ(dialogs.shown().constFirst().icon, MessageIcon::Critical);
    EXPECT_TRUE(f->txtCodigo->text().isEmpty());
    EXPECT_TRUE(f->txtDescricao->hasFocus()) << "the focus goes where the user sent it";

    // Saving now stops at the empty code, without a message.
    f->txtDescricao->setText(QStringLiteral("Outra"));
    grava(*f);
    EXPECT_TRUE(f->txtCodigo->hasFocus());
    EXPECT_EQ(f->SSTab->currentIndex(), 1);
    // The refused save must leave the table as it was, with the record page still open.
    EXPECT_EQ(codigos(QStringLiteral("NavlorTipos")), QStringList{QStringLiteral("R1")});

    // The same addition goes on with another code, so neither the duplicate nor the refused save
    // ends it. The single message counted below also shows that the empty code raised none.
    escreve(f->txtCodigo, QStringLiteral("r2"));
    grava(*f);
    EXPECT_EQ(codigos(QStringLiteral("NavlorTipos")), (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmTiposNavlorTest, AlteringFixesTheEffectsShowsTheSignatureModeAndStoresALowerNumber)
{
    struct Caso
    {
        const char *nome;
        QString afecta, afectaCaixa;
        QVariant controloHash;
        QString chaveAfecta, chaveCaixa;
        Qt::CheckState estado;
        QString guardado;
    };
    // Stored values are normalised on loading. Lower-case d and r+ find their entries D and R+. A
    // key missing from a list falls back to that list's first entry, so X gives R and an empty key
    // gives NA. Modes 0, 1 and 2 are the three check states; 7 is none of them, so the box shows
    // clear and the save writes 0.
    const Caso casos[] = {
        {"clear", QStringLiteral("D"), QStringLiteral("P+"), 0, QStringLiteral("D"), QStringLiteral("P+"),
         Qt::Unchecked, QStringLiteral("0")},
        {"ticked", QStringLiteral("R"), QStringLiteral("NA"), 1, QStringLiteral("R"), QStringLiteral("NA"),
         Qt::Checked, QStringLiteral("1")},
        {"greyed", QStringLiteral("d"), QStringLiteral("r+"), 2, QStringLiteral("D"), QStringLiteral("R+"),
         Qt::PartiallyChecked, QStringLiteral("2")},
        {"mode 7, keys not in the lists", QStringLiteral("X"), QString(), 7, QStringLiteral("R"),
         QStringLiteral("NA"), Qt::Unchecked, QStringLiteral("0")},
    };
    ScriptedDialogHost dialogs;
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Rows from earlier rounds stay in the table, so each case needs a code of its own: T1 to
        // T4, within the three characters the box takes.
        const QString codigo = QStringLiteral("T") + QString::number(++n);
        insereTipo(codigo, caso.nome, caso.afecta, caso.afectaCaixa, QStringLiteral("00000050"), QStringLiteral("01"),
                   caso.controloHash);
        auto f = abre<frmTiposNavlor>();
        altera(*f, codigo);
        EXPECT_EQ(f->lblControlo->text(), QStringLiteral("A"));
        EXPECT_EQ(f->txtCodigo->text(), codigo);
        EXPECT_FALSE(f->txtCodigo->isEnabled());
        EXPECT_EQ(f->eselAfecta->Chave(), caso.chaveAfecta);
        EXPECT_EQ(f->eselAfectaCaixa->Chave(), caso.chaveCaixa);
        EXPECT_FALSE(f->eselAfecta->isEnabled());
        EXPECT_FALSE(f->eselAfectaCaixa->isEnabled());
        EXPECT_EQ(f->chkControloHash->checkState(), caso.estado);
        EXPECT_FALSE(f->chkControloHash->isEnabled());
        EXPECT_EQ(f->txtUltNumero->text(), QStringLiteral("00000050"));
        EXPECT_EQ(f->txtPapel->text(), QStringLiteral("01"));
        EXPECT_EQ(f->lblPapel->text(), QStringLiteral("Nota de Despesa"));
        EXPECT_EQ(f->txtObserva->toPlainText(), QStringLiteral("Notas de ") + codigo);
        EXPECT_TRUE(f->txtDescricao->hasFocus());

        // The number goes down from 00000050 to 00000007. The form pads it and stores it without
        // objecting, as the check for shown dialogs at the end confirms.
        escreve(f->txtUltNumero, QStringLiteral("7"));
        grava(*f);
        // The effects are expected as the form showed them, not as they were inserted: saving the
        // last case replaces X with R and the empty cash effect with NA, even though both boxes
        // were disabled.
        EXPECT_EQ(tipo(codigo), (QStringList{codigo, caso.nome, caso.chaveAfecta, caso.chaveCaixa, "00000007", "01",
                                             "Notas de " + codigo, "01", caso.guardado}));
        EXPECT_EQ(log().last(), QStringLiteral("TB|A|%1|%2|%3").arg(codigo, caso.nome, kCaption));
    }
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
}

TEST_P(frmTiposNavlorTest, WithoutAServiceCodeSetNoAnswerUnlocksTheSignatureBox)
{
    insereTipo(QStringLiteral("R1"), QStringLiteral("Receitas"), QStringLiteral("R"), QStringLiteral("R+"),
               QStringLiteral("00000001"), QString(), 0);
    ScriptedDialogHost dialogs;
    QString mensagem;
    auto f = abre<frmTiposNavlor>();
    altera(*f, QStringLiteral("R1"));
    // Neither a plausible code nor a single space may pass while none is set. The space is not
    // null, so it is submitted rather than closing the prompt.
    for (const QString &resposta : {QStringLiteral("LuaCheiaAlta"), QString(u' ')}) {
        SCOPED_TRACE(resposta.toStdString());
        respondeServico(dialogs, resposta, &mensagem);
        altIgual(*f);
        EXPECT_EQ(dialogs.pendingDialogs(), 0) << "the prompt was shown";
        // The string keeps its value from the previous round, so this check means something only
        // together with the one above, which shows that the prompt came up again.
        EXPECT_EQ(mensagem, QStringLiteral("Indique a Password de Acesso"));
        EXPECT_FALSE(f->chkControloHash->isEnabled());
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
}

TEST_P(frmTiposNavlorTest, TheServiceCodeUnlocksTheSignatureBoxAndIsAskedOnceAnOpening)
{
    insereTipo(QStringLiteral("R1"), QStringLiteral("Receitas"), QStringLiteral("R"), QStringLiteral("R+"),
               QStringLiteral("00000001"), QString(), 0);
    // The code the installer set.
    ASSERT_TRUE(InstallationSettings::setCodigoServico(QStringLiteral("LuaCheiaAlta")));
    ScriptedDialogHost dialogs;
    QString mensagem;
    {
        auto f = abre<frmTiposNavlor>();
        int premido = 0;
        // On the list page the press changes nothing that can be seen, so the clicks are counted.
        // Without the count, a key that never reached the button would pass as well.
        QObject::connect(f->ControloSaft, &QPushButton::clicked, [&premido] { ++premido; });
        // On the list page Alt+= presses the button, which does nothing.
        f->lvwLista->setFocus();
        altIgual(*f);
        EXPECT_EQ(premido, 1);
        EXPECT_FALSE(f->chkControloHash->isEnabled());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << "no prompt on the list page";

        altera(*f, QStringLiteral("R1"));
        ASSERT_FALSE(f->chkControloHash->isEnabled());
        // A wrong answer (the case counts), then "&Fechar": the box stays
        // disabled and each Alt+= asks again.
        for (const QString &resposta : {QStringLiteral("luacheiaalta"), QString()}) {
            SCOPED_TRACE(resposta.toStdString());
            respondeServico(dialogs, resposta, &mensagem);
            altIgual(*f);
            EXPECT_EQ(dialogs.pendingDialogs(), 0) << "the prompt was shown";
            EXPECT_EQ(mensagem, QStringLiteral("Indique a Password de Acesso"));
            EXPECT_FALSE(f->chkControloHash->isEnabled());
        }
        respondeServico(dialogs, QStringLiteral("LuaCheiaAlta"), &mensagem);
        altIgual(*f);
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_TRUE(f->chkControloHash->isEnabled());

        // Again in the same opening: no prompt.
        f->cmdCancelar->click();
        // Unlocking lasts for one record: the box is disabled again on the next alteration. The
        // accepted answer lasts for the whole opening, so the next Alt+= enables the box with no
        // answer queued.
        altera(*f, QStringLiteral("R1"));
        EXPECT_FALSE(f->chkControloHash->isEnabled());
        altIgual(*f);
        EXPECT_TRUE(f->chkControloHash->isEnabled());
        // Unlocking writes nothing; the next save writes the box.
        EXPECT_EQ(tipo(QStringLiteral("R1")).last(), QStringLiteral("0"));
        // The stored mode was 0, so one click ticks the box and the save must write 1.
        f->chkControloHash->click();
        grava(*f);
        EXPECT_EQ(tipo(QStringLiteral("R1")).last(), QStringLiteral("1"));
        EXPECT_EQ(log().last(), QStringLiteral("TB|A|R1|Receitas|") + kCaption);
    }
    // Processing events by hand does not deliver deferred deletions at this level. Sending them
    // explicitly destroys whatever the first opening left for later, before the second form is
    // made.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A new code set by the installer, in a new opening, which asks again;
    // the code set before no longer opens.
    ASSERT_TRUE(InstallationSettings::setCodigoServico(QStringLiteral("Lua Nova'50%")));
    auto f = abre<frmTiposNavlor>();
    altera(*f, QStringLiteral("R1"));
    // The old code is tried first. Its refusal shows both that the current setting is the one
    // compared and that the first opening's acceptance was not carried over.
    respondeServico(dialogs, QStringLiteral("LuaCheiaAlta"), &mensagem);
    altIgual(*f);
    EXPECT_FALSE(f->chkControloHash->isEnabled());
    respondeServico(dialogs, QStringLiteral("Lua Nova'50%"), &mensagem);
    altIgual(*f);
    EXPECT_TRUE(f->chkControloHash->isEnabled());
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
}

TEST_P(frmTiposNavlorTest, TheLayoutMustBeOneOfTheShipLedger)
{
    struct Caso
    {
        const char *nome;
        QString tecleado, caixa, rotulo;
        bool recusado;
    };
    // The order matters, as one box is reused: the refused 03 follows the accepted 01, so the
    // label must lose its earlier text. An empty layout is allowed and raises no message.
    const Caso casos[] = {
        {"padded to two", QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("Nota de Despesa"), false},
        {"another table's layout", QStringLiteral("03"), QString(), QString(), true},
        {"unknown", QStringLiteral("9"), QString(), QString(), true},
        {"empty", QString(), QString(), QString(), false},
    };
    ScriptedDialogHost dialogs;
    auto f = abre<frmTiposNavlor>();
    comecaTipo(*f, QStringLiteral("P"));
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (caso.recusado)
            dialogs.expectMessage(kLayoutRecusado, MessageAnswer::Ok);
        escreve(f->txtPapel, caso.tecleado);
        EXPECT_EQ(f->txtPapel->text(), caso.caixa);
        EXPECT_EQ(f->lblPapel->text(), caso.rotulo);
        // Zero pending means that the queued refusal was really shown. In the cases that expect
        // none, a stray message would turn up among the failures checked at the end.
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        if (caso.recusado) {
            // A refused layout keeps the focus in its box, unlike an existing code, which lets the
            // focus move on.
            EXPECT_TRUE(f->txtPapel->hasFocus());
        }
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmTiposNavlorTest, AlteringATypeWhoseLayoutIsGoneReportsItAndSavesNoLayout)
{
    insereTipo(QStringLiteral("G"), QStringLiteral("Sem papel"), QStringLiteral("D"), QStringLiteral("NA"),
               QStringLiteral("00000003"), QStringLiteral("02"), 1);
    insereTipo(QStringLiteral("H"), QStringLiteral("Papel mudado"), QStringLiteral("D"), QStringLiteral("NA"),
               QStringLiteral("00000004"), QStringLiteral("01"), 1);
    // Two ways for a layout to stop applying: G's is deleted outright, while H's still exists but
    // now belongs to another table. Both must end in the same message and an empty box.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM PDocumentos WHERE Codigo = '02'")));
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE PDocumentos SET MainTable = 'MovGeneros' WHERE Codigo = '01'")));
    ScriptedDialogHost dialogs;
    auto f = abre<frmTiposNavlor>();
    for (const QString &codigo : {QStringLiteral("G"), QStringLiteral("H")}) {
        SCOPED_TRACE(codigo.toStdString());
        // Here the message comes from loading the record, before the user has touched the layout
        // box.
        dialogs.expectMessage(kLayoutRecusado, MessageAnswer::Ok);
        altera(*f, codigo);
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_EQ(f->SSTab->currentIndex(), 1);
        EXPECT_TRUE(f->txtPapel->text().isEmpty());
        EXPECT_TRUE(f->lblPapel->text().isEmpty());
        grava(*f);
        // An empty and a null QString compare equal, so this accepts either form of no layout. The
        // signature mode must survive the same save.
        EXPECT_EQ(tipo(codigo).at(5), QString());
        EXPECT_EQ(tipo(codigo).last(), QStringLiteral("1"));
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmTiposNavlorTest, EnterMovesThroughTheRecordPageFromTheCodeToTheSaveButton)
{
    ScriptedDialogHost dialogs;
    auto f = abre<frmTiposNavlor>();
    comecaTipo(*f, QStringLiteral("E"));
    // The code box was left with Enter; go on through every control.
    const QList<QWidget *> ordem{f->txtDescricao, f->eselAfecta->Combo1, f->eselAfectaCaixa->Combo1, f->txtUltNumero,
                                 f->txtPapel,     f->cmdPapel,           f->txtObserva,               f->chkControloHash,
                                 f->cmdGravar};
    for (QWidget *esperado : ordem) {
        SCOPED_TRACE(esperado->objectName().toStdString());
        // Fatal on purpose: once the focus is in the wrong place, each later key would go to a
        // widget other than the one holding the focus, and the remaining steps would say nothing.
        ASSERT_EQ(QApplication::focusWidget(), esperado)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "-");
        if (esperado == f->txtObserva)
            QTest::keyClicks(f->txtObserva, QStringLiteral("abc"));
        if (esperado == f->cmdPapel) {
            QTest::keyClick(esperado, Qt::Key_Tab); // Enter would press it
        } else {
            QTest::keyClick(esperado, Qt::Key_Return);
        }
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(f->txtObserva->toPlainText(), QStringLiteral("abc")) << "no new line in the notes";
    EXPECT_EQ(f->chkControloHash->checkState(), Qt::Unchecked) << "Enter does not tick the signature box";
    // Passing through the empty number box is enough to fill it with zeros.
    EXPECT_EQ(f->txtUltNumero->text(), QStringLiteral("00000000"));
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
}

TEST_P(frmTiposNavlorTest, SearchesTheCodeAsTypedAndDeletesAUsedTypeWithItsLogEntry)
{
    insereTipo(QStringLiteral("1"), QStringLiteral("Um"), QStringLiteral("R"), QStringLiteral("NA"), QString(),
               QString(), 0);
    // The second code tells an exact search from the others: padding 1 to three digits would find
    // 001 instead, and a partial match would find both rows.
    insereTipo(QStringLiteral("001"), QStringLiteral("Zero zero um"), QStringLiteral("R"), QStringLiteral("NA"),
               QString(), QString(), 0);
    // A movement that uses type 1, to show that being in use does not stop the deletion.
    ASSERT_TRUE(company().execute(
        QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano) VALUES ('00001', '1', '00000001', '2026')")));
    auto f = abre<frmTiposNavlor>();
    f->cmdPesquisar->click();
    f->txtPesq->setText(QStringLiteral("1"));
    f->cmdProcurar->click();
    QCoreApplication::processEvents();
    ASSERT_EQ(ListView::rowCount(f->lvwLista), 1);
    EXPECT_EQ(ListView::row(f->lvwLista, 0)->text(1), QStringLiteral("1"));

    // The deletion is confirmed by a button of the form itself, not by a dialog, so this test
    // scripts none. It acts on the one row the search left, without selecting it first.
    f->cmdEliminar->click();
    f->cmdSim->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(codigos(QStringLiteral("NavlorTipos")), QStringList{QStringLiteral("001")});
    // The whole log is compared, so the search must not have written an entry.
    EXPECT_EQ(log(), QStringList{QStringLiteral("TB|E|1|Um|") + kCaption});
}

TEST_P(frmTiposNavlorTest, HostileInputIsStoredAsTypedWithinEachBoxsLimit)
{
    insereTipo(QStringLiteral("ZZ"), QStringLiteral("Intacto"), QStringLiteral("D"), QStringLiteral("NA"),
               QStringLiteral("00000009"), QStringLiteral("01"), 1);
    // A bystander row, compared again at the end: a statement that reached beyond its own code
    // would change or remove it.
    const QStringList intacto = tipo(QStringLiteral("ZZ"));
    QList<HostileInput> entradas = hostileInputs();
    entradas += {{"brief quote", QStringLiteral("O'Brien")},
                 {"wildcards", QStringLiteral("50%_off")},
                 {"cyrillic", QStringLiteral("Пётр 船")}};
    ScriptedDialogHost dialogs;
    auto f = abre<frmTiposNavlor>();
    for (const HostileInput &entrada : entradas) {
        SCOPED_TRACE(entrada.name);
        f->cmdAdicionar->click();
        QCoreApplication::processEvents();
        // Pasted: a typed apostrophe would become a grave accent.
        f->txtCodigo->setFocus();
        f->txtCodigo->setText(entrada.text);
        sai(f->txtCodigo);
        // Cut first and put in upper case afterwards, since upper-casing can lengthen a text.
        // O'Brien gives O'B.
        const QString codigo = entrada.text.left(3).toUpper();
        EXPECT_EQ(f->txtCodigo->text(), codigo);
        f->txtDescricao->setText(entrada.text);
        f->txtUltNumero->setFocus();
        f->txtUltNumero->setText(entrada.text);
        sai(f->txtUltNumero);
        // No layout has such a code.
        dialogs.expectMessage(kLayoutRecusado, MessageAnswer::Ok);
        f->txtPapel->setFocus();
        f->txtPapel->setText(entrada.text);
        sai(f->txtPapel);
        f->txtObserva->setPlainText(entrada.text);
        grava(*f);
        // Cut to eight, then trimmed, then padded, in that order. The seven characters of 50%_off
        // become 050%_off.
        const QString ultNumero = entrada.text.left(8).trimmed().rightJustified(8, u'0');
        // The description is cut to its thirty characters while the notes are kept whole. The
        // layout is empty because the refusal cleared its box.
        EXPECT_EQ(tipo(codigo), (QStringList{codigo, entrada.text.left(30), "R", "R+", ultNumero, "", entrada.text,
                                             "01", "0"}));
        // The three values are put in by a single call, which replaces the markers in one pass, so
        // a percent sign inside the typed text is not taken for a marker.
        EXPECT_EQ(log().last(), QStringLiteral("TB|N|%1|%2|%3").arg(codigo, entrada.text.left(30), kCaption));

        // A search takes the text as a value.
        f->cmdPesquisar->click();
        f->optCodigo->click();
        f->txtPesq->setText(codigo);
        f->cmdProcurar->click();
        ASSERT_EQ(ListView::rowCount(f->lvwLista), 1);
        EXPECT_EQ(ListView::row(f->lvwLista, 0)->text(1), codigo);
        // Different inputs can share their first three characters, and a row left behind would
        // make the next addition a duplicate. The code is bound as a parameter, so quotes in it
        // need no escaping.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorTipos WHERE Codigo = ?"), {codigo}));
        f->cmdRefresh->click();
    }
    EXPECT_EQ(tipo(QStringLiteral("ZZ")), intacto);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(frmTiposNavlorTest, IsTheMenusFormAndDoesNoDataWorkWhileTheRightsAreRegistered)
{
    insereTipo(QStringLiteral("R1"), QStringLiteral("Receitas"), QStringLiteral("R"), QStringLiteral("R+"),
               QStringLiteral("00000001"), QString(), 0);
    AgencyForms::install();
    std::unique_ptr<QWidget> criado(GatedForms::create(QStringLiteral("frmTiposNavlor")));
    EXPECT_NE(qobject_cast<frmTiposNavlor *>(criado.get()), nullptr);
    // The form made through the menu's registry is only checked for its type, and is gone before
    // the second one opens.
    criado.reset();

    // The flag belongs to the shared session, so it is on only while the form opens and is cleared
    // before the checks. R1 is in the table, so an empty list shows that nothing was read.
    Session::instance().blnCriandoAcessos = true;
    auto f = abre<frmTiposNavlor>();
    Session::instance().blnCriandoAcessos = false;
    EXPECT_EQ(ListView::rowCount(f->lvwLista), 0);
    EXPECT_TRUE(f->eselAfecta->Lista().isEmpty());
    QStringList restritos;
    for (QPushButton *b : f->findChildren<QPushButton *>())
        if (AcessosTabela::isRestrictedButton(b->objectName(), b->text()))
            restritos << b->objectName();
    restritos.sort();
    // The form's restricted buttons must match the registered list exactly. Both are sorted, as
    // child order means nothing here. Adding or renaming such a button without updating the
    // registration fails this check.
    QStringList esperados = GatedForms::find(QStringLiteral("frmTiposNavlor"))->buttons;
    esperados.sort();
    EXPECT_EQ(restritos, esperados);
}

// Supplies the engine parameter to the tests above; a parameterised suite runs nothing until it is
// instantiated.
WK_DB_ENGINES(frmTiposNavlorTest);

} // namespace
} // namespace wk
