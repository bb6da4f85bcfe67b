// The agency's documents end to end through the program's wiring, on both
// engines, as a user works them from the main window's menus: a shipowner's
// document for a ship typed into "Movimentos na Agência", closed into its
// signed ledger entry, customer document and cash entry, exported from the
// preview and its ledger entry printed from "Movimentos em Navios" to a
// private CUPS queue; an open document found again through "Documentos em
// Aberto"; a closed document shown in the form and deleted whole.
#include "AppFlowFixture.h"

#include "addresses/frmMoradas.h"
#include "addresses/frmMoradasADD.h"
#include "agency/WMenu.h"
#include "agency/frmMovNavlor.h"
#include "agency/frmMovNavlorAbertos.h"
#include "agency/frmMovNavios.h"
#include "agency/frmMovNaviosOBS.h"
#include "agency/frmMovNavlorFecha.h"
#include "agency/frmMovNavlorLanc.h"
#include "certify/Assinatura.h"
#include "certify/CadeiaAssinatura.h"
#include "common/Clock.h"
#include "platform/DateText.h"
#include "common/EDatas.h"
#include "common/Session.h"
#include "common/Valor.h"
#include "common/WAlert1.h"
#include "common/frmMsgINFORMA.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "print/PrintControl.h"
#include "print/WVSExportPDF.h"
#include "print/WVSPrint.h"
#include "print/frmImpVias.h"
#include "print/frmPrintDlg.h"
#include "support/ChaveTeste.h"
#include "support/CupsTestServer.h"
#include "support/ExternalTools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <tuple>

namespace wk {
namespace {

// Codes are stored padded with zeros, ten digits for a shipowner and five for a ship, and the
// expected rows are built from these same constants.
const QString kArmador = QStringLiteral("0000000001");
const QString kNomeArmador = QStringLiteral("Armador Atlântico, Lda");
const QString kNavio = QStringLiteral("00024");
const QString kNomeNavio = QStringLiteral("Estrela do Mar");

// The parsed result is dereferenced unchecked, so the text must be a valid amount with a point for
// decimals. The QVariant holds a Money, ready to bind to a statement.
QVariant dinheiro(const char *valor)
{
    return QVariant::fromValue(*Money::parse(QString::fromLatin1(valor)));
}

// Called at the end of a step. A dialog or message that was prepared but did not appear is still
// pending and fails here, so a step cannot pass by skipping one of its windows.
void semFalhas(const ScriptedDialogHost &dialogs)
{
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
}

// Types into a box of a form as a user does: a click, the keys, then Tab to
// the next control, which runs the box's rule.
void escreve(QLineEdit *caixa, const QString &texto)
{
    QTest::mouseClick(caixa, Qt::LeftButton);
    QTest::keyClicks(caixa, texto);
    QTest::keyClick(caixa, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

// The option window (WAlert1): its title and options checked, then option
// `opcao` (1-based) chosen.
ScriptedDialogHost::DialogHandler alerta(const QString &titulo, const QStringList &opcoes, int opcao)
{
    // The arguments are captured by copy because the handler runs later, when the dialog opens,
    // after the caller's temporaries are gone.
    return [=](QDialog &d) {
        auto *janela = qobject_cast<WAlert1 *>(&d);
        EXPECT_NE(janela, nullptr) << "expected \"" << titulo.toStdString() << "\", got "
                                   << d.windowTitle().toStdString();
        // EXPECT_NE records the failure and goes on, so this return is what keeps the null pointer
        // from being used. The ASSERT forms cannot stand in a lambda that returns a value.
        if (!janela)
            return int(QDialog::Rejected);
        EXPECT_EQ(janela->windowTitle(), titulo);
        QStringList vistas;
        for (int i = 0; i < janela->List1->count(); ++i)
            vistas << janela->List1->item(i)->text();
        EXPECT_EQ(vistas, opcoes);
        // Options count from 1 and list rows from 0: option 2, "Encerrar o Documento", is row 1.
        janela->List1->setCurrentRow(opcao - 1);
        QTest::mouseClick(janela->GravarG, Qt::LeftButton);
        return d.result();
    };
}

// The line dialog of "&Adicionar": the item's code typed and left, the
// amounts, then "&Gravar".
ScriptedDialogHost::DialogHandler lanca(const QString &item, const char *despesa, const char *receita)
{
    return [=](QDialog &d) {
        auto *dialogo = qobject_cast<frmMovNavlorLanc *>(&d);
        EXPECT_NE(dialogo, nullptr) << "expected the line dialog, got " << d.windowTitle().toStdString();
        if (!dialogo)
            return int(QDialog::Rejected);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Lançamentos de Itens"));
        // The item box reacts to being left with Tab, and focus moves between boxes properly in an
        // active window, so the dialog is made active before the typing.
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        escreve(dialogo->txtItem, item);
        // The amounts are set straight into their boxes. The item alone is typed, because leaving
        // its box is what turns "1" into item 001 with its description.
        dialogo->evalDespesas->setValor(*Money::parse(QString::fromLatin1(despesa)));
        dialogo->evalReceitas->setValor(*Money::parse(QString::fromLatin1(receita)));
        QTest::mouseClick(dialogo->cmdGravar, Qt::LeftButton);
        return d.result();
    };
}

// The search window: its rows kept, row `linha` chosen.
ScriptedDialogHost::DialogHandler pesquisa(int linha, QList<QStringList> *linhas)
{
    // The handler writes through `linhas` when the dialog opens, so the caller's list must live
    // until then. Rows are appended to whatever the list already holds.
    return [=](QDialog &d) {
        auto *janela = qobject_cast<WPesquisaNOVA *>(&d);
        // An information message may turn up where the search window was expected. This cast
        // serves to put its text into the failure, which then tells why no search came.
        auto *erro = qobject_cast<frmMsgINFORMA *>(&d);
        EXPECT_NE(janela, nullptr) << "expected the search window, got " << d.windowTitle().toStdString() << ": "
                                   << (erro ? erro->lblMensagem->text().toStdString() : std::string());
        if (!janela)
            return int(QDialog::Rejected);
        QTreeWidget *lista = janela->lvwTabela;
        for (int i = 0; i < lista->topLevelItemCount(); ++i) {
            QStringList colunas;
            for (int c = 0; c < lista->columnCount(); ++c)
                colunas << lista->topLevelItem(i)->text(c);
            *linhas << colunas;
        }
        // `linha` counts from 0, unlike the option number of alerta.
        lista->setCurrentItem(lista->topLevelItem(linha));
        QTest::mouseClick(janela->Selecionar, Qt::LeftButton);
        return d.result();
    };
}

// Returns the texts of one column, top-level rows in order, so a whole list can be compared in one
// check. An empty list gives an empty result.
QStringList coluna(const QTreeWidget *lista, int c)
{
    QStringList textos;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        textos << lista->topLevelItem(i)->text(c);
    return textos;
}

void duploClique(QTreeWidget *lista, int linha)
{
    // visualItemRect answers in the coordinates of the viewport, so the clicks go to the viewport
    // and not to the tree widget itself.
    const QRect caixa = lista->visualItemRect(lista->topLevelItem(linha));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, caixa.center());
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, caixa.center());
    QCoreApplication::processEvents();
}

// The flows share one CUPS server, while each test gets its own shipowner, ship and two items on
// top of what AppFlow sets up. Its helpers open the document form from the menu, name the
// shipowner and ship in it, and store an already closed document directly with SQL.
class AppAgencyFlow : public AppFlow
{
protected:
    // One CUPS server for the suite, its PDF queue the server's default.
    static void SetUpTestSuite()
    {
        // A server that does not start fails nothing here. The reason is kept in semCups, so the
        // one test that prints can skip or fail while the others still run.
        cups = std::make_unique<CupsTestServer>();
        if (!cups->start())
            semCups = cups->skipReason().isEmpty() ? cups->error() : cups->skipReason();
    }
    static void TearDownTestSuite() { cups.reset(); }

