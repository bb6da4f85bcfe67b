// The agency document form and its line dialog on both engines, driven with
// QTest: the document choice, lines added and changed, totals, the advance
// search, leaving the document, hostile input.
#include "DocumentoAgenciaTestEnv.h"

#include "agency/AgencyForms.h"
#include "agency/frmMovNavlor.h"
#include "agency/frmMovNavlorFecha.h"
#include "agency/frmMovNavlorLanc.h"
#include "common/EDatas.h"
#include "common/Valor.h"
#include "common/WAlert1.h"
#include "common/frmMsgINFORMA.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/ScriptedDialogHost.h"
#include "session/GatedForms.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace wk {
namespace {

// Text scripted for the message box that must answer a refused shipowner. It is matched against
// what the form shows, so a change of wording in the form has to be repeated here.
const QString kClienteRecusado = QStringLiteral("Cliente Inexistente ou não pode Movimentar nesta Opção!");

// Fixture whose helpers come in two kinds: some drive the form itself, others build handlers for
// the modal dialogs it opens. A handler has to be queued on the ScriptedDialogHost before the
// click or key that opens its dialog, because that call does not come back until the dialog is
// answered. Handlers are queued in the order the dialogs will open, and semFalhas closes a test by
// checking that none was left over.
class frmMovNavlorTest : public DocumentoAgenciaTestEnv
{
protected:
    // The caller owns the form. Its callers declare the dialog host first, so at the end of the
    // scope the form is destroyed while the host still exists.
    std::unique_ptr<frmMovNavlor> abreForm()
    {
        auto form = std::make_unique<frmMovNavlor>();
        form->show();
        form->activateWindow();
        // The form's checks hang on boxes gaining and losing focus, which needs an active window.
        // EXPECT is used since the ASSERT macros cannot appear in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QApplication::processEvents();
        return form;
    }

    // Types into the box the way a user does: click, type, then leave it.
    static void escreve(QLineEdit *caixa, const QString &texto, Qt::Key saida = Qt::Key_Tab)
    {
        // Text already in the box is not removed, so a caller that reuses a box clears it first.
        // With an empty text no key is sent, yet the box is still entered and left, which is how
        // the empty time is tested.
        QTest::mouseClick(caixa, Qt::LeftButton);
        QTest::keyClicks(caixa, texto);
        // Leaving the box is what makes the form react: a ship typed as "1" becomes "00001" here,
        // and an item typed as "1" becomes "001" in the line dialog.
        QTest::keyClick(caixa, saida);
        QApplication::processEvents();
    }

    // Names the shipowner "A1" and a ship, as typed.
    static void nomeia(frmMovNavlor &form, const QString &navio = QStringLiteral("1"))
    {
        // The shipowner goes first because leaving the ship box with both named starts the search
        // for documents. Any window that offers a document therefore opens inside this helper, and
        // its handler must already be queued.
        escreve(form.txtCliente, QStringLiteral("A1"));
        escreve(form.txtNavio, navio);
    }

    // The option window: records its title and options, answers `opcao`
    // (0 cancels).
    struct Alerta
    {
        // What the option window showed, kept for checks after it has closed. The options stand in
        // row order, so option number n is at index n - 1.
        QString titulo;
        QStringList opcoes;
    };
    static ScriptedDialogHost::DialogHandler alerta(int opcao, Alerta *visto = nullptr)
    {
        // The number is copied but the record is held by pointer, so the caller's Alerta must live
        // until the window has been answered. Null means the caller does not care what was shown.
        return [opcao, visto](QDialog &d) {
            auto *janela = qobject_cast<WAlert1 *>(&d);
            // The lambda returns an int, so a fatal assertion is not possible. The failure is
            // recorded and the next test leaves before the null pointer is used.
            EXPECT_NE(janela, nullptr) << "expected the option window, got " << d.windowTitle().toStdString();
            if (!janela)
                return int(QDialog::Rejected);
            if (visto) {
                visto->titulo = d.windowTitle();
                for (int i = 0; i < janela->List1->count(); ++i)
                    visto->opcoes << janela->List1->item(i)->text();
            }
            // Options are counted from 1 and rows from 0: answer 2 selects row 1 and presses
            // GravarG, while 0 presses Escape and selects nothing. The tests find the same number
            // afterwards in the session's intRespostaAlert.
            if (opcao == 0) {
                QTest::keyClick(janela->List1, Qt::Key_Escape);
            } else {
                janela->List1->setCurrentRow(opcao - 1);
                QTest::mouseClick(janela->GravarG, Qt::LeftButton);
            }
            // The result is read after the click, so it is the one the dialog set for itself and
            // not one made up by the test.
            return d.result();
        };
    }

