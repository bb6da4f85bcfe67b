// The address books of clients and suppliers worked as the user works them,
// on both engines, reached as the program wires them.
#include "MoradasTestEnv.h"
#include "addresses/frmMoradas.h"
#include "addresses/frmMoradasADD.h"
#include "app/ProgramWiring.h"
#include "common/WAlert1.h"
#include "data/MoradasPicker.h"
#include "data/Orbo.h"

#include <QListWidget>
#include <QTreeWidget>

namespace wk {
namespace {

using B = frmMoradas;
// Works the address book window on a seeded database, for a client and a supplier that share one
// code, and checks what the window shows, the code it gives back and the rows left behind. Each
// test queues a handler with dialogs.onDialog and then makes the call that opens the modal window,
// so the checks inside the handler run before that call returns. Message boxes, the editor and the
// option window follow the same order: the expected one is registered just before the click that
// raises it.
const QString kCliente = QStringLiteral("0000000001");

class frmMoradasTest : public MoradasTestEnv
{
protected:
    // Puts the same party in both tables but gives only the client a further address, so the
    // supplier's book starts with its own group alone.
    void SetUp() override
    {
        MoradasTestEnv::SetUp();
        // The base set-up returns here even when it could not prepare the fixture, so the inserts
        // below must not run before this check.
        if (!pronto())
            return;
        // A table name cannot be a bound parameter, so it is placed in the text with arg, while
        // the party's code is bound.
        for (const char *tabela : {"Clientes", "Fornece"})
            executa(QStringLiteral("INSERT INTO %1 (Codigo, Descricao, Deferencia, Morada, Local, CodPost, Telefone) "
                                   "VALUES (?, 'Armador Um', 'Exmos. Senhores', 'Rua A, 1', 'LISBOA', '1000-001', "
                                   "'210000000')")
                        .arg(QString::fromLatin1(tabela)),
                    {kCliente});
        // No telephone is given, and the book then shows four lines for Cais, against the seven of
        // the party's own address.
        executa(QStringLiteral("INSERT INTO ClientesMoradas (Cliente, Codigo, Descricao, Deferencia, Morada, Local, "
                               "CodPost, Observa) VALUES (?, '001', 'Cais', 'Sr.', 'Rua B', 'LISBOA', '1000-001', '')"),
                {kCliente});
        ProgramWiring::install();
    }
    void TearDown() override
    {
        // The pickers are static and outlive the fixture; left set, they would carry this test's
        // wiring into the next one.
        MoradasPicker::setClientPicker({});
        MoradasPicker::setSupplierPicker({});
        MoradasTestEnv::TearDown();
    }
    // Every node as its text and address code, children indented.
    static QStringList arvore(const QTreeWidget *t)
    {
        QStringList linhas;
        for (int i = 0; i < t->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *g = t->topLevelItem(i);
            // The code comes from the item's data, not from its text, so a group reads as
            // "Cais|001".
            linhas << g->text(0) + u'|' + g->data(0, B::kPapelCodigo).toString();
            for (int j = 0; j < g->childCount(); ++j)
                linhas << QStringLiteral("  ") + g->child(j)->text(0) + u'|'
                        + g->child(j)->data(0, B::kPapelCodigo).toString();
        }
        return linhas;
    }
    // Makes a node current without a click: a negative linha takes the group's heading, otherwise
    // the child at that zero-based position. For example, (1, 2) is the Local line of Cais. The
    // group must exist when a child is asked for, as it is dereferenced.
    static void escolhe(B &w, int grupo, int linha)
    {
        QTreeWidgetItem *g = w.trvMoradas->topLevelItem(grupo);
        w.trvMoradas->setCurrentItem(linha < 0 ? g : g->child(linha));
    }
};

TEST_P(frmMoradasTest, TheBookShowsTheOwnAndFurtherAddressesAndReturnsTheChosenCode)
{
    dialogs.onDialog(janela<B>([](B &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Morada do Cliente [ Armador Um ]"));
        EXPECT_EQ(w.trvMoradas->font().family(), QStringLiteral("Courier New"));
        // Every detail line carries the code of its group, which is what lets the user choose an
        // address from any of its lines. The own address keeps its empty Telemóvel and Fax lines.
        EXPECT_EQ(arvore(w.trvMoradas),
                  (QStringList{"Morada definida na Ficha do Cliente|000",
                               "  Deferência -> Exmos. Senhores|000",
                               "  Morada     -> Rua A, 1|000",
                               "  Local      -> LISBOA|000",
                               "  Cód.Postal -> 1000-001 Lisboa|000",
                               "  Telefone   -> 210000000|000",
                               "  Telemóvel  -> |000",
                               "  Fax        -> |000",
                               "Cais|001",
                               "  Deferência -> Sr.|001",
                               "  Morada     -> Rua B|001",
                               "  Local      -> LISBOA|001",
                               "  Cód.Postal -> 1000-001 Lisboa|001"}));
        EXPECT_TRUE(w.trvMoradas->topLevelItem(0)->font(0).bold());
        EXPECT_EQ(w.trvMoradas->topLevelItem(1)->foreground(0).color(), QColor(0, 0, 255));
        // Picks a detail line instead of the heading; the call below must still give 001.
        escolhe(w, 1, 2);
        clica(w.cmdSelecionar);
    }));
    EXPECT_EQ(Orbo::Ver_se_Existe_Outras_Moradas_STR(QStringLiteral("C"), kCliente), QStringLiteral("001"));

    // Closing without a choice gives "" (the closing then takes "000"),
    // whatever the earlier call chose.
    dialogs.onDialog(janela<B>([](B &w) {
        // A current node is not yet a choice: the postal code line is current when the window
        // closes, and the result must still be empty.
        escolhe(w, 0, 3);
        w.close();
    }));
    EXPECT_EQ(MoradasPicker::Cliente(kCliente), QString());
    // The party outlives its window. The next test depends on this when it opens the book with an
    // empty code.
    EXPECT_EQ(B::strCodigoTerceiro(B::Tipo::Cliente), kCliente);
    EXPECT_FALSE(B::isLoaded(B::Tipo::Cliente));
}

// An address added from the book appears in it at once and can be chosen;
// altering "000" is refused; the book opened from the record offers no
// choice, also after a refill.
TEST_P(frmMoradasTest, AnAddressAddedFromTheBookIsShownAndChosen)
{
    // This handler runs inside the first Carregar below, whose third argument is true; that is the
    // way the book is opened without a choice.
    dialogs.onDialog(janela<B>([this](B &w) {
        EXPECT_FALSE(w.cmdSelecionar->isVisible());
        escolhe(w, 0, 1);
        // Registered before the click, because the message box is modal and the click does not
        // return until it is answered. A detail line is current, so the refusal covers the whole
        // group and not just its heading.
        dialogs.expectMessage(QStringLiteral("Morada Reservada\rSó pode Alterar na Ficha do Cliente"),
                              MessageAnswer::Ok);
        clica(w.cmdAlterar);
        // The editor opens on top of the book, so its handler is queued from within the book's own
        // handler and runs during the click on cmdAdicionar.
        dialogs.onDialog(janela<frmMoradasADD>([](frmMoradasADD &e) {
            // The next code after 001 is proposed without padding; the query at the end of the
            // test shows it stored as "002".
            EXPECT_EQ(e.txtCodigo->text(), QStringLiteral("2"));
            escreve(e.txtDescricao, QStringLiteral("Armazém Norte"));
            clica(e.cmdGravar);
        }));
        clica(w.cmdAdicionar);
        EXPECT_TRUE(w.isVisible());
        // The click returns once the editor is closed, and by then the tree must be refilled: own
        // address, Cais and the new one.
        EXPECT_EQ(w.trvMoradas->topLevelItemCount(), 3);
        EXPECT_EQ(w.trvMoradas->topLevelItem(2)->text(0), QStringLiteral("Armazém Norte"));
        EXPECT_EQ(w.trvMoradas->topLevelItem(2)->childCount(), 5); // with its telephone
        EXPECT_FALSE(w.cmdSelecionar->isVisible());
        clica(w.cmdFechar);
    }));
    EXPECT_EQ(B::Carregar(B::Tipo::Cliente, kCliente, true), QString());

    dialogs.onDialog(janela<B>([](B &w) {
        // The heading itself is a valid choice too.
        escolhe(w, 2, -1);
        clica(w.cmdSelecionar);
    }));
    // With an empty code the book opens for the client of the previous call. The group chosen in
    // the handler exists in that client's book only, so 002 shows that the right party was taken.
    EXPECT_EQ(B::Carregar(B::Tipo::Cliente, QString()), QStringLiteral("002"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Cliente, Codigo, Descricao FROM ClientesMoradas ORDER BY Codigo")),
              (QStringList{"0000000001|001|Cais", "0000000001|002|Armazém Norte"}));
}

// The supplier book: its own captions; a party without further addresses
// shows its own group alone.
TEST_P(frmMoradasTest, TheSupplierBookShowsItsOwnGroupAlone)
{
    dialogs.onDialog(janela<B>([](B &w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Morada do Fornecedor [ Armador Um ]"));
        EXPECT_EQ(w.trvMoradas->topLevelItemCount(), 1);
        EXPECT_EQ(w.trvMoradas->topLevelItem(0)->text(0), QStringLiteral("Morada definida na Ficha do Fornecedor"));
        EXPECT_EQ(w.trvMoradas->topLevelItem(0)->childCount(), 7);
        // The last line, Fax, has no value here, yet choosing it must still give the code of its
        // group.
        escolhe(w, 0, 6);
        clica(w.cmdSelecionar);
    }));
    // "000" is a real choice of the own address and differs from the empty text of a window closed
    // without one.
    EXPECT_EQ(MoradasPicker::Fornecedor(kCliente), QStringLiteral("000"));
}

// The option window of the deletion: its title and options checked, then
// option `opcao` (1-based) chosen; `entretanto` runs while it is up.
ScriptedDialogHost::DialogHandler confirma(int opcao, std::function<void()> entretanto = {})
{
    // Captures by copy, because the handler runs later, when confirma has returned and its
    // parameters are gone.
    return [=](QDialog &d) {
        auto *janela = qobject_cast<WAlert1 *>(&d);
        EXPECT_NE(janela, nullptr) << d.windowTitle().toStdString();
        // EXPECT_NE records the failure but lets the code go on, so this return keeps the null
        // pointer from being used. The int cast gives both returns one type, which the lambda's
        // deduced result needs.
        if (!janela)
            return int(QDialog::Rejected);
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Confirma a Eliminação da Morada?"));
        QStringList opcoes;
        for (int i = 0; i < janela->List1->count(); ++i)
            opcoes << janela->List1->item(i)->text();
        EXPECT_EQ(opcoes, (QStringList{"Não", "Sim"}));
        // Runs after the window has opened and before an option is chosen, which places it between
        // the book's first check and the deletion. An empty std::function would throw if called,
        // hence the test.
        if (entretanto)
            entretanto();
        // Rows count from zero, so option 2, "Sim", is row 1.
        janela->List1->setCurrentRow(opcao - 1);
        QTest::mouseClick(janela->GravarG, Qt::LeftButton);
        return d.result();
    };
}

// An address a document, the receipts processing or a listing uses is not
// deleted, the first use found saying why; a free one is deleted after "Sim"
// and the tree refilled. A document closed on another workstation while the
// user confirms keeps its address.
TEST_P(frmMoradasTest, OnlyAnAddressNothingUsesIsDeleted)
{
    // With 001 from the set-up, the tree's groups 1 to 5 now match the codes 001 to 005, and group
    // 0 stays the client's own address.
    for (const char *codigo : {"002", "003", "004", "005"})
        executa(QStringLiteral("INSERT INTO ClientesMoradas (Cliente, Codigo, Descricao) VALUES (?, ?, 'Outra')"),
                {kCliente, QString::fromLatin1(codigo)});
    executa(QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Codigo, CodigoMorada) "
                           "VALUES ('FT', '00000001', '2026', ?, '001')"),
            {kCliente});
    executa(QStringLiteral("INSERT INTO LinRec (CliFor, Terceiro, CodigoMorada) VALUES ('C', ?, '002')"), {kCliente});
    // 002 is used by the receipts as well as by a listing, and the refusal must name the receipts;
    // 003 is used by a listing alone. 005 stays free, and 004 is free until the confirmation.
    for (const char *codigo : {"002", "003"})
        executa(QStringLiteral("INSERT INTO ClientesMoradasListagens (Cliente, CodigoListagem, CodigoMorada) "
                               "VALUES (?, ?, ?)"),
                {kCliente, QString::fromLatin1(codigo), QString::fromLatin1(codigo)});
    // A supplier's document under the supplier's address 001.
    executa(QStringLiteral("INSERT INTO ForneceMoradas (Fornece, Codigo, Descricao) VALUES (?, '001', 'Cais')"),
            {kCliente});
    // The supplier has the same code and address number as the client, so this document and the
    // client's must each count only against their own book.
    executa(QStringLiteral("INSERT INTO MovFornece (Codigo, CodigoMorada) VALUES (?, '001')"), {kCliente});