    void SetUp() override
    {
        AppFlow::SetUp();
        // A skip or a fatal failure inside the base SetUp returns from that function alone, so it
        // has to be asked about here before the company database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        esqueceImpressoras();
        // The shipowner with his taxpayer number, the ship, and the agency's
        // items (a company starts without items).
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Contribuinte) VALUES (?, ?, '503123450')"),
            {kArmador, kNomeArmador}));
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES (?, ?)"),
                                      {kNavio, kNomeNavio}));
        // The descriptions given here are what the form must show after "1" or "2" is typed in the
        // line dialog.
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorItems (Codigo, Descricao, Altera) VALUES "
                                                     "('001', 'Taxa de Pilotagem', 0), ('002', 'Reboque', 0)")));
    }

    void TearDown() override
    {
        fechaImpressao();
        AppFlow::TearDown();
    }

    // "Agência Marítima > Movimentos na Agência": the document form, empty
    // but for the configured type (the starting "FA" unless given).
    frmMovNavlor *abreMovimentos(const QString &tipo = QStringLiteral("FA"),
                                 const QString &descricao = QStringLiteral("Factura"))
    {
        // Each failed step returns null after recording its failure, so the callers assert the
        // pointer before they use the form.
        QAction *entrada = menuEntry("Navlorit", "MovNavlor", QStringLiteral("Movimentos na Agência"));
        EXPECT_NE(entrada, nullptr);
        if (!entrada)
            return nullptr;
        entrada->trigger();
        QMdiSubWindow *janela = openedByTheMenu(frmMovNavlor::kNome);
        auto *form = janela ? qobject_cast<frmMovNavlor *>(janela->widget()) : nullptr;
        EXPECT_NE(form, nullptr) << "the menu opens the agency document form";
        if (!form)
            return nullptr;
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Entrada Movimentos Agência Marítima"));
        // The type is filled in by the form from the agency configuration. A test that changes the
        // configuration must pass the type and description it expects.
        EXPECT_EQ(form->txtTipo->text(), tipo);
        EXPECT_EQ(form->lblTipo->text(), descricao);
        return form;
    }

    // The shipowner typed by his code, the ship by its short code, in the
    // main window made active again (a closed dialog leaves no window active
    // on the test's display).
    static void nomeia(frmMovNavlor &form)
    {
        form.window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.window()));
        escreve(form.txtCliente, kArmador);
        EXPECT_EQ(form.txtCliente->text(), kArmador);
        EXPECT_EQ(form.lblCliente->text(), kNomeArmador);
        // Leaving the ship box completes the pair, and the form may then ask about documents the
        // two already have. A test with such documents must queue the answers before it calls this
        // helper.
        escreve(form.txtNavio, QStringLiteral("24"));
        EXPECT_EQ(form.txtNavio->text(), kNavio);
        EXPECT_EQ(form.lblNavio->text(), kNomeNavio);
    }

    // A closed document as its closing leaves it, of unsigned types of the
    // test's own that the agency configuration names in place of the signed
    // starting ones: FN 00000007/2026 of the shipowner and the ship (the
    // customer debit document of 1500.00, the header naming the ledger entry
    // DN 00000003/2026, two lines, the entry and the cash entry).
    void documentoFechado()
    {
        // The total equals the two lines stored below, 1000 + 500 = 1500, and the same value goes
        // into the customer document, the header, the ledger entry and the cash entry.
        const QVariant total = dinheiro("1500");
        // The ASSERT leaves the lambda and not documentoFechado, so later statements still run
        // after a failed one. Callers therefore check HasFatalFailure afterwards.
        const auto executa = [this](const QString &sql, const QVariantList &valores) {
            ASSERT_TRUE(company().execute(sql, valores)) << sql.toStdString() << ": "
                                                          << company().lastError().description().toStdString();
        };
        // The counter stays at zero although number 00000007 is in use. That does no harm here,
        // since the test that uses these rows leaves its new FN document open and so takes no
        // number.
        executa(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, UltNumero, Modulo, AfectaCli, AfectaCaixa, "
                               "ControloHash) VALUES ('FN', 'Factura Não Assinada', '00000000', 'CL', 'D+', 'NA', 0)"),
                {});
        executa(QStringLiteral("INSERT INTO NavlorTipos (Codigo, Descricao, Afecta, AfectaCaixa, UltNumero, "
                               "ControloHash) VALUES ('DN', 'Agência Não Assinada', 'R', 'NA', '00000000', 0)"),
                {});
        // From here on the document form starts with "FN" instead of "FA", which is why the test
        // passes that type to abreMovimentos.
        executa(QStringLiteral("UPDATE NavlorConfig SET TipoMovGestao = 'FN', TipoMovAgencia = 'DN'"), {});
        executa(QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Data, Codigo, Descricao, Afecta, Modulo, "
                               "Utilizador, Valor, TotalDoc, SaldoDoc) VALUES ('FN', '00000007', '2026', "
                               "'2026-03-15', ?, ?, 'D+', 'CL', '01', ?, ?, ?)"),
                {kArmador, kNomeArmador, total, total, total});
        // The header ties the parts together: Tipo, Numero and Ano name the customer document, and
        // Tipo_MovNavio, Num_MovNavio and Ano_MovNavio name the ledger entry. Deleting the
        // document whole has to follow both.
        executa(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, Cambio, CallingPort, "
                               "Valor, CambioValor, Tipo_MovNavio, Num_MovNavio, Ano_MovNavio, Utilizador) VALUES (?, "
                               "?, 'FN', '00000007', '2026', '2026-03-15', 'E', 'Lisboa', ?, ?, 'DN', '00000003', "
                               "'2026', '01')"),
                {kArmador, kNavio, total, dinheiro("1")});
        for (const auto &[codigo, descricao, receita] :
             {std::tuple{"001", "Pilotagem", "1000"}, std::tuple{"002", "Reboque", "500"}})
            executa(QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Descricao, Despesa, Receita, Tipo, Numero, "
                                   "Ano, Data, Cliente, Navio, Utilizador) VALUES (?, ?, 0, ?, 'FN', '00000007', "
                                   "'2026', '2026-03-15', ?, ?, '01')"),
                    {QString::fromLatin1(codigo), QString::fromLatin1(descricao), dinheiro(receita), kArmador,
                     kNavio});
        executa(QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, Afecta) "
                               "VALUES (?, 'DN', '00000003', '2026', '2026-03-15', ?, 'R')"),
                {kNavio, total});
        // A cash entry is stored even though both types are set to 'NA' for the cash box, so that
        // the deletion has one to remove.
        executa(QStringLiteral("INSERT INTO MovCaixa (Tipo, Numero, Ano, Data, Caixa, Afecta, PagaComo, ValorTotal, "
                               "Observa) VALUES ('FN', '00000007', '2026', '2026-03-15', '01', 'R+', 'NU', ?, "
                               "'Ag. Marítima')"),
                {total});
    }

    static inline std::unique_ptr<CupsTestServer> cups;
    // Empty while the server runs; otherwise the reason it does not, either a skip reason or an
    // error.
    static inline QString semCups;
};