    // The search window: records its rows' columns, chooses row `linha`
    // (-1 closes it without a choice).
    static ScriptedDialogHost::DialogHandler pesquisa(int linha, QList<QStringList> *linhas = nullptr)
    {
        return [linha, linhas](QDialog &d) {
            auto *janela = qobject_cast<WPesquisaNOVA *>(&d);
            // Tried only to improve the failure text: if a message box came up in place of the
            // search window, its message is printed with the title.
            auto *erro = qobject_cast<frmMsgINFORMA *>(&d);
            EXPECT_NE(janela, nullptr) << "expected the search window, got " << d.windowTitle().toStdString() << ": "
                                       << (erro ? erro->lblMensagem->text().toStdString() : std::string());
            if (!janela)
                return int(QDialog::Rejected);
            QTreeWidget *lista = janela->lvwTabela;
            // The null test sits in the loop condition, so without a list to fill no row is read.
            // Rows are recorded before the choice, while the window still holds them.
            for (int i = 0; linhas && i < lista->topLevelItemCount(); ++i) {
                QStringList colunas;
                for (int c = 0; c < lista->columnCount(); ++c)
                    colunas << lista->topLevelItem(i)->text(c);
                *linhas << colunas;
            }
            if (linha < 0) {
                QTest::mouseClick(janela->Cancelar, Qt::LeftButton);
            } else {
                // Rows count from 0 here, unlike the options of alerta. The row must exist: a
                // number past the end would make no item current.
                lista->setCurrentItem(lista->topLevelItem(linha));
                QTest::mouseClick(janela->Selecionar, Qt::LeftButton);
            }
            return d.result();
        };
    }

    // The line dialog: the item typed and left, its own description when
    // given, the amounts, then "&Gravar".
    static ScriptedDialogHost::DialogHandler lanca(const QString &item, const QString &descricao, const char *despesa,
                                                   const char *receita)
    {
        // Everything is captured by value, but for the two amounts that copies just the pointers.
        // They must outlive the handler, which string literals do.
        return [=](QDialog &d) {
            auto *dialogo = qobject_cast<frmMovNavlorLanc *>(&d);
            EXPECT_NE(dialogo, nullptr);
            if (!dialogo)
                return int(QDialog::Rejected);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Lançamentos de Itens"));
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            // The item is typed and left, not set, because the dialog looks the item up when the
            // box loses focus. That is why the window had to be made active first.
            escreve(dialogo->txtItem, item);
            // Null and empty differ here. QString() keeps the description that came with the item,
            // such as "Taxa de Pilotagem" for item 1, while an empty but non-null text replaces
            // it. It is set after the item is left so that the lookup cannot overwrite it.
            if (!descricao.isNull())
                dialogo->txtItemDesc->setText(descricao);
            // The amounts are parsed from decimal text, so no binary fraction gets into the
            // expected totals.
            dialogo->evalDespesas->setValor(Money::parse(QString::fromLatin1(despesa)).value());
            dialogo->evalReceitas->setValor(Money::parse(QString::fromLatin1(receita)).value());
            QTest::mouseClick(dialogo->cmdGravar, Qt::LeftButton);
            return d.result();
        };
    }

    // Reads one column from top to bottom in the order shown. The tests use column 0 for the
    // record number, 2 for the description, 3 for the expense and 4 for the income.
    static QStringList colunaLista(const frmMovNavlor &form, int coluna)
    {
        QStringList textos;
        for (int i = 0; i < form.lvwLista->topLevelItemCount(); ++i)
            textos << form.lvwLista->topLevelItem(i)->text(coluna);
        return textos;
    }

    // Meant to be called last. A handler or message still pending means that an expected window
    // never opened, which no other check in a test would notice.
    static void semFalhas(const ScriptedDialogHost &dialogs)
    {
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(dialogs.pendingMessages(), 0);
    }

    // An open document of "A1" and "00001" with one line, made as the line
    // dialog makes it.
    void documentoAberto(const QString &porto, const QString &descricao = QStringLiteral("Linha aberta"))
    {
        // Dates are stored year first, so "2024-03-01" here must appear in the form as
        // "01-03-2024". The currency "E" is the one whose description the form shows as EUR.
        DocumentoAgencia::DadosGerais dados;
        dados.Cambio = QStringLiteral("E");
        dados.DataArrival = QStringLiteral("2024-03-01");
        dados.HoraArrival = QStringLiteral("08:30");
        dados.CallingPort = porto;
        dados.Adiantamento = Money::parse(QStringLiteral("12.5")).value();
        ErrorInfo erro;
        // The line has expense 10 and income 30, which gives the balance of 20 that later tests
        // expect. A failure here ends just this helper, since a fatal assertion returns from the
        // function it is in, and the calling test goes on.
        ASSERT_TRUE(DocumentoAgencia::GravaLinhaNova(*Orbo::connPrincipal(), aberto(), QString(), dados,
                                                     linha(QStringLiteral("002"), descricao, "10", "30"),
                                                     QStringLiteral("01"), &erro))
            << erro.description().toStdString();
    }
};

TEST_P(frmMovNavlorTest, WithoutTheConfiguredTypeTheFormDoesNotStay)
{
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE NavlorConfig SET TipoMovGestao = ''")));
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(frmMovNavlor::kSemTipo, MessageAnswer::Ok);
    // The form may delete itself when it refuses to stay, so it is watched through a QPointer,
    // which turns null in that case. Deleting null at the end does nothing, so both outcomes are
    // covered without a double delete.
    QPointer<frmMovNavlor> form = new frmMovNavlor;
    form->show();
    QApplication::processEvents();
    // processEvents does not carry out deletions requested with deleteLater at this level, so they
    // are delivered by hand before the form is looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().front().icon, MessageIcon::Critical);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    delete form.data();
    semFalhas(dialogs);
}

TEST_P(frmMovNavlorTest, TheMenuOpensTheRealFormWithTheConfiguredType)
{
    AgencyForms::install();
    std::unique_ptr<QWidget> aberta(GatedForms::create(frmMovNavlor::kNome));
    // The factories are global. They are emptied as soon as the form has been created, so that the
    // real forms are not left installed for later tests.
    for (const GatedForms::Entry &entry : GatedForms::all())
        GatedForms::setFactory(entry.name, {});
    auto *form = qobject_cast<frmMovNavlor *>(aberta.get());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Entrada Movimentos Agência Marítima"));
    ScriptedDialogHost dialogs;
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->txtTipo->text(), QStringLiteral("FA"));
    EXPECT_EQ(form->lblTipo->text(), QStringLiteral("Factura"));
    EXPECT_EQ(colunaLista(*form, 0), QStringList());
    semFalhas(dialogs);
}

