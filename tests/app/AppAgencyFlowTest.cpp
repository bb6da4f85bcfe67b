// The agency's documents end to end through the program's wiring, on both
// engines, as a user works them from the main window's menus: a shipowner's
// document for a ship typed into "Movimentos na Agência" with two lines, left
// open and found again through "Documentos em Aberto", and a closed document
// shown in the form and deleted whole with what its closing wrote.
#include "AppFlowFixture.h"

#include "agency/WMenu.h"
#include "agency/frmMovNavlor.h"
#include "agency/frmMovNavlorAbertos.h"
#include "agency/frmMovNavlorLanc.h"
#include "common/EDatas.h"
#include "common/Session.h"
#include "common/Valor.h"
#include "common/WAlert1.h"
#include "common/frmMsgINFORMA.h"
#include "data/ListView.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "print/frmImpVias.h"
#include "print/frmPrintDlg.h"
#include "support/ChaveTeste.h"
#include "support/CupsTestServer.h"
#include "support/ExternalTools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <memory>
#include <tuple>

namespace wk {
namespace {

const QString kArmador = QStringLiteral("0000000001");
const QString kNomeArmador = QStringLiteral("Armador Atlântico, Lda");
const QString kNavio = QStringLiteral("00024");
const QString kNomeNavio = QStringLiteral("Estrela do Mar");

QVariant dinheiro(const char *valor)
{
    return QVariant::fromValue(*Money::parse(QString::fromLatin1(valor)));
}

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
    return [=](QDialog &d) {
        auto *janela = qobject_cast<WAlert1 *>(&d);
        EXPECT_NE(janela, nullptr) << "expected \"" << titulo.toStdString() << "\", got "
                                   << d.windowTitle().toStdString();
        if (!janela)
            return int(QDialog::Rejected);
        EXPECT_EQ(janela->windowTitle(), titulo);
        QStringList vistas;
        for (int i = 0; i < janela->List1->count(); ++i)
            vistas << janela->List1->item(i)->text();
        EXPECT_EQ(vistas, opcoes);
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
        d.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        escreve(dialogo->txtItem, item);
        dialogo->evalDespesas->setValor(*Money::parse(QString::fromLatin1(despesa)));
        dialogo->evalReceitas->setValor(*Money::parse(QString::fromLatin1(receita)));
        QTest::mouseClick(dialogo->cmdGravar, Qt::LeftButton);
        return d.result();
    };
}

// The search window: its rows kept, row `linha` chosen.
ScriptedDialogHost::DialogHandler pesquisa(int linha, QList<QStringList> *linhas)
{
    return [=](QDialog &d) {
        auto *janela = qobject_cast<WPesquisaNOVA *>(&d);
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
        lista->setCurrentItem(lista->topLevelItem(linha));
        QTest::mouseClick(janela->Selecionar, Qt::LeftButton);
        return d.result();
    };
}

QStringList coluna(const QTreeWidget *lista, int c)
{
    QStringList textos;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        textos << lista->topLevelItem(i)->text(c);
    return textos;
}

void duploClique(QTreeWidget *lista, int linha)
{
    const QRect caixa = lista->visualItemRect(lista->topLevelItem(linha));
    QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, caixa.center());
    QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, caixa.center());
    QCoreApplication::processEvents();
}

class AppAgencyFlow : public AppFlow
{
protected:
    // One CUPS server for the suite, its PDF queue the server's default.
    static void SetUpTestSuite()
    {
        cups = std::make_unique<CupsTestServer>();
        if (!cups->start())
            semCups = cups->skipReason().isEmpty() ? cups->error() : cups->skipReason();
    }
    static void TearDownTestSuite() { cups.reset(); }