    const QString movimentos = QStringLiteral("Não pode Eliminar! Registo já inserido em Movimentos.");
    dialogs.onDialog(janela<B>([&](B &w) {
        const struct
        {
            int grupo;
            QString mensagem;
        } recusas[] = {
            {0, QStringLiteral("Morada Reservada\rNão pode Eliminar")},
            {1, movimentos + QStringLiteral(" (Movimentos de Clientes)")},
            {2, movimentos + QStringLiteral(" (Processamento Automático de Recibos)")},
            {3, movimentos + QStringLiteral(" (Definição das Moradas nas Listagems)")},
        };
        // Each refusal comes before any confirmation: no option window is queued in this loop,
        // only the message.
        for (const auto &r : recusas) {
            SCOPED_TRACE(r.grupo);
            escolhe(w, r.grupo, 0);
            dialogs.expectMessage(r.mensagem, MessageAnswer::Ok);
            clica(w.cmdEliminar);
        }
        // "Não" keeps it.
        escolhe(w, 4, -1);
        dialogs.onDialog(confirma(1));
        clica(w.cmdEliminar);
        EXPECT_EQ(w.focusWidget(), w.trvMoradas);
        // Used by a document closed while the user confirms.
        dialogs.onDialog(confirma(2, [this] {
            // Written after the first check has passed, so only a further check after "Sim" can
            // find it. Group 4 is still current from the round answered "Não".
            executa(QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Codigo, CodigoMorada) "
                                   "VALUES ('FT', '00000002', '2026', ?, '004')"),
                    {kCliente});
        }));
        dialogs.expectMessage(movimentos + QStringLiteral(" (Movimentos de Clientes)"), MessageAnswer::Ok);
        clica(w.cmdEliminar);
        // "Sim" on a free one.
        escolhe(w, 5, 1);
        dialogs.onDialog(confirma(2));
        clica(w.cmdEliminar);
        // The own address and 001 to 004 remain after 005 is deleted.
        EXPECT_EQ(w.trvMoradas->topLevelItemCount(), 5);
        clica(w.cmdFechar);
    }));
    B::Carregar(B::Tipo::Cliente, kCliente);
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM ClientesMoradas ORDER BY Codigo")),
              (QStringList{"001", "002", "003", "004"}));

    dialogs.onDialog(janela<B>([&](B &w) {
        escolhe(w, 1, -1);
        // The supplier's refusal is the bare sentence, without a place in brackets.
        dialogs.expectMessage(movimentos, MessageAnswer::Ok);
        clica(w.cmdEliminar);
        clica(w.cmdFechar);
    }));
    B::Carregar(B::Tipo::Fornecedor, kCliente);
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM ForneceMoradas")), QStringList{"001"});
}

// TEST_P only defines the tests; this line instantiates them for the database engines.
WK_DB_ENGINES(frmMoradasTest);

} // namespace
} // namespace wk