// A signed row as stored (a ledger entry or a customer document): what its
// signed text is rebuilt from.
struct Assinado
{
    QString data, tipo, numero, hash;
    QDateTime dataSys;
    Money total;
    int hashControl = 0;
};

// Reads the count from the "Pages:" line of pdfinfo, whose label is six characters long: "Pages:
// 2" gives 2. Without such a line the result is -1, which no expected count matches.
int paginasDoPdf(const QString &pdf)
{
    const QString info = QString::fromUtf8(test::runTool(QStringLiteral("pdfinfo"), {pdf}));
    for (const QString &linha : info.split(u'\n'))
        if (linha.startsWith(QStringLiteral("Pages:")))
            return linha.mid(6).trimmed().toInt();
    return -1;
}

// The road of a shipowner's document from the main window's menu to its
// signed closing and its prints: typed in "Movimentos na Agência" with two
// lines, closed in "Encerramento do Documento" into a signed ledger entry, a
// signed customer debit document with its whole-header signature and its cash
// entry, previewed and exported to a PDF; then the ledger entry printed from
// "Movimentos em Navios" with one copy and with two.
TEST_P(AppAgencyFlow, AShipownersDocumentIsTypedClosedSignedAndPrinted)
{
    // A server that gave a skip reason skips the test; any other start error fails it, so a broken
    // print setup is not mistaken for an absent one.
    if (!semCups.isEmpty()) {
        if (cups && !cups->skipReason().isEmpty())
            GTEST_SKIP() << semCups.toStdString();
        FAIL() << semCups.toStdString();
    }
    // The installation's signing key; both types of the closing signed, the
    // customer document moving the cash box.
    QTemporaryDir chaves;
    // The folder is a local of the test, so the key installed in it is there for every signature
    // made and checked below.
    ASSERT_TRUE(chaves.isValid());
    test::ChaveTeste::instala(chaves.path());
    ASSERT_TRUE(company().execute(
        QStringLiteral("UPDATE TabTipoMov SET ControloHash = 1, AfectaCaixa = 'R+' WHERE Codigo = 'FA'")));
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE NavlorTipos SET ControloHash = 1 WHERE Codigo = 'DA'")));
    loginSupervisorAtTheCompany();
    // An ASSERT inside loginSupervisorAtTheCompany ends that function alone. Without this check
    // the test would go on with no one logged in.
    if (HasFatalFailure())
        return;
    // The expected date comes from the program's own clock, and the year is its first four
    // characters.
    const QString hoje = Clock::today().toString(QStringLiteral("yyyy-MM-dd"));
    const QString ano = hoje.left(4);
    // Both counters start at zero, so the ledger entry and the customer document each take number
    // 1.
    const QString numero = QStringLiteral("00000001");

    frmMovNavlor *form = abreMovimentos();
    ASSERT_NE(form, nullptr);

    // The shipowner, the ship (no document of theirs yet: nothing asked),
    // the calling port and two lines.
    {
        // Each step has a host of its own, so the pending dialogs and shown messages checked at
        // its end belong to that step alone.
        ScriptedDialogHost dialogs;
        nomeia(*form);
        form->txtCallingPort->setText(QStringLiteral("Leixões"));
        // The answer is queued before the click, because the click opens a modal dialog and does
        // not return until that dialog is closed.
        dialogs.onDialog(lanca(QStringLiteral("1"), "250", "1000"));
        QTest::mouseClick(form->cmdAdicionar, Qt::LeftButton);
        dialogs.onDialog(lanca(QStringLiteral("2"), "0", "500"));
        QTest::mouseClick(form->cmdAdicionar, Qt::LeftButton);
        EXPECT_EQ(coluna(form->lvwLista, 2),
                  (QStringList{QStringLiteral("Taxa de Pilotagem"), QStringLiteral("Reboque")}));
        // Expenses are 250 + 0 = 250, revenue is 1000 + 500 = 1500, and the balance is 1500 - 250
        // = 1250.
        EXPECT_EQ(form->evalDespesas->heldValue().toString(), QStringLiteral("250"));
        EXPECT_EQ(form->evalReceitas->heldValue().toString(), QStringLiteral("1500"));
        EXPECT_EQ(form->evalSaldo->heldValue().toString(), QStringLiteral("1250"));
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        semFalhas(dialogs);
    }
    // The document is already stored while it is being typed, but without number, year or date:
    // three empty columns before the port. Only the closing fills them.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Ano, Data, CallingPort FROM NavlorMov")),
              QStringList{QStringLiteral("|||Leixões")});

    // "&Sair Processo", "Encerrar o Documento": the closing dialog proposes
    // the first number of each type and shows the total; "&Processar"
    // closes, "Imprime Documento ?" "Sim", "Modo de Impressão" "Ecran", the
    // print options propose the customer document's layout, and the preview
    // exports the document to a PDF on disk.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString pdf = pasta.filePath(QStringLiteral("Factura.pdf"));
    {
        ScriptedDialogHost dialogs;
        dialogs.onDialog(alerta(QStringLiteral("Situação do Documento"),
                                {QStringLiteral("Deixa em Aberto"), QStringLiteral("Encerrar o Documento")}, 2));
        // Starts as false and is set in the print question, so the check after the click also
        // fails if that question never opened.
        bool desligado = false;
        // The windows that follow are queued inside this handler, in the order they open: the
        // print question, the printing mode, the print options and the preview. All of them run
        // during the click on "&Processar", while this function is still on the stack, so its
        // locals may be captured.
        dialogs.onDialog([&](QDialog &d) {
            auto *fecho = qobject_cast<frmMovNavlorFecha *>(&d);
            EXPECT_NE(fecho, nullptr) << "expected the closing dialog, got " << d.windowTitle().toStdString();
            if (!fecho)
                return int(QDialog::Rejected);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Encerramento do Documento"));
            // The box holds the date as screen text, so today's date is converted the same way
            // before comparing.
            EXPECT_EQ(fecho->edatData->Conteudo(), DateText::toScreen(Clock::today()));
            EXPECT_EQ(fecho->txtTipoAgencia->text(), QStringLiteral("DA"));
            EXPECT_EQ(fecho->txtNumeroAgencia->text(), numero);
            EXPECT_EQ(fecho->txtTipoGestao->text(), QStringLiteral("FA"));
            EXPECT_EQ(fecho->txtNumeroGestao->text(), numero);
            // The closing amount is the revenue of 1500, not the 1250 the form shows as balance:
            // the expense of 250 is not taken off what the shipowner owes.
            EXPECT_EQ(fecho->evalSaldo_Euro->heldValue().toString(), QStringLiteral("1500"));
            // The button is off from the click on, the print included.
            dialogs.onDialog([&desligado, fecho, next = alerta(QStringLiteral("Imprime Documento ?"),
                                                                {QStringLiteral("Sim"), QStringLiteral("Não")}, 1)](
                                 QDialog &pergunta) {
                // The button is read while the question is open, in the middle of the click that
                // started the closing. Disabled at this point, it cannot start a second closing of
                // the same document.
                desligado = !fecho->cmdProcessar->isEnabled();
                return next(pergunta);
            });
            // Option 2, the screen, leads to the preview. The ledger entry further down takes
            // option 1 and goes to the printer.
            dialogs.onDialog(alerta(QStringLiteral("Modo de Impressão"),
                                    {QStringLiteral("Impressora"), QStringLiteral("Ecran")}, 2));
            dialogs.onDialog([](QDialog &o) {
                auto *opcoes = qobject_cast<frmImpVias *>(&o);
                EXPECT_NE(opcoes, nullptr) << "expected the print options, got " << o.windowTitle().toStdString();
                if (!opcoes)
                    return int(QDialog::Rejected);
                EXPECT_EQ(opcoes->windowTitle(), QStringLiteral("Definições de Impressão"));
                // The layout depends on the type being printed: "01" is proposed for the customer
                // document here, and "02" for the ledger entry later.
                EXPECT_EQ(opcoes->txtPapel->text(), QStringLiteral("01"));
                QTest::mouseClick(opcoes->cmdFechar, Qt::LeftButton);
                return o.result();
            });
            dialogs.onDialog([&](QDialog &p) {
                auto *janela = qobject_cast<WVSPrint *>(&p);
                EXPECT_NE(janela, nullptr) << "expected the preview, got " << p.windowTitle().toStdString();
                if (!janela)
                    return int(QDialog::Rejected);
                // The export runs inside the preview's handler and is given the same host, so what
                // it shows is recorded there. Its closing message is checked after the click.
                // Escape then ends the preview and lets the closing go on.
                exportaPdf(dialogs, *janela, pdf);
                QTest::keyClick(janela->VP, Qt::Key_Escape);
                return p.result();
            });
            // Returns once all the queued windows have been answered and closed, so the dialog
            // must be gone by the next line.
            QTest::mouseClick(fecho->cmdProcessar, Qt::LeftButton);
            EXPECT_FALSE(fecho->isVisible()) << "closed after the print";
            return d.result();
        });
        QTest::mouseClick(form->cmdSairProc, Qt::LeftButton);
        EXPECT_TRUE(desligado);
        EXPECT_TRUE(form->txtCliente->text().isEmpty()) << "the form is cleared";
        // The message that the export has ended is the one text shown in the whole closing; an
        // extra warning would make this list longer.
        EXPECT_EQ(dialogs.shownTexts(), QStringList{WVSExportPDF::kTerminada});
        semFalhas(dialogs);
    }

    // The database: header and lines stamped with the customer document's
    // number, the ledger entry and the customer document signed (first of
    // their chains), the whole-header signature, the cash entry.
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero, Ano, Data, Tipo_MovNavio, Num_MovNavio, Ano_MovNavio, Valor "
                                  "FROM NavlorMov")),
              QStringList{QStringLiteral("FA|%1|%2|%3|DA|%1|%2|1500").arg(numero, ano, hoje)});
    // Both lines must carry the number, year and date that the closing gave the document.
    // NumRegisto orders them for a stable comparison.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Ano, Data FROM NavlorMovItem ORDER BY NumRegisto")),
              (QStringList{QStringLiteral("%1|%2|%3").arg(numero, ano, hoje),
                           QStringLiteral("%1|%2|%3").arg(numero, ano, hoje)}));
    // Closing moves each type's counter from zero to the number it used, so the next document of
    // either type would get the following one.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, UltNumero FROM TabTipoMov WHERE Codigo = 'FA' UNION ALL "
                                  "SELECT Codigo, UltNumero FROM NavlorTipos WHERE Codigo = 'DA'")),
              (QStringList{QStringLiteral("FA|") + numero, QStringLiteral("DA|") + numero}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Navio, Tipo, Numero, Ano, Afecta FROM NavlorMovNavios")),
              QStringList{kNavio + QStringLiteral("|DA|%1|%2|R").arg(numero, ano)});
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Tipo, Numero, Ano, Afecta, TotalDoc, SaldoDoc FROM MovCliente")),
              QStringList{kArmador + QStringLiteral("|FA|%1|%2|D+|1500|1500").arg(numero, ano)});
    // The cash entry goes to the cash box of the logged-in user, and exists because the FA type
    // was set to 'R+' at the start.
    EXPECT_EQ(rows(QStringLiteral("SELECT Caixa, Tipo, Numero, Ano, Afecta, ValorTotal FROM MovCaixa")),
              QStringList{QStringLiteral("%1|FA|%2|%3|R+|1500").arg(Session::instance().strCaixaUtilizador, numero,
                                                                     ano)});
    // Each table holds a single row at this point, so the queries need no WHERE. The total is the
    // one column whose name differs between the two.
    for (const auto &[tabela, total] : {std::pair{"NavlorMovNavios", "Total"}, std::pair{"MovCliente", "TotalDoc"}}) {
        SCOPED_TRACE(tabela);
        const QString onde = QStringLiteral(" FROM %1").arg(QLatin1String(tabela));
        Assinado a;
        a.data = company().scalar(QStringLiteral("SELECT Data") + onde).toString();
        a.dataSys = company().scalar(QStringLiteral("SELECT DataSys") + onde).toDateTime();
        a.tipo = company().scalar(QStringLiteral("SELECT Tipo") + onde).toString();
        a.numero = company().scalar(QStringLiteral("SELECT Numero") + onde).toString();
        a.total = company().scalar(QStringLiteral("SELECT %1").arg(QLatin1String(total)) + onde).value<Money>();
        a.hash = company().scalar(QStringLiteral("SELECT Hash") + onde).toString();
        a.hashControl = company().scalar(QStringLiteral("SELECT HashControl") + onde).toInt();
        EXPECT_EQ(a.data, hoje);
        EXPECT_EQ(a.total.toString(), QStringLiteral("1500"));
        EXPECT_EQ(a.hashControl, 1);
        EXPECT_TRUE(a.dataSys.isValid());
        // The signed text is built again from the stored columns and checked against the stored
        // signature. The last argument is the signature before it in the chain, empty because this
        // row is the first of its type. A date, time or total stored differently from what was
        // signed fails here.
        EXPECT_TRUE(test::ChaveTeste::verifica(
            CadeiaAssinatura::MensagemAssinatura(a.data, a.dataSys, a.tipo, a.numero, a.total, QString()), a.hash))
            << a.hash.toStdString();
    }
    {
        const QString hashTarvo = company().scalar(QStringLiteral("SELECT Hash_Tarvo FROM MovCliente")).toString();
        EXPECT_EQ(hashTarvo.size(), 172);
        QString tipo = QStringLiteral("FA"), numeroDoc = numero, anoDoc = ano;
        // The header is signed again from the database and must give the very text stored at
        // closing, so the stored columns have to agree with those that were signed.
        EXPECT_EQ(Assinatura::GerarHash_Tarvo_str(false, Orbo::connPrincipalAberta(), tipo, numeroDoc, anoDoc),
                  hashTarvo)
            << "the signature of the header as stored";
    }

    // The exported document.
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // simplified() turns line breaks and runs of blanks into single blanks, so a phrase that the
    // layout breaks over two lines is still found.
    const QString texto = test::pdfText(pdf).simplified();
    for (const QString &esperado : {numero, kNomeArmador, kNomeNavio, QStringLiteral("Taxa de Pilotagem"),
                                    QStringLiteral("Reboque"), QStringLiteral("1.500,00"),
                                    QStringLiteral("Mil Quinhentos Euros")})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();

    // "Movimentos em Navios" lists today's entries: "&Imprimir" of the
    // closing's entry, after its description editor, prints it with the
    // ledger type's layout to the test queue, one copy and then two.
    QAction *entrada = menuEntry("Navlorit", "MovNavios", QStringLiteral("Movimentos em Navios"));
    ASSERT_NE(entrada, nullptr);
    entrada->trigger();
    QMdiSubWindow *janela = openedByTheMenu(frmMovNavios::kNome);
    ASSERT_NE(janela, nullptr);
    auto *navios = qobject_cast<frmMovNavios *>(janela->widget());
    ASSERT_NE(navios, nullptr);
    ASSERT_EQ(ListView::rowCount(navios->lvwLista), 1);
    // "&Imprimir" works on the selected entry, so the row is made current before the loop.
    navios->lvwLista->setCurrentItem(ListView::row(navios->lvwLista, 0));
    // Holds the page count of the one-copy print, with 0 meaning not measured yet. The loop must
    // therefore print one copy before two.
    int umaVia = 0;
    for (const char *vias : {"1", "2"}) {
        SCOPED_TRACE(vias);
        // The output of the previous pass is removed, so the file awaited below can only come from
        // this print.
        cups->clearOutput();
        ScriptedDialogHost dialogs;
        dialogs.onDialog([](QDialog &d) {
            auto *editor = qobject_cast<frmMovNaviosOBS *>(&d);
            EXPECT_NE(editor, nullptr) << "expected the description editor, got " << d.windowTitle().toStdString();
            if (!editor)
                return int(QDialog::Rejected);
            // The text typed here must reach the paper, which is checked in the printed PDF
            // further down.
            editor->txtDescricao->setPlainText(QStringLiteral("Escala em Leixões"));
            QTest::mouseClick(editor->cmdGravar, Qt::LeftButton);
            return d.result();
        });
        dialogs.onDialog(alerta(QStringLiteral("Modo de Impressão"),
                                {QStringLiteral("Impressora"), QStringLiteral("Ecran")}, 1));
        dialogs.onDialog([vias](QDialog &d) {
            auto *opcoes = qobject_cast<frmImpVias *>(&d);
            EXPECT_NE(opcoes, nullptr) << "expected the print options, got " << d.windowTitle().toStdString();
            if (!opcoes)
                return int(QDialog::Rejected);
            EXPECT_EQ(opcoes->txtPapel->text(), QStringLiteral("02"));
            const QTreeWidgetItem *impressora = opcoes->lvwImpressora->currentItem();
            // The suite's queue must come already selected, as it is the server's default. The
            // pointer is tested first because a list without a current item gives null.
            EXPECT_TRUE(impressora && impressora->text(0) == CupsTestServer::queueName());
            opcoes->txtVias->setText(QString::fromLatin1(vias));
            QTest::mouseClick(opcoes->cmdFechar, Qt::LeftButton);
            return d.result();
        });
        QTest::mouseClick(navios->cmdImprimir, Qt::LeftButton);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        semFalhas(dialogs);

        // The print server works on its own time after the program has sent the job, so the test
        // waits for the file instead of looking at once.
        const QString saida = cups->waitForOutput();
        ASSERT_FALSE(saida.isEmpty()) << cups->error().toStdString();
        const QString impresso = test::pdfText(saida).simplified();
        for (const QString &esperado : {numero, kNomeNavio, QStringLiteral("Escala em Leixões")})
            EXPECT_TRUE(impresso.contains(esperado)) << esperado.toStdString() << "\n" << impresso.toStdString();
        const int paginas = paginasDoPdf(saida);
        if (umaVia == 0) {
            umaVia = paginas;
            EXPECT_GE(umaVia, 1);
        } else {
            // Twice the pages of the first pass are expected, so a single page becomes two.
            // Comparing with the measured count keeps the test independent of how many pages the
            // layout takes.
            EXPECT_EQ(paginas, 2 * umaVia) << "two copies";
        }
    }
    logOff();
}