TEST_P(frmMovNavlorTest, TwoLinesByAdicionarMakeOneHeaderAndTwoLines)
{
    ScriptedDialogHost dialogs;
    auto form = abreForm();
    nomeia(*form);
    EXPECT_EQ(form->txtNavio->text(), QStringLiteral("00001"));
    EXPECT_EQ(form->lblCliente->text(), QStringLiteral("Armador Um"));
    EXPECT_EQ(form->lblNavio->text(), QStringLiteral("Navio Um"));
    // With nothing stored for this shipowner and ship, leaving the ship box must not open a
    // window.
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "no document: nothing offered";

    form->txtCallingPort->setText(QStringLiteral("Leixões"));
    form->evalAdiantamento->setValor(Money::parse(QStringLiteral("10")).value());
    // The update button writes to an existing header and does not create one. The header comes
    // into being with the first line saved below.
    QTest::mouseClick(form->cmdActualizar, Qt::LeftButton);
    EXPECT_EQ(conta(QStringLiteral("NavlorMov")), 0) << "no header yet: nothing stored";

    dialogs.onDialog(lanca(QStringLiteral("1"), QString(), "40", "55.5"));
    QTest::mouseClick(form->cmdAdicionar, Qt::LeftButton);
    // The port is changed between the two lines to show that saving a line also rewrites the
    // header: one header remains and it holds "Sines", not "Leixões".
    form->txtCallingPort->setText(QStringLiteral("Sines"));
    dialogs.onDialog(lanca(QStringLiteral("2"), QStringLiteral("Reboque extra"), "0", "20"));
    QTest::mouseClick(form->cmdAdicionar, Qt::LeftButton);

    // Number, year and date are empty in the header and in both lines, which is how an open
    // document is stored.
    EXPECT_EQ(rows(QStringLiteral("SELECT Cliente, Navio, Tipo, Numero, Ano, Data, CallingPort, Adiantamento FROM NavlorMov")),
              QStringList{QStringLiteral("A1|00001|FA||||Sines|10")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao, Despesa, Receita, Numero, Ano, Data FROM NavlorMovItem "
                                  "ORDER BY NumRegisto")),
              (QStringList{QStringLiteral("001|Taxa de Pilotagem|40|55.5|||"),
                           QStringLiteral("002|Reboque extra|0|20|||")}));
    EXPECT_EQ(colunaLista(*form, 2), (QStringList{QStringLiteral("Taxa de Pilotagem"), QStringLiteral("Reboque extra")}));
    EXPECT_EQ(colunaLista(*form, 3), (QStringList{QStringLiteral("40.00"), QStringLiteral("0.00")}));
    EXPECT_EQ(colunaLista(*form, 4), (QStringList{QStringLiteral("55.50"), QStringLiteral("20.00")}));
    // The totals add up the lines: expenses 40 + 0 = 40, income 55.5 + 20 = 75.5, balance 75.5 -
    // 40 = 35.5. The advance of 10 does not enter the balance.
    EXPECT_EQ(form->evalDespesas->heldValue().toString(), QStringLiteral("40"));
    EXPECT_EQ(form->evalReceitas->heldValue().toString(), QStringLiteral("75.5"));
    EXPECT_EQ(form->evalSaldo->heldValue().toString(), QStringLiteral("35.5"));
    EXPECT_EQ(form->focusWidget(), form->lvwLista);

    // "Actuali&zar Dados Gerais" now has a header to write.
    form->txtCallingPort->setText(QStringLiteral("Aveiro"));
    QTest::mouseClick(form->cmdActualizar, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("SELECT CallingPort FROM NavlorMov")), QStringList{QStringLiteral("Aveiro")});
    semFalhas(dialogs);
}

