// The equivalent-products window on both engines: free and confirmed mode,
// the list of a typed equivalent's base with its stocks, the messages, the
// ways out, the widths kept per user, the products' search, hostile input in
// the field, and the product lookup reaching the window as the program wires
// it.
#include "EquivalentesTestEnv.h"

#include "app/ProgramWiring.h"
#include "common/Twips.h"
#include "data/Orbo.h"
#include "lookup/EquivalentesPicker.h"
#include "lookup/PesquisaTabelas.h"
#include "lookup/WPesquisaNOVA.h"
#include "platform/ScriptedDialogHost.h"
#include "support/HostileInputs.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <functional>

namespace wk {
namespace {

// The lookup shows this when an equivalent's code leads to its base. Typing the base itself gives
// no message, so a test queues it only for an equivalent such as kBombaX.
const QString kAviso = QStringLiteral("Produto com Produtos Equivalentes.");

using Trabalho = std::function<void(frmProdutosEquivalentes &)>;

// The window is modal, so it can be worked only from a handler that runs while it is up. The
// handlers copy what they see into the test's locals, and most expectations are checked after the
// window has returned. Each test is written for an engine parameter, given at the end by
// WK_DB_ENGINES.
class frmProdutosEquivalentesTest : public EquivalentesTestEnv
{
protected:
    // The picker is static and would outlive the test that installed it, so it is cleared here
    // before the base fixture is torn down.
    void TearDown() override
    {
        EquivalentesPicker::setPicker({});
        EquivalentesTestEnv::TearDown();
    }

    // The handler that works the window while it is up.
    static ScriptedDialogHost::DialogHandler janela(Trabalho trabalho)
    {
        // The work is moved into the handler because the handler runs later, when the window
        // opens. A dialog of another type is reported with ADD_FAILURE, since the fatal ASSERT
        // macros cannot be used in a lambda that returns a value.
        return [trabalho = std::move(trabalho)](QDialog &d) {
            auto *w = qobject_cast<frmProdutosEquivalentes *>(&d);
            if (!w) {
                ADD_FAILURE() << "expected the equivalents window, got " << d.metaObject()->className();
                return d.result();
            }
            EXPECT_EQ(w->windowTitle(), QStringLiteral("Produtos Equivalentes"));
            activa(*w);
            trabalho(*w);
            return d.result();
        };
    }

    // Opens the window as the product lookup does; `trabalho` works it.
    QString abre(const QString &produto, const QString &confirmado, Trabalho trabalho)
    {
        // The handler has to be queued before the call, which returns only when the window is
        // done, with the chosen code or an empty string.
        dialogs.onDialog(janela(std::move(trabalho)));
        return frmProdutosEquivalentes::Equivalencias_Produtos(produto, confirmado);
    }

    // Keys and focus changes reach a widget as they do for a user only while its window is active,
    // so this waits up to two seconds for that and then delivers the queued events.
    static void activa(QWidget &w)
    {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
        QCoreApplication::processEvents();
    }

