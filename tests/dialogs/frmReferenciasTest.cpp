// The product-reference dialogs on both engines: frmTabRef shown through
// ShowForm (captions, empty-field captions, refused codes, the filter,
// "Continuar" and "Cancelar", the supplier row, the close box, the keys),
// frmListReferencias (its rows and both ways into frmTabRef) and
// frmPesqRefPro (the check at activation and its guard, the access-rights
// load, hostile input).
#include "ReferenciasTestEnv.h"

#include "common/Valor.h"
#include "data/ListView.h"
#include "dialogs/LinhasReferencia.h"
#include "platform/Dialogs.h"
#include "support/HostileInputs.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <functional>

namespace wk {
namespace {

// The descriptions shown for empty codes, in the order of the dialog's rows. kMensagens and the
// dialog's caixas, nomes and descricoes share this order, so index 4 is the colour and 7 the
// supplier everywhere.
const QStringList kVazios{"Todas", "Todos", "Todas", "Todos", "Todas", "Todos", "Todos", "Todos"};
// The message for a refused code in each row, compared in full.
const QStringList kMensagens{"Estação Inexistente",
                             "Sexo Inexistente",
                             "Referência Inexistente",
                             "Modelo Inexistente",
                             "Cor Inexistente",
                             "Tamanho Inexistente",
                             "Comprimento Inexistente",
                             "Fornecedor Inexistente ou não pode Movimentar nestas Condições!"};

// Reads a whole column of rows at once, so one comparison covers all eight and a failure prints
// the complete list.
QStringList textos(const std::array<QLabel *, 8> &labels)
{
    QStringList t;
    for (const QLabel *l : labels)
        t << l->text();
    return t;
}

QStringList textos(const std::array<QLineEdit *, 8> &boxes)
{
    QStringList t;
    for (const QLineEdit *b : boxes)
        t << b->text();
    return t;
}

// The reference dialogs are single objects that keep their fields while loaded, so a test can set
// codes before showing one and read them after it closes. trabalha() queues the work for a show;
// the show itself comes later, from ShowForm() or Dialogs::exec().
class frmReferenciasTest : public ReferenciasTestEnv
{
protected:
    // The handler of the next modal show, for a dialog of class T.
    template <class T>
    void trabalha(std::function<void(T &)> trabalho)
    {
        // Handlers are used in the order the dialogs appear, so a test in which one dialog opens
        // another queues two, in that order.
        dialogs.onDialog([trabalho = std::move(trabalho)](QDialog &d) {
            auto *w = qobject_cast<T *>(&d);
            if (!w) {
                ADD_FAILURE() << "unexpected dialog " << d.metaObject()->className();
                return d.result();
            }
            // Makes the window active before the work starts, since most handlers type or check
            // the focus.
            activa(*w);
            trabalho(*w);
            return d.result();
        });
    }