TEST_P(frmMovNavlorTest, AnOpenDocumentIsOfferedToWorkOnOrToLookPast)
{
    documentoAberto(QStringLiteral("Leixões"));
    struct Caso
    {
        const char *nome;
        int resposta;
        bool pesquisa; // "Ver Outros Documentos" opens the search window, closed without a choice
        QString porto;
        int linhas;
        bool modoTrabalho;
    };
    // Looking past the document and choosing nothing still leaves it loaded with its line, but
    // shipowner and ship stay open to change. Working on it loads the same data and locks both
    // boxes and their buttons. Cancelling loads nothing.
    const Caso casos[] = {
        {"work on it", 1, false, QStringLiteral("Leixões"), 1, true},
        {"cancelled", 0, false, QString(), 0, false},
        {"look past it, choose nothing", 2, true, QStringLiteral("Leixões"), 1, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ScriptedDialogHost dialogs;
        Alerta visto;
        dialogs.onDialog(alerta(caso.resposta, &visto));
        QList<QStringList> listadas;
        if (caso.pesquisa)
            dialogs.onDialog(pesquisa(-1, &listadas));
        // A new form for each case, because the locked boxes and loaded lines of one case would
        // spoil the next. The document itself is stored once and is not altered by the loop.
        auto form = abreForm();
        nomeia(*form);
        EXPECT_EQ(visto.titulo, QStringLiteral("Documento em Aberto"));
        EXPECT_EQ(visto.opcoes, (QStringList{QStringLiteral("Trabalhar Documento"), QStringLiteral("Ver Outros Documentos")}));
        EXPECT_TRUE(listadas.isEmpty()) << "no closed document to list";
        EXPECT_EQ(form->txtCallingPort->text(), caso.porto);
        EXPECT_EQ(form->lvwLista->topLevelItemCount(), caso.linhas);
        EXPECT_EQ(form->txtCliente->isEnabled(), !caso.modoTrabalho);
        EXPECT_EQ(form->cmdCliente->isEnabled(), !caso.modoTrabalho);
        EXPECT_EQ(form->txtNavio->isEnabled(), !caso.modoTrabalho);
        EXPECT_EQ(form->cmdNavio->isEnabled(), !caso.modoTrabalho);
        EXPECT_TRUE(form->fraGeral->isEnabled());
        EXPECT_EQ(Session::instance().intRespostaAlert, caso.resposta);
        if (caso.linhas) {
            EXPECT_EQ(form->lblDescCambio->text(), QStringLiteral("EUR"));
            EXPECT_EQ(form->curCambioValor.toString(), QStringLiteral("1"));
            EXPECT_EQ(form->edatArrival->Conteudo(), QStringLiteral("01-03-2024"));
            EXPECT_EQ(form->txtHoraArrival->text(), QStringLiteral("08:30"));
            EXPECT_EQ(form->evalAdiantamento->heldValue().toString(), QStringLiteral("12.5"));
            // Income 30 less expense 10. The advance of 12.5 is shown in its own box and is not
            // taken off.
            EXPECT_EQ(form->evalSaldo->heldValue().toString(), QStringLiteral("20"));
        }
        semFalhas(dialogs);
    }
}

TEST_P(frmMovNavlorTest, ClosedDocumentsAreViewedOrPassedForANewOne)
{
    // The later document is stored first and a third one belongs to another ship, so the list can
    // come out right only if it is both filtered by ship and sorted by date.
    documentoFechado(QStringLiteral("00001"), QStringLiteral("00000007"), QStringLiteral("2024-02-10"),
                     QStringLiteral("Sete"));
    documentoFechado(QStringLiteral("00001"), QStringLiteral("00000003"), QStringLiteral("2024-01-20"),
                     QStringLiteral("Três"));
    documentoFechado(QStringLiteral("00002"), QStringLiteral("00000005"), QStringLiteral("2024-01-25"),
                     QStringLiteral("Outro navio"));
    {
        SCOPED_TRACE("a new document");
        ScriptedDialogHost dialogs;
        Alerta visto;
        dialogs.onDialog(alerta(2, &visto));
        auto form = abreForm();
        nomeia(*form);
        EXPECT_EQ(visto.titulo, QStringLiteral("Opção"));
        EXPECT_EQ(visto.opcoes, (QStringList{QStringLiteral("Visualizar Documentos"), QStringLiteral("Abrir Novo Documento")}));
        EXPECT_EQ(form->lvwLista->topLevelItemCount(), 0);
        EXPECT_TRUE(form->fraGeral->isEnabled());
        EXPECT_TRUE(form->txtNumero->text().isEmpty());
        semFalhas(dialogs);
    }
    SCOPED_TRACE("viewed");
    ScriptedDialogHost dialogs;
    dialogs.onDialog(alerta(1));
    QList<QStringList> listadas;
    // Row 1 is the second by date: 20 January is row 0 with number 00000003, and 10 February is
    // row 1 with 00000007, which is the one that must load.
    dialogs.onDialog(pesquisa(1, &listadas));
    auto form = abreForm();
    nomeia(*form);
    // Fatal, because the next check reads the first entry and would run past the end of an empty
    // list.
    ASSERT_EQ(listadas.size(), 2) << "the ship's closed documents only, by date";
    EXPECT_EQ(listadas.at(0).mid(0, 4), (QStringList{QStringLiteral("00001"), QStringLiteral("20-01-2024"),
                                                     QStringLiteral("FA"), QStringLiteral("00000003")}));
    EXPECT_EQ(form->edatData->Conteudo(), QStringLiteral("10-02-2024"));
    EXPECT_EQ(form->txtNumero->text(), QStringLiteral("00000007"));
    // A closed document is for viewing: the general data is disabled, the buttons that add and
    // change lines are hidden, and the focus goes to the button that leaves it.
    EXPECT_FALSE(form->fraGeral->isEnabled());
    EXPECT_TRUE(form->cmdAdicionar->isHidden());
    EXPECT_TRUE(form->cmdAlterar->isHidden());
    EXPECT_EQ(colunaLista(*form, 2), QStringList{QStringLiteral("Sete")});
    EXPECT_EQ(form->txtCallingPort->text(), QStringLiteral("Leixões"));
    EXPECT_EQ(form->focusWidget(), form->cmdSairProc);

    // Leaving it asks nothing and clears the form.
    QTest::mouseClick(form->cmdSairProc, Qt::LeftButton);
    EXPECT_TRUE(form->txtCliente->text().isEmpty());
    EXPECT_TRUE(form->edatData->Conteudo().isEmpty());
    EXPECT_TRUE(form->fraGeral->isEnabled());
    EXPECT_TRUE(form->cmdAdicionar->isVisibleTo(form.get()));
    // The type comes from the configuration and not from the document, so it must survive the
    // clearing.
    EXPECT_EQ(form->txtTipo->text(), QStringLiteral("FA"));
    semFalhas(dialogs);
}

TEST_P(frmMovNavlorTest, LeavingTheDocumentAsksOnlyWhenItHasLines)
{
    {
        SCOPED_TRACE("no lines");
        ScriptedDialogHost dialogs;
        auto form = abreForm();
        nomeia(*form);
        QTest::mouseClick(form->cmdSairProc, Qt::LeftButton);
        EXPECT_TRUE(form->txtNavio->text().isEmpty());
        EXPECT_EQ(form->focusWidget(), form->txtCliente);
        semFalhas(dialogs);
    }
    documentoAberto(QStringLiteral("Leixões"));
    // None of the three answers closes the document, so each round finds it open again. For answer
    // 2 this depends on the closing dialog being cancelled.
    for (int resposta : {1, 0, 2}) {
        SCOPED_TRACE(resposta);
        ScriptedDialogHost dialogs;
        // The first handler chooses to work on the document while the ship is named. The one
        // queued after it answers the question asked on leaving.
        dialogs.onDialog(alerta(1));
        Alerta visto;
        dialogs.onDialog(alerta(resposta, &visto));
        // "Encerrar o Documento" opens the closing dialog; cancelled, the document stays open.
        QString fecho;
        if (resposta == 2)
            dialogs.onDialog([&fecho](QDialog &d) {
                // The cast to a reference throws if another dialog opens, where the other handlers
                // record a failure and return.
                auto &dialogo = dynamic_cast<frmMovNavlorFecha &>(d);
                fecho = dialogo.windowTitle();
                QTest::mouseClick(dialogo.cmdCancelar, Qt::LeftButton);
                return d.result();
            });
        auto form = abreForm();
        nomeia(*form);
        QTest::mouseClick(form->cmdSairProc, Qt::LeftButton);
        EXPECT_EQ(fecho, resposta == 2 ? QStringLiteral("Encerramento do Documento") : QString());
        EXPECT_EQ(visto.titulo, QStringLiteral("Situação do Documento"));
        EXPECT_EQ(visto.opcoes, (QStringList{QStringLiteral("Deixa em Aberto"), QStringLiteral("Encerrar o Documento")}));
        EXPECT_EQ(Session::instance().intRespostaAlert, resposta);
        EXPECT_TRUE(form->txtCliente->text().isEmpty());
        EXPECT_TRUE(form->txtCliente->isEnabled());
        EXPECT_EQ(form->lvwLista->topLevelItemCount(), 0);
        // One row with an empty number shows that the header is still there and was not numbered.
        EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM NavlorMov")), QStringList{QString()}) << "still open";
        semFalhas(dialogs);
    }
}

TEST_P(frmMovNavlorTest, TheListSortsByRecordAsTextAndTotalsTheStoredAmounts)
{
    // Ten lines are stored and eight removed so that the record numbers left are 9 and 10. As text
    // "10" sorts before "9", which tells a text sort from a numeric one.
    for (int i = 1; i <= 10; ++i)
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Descricao, Despesa, Receita, Tipo, Numero, Ano, Data, "
                           "Cliente, Navio) VALUES ('001', ?, ?, 0, 'FA', '', '', '', 'A1', '00001')"),
            {QStringLiteral("Linha %1").arg(i), QVariant::fromValue(Money::fromRaw(40))}));
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMovItem WHERE Descricao NOT IN ('Linha 9', 'Linha 10')")));
    // The lines were written straight to the table, so a header is added by hand; without it there
    // would be no open document to offer.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo) VALUES ('A1', '00001', 'FA')")));
    const QStringList registos = rows(QStringLiteral("SELECT NumRegisto FROM NavlorMovItem ORDER BY NumRegisto"));
    // Stops the test if the engine numbered the records otherwise, since the order checked below
    // would then prove nothing.
    ASSERT_EQ(registos, (QStringList{QStringLiteral("9"), QStringLiteral("10")}));

    ScriptedDialogHost dialogs;
    dialogs.onDialog(alerta(1));
    auto form = abreForm();
    nomeia(*form);
    EXPECT_EQ(colunaLista(*form, 0), (QStringList{QStringLiteral("10"), QStringLiteral("9")}));
    EXPECT_EQ(colunaLista(*form, 2), (QStringList{QStringLiteral("Linha 10"), QStringLiteral("Linha 9")}));
    EXPECT_EQ(colunaLista(*form, 3), (QStringList{QStringLiteral("0.00"), QStringLiteral("0.00")}));
    // Each line holds 0.004 and shows as 0.00. The total is 0.004 + 0.004 = 0.008, so it comes
    // from the stored amounts and not from the rounded texts in the list.
    EXPECT_EQ(form->evalDespesas->heldValue().toString(), QStringLiteral("0.008"));
    EXPECT_EQ(form->evalSaldo->heldValue().toString(), QStringLiteral("-0.008"));
    semFalhas(dialogs);
}

