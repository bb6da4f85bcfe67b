// The provisions supply end to end through the program's wiring, on both
// engines, as a user works it from the main window's menus: a client added in
// "Clientes / Navios", the margin set in "Configuração dos Géneros", a
// delivery guide opened in "Movimentos" with a line, then closed with its
// places and previewed with the configured layout.
#include "AppFlowFixture.h"

#include "agency/WMenu.h"
#include "common/Clock.h"
#include "common/EDatas.h"
#include "common/Session.h"
#include "common/Valor.h"
#include "common/WAlert1.h"
#include "data/ListView.h"
#include "platform/DateText.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "print/PrintControl.h"
#include "print/PrintPage.h"
#include "print/WVSPrint.h"
#include "print/frmImpVias.h"
#include "provisions/frmConfigGeneros.h"
#include "provisions/frmMovGeneros.h"
#include "provisions/frmMovGenerosFecha.h"
#include "provisions/frmMovProGeneros.h"
#include "provisions/frmTabClientes.h"
#include "support/JanelasRespostas.h"
#include "support/Teclado.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace wk {
namespace {

using test::atalho;
using test::tecla;

// Into a box of the active window: clicked, its text selected with Ctrl+A,
// each character pressed and released, then left with Enter.
void escreve(QWidget *caixa, const QString &texto)
{
    test::activa(caixa->window());
    QTest::mouseClick(caixa, Qt::LeftButton);
    QApplication::processEvents();
    tecla(Qt::Key_A, Qt::ControlModifier);
    test::digita(texto);
    tecla(Qt::Key_Return);
}

void semFalhas(const ScriptedDialogHost &dialogs)
{
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
}

class AppProvisionsFlow : public AppFlow
{
protected:
    void SetUp() override
    {
        AppFlow::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        esqueceImpressoras();
        // A unit and a product sold under the new company's sales VAT code
        // "01" (23 %); the supervisor's warehouse proposes the guides'
        // places.
        for (const auto &[sql, valores] :
             QList<std::pair<QString, QVariantList>>{
                 {QStringLiteral("INSERT INTO TabUnidades (Codigo, Descricao) VALUES ('KG', 'Quilograma')"), {}},
                 {QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, DescricaoNavlor, UnidadeVenda, "
                                 "UltprecoCompra, IvaTabVenda) VALUES ('ARROZ', 'Arroz Agulha', 'Long grain rice', "
                                 "'KG', ?, '01')"),
                  {QVariant::fromValue(*Money::parse(QStringLiteral("1.01")))}},
                 {QStringLiteral("UPDATE Armazens SET CARGA = 'Cais de Alcântara', desCARGA = 'Porto de Leixões'"),
                  {}},
             })
            ASSERT_TRUE(company().execute(sql, valores)) << sql.toStdString() << ": "
                                                         << company().lastError().description().toStdString();
    }

    void TearDown() override
    {
        fechaImpressao();
        AppFlow::TearDown();
    }