// The open document's road: typed in the document form with two lines,
// left open, listed in "Documentos em Aberto", whose double-click opens it
// in the form to work on. Then the closed document of the same shipowner
// and ship, reached past the open one, is shown and deleted whole.
// A shipowner with a further address: the closing opens its address book,
// the editor adds "002" there, it is chosen, and the customer document
// keeps it.
TEST_P(AppAgencyFlow, TheClosingTakesTheShipownersAddressFromItsBook)
{
    QTemporaryDir chaves;
    ASSERT_TRUE(chaves.isValid());
    test::ChaveTeste::instala(chaves.path());
    // This stored address is what makes the closing open the address book. The test above has none
    // for its shipowner and meets no such dialog.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO ClientesMoradas (Cliente, Codigo, Descricao, Morada, "
                                                 "CodPost) VALUES (?, '001', 'Escritório', 'Rua B', '1000-001')"),
                                  {kArmador}));
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;
    frmMovNavlor *form = abreMovimentos();
    ASSERT_NE(form, nullptr);
    {
        ScriptedDialogHost dialogs;
        nomeia(*form);
        dialogs.onDialog(lanca(QStringLiteral("1"), "0", "1000"));
        QTest::mouseClick(form->cmdAdicionar, Qt::LeftButton);
        semFalhas(dialogs);
    }
    {
        ScriptedDialogHost dialogs;
        dialogs.onDialog(alerta(QStringLiteral("Situação do Documento"),
                                {QStringLiteral("Deixa em Aberto"), QStringLiteral("Encerrar o Documento")}, 2));
        dialogs.onDialog([&](QDialog &d) {
            auto *fecho = qobject_cast<frmMovNavlorFecha *>(&d);
            EXPECT_NE(fecho, nullptr) << "expected the closing dialog, got " << d.windowTitle().toStdString();
            if (!fecho)
                return int(QDialog::Rejected);
            // The book opens during "&Processar" and the editor during the book's "&Adicionar", so
            // each handler queues the next one just before the click that needs it.
            dialogs.onDialog([&](QDialog &l) {
                auto *livro = qobject_cast<frmMoradas *>(&l);
                EXPECT_NE(livro, nullptr) << "expected the address book, got " << l.windowTitle().toStdString();
                if (!livro)
                    return int(QDialog::Rejected);
                // One stored address gives two entries at the top of the tree; after the editor
                // has saved, there must be three without the book being opened again.
                EXPECT_EQ(livro->trvMoradas->topLevelItemCount(), 2);
                dialogs.onDialog([](QDialog &e) {
                    auto *editor = qobject_cast<frmMoradasADD *>(&e);
                    EXPECT_NE(editor, nullptr) << "expected the address editor, got " << e.windowTitle().toStdString();
                    if (!editor)
                        return int(QDialog::Rejected);
                    // The editor proposes the number after the highest, "2" after 001. It is shown
                    // short and saved padded, as the rows at the end show: 002.
                    EXPECT_EQ(editor->txtCodigo->text(), QStringLiteral("2"));
                    editor->txtDescricao->setText(QStringLiteral("Armazém"));
                    editor->txtMorada->setText(QStringLiteral("Rua C, 3"));
                    editor->txtCodPost->setText(QStringLiteral("1000-001"));
                    QTest::mouseClick(editor->cmdGravar, Qt::LeftButton);
                    return e.result();
                });
                QTest::mouseClick(livro->cmdAdicionar, Qt::LeftButton);
                EXPECT_EQ(livro->trvMoradas->topLevelItemCount(), 3);
                // The new address is the third entry, index 2. The selection is put on a line
                // below it rather than on the entry, and must still choose that address.
                livro->trvMoradas->setCurrentItem(livro->trvMoradas->topLevelItem(2)->child(0));
                QTest::mouseClick(livro->cmdSelecionar, Qt::LeftButton);
                // Then the print question, not printed.
                dialogs.onDialog(alerta(QStringLiteral("Imprime Documento ?"),
                                        {QStringLiteral("Sim"), QStringLiteral("Não")}, 2));
                return l.result();
            });
            QTest::mouseClick(fecho->cmdProcessar, Qt::LeftButton);
            return d.result();
        });
        QTest::mouseClick(form->cmdSairProc, Qt::LeftButton);
        semFalhas(dialogs);
    }
    // The chosen address code is kept in the customer document itself.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, CodigoMorada FROM MovCliente")),
              QStringList{kArmador + QStringLiteral("|002")});
    // The user column tells the two rows apart: empty for the address inserted with SQL, 01 for
    // the one the editor saved under the logged-in user.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao, Utilizador FROM ClientesMoradas ORDER BY Codigo")),
              (QStringList{QStringLiteral("001|Escritório|"), QStringLiteral("002|Armazém|01")}));
}