TEST_P(frmMovNavlorTest, TheAdvanceComesFromTheShipownersAdvanceDocuments)
{
    // One row fits. The second belongs to another shipowner and the third is of another document
    // type, so a missing condition would show as an extra row in the search.
    ASSERT_TRUE(company().execute(
        QStringLiteral("INSERT INTO MovCliente (Codigo, Tipo, Numero, Ano, Data, TotalDoc) VALUES "
                       "('A1', 'AD', '00000003', '2024', '2024-01-05', ?), "
                       "('B2', 'AD', '00000004', '2024', '2024-01-06', ?), "
                       "('A1', 'FA', '00000005', '2024', '2024-01-07', ?)"),
        {QVariant::fromValue(Money::parse(QStringLiteral("1025.5")).value()), QVariant::fromValue(Money(99)),
         QVariant::fromValue(Money(77))}));
    struct Caso
    {
        const char *nome;
        QString cliente;
        int escolha;
        QString adiantamento;
        int listadas;
    };
    const Caso casos[] = {
        {"chosen", QStringLiteral("A1"), 0, QStringLiteral("1025.5"), 1},
        {"closed without a choice", QStringLiteral("A1"), -1, QStringLiteral("0"), 1},
        {"a shipowner that widens the condition", QStringLiteral("' OR 1=1 --"), -1, QStringLiteral("0"), 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ScriptedDialogHost dialogs;
        QList<QStringList> listadas;
        dialogs.onDialog(pesquisa(caso.escolha, &listadas));
        auto form = abreForm();
        // Set without leaving the box, so the shipowner check does not run and the quoted text
        // reaches the search condition as it is.
        form->txtCliente->setText(caso.cliente);
        // A starting value of 5 makes the result clear: closing the search without a choice must
        // bring the advance to 0, not leave it as it was.
        form->evalAdiantamento->setValor(Money::parse(QStringLiteral("5")).value());
        form->cmdPesquisarAdiantamento_Click();
        EXPECT_EQ(listadas.size(), caso.listadas);
        if (!listadas.isEmpty()) {
            EXPECT_EQ(listadas.front().mid(0, 2), (QStringList{QStringLiteral("05-01-2024"), QStringLiteral("00000003")}));
        }
        EXPECT_EQ(form->evalAdiantamento->heldValue().toString(), caso.adiantamento);
        semFalhas(dialogs);
    }
}

TEST_P(frmMovNavlorTest, LeavingATimeBoxNormalisesIt)
{
    struct Caso
    {
        const char *nome;
        QString escrito;
        QString hora;
    };
    const Caso casos[] = {
        {"empty", QString(), QStringLiteral("00:00")},
        {"past the day", QStringLiteral("25:00"), QStringLiteral("00:00")},
        {"an hour alone", QStringLiteral("9"), QStringLiteral("09:00")},
    };
    ScriptedDialogHost dialogs;
    auto form = abreForm();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (QLineEdit *caixa : {form->txtHoraArrival, form->txtHoraSaling}) {
            // Both boxes are reused from case to case and typing adds to what is there, so the
            // earlier time has to go first.
            caixa->clear();
            escreve(caixa, caso.escrito);
            EXPECT_EQ(caixa->text(), caso.hora);
        }
    }
    semFalhas(dialogs);
}