    void SetUp() override
    {
        AppFlow::SetUp();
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
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO NavlorItems (Codigo, Descricao, Altera) VALUES "
                                                     "('001', 'Taxa de Pilotagem', 0), ('002', 'Reboque', 0)")));
    }

    void TearDown() override
    {
        frmImpVias::Unload();
        frmPrintDlg::Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        esqueceImpressoras();
        AppFlow::TearDown();
    }

    // The printer choices of the program and of its print windows: the
    // server's default prints.
    static void esqueceImpressoras()
    {
        for (const QString &seccao : {QStringLiteral("Impressoras"), QStringLiteral("IMPVIAS"),
                                      frmPrintDlg::kSeccaoForm,
                                      Session::instance().strCodigoEmpresa + QStringLiteral("IMPVIAS")})
            SettingsStore::removeSection(SettingsStore::kProgramArea, seccao);
    }

    // "Agência Marítima > Movimentos na Agência": the document form, empty
    // but for the configured type.
    frmMovNavlor *abreMovimentos()
    {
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
        EXPECT_EQ(form->txtTipo->text(), QStringLiteral("FA"));
        EXPECT_EQ(form->lblTipo->text(), QStringLiteral("Factura"));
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
        escreve(form.txtNavio, QStringLiteral("24"));
        EXPECT_EQ(form.txtNavio->text(), kNavio);
        EXPECT_EQ(form.lblNavio->text(), kNomeNavio);
    }

    // A closed document as its closing leaves it: FA 00000007/2026 of the
    // shipowner and the ship (the customer debit document of 1500.00, the
    // header naming the ledger entry DA 00000003/2026, two lines, the entry
    // and the cash entry).
    void documentoFechado()
    {
        const QVariant total = dinheiro("1500");
        const auto executa = [this](const QString &sql, const QVariantList &valores) {
            ASSERT_TRUE(company().execute(sql, valores)) << sql.toStdString() << ": "
                                                          << company().lastError().description().toStdString();
        };
        executa(QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Data, Codigo, Descricao, Afecta, Modulo, "
                               "Utilizador, Valor, TotalDoc, SaldoDoc) VALUES ('FA', '00000007', '2026', "
                               "'2026-03-15', ?, ?, 'D+', 'CL', '01', ?, ?, ?)"),
                {kArmador, kNomeArmador, total, total, total});
        executa(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, Cambio, CallingPort, "
                               "Valor, CambioValor, Tipo_MovNavio, Num_MovNavio, Ano_MovNavio, Utilizador) VALUES (?, "
                               "?, 'FA', '00000007', '2026', '2026-03-15', 'E', 'Lisboa', ?, ?, 'DA', '00000003', "
                               "'2026', '01')"),
                {kArmador, kNavio, total, dinheiro("1")});
        for (const auto &[codigo, descricao, receita] :
             {std::tuple{"001", "Pilotagem", "1000"}, std::tuple{"002", "Reboque", "500"}})
            executa(QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Descricao, Despesa, Receita, Tipo, Numero, "
                                   "Ano, Data, Cliente, Navio, Utilizador) VALUES (?, ?, 0, ?, 'FA', '00000007', "
                                   "'2026', '2026-03-15', ?, ?, '01')"),
                    {QString::fromLatin1(codigo), QString::fromLatin1(descricao), dinheiro(receita), kArmador,
                     kNavio});
        executa(QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Data, Total, Afecta) "
                               "VALUES (?, 'DA', '00000003', '2026', '2026-03-15', ?, 'R')"),
                {kNavio, total});
        executa(QStringLiteral("INSERT INTO MovCaixa (Tipo, Numero, Ano, Data, Caixa, Afecta, PagaComo, ValorTotal, "
                               "Observa) VALUES ('FA', '00000007', '2026', '2026-03-15', '01', 'R+', 'NU', ?, "
                               "'Ag. Marítima')"),
                {total});
    }

    static inline std::unique_ptr<CupsTestServer> cups;
    static inline QString semCups;
};

