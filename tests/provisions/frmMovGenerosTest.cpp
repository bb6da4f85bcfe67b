// The delivery guide form and its line dialog on both engines, typed as a
// user types: the number padded and proposed, a new guide opened and given
// lines, a stored guide loaded (also by "Abrir Documento"), the guide search,
// deletions, a guide another workstation numbered first, a failed save,
// access keys with the focus still in a box, and hostile input in every box.
#include "GuiasTestEnv.h"

#include "common/EDatas.h"
#include "common/Valor.h"
#include "common/frmMsgINFORMA.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/ScriptedDialogHost.h"
#include "provisions/MovGeneros.h"
#include "provisions/ProvisionsForms.h"
#include "provisions/frmMovGeneros.h"
#include "provisions/frmMovGenerosFecha.h"
#include "provisions/frmMovProGeneros.h"
#include "session/GatedForms.h"
#include "support/HostileInputs.h"
#include "support/JanelasRespostas.h"
#include "support/Teclado.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace wk {
namespace {

using test::activa;
using test::atalho;
using test::digita;
using test::tecla;

// The refusal text, word for word: the line dialog test both queues it as the expected message and
// compares it with what was shown.
const QString kIvaRecusado = QStringLiteral("IVA Inexistente ou não pertence ao Movimento");

// The fixture drives the form and its line dialog by clicks and keys, so focus changes run as they
// would for a user. A modal dialog blocks the key or click that opens it, so a test queues its
// handler on the ScriptedDialogHost first and then sends the key. The checks read the widgets and
// the stored rows. Guides stored directly by `guiaGuardada` carry user "02" and those saved
// through the form "01", which shows in the expected headers who wrote them.
class frmMovGenerosTest : public GuiasTestEnv
{
protected:
    // The caller owns the form, which dies with the test's local variable. The tests declare their
    // dialog host before calling this, so the host is destroyed after the form.
    std::unique_ptr<frmMovGeneros> abreForm()
    {
        auto form = std::make_unique<frmMovGeneros>();
        form->show();
        form->activateWindow();
        // Typed keys depend on the window being active, so the wait comes before any input.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QApplication::processEvents();
        return form;
    }

    // Into a box: clicked, its text selected with Ctrl+A, typed over, and
    // left with `saida` (none: the focus stays).
    static void escreve(QWidget *caixa, const QString &texto, Qt::Key saida = Qt::Key_Tab)
    {
        activa(caixa->window());
        QTest::mouseClick(caixa, Qt::LeftButton);
        QApplication::processEvents();
        // Selecting the whole text makes the typing replace what the box held or proposed instead
        // of adding to it.
        tecla(Qt::Key_A, Qt::ControlModifier);
        digita(texto);
        // Qt::Key_unknown stands for no exit key. The box then still has the focus and has not
        // been completed by leaving it, which is the state the access key tests need.
        if (saida != Qt::Key_unknown)
            tecla(saida);
    }

    // A new guide: number, client and date typed, "Abrir Documento".
    static void abreNova(frmMovGeneros &f, const QString &numero, const QString &cliente = QStringLiteral("1"))
    {
        // The number must be free: leaving the box with the number of a stored guide would load
        // that guide instead of going on to a new one.
        escreve(f.txtGuia, numero);
        escreve(f.txtCliente, cliente);
        // This differs from the 15-03-2024 that the form puts in the box after "&Sair Processo",
        // so a stored 2024-03-14 proves that the typed date was used.
        escreve(f.edatDataEmissao->Text1, QStringLiteral("14-03-2024"));
        QTest::mouseClick(f.cmdAbrirDoc, Qt::LeftButton);
        QApplication::processEvents();
    }