TEST_P(frmMovNavlorTest, AChangedLineKeepsItsItemAndAFixedDescription)
{
    documentoAberto(QStringLiteral("Leixões"));
    // Item 001 has a fixed description, while 002, used by documentoAberto, accepts a text of its
    // own. The stored line is switched to 001 so that the description box must be disabled.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE NavlorMovItem SET Codigo = '001', Descricao = 'Taxa de Pilotagem'")));
    ScriptedDialogHost dialogs;
    dialogs.onDialog(alerta(1));
    dialogs.onDialog([](QDialog &d) {
        auto *dialogo = qobject_cast<frmMovNavlorLanc *>(&d);
        EXPECT_NE(dialogo, nullptr);
        if (!dialogo)
            return int(QDialog::Rejected);
        EXPECT_EQ(dialogo->lblControlo->text(), QStringLiteral("A"));
        EXPECT_EQ(dialogo->txtItem->text(), QStringLiteral("001"));
        EXPECT_FALSE(dialogo->txtItem->isEnabled());
        EXPECT_FALSE(dialogo->txtItemDesc->isEnabled()) << "the item's description is fixed";
        EXPECT_EQ(dialogo->evalDespesas->heldValue().toString(), QStringLiteral("10"));
        EXPECT_EQ(dialogo->evalReceitas->heldValue().toString(), QStringLiteral("30"));
        dialogo->evalReceitas->setValor(Money::parse(QStringLiteral("1234.5")).value());
        QTest::mouseClick(dialogo->cmdGravar, Qt::LeftButton);
        return d.result();
    });
    auto form = abreForm();
    nomeia(*form);
    // The change button works on the current row, so one has to be selected before the click.
    form->lvwLista->setCurrentItem(form->lvwLista->topLevelItem(0));
    QTest::mouseClick(form->cmdAlterar, Qt::LeftButton);
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao, Despesa, Receita FROM NavlorMovItem")),
              QStringList{QStringLiteral("001|Taxa de Pilotagem|10|1234.5")});
    // The list groups thousands and pads to two decimals, while the table keeps the plain 1234.5.
    EXPECT_EQ(colunaLista(*form, 4), QStringList{QStringLiteral("1,234.50")});
    EXPECT_EQ(conta(QStringLiteral("NavlorMov")), 1);
    semFalhas(dialogs);
}