    // Leaves every code box with Enter, from the first.
    static void percorre(LinhasReferencia &linhas)
    {
        // Leaving a box is what checks its code and fills its description. The events are run
        // after each Enter so that one check ends before the next begins. It suits empty or known
        // codes; a refused one would take the focus back.
        linhas.caixas[0]->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        for (QLineEdit *caixa : linhas.caixas) {
            QTest::keyClick(caixa, Qt::Key_Return);
            QCoreApplication::processEvents();
        }
    }
};

// --- frmTabRef ------------------------------------------------------------

TEST_P(frmReferenciasTest, TabRefLoadedButNotShown)
{
    frmTabRef &w = frmTabRef::instance();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Referência do Produto");
    EXPECT_EQ(textos(w.linhas->nomes),
              QStringList({"Estação", "Sexo", "Referência", "Modelo", "Cor", "Tamanho", "Comprimento", "Forneced."}));
    EXPECT_EQ(textos(w.linhas->caixas), QStringList(8));
    EXPECT_EQ(textos(w.linhas->descricoes), QStringList(8));
    EXPECT_EQ(w.lblCancelou->text(), "0");
    EXPECT_EQ(w.evalQuantidade->valor(), Money());
    // The amount box reads "0.00" from the start, though its value is a plain zero.
    EXPECT_EQ(w.evalQuantidade->Texto().toString(), "0.00");
    EXPECT_EQ(w.Sql(), "");
    // Typing is limited to the field's width; a code the program sets is
    // kept whole.
    w.txtEstacao->setText(QStringLiteral("ABC"));
    EXPECT_EQ(w.txtEstacao->text(), "ABC");
    w.txtEstacao->clear();
    // The season field is one character wide, so the Y is dropped.
    QTest::keyClicks(w.txtEstacao, QStringLiteral("XY"));
    EXPECT_EQ(w.txtEstacao->text(), "X");
}

TEST_P(frmReferenciasTest, TabRefBlankFieldsShowTheirEmptyCaptionsAndKnownCodesTheirDescriptions)
{
    frmTabRef &w = frmTabRef::instance();
    // Set on the same object that ShowForm() shows, so the codes are in the boxes when the dialog
    // opens.
    w.txtCor->setText(QStringLiteral("07"));
    w.txtFornece->setText(QStringLiteral("F1"));
    trabalha<frmTabRef>([](frmTabRef &d) {
        percorre(*d.linhas);
        // Empty rows keep their empty-field caption; only rows 4 and 7 have a code to describe.
        QStringList esperado = kVazios;
        esperado[4] = "Azul";
        esperado[7] = "Fornecedor Um";
        EXPECT_EQ(textos(d.linhas->descricoes), esperado);
        // Enter in the last box moves on to the button.
        EXPECT_TRUE(d.cmdFechar->hasFocus());
        QTest::mouseClick(d.cmdFechar, Qt::LeftButton);
    });
    EXPECT_TRUE(frmTabRef::ShowForm());
    // Filled fields alone enter the filter, in row order, and the leading AND lets it continue an
    // existing condition. The codes travel as parameters in that same order and never appear in
    // the text.
    EXPECT_EQ(w.Sql(), " AND cor = ? AND fornece = ?");
    EXPECT_EQ(w.SqlParametros(), QVariantList({"07", "F1"}));
}

TEST_P(frmReferenciasTest, TabRefRefusedCodeIsClearedAndTakesTheFocus)
{
    trabalha<frmTabRef>([this](frmTabRef &d) {
        d.txtEstacao->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClicks(d.txtEstacao, QStringLiteral("Q"));
        // Scripted just before the Enter that causes it, as the check runs when the box is left
        // and not while typing.
        dialogs.expectMessage(kMensagens[0], MessageAnswer::Ok);
        QTest::keyClick(d.txtEstacao, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_EQ(d.txtEstacao->text(), "");
        // Once emptied, the row is described like any other empty one.
        EXPECT_EQ(d.lblEstacao->text(), "Todas");
        EXPECT_TRUE(d.txtEstacao->hasFocus());
        QTest::mouseClick(d.cmdCancelar, Qt::LeftButton);
    });
    EXPECT_FALSE(frmTabRef::ShowForm());
}

// Three shows of the same dialog: confirmed, cancelled and confirmed again. It checks what each
// leaves behind for the next.
TEST_P(frmReferenciasTest, TabRefContinuarAndCancelar)
{
    frmTabRef &w = frmTabRef::instance();
    w.txtEstacao->setText(QStringLiteral("A"));
    w.txtCor->setText(QStringLiteral("07"));
    trabalha<frmTabRef>([](frmTabRef &d) { QTest::mouseClick(d.cmdFechar, Qt::LeftButton); });
    EXPECT_TRUE(frmTabRef::ShowForm());
    EXPECT_EQ(w.Sql(), " AND estacao = ? AND cor = ?");
    EXPECT_EQ(w.SqlParametros(), QVariantList({"A", "07"}));
    EXPECT_EQ(w.lblCancelou->text(), "0");

    trabalha<frmTabRef>([](frmTabRef &d) { QTest::mouseClick(d.cmdCancelar, Qt::LeftButton); });
    EXPECT_FALSE(frmTabRef::ShowForm());
    // Cancelling empties the filter and its parameters but keeps the typed codes, so the third
    // show can rebuild the same filter with nothing retyped.
    EXPECT_EQ(w.Sql(), "");
    EXPECT_TRUE(w.SqlParametros().isEmpty());
    EXPECT_EQ(w.lblCancelou->text(), "1");
    EXPECT_EQ(w.txtEstacao->text(), "A");

    // A later confirmation no longer reads as cancelled.
    trabalha<frmTabRef>([](frmTabRef &d) {
        // Checked before any button is pressed: the flag of the earlier cancel is already reset
        // when the dialog is shown.
        EXPECT_EQ(d.lblCancelou->text(), "0");
        QTest::mouseClick(d.cmdFechar, Qt::LeftButton);
    });
    EXPECT_TRUE(frmTabRef::ShowForm());
    EXPECT_EQ(w.lblCancelou->text(), "0");
    EXPECT_EQ(w.Sql(), " AND estacao = ? AND cor = ?");
}

TEST_P(frmReferenciasTest, TabRefSupplierRowFollowsShowFornece)
{
    // The four parts of the supplier row: name, code box, browse button and description. A widget
    // inside a hidden window is never visible, so this has meaning only while the dialog is up.
    const auto linhaFornecedor = [](frmTabRef &d) {
        return QList<bool>{d.linhas->nomes[7]->isVisible(), d.txtFornece->isVisible(),
                           d.linhas->botoes[7]->isVisible(), d.lblFornece->isVisible()};
    };
    trabalha<frmTabRef>([&](frmTabRef &d) {
        EXPECT_EQ(linhaFornecedor(d), QList<bool>(4, false));
        QTest::mouseClick(d.cmdFechar, Qt::LeftButton);
    });
    frmTabRef::ShowForm(false);
    trabalha<frmTabRef>([&](frmTabRef &d) {
        EXPECT_EQ(linhaFornecedor(d), QList<bool>(4, true));
        QTest::mouseClick(d.cmdFechar, Qt::LeftButton);
    });
    // Shown again without an argument, the same dialog must bring back the row that the first show
    // hid.
    frmTabRef::ShowForm();
}

TEST_P(frmReferenciasTest, TabRefKeysAndCloseBox)
{
    frmTabRef::instance().txtRef->setText(QStringLiteral("R1"));
    trabalha<frmTabRef>([](frmTabRef &d) {
        d.txtSexo->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        // Escape goes back one box, from the sex to the season, and does not close the dialog.
        QTest::keyClick(d.txtSexo, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(d.txtEstacao->hasFocus());
        EXPECT_TRUE(d.isVisible());
        d.txtRef->clear();
        d.txtRef->setFocus(Qt::OtherFocusReason);
        QCoreApplication::processEvents();
        QTest::keyClicks(d.txtRef, QStringLiteral("O'"));
        EXPECT_EQ(d.txtRef->text(), "O`");
        // The close box makes ShowForm() return false and also unloads the dialog, unlike
        // "Cancelar", which keeps it with its codes.
        d.close();
    });
    EXPECT_FALSE(frmTabRef::ShowForm());
    QCoreApplication::processEvents();
    EXPECT_FALSE(frmTabRef::isLoaded());
    // A new object: references to the earlier one are no longer valid, and none of its text is
    // carried over.
    frmTabRef &nova = frmTabRef::instance();
    EXPECT_EQ(nova.txtRef->text(), "");
    EXPECT_EQ(nova.lblCancelou->text(), "0");
}

// --- frmListReferencias ---------------------------------------------------

TEST_P(frmReferenciasTest, ListTakesTheSelectedRowIntoTheReferenceDialog)
{
    // The name has a slash, a comma and a blank, and must still be the caption of one column and
    // not split into several. It is set before instance() builds the list.
    Session::instance().strNomesAtributos[1] = QStringLiteral("Época/Ano, tipo");
    frmListReferencias &l = frmListReferencias::instance();
    EXPECT_EQ(l.windowTitle(), "Lista de Referências");
    ASSERT_EQ(l.lvwLista->columnCount(), 8);
    EXPECT_EQ(ListView::headerText(l.lvwLista, 0), "Época/Ano, tipo");
    EXPECT_EQ(ListView::headerText(l.lvwLista, 7), "Fornecedor");
    // Carregar reads the product and the warehouse from these two labels, so they are filled in
    // first.
    l.lblProduto->setText(QStringLiteral("P1"));
    l.lblArmazem->setText(QStringLiteral("02"));
    l.Carregar();
    ASSERT_EQ(ListView::rowCount(l.lvwLista), 2);
    // Sorted by the sex column: F before M.
    EXPECT_EQ(ListView::row(l.lvwLista, 0)->text(0), "B");
    EXPECT_EQ(ListView::row(l.lvwLista, 1)->text(4), "07");

    // A leftover that the chosen row must overwrite: the size ends up as 42.
    frmTabRef::instance().txtTam->setText(QStringLiteral("99"));
    trabalha<frmListReferencias>([](frmListReferencias &d) {
        // value(0) gives null when nothing matches, which the assertion below catches.
        QTreeWidgetItem *b = d.lvwLista->findItems(QStringLiteral("B"), Qt::MatchExactly, 0).value(0);
        ASSERT_NE(b, nullptr);
        d.lvwLista->setCurrentItem(b);
        d.lvwLista->setFocus(Qt::OtherFocusReason);
        // Enter on a row does what choosing it should: it copies the row and closes the list.
        QTest::keyClick(d.lvwLista, Qt::Key_Return);
    });
    Dialogs::exec(l);
    QCoreApplication::processEvents();
    // The list unloads itself, so `l` must not be used from here on.
    EXPECT_FALSE(frmListReferencias::isLoaded());
    frmTabRef &r = frmTabRef::instance();
    // All eight fields are copied, the blank model of this row included.
    EXPECT_EQ(textos(r.linhas->caixas), QStringList({"B", "F", "R2", "", "09", "42", "C", "F2"}));
    EXPECT_EQ(r.lblProduto->text(), "P1");
    EXPECT_EQ(r.lblArmazem->text(), "02");
}

TEST_P(frmReferenciasTest, ListWithoutRowsCopiesOnlyProductAndWarehouse)
{
    // With no row to take, this code must survive, while the product and the warehouse are still
    // copied.
    frmTabRef::instance().txtEstacao->setText(QStringLiteral("A"));
    frmListReferencias &l = frmListReferencias::instance();
    l.lblProduto->setText(QStringLiteral("P9"));
    l.lblArmazem->setText(QStringLiteral("03"));
    l.Carregar();
    EXPECT_EQ(ListView::rowCount(l.lvwLista), 0);
    trabalha<frmListReferencias>([](frmListReferencias &d) { QTest::mouseClick(d.cmdFechar, Qt::LeftButton); });
    Dialogs::exec(l);
    frmTabRef &r = frmTabRef::instance();
    EXPECT_EQ(r.txtEstacao->text(), "A");
    EXPECT_EQ(r.lblProduto->text(), "P9");
    EXPECT_EQ(r.lblArmazem->text(), "03");
}

TEST_P(frmReferenciasTest, NovaReferenciaClearsTheDialogAndShowsIt)
{
    frmTabRef &r = frmTabRef::instance();
    // These fields are filled beforehand so that the test can see them emptied, or for the
    // warehouse replaced.
    r.txtEstacao->setText(QStringLiteral("A"));
    r.txtFornece->setText(QStringLiteral("F1"));
    r.lblArmazem->setText(QStringLiteral("99"));
    r.evalQuantidade->setValor(Money::fromText(QStringLiteral("5")));
    frmListReferencias &l = frmListReferencias::instance();
    l.lblProduto->setText(QStringLiteral("P1"));
    l.lblArmazem->setText(QStringLiteral("02"));
    l.Carregar();
    // Two handlers, for the list and then for the reference dialog that its button opens.
    trabalha<frmListReferencias>([](frmListReferencias &d) {
        QTest::mouseClick(d.cmdNovaReferencia, Qt::LeftButton);
    });
    trabalha<frmTabRef>([](frmTabRef &d) {
        // The list is already unloaded when the reference dialog comes up.
        EXPECT_FALSE(frmListReferencias::isLoaded());
        EXPECT_EQ(textos(d.linhas->caixas), QStringList(8));
        EXPECT_EQ(d.evalQuantidade->valor(), Money());
        EXPECT_EQ(d.lblProduto->text(), "P1");
        EXPECT_EQ(d.lblArmazem->text(), "02");
        EXPECT_TRUE(d.txtFornece->isVisible());
        QTest::keyClicks(d.txtEstacao, QStringLiteral("A"));
        QTest::mouseClick(d.cmdFechar, Qt::LeftButton);
    });
    Dialogs::exec(l);
    EXPECT_EQ(r.txtEstacao->text(), "A");
    EXPECT_EQ(r.lblCancelou->text(), "0");
    EXPECT_EQ(r.Sql(), " AND estacao = ?");
}

// --- frmPesqRefPro --------------------------------------------------------

TEST_P(frmReferenciasTest, PesqRefProChecksEveryFieldWhenActivated)
{
    frmPesqRefPro &p = frmPesqRefPro::instance();
    EXPECT_TRUE(p.carregouCompleto());
    EXPECT_EQ(p.windowTitle(), "Pesquisa de Referências do Produto");
    EXPECT_EQ(p.linhas->nomes[0]->text(), "Estação");
    // Two known codes and, for the colour, one that does not exist. They are set by program, so
    // nothing has checked them before the dialog is activated.
    p.txtEstacao->setText(QStringLiteral("A"));
    p.txtTam->setText(QStringLiteral("40"));
    p.txtCor->setText(QStringLiteral("99"));
    trabalha<frmPesqRefPro>([this](frmPesqRefPro &d) {
        // The refused colour's message came once, though the message box
        // hands the activation back.
        EXPECT_EQ(dialogs.shownTexts(), QStringList{kMensagens[4]});
        QStringList esperado = kVazios;
        esperado[0] = "Inverno";
        esperado[5] = "Médio";
        EXPECT_EQ(textos(d.linhas->descricoes), esperado);
        EXPECT_EQ(d.txtCor->text(), "");
        // Of the eight boxes, the focus goes to the one that was refused.
        EXPECT_TRUE(d.txtCor->hasFocus());
        QTest::keyClick(d.txtCor, Qt::Key_Escape);
        EXPECT_TRUE(d.isVisible());
        QTest::mouseClick(d.cmdFechar, Qt::LeftButton);
    });
    // Queued before exec(), because the check runs as the dialog is activated, ahead of the
    // handler's own steps.
    dialogs.expectMessage(kMensagens[4], MessageAnswer::Ok);
    Dialogs::exec(p);
    EXPECT_TRUE(frmPesqRefPro::isLoaded());
    // "Fechar" hides the dialog and leaves it loaded, so the codes can still be read below, now
    // without the refused colour.
    EXPECT_FALSE(p.isVisible());
    EXPECT_EQ(textos(p.linhas->caixas), QStringList({"A", "", "", "", "", "40", "", ""}));
}

// A message box hands the activation back to the dialog as it closes (here
// at most a few levels deep, so that a missing guard fails rather than
// recursing for ever).
class MensagemReactiva : public ScriptedDialogHost
{
public:
    MessageAnswer message(const MessageRequest &request) override
    {
        // The base class answers from the script first; the activation then arrives while the
        // first check is still waiting for this message to return.
        const MessageAnswer resposta = ScriptedDialogHost::message(request);
        // With the dialog's guard in place the nested call does nothing. Without it, every level
        // would ask again and the extra messages would break the comparison of the shown texts.
        if (m_nivel < 3 && frmPesqRefPro::isLoaded()) {
            ++m_nivel;
            frmPesqRefPro::instance().Form_Activate();
            --m_nivel;
        }
        return resposta;
    }

private:
    int m_nivel = 0;
};

TEST_P(frmReferenciasTest, PesqRefProCheckIsNotRestartedByItsOwnMessage)
{
    frmPesqRefPro &p = frmPesqRefPro::instance();
    p.txtEstacao->setText(QStringLiteral("Q"));
    // A host of its own for this test: the message goes to it, so its failures are checked at the
    // end.
    MensagemReactiva respostas;
    respostas.expectMessage(kMensagens[0], MessageAnswer::Ok);
    // Called directly, so the dialog is never shown and the one activation comes from here.
    p.Form_Activate();
    EXPECT_EQ(respostas.shownTexts(), QStringList{kMensagens[0]});
    EXPECT_EQ(p.txtEstacao->text(), "");
    EXPECT_EQ(textos(p.linhas->descricoes), kVazios);
    EXPECT_TRUE(respostas.failures().isEmpty()) << respostas.failures().join(u'\n').toStdString();
}

// While the access rights are being created, loading stops early: carregouCompleto() stays false
// and the row name keeps its unaccented "Referencia".
TEST_P(frmReferenciasTest, PesqRefProLoadedForTheAccessRightsSetsNothing)
{
    Session::instance().blnCriandoAcessos = true;
    frmPesqRefPro &p = frmPesqRefPro::instance();
    EXPECT_FALSE(p.carregouCompleto());
    EXPECT_EQ(p.linhas->nomes[2]->text(), "Referencia");
    // The session is one shared object, so the flag is put back; a dialog built while it is set
    // would also load incompletely.
    Session::instance().blnCriandoAcessos = false;
}

// The same text goes into all eight boxes, so one activation must refuse eight codes, empty the
// boxes and leave the database as it was.
TEST_P(frmReferenciasTest, HostileCodesInEveryBoxAreRefusedAndChangeNothing)
{
    const QStringList antes = estado();
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        frmPesqRefPro &p = frmPesqRefPro::instance();
        for (QLineEdit *caixa : p.linhas->caixas)
            caixa->setText(h.text);
        // One message for each row, in the order in which the rows are checked.
        for (const QString &m : kMensagens)
            dialogs.expectMessage(m, MessageAnswer::Ok);
        trabalha<frmPesqRefPro>([](frmPesqRefPro &d) {
            EXPECT_EQ(textos(d.linhas->caixas), QStringList(8));
            EXPECT_EQ(textos(d.linhas->descricoes), kVazios);
            QTest::mouseClick(d.cmdFechar, Qt::LeftButton);
        });
        Dialogs::exec(p);
        // Unloaded after each input, so that the next one starts with a new dialog.
        frmPesqRefPro::Unload();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(estado(), antes);
}

// Runs the tests above on each database engine.
WK_DB_ENGINES(frmReferenciasTest);

} // namespace
} // namespace wk
