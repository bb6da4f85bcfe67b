// The payment-method split dialog, typed and clicked with QTest on both
// engines: its lines, amounts typed or given whole by a line's button, the
// refund line, the two refusals, the way out, and the split posted by
// MovCaixa::LancaMovCaixa, which unloads the dialog.
#include "MovCaixaTestEnv.h"

#include "certify/DivisaoPagamento.h"
#include "certify/MovCaixa.h"
#include "certify/frmLancMovCaixa.h"
#include "common/Twips.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace wk {
namespace {

// Lines by description: 1 CH Cheque, 2 MB Multibanco, 3 NU Numerário,
// 4 RE Reembolso (the refund method).
class frmLancMovCaixaTest : public MovCaixaTestEnv
{
protected:
    // The dialog goes before the base class closes connPrincipal. Unload may leave the deletion
    // pending with the event loop, so the DeferredDelete events are delivered here by hand;
    // otherwise a dialog from one test could still exist in the next.
    void TearDown() override
    {
        frmLancMovCaixa::Unload();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MovCaixaTestEnv::TearDown();
    }

    // Runs Carregar with `passos` working the shown dialog; returns the split
    // it leaves. Every message must be the expected one.
    DivisaoPagamento carregar(Money total, const std::function<void(frmLancMovCaixa &)> &passos,
                              Money reembolso = Money())
    {
        // The steps run while Carregar is still executing, so capturing `passos` by reference
        // holds for that call. The handler hands back whatever result the steps left in the dialog
        // and decides nothing itself.
        host.onDialog([&](QDialog &d) {
            auto &f = static_cast<frmLancMovCaixa &>(d);
            d.activateWindow();
            // The hasFocus checks and the Enter and Escape moves depend on keyboard focus, which
            // Qt gives to a widget only in the active window.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            passos(f);
            return d.result();
        });
        frmLancMovCaixa::instance().Carregar(QString(), total, reembolso);
        // The two checks complement each other: failures() reports what went wrong while the
        // dialog ran, and pendingMessages() catches an expected message that was never shown.
        EXPECT_TRUE(host.failures().isEmpty()) << host.failures().join(u'\n').toStdString();
        EXPECT_EQ(host.pendingMessages(), 0);
        // Returned by value, so the split stays usable after a posting or an Unload has removed
        // the dialog.
        return frmLancMovCaixa::instance().Divisao();
    }

    // Types into a line's box and leaves it with Enter.
    static void escreve(frmLancMovCaixa &f, int linha, const QString &texto)
    {
        // Index 0 is the hidden template, so `linha` counts from 1. The box is not cleared first:
        // typing "60" over the initial "0.00" is expected to leave "60.00", not a mixture of both.
        QLineEdit *caixa = f.txtPagaComo_Valor[linha];
        caixa->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(caixa, texto);
        QTest::keyClick(caixa, Qt::Key_Return);
        QApplication::processEvents();
    }

    // One text per entry, as NumInterno|Codigo|Descricao|Valor. NumInterno is empty in these
    // tests, so an entry begins with the bar: "|MB|Multibanco|60.00".
    static QStringList textos(const DivisaoPagamento &d)
    {
        QStringList t;
        for (const DivisaoPagamento::Linha &l : d.linhas)
            t << QStringList{l.NumInterno, l.Codigo, l.Descricao, l.Valor}.join(u'|');
        return t;
    }

    // The split posted as the closing would post it, with this split.
    bool lanca(const DivisaoPagamento &divisao, Money total)
    {
        MovCaixa::Lancamento l;
        l.strData = QStringLiteral("2026-03-15");
        l.strAfecta = QStringLiteral("R+");
        l.strTipo = QStringLiteral("FA");
        l.strNumero = QStringLiteral("00000001");
        // The posting names "NU" as its own method, yet the rows follow the split: a split with MB
        // alone gives one MB row and no NU row.
        l.strPagaComo = QStringLiteral("NU");
        l.curValor[0] = total;
        l.curTotal = total;
        // Only the address is stored, so the caller's split must outlive the LancaMovCaixa call.
        l.lvwPagaComo = &divisao;
        return MovCaixa::LancaMovCaixa(l);
    }