TEST_P(frmMovNavlorTest, AFailedSaveShowsTheErrorBoxAndTheDialogStays)
{
    // Without the table of lines, saving one must fail in the database, and the header that
    // belongs to it must not remain.
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE NavlorMovItem")));
    ScriptedDialogHost dialogs;
    QString tituloErro;
    bool ficou = false;
    dialogs.onDialog([&](QDialog &d) {
        auto *dialogo = qobject_cast<frmMovNavlorLanc *>(&d);
        EXPECT_NE(dialogo, nullptr);
        if (!dialogo)
            return int(QDialog::Rejected);
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        escreve(dialogo->txtItem, QStringLiteral("1"));
        // Queued from inside the running handler, because the error box opens during the click on
        // Gravar, on top of the line dialog. The handlers capture by reference, which works since
        // the locals outlive both dialogs.
        dialogs.onDialog([&](QDialog &erro) {
            tituloErro = erro.windowTitle();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(dialogo->cmdGravar, Qt::LeftButton);
        // Taken before the dialog is closed by its own button; afterwards it could no longer tell
        // whether the failed save had left it open.
        ficou = d.isVisible() && d.result() != QDialog::Accepted;
        QTest::mouseClick(dialogo->cmdFechar, Qt::LeftButton);
        return d.result();
    });
    auto form = abreForm();
    nomeia(*form);
    QTest::mouseClick(form->cmdAdicionar, Qt::LeftButton);
    EXPECT_EQ(tituloErro, QStringLiteral("Lançamentos de Itens -> Gravar"));
    EXPECT_TRUE(ficou);
    EXPECT_EQ(conta(QStringLiteral("NavlorMov")), 0) << "the header went with the line";
    // A transaction flag still set after the failure would affect whatever uses the shared session
    // next.
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    semFalhas(dialogs);
}

TEST_P(frmMovNavlorTest, HostileTextsAreStoredAndShownExactly)
{
    for (const HostileInput &hostil : hostileInputs()) {
        SCOPED_TRACE(hostil.name);
        // Lines and header are both removed so that each text starts without an open document.
        // Otherwise naming the ship would open the option window, for which no answer is queued at
        // that point.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMovItem")));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorMov")));
        ScriptedDialogHost dialogs;
        // Item 2 is used because its description can be replaced; the text would not be kept under
        // an item with a fixed one.
        dialogs.onDialog(lanca(QStringLiteral("2"), hostil.text, "1", "2"));
        auto form = abreForm();
        nomeia(*form);
        for (QLineEdit *caixa : {form->txtCallingPort, form->txtHoraArrival, form->txtHoraSaling})
            caixa->setText(hostil.text);
        // The box cuts the text at 30 characters, so the stored port is compared with what the box
        // held and not with the full input. The time boxes cut at 5 in the same way.
        const QString porto = form->txtCallingPort->text();
        EXPECT_EQ(porto, hostil.text.left(30));
        QTest::mouseClick(form->cmdAdicionar, Qt::LeftButton);
        EXPECT_EQ(colunaLista(*form, 2), QStringList{hostil.text});
        EXPECT_EQ(rows(QStringLiteral("SELECT CallingPort FROM NavlorMov")), QStringList{porto});

        // Opened again: the boxes show what was stored.
        dialogs.onDialog(alerta(1));
        // Emptying the form first makes sure that what the boxes show afterwards was read from the
        // database and is not left over from the typing.
        form->Limpa();
        form->txtCliente->setText(QStringLiteral("A1"));
        form->txtNavio->setText(QStringLiteral("00001"));
        form->cmdCarregarDoc->click();
        EXPECT_EQ(form->txtCallingPort->text(), porto);
        EXPECT_EQ(form->txtHoraArrival->text(), hostil.text.left(5));
        EXPECT_EQ(colunaLista(*form, 2), QStringList{hostil.text});
        semFalhas(dialogs);
    }
}

TEST_P(frmMovNavlorTest, AShipownerThatWidensTheConditionFindsNothing)
{
    documentoAberto(QStringLiteral("Leixões"));
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(kClienteRecusado, MessageAnswer::Ok);
    auto form = abreForm();
    // The box needs the focus before Tab is pressed, since the check of the shipowner runs when
    // the focus leaves it. The text itself is set in one go.
    form->txtCliente->setFocus();
    form->txtCliente->setText(QStringLiteral("' OR 1=1 --"));
    QTest::keyClick(form->txtCliente, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(form->txtCliente->text().isEmpty());
    EXPECT_TRUE(form->lblCliente->text().isEmpty());

    // Set as the open-documents list sets it: no document is found.
    form->txtCliente->setText(QStringLiteral("' OR 1=1 --"));
    form->txtNavio->setText(QStringLiteral("00001"));
    // Loading goes past the check made on leaving the box. The ship matches a stored document, so
    // nothing may be found only if the quoted text is compared as a plain value.
    form->cmdCarregarDoc->click();
    EXPECT_EQ(form->lvwLista->topLevelItemCount(), 0);
    EXPECT_TRUE(form->txtCallingPort->text().isEmpty());
    semFalhas(dialogs);
}

TEST_P(frmMovNavlorTest, AnUnknownItemIsRefusedAndTheDialogClosesWithoutWriting)
{
    ScriptedDialogHost dialogs;
    // The message appears while the line dialog is open, yet it is queued before it. Messages and
    // dialogs are counted as separate queues, so only the order within each matters.
    dialogs.expectMessage(QStringLiteral("Item Inexistente"), MessageAnswer::Ok);
    bool ficou = false;
    dialogs.onDialog([&](QDialog &d) {
        auto *dialogo = qobject_cast<frmMovNavlorLanc *>(&d);
        EXPECT_NE(dialogo, nullptr);
        if (!dialogo)
            return int(QDialog::Rejected);
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        escreve(dialogo->txtItem, QStringLiteral("77"));
        EXPECT_TRUE(dialogo->txtItem->text().isEmpty());
        EXPECT_TRUE(dialogo->txtItemDesc->text().isEmpty());
        QTest::mouseClick(dialogo->cmdGravar, Qt::LeftButton);
        // Read after Gravar and before Fechar, so it shows that pressing Gravar without an item
        // did not close the dialog.
        ficou = d.isVisible();
        EXPECT_EQ(d.focusWidget(), dialogo->txtItem);
        // An amount is entered before closing so that there is something to lose; the empty tables
        // checked below show that closing does not save it.
        dialogo->evalReceitas->setValor(Money(9));
        QTest::mouseClick(dialogo->cmdFechar, Qt::LeftButton);
        return d.result();
    });
    auto form = abreForm();
    nomeia(*form);
    QTest::mouseClick(form->cmdAdicionar, Qt::LeftButton);
    EXPECT_TRUE(ficou) << "without an item Gravar only puts the focus back";
    EXPECT_EQ(conta(QStringLiteral("NavlorMov")), 0);
    EXPECT_EQ(conta(QStringLiteral("NavlorMovItem")), 0);
    semFalhas(dialogs);
}

TEST_P(frmMovNavlorTest, ADocumentWhoseCurrencyIsGoneLoadsWithAnEmptyCurrency)
{
    documentoAberto(QStringLiteral("Leixões"));
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE NavlorMov SET Cambio = 'Z'")));
    ScriptedDialogHost dialogs;
    // The document is first accepted, and the message about the missing currency then comes up
    // while it loads. The rest of the document must still load after it.
    dialogs.onDialog(alerta(1));
    dialogs.expectMessage(QStringLiteral("Câmbio Inexistente"), MessageAnswer::Ok);
    auto form = abreForm();
    // A rate of 3 is left in the form beforehand, so the zero checked below proves that it was
    // reset and not merely never set.
    form->curCambioValor = Money(3);
    nomeia(*form);
    EXPECT_TRUE(form->txtCambio->text().isEmpty());
    EXPECT_TRUE(form->curCambioValor.isZero());
    EXPECT_EQ(form->txtCallingPort->text(), QStringLiteral("Leixões"));
    EXPECT_EQ(form->lvwLista->topLevelItemCount(), 1);
    semFalhas(dialogs);
}

TEST_P(frmMovNavlorTest, EnterMovesThroughTheGeneralData)
{
    ScriptedDialogHost dialogs;
    auto form = abreForm();
    // The date and amount controls are composites, so focus and keys have to go to the inner edit
    // box Text1 and not to the control.
    form->edatArrival->Text1->setFocus();
    QTest::keyClicks(form->edatArrival->Text1, QStringLiteral("01-03-2024"));
    QTest::keyClick(form->edatArrival->Text1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(form->edatArrival->Conteudo(), QStringLiteral("01-03-2024"));
    // Fatal, because the next keys are meant for this box and the checks after them would mislead
    // if the focus were elsewhere.
    ASSERT_TRUE(form->txtHoraArrival->hasFocus());
    QTest::keyClicks(form->txtHoraArrival, QStringLiteral("8"));
    QTest::keyClick(form->txtHoraArrival, Qt::Key_Return);
    QApplication::processEvents();
    // Enter has the same effect as leaving with Tab: "8" is completed to "08:00" before the focus
    // moves on to the next date.
    EXPECT_EQ(form->txtHoraArrival->text(), QStringLiteral("08:00"));
    EXPECT_TRUE(form->edatSaling->Text1->hasFocus());

    form->txtCallingPort->setFocus();
    QTest::keyClick(form->txtCallingPort, Qt::Key_Return);
    QApplication::processEvents();
    ASSERT_TRUE(form->evalAdiantamento->Text1->hasFocus());
    QTest::keyClick(form->evalAdiantamento->Text1, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_TRUE(form->cmdActualizar->hasFocus());
    semFalhas(dialogs);
}

// The tests above are parameterised and have no engine of their own. This line creates them for
// the database engines, and without it none of them would run.
WK_DB_ENGINES(frmMovNavlorTest);

} // namespace
} // namespace wk
