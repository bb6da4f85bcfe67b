// The closing dialog on both engines: what it proposes and shows, the checks
// of "&Processar" with their messages, the error box of a failed closing,
// and a closing that commits, offers the print and closes the dialog.
#include "EncerramentoTestEnv.h"

#include "agency/frmMovNavlorFecha.h"
#include "common/EDatas.h"
#include "common/Valor.h"
#include "common/WAlert1.h"
#include "common/frmMsgINFORMA.h"
#include "platform/ScriptedDialogHost.h"
#include "support/JanelasRespostas.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace wk {
namespace {

// Runs the closing dialog on a sample document and checks both the dialog and the tables it writes
// to.
class frmMovNavlorFechaTest : public EncerramentoTestEnv
{
protected:
    // The document given to each dialog: receipts of 1500.50, an advance of 200 and no currency
    // set.
    frmMovNavlorFecha::Documento documento() const
    {
        frmMovNavlorFecha::Documento doc;
        doc.strCliente = QString::fromLatin1(kCliente);
        doc.strNavio = QString::fromLatin1(kNavio);
        doc.strTipo = QStringLiteral("FA");
        doc.curAdiantamento = Money(200);
        // Raw amounts count ten-thousandths, so 15005000 is 1500.50.
        doc.curReceitas = Money::fromRaw(15005000);
        return doc;
    }

    // Shows the dialog as the document form does; `trabalho` works it while it
    // is up. True when it closed the document.
    bool mostra(ScriptedDialogHost &dialogs, const std::function<void(frmMovNavlorFecha &)> &trabalho)
    {
        // Queued before Mostra() is called, because that call doesn't return until the dialog has
        // been closed. The handler runs inside it, which keeps the captured references valid.
        dialogs.onDialog([&](QDialog &d) {
            auto &f = static_cast<frmMovNavlorFecha &>(d);
            f.activateWindow();
            // Waits up to two seconds for activation, since the focus checks and typed keys of
            // `trabalho` depend on it.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&f, 2000));
            QCoreApplication::processEvents();
            trabalho(f);
            // Closes a dialog that `trabalho` left open, or Mostra() would never return. After a
            // successful closing the dialog is already hidden and this is skipped, so its result
            // stands.
            if (f.isVisible())
                QTest::mouseClick(f.cmdCancelar, Qt::LeftButton);
            return d.result();
        });
        return frmMovNavlorFecha::Mostra(documento());
    }

    // Answers the next information window (error box, taxpayer window).
    static void fechaInformacao(ScriptedDialogHost &dialogs, QString *texto, QString *titulo)
    {
        // Called from inside `trabalho`, just before the click that opens the window, so that this
        // handler is the next one in the queue.
        dialogs.onDialog(test::fechaInformacao(titulo, texto));
    }

    // Answers the next option window with the option of that text.
    static void escolhe(ScriptedDialogHost &dialogs, const QString &opcao, QString *titulo)
    {
        dialogs.onDialog([=](QDialog &d) {
            auto &w = static_cast<WAlert1 &>(d);
            *titulo = d.windowTitle();
            for (int i = 0; i < w.List1->count(); ++i) {
                if (w.List1->item(i)->text() == opcao)
                    w.List1->setCurrentRow(i);
            }
            QTest::mouseClick(w.GravarG, Qt::LeftButton);
            return d.result();
        });
    }