    // The line dialog, as a user fills it: the product typed and left (its
    // unit, price and VAT follow), the quantity, the margin typed over when
    // given, then "&Gravar" by its access key with the focus in the margin
    // box. `antes` may change the boxes after the product.
    using Passos = std::function<void(frmMovProGeneros &)>;
    // Returns a handler to be queued before the key that opens the dialog. A null `margem` keeps
    // the proposed margin, while "0" is typed like any other value, so the two differ.
    static ScriptedDialogHost::DialogHandler lanca(const QString &produto, const QString &quantidade,
                                                   const QString &margem = {}, Passos antes = {})
    {
        // The captures are copies because the handler runs after this function has returned, when
        // references to its arguments would be dangling.
        return [=](QDialog &d) {
            auto *dialogo = qobject_cast<frmMovProGeneros *>(&d);
            EXPECT_NE(dialogo, nullptr) << "expected the line dialog, got " << d.windowTitle().toStdString();
            // An ASSERT cannot be used in a lambda that returns a value, so a failed EXPECT is
            // followed by an explicit return. The int conversion matches the type of `d.result()`,
            // since both returns must deduce the same type.
            if (!dialogo)
                return int(QDialog::Rejected);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Lançamento de Produtos"));
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            // Leaving the product box fills the unit, price and VAT, so `antes` must run after
            // this line to see the proposals or to type over them.
            escreve(dialogo->txtProduto, produto);
            if (antes)
                antes(*dialogo);
            // Through the purchase price into the margin, which Alt+G
            // leaves as leaving it would.
            escreve(dialogo->evalQuantidade->Text1, quantidade);
            // The Tab inside `escreve` went from the quantity to the purchase price, and this one
            // goes on to the margin.
            tecla(Qt::Key_Tab);
            EXPECT_TRUE(dialogo->evalMargem->Text1->hasFocus());
            if (!margem.isNull()) {
                tecla(Qt::Key_A, Qt::ControlModifier);
                digita(margem);
            }
            // The focus is still in the margin box here, so the sale price has to be worked out as
            // part of this key, before the line is saved.
            atalho(Qt::Key_G, dialogo->cmdGravar);
            // The dialog may close after the key has returned. If the save is refused, the dialog
            // stays up, the wait runs out and the expectation fails.
            EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }));
            return d.result();
        };
    }

    // Reads column `c` from top to bottom, so a comparison checks the order of the rows as well as
    // their texts. The tests use 1 for the product, 2 for its description, 4 for the quantity and
    // 5 for the sale price.
    static QStringList coluna(const frmMovGeneros &f, int c)
    {
        QStringList textos;
        for (int i = 0; i < f.lvwLista->topLevelItemCount(); ++i)
            textos << f.lvwLista->topLevelItem(i)->text(c);
        return textos;
    }

    static void semFalhas(const ScriptedDialogHost &dialogs)
    {
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        // A handler or message still queued means that an expected window never opened, which
        // would otherwise go unnoticed.
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(dialogs.pendingMessages(), 0);
    }

    // A guide stored by another workstation: client, date, one line.
    void guiaGuardada(const QString &numero, const QString &cliente, const MovProGeneros::Linha &l)
    {
        // The line goes straight through `MovProGeneros::Grava`, without a form. The `true` stores
        // it as the first line of a new guide; a further line for the same number is given with
        // `false`, as the deletion test does.
        const MovProGeneros::Gravacao r =
            MovProGeneros::Grava(guia(numero, cliente, QDate(2024, 2, 1)), true, l, QStringLiteral("02"));
        // An ASSERT leaves only this function. The calling test goes on, although it is already
        // marked as failed.
        ASSERT_TRUE(r.Gravada) << r.Erro.description().toStdString();
    }
};

// Creates the form by name through the GatedForms registry instead of its constructor, so the
// registration made by `install` is tested too.
TEST_P(frmMovGenerosTest, TheMenuOpensTheGuideFormWithTheHeaderOpen)
{
    ProvisionsForms::install();
    std::unique_ptr<QWidget> aberta(GatedForms::create(frmMovGeneros::kNome));
    // The registry is shared by the whole process, so the factories are cleared again. This comes
    // before the ASSERT, which could otherwise leave the test with them still registered.
    for (const GatedForms::Entry &entry : GatedForms::all())
        GatedForms::setFactory(entry.name, {});
    auto *f = qobject_cast<frmMovGeneros *>(aberta.get());
    ASSERT_NE(f, nullptr);
    f->show();
    QApplication::processEvents();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Movimentação (Impressão de Guias)"));
    EXPECT_TRUE(f->fraCabeca->isEnabled());
    EXPECT_FALSE(f->fraLinhas->isEnabled());
    // The joined text is empty only if the three boxes are.
    EXPECT_EQ(f->txtGuia->text() + f->txtCliente->text() + f->edatDataEmissao->Conteudo(), QString());
    EXPECT_EQ(f->lvwLista->headerItem()->text(1), QStringLiteral("Produto"));
    EXPECT_EQ(f->lvwLista->columnCount(), 11);
}

// The typed number is padded with zeros to eight places when the box is left, while the proposed
// one is put in without padding and is completed later, when its own box is left.
TEST_P(frmMovGenerosTest, TheNumberIsPaddedAndXProposesTheNextOne)
{
    ScriptedDialogHost dialogs;
    auto f = abreForm();
    escreve(f->txtGuia, QStringLiteral("15"));
    EXPECT_EQ(f->txtGuia->text(), QStringLiteral("00000015"));
    EXPECT_TRUE(f->fraCabeca->isEnabled()) << "no guide of that number: the header stays open";

    QTest::mouseClick(f->cmdProximo, Qt::LeftButton);
    // With no guide stored the proposal is 1; the 15 just typed does not count, because it was
    // never saved.
    EXPECT_EQ(f->txtGuia->text(), QStringLiteral("1"));
    EXPECT_TRUE(f->txtGuia->hasFocus());

    // The numbers 7 and 12 leave a gap, which tells the highest number plus one (13) from the
    // first free number (1 or 8).
    guiaGuardada(QStringLiteral("00000007"), QStringLiteral("0000000001"), linha(QStringLiteral("ARROZ"), "1", "1"));
    guiaGuardada(QStringLiteral("00000012"), QStringLiteral("0000000001"), linha(QStringLiteral("ARROZ"), "1", "1"));
    // Alt+X with the focus in the number box: the box is completed first
    // ("1" becomes 00000001, no guide), then the next number.
    atalho(Qt::Key_X, f->cmdProximo);
    EXPECT_EQ(f->txtGuia->text(), QStringLiteral("13"));
    EXPECT_TRUE(f->fraCabeca->isEnabled());
    semFalhas(dialogs);
}

