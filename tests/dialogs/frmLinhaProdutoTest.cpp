// The product-line helper dialogs worked as their openers work them, on both
// engines: area and volume, another unit and the storage location.
#include "LinhaProdutoTestEnv.h"

#include "common/Valor.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/Dialogs.h"
#include "platform/ScriptedDialogHost.h"
#include "support/HostileInputs.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace wk {
namespace {

// The messages of a refused unit and a refused location, scripted in full by the tests that
// provoke them.
const QString kUnidadeInexistente = QStringLiteral("Outra Unidade Inexistente");
const QString kLocalizacaoInexistente = QStringLiteral("Localização Inexistente");

// Each dialog is a single object: instance() loads it, Dialogs::exec() shows it, its fields hold
// the answer once it has closed, and Unload() removes it. The tests queue their handler first,
// follow that same order, and end with semFalhas().
class frmLinhaProdutoTest : public LinhaProdutoTestEnv
{
protected:
    // The handler that works the dialog `D` while it is up.
    template <typename D>
    static ScriptedDialogHost::DialogHandler janela(std::function<void(D &)> trabalho)
    {
        // The returned handler owns `trabalho`, so it can wait in the host until the dialog is
        // shown.
        return [trabalho = std::move(trabalho)](QDialog &d) {
            auto *w = qobject_cast<D *>(&d);
            if (!w) {
                // ADD_FAILURE and not an ASSERT, which returns void and would not compile in a
                // lambda that has a result to return.
                ADD_FAILURE() << "another dialog: " << d.metaObject()->className();
                return d.result();
            }
            w->activateWindow();
            // Focus is checked and moved in nearly all the handlers, which needs an active window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000));
            QCoreApplication::processEvents();
            trabalho(*w);
            return d.result();
        };
    }

    // Types `texto` into an amount box as the user does, replacing its text.
    static void escreve(Valor *caixa, const QString &texto)
    {
        // The focus goes to Text1, the line edit inside the amount box. The box is not left here:
        // that happens when the next escreve() or clica() takes the focus away.
        caixa->Text1->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        caixa->Text1->selectAll();
        QTest::keyClicks(caixa->Text1, texto);
        QCoreApplication::processEvents();
    }