    // Reads the posted rows back in NumRegisto order, so a comparison also checks the order of
    // writing. Money::toString drops trailing zeros: 60.00 reads "60" and 1,234.50 reads "1234.5".
    QStringList totaisPorForma()
    {
        QStringList t;
        for (const QVariantMap &linha :
             linhas(QStringLiteral("MovCaixa"), {QStringLiteral("PagaComo"), QStringLiteral("ValorTotal")}))
            t << linha.value(QStringLiteral("PagaComo")).toString() + u'|'
                     + linha.value(QStringLiteral("ValorTotal")).value<Money>().toString();
        return t;
    }

    // As a member it is in place before SetUp and lives until after TearDown, so it still covers
    // the Unload done there.
    ScriptedDialogHost host;
};

TEST_P(frmLancMovCaixaTest, OneLinePerPaymentMethodPlacedInTwips)
{
    carregar(Money(100), [](frmLancMovCaixa &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Lançamentos de Caixa"));
        ASSERT_EQ(f.txtPagaComo_Valor.size(), 5);
        EXPECT_FALSE(f.txtPagaComo_Valor[0]->isVisible()) << "the template stays hidden";
        EXPECT_FALSE(f.lvwPagaComo->isVisible());
        const QStringList codigos{{}, "CH", "MB", "NU", "RE"};
        for (int i = 1; i <= 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(f.cmdTudo[i]->text(), QStringLiteral("&") + codigos[i]);
            EXPECT_EQ(f.lblPagaComo_Codigo[i]->text(), codigos[i]);
            EXPECT_EQ(f.txtPagaComo_Valor[i]->text(), QStringLiteral("0.00"));
            const int top = 1200 + (i - 1) * (285 + 60);
            EXPECT_EQ(f.txtPagaComo_Valor[i]->geometry().topLeft(),
                      QPoint(Twips::toPixels(4660), Twips::toPixels(top)));
            EXPECT_EQ(f.cmdTudo[i]->geometry().topLeft(), QPoint(Twips::toPixels(240), Twips::toPixels(top)));
        }
        EXPECT_EQ(f.lblPagaComo_Descricao[3]->text(), QStringLiteral("Numerário"));
        // The sum, 3135 twips, is converted once. Converting the parts separately could round to
        // another pixel height.
        EXPECT_EQ(f.height(), Twips::toPixels(1200 + 3 * 345 + 900));
        EXPECT_EQ(f.lblTotalDocumento->text(), QStringLiteral("100.00"));
        EXPECT_EQ(f.lblResto->text(), QStringLiteral("100.00"));
        EXPECT_TRUE(f.txtPagaComo_Valor[1]->hasFocus());
        f.cmdCancelar->click();
    });
}

TEST_P(frmLancMovCaixaTest, TwoTypedAmountsGiveTwoEntriesInTheLinesOrder)
{
    const DivisaoPagamento divisao = carregar(Money(100), [](frmLancMovCaixa &f) {
        escreve(f, 2, QStringLiteral("60"));
        EXPECT_EQ(f.txtPagaComo_Valor[2]->text(), QStringLiteral("60.00"));
        EXPECT_EQ(f.lblResto->text(), QStringLiteral("40.00"));
        EXPECT_TRUE(f.txtPagaComo_Valor[3]->hasFocus()) << "Enter moves to the next box";
        // Typed without escreve, which would set the focus itself and hide whether Enter had
        // really moved it to box 3.
        QTest::keyClicks(f.txtPagaComo_Valor[3], QStringLiteral("40"));
        // Enter into "Continuar &X", Enter on it presses it.
        QTest::keyClick(f.txtPagaComo_Valor[3], Qt::Key_Return);
        QApplication::processEvents();
        // Box 4 is passed with its 0.00 untouched, and no RE entry may come of it.
        QTest::keyClick(f.txtPagaComo_Valor[4], Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(f.cmdContinuar->hasFocus());
        EXPECT_EQ(f.lblResto->text(), QStringLiteral("0.00"));
        QTest::keyClick(f.cmdContinuar, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_FALSE(divisao.cancelada);
    // The order is that of the lines, MB at 2 before NU at 3; CH and RE stayed at zero and are
    // absent.
    EXPECT_EQ(textos(divisao),
              (QStringList{QStringLiteral("|MB|Multibanco|60.00"), QStringLiteral("|NU|Numerário|40.00")}));

    EXPECT_TRUE(lanca(divisao, Money(100)));
    EXPECT_EQ(totaisPorForma(), (QStringList{QStringLiteral("MB|60"), QStringLiteral("NU|40")}));
    EXPECT_FALSE(frmLancMovCaixa::isLoaded()) << "posting unloads the dialog";
}

TEST_P(frmLancMovCaixaTest, ANegativeAmountBecomesZeroAndAGroupedOneCounts)
{
    carregar(Money(2000), [](frmLancMovCaixa &f) {
        // A refund is not made by typing a minus sign: -5 is set to zero. Had it counted, the
        // remainder checked below would be 770.50 instead of 2000 - 1234.50 = 765.50.
        escreve(f, 1, QStringLiteral("-5"));
        EXPECT_EQ(f.txtPagaComo_Valor[1]->text(), QStringLiteral("0.00"));
        // The comma is taken as a thousands separator and dropped from the box, while the amount
        // counts in full.
        escreve(f, 2, QStringLiteral("1,234.50"));
        EXPECT_EQ(f.txtPagaComo_Valor[2]->text(), QStringLiteral("1234.50"));
        EXPECT_EQ(f.lblResto->text(), QStringLiteral("765.50"));
        f.cmdCancelar->click();
    });
}

TEST_P(frmLancMovCaixaTest, ALinesButtonGivesItTheWholeTotalWithItsGrouping)
{
    const DivisaoPagamento divisao = carregar(Money::fromText(QStringLiteral("1234.50")), [](frmLancMovCaixa &f) {
        escreve(f, 1, QStringLiteral("30"));
        // This single click fills the line, accepts the split and closes the dialog; cmdContinuar
        // is not needed.
        QTest::mouseClick(f.cmdTudo[2], Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(f.txtPagaComo_Valor[1]->text(), QStringLiteral("0.00"));
    });
    // The button hands over the total as grouped text, "1,234.50", whereas typed amounts carry no
    // comma. The posting below must read this form back as 1234.5.
    EXPECT_EQ(textos(divisao), QStringList{QStringLiteral("|MB|Multibanco|1,234.50")});
    EXPECT_TRUE(lanca(divisao, Money::fromText(QStringLiteral("1234.50"))));
    EXPECT_EQ(totaisPorForma(), QStringList{QStringLiteral("MB|1234.5")});
}

TEST_P(frmLancMovCaixaTest, TheRefundLineIsYellowAndHoldsTheRefund)
{
    carregar(
        Money(100),
        [](frmLancMovCaixa &f) {
            // The refund passed to Carregar lands on the line whose method has Reembolso set, and
            // counts as assigned: 100 - 20 leaves 80.
            EXPECT_EQ(f.txtPagaComo_Valor[4]->text(), QStringLiteral("20.00"));
            EXPECT_EQ(f.lblResto->text(), QStringLiteral("80.00"));
            EXPECT_EQ(f.txtPagaComo_Valor[4]->palette().color(QPalette::Base), QColor(Qt::yellow));
            for (QLabel *label : {f.lblPagaComo_Codigo[4], f.lblPagaComo_Descricao[4]}) {
                EXPECT_TRUE(label->autoFillBackground());
                EXPECT_EQ(label->palette().color(QPalette::Window), QColor(Qt::yellow));
            }
            EXPECT_NE(f.txtPagaComo_Valor[3]->palette().color(QPalette::Base), QColor(Qt::yellow));
            EXPECT_FALSE(f.lblPagaComo_Codigo[3]->autoFillBackground());
            f.cmdCancelar->click();
        },
        Money(20));
}

TEST_P(frmLancMovCaixaTest, AnUnassignedTotalOrNoEntryIsRefusedAndTheDialogStays)
{
    host.expectMessage(QStringLiteral("Não Atribuiu o Valor Total do Documento!"), MessageAnswer::Ok);
    carregar(Money(100), [](frmLancMovCaixa &f) {
        // 30 of 100 leaves 70 unassigned, which is enough for cmdContinuar to refuse.
        escreve(f, 1, QStringLiteral("30"));
        f.cmdContinuar->click();
        EXPECT_TRUE(f.isVisible());
        // After a refusal the boxes must still accept typing, so that the user can correct the
        // split.
        for (int i = 1; i <= 4; ++i)
            EXPECT_TRUE(f.txtPagaComo_Valor[i]->isEnabled());
        f.cmdCancelar->click();
    });
    // Asserted, not expected, because first() on an empty list is not allowed.
    ASSERT_EQ(host.shown().size(), 1);
    EXPECT_EQ(host.shown().first().icon, MessageIcon::Critical);
    EXPECT_EQ(host.shown().first().title, ProgramInfo::title());

    // A negative total given whole to a line leaves no entry.
    frmLancMovCaixa::Unload();
    host.expectMessage(QStringLiteral("Processo Incompleto!"), MessageAnswer::Ok);
    carregar(Money(-5), [](frmLancMovCaixa &f) {
        // The refusal follows the line's own button, since that button also tries to finish the
        // dialog. The dialog stays open, so the steps still have to cancel it.
        f.cmdTudo[1]->click();
        EXPECT_TRUE(f.isVisible());
        f.cmdCancelar->click();
    });
}

TEST_P(frmLancMovCaixaTest, AZeroTotalIsAcceptedWithAnEmptySplit)
{
    // Zero needs no entry, unlike the -5 refused above. The result has no lines, just as a
    // cancelled one has, so `cancelada` is what tells the two apart.
    const DivisaoPagamento divisao =
        carregar(Money(), [](frmLancMovCaixa &f) { f.cmdContinuar->click(); EXPECT_FALSE(f.isVisible()); });
    EXPECT_FALSE(divisao.cancelada);
    EXPECT_TRUE(divisao.linhas.isEmpty());
}

TEST_P(frmLancMovCaixaTest, CancelOrEscapeOutsideTheBoxesLeavesACancelledSplitThatPostsNothing)
{
    const struct
    {
        const char *name;
        std::function<void(frmLancMovCaixa &)> sai;
    } cases[] = {
        {"cancelButton", [](frmLancMovCaixa &f) { QTest::mouseClick(f.cmdCancelar, Qt::LeftButton); }},
        {"escapeOnALinesButton",
         [](frmLancMovCaixa &f) {
             // Escape in a box moves back, as in every form.
             f.txtPagaComo_Valor[2]->setFocus();
             QTest::keyClick(f.txtPagaComo_Valor[2], Qt::Key_Escape);
             QApplication::processEvents();
             EXPECT_TRUE(f.txtPagaComo_Valor[1]->hasFocus());
             EXPECT_TRUE(f.isVisible());
             // The focus has to leave the boxes first: on a line's button Escape closes the
             // dialog, in a box it just goes back one.
             f.cmdTudo[3]->setFocus();
             QTest::keyClick(f.cmdTudo[3], Qt::Key_Escape);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DivisaoPagamento divisao = carregar(Money(100), [&c](frmLancMovCaixa &f) {
            // The whole total is assigned before leaving, so the empty split checked afterwards
            // comes from cancelling and not from a lack of entries.
            escreve(f, 1, QStringLiteral("100"));
            c.sai(f);
            QApplication::processEvents();
            EXPECT_FALSE(f.isVisible());
        });
        EXPECT_TRUE(divisao.cancelada);
        EXPECT_TRUE(divisao.linhas.isEmpty());
        // A cancelled split makes the posting return false with neither a cash row nor a log row
        // written. It still unloads the dialog, so the second case starts with a new one.
        EXPECT_FALSE(lanca(divisao, Money(100)));
        EXPECT_EQ(contagem(QStringLiteral("MovCaixa")), 0);
        EXPECT_EQ(contagem(QStringLiteral("LogGeral")), 0);
        EXPECT_FALSE(frmLancMovCaixa::isLoaded());
    }
}

// TEST_P bodies do not run until the suite is instantiated, which this line does; a new test in
// this fixture needs no line of its own.
WK_DB_ENGINES(frmLancMovCaixaTest);

} // namespace
} // namespace wk