TEST_P(frmMovGenerosTest, ANewGuideIsStoredWithItsFirstLineAndTakesMore)
{
    // The margin has to be in the configuration before the line dialog opens, since the dialog
    // proposes it from there.
    exec(QStringLiteral("UPDATE GenerosConfig SET Margem = ?"), {QVariant::fromValue(montante("25"))});
    ScriptedDialogHost dialogs;
    auto f = abreForm();
    abreNova(*f, QStringLiteral("1"));
    EXPECT_EQ(f->txtGuia->text(), QStringLiteral("00000001"));
    EXPECT_EQ(f->txtCliente->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(f->lblCliente->text(), QStringLiteral("Navio Alfa"));
    EXPECT_FALSE(f->fraCabeca->isEnabled());
    EXPECT_TRUE(f->fraLinhas->isEnabled());
    EXPECT_TRUE(f->cmdAdicionar->hasFocus());
    EXPECT_EQ(conta(QStringLiteral("MovGeneros")), 0) << "opening stores nothing";

    // The first line at the purchase price (margin 0 typed over the 25 the
    // configuration proposes); the proposals checked before the save.
    dialogs.onDialog(lanca(QStringLiteral("ARROZ"), QStringLiteral("1.5"), QStringLiteral("0"),
                           [](frmMovProGeneros &d) {
                               // These checks run between leaving the product and typing the
                               // quantity, so they see the proposals before anything has been
                               // typed over them.
                               EXPECT_EQ(d.lblProduto->text(), QStringLiteral("Arroz Agulha"));
                               EXPECT_EQ(d.lblProdutoIngles->text(), QStringLiteral("Long grain rice"));
                               EXPECT_EQ(d.txtUnidade->text(), QStringLiteral("KG"));
                               EXPECT_EQ(d.lblUnidade->text(), QStringLiteral("Quilograma"));
                               EXPECT_EQ(d.evalPrecoCompra->valor().toString(), QStringLiteral("1.01"));
                               EXPECT_EQ(d.txtIVA->text(), QStringLiteral("01"));
                               EXPECT_EQ(d.lblIvaTaxa->text(), QStringLiteral("23.00"));
                               EXPECT_EQ(d.evalMargem->valor().toString(), QStringLiteral("25"));
                               EXPECT_EQ(d.evalPrecoVenda->valor().toString(), QStringLiteral("0"))
                                   << "the sale price waits for the margin";
                           }));
    // Return works the button that `abreNova` left with the focus. The dialog is modal, so its
    // handler has finished by the time this call returns.
    tecla(Qt::Key_Return);
    ASSERT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_EQ(coluna(*f, 1), QStringList{QStringLiteral("ARROZ")});
    // The totals are each rounded from the unrounded sums: 1.5 x 1.01 = 1.515 gives 1.52, its 23 %
    // is 0.34845 and gives 0.35, and the two unrounded add up to 1.86345, hence 1.86. Adding the
    // rounded figures would give 1.87.
    EXPECT_EQ(cabecalhos(), QStringList{QStringLiteral("00000001|0000000001|2024-03-14|1.52|0|0.35|1.86|01")});

    // A second line of 1,250.5 litres at the proposed margin of 25 %.
    dialogs.onDialog(lanca(QStringLiteral("AZEITE"), QStringLiteral("1250.5"), QStringLiteral("25")));
    atalho(Qt::Key_A, f->cmdAdicionar);
    EXPECT_EQ(coluna(*f, 1), (QStringList{"ARROZ", "AZEITE"}));
    EXPECT_EQ(coluna(*f, 4), (QStringList{"1.5", "1250.5"}));
    // The list shows the sale price, not the purchase price: 1.99 plus 25 % is 2.4875, rounded to
    // 2.49.
    EXPECT_EQ(coluna(*f, 5), (QStringList{"1.01", "2.49"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Produto, Quantidade, PrecoCompra, Margem, PrecoVenda, IVATabela, IVATaxa "
                                  "FROM MovProGeneros ORDER BY NumRegisto")),
              (QStringList{"ARROZ|1.5|1.01|0|1.01|01|23", "AZEITE|1250.5|1.99|25|2.49|01|23"}));
    // The second line adds 1250.5 x 2.49 = 3113.745 to the first one's 1.515, which gives 3115.26.
    // The VAT is 716.5098 and the total 3831.7698. The line uses the rounded price; with 2.4875
    // the sum would be lower.
    EXPECT_EQ(cabecalhos(), QStringList{QStringLiteral("00000001|0000000001|2024-03-14|3115.26|0|716.51|3831.77|01")});
    EXPECT_TRUE(dialogs.shown().isEmpty());
    semFalhas(dialogs);
}

// The dialog is built directly, without the guide form, and saved three times with something
// missing. Each time the focus must land on the box that stopped the save, and nothing may be
// stored.
TEST_P(frmMovGenerosTest, TheLineDialogStopsOnWhatIsMissingWithoutAMessage)
{
    ScriptedDialogHost dialogs;
    // A product whose sale VAT code is a purchase one: refused on loading,
    // and the save then stops on the empty VAT box; a quantity of 0 keeps
    // the focus on the quantity.
    dialogs.expectMessage(kIvaRecusado, MessageAnswer::Ok);
    // No configuration: no margin.
    exec(QStringLiteral("DELETE FROM GenerosConfig"));
    // Built after the configuration row has been deleted, because the margin is checked straight
    // after the constructor.
    frmMovProGeneros d(guia(QStringLiteral("00000001")), true);
    EXPECT_EQ(d.evalMargem->valor(), Money());
    d.show();
    d.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
    atalho(Qt::Key_G, d.cmdGravar);
    EXPECT_TRUE(d.txtProduto->hasFocus());
    escreve(d.txtProduto, QStringLiteral("VINHO"));
    EXPECT_EQ(dialogs.shownTexts(), QStringList{kIvaRecusado});
    EXPECT_EQ(d.txtIVA->text(), QString());
    EXPECT_EQ(d.lblIvaTaxa->text(), QStringLiteral("0.00"));
    // A quantity other than 0 is needed here, so that the empty VAT box is the only thing left to
    // stop the save.
    escreve(d.evalQuantidade->Text1, QStringLiteral("2"), Qt::Key_unknown);
    atalho(Qt::Key_G, d.cmdGravar);
    EXPECT_TRUE(d.txtIVA->hasFocus());
    // Leaving the box with a code that is accepted brings its rate, so the next save gets past the
    // VAT and stops on the quantity.
    escreve(d.txtIVA, QStringLiteral("13"));
    EXPECT_EQ(d.lblIvaTaxa->text(), QStringLiteral("13.00"));
    escreve(d.evalQuantidade->Text1, QStringLiteral("0"), Qt::Key_unknown);
    atalho(Qt::Key_G, d.cmdGravar);
    EXPECT_TRUE(d.evalQuantidade->Text1->hasFocus());
    EXPECT_TRUE(d.isVisible());
    // The one message is the VAT refusal from loading the product. The three stopped saves add
    // none.
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(conta(QStringLiteral("MovProGeneros")) + conta(QStringLiteral("MovGeneros")), 0);
    semFalhas(dialogs);
}

// A stored guide can be reached in two ways: by leaving the number box, or by "Abrir Documento"
// when the guide was stored after the box had been left. Both must show the stored client, date
// and lines, not what was typed.
TEST_P(frmMovGenerosTest, LeavingTheNumberOrAbrirDocumentoLoadsAStoredGuide)
{
    guiaGuardada(QStringLiteral("00000005"), QStringLiteral("0000000002"), linha(QStringLiteral("AZEITE"), "3", "1.99"));
    ScriptedDialogHost dialogs;
    auto f = abreForm();
    // No button is pressed: the Tab out of the box is what loads the guide.
    escreve(f->txtGuia, QStringLiteral("5"));
    EXPECT_EQ(f->txtCliente->text(), QStringLiteral("0000000002"));
    EXPECT_EQ(f->lblCliente->text(), QStringLiteral("Navio Beta"));
    EXPECT_EQ(f->edatDataEmissao->Conteudo(), QStringLiteral("01-02-2024"));
    EXPECT_EQ(coluna(*f, 1), QStringList{QStringLiteral("AZEITE")});
    EXPECT_TRUE(f->fraLinhas->isEnabled());
    EXPECT_TRUE(f->cmdSairProc->hasFocus());

    // "&Sair Processo": back to the header with the next number.
    atalho(Qt::Key_S, f->cmdSairProc);
    EXPECT_TRUE(f->fraCabeca->isEnabled());
    EXPECT_EQ(f->txtGuia->text(), QStringLiteral("6"));
    EXPECT_EQ(f->txtCliente->text() + f->lblCliente->text(), QString());
    EXPECT_EQ(f->edatDataEmissao->Conteudo(), QStringLiteral("15-03-2024"));
    EXPECT_EQ(f->lvwLista->topLevelItemCount(), 0);

    // A number left while free and stored by another workstation before
    // "Abrir Documento": the stored guide opens, its client and date shown.
    escreve(f->txtGuia, QStringLiteral("6"));
    escreve(f->txtCliente, QStringLiteral("1"));
    guiaGuardada(QStringLiteral("00000006"), QStringLiteral("0000000002"), linha(QStringLiteral("ARROZ"), "2", "1"));
    QTest::mouseClick(f->cmdAbrirDoc, Qt::LeftButton);
    EXPECT_EQ(f->txtCliente->text(), QStringLiteral("0000000002"));
    EXPECT_EQ(f->edatDataEmissao->Conteudo(), QStringLiteral("01-02-2024"));
    EXPECT_EQ(coluna(*f, 1), QStringList{QStringLiteral("ARROZ")});
    // This state decides how the next line is saved. Since the guide is not new, its header is
    // kept and not written from the form.
    EXPECT_FALSE(f->GuiaNova());

    // A line added there joins the stored header, whatever the form shows.
    dialogs.onDialog(lanca(QStringLiteral("AZEITE"), QStringLiteral("1")));
    atalho(Qt::Key_A, f->cmdAdicionar);
    EXPECT_EQ(coluna(*f, 1), (QStringList{"ARROZ", "AZEITE"}));
    // The lines are 2 x 1 and 1 x 1.99, which gives 3.99, VAT 0.9177 and a total of 4.9077. The
    // date and user "02" are still those of the first save. `value(1)` picks the second header,
    // after guide 00000005, and gives an empty text if there is none.
    EXPECT_EQ(cabecalhos().value(1), QStringLiteral("00000006|0000000002|2024-02-01|3.99|0|0.92|4.91|02"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    semFalhas(dialogs);
}

// The number is not reserved when the guide is opened, so the clash comes to light at the first
// line's save. The guide must then move to the next number with its own client, and leave the
// other workstation's guide alone.
TEST_P(frmMovGenerosTest, ANewGuideWhoseNumberAnotherWorkstationStoredIsSavedUnderTheNext)
{
    ScriptedDialogHost dialogs;
    auto f = abreForm();
    abreNova(*f, QStringLiteral("13"));
    ASSERT_TRUE(f->GuiaNova());
    // Stored after the form has taken 13 as new and before its first line is saved, which is the
    // moment that causes the clash.
    guiaGuardada(QStringLiteral("00000013"), QStringLiteral("0000000002"), linha(QStringLiteral("AZEITE"), "3", "1.99"));

    const QString aviso =
        QStringLiteral("A Guia Nº 00000013 já existe noutro posto. Esta guia foi gravada com o Nº 00000014.");
    dialogs.onDialog(lanca(QStringLiteral("ARROZ"), QStringLiteral("1.5")));
    dialogs.expectMessage(aviso, MessageAnswer::Ok);
    atalho(Qt::Key_A, f->cmdAdicionar);
    // An ASSERT, because `front()` on an empty list is undefined behaviour.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().icon, MessageIcon::Information);
    EXPECT_EQ(f->txtGuia->text(), QStringLiteral("00000014"));
    EXPECT_EQ(f->txtCliente->text(), QStringLiteral("0000000001"));
    EXPECT_EQ(f->lblCliente->text(), QStringLiteral("Navio Alfa"));
    EXPECT_EQ(coluna(*f, 1), QStringList{QStringLiteral("ARROZ")});

    // Its next line goes to its own number.
    dialogs.onDialog(lanca(QStringLiteral("ARROZ"), QStringLiteral("1")));
    atalho(Qt::Key_A, f->cmdAdicionar);
    // Guide 13 keeps its 3 x 1.99 = 5.97. Guide 14 holds 1.5 and 1 at 1.01, together 2.525, shown
    // as 2.53, with VAT 0.58075 and a total of 3.10575. Had the second line gone to the old
    // number, both headers would differ.
    EXPECT_EQ(cabecalhos(), (QStringList{"00000013|0000000002|2024-02-01|5.97|0|1.37|7.34|02",
                                         "00000014|0000000001|2024-03-14|2.53|0|0.58|3.11|01"}));
    EXPECT_EQ(dialogs.shown().size(), 1);
    semFalhas(dialogs);
}

TEST_P(frmMovGenerosTest, DeletingAsksAndTheLastLineTakesTheHeaderWithIt)
{
    guiaGuardada(QStringLiteral("00000003"), QStringLiteral("0000000001"), linha(QStringLiteral("ARROZ"), "1.5", "1.01"));
    // The `false` adds the line to the header stored just above, so the guide starts with two
    // lines under one header.
    ASSERT_TRUE(MovProGeneros::Grava(guia(QStringLiteral("00000003")), false, linha(QStringLiteral("AZEITE"), "3", "1.99"),
                                     QStringLiteral("02"))
                    .Gravada);
    ScriptedDialogHost dialogs;
    auto f = abreForm();
    escreve(f->txtGuia, QStringLiteral("3"));
    ASSERT_EQ(f->lvwLista->topLevelItemCount(), 2);

    // "Não", or the question cancelled: nothing goes.
    for (int resposta : {1, 0}) {
        // The first argument picks the answer: 1 is "Não", 2 is "Sim" and 0 cancels the question.
        dialogs.onDialog(test::respondeAlerta(resposta, QStringLiteral("Confirma a Eliminação?"), {"Não", "Sim"}));
        QTest::mouseClick(f->cmdEliminar, Qt::LeftButton);
        EXPECT_EQ(conta(QStringLiteral("MovProGeneros")), 2);
    }

    // The deletion works on the current row, so ARROZ is chosen explicitly; AZEITE must be the
    // line left.
    f->lvwLista->setCurrentItem(f->lvwLista->topLevelItem(0));
    dialogs.onDialog(test::respondeAlerta(2));
    atalho(Qt::Key_E, f->cmdEliminar);
    EXPECT_EQ(coluna(*f, 1), QStringList{QStringLiteral("AZEITE")});
    // The totals are worked out again from the line that remains: 3 x 1.99 = 5.97, VAT 1.3731 and
    // a total of 7.3431.
    EXPECT_EQ(cabecalhos(), QStringList{QStringLiteral("00000003|0000000001|2024-02-01|5.97|0|1.37|7.34|02")});

    dialogs.onDialog(test::respondeAlerta(2));
    atalho(Qt::Key_E, f->cmdEliminar);
    EXPECT_EQ(f->lvwLista->topLevelItemCount(), 0);
    EXPECT_EQ(conta(QStringLiteral("MovGeneros")), 0);
    EXPECT_TRUE(f->fraLinhas->isEnabled()) << "the form stays on the empty guide";
    // With the header gone from the table the guide counts as new again. Otherwise the next line
    // would be saved without a header.
    EXPECT_TRUE(f->GuiaNova());

    // With an empty list "&Eliminar" asks nothing; a new line stores the
    // header again from the form.
    QTest::mouseClick(f->cmdEliminar, Qt::LeftButton);
    dialogs.onDialog(lanca(QStringLiteral("ARROZ"), QStringLiteral("2")));
    atalho(Qt::Key_A, f->cmdAdicionar);
    // The header is a new one: it has user "01" instead of "02", with the number, client and date
    // the form still shows. The amounts are 2 x 1.01 = 2.02, VAT 0.4646 and a total of 2.4846.
    EXPECT_EQ(cabecalhos(), QStringList{QStringLiteral("00000003|0000000001|2024-02-01|2.02|0|0.46|2.48|01")});
    EXPECT_TRUE(dialogs.shown().isEmpty());
    semFalhas(dialogs);
}

TEST_P(frmMovGenerosTest, ImprimirClosesTheGuideShown)
{
    guiaGuardada(QStringLiteral("00000004"), QStringLiteral("0000000001"), linha(QStringLiteral("ARROZ"), "1", "1"));
    guiaGuardada(QStringLiteral("00000005"), QStringLiteral("0000000002"), linha(QStringLiteral("ARROZ"), "1", "1"));
    ScriptedDialogHost dialogs;
    auto f = abreForm();
    // A new guide without lines: nothing to close.
    abreNova(*f, QStringLiteral("6"));
    QTest::mouseClick(f->cmdImprimir, Qt::LeftButton);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    // Goes back to the header, since the number box cannot be used while the lines are open.
    atalho(Qt::Key_S, f->cmdSairProc);

    escreve(f->txtGuia, QStringLiteral("5"));
    ASSERT_EQ(f->lvwLista->topLevelItemCount(), 1);
    // The closing of guide 00000005: the place of loading typed, then
    // "&Continuar" and the print mode cancelled, which still saves it.
    dialogs.onDialog([](QDialog &d) {
        auto *fecho = qobject_cast<frmMovGenerosFecha *>(&d);
        EXPECT_NE(fecho, nullptr) << "expected the closing, got " << d.windowTitle().toStdString();
        if (!fecho)
            return int(QDialog::Rejected);
        escreve(fecho->txtCarga, QStringLiteral("Cais 3"));
        QTest::mouseClick(fecho->cmdContinuar, Qt::LeftButton);
        return d.result();
    });
    // Queued second because the print mode is asked from inside the closing dialog, after its
    // "&Continuar". The 0 cancels it.
    dialogs.onDialog(test::respondeAlerta(0));
    atalho(Qt::Key_I, f->cmdImprimir);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    // Guide 00000004 is there to show that the closing writes to the guide on screen and to no
    // other.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, LocalCarga FROM MovGeneros ORDER BY Numero")),
              (QStringList{"00000004|", "00000005|Cais 3"}));
    EXPECT_EQ(f->txtGuia->text(), QStringLiteral("00000005"));
    EXPECT_EQ(coluna(*f, 1), QStringList{QStringLiteral("ARROZ")});
    semFalhas(dialogs);
}

// The search only fills in the header boxes. It does not load the guide: the header stays open and
// the list empty until the user goes on.
TEST_P(frmMovGenerosTest, TheGuideSearchFillsTheNumberAndTheClient)
{
    guiaGuardada(QStringLiteral("00000002"), QStringLiteral("0000000002"), linha(QStringLiteral("ARROZ"), "1", "1"));
    // Client 0000000009 is not among the provisions clients, so this guide tests what the search
    // leaves out.
    guiaGuardada(QStringLiteral("00000004"), QStringLiteral("0000000009"), linha(QStringLiteral("ARROZ"), "1", "1"));
    ScriptedDialogHost dialogs;
    auto f = abreForm();

    // The rows are copied out while the window is up and compared after it has closed, since its
    // widgets may be gone by then.
    QList<QStringList> listadas;
    dialogs.onDialog([&listadas](QDialog &d) {
        auto *janela = qobject_cast<WPesquisaNOVA *>(&d);
        EXPECT_NE(janela, nullptr);
        if (!janela)
            return int(QDialog::Rejected);
        QTreeWidget *lista = janela->lvwTabela;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            listadas << QStringList{lista->topLevelItem(i)->text(0), lista->topLevelItem(i)->text(1),
                                    lista->topLevelItem(i)->text(2)};
        lista->setCurrentItem(lista->topLevelItem(0));
        QTest::mouseClick(janela->Selecionar, Qt::LeftButton);
        return d.result();
    });
    atalho(Qt::Key_P, f->cmdPesqGuias);
    // The guide whose client is not a provisions client is not listed.
    EXPECT_EQ(listadas, QList<QStringList>{(QStringList{"00000002", "0000000002", "Navio Beta"})});
    EXPECT_EQ(f->txtGuia->text(), QStringLiteral("00000002"));
    EXPECT_EQ(f->txtCliente->text(), QStringLiteral("0000000002"));
    EXPECT_EQ(f->lblCliente->text(), QStringLiteral("Navio Beta"));
    // `focusWidget()` gives the box that has the focus within the form even if the window is not
    // active again yet, as can happen just after a modal dialog closes. `hasFocus()` would need
    // the active window.
    EXPECT_EQ(f->focusWidget(), f->txtCliente);
    EXPECT_TRUE(f->fraCabeca->isEnabled());
    EXPECT_EQ(f->lvwLista->topLevelItemCount(), 0);

    // "\" in the number box opens it too; closed without a choice it empties
    // the number and the client.
    dialogs.onDialog([](QDialog &d) {
        auto *janela = qobject_cast<WPesquisaNOVA *>(&d);
        EXPECT_NE(janela, nullptr);
        if (janela)
            QTest::mouseClick(janela->Cancelar, Qt::LeftButton);
        return d.result();
    });
    // The literal is two characters, a backslash and a 9, and neither may be left in the box
    // afterwards.
    escreve(f->txtGuia, QStringLiteral("\\9"));
    EXPECT_EQ(f->txtGuia->text() + f->txtCliente->text() + f->lblCliente->text(), QString());
    semFalhas(dialogs);
}

// An access key does not move the focus, so the box being typed in is not left in the usual way.
// The form has to complete that box first and drop the command if the box is refused.
TEST_P(frmMovGenerosTest, AccessKeysCompleteTheBoxWithTheFocusFirst)
{
    exec(QStringLiteral("UPDATE GenerosConfig SET Margem = ?"), {QVariant::fromValue(montante("10"))});
    ScriptedDialogHost dialogs;
    auto f = abreForm();
    escreve(f->txtGuia, QStringLiteral("8"));
    escreve(f->edatDataEmissao->Text1, QStringLiteral("14-03-2024"));
    // An unknown client and Alt+X with the focus still in its box: the
    // lookup refuses it and no number is proposed.
    dialogs.expectMessage(QStringLiteral("Registo Inexistente"), MessageAnswer::Ok);
    escreve(f->txtCliente, QStringLiteral("99"), Qt::Key_unknown);
    atalho(Qt::Key_X, f->cmdProximo);
    // No guide is stored, so a proposal would have put "1" here. The number still being 00000008
    // proves that the command was dropped.
    EXPECT_EQ(f->txtGuia->text(), QStringLiteral("00000008"));
    EXPECT_EQ(f->focusWidget(), f->txtCliente);
    EXPECT_EQ(f->txtCliente->text(), QString());
    escreve(f->txtCliente, QStringLiteral("2"), Qt::Key_unknown);
    // The client box still has the focus, so the "2" must be padded and looked up before the guide
    // opens.
    QTest::mouseClick(f->cmdAbrirDoc, Qt::LeftButton);
    EXPECT_TRUE(f->fraLinhas->isEnabled());
    EXPECT_EQ(f->txtCliente->text(), QStringLiteral("0000000002"));

    // The margin typed and Alt+G with the focus still in its box: the sale
    // price follows before the save.
    dialogs.onDialog([](QDialog &d) {
        auto *dialogo = qobject_cast<frmMovProGeneros *>(&d);
        EXPECT_NE(dialogo, nullptr);
        if (!dialogo)
            return int(QDialog::Rejected);
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        escreve(dialogo->txtProduto, QStringLiteral("AZEITE"));
        escreve(dialogo->evalQuantidade->Text1, QStringLiteral("1000"));
        escreve(dialogo->evalMargem->Text1, QStringLiteral("50"), Qt::Key_unknown);
        atalho(Qt::Key_G, dialogo->cmdGravar);
        EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }));
        return d.result();
    });
    atalho(Qt::Key_A, f->cmdAdicionar);
    EXPECT_EQ(rows(QStringLiteral("SELECT Quantidade, Margem, PrecoVenda FROM MovProGeneros")),
              QStringList{QStringLiteral("1000|50|2.99")});
    // The sale price is rounded before it is multiplied: 1.99 plus 50 % is 2.985, stored as 2.99,
    // and 1000 of them make 2990. Without that rounding the sum would be 2985. The VAT is 687.7.
    EXPECT_EQ(cabecalhos(), QStringList{QStringLiteral("00000008|0000000002|2024-03-14|2990|0|687.7|3677.7|01")});
    EXPECT_EQ(dialogs.shown().size(), 1);
    semFalhas(dialogs);
}