    // Leaves the field with Enter, as the user does.
    static void saiDoCampo(frmProdutosEquivalentes &w)
    {
        // The window is activated again each time because a search opened on top of it may have
        // taken the activation. Focus is set before the key, so Enter reaches the field even if a
        // button was clicked last.
        activa(w);
        w.txtProdutoBase->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClick(w.txtProdutoBase, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    // The texts of column `c`, one for each row in the order of the list, so comparing with a
    // literal list checks the order and the number of rows together.
    static QStringList coluna(const QTreeWidget *lista, int c)
    {
        QStringList textos;
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            textos << lista->topLevelItem(i)->text(c);
        return textos;
    }

    // The code (column 1) of the current row, or an empty string when the list has none.
    static QString seleccionado(const frmProdutosEquivalentes &w)
    {
        return w.lvwProdutos->currentItem() ? w.lvwProdutos->currentItem()->text(1) : QString();
    }

    // What the products' search showed, and the row chosen in it (from 1;
    // 0 cancels).
    struct Pesquisa
    {
        QString chave, campo;
        QStringList codigos;
    };
    // `vista` is filled while the handler runs, so it must live until the search has closed. The
    // caller declares it before the call that opens the search.
    static ScriptedDialogHost::DialogHandler pesquisa(Pesquisa *vista, int linha)
    {
        return [vista, linha](QDialog &d) {
            auto *w = qobject_cast<WPesquisaNOVA *>(&d);
            if (!w) {
                ADD_FAILURE() << "expected the search window, got " << d.metaObject()->className();
                return d.result();
            }
            // What the search shows is read before either button is clicked, since the click ends
            // the dialog.
            vista->chave = w->txtChave->text();
            vista->campo = w->cmbCampos->currentText();
            vista->codigos.clear();
            for (int i = 0; i < w->lvwTabela->topLevelItemCount(); ++i)
                vista->codigos << w->lvwTabela->topLevelItem(i)->text(0);
            if (linha == 0) {
                QTest::mouseClick(w->Cancelar, Qt::LeftButton);
            } else {
                // The row is counted from 1 and the list from 0: `linha` 3 takes item 2.
                w->lvwTabela->setCurrentItem(w->lvwTabela->topLevelItem(linha - 1));
                QTest::mouseClick(w->Selecionar, Qt::LeftButton);
            }
            return d.result();
        };
    }

    // Called at the end of every test: a scripted dialog or message that never came is as much a
    // failure as one that came unscripted.
    void semFalhas()
    {
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }

    ScriptedDialogHost dialogs;
};

// The whole path of free mode: a typed equivalent is replaced by its base, the base's equivalents
// are listed, and the typed product stays selected, so the button returns it without a row being
// clicked.
TEST_P(frmProdutosEquivalentesTest, TypedEquivalentLoadsItsBaseWithThatRowSelected)
{
    // Free mode with nothing after the "|": an empty field and list.
    QStringList cabecalhos, produtos, ordens, existencias;
    QString campo, rotulo, existencia, escolhidoNaLista;
    bool ordemOculta = false;
    // The product lookup checks the base it puts into the field.
    dialogs.expectMessage(kAviso, MessageAnswer::Ok);
    const QString escolhido = abre(QString(), QString(), [&](frmProdutosEquivalentes &w) {
        EXPECT_TRUE(w.txtProdutoBase->text().isEmpty());
        EXPECT_EQ(w.lvwProdutos->topLevelItemCount(), 0);
        for (int c = 0; c < w.lvwProdutos->columnCount(); ++c)
            cabecalhos << w.lvwProdutos->headerItem()->text(c);
        // Ordem is a hidden column, yet its texts can still be read, which is how the order 1, 2,
        // 3 is checked below.
        ordemOculta = w.lvwProdutos->isColumnHidden(0);

        // The code is typed short. The stored code of kBombaX begins with zeros, as the search by
        // "/00000000000010" further down shows, so the window has to complete "101" before it can
        // find the base.
        w.txtProdutoBase->setText(QStringLiteral("101"));
        saiDoCampo(w);
        campo = w.txtProdutoBase->text();
        rotulo = w.lblProdutoBase->text();
        existencia = w.lblExistencia->text();
        ordens = coluna(w.lvwProdutos, 0);
        produtos = coluna(w.lvwProdutos, 1);
        existencias = coluna(w.lvwProdutos, 5);
        escolhidoNaLista = seleccionado(w);
        QTest::mouseClick(w.cmdSeleccionar_Equivalencia, Qt::LeftButton);
    });
    EXPECT_EQ(cabecalhos, (QStringList{"Ordem", "Produto", "Descrição", "Outra Descrição", "Situação", "Existência",
                                       "VALOR_Existência"}));
    EXPECT_TRUE(ordemOculta);
    EXPECT_EQ(campo, kBomba) << "the field shows the base";
    EXPECT_EQ(rotulo, QStringLiteral("Bomba de água"));
    // The base's own stock stands in the label with three decimals. The list holds only the stocks
    // of the equivalents.
    EXPECT_EQ(existencia, QStringLiteral("10.250"));
    EXPECT_EQ(ordens, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(produtos, (QStringList{kBombaY, kBombaX, kBombaReservada})) << "free mode lists every equivalent";
    EXPECT_EQ(existencias, (QStringList{"0.000", "3.000", "1.000"}));
    EXPECT_EQ(escolhidoNaLista, kBombaX) << "the typed product's row";
    EXPECT_EQ(escolhido, kBombaX);
    EXPECT_FALSE(frmProdutosEquivalentes::isLoaded());
    semFalhas();
}

// Confirmed mode loads at opening, without the field being left, and drops kBombaReservada, which
// free mode lists for the same base.
TEST_P(frmProdutosEquivalentesTest, ConfirmedEquivalentListsItsBasesRowsWithInteractividadeZero)
{
    QStringList produtos;
    QString campo, rotulo, existencia, escolhidoNaLista;
    dialogs.expectMessage(kAviso, MessageAnswer::Ok);
    const QString escolhido = abre(QString(), kBombaX, [&](frmProdutosEquivalentes &w) {
        campo = w.txtProdutoBase->text();
        rotulo = w.lblProdutoBase->text();
        existencia = w.lblExistencia->text();
        produtos = coluna(w.lvwProdutos, 1);
        escolhidoNaLista = seleccionado(w);
        // A double click on Bomba Y's row chooses it (its first press takes
        // the focus from the field, which reloads the list).
        const QRect linha = w.lvwProdutos->visualItemRect(w.lvwProdutos->topLevelItem(0));
        // The rectangle taken before the click still fits after the reload, because the row is
        // again the first. kBombaY heads both the free and the confirmed list, so the answer does
        // not depend on which of them the reload gives.
        QTest::mouseClick(w.lvwProdutos->viewport(), Qt::LeftButton, {}, linha.center());
        QTest::mouseDClick(w.lvwProdutos->viewport(), Qt::LeftButton, {}, linha.center());
    });
    EXPECT_EQ(campo, kBomba);
    EXPECT_EQ(rotulo, QStringLiteral("Bomba de água"));
    EXPECT_EQ(existencia, QStringLiteral("10.250"));
    EXPECT_EQ(produtos, (QStringList{kBombaY, kBombaX}));
    EXPECT_EQ(escolhidoNaLista, kBombaX);
    EXPECT_EQ(escolhido, kBombaY);
    semFalhas();
}

// A refused button shows its message, keeps the window open and puts the focus back in the field.
// The messages are queued in the order of the two clicks.
TEST_P(frmProdutosEquivalentesTest, NothingToChooseAndNoBaseAreRefused)
{
    QString existencia, rotulo;
    int linhas = -1;
    bool visivel = false, focoNoCampo = false;
    dialogs.expectMessage(QStringLiteral("Não tem Produtos para seleccionar!"), MessageAnswer::Ok);
    dialogs.expectMessage(QStringLiteral("Não definiu o Produto Base!"), MessageAnswer::Ok);
    const QString escolhido = abre(QString(), QString(), [&](frmProdutosEquivalentes &w) {
        QTest::mouseClick(w.cmdSeleccionar_Equivalencia, Qt::LeftButton);
        QTest::mouseClick(w.cmdSeleccionar_Base, Qt::LeftButton);
        visivel = w.isVisible();
        // focusWidget() gives the window's own focus child, which does not depend on the window
        // being active at that moment, as hasFocus() would.
        focoNoCampo = w.focusWidget() == w.txtProdutoBase;
        // A product of no equivalence: no rows, stock 0 in the quantity
        // format; the base can still be chosen.
        w.txtProdutoBase->setText(QStringLiteral("200"));
        saiDoCampo(w);
        linhas = w.lvwProdutos->topLevelItemCount();
        existencia = w.lblExistencia->text();
        rotulo = w.lblProdutoBase->text();
        QTest::mouseClick(w.cmdSeleccionar_Base, Qt::LeftButton);
    });
    // Exactly two messages also means that product 200, which has no equivalents, raised no notice
    // when the field was left. The check is fatal so that the loop runs over the expected
    // messages.
    ASSERT_EQ(dialogs.shown().size(), 2);
    for (const MessageRequest &m : dialogs.shown())
        EXPECT_EQ(m.icon, MessageIcon::Critical);
    EXPECT_TRUE(visivel);
    EXPECT_TRUE(focoNoCampo);
    EXPECT_EQ(linhas, 0);
    EXPECT_EQ(existencia, QStringLiteral("0.000"));
    EXPECT_EQ(rotulo, QStringLiteral("Parafuso"));
    EXPECT_EQ(escolhido, kParafuso);
    semFalhas();
}

// Each case opens confirmed mode on kBomba, whose rows are kBombaY and kBombaX, and names the
// answer that way out must give. An empty answer means nothing was chosen.
TEST_P(frmProdutosEquivalentesTest, TheWaysOut)
{
    const struct
    {
        const char *name;
        Trabalho trabalho;
        QString resposta;
    } cases[] = {
        {"fecharAfterSelectingARow",
         [](frmProdutosEquivalentes &w) {
             // The second row is selected first, so the empty answer shows that closing discards a
             // selection and not merely that there was none.
             w.lvwProdutos->setCurrentItem(w.lvwProdutos->topLevelItem(1));
             QTest::mouseClick(w.cmdFechar, Qt::LeftButton);
         },
         {}},
        {"closeBox",
         [](frmProdutosEquivalentes &w) {
             w.lvwProdutos->setCurrentItem(w.lvwProdutos->topLevelItem(1));
             w.close();
         },
         {}},
        {"escapeInTheBrowseButtonDoesNotClose",
         [](frmProdutosEquivalentes &w) {
             // QDialog closes on Escape by default, so this holds only if the window keeps the key
             // from getting that far. The click that follows returns kBombaY because the first row
             // is current when the window opens on a base.
             QTest::keyClick(w.cmdProdutoBase, Qt::Key_Escape);
             EXPECT_TRUE(w.isVisible());
             QTest::mouseClick(w.cmdSeleccionar_Equivalencia, Qt::LeftButton);
         },
         kBombaY},
        // Chosen without leaving the field: the text as it stands.
        {"baseAsTyped",
         [](frmProdutosEquivalentes &w) {
             w.txtProdutoBase->setText(QStringLiteral("xyz"));
             // click() does not move the focus. A mouse click could take it from the field, and
             // leaving the field would look "xyz" up instead of returning it as typed.
             w.cmdSeleccionar_Base->click();
         },
         QStringLiteral("xyz")},
        {"doubleClickOnTheField",
         [](frmProdutosEquivalentes &w) { QTest::mouseDClick(w.txtProdutoBase, Qt::LeftButton); }, kBomba},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases share one fixture, so each window must be gone before the next opens.
        // isLoaded() is checked after every case for that.
        EXPECT_EQ(abre(QString(), kBomba, c.trabalho), c.resposta);
        EXPECT_FALSE(frmProdutosEquivalentes::isLoaded());
    }
    semFalhas();
}

// With no equivalent of Interactividade 0 to list, the call answers empty at once. No handler is
// queued, as no dialog may appear.
TEST_P(frmProdutosEquivalentesTest, ConfirmedModeWithNothingToOfferShowsNoWindow)
{
    const struct
    {
        const char *name;
        QString confirmado;
    } cases[] = {
        // Interactividade 1, 2 and -1 only.
        {"base", kValvula},
        {"equivalent", kValvulaB},
        {"noEquivalence", kParafuso},
        {"noProduct", QStringLiteral("777")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The first argument carries a text of its own to show that confirmed mode does not fall
        // back on it when the list is empty.
        EXPECT_TRUE(frmProdutosEquivalentes::Equivalencias_Produtos(QStringLiteral("ignored"), c.confirmado).isEmpty());
        EXPECT_FALSE(frmProdutosEquivalentes::isLoaded());
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    semFalhas();
}

// Three openings: the first changes the widths as user 05, the second looks as user 07, and the
// third looks as 05 again. The middle one proves both that 07 sees the defaults and that opening
// as 07 leaves the widths of 05 alone.
TEST_P(frmProdutosEquivalentesTest, ColumnWidthsComeBackForTheirUserOnly)
{
    struct Larguras
    {
        int produto = -1;
        bool ordemOculta = false, situacaoOculta = false;
    };
    // Gives a handler that writes through `l`, so the struct must outlive the window that the
    // handler measures.
    auto mede = [](Larguras *l) {
        return [l](frmProdutosEquivalentes &w) {
            l->produto = w.lvwProdutos->columnWidth(1);
            l->ordemOculta = w.lvwProdutos->isColumnHidden(0);
            l->situacaoOculta = w.lvwProdutos->isColumnHidden(4);
        };
    };
    Session &s = Session::instance();

    Larguras antes;
    abre(QString(), kBomba, [&](frmProdutosEquivalentes &w) {
        // Measured before the changes, to get the widths the window has with nothing stored for
        // the user.
        mede(&antes)(w);
        w.lvwProdutos->setColumnWidth(1, 150);
        w.lvwProdutos->setColumnHidden(4, true);
        QTest::mouseClick(w.cmdFechar, Qt::LeftButton);
    });
    // Widths are kept in twips, 15 to a pixel here. 1700 does not divide evenly by 15, so the
    // expected value goes through the same conversion as the window's.
    EXPECT_EQ(antes.produto, Twips::toPixels(1700));
    EXPECT_TRUE(antes.ordemOculta);
    EXPECT_FALSE(antes.situacaoOculta);
    const QStringList guardadas =
        rows(QStringLiteral("SELECT Chave, Conteudo, TipoConteudo FROM UtilConfig_Div WHERE Utilizador = '05' "
                            "AND NomeForm = 'frmProdutosEquivalentes' ORDER BY Chave"));
    // One row for each of the seven columns, hidden ones included. Keys count from 1, so column 1
    // is Lvw_Coluna2 and column 4 is Lvw_Coluna5.
    ASSERT_EQ(guardadas.size(), 7);
    EXPECT_EQ(guardadas.at(0), QStringLiteral("Lvw_Coluna1|0|Single"));
    // 150 pixels at 15 twips each give 2250.
    EXPECT_EQ(guardadas.at(1), QStringLiteral("Lvw_Coluna2|2250|Single"));
    // A hidden column is stored as width 0, and that 0 is what hides it again when the window next
    // opens.
    EXPECT_EQ(guardadas.at(4), QStringLiteral("Lvw_Coluna5|0|Single"));

    s.strCodigoUtilizador = QStringLiteral("07");
    Larguras outro;
    abre(QString(), kBomba, mede(&outro));
    EXPECT_EQ(outro.produto, Twips::toPixels(1700));
    EXPECT_FALSE(outro.situacaoOculta);

    s.strCodigoUtilizador = QStringLiteral("05");
    Larguras depois;
    abre(QString(), kBomba, mede(&depois));
    EXPECT_EQ(depois.produto, 150);
    EXPECT_TRUE(depois.ordemOculta);
    EXPECT_TRUE(depois.situacaoOculta);
    semFalhas();
}

// A leading "\" searches the descriptions and a leading "/" the codes, when the field is left. The
// button searches the descriptions for plain text. The prefix is not part of the key passed on.
TEST_P(frmProdutosEquivalentesTest, TheProductsSearchByPrefixOrPlainText)
{
    const struct
    {
        const char *name;
        QString texto;
        bool peloBotao; // else by leaving the field
        int linha;      // chosen in the search, 0 cancels
        QString campo, chave;
        QString produto, descricao;
    } cases[] = {
        {"backslashOnLeaving", "\\Bomba", false, 3, "Descrição", "Bomba", kBomba, "Bomba de água"},
        {"slashOnLeaving", "/00000000000010", false, 2, "Código", "00000000000010", kBombaX, "Bomba compatível X"},
        {"plainTextByTheButton", "Bomba", true, 1, "Descrição", "Bomba", kBombaX, "Bomba compatível X"},
        {"cancelled", "\\Bomba", false, 0, "Descrição", "Bomba", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Bomba X, only an equivalent, loads its base's list, which the
        // product lookup checks.
        if (c.produto == kBombaX)
            dialogs.expectMessage(kAviso, MessageAnswer::Ok);
        Pesquisa vista;
        int linhasAntes = -1, linhasDepois = -1, linhasRecarregadas = -1;
        QString campo, descricao;
        bool focoNoCampo = false;
        abre(QString(), QString(), [&](frmProdutosEquivalentes &w) {
            // A list loaded first, to show that the search clears it.
            w.txtProdutoBase->setText(kBomba);
            saiDoCampo(w);
            linhasAntes = w.lvwProdutos->topLevelItemCount();

            // Queued from inside the window's own handler, as the search opens on top of it. One
            // search is scripted for each case, so the button too must open it just once.
            dialogs.onDialog(pesquisa(&vista, c.linha));
            w.txtProdutoBase->setText(c.texto);
            if (c.peloBotao)
                QTest::mouseClick(w.cmdProdutoBase, Qt::LeftButton);
            else
                saiDoCampo(w);
            campo = w.txtProdutoBase->text();
            descricao = w.lblProdutoBase->text();
            linhasDepois = w.lvwProdutos->topLevelItemCount();
            focoNoCampo = w.focusWidget() == w.txtProdutoBase;
            // Leaving the field then loads the chosen product's list.
            saiDoCampo(w);
            linhasRecarregadas = w.lvwProdutos->topLevelItemCount();
        });
        EXPECT_EQ(linhasAntes, 3);
        EXPECT_EQ(vista.campo, c.campo);
        EXPECT_EQ(vista.chave, c.chave);
        EXPECT_FALSE(vista.codigos.isEmpty());
        EXPECT_EQ(campo, c.produto);
        EXPECT_EQ(descricao, c.descricao);
        // The old list belongs to the previous product, so it has to go even when the search is
        // cancelled. In that case the field and the description are emptied as well.
        EXPECT_EQ(linhasDepois, 0);
        EXPECT_TRUE(focoNoCampo);
        // Choosing in the search only fills the field. The three rows come from leaving it once
        // more, and an empty field loads none.
        EXPECT_EQ(linhasRecarregadas, c.produto.isEmpty() ? 0 : 3);
    }
    semFalhas();
}

// Each input goes in by three ways: as the text to search for, as a typed code and as a confirmed
// product. The result of contagens() is compared before and after all of them.
TEST_P(frmProdutosEquivalentesTest, HostileInputInTheFieldChangesNothing)
{
    const QStringList antes = contagens();
    Session::instance().intZerarProduto = 0;
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        // As the text after "|": the field starts with it, and leaving it
        // searches the descriptions with it as the key.
        Pesquisa vista;
        QString inicial, campo, rotulo;
        int linhas = -1;
        bool focoNoCampo = false;
        abre(h.text, QString(), [&](frmProdutosEquivalentes &w) {
            inicial = w.txtProdutoBase->text();
            // The search is cancelled (row 0), so the input is not replaced by a product before it
            // is typed as a code.
            dialogs.onDialog(pesquisa(&vista, 0));
            saiDoCampo(w);
            // Typed as a code: no such product.
            w.txtProdutoBase->setText(h.text);
            saiDoCampo(w);
            campo = w.txtProdutoBase->text();
            rotulo = w.lblProdutoBase->text();
            linhas = w.lvwProdutos->topLevelItemCount();
            focoNoCampo = w.focusWidget() == w.txtProdutoBase;
        });
        EXPECT_EQ(inicial, QStringLiteral("\\") + h.text);
        EXPECT_EQ(vista.campo, QStringLiteral("Descrição"));
        // The search's key field holds at most 1000 characters: an input of 1200 would arrive as
        // its first 1000, and a shorter one arrives whole.
        EXPECT_EQ(vista.chave, h.text.left(1000));
        // No product matches as plain text. A wildcard or a quote taken for more than its own
        // character could bring rows in here.
        EXPECT_TRUE(vista.codigos.isEmpty());
        EXPECT_TRUE(campo.isEmpty());
        EXPECT_TRUE(rotulo.isEmpty());
        EXPECT_EQ(linhas, 0);
        EXPECT_TRUE(focoNoCampo);
        // As a confirmed product: nothing to show.
        EXPECT_TRUE(frmProdutosEquivalentes::Equivalencias_Produtos(QString(), h.text).isEmpty());
    }
    EXPECT_EQ(contagens(), antes);
    semFalhas();
}

// The lookup itself opens the window here, so abre() is not used and its handler is queued
// directly. The first half goes through free mode, the second through confirmed mode.
TEST_P(frmProdutosEquivalentesTest, TheProductLookupReachesTheWindowAsTheProgramWiresIt)
{
    ProgramWiring::install();
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    auto *box = new QLineEdit(&form);
    auto *label = new QLabel(&form);
    layout->addWidget(box);
    layout->addWidget(label);
    form.show();

    // "|Bomba": the window searches the descriptions; Bomba de água is
    // chosen, its list loads and Bomba Y is taken.
    Pesquisa vista;
    QString inicial;
    QStringList produtos;
    // Queued before the search because the window opens first and the search comes from within it.
    // The first time the field is left opens the search, the second loads the list of the product
    // chosen there.
    dialogs.onDialog(janela([&](frmProdutosEquivalentes &w) {
        inicial = w.txtProdutoBase->text();
        saiDoCampo(w);
        saiDoCampo(w);
        produtos = coluna(w.lvwProdutos, 1);
        w.lvwProdutos->setCurrentItem(w.lvwProdutos->topLevelItem(0));
        QTest::mouseClick(w.cmdSeleccionar_Equivalencia, Qt::LeftButton);
    }));
    dialogs.onDialog(pesquisa(&vista, 3));
    box->setText(QStringLiteral("|Bomba"));
    bool browse = false;
    PesquisaTabelas::instance().Produtos(box, label, browse);
    // The lookup's "|" has become the window's "\", which makes leaving the field search the
    // descriptions.
    EXPECT_EQ(inicial, QStringLiteral("\\Bomba"));
    EXPECT_EQ(vista.chave, QStringLiteral("Bomba"));
    EXPECT_EQ(produtos, (QStringList{kBombaY, kBombaX, kBombaReservada}));
    EXPECT_EQ(box->text(), kBombaY);
    EXPECT_EQ(label->text(), QStringLiteral("Bomba compatível Y"));

    // A product with equivalences chosen in the lookup's own search opens the
    // window in confirmed mode.
    Pesquisa daPesquisa;
    QStringList confirmados;
    // The order is reversed from the first half: the lookup's own search comes first, and choosing
    // kMotor in it opens the window.
    dialogs.onDialog(pesquisa(&daPesquisa, 1));
    dialogs.onDialog(janela([&](frmProdutosEquivalentes &w) {
        confirmados = coluna(w.lvwProdutos, 1);
        QTest::mouseClick(w.cmdSeleccionar_Equivalencia, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("/000000000000300"));
    PesquisaTabelas::instance().Produtos(box, label, browse);
    EXPECT_EQ(daPesquisa.codigos, QStringList{kMotor});
    // kMotor has a single equivalent to offer. It is current at opening, so the button takes it
    // and the lookup fills in both its code and its description.
    EXPECT_EQ(confirmados, QStringList{kBombaX});
    EXPECT_EQ(box->text(), kBombaX);
    EXPECT_EQ(label->text(), QStringLiteral("Bomba compatível X"));
    semFalhas();
}

// A TEST_P does not run until it is instantiated. This gives all the tests above their database
// engines.
WK_DB_ENGINES(frmProdutosEquivalentesTest);

} // namespace
} // namespace wk