// The open document's road: typed in the document form with two lines,
// left open, listed in "Documentos em Aberto", whose double-click opens it
// in the form to work on. Then the closed document of the same shipowner
// and ship, reached past the open one, is shown and deleted whole.
TEST_P(AppAgencyFlow, AnOpenDocumentIsFoundAgainAndAClosedOneDeletedWhole)
{
    documentoFechado();
    if (HasFatalFailure())
        return;
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;

    frmMovNavlor *form = abreMovimentos();
    ASSERT_NE(form, nullptr);

    // A new document beside the closed one: two lines, left open.
    {
        ScriptedDialogHost dialogs;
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
        EXPECT_EQ(form->evalReceitas->heldValue().toString(), QStringLiteral("1500.5"));

        dialogs.onDialog(alerta(QStringLiteral("Situação do Documento"),
                                {QStringLiteral("Deixa em Aberto"), QStringLiteral("Encerrar o Documento")}, 1));
        QTest::mouseClick(form->cmdSairProc, Qt::LeftButton);
        EXPECT_TRUE(form->txtCliente->text().isEmpty());
        EXPECT_EQ(form->lvwLista->topLevelItemCount(), 0);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        semFalhas(dialogs);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Cliente, Navio, Tipo, Numero, Ano, Data, CallingPort FROM NavlorMov "
                                  "ORDER BY Numero")),
              (QStringList{kArmador + u'|' + kNavio + QStringLiteral("|FA||||Leixões"),
                           kArmador + u'|' + kNavio + QStringLiteral("|FA|00000007|2026|2026-03-15|Lisboa")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Receita FROM NavlorMovItem WHERE Numero = '' ORDER BY NumRegisto")),
              (QStringList{QStringLiteral("001|1200"), QStringLiteral("002|300.5")}));

    // "Documentos em Aberto": the open document; its double-click opens it
    // in the document form to work on.
    {
        ScriptedDialogHost dialogs;
        QAction *entrada = menuEntry("Navlorit", "NavlorDocsAbertos", QStringLiteral("Documentos em Aberto (Ag. MArítima)"));
        ASSERT_NE(entrada, nullptr);
        entrada->trigger();
        QMdiSubWindow *janela = openedByTheMenu(frmMovNavlorAbertos::kNome);
        ASSERT_NE(janela, nullptr);
        auto *abertos = qobject_cast<frmMovNavlorAbertos *>(janela->widget());
        ASSERT_NE(abertos, nullptr);
        EXPECT_EQ(abertos->windowTitle(), QStringLiteral("Documentos em Aberto"));
        ASSERT_EQ(abertos->lvwLista->topLevelItemCount(), 1);
        EXPECT_EQ(abertos->lvwLista->topLevelItem(0)->text(5), kArmador + QStringLiteral(" - ") + kNomeArmador);
        EXPECT_EQ(abertos->lvwLista->topLevelItem(0)->text(6), kNavio + QStringLiteral(" - ") + kNomeNavio);

        dialogs.onDialog(alerta(QStringLiteral("Documento em Aberto"),
                                {QStringLiteral("Trabalhar Documento"), QStringLiteral("Ver Outros Documentos")}, 1));
        duploClique(abertos->lvwLista, 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(WMenu::instance().JanelaDoForm(frmMovNavlor::kNome), form->parentWidget());
        EXPECT_EQ(WMenu::instance().mdiArea()->activeSubWindow(), form->parentWidget());
        EXPECT_EQ(form->txtCliente->text(), kArmador);
        EXPECT_EQ(form->txtNavio->text(), kNavio);
        EXPECT_FALSE(form->txtCliente->isEnabled()) << "work mode";
        EXPECT_FALSE(form->txtNavio->isEnabled());
        EXPECT_TRUE(form->fraGeral->isEnabled());
        EXPECT_EQ(form->txtCallingPort->text(), QStringLiteral("Leixões"));
        EXPECT_EQ(coluna(form->lvwLista, 2),
                  (QStringList{QStringLiteral("Taxa de Pilotagem"), QStringLiteral("Reboque")}));
        EXPECT_EQ(form->evalReceitas->heldValue().toString(), QStringLiteral("1500.5"));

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
        dialogs.onDialog(alerta(QStringLiteral("Documento em Aberto"),
                                {QStringLiteral("Trabalhar Documento"), QStringLiteral("Ver Outros Documentos")}, 2));
        QList<QStringList> fechados;
        dialogs.onDialog(pesquisa(0, &fechados));
        nomeia(*form);
        ASSERT_EQ(fechados.size(), 1);
        EXPECT_EQ(fechados.front().mid(0, 4), (QStringList{kNavio, QStringLiteral("15-03-2026"), QStringLiteral("FA"),
                                                           QStringLiteral("00000007")}));
        EXPECT_EQ(form->txtNumero->text(), QStringLiteral("00000007"));
        EXPECT_EQ(form->edatData->Conteudo(), QStringLiteral("15-03-2026"));
        EXPECT_FALSE(form->fraGeral->isEnabled()) << "view mode";
        EXPECT_TRUE(form->cmdAdicionar->isHidden());
        EXPECT_EQ(coluna(form->lvwLista, 2), (QStringList{QStringLiteral("Pilotagem"), QStringLiteral("Reboque")}));
        EXPECT_EQ(form->evalReceitas->heldValue().toString(), QStringLiteral("1500"));

        dialogs.expectMessage(QStringLiteral("A T E N Ç Ã O !\rNote que ao eliminar este Processo, também irá "
                                             "eliminar o Documento correspondente no Armador"),
                              MessageAnswer::Ok);
        dialogs.onDialog(alerta(QStringLiteral("Confirma a Eliminação?"), {QStringLiteral("Não"), QStringLiteral("Sim")}, 2));
        QTest::mouseClick(form->cmdEliminar, Qt::LeftButton);
        EXPECT_TRUE(form->txtCliente->text().isEmpty()) << "the form is cleared";
        EXPECT_TRUE(form->fraGeral->isEnabled());
        EXPECT_EQ(form->lvwLista->topLevelItemCount(), 0);
        semFalhas(dialogs);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM NavlorMov")), QStringList{QString()}) << "the open one stays";
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT Numero FROM NavlorMovItem")), QStringList{QString()});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MovCliente")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM NavlorMovNavios")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM MovCaixa")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Modulo, Tipo, Numero, Ano, Entidade FROM Log_MovTerceiro")),
              QStringList{QStringLiteral("CL|FA|00000007|2026|") + kArmador});
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    logOff();
}

WK_DB_ENGINES(AppAgencyFlow);

} // namespace
} // namespace wk