    // The form a menu entry opened in the main window.
    template<typename Form>
    static Form *abre(const char *menu, const char *entrada, const QString &legenda, const QString &nome)
    {
        QAction *accao = menuEntry(menu, entrada, legenda);
        EXPECT_NE(accao, nullptr);
        if (!accao)
            return nullptr;
        accao->trigger();
        QMdiSubWindow *janela = openedByTheMenu(nome);
        auto *form = janela ? qobject_cast<Form *>(janela->widget()) : nullptr;
        EXPECT_NE(form, nullptr) << nome.toStdString();
        if (form) {
            form->window()->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(form->window()));
        }
        return form;
    }

    // Closes a form's child window of the main window.
    static void fecha(QWidget *form)
    {
        for (QWidget *w = form; w; w = w->parentWidget()) {
            if (auto *janela = qobject_cast<QMdiSubWindow *>(w)) {
                janela->close();
                break;
            }
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// A client, the margin, a guide with one line, its closing with the places
// the warehouse proposes and a time typed, previewed with layout "03": the
// preview shows the product and the places, and the guide's header holds its
// totals and the closing's texts.
TEST_P(AppProvisionsFlow, AGuideIsTypedClosedAndPreviewedFromTheMenus)
{
    loginSupervisorAtTheCompany();
    if (HasFatalFailure())
        return;

    // "Géneros > Clientes / Navios": "&Adicionar" proposes 1, which becomes
    // 0000000001; the name and the postal code; "&Gravar".
    {
        ScriptedDialogHost dialogs;
        auto *clientes = abre<frmTabClientes>("Generos", "TabClientes", QStringLiteral("Clientes / Navios"),
                                              QStringLiteral("frmTabClientes"));
        ASSERT_NE(clientes, nullptr);
        QTest::mouseClick(clientes->cmdAdicionar, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(clientes->txtCodigo->text(), QStringLiteral("1"));
        escreve(clientes->txtCodigo, QStringLiteral("1"));
        EXPECT_EQ(clientes->txtCodigo->text(), QStringLiteral("0000000001"));
        escreve(clientes->txtDescricao, QStringLiteral("Navio Alfa"));
        escreve(clientes->txtCodPost, QStringLiteral("1000-001"));
        QTest::mouseClick(clientes->cmdGravar, Qt::LeftButton);
        QApplication::processEvents();
        semFalhas(dialogs);
        fecha(clientes);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao, CodPostal FROM GenerosClientes")),
              QStringList{QStringLiteral("0000000001|Navio Alfa|1000-001")});

    // "Utilitários > Configuração dos Géneros": margin 25, the layout "03"
    // already there; "&Gravar" by its access key.
    {
        ScriptedDialogHost dialogs;
        auto *config = abre<frmConfigGeneros>("Utilis", "GenerosConfig", QStringLiteral("Configuração dos Géneros"),
                                              QStringLiteral("frmConfigGeneros"));
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->txtPapel->text(), QStringLiteral("03"));
        escreve(config->evalMargem->Text1, QStringLiteral("25"));
        config->evalMargem->Text1->setFocus();
        QApplication::processEvents();
        atalho(Qt::Key_G, config->cmdGravar);
        semFalhas(dialogs);
        fecha(config);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Margem, Papel FROM GenerosConfig")), QStringList{QStringLiteral("25|03")});

    // "Géneros > Movimentos": "&X" proposes 1, the client and today's date,
    // "Abrir Documento", a line of 2 KG of rice (1.01 with 25 % gives
    // 1.26), "&Gravar".
    auto *guias = abre<frmMovGeneros>("Generos", "Movimentos", QStringLiteral("Movimentos"),
                                      QStringLiteral("frmMovGeneros"));
    ASSERT_NE(guias, nullptr);
    {
        ScriptedDialogHost dialogs;
        QTest::mouseClick(guias->cmdProximo, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(guias->txtGuia->text(), QStringLiteral("1"));
        escreve(guias->txtGuia, QStringLiteral("1"));
        EXPECT_EQ(guias->txtGuia->text(), QStringLiteral("00000001"));
        escreve(guias->txtCliente, QStringLiteral("1"));
        EXPECT_EQ(guias->lblCliente->text(), QStringLiteral("Navio Alfa"));
        escreve(guias->edatDataEmissao->Text1, DateText::toScreen(Clock::today()));
        QTest::mouseClick(guias->cmdAbrirDoc, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_TRUE(guias->fraLinhas->isEnabled());

        dialogs.onDialog([](QDialog &d) {
            auto *linha = qobject_cast<frmMovProGeneros *>(&d);
            EXPECT_NE(linha, nullptr) << "expected the line dialog, got " << d.windowTitle().toStdString();
            if (!linha)
                return int(QDialog::Rejected);
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            escreve(linha->txtProduto, QStringLiteral("ARROZ"));
            EXPECT_EQ(linha->lblProduto->text(), QStringLiteral("Arroz Agulha"));
            escreve(linha->evalQuantidade->Text1, QStringLiteral("2"));
            tecla(Qt::Key_Tab);
            EXPECT_TRUE(linha->evalMargem->Text1->hasFocus());
            atalho(Qt::Key_G, linha->cmdGravar);
            EXPECT_TRUE(QTest::qWaitFor([&d] { return !d.isVisible(); }));
            return d.result();
        });
        QTest::mouseClick(guias->cmdAdicionar, Qt::LeftButton);
        QApplication::processEvents();
        semFalhas(dialogs);
        ASSERT_EQ(guias->lvwLista->topLevelItemCount(), 1);
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Produto, Quantidade, PrecoCompra, Margem, PrecoVenda, IVATaxa "
                                  "FROM MovProGeneros")),
              QStringList{QStringLiteral("00000001|ARROZ|2|1.01|25|1.26|23")});

    // "&Imprimir": the closing shows the warehouse's places; a time typed,
    // "&Continuar", "Ecran", the print options proposing "03", "&Imprimir",
    // and the preview.
    QStringList paginas;
    {
        ScriptedDialogHost dialogs;
        dialogs.onDialog([&](QDialog &d) {
            auto *fecho = qobject_cast<frmMovGenerosFecha *>(&d);
            EXPECT_NE(fecho, nullptr) << "expected the closing, got " << d.windowTitle().toStdString();
            if (!fecho)
                return int(QDialog::Rejected);
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Movimentação (Fecho/Impressão)"));
            d.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
            EXPECT_EQ(fecho->txtCarga->text(), QStringLiteral("Cais de Alcântara"));
            EXPECT_EQ(fecho->txtDescarga->text(), QStringLiteral("Porto de Leixões"));
            escreve(fecho->txtHoraCarga, QStringLiteral("08:30"));
            imprimeNoEcran(dialogs, [](frmImpVias &opcoes) {
                EXPECT_EQ(opcoes.txtPapel->text(), QStringLiteral("03"));
            });
            dialogs.onDialog([&paginas](QDialog &p) {
                auto *janela = qobject_cast<WVSPrint *>(&p);
                EXPECT_NE(janela, nullptr) << "expected the preview, got " << p.windowTitle().toStdString();
                for (int n = 1; janela && n <= janela->VP->pageCount(); ++n)
                    for (const PrintItem &item : janela->VP->page(n).items)
                        if (item.kind == PrintItem::Kind::Text && !item.text.isEmpty())
                            paginas << item.text;
                return 0;
            });
            QTest::mouseClick(fecho->cmdContinuar, Qt::LeftButton);
            EXPECT_FALSE(fecho->isVisible());
            return d.result();
        });
        QTest::mouseClick(guias->cmdImprimir, Qt::LeftButton);
        QApplication::processEvents();
        semFalhas(dialogs);
    }
    for (const QString &esperado : {QStringLiteral("Arroz Agulha"), QStringLiteral("Navio Alfa"),
                                    QStringLiteral("00000001"), QStringLiteral("Cais de Alcântara"),
                                    QStringLiteral("08:30")})
        EXPECT_TRUE(paginas.contains(esperado)) << esperado.toStdString() << " in\n"
                                                << paginas.join(u'\n').toStdString();

    // The header: its client, the totals of 2 x 1.26 at 23 %, the closing's
    // texts and user.
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Cliente, Iliquido, Desconto, IVA, TotalDoc, LocalCarga, HoraCarga, "
                                  "LocalDescarga, HoraDescarga, Utilizador FROM MovGeneros")),
              QStringList{QStringLiteral("00000001|0000000001|2.52|0|0.58|3.1|Cais de Alcântara|08:30|"
                                         "Porto de Leixões||01")});
    fecha(guias);
}

WK_DB_ENGINES(AppProvisionsFlow);

} // namespace
} // namespace wk
