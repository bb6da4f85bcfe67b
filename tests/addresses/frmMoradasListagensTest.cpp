// The address per listing reached from the address book's "&Controlo de
// Listagens" and worked from the keyboard, on both engines, as the program
// wires the books.
#include "MoradasTestEnv.h"
#include "addresses/frmMoradas.h"
#include "addresses/frmMoradasListagens.h"
#include "app/ProgramWiring.h"
#include "common/frmMsgINFORMA.h"
#include "data/MoradasPicker.h"
#include "lookup/WPesquisaNOVA.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>

namespace wk {
namespace {

using B = frmMoradas;
using F = frmMoradasListagens;
const QString kCliente = QStringLiteral("0000000001");

// The window active again, as after a dialog it opened has closed.
void activa(QWidget *janela)
{
    if (janela && janela->isVisible() && !janela->isActiveWindow()) {
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela, 2000));
    }
}

// A key whose press opens or closes a dialog: its release reaches the window
// active afterwards (`depois`), if any window is.
void teclaComDialogo(Qt::Key key, const QString &texto, QWidget *depois)
{
    Teclado::carrega(key, texto);
    activa(depois);
    if (QApplication::focusWidget())
        Teclado::larga(key, texto);
}
void enter(QWidget *depois)
{
    teclaComDialogo(Qt::Key_Return, QStringLiteral("\r"), depois);
}

class frmMoradasListagensTest : public MoradasTestEnv
{
protected:
    void SetUp() override
    {
        MoradasTestEnv::SetUp();
        if (!pronto())
            return;
        for (const char *tabela : {"Clientes", "Fornece"})
            executa(QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, 'Armador Um')")
                        .arg(QString::fromLatin1(tabela)),
                    {kCliente});
        for (const char *tabela : {"ClientesMoradas (Cliente", "ForneceMoradas (Fornece"}) {
            executa(QStringLiteral("INSERT INTO %1, Codigo, Descricao) VALUES (?, '001', 'Cais')")
                        .arg(QString::fromLatin1(tabela)),
                    {kCliente});
            executa(QStringLiteral("INSERT INTO %1, Codigo, Descricao) VALUES (?, '002', 'Armazém Norte')")
                        .arg(QString::fromLatin1(tabela)),
                    {kCliente});
        }
        ProgramWiring::install();
    }
    void TearDown() override
    {
        MoradasPicker::setClientPicker({});
        MoradasPicker::setSupplierPicker({});
        MoradasTestEnv::TearDown();
    }

    // Every row of the list, its four columns joined by "|".
    static QStringList lista(const F &f)
    {
        QStringList linhas;
        for (int i = 0; i < f.lvwLista->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *l = f.lvwLista->topLevelItem(i);
            linhas << QStringList{l->text(0), l->text(1), l->text(2), l->text(3)}.join(u'|');
        }
        return linhas;
    }
    // In the book: from the tree, Tab to "&Controlo de Listagens" and Enter;
    // `trabalho` works the listing form, then the book is closed.
    void abreListagens(B::Tipo tipo, std::function<void(F &, QWidget *livro)> trabalho)
    {
        dialogs.onDialog(janela<B>([this, trabalho](B &livro) {
            livro.trvMoradas->setFocus(Qt::MouseFocusReason);
            for (int i = 0; i < 4; ++i)
                Teclado::tab();
            EXPECT_EQ(QApplication::focusWidget(), livro.cmdListagens);
            dialogs.onDialog(janela<F>([trabalho, &livro](F &f) {
                trabalho(f, &livro);
                // "&Fechar" closed it.
                EXPECT_FALSE(f.isVisible());
            }));
            enter(&livro);
            EXPECT_TRUE(livro.isVisible());
            clica(livro.cmdFechar);
        }));
        B::Carregar(tipo, kCliente);
        EXPECT_FALSE(F::isLoaded(tipo == B::Tipo::Cliente ? F::Tipo::Cliente : F::Tipo::Fornecedor));
    }
};