TEST_P(frmMovGenerosTest, AFailedSaveShowsTheErrorAndTheDialogStays)
{
    // A stored line of the number whose amount is out of range: the totals
    // cannot be recomputed, so the save rolls back.
    exec(QStringLiteral("INSERT INTO MovProGeneros (Numero, Produto, Quantidade, PrecoVenda, IVATaxa) "
                        "VALUES ('00000009', 'X', ?, ?, ?)"),
         {QVariant::fromValue(Money(1000000)), QVariant::fromValue(Money(1000000000)), QVariant::fromValue(Money(23))});
    // The line just inserted has no header, so number 9 still opens as a new guide. Its quantity
    // times its price is 1,000,000,000,000,000, which fails only when the totals are added up,
    // after the new line has been written.
    ScriptedDialogHost dialogs;
    auto f = abreForm();
    abreNova(*f, QStringLiteral("9"));
    ASSERT_TRUE(f->fraLinhas->isEnabled());

    QString titulo, texto;
    bool continuava = false;
    dialogs.onDialog([&](QDialog &d) {
        auto *dialogo = qobject_cast<frmMovProGeneros *>(&d);
        EXPECT_NE(dialogo, nullptr);
        if (!dialogo)
            return int(QDialog::Rejected);
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        escreve(dialogo->txtProduto, QStringLiteral("ARROZ"));
        escreve(dialogo->evalQuantidade->Text1, QStringLiteral("1"), Qt::Key_unknown);
        // Queued inside the running handler because the error box opens on top of the line dialog,
        // during the save.
        dialogs.onDialog(test::fechaInformacao(&titulo, &texto));
        atalho(Qt::Key_G, dialogo->cmdGravar);
        // The dialog is expected to stay, so there is no event to wait for. The short pause gives
        // a wrong close the time to happen.
        QTest::qWait(50);
        // Must be read before "cmdFechar" is clicked, which closes the dialog in any case.
        continuava = d.isVisible();
        QTest::mouseClick(dialogo->cmdFechar, Qt::LeftButton);
        return d.result();
    });
    atalho(Qt::Key_A, f->cmdAdicionar);
    EXPECT_TRUE(continuava);
    EXPECT_EQ(titulo, QStringLiteral("Lançamento de Produtos -> Gravar"));
    EXPECT_TRUE(texto.contains(QStringLiteral("Overflow"))) << texto.toStdString();
    // The rollback must undo the header and the line together: no header is left, and the only
    // line is the one inserted at the start.
    EXPECT_EQ(conta(QStringLiteral("MovGeneros")), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Produto FROM MovProGeneros")), QStringList{QStringLiteral("X")});
    EXPECT_TRUE(f->GuiaNova());
    semFalhas(dialogs);
}

// Each text is used as guide number, client, product, unit and VAT code, and as their
// descriptions. The codes change on the way in, as the boxes cut and pad them, while the
// descriptions must come back exactly as they were stored.
TEST_P(frmMovGenerosTest, HostileInputInEveryBoxIsStoredAndShownAsTyped)
{
    guiaGuardada(QStringLiteral("00000001"), QStringLiteral("0000000001"), linha(QStringLiteral("ARROZ"), "1", "1"));
    const QStringList antes = rows(QStringLiteral("SELECT * FROM MovProGeneros"));
    // As a box takes it: its longest text, an apostrophe as a grave accent.
    const auto tecleado = [](const QString &texto, int maximo) {
        // Cutting and replacing can go in either order, because one character is replaced by one
        // and the length does not change.
        return texto.left(maximo).replace(u'\'', u'`');
    };
    // Pads on the left and leaves a text that is long enough untouched: "15" with a width of 8
    // becomes "00000015".
    const auto zerado = [](const QString &texto, int largura) {
        return texto.size() < largura ? QString(largura - texto.size(), u'0') + texto : texto;
    };
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        // These are the codes as the boxes should leave them. A typed "a" would give "0000000a"
        // for the guide, "000000000a" for the client, "a" for the product and unit, and "0a" for
        // the VAT.
        const QString numero = zerado(tecleado(h.text, 8), 8);
        const QString cliente = zerado(tecleado(h.text, 50), 10);
        const QString codigo = tecleado(h.text, 50);
        const QString iva = zerado(codigo, 2);
        // The rows must be stored under the completed codes, or the lookups would refuse what is
        // typed. The values are bound as parameters, so the descriptions keep their apostrophes.
        exec(QStringLiteral("INSERT INTO GenerosClientes (Codigo, Descricao) VALUES (?, ?)"), {cliente, h.text});
        exec(QStringLiteral("INSERT INTO TabUnidades (Codigo, Descricao) VALUES (?, ?)"), {codigo, h.text});
        // The 'V' makes it a sale code. A purchase code would be refused by the line dialog.
        exec(QStringLiteral("INSERT INTO TabIva (Codigo, Descricao, Taxa, CompraVenda) VALUES (?, ?, ?, 'V')"),
             {iva, h.text, QVariant::fromValue(Money(23))});
        // The product starts with unit "KG" and VAT "01", so finding the hostile codes later
        // proves that the typed ones replaced them.
        produto(codigo, h.text, h.text, QStringLiteral("KG"), "2", QStringLiteral("01"));

        ScriptedDialogHost dialogs;
        auto f = abreForm();
        abreNova(*f, h.text, h.text);
        EXPECT_EQ(f->txtGuia->text(), numero);
        EXPECT_EQ(f->txtCliente->text(), cliente);
        EXPECT_EQ(f->lblCliente->text(), h.text);
        ASSERT_TRUE(f->fraLinhas->isEnabled());
        dialogs.onDialog(lanca(h.text, QStringLiteral("1"), {}, [&](frmMovProGeneros &d) {
            EXPECT_EQ(d.txtProduto->text(), codigo);
            EXPECT_EQ(d.lblProduto->text(), h.text);
            escreve(d.txtUnidade, h.text);
            EXPECT_EQ(d.txtUnidade->text(), codigo);
            EXPECT_EQ(d.lblUnidade->text(), h.text);
            escreve(d.txtIVA, h.text);
            EXPECT_EQ(d.txtIVA->text(), iva);
            EXPECT_EQ(d.lblIVA->text(), h.text);
        }));
        atalho(Qt::Key_A, f->cmdAdicionar);
        EXPECT_EQ(coluna(*f, 1), QStringList{codigo});
        EXPECT_EQ(coluna(*f, 2), QStringList{h.text});
        // A missing header becomes an empty one, so the test fails on the comparison instead of
        // reading an empty optional.
        EXPECT_EQ(MovGeneros::Le(numero).value_or(MovGeneros::Cabecalho{}).Cliente, cliente);
        const std::optional<QList<MovGeneros::Linha>> linhas = MovGeneros::Linhas(numero);
        // The size is read only if the query gave a list. An ASSERT is used because `front()`
        // below needs a row.
        ASSERT_TRUE(linhas && linhas->size() == 1);
        EXPECT_EQ(linhas->front().mid(1, 3), (QStringList{codigo, h.text, codigo}));
        EXPECT_EQ(linhas->front().value(6), iva);
        EXPECT_EQ(linhas->front().value(8), h.text);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        semFalhas(dialogs);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM MovGeneros WHERE Numero = '00000001'")).size(), 1);
    const QStringList depois = rows(QStringLiteral("SELECT * FROM MovProGeneros WHERE Numero = '00000001'"));
    // `antes` was read from the whole table while guide 00000001 was the only one there, so it can
    // be compared with this filtered query.
    EXPECT_EQ(depois, antes);
}

// Gives the TEST_P cases above their engine parameter. Without an instantiation their bodies would
// not run.
WK_DB_ENGINES(frmMovGenerosTest);

} // namespace
} // namespace wk