    void naoEncerrado(qint64 entradas = 0)
    {
        // `entradas` is the number of ledger rows the test put in itself, so anything above it
        // would come from the closing.
        EXPECT_EQ(contagem(QStringLiteral("NavlorMovNavios")), entradas);
        EXPECT_EQ(contagem(QStringLiteral("MovCliente")), 0);
        // One row with an empty number: the document is still there and still open.
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM NavlorMov")), QStringList{QString()});
    }
};

TEST_P(frmMovNavlorFechaTest, ProposesTheNumbersAndShowsTheAmounts)
{
    // Last numbers used: 41 and 6 must give the proposals 00000042 and 00000007 below.
    exec(QStringLiteral("UPDATE NavlorTipos SET UltNumero = '00000041' WHERE Codigo = 'DA'"));
    exec(QStringLiteral("UPDATE TabTipoMov SET UltNumero = '00000006' WHERE Codigo = 'FA'"));
    ScriptedDialogHost dialogs;
    const bool encerrado = mostra(dialogs, [&](frmMovNavlorFecha &f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Encerramento do Documento"));
        EXPECT_EQ(f.edatData->Conteudo(), QStringLiteral("15-01-2024"));
        EXPECT_FALSE(f.edatData->isEnabled());
        EXPECT_EQ(f.txtTipoAgencia->text(), QStringLiteral("DA"));
        EXPECT_EQ(f.lblTipoAgencia->text(), QStringLiteral("Documentos da Agência"));
        EXPECT_EQ(f.txtNumeroAgencia->text(), QStringLiteral("00000042"));
        EXPECT_EQ(f.txtTipoGestao->text(), QStringLiteral("FA"));
        EXPECT_EQ(f.lblTipoGestao->text(), QStringLiteral("Factura"));
        EXPECT_EQ(f.txtNumeroGestao->text(), QStringLiteral("00000007"));
        // An empty currency is the company's default one.
        EXPECT_EQ(f.txtCambio->text(), QStringLiteral("E"));
        EXPECT_EQ(f.lblDescCambio[0]->text(), QStringLiteral("EUR"));
        EXPECT_EQ(f.lblDescCambio[1]->text(), QStringLiteral("EUR"));
        // The document's currency and the company's are the same, so the rate is 1 and the
        // exchange amounts below equal the euro ones.
        EXPECT_EQ(f.curValorCambio, Money(1));
        EXPECT_EQ(f.evalSaldo_Euro->valor(), Money::fromRaw(15005000));
        // Receipts less advance: 1500.50 - 200.00 = 1300.50, raw 13005000.
        EXPECT_EQ(f.evalBL_Euro->valor(), Money::fromRaw(13005000));
        EXPECT_EQ(f.evalSaldo_Cambio->valor(), Money::fromRaw(15005000));
        EXPECT_EQ(f.evalBL_Cambio->valor(), Money::fromRaw(13005000));

        // A typed number is padded when the box is left, and stays when the
        // dialog is activated again.
        f.txtNumeroAgencia->setText(QStringLiteral("15"));
        // Calls the handler directly instead of moving the focus: "15" must become "00000015".
        f.txtNumeroAgencia_LostFocus();
        EXPECT_EQ(f.txtNumeroAgencia->text(), QStringLiteral("00000015"));
        // Activation also happens when the user comes back from another window; proposing 00000042
        // again there would lose the typed number.
        f.Form_Activate();
        EXPECT_EQ(f.txtNumeroAgencia->text(), QStringLiteral("00000015"));

        // A larger advance makes both BL amounts negative.
        f.evalAdianta_Euro->setValor(Money(2000));
        // Works the amounts out again for the new advance: 1500.50 - 2000.00 = -499.50, raw
        // -4995000.
        f.Calculos();
        EXPECT_EQ(f.evalBL_Euro->valor(), Money::fromRaw(-4995000));
        EXPECT_EQ(f.evalBL_Cambio->valor(), Money::fromRaw(-4995000));
    });
    // The work above closes nothing, so mostra() pressed Cancel and the answer is false.
    EXPECT_FALSE(encerrado);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    naoEncerrado();
}

TEST_P(frmMovNavlorFechaTest, ChecksOfProcessarWriteNothing)
{
    // One refusal of "&Processar": what to change in the database or in the dialog, the messages
    // expected in order, and the box that should get the focus. A null `foco` leaves the focus
    // unchecked.
    struct Caso
    {
        const char *nome;
        const char *prepara; // a statement run first
        std::function<void(frmMovNavlorFecha &)> altera;
        QStringList mensagens;
        const char *foco; // the box that gets the focus
    };
    // The two number cases expect no message at all, only the focus back in the box. The shipowner
    // case has to stay last, since the clients it deletes are not put back.
    const Caso casos[] = {
        {"ship-ledger type missing from the configuration",
         "UPDATE NavlorConfig SET TipoMovAgencia = ''",
         {},
         {QStringLiteral("Não tem o Tipo de Mov. Definino!")},
         nullptr},
        {"ship-ledger type unknown",
         "UPDATE NavlorConfig SET TipoMovAgencia = 'ZZ'",
         {},
         {QStringLiteral(" A T E N Ç Ã O !  Registo Inexistente"), QStringLiteral("Não tem o Tipo de Mov. Definino!")},
         nullptr},
        {"emptied number box", nullptr, [](frmMovNavlorFecha &f) { f.txtNumeroAgencia->setText(QStringLiteral("00000000")); },
         {}, "txtNumeroAgencia"},
        {"empty customer number", nullptr, [](frmMovNavlorFecha &f) { f.txtNumeroGestao->clear(); }, {}, "txtNumeroGestao"},
        {"shipowner without a client row",
         "DELETE FROM Clientes",
         {},
         {QStringLiteral("Cliente Inexistente ou não pode Movimentar nesta Opção!")},
         nullptr},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        if (c.prepara)
            exec(QString::fromLatin1(c.prepara));
        // A new host for each case, so leftover messages and failures count against the case that
        // caused them.
        ScriptedDialogHost dialogs;
        for (const QString &m : c.mensagens)
            dialogs.expectMessage(m, MessageAnswer::Ok);
        QString foco;
        mostra(dialogs, [&](frmMovNavlorFecha &f) {
            if (c.altera)
                c.altera(f);
            QTest::mouseClick(f.cmdProcessar, Qt::LeftButton);
            QCoreApplication::processEvents();
            // Read while the dialog is still up, as it is gone once mostra() returns.
            if (QWidget *w = f.focusWidget())
                foco = w->objectName();
            EXPECT_TRUE(f.isVisible());
            // A refusal must leave the button usable, so the user can correct the entry and try
            // again.
            EXPECT_TRUE(f.cmdProcessar->isEnabled());
        });
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        if (c.foco) {
            EXPECT_EQ(foco, QString::fromLatin1(c.foco));
        }
        naoEncerrado();
        // Puts back the type the first two cases change, so the next case fails for its own
        // reason.
        exec(QStringLiteral("UPDATE NavlorConfig SET TipoMovAgencia = 'DA'"));
    }
}

TEST_P(frmMovNavlorFechaTest, AShipownerWithoutTaxpayerNumberNeedsTheUsersLeave)
{
    // Both changes are needed: the client has no taxpayer number, and the setting that would let
    // such a client through is off.
    exec(QStringLiteral("UPDATE Clientes SET Contribuinte = ''"));
    exec(QStringLiteral("UPDATE UtilConfGeral SET LancaSemContribuinte = 0"));
    ScriptedDialogHost dialogs;
    QString texto, titulo;
    mostra(dialogs, [&](frmMovNavlorFecha &f) {
        // Queued from inside the open dialog, because the information window appears during the
        // click that follows.
        fechaInformacao(dialogs, &texto, &titulo);
        QTest::mouseClick(f.cmdProcessar, Qt::LeftButton);
    });
    EXPECT_EQ(texto, QStringLiteral("     Não Definiu o Número de Contribuinte!     \n\n(Campo de Preenchimento Obrigatório)"));
    EXPECT_EQ(titulo, QStringLiteral("ATENÇÃO"));
    // Dismissing the window must not count as leave to go on, so nothing may be written.
    naoEncerrado();
}

TEST_P(frmMovNavlorFechaTest, AFailedClosingShowsTheErrorBoxAndStaysOpen)
{
    // One transaction for the hundred inserts, which is much quicker than a commit for each.
    ASSERT_TRUE(principal().beginTrans());
    // Takes the numbers 00000001 to 00000100 while the type's own counter stays at zero, so the
    // numbers the closing would use next are already taken.
    for (int n = 1; n <= 100; ++n)
        exec(QStringLiteral("INSERT INTO NavlorMovNavios (Tipo, Numero, Ano, Data) VALUES ('DA', ?, '2024', "
                            "'2024-01-02')"),
             {QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0'))});
    ASSERT_TRUE(principal().commitTrans());
    ScriptedDialogHost dialogs;
    QString texto, titulo;
    mostra(dialogs, [&](frmMovNavlorFecha &f) {
        fechaInformacao(dialogs, &texto, &titulo);
        QTest::mouseClick(f.cmdProcessar, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.cmdProcessar->isEnabled());
        // The box ends on the last of the taken numbers, not on the 00000001 that follows the
        // counter.
        EXPECT_EQ(f.txtNumeroAgencia->text(), QStringLiteral("00000100"));
    });
    EXPECT_EQ(texto, QStringLiteral("Não foi possivel terminar o Processo\n\n\n\n[  ]"));
    EXPECT_EQ(titulo, QStringLiteral("Encerramento do Documento -> Processar"));
    // The hundred rows are the test's own; the failed closing has added none.
    EXPECT_EQ(contagem(QStringLiteral("NavlorMovNavios")), 100);
    EXPECT_EQ(contagem(QStringLiteral("MovCliente")), 0);
    // Both counters are still at zero, so the failed closing has not used up any number.
    EXPECT_EQ(ultNumero(QStringLiteral("NavlorTipos"), QStringLiteral("DA")), QStringLiteral("00000000"));
    EXPECT_EQ(ultNumero(QStringLiteral("TabTipoMov"), QStringLiteral("FA")), QStringLiteral("00000000"));
}

TEST_P(frmMovNavlorFechaTest, ARefusedSignatureIsReportedWithItsReason)
{
    tiposAssinados();
    // This movement is dated 1 March 2024, later than the 15 January the dialog closes with, which
    // is enough for the signature to be refused.
    exec(QStringLiteral("INSERT INTO NavlorMovNavios (Tipo, Numero, Ano, Data) VALUES ('DA', '00000009', '2024', "
                        "'2024-03-01')"));
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Não foi possível Gerar a Assinatura.\nExistem movimentos com o Número ou "
                                         "Data Superior para o Tipo de Movimento DA!"),
                          MessageAnswer::Ok);
    mostra(dialogs, [&](frmMovNavlorFecha &f) {
        QTest::mouseClick(f.cmdProcessar, Qt::LeftButton);
        EXPECT_TRUE(f.isVisible());
    });
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    // The one ledger row is the movement inserted above.
    naoEncerrado(1);
}

TEST_P(frmMovNavlorFechaTest, AClosingCommitsOffersThePrintAndCloses)
{
    tiposAssinados(QStringLiteral("R+"));
    ScriptedDialogHost dialogs;
    QString pergunta;
    bool desligado = false;
    const bool encerrado = mostra(dialogs, [&](frmMovNavlorFecha &f) {
        // Quotes, % and _ typed into the box must reach the table unchanged, as the last check
        // shows.
        QTest::keyClicks(f.txtBanco, QStringLiteral("Banco \"Mar\" 50% _x"));
        QTest::keyClicks(f.txtConta, QStringLiteral("PT50 0001"));
        // The print question opens while the click on "&Processar" is still being handled, so its
        // handler is queued first and can look at the closing dialog behind it.
        dialogs.onDialog([&](QDialog &d) {
            // The button is off while the closing runs and once it committed.
            desligado = !f.cmdProcessar->isEnabled();
            auto &w = static_cast<WAlert1 &>(d);
            pergunta = d.windowTitle();
            // Row 1 is the second option. Nothing more is queued after it, so this answer isn't
            // expected to open another dialog.
            w.List1->setCurrentRow(1);
            QTest::mouseClick(w.GravarG, Qt::LeftButton);
            return d.result();
        });
        QTest::mouseClick(f.cmdProcessar, Qt::LeftButton);
        // The dialog closed by itself, so mostra() doesn't press Cancel and returns what the
        // closing reported.
        EXPECT_FALSE(f.isVisible());
    });
    EXPECT_TRUE(encerrado);
    // Set only inside the print question, so this also proves that the question was asked.
    EXPECT_TRUE(desligado);
    EXPECT_EQ(pergunta, QStringLiteral("Imprime Documento ?"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    // The ship ledger and the customer ledger each get one signed row, numbered 00000001 because
    // both counters started at zero.
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero, HashControl FROM NavlorMovNavios")),
              QStringList{QStringLiteral("DA|00000001|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero, HashControl FROM MovCliente")),
              QStringList{QStringLiteral("FA|00000001|1")});
    EXPECT_EQ(contagem(QStringLiteral("MovCaixa")), 1);
    // The document now carries its number, so it is no longer open, and keeps the bank and account
    // as typed.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Banco, Conta FROM NavlorMov")),
              QStringList{QStringLiteral("00000001|Banco \"Mar\" 50% _x|PT50 0001")});
}

// Every TEST_P above runs once for each configured database engine, on the fixture's own data.
WK_DB_ENGINES(frmMovNavlorFechaTest);

} // namespace
} // namespace wk