    static void clica(QPushButton *botao)
    {
        // A mouse click, so that the box being typed into loses the focus before the button acts.
        QTest::mouseClick(botao, Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    // Picks the row of `codigo` in the search window, noting the codes it
    // listed.
    static ScriptedDialogHost::DialogHandler pesquisa(QStringList *codigos, const QString &codigo)
    {
        // `codigos` is written when the window is shown, so the list must outlive that moment. It
        // must also start empty, because a code's position in it is used below as its row number.
        return [codigos, codigo](QDialog &d) {
            auto *w = qobject_cast<WPesquisaNOVA *>(&d);
            if (!w) {
                ADD_FAILURE() << "expected the search window, got " << d.metaObject()->className();
                return d.result();
            }
            for (int i = 0; i < w->lvwTabela->topLevelItemCount(); ++i)
                *codigos << w->lvwTabela->topLevelItem(i)->text(0);
            const int linha = int(codigos->indexOf(codigo));
            // This check does not stop the handler; a missing code is reported here and the steps
            // below still run.
            EXPECT_GE(linha, 0) << codigo.toStdString();
            w->lvwTabela->setCurrentItem(w->lvwTabela->topLevelItem(linha));
            QTest::mouseClick(w->Selecionar, Qt::LeftButton);
            return d.result();
        };
    }

    // Nothing scripted may be left over: a dialog or message still pending was never shown. Called
    // after each case in the loops, so that a failure is reported under the right case.
    void semFalhas()
    {
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }

    ScriptedDialogHost dialogs;
};

// --- Area and volume ---------------------------------------------------------

TEST_P(frmLinhaProdutoTest, CubicagemFecharAtOnceGivesOne)
{
    // With nothing typed the four measures multiply to 1, so closing at once must give a total of
    // 1 and not 0.
    dialogs.onDialog(janela<frmCubicagem>([](frmCubicagem &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Tratamento de Área/Volume"));
        EXPECT_EQ(w.cmdFechar->text(), QStringLiteral("&Fechar"));
        EXPECT_TRUE(w.evalQuantidade->Text1->hasFocus());
        // The measures take 3 decimals while the total shows 2.
        for (Valor *medida : {w.evalQuantidade, w.evalComprimento, w.evalLargura, w.evalAltura})
            EXPECT_EQ(medida->Decimais().toInt(), 3);
        EXPECT_EQ(w.evalTotal->Decimais().toInt(), 2);
        // Below the visible area.
        EXPECT_GE(w.evalTotal->geometry().top(), w.height());
        clica(w.cmdFechar);
        EXPECT_FALSE(w.isVisible());
    }));
    frmCubicagem &w = frmCubicagem::instance();
    Dialogs::exec(w);
    // ASSERT, because `w` may be used only while the dialog is loaded. Fechar merely hides it,
    // which lets the opener read the total before unloading.
    ASSERT_TRUE(frmCubicagem::isLoaded());
    EXPECT_EQ(w.evalTotal->valor(), Money::fromUnits(1));
    frmCubicagem::Unload();
    EXPECT_FALSE(frmCubicagem::isLoaded());
    semFalhas();
}

// 2 x 1.5 x 0.3 x 0.25 = 0.225. The total box holds that figure at four decimals, 0.2250, and
// valor() gives it rounded to two, 0.23.
TEST_P(frmLinhaProdutoTest, CubicagemKeepsFourDecimalsAndReadsTwo)
{
    // Set before instance() builds the dialog.
    Session::instance().lngCasasDecimaisQuant = 2;
    dialogs.onDialog(janela<frmCubicagem>([](frmCubicagem &w) {
        escreve(w.evalQuantidade, QStringLiteral("2"));
        escreve(w.evalComprimento, QStringLiteral("1.5"));
        escreve(w.evalLargura, QStringLiteral("0.3"));
        escreve(w.evalAltura, QStringLiteral("0.25"));
        clica(w.cmdFechar);
    }));
    frmCubicagem &w = frmCubicagem::instance();
    Dialogs::exec(w);
    ASSERT_TRUE(frmCubicagem::isLoaded());
    EXPECT_EQ(w.evalTotal->heldValue(), Money::fromText(QStringLiteral("0.2250")));
    EXPECT_EQ(w.evalTotal->valor(), Money::fromText(QStringLiteral("0.23")));
    frmCubicagem::Unload();
    semFalhas();
}

// A total out of range hands back no earlier total: 0, and Fechar keeps the
// dialog open on the quantity until the measures fit.
TEST_P(frmLinhaProdutoTest, CubicagemOutOfRangeLeavesNoEarlierTotal)
{
    dialogs.onDialog(janela<frmCubicagem>([](frmCubicagem &w) {
        // Puts a total of 1 in the box first, so that a stale value would be noticed after the
        // calculation that follows fails.
        ASSERT_TRUE(w.Calculos());
        EXPECT_EQ(w.evalTotal->valor(), Money::fromUnits(1));
        // 900000000 x 900000000 is 8.1e17, more than the total can hold. The quantity and the
        // height keep their starting value.
        w.evalComprimento->setValor(Money::fromUnits(900000000));
        w.evalLargura->setValor(Money::fromUnits(900000000));
        clica(w.cmdFechar);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.evalQuantidade->Text1->hasFocus());
        EXPECT_EQ(w.evalTotal->heldValue(), Money());
        // The product is now 900000000 x 0.5 = 450000000, which fits, so the same button closes
        // the dialog.
        escreve(w.evalLargura, QStringLiteral("0.5"));
        clica(w.cmdFechar);
        EXPECT_FALSE(w.isVisible());
    }));
    frmCubicagem &w = frmCubicagem::instance();
    Dialogs::exec(w);
    EXPECT_EQ(w.evalTotal->valor(), Money::fromUnits(450000000));
    frmCubicagem::Unload();
    semFalhas();
}

// Closing the first two dialogs by their box unloads them, and an opener finds isLoaded() false
// instead of an answer. The location dialog refuses this and has to be ended by a button.
TEST_P(frmLinhaProdutoTest, CloseBoxUnloadsWithoutAnAnswer)
{
    // No reference is kept here, since the object is gone after exec().
    dialogs.onDialog(janela<frmCubicagem>([](frmCubicagem &w) { w.close(); }));
    Dialogs::exec(frmCubicagem::instance());
    EXPECT_FALSE(frmCubicagem::isLoaded());

    dialogs.onDialog(janela<frmOutUnid>([](frmOutUnid &w) { w.close(); }));
    Dialogs::exec(frmOutUnid::instance());
    EXPECT_FALSE(frmOutUnid::isLoaded());

    // frmLocalizacao has no close box: only its buttons end it.
    dialogs.onDialog(janela<frmLocalizacao>([](frmLocalizacao &w) {
        EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
        // Neither close() nor Escape may end the dialog, and neither may leave an answer:
        // lblCancela stays empty until a button sets it to "1" for cancel or "0" for continue.
        w.close();
        QTest::keyClick(w.txtLocalizacao, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(w.lblCancela->text(), QString());
        clica(w.cmdCancelar);
    }));
    frmLocalizacao &l = frmLocalizacao::instance();
    Dialogs::exec(l);
    ASSERT_TRUE(frmLocalizacao::isLoaded());
    EXPECT_EQ(l.lblCancela->text(), QStringLiteral("1"));
    frmLocalizacao::Unload();
    EXPECT_FALSE(frmLocalizacao::isLoaded());
    // Objects given to deleteLater() are destroyed now, and not at some point in a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    semFalhas();
}

// --- Other unit --------------------------------------------------------------

TEST_P(frmLinhaProdutoTest, OutUnidProposesTheGreatestUnitAndNeedsAQuantity)
{
    dialogs.onDialog(janela<frmOutUnid>([](frmOutUnid &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Outras Unidades"));
        EXPECT_EQ(w.evalQuantidade->Decimais().toInt(), 2);
        // Fechar needs a quantity above zero: with nothing typed and then with -1 the dialog stays
        // open, and 2.5 lets it close.
        clica(w.cmdFechar);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.evalQuantidade->Text1->hasFocus());
        escreve(w.evalQuantidade, QStringLiteral("-1"));
        clica(w.cmdFechar);
        EXPECT_TRUE(w.isVisible());
        escreve(w.evalQuantidade, QStringLiteral("2.5"));
        clica(w.cmdFechar);
        EXPECT_FALSE(w.isVisible());
    }));
    frmOutUnid &w = frmOutUnid::instance();
    // Carregar works on the dialog before it is shown. It fills in both the unit and its
    // description, so the handler has a quantity to type and nothing else.
    w.Carregar(QStringLiteral("P1"), QStringLiteral("01"));
    Dialogs::exec(w);
    EXPECT_EQ(w.txtOutUni->text(), QStringLiteral("UN"));
    EXPECT_EQ(w.lblOutUni->text(), QStringLiteral("Unidade"));
    EXPECT_EQ(w.evalQuantidade->valor(), Money::fromText(QStringLiteral("2.5")));
    frmOutUnid::Unload();
    semFalhas();
}

// Carregar alone, without showing the dialog: what the unit box holds afterwards when there is no
// usable unit to propose.
TEST_P(frmLinhaProdutoTest, OutUnidWithoutLinesOrWithAnUnknownUnit)
{
    struct Caso
    {
        // `antes` is put in the unit box before Carregar, to tell a box left alone from one that
        // was written.
        const char *nome, *produto, *armazem, *antes;
        bool mensagem;
        const char *unidade;
    };
    const Caso casos[] = {
        {"no lines: the box stays as it was", "P3", "01", "CX", false, "CX"},
        {"only blank units: the box stays empty", "P2", "01", "", false, ""},
        {"a unit that OutUnidades lacks", "P1", "02", "", true, ""},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The third case proposes a unit that fails its own check, so the message comes from
        // Carregar itself and must be scripted before the call.
        if (c.mensagem)
            dialogs.expectMessage(kUnidadeInexistente, MessageAnswer::Ok);
        frmOutUnid &w = frmOutUnid::instance();
        w.txtOutUni->setText(QString::fromLatin1(c.antes));
        w.Carregar(QString::fromLatin1(c.produto), QString::fromLatin1(c.armazem));
        EXPECT_EQ(w.txtOutUni->text(), QString::fromLatin1(c.unidade));
        if (c.mensagem) {
            EXPECT_EQ(w.lblOutUni->text(), QString());
        }
        // Unloaded for each case, so that the next instance() starts from a new dialog.
        frmOutUnid::Unload();
        semFalhas();
    }
}

TEST_P(frmLinhaProdutoTest, OutUnidTypedUnitIsCheckedOnLeaving)
{
    // One message for two typed units: the first is refused, the second is known.
    dialogs.expectMessage(kUnidadeInexistente, MessageAnswer::Ok);
    dialogs.onDialog(janela<frmOutUnid>([](frmOutUnid &w) {
        w.txtOutUni->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // An apostrophe arrives as a grave accent; typing stops at 5.
        QTest::keyClicks(w.txtOutUni, QStringLiteral("O'NEIL"));
        // Six characters are typed and five arrive: the quote turns into a grave accent and the L
        // is dropped.
        EXPECT_EQ(w.txtOutUni->text(), QStringLiteral("O`NEI"));
        // Enter leaves the box and so starts the check; the refusal empties both the code and its
        // description.
        QTest::keyClick(w.txtOutUni, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.txtOutUni->text(), QString());
        EXPECT_EQ(w.lblOutUni->text(), QString());

        w.txtOutUni->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClicks(w.txtOutUni, QStringLiteral("CX"));
        QTest::keyClick(w.txtOutUni, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.lblOutUni->text(), QStringLiteral("Caixa"));
        // A known unit lets Enter carry on to the quantity.
        EXPECT_TRUE(w.evalQuantidade->Text1->hasFocus());
        escreve(w.evalQuantidade, QStringLiteral("1"));
        clica(w.cmdFechar);
    }));
    // Shown without Carregar, so no unit is proposed and the one read below is the one typed.
    frmOutUnid &w = frmOutUnid::instance();
    Dialogs::exec(w);
    EXPECT_EQ(w.txtOutUni->text(), QStringLiteral("CX"));
    frmOutUnid::Unload();
    semFalhas();
}

// --- Location ----------------------------------------------------------------

TEST_P(frmLinhaProdutoTest, LocalizacaoProposesContinuesAndCancels)
{
    // `tipo` is the kind of movement, which decides the proposal for the same product and
    // warehouse: "ENT" gives FIXA and "VD" gives C03.
    struct Caso
    {
        const char *nome, *tipo, *proposta, *descricao;
        bool cancela;
    };
    const Caso casos[] = {
        {"stock entry continues with the fixed location", "ENT", "FIXA", "Fixa", false},
        {"sale continues with the highest location", "VD", "C03", "Corredor C", false},
        {"cancel empties a proposed location", "ENT", "FIXA", "Fixa", true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        dialogs.onDialog(janela<frmLocalizacao>([&c](frmLocalizacao &w) {
            EXPECT_EQ(w.windowTitle(), QStringLiteral("Localização do produto"));
            EXPECT_EQ(w.txtLocalizacao->text(), QString::fromLatin1(c.proposta));
            EXPECT_EQ(w.lblLocalizacao->text(), QString::fromUtf8(c.descricao));
            EXPECT_EQ(w.lblCancela->text(), QString());
            clica(c.cancela ? w.cmdCancelar : w.cmdFechar);
            EXPECT_FALSE(w.isVisible());
        }));
        frmLocalizacao &w = frmLocalizacao::instance();
        w.Carregar(QStringLiteral("P1"), QStringLiteral("01"), QString::fromLatin1(c.tipo));
        Dialogs::exec(w);
        EXPECT_EQ(w.lblCancela->text(), c.cancela ? QStringLiteral("1") : QStringLiteral("0"));
        // Cancelling also empties the box, so an opener cannot pick up the proposed location by
        // mistake.
        EXPECT_EQ(w.txtLocalizacao->text(), c.cancela ? QString() : QString::fromLatin1(c.proposta));
        frmLocalizacao::Unload();
        semFalhas();
    }
}

// Product P3 gets no proposal here, so the box starts empty. Fechar then refuses without a
// message, and the single scripted message is used by the unknown code typed afterwards.
TEST_P(frmLinhaProdutoTest, LocalizacaoNeedsALocation)
{
    dialogs.expectMessage(kLocalizacaoInexistente, MessageAnswer::Ok);
    dialogs.onDialog(janela<frmLocalizacao>([](frmLocalizacao &w) {
        EXPECT_EQ(w.txtLocalizacao->text(), QString());
        clica(w.cmdFechar);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(w.txtLocalizacao->hasFocus());
        // The refused Fechar leaves no answer behind.
        EXPECT_EQ(w.lblCancela->text(), QString());
        QTest::keyClicks(w.txtLocalizacao, QStringLiteral("X'Y"));
        EXPECT_EQ(w.txtLocalizacao->text(), QStringLiteral("X`Y"));
        QTest::keyClick(w.txtLocalizacao, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.txtLocalizacao->text(), QString());
        // The focus is set again before typing, so that the second code does not depend on where
        // the refusal left it.
        w.txtLocalizacao->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClicks(w.txtLocalizacao, QStringLiteral("B02"));
        QTest::keyClick(w.txtLocalizacao, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(w.lblLocalizacao->text(), QStringLiteral("Corredor B"));
        clica(w.cmdFechar);
        EXPECT_FALSE(w.isVisible());
    }));
    frmLocalizacao &w = frmLocalizacao::instance();
    w.Carregar(QStringLiteral("P3"), QStringLiteral("01"), QStringLiteral("ENT"));
    Dialogs::exec(w);
    EXPECT_EQ(w.lblCancela->text(), QStringLiteral("0"));
    EXPECT_EQ(w.txtLocalizacao->text(), QStringLiteral("B02"));
    frmLocalizacao::Unload();
    semFalhas();
}

// The search window opens on top of a dialog that is already being worked, so its handler is
// queued from inside the first handler, just before the click that opens it.
TEST_P(frmLinhaProdutoTest, BrowseButtonsFillTheBoxAndTheDescription)
{
    QStringList unidades, localizacoes;
    dialogs.onDialog(janela<frmOutUnid>([&](frmOutUnid &w) {
        dialogs.onDialog(pesquisa(&unidades, QStringLiteral("CX")));
        clica(w.cmdOutUni);
        // Fechar would refuse a zero quantity. Setting it by program is enough, as typing is
        // covered by other tests.
        w.evalQuantidade->setValor(Money::fromUnits(1));
        clica(w.cmdFechar);
    }));
    frmOutUnid &u = frmOutUnid::instance();
    Dialogs::exec(u);
    // The units must match exactly and in code order. For the locations below it is enough that
    // these four are among those listed.
    EXPECT_EQ(unidades, (QStringList{"CX", "UN"}));
    EXPECT_EQ(u.txtOutUni->text(), QStringLiteral("CX"));
    EXPECT_EQ(u.lblOutUni->text(), QStringLiteral("Caixa"));
    frmOutUnid::Unload();

    dialogs.onDialog(janela<frmLocalizacao>([&](frmLocalizacao &w) {
        dialogs.onDialog(pesquisa(&localizacoes, QStringLiteral("B02")));
        clica(w.cmdLocalizacao);
        clica(w.cmdFechar);
    }));
    frmLocalizacao &l = frmLocalizacao::instance();
    Dialogs::exec(l);
    for (const char *codigo : {"A01", "B02", "C03", "FIXA"})
        EXPECT_TRUE(localizacoes.contains(QString::fromLatin1(codigo))) << codigo;
    EXPECT_EQ(l.txtLocalizacao->text(), QStringLiteral("B02"));
    EXPECT_EQ(l.lblLocalizacao->text(), QStringLiteral("Corredor B"));
    EXPECT_EQ(l.lblCancela->text(), QStringLiteral("0"));
    frmLocalizacao::Unload();
    semFalhas();
}

// Each text is used for every argument of both Carregar calls. None may lead to a proposal, and
// the database contents, taken before and after, must be the same.
TEST_P(frmLinhaProdutoTest, HostileCodesChangeNothing)
{
    const QStringList antes = conteudo();
    for (const QString &texto : hostileTexts()) {
        // Cut to 40 characters to keep the trace readable with long inputs.
        SCOPED_TRACE(texto.left(40).toStdString());
        frmOutUnid &u = frmOutUnid::instance();
        u.Carregar(texto, texto);
        EXPECT_EQ(u.txtOutUni->text(), QString());
        frmOutUnid::Unload();
        frmLocalizacao &l = frmLocalizacao::instance();
        l.Carregar(texto, texto, texto);
        EXPECT_EQ(l.txtLocalizacao->text(), QString());
        frmLocalizacao::Unload();
    }
    EXPECT_EQ(conteudo(), antes);
    semFalhas();
}

// Runs every TEST_P above once for each database engine.
WK_DB_ENGINES(frmLinhaProdutoTest);

} // namespace
} // namespace wk