TEST_P(AppAgencyFlow, AnOpenDocumentIsFoundAgainAndAClosedOneDeletedWhole)
{
    // Stored before the login and before the form is opened, because the form reads its starting
    // type from the configuration changed here.
    documentoFechado();
    if (HasFatalFailure())
        return;
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;

    frmMovNavlor *form = abreMovimentos(QStringLiteral("FN"), QStringLiteral("Factura Não Assinada"));
    ASSERT_NE(form, nullptr);

    // A new document beside the closed one: two lines, left open.
    {
        ScriptedDialogHost dialogs;
        // The pair already has a closed document, so the form asks as soon as both are named.
        // Option 2 starts a new document, and the list must then be empty instead of showing the
        // stored lines.
        dialogs.onDialog(alerta(QStringLiteral("Opção"),
                                {QStringLiteral("Visualizar Documentos"), QStringLiteral("Abrir Novo Documento")}, 2));
        nomeia(*form);
        EXPECT_EQ(form->lvwLista->topLevelItemCount(), 0);
        EXPECT_TRUE(form->fraGeral->isEnabled());
        form->txtCallingPort->setText(QStringLiteral("Leixões"));
        dialogs.onDialog(lanca(QStringLiteral("1"), "0", "1200"));
        QTest::mouseClick(form->cmdAdicionar, Qt::LeftButton);
        dialogs.onDialog(lanca(QStringLiteral("2"), "0", "300.5"));
        QTest::mouseClick(form->cmdAdicionar, Qt::LeftButton);
        EXPECT_EQ(coluna(form->lvwLista, 2),
                  (QStringList{QStringLiteral("Taxa de Pilotagem"), QStringLiteral("Reboque")}));
        // 1200 + 300.5 = 1500.5, chosen to differ from the 1500 of the closed document so that the
        // two cannot be confused later.
        EXPECT_EQ(form->evalReceitas->heldValue().toString(), QStringLiteral("1500.5"));

        // Option 1 leaves the document open: the form is cleared for the next one, and no number
        // is given.
        dialogs.onDialog(alerta(QStringLiteral("Situação do Documento"),
                                {QStringLiteral("Deixa em Aberto"), QStringLiteral("Encerrar o Documento")}, 1));
        QTest::mouseClick(form->cmdSairProc, Qt::LeftButton);
        EXPECT_TRUE(form->txtCliente->text().isEmpty());
        EXPECT_EQ(form->lvwLista->topLevelItemCount(), 0);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        semFalhas(dialogs);
    }
    // An empty number sorts before 00000007, so the open document comes first. Its number, year
    // and date are empty, while the closed row is as it was stored.
    EXPECT_EQ(rows(QStringLiteral("SELECT Cliente, Navio, Tipo, Numero, Ano, Data, CallingPort FROM NavlorMov "
                                  "ORDER BY Numero")),
              (QStringList{kArmador + u'|' + kNavio + QStringLiteral("|FN||||Leixões"),
                           kArmador + u'|' + kNavio + QStringLiteral("|FN|00000007|2026|2026-03-15|Lisboa")}));
    // The lines of an open document hold an empty text as number, which is what the condition
    // finds; the closed document's lines are left out by it.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Receita FROM NavlorMovItem WHERE Numero = '' ORDER BY NumRegisto")),
              (QStringList{QStringLiteral("001|1200"), QStringLiteral("002|300.5")}));

    // "Documentos em Aberto": the open document; its double-click opens it
    // in the document form to work on.
    {
        ScriptedDialogHost dialogs;
        QAction *entrada =
            menuEntry("Navlorit", "NavlorDocsAbertos", QStringLiteral("Documentos em Aberto (Ag. MArítima)"));
        ASSERT_NE(entrada, nullptr);
        entrada->trigger();
        QMdiSubWindow *janela = openedByTheMenu(frmMovNavlorAbertos::kNome);
        ASSERT_NE(janela, nullptr);
        auto *abertos = qobject_cast<frmMovNavlorAbertos *>(janela->widget());
        ASSERT_NE(abertos, nullptr);
        EXPECT_EQ(abertos->windowTitle(), QStringLiteral("Documentos em Aberto"));
        // One row, although two documents are stored: the closed one must not be listed.
        ASSERT_EQ(abertos->lvwLista->topLevelItemCount(), 1);
        EXPECT_EQ(abertos->lvwLista->topLevelItem(0)->text(5), kArmador + QStringLiteral(" - ") + kNomeArmador);
        EXPECT_EQ(abertos->lvwLista->topLevelItem(0)->text(6), kNavio + QStringLiteral(" - ") + kNomeNavio);

        // The double-click makes the form ask what to do with the open document. Option 1 takes it
        // up again for work.
        dialogs.onDialog(alerta(QStringLiteral("Documento em Aberto"),
                                {QStringLiteral("Trabalhar Documento"), QStringLiteral("Ver Outros Documentos")}, 1));
        duploClique(abertos->lvwLista, 0);
        QCoreApplication::processEvents();
        // The list must reuse the document window that is already open and bring it to the front.
        // The checks that follow therefore go on using the same `form`.
        EXPECT_EQ(WMenu::instance().JanelaDoForm(frmMovNavlor::kNome), form->parentWidget());
        EXPECT_EQ(WMenu::instance().mdiArea()->activeSubWindow(), form->parentWidget());
        EXPECT_EQ(form->txtCliente->text(), kArmador);
        EXPECT_EQ(form->txtNavio->text(), kNavio);
        // The shipowner and ship identify the stored document, so they are locked while it is
        // worked on; the rest can still be edited.
        EXPECT_FALSE(form->txtCliente->isEnabled()) << "work mode";
        EXPECT_FALSE(form->txtNavio->isEnabled());
        EXPECT_TRUE(form->fraGeral->isEnabled());
        EXPECT_EQ(form->txtCallingPort->text(), QStringLiteral("Leixões"));
        EXPECT_EQ(coluna(form->lvwLista, 2),
                  (QStringList{QStringLiteral("Taxa de Pilotagem"), QStringLiteral("Reboque")}));
        EXPECT_EQ(form->evalReceitas->heldValue().toString(), QStringLiteral("1500.5"));

        // Left open a second time, so that the open document is still there when the closed one is
        // looked for.
        dialogs.onDialog(alerta(QStringLiteral("Situação do Documento"),
                                {QStringLiteral("Deixa em Aberto"), QStringLiteral("Encerrar o Documento")}, 1));
        QTest::mouseClick(form->cmdSairProc, Qt::LeftButton);
        EXPECT_TRUE(form->txtCliente->isEnabled());
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        semFalhas(dialogs);
    }

    // The closed document, past the open one: shown, then deleted whole
    // after the warning and "Sim".
    {
        ScriptedDialogHost dialogs;
        // Naming the pair now finds the open document first. Option 2 goes past it to the search
        // window, whose answer must be queued as well before nomeia is called.
        dialogs.onDialog(alerta(QStringLiteral("Documento em Aberto"),
                                {QStringLiteral("Trabalhar Documento"), QStringLiteral("Ver Outros Documentos")}, 2));
        QList<QStringList> fechados;
        dialogs.onDialog(pesquisa(0, &fechados));
        nomeia(*form);
        // The search offers closed documents alone: one row, without the open one.
        ASSERT_EQ(fechados.size(), 1);
        // The date stored as 2026-03-15 is listed as 15-03-2026. Comparing the first four columns
        // leaves the rest of the row unchecked.
        EXPECT_EQ(fechados.front().mid(0, 4), (QStringList{kNavio, QStringLiteral("15-03-2026"), QStringLiteral("FN"),
                                                           QStringLiteral("00000007")}));
        EXPECT_EQ(form->txtNumero->text(), QStringLiteral("00000007"));
        EXPECT_EQ(form->edatData->Conteudo(), QStringLiteral("15-03-2026"));
        EXPECT_FALSE(form->fraGeral->isEnabled()) << "view mode";
        EXPECT_TRUE(form->cmdAdicionar->isHidden());
        // "Pilotagem" is the text stored with the line; the item table would have given "Taxa de
        // Pilotagem". A closed document is shown as it was written.
        EXPECT_EQ(coluna(form->lvwLista, 2), (QStringList{QStringLiteral("Pilotagem"), QStringLiteral("Reboque")}));
        EXPECT_EQ(form->evalReceitas->heldValue().toString(), QStringLiteral("1500"));

        // The warning must match to the letter, including the carriage return after the first
        // line, and it is answered before the question that follows.
        dialogs.expectMessage(QStringLiteral("A T E N Ç Ã O !\rNote que ao eliminar este Processo, também irá "
                                             "eliminar o Documento correspondente no Armador"),
                              MessageAnswer::Ok);
        // "Não" stands first in this list, so option 2 is the one that confirms the deletion.
        dialogs.onDialog(
            alerta(QStringLiteral("Confirma a Eliminação?"), {QStringLiteral("Não"), QStringLiteral("Sim")}, 2));
        QTest::mouseClick(form->cmdEliminar, Qt::LeftButton);
        EXPECT_TRUE(form->txtCliente->text().isEmpty()) << "the form is cleared";
        // Clearing also ends view mode, so the form can take a new document.
        EXPECT_TRUE(form->fraGeral->isEnabled());
        EXPECT_EQ(form->lvwLista->topLevelItemCount(), 0);
        semFalhas(dialogs);
    }
    // One row with an empty number is left: the header of the open document.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM NavlorMov")), QStringList{QString()}) << "the open one stays";
    // DISTINCT folds the two lines of the open document into one value, so a line left over from
    // the closed one would add 00000007.
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Numero FROM NavlorMovItem")), QStringList{QString()});
    // The customer document, the ledger entry and the cash entry all go with the header, although
    // each is in a table of its own.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM NavlorMovNavios")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MovCaixa")), QStringList{QStringLiteral("0")});
    // The deletion leaves a trace: one log row naming the customer document that was removed and
    // its shipowner.
    EXPECT_EQ(rows(QStringLiteral("SELECT Modulo, Tipo, Numero, Ano, Entidade FROM Log_MovTerceiro")),
              QStringList{QStringLiteral("CL|FN|00000007|2026|") + kArmador});
    // The deletion touches several tables, and the session must not be left marked as inside a
    // transaction when it ends.
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    logOff();
}

// Runs the tests of the suite once for each database engine. A TEST_P is not run until its suite
// is given its parameters.
WK_DB_ENGINES(AppAgencyFlow);

} // namespace
} // namespace wk