// The search window of the further addresses: the codes it offers kept, then
// row `linha` chosen with Enter, or Escape when it is negative.
ScriptedDialogHost::DialogHandler pesquisa(int linha, QStringList *codigos, QWidget *depois)
{
    return [=](QDialog &d) {
        auto *w = qobject_cast<WPesquisaNOVA *>(&d);
        EXPECT_NE(w, nullptr) << d.windowTitle().toStdString();
        if (!w)
            return int(QDialog::Rejected);
        for (int i = 0; i < w->lvwTabela->topLevelItemCount(); ++i)
            *codigos << w->lvwTabela->topLevelItem(i)->text(0);
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w, 2000));
        w->lvwTabela->setFocus(Qt::MouseFocusReason);
        if (linha < 0) {
            teclaComDialogo(Qt::Key_Escape, QString(), depois);
        } else {
            w->lvwTabela->setCurrentItem(w->lvwTabela->topLevelItem(0));
            for (int i = 0; i < linha; ++i)
                Teclado::tecla(Qt::Key_Down);
            enter(depois);
        }
        return d.result();
    };
}

// A client's four listings, each first on its own address; the user puts
// one on a further address from the search, one back on the own address,
// and leaves one on the own address by closing the search without a choice.
// "&Fechar" writes only the listings not on "000", the party's other rows
// gone.
TEST_P(frmMoradasListagensTest, TheUserSetsEachListingsAddressFromTheBook)
{
    executa(QStringLiteral("INSERT INTO ClientesMoradasListagens (Cliente, CodigoListagem, CodigoMorada) "
                           "VALUES (?, '003', '002'), (?, '004', '001'), (?, '005', '001')"),
            {kCliente, kCliente, kCliente});
    const QString ficha = QStringLiteral("000|Morada definida na Ficha");
    QStringList oferecidas;
    abreListagens(B::Tipo::Cliente, [&](F &f, QWidget *livro) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Controlo de Listagens (Clientes)"));
        EXPECT_EQ(f.windowIcon().cacheKey(), Session::instance().imgIconeAplicacao.cacheKey());
        EXPECT_FALSE(f.windowFlags() & Qt::WindowCloseButtonHint);
        const QTreeWidgetItem *cabecalho = f.lvwLista->headerItem();
        EXPECT_EQ((QStringList{cabecalho->text(0), cabecalho->text(1), cabecalho->text(2), cabecalho->text(3)}),
                  (QStringList{"Código", " Nome da Listagem", "Cód. Morada", "Morada"}));
        EXPECT_TRUE(f.lvwLista->isColumnHidden(0));
        EXPECT_TRUE(f.lvwLista->isColumnHidden(2));
        EXPECT_EQ(lista(f), (QStringList{"001|Extracto de Conta|000|Morada Definida na Ficha",
                                         "002|Carta para Confirmação de Saldos|000|Morada Definida na Ficha",
                                         "003|Carta para Confirmação de Notas Débito/Crédito|002|Armazém Norte",
                                         "004|Avisos de Vencimento|001|Cais"}));
        EXPECT_EQ(QApplication::focusWidget(), f.lvwLista);

        // "Carta para Confirmação de Saldos" on "Cais".
        Teclado::tecla(Qt::Key_Down);
        Teclado::tab();
        EXPECT_EQ(QApplication::focusWidget(), f.cmdMoradas);
        dialogs.onDialog(pesquisa(0, &oferecidas, &f));
        enter(&f);
        // The notes letter back on the own address: Escape steps back to the
        // list.
        Teclado::tecla(Qt::Key_Escape);
        EXPECT_EQ(QApplication::focusWidget(), f.lvwLista);
        Teclado::tecla(Qt::Key_Down);
        Teclado::tab();
        Teclado::tab();
        EXPECT_EQ(QApplication::focusWidget(), f.cmdCancelarMorada);
        Teclado::enter();
        // The notices: the search left without a choice is the own address.
        Teclado::tecla(Qt::Key_Escape);
        Teclado::tecla(Qt::Key_Escape);
        Teclado::tecla(Qt::Key_Down);
        Teclado::tab();
        dialogs.onDialog(pesquisa(-1, &oferecidas, &f));
        enter(&f);
        EXPECT_EQ(lista(f), (QStringList{"001|Extracto de Conta|000|Morada Definida na Ficha",
                                         "002|Carta para Confirmação de Saldos|001|Cais",
                                         "003|Carta para Confirmação de Notas Débito/Crédito|" + ficha,
                                         "004|Avisos de Vencimento|" + ficha}));
        // Nothing is written before "&Fechar".
        EXPECT_EQ(rows(QStringLiteral("SELECT CodigoListagem FROM ClientesMoradasListagens ORDER BY 1")),
                  (QStringList{"003", "004", "005"}));
        Teclado::tab();
        Teclado::tab();
        EXPECT_EQ(QApplication::focusWidget(), f.cmdFechar);
        enter(livro);
    });
    // The party's further addresses only, in code order.
    EXPECT_EQ(oferecidas, (QStringList{"001", "002", "001", "002"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Cliente, CodigoListagem, CodigoMorada FROM ClientesMoradasListagens")),
              (QStringList{"0000000001|002|001"}));
    EXPECT_EQ(F::strCodigoTerceiro(F::Tipo::Cliente), kCliente);
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
}

// A supplier has three listings, the due-date notices never among them;
// "&Fechar" without a change leaves the supplier without rows. The change
// buttons act on the first listing when no other was chosen.
TEST_P(frmMoradasListagensTest, ASupplierHasThreeListings)
{
    executa(QStringLiteral("INSERT INTO ForneceMoradasListagens (Fornecedor, CodigoListagem, CodigoMorada) "
                           "VALUES (?, '001', '000'), (?, '004', '001')"),
            {kCliente, kCliente});
    abreListagens(B::Tipo::Fornecedor, [&](F &f, QWidget *livro) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Controlo de Listagens (Fornecedores)"));
        const QString semRegisto = QStringLiteral("000|Morada Definida na Ficha");
        EXPECT_EQ(lista(f), (QStringList{"001|Extracto de Conta|000|Morada definida na Ficha",
                                         "002|Carta para Confirmação de Saldos|" + semRegisto,
                                         "003|Carta para Confirmação de Notas Débito/Crédito|" + semRegisto}));
        Teclado::tab();
        QStringList oferecidas;
        dialogs.onDialog(pesquisa(1, &oferecidas, &f));
        enter(&f);
        EXPECT_EQ(oferecidas, (QStringList{"001", "002"}));
        EXPECT_EQ(lista(f).first(), QStringLiteral("001|Extracto de Conta|002|Armazém Norte"));
        Teclado::tab();
        Teclado::enter();
        EXPECT_EQ(lista(f).first(), QStringLiteral("001|Extracto de Conta|000|Morada definida na Ficha"));
        Teclado::tab();
        enter(livro);
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT Fornecedor FROM ForneceMoradasListagens")), QStringList());
}

// A rewrite that fails shows the error box titled with the form's caption
// and "Fechar", and the form closes all the same; Carregar with a blank code
// keeps the party.
TEST_P(frmMoradasListagensTest, AFailedRewriteIsReportedAndTheFormCloses)
{
    F::Carregar(F::Tipo::Cliente, kCliente);
    F::Carregar(F::Tipo::Cliente, QStringLiteral("  "));
    EXPECT_EQ(F::strCodigoTerceiro(F::Tipo::Cliente), kCliente);
    EXPECT_FALSE(F::isLoaded(F::Tipo::Cliente));

    QString titulo;
    dialogs.onDialog(janela<F>([&](F &f) {
        EXPECT_EQ(f.lvwLista->topLevelItemCount(), 4);
        executa(QStringLiteral("DROP TABLE ClientesMoradasListagens"));
        dialogs.onDialog([&](QDialog &d) {
            titulo = d.windowTitle();
            EXPECT_NE(qobject_cast<frmMsgINFORMA *>(&d), nullptr);
            return int(QDialog::Accepted);
        });
        f.cmdFechar->setFocus(Qt::MouseFocusReason);
        enter(nullptr);
        EXPECT_FALSE(f.isVisible());
    }));
    F::Mostra(F::Tipo::Cliente);
    EXPECT_EQ(titulo, QStringLiteral("Controlo de Listagens (Clientes) -> Fechar"));
    EXPECT_FALSE(Session::instance().blnEmTransaccao);
    EXPECT_FALSE(Orbo::connPrincipal()->inTransaction());
    EXPECT_FALSE(F::isLoaded(F::Tipo::Cliente));
}

WK_DB_ENGINES(frmMoradasListagensTest);

} // namespace
} // namespace wk
