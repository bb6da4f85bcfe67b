// The product lookup: the company's zero-fill and the resolution of bar codes,
// the check and its notice of equivalent products, the browse narrowed by the
// user's statuses, the equivalents window after a browse and after "|", the
// caller's join and distinct word, and hostile input.
#include "LookupTestEnv.h"

#include "data/Calculos.h"
#include "data/DataTables.h"
#include "lookup/EquivalentesPicker.h"
#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"
#include "platform/db/StoredProcedures.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace wk {
namespace {

// Drives the product lookup by a typed code, by a search window and by the picker of equivalent
// products. SetUp seeds products, equivalences, a bar code and the user's statuses, and installs a
// picker that logs its arguments in chamadas and answers with resposta. A test therefore sets
// resposta and scripts its dialogs first, then calls the lookup, then compares the widgets and the
// log. The log and the list of shown messages accumulate, so tests clear the one and count from a
// starting size in the other.
const QString kNotFound = QStringLiteral("Produto Inexistente ou não pode ser movimentado nesta Opção");
const QString kNotice = QStringLiteral("Produto com Produtos Equivalentes.");
// This is "123" filled with zeros to 15 characters. A separate product "123" is seeded too, so a
// result tells whether the fill took place.
const QString kParafuso = QStringLiteral("000000000000123");
const QString kPorca = QStringLiteral("000000000000045");
const QString kAnilha = QStringLiteral("000000000000050");
const QString kBarras = QStringLiteral("5601234567890");

// Holds the picker's log and its answer as members, because the installed picker reads and writes
// them through the fixture.
class ProdutosTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The statuses a user may list are read from UtilConfig_Div, which is added to the
        // lookup's own tables.
        createTables(LookupTables::produtos() + QList<TableSpec>{DataTables::utilConfigDiv()});
        const QString produto =
            QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, Situacao, DescricaoNavlor) VALUES (?, ?, ?, ?)");
        for (const QVariantList &row : QList<QVariantList>{{kParafuso, "Parafuso M6", "A", "Bolt"},
                                                          {"123", "Código curto", "A", ""},
                                                          {kPorca, "Porca M6", "B", "Nut"},
                                                          {kAnilha, "Anilha M6", "C", "Washer"},
                                                          {"O'Neil", "Peça com plica", "A", ""}})
            ASSERT_TRUE(db().execute(produto, row)) << db().lastError().description().toStdString();
        // Porca (base) and Anilha (equivalent) brought to the user's
        // attention; Parafuso's equivalence is not.
        const QString equivalencia = QStringLiteral(
            "INSERT INTO ProdutosEquivalentes (ProdutoBase, ProdutoEquivalente, Interactividade) VALUES (?, ?, ?)");
        // The last value decides the notice: with 0 a check of Porca or Anilha shows it, and with
        // 1 a check of Parafuso does not.
        ASSERT_TRUE(db().execute(equivalencia, {kPorca, kAnilha, 0}));
        ASSERT_TRUE(db().execute(equivalencia, {kParafuso, QStringLiteral("O'Neil"), 1}));
        ASSERT_TRUE(db().execute(
            QStringLiteral("INSERT INTO ProdutosCodigosBarras (CodigoBarras, ProdutoBase) VALUES (?, ?)"),
            {kBarras, kParafuso}));
        // The user lists statuses A and B.
        Session::instance().strCodigoUtilizador = QStringLiteral("05");
        // The rows carry user '05', the code given to the session above. Status C is left out, so
        // Anilha is missing from the lists but can still be found by its code.
        for (const char *status : {"A", "B"})
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO UtilConfig_Div (Utilizador, NomeForm, Chave) "
                                                    "VALUES ('05', 'SituacoesPesquisa', ?)"),
                                     {QLatin1String(status)}));
        // Set for every test here, because some tests switch the zero-fill off in the shared
        // session.
        Session::instance().intZerarProduto = 1;
        Calculos::RegistaProcedimentos();
        // The picker captures this fixture and is held outside it, so TearDown has to remove it
        // before the fixture is destroyed.
        EquivalentesPicker::setPicker([this](QString &produto, QString &confirmado) {
            chamadas << QStringList{produto, confirmado};
            return resposta;
        });
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    // googletest calls this even when SetUp stopped early, so these lines also run when no picker
    // was installed.
    void TearDown() override
    {
        EquivalentesPicker::setPicker({});
        StoredProcedures::remove(QStringLiteral("ConverteCodigoProduto"));
        LookupTestEnv::TearDown();
    }

    ScriptedDialogHost dialogs;
    QList<QStringList> chamadas; // {strProduto, strProdutoConfirmado_} of each call of the picker
    QString resposta;            // what the picker answers
};

// Runs the check with the switch off. A notice of equivalents comes on top of a successful result:
// the box and label are filled as for any other product found.
TEST_P(ProdutosTest, CheckNormalisesResolvesAndFindsTheProduct)
{
    // With the flag at 1, " 123 " is trimmed and filled, which finds Parafuso M6. At 0 the same
    // digits find "Código curto". The bar code has no product of its own and is replaced by the
    // product in its ProdutosCodigosBarras row. The condition with "B" refuses Porca, whose status
    // is B, and admits Parafuso, whose status is A.
    const struct
    {
        const char *name;
        int zerar;
        QString typed;
        QString extra;
        QVariantList params;
        QString box, label;
        QString message; // the one message shown, if any
    } cases[] = {
        {"zeroFilled", 1, " 123 ", {}, {}, kParafuso, "Parafuso M6", {}},
        {"asTypedWithoutTheFlag", 0, "123", {}, {}, "123", "Código curto", {}},
        {"barCodeBecomesItsProduct", 0, kBarras, {}, {}, kParafuso, "Parafuso M6", {}},
        {"missing", 1, "999", {}, {}, {}, "Todos", kNotFound},
        {"baseWithEquivalences", 1, "45", {}, {}, kPorca, "Porca M6", kNotice},
        // Anilha is only an equivalent, and its status C is not listed.
        {"equivalentOnlyStatusNotListed", 1, "50", {}, {}, kAnilha, "Anilha M6", kNotice},
        {"equivalenceNotMarked", 1, kParafuso, {}, {}, kParafuso, "Parafuso M6", {}},
        {"callerConditionExcludes", 1, "45", " and Produtos.Situacao<>?", {"B"}, {}, "Todos", kNotFound},
        {"callerConditionAdmits", 1, "123", " and Produtos.Situacao<>?", {"B"}, kParafuso, "Parafuso M6", {}},
        {"blankQueriesNothing", 1, "   ", {}, {}, {}, "Todos", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Session::instance().intZerarProduto = c.zerar;
        box->setText(c.typed);
        // A text no case expects, so that a label left unwritten is noticed, even in the blank
        // case.
        label->setText(QStringLiteral("antiga"));
        other->setFocus();
        const qsizetype before = dialogs.shown().size();
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        bool browse = false;
        PesquisaTabelas::instance().Produtos(box, label, browse, c.extra, QStringLiteral("Todos"), {}, {}, c.params);
        EXPECT_FALSE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        // Fatal on purpose: the checks below read last(), which must be the message of this case
        // and not one from an earlier round.
        ASSERT_EQ(dialogs.shown().size(), before + (c.message.isEmpty() ? 0 : 1));
        if (c.message == kNotFound) {
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
            EXPECT_EQ(form->focusWidget(), box);
        } else if (c.message == kNotice) {
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Information);
            EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("I N F O R M A Ç Ã O"));
        }
    }
    EXPECT_TRUE(chamadas.isEmpty()) << "a check never opens the equivalents window";

    // A disabled box gets no notice.
    Session::instance().intZerarProduto = 1;
    box->setText(QStringLiteral("45"));
    // Porca raised the notice in the table above. Here no message is scripted, and the description
    // must still be filled.
    box->setEnabled(false);
    bool browse = false;
    PesquisaTabelas::instance().Produtos(box, label, browse);
    EXPECT_EQ(label->text(), QStringLiteral("Porca M6"));
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Four windows in a row share seen, browse and the picker's log, so their order matters: each step
// resets what the previous one left where it would affect the result.
TEST_P(ProdutosTest, BrowseListsTheUsersStatusesAndOffersTheEquivalents)
{
    // "\": on the description, only statuses A and B listed; the chosen
    // product has equivalences, and the window offers them.
    Seen seen;
    // Ordered by description the rows are Código curto, Parafuso M6, Peça com plica and Porca M6,
    // so index 3 is Porca.
    dialogs.onDialog(scriptWindow(seen, 3));
    resposta = kAnilha;
    box->setText(QStringLiteral("\\"));
    bool browse = false;
    PesquisaTabelas::instance().Produtos(box, label, browse, {}, QStringLiteral("Todos"));
    EXPECT_TRUE(browse) << "the prefix reaches the caller";
    EXPECT_TRUE(seen.key.isEmpty());
    EXPECT_EQ(seen.field, QStringLiteral("Descrição"));
    EXPECT_EQ(seen.fields, (QStringList{"Código", "Descrição", "Situação", "Descrição Extra (A.M.)"}));
    EXPECT_GE(seen.columns.size(), 4);
    EXPECT_EQ(seen.column(0), (QStringList{"123", kParafuso, "O'Neil", kPorca}));
    // After a browse the chosen code is passed as the second argument and the first is empty.
    // After "|" it is the other way round.
    EXPECT_EQ(chamadas, (QList<QStringList>{{QString(), kPorca}}));
    EXPECT_EQ(box->text(), kAnilha);
    EXPECT_EQ(label->text(), QStringLiteral("Anilha M6")) << "the returned product's description";
    EXPECT_EQ(box->selectedText(), kAnilha);
    EXPECT_TRUE(dialogs.shown().isEmpty()) << "no notice after a browse";

    // "/": on the code with the key; the window closed without a choice
    // keeps the product chosen in the list.
    chamadas.clear();
    // An empty answer stands for a picker closed without a choice.
    resposta.clear();
    seen = {};
    dialogs.onDialog(scriptWindow(seen, 0));
    box->setText(QStringLiteral("/0000"));
    // browse is still true from the first step, yet the prefix in the box is read and "0000"
    // becomes the key. It leaves the two zero-filled products with listed statuses, Porca first by
    // code.
    PesquisaTabelas::instance().Produtos(box, label, browse);
    EXPECT_EQ(seen.key, QStringLiteral("0000"));
    EXPECT_EQ(seen.field, QStringLiteral("Código"));
    EXPECT_EQ(seen.column(0), (QStringList{kPorca, kParafuso}));
    EXPECT_EQ(chamadas, (QList<QStringList>{{QString(), kPorca}}));
    EXPECT_EQ(box->text(), kPorca);
    EXPECT_EQ(label->text(), QStringLiteral("Porca M6"));

    // The browse button: an empty key on the code, the typed text unused; a
    // product without equivalences opens no window.
    chamadas.clear();
    seen = {};
    // Ordered by code the zero-filled products come first, so index 2 is "123", which appears in
    // no equivalence.
    dialogs.onDialog(scriptWindow(seen, 2));
    box->setText(QStringLiteral("45"));
    PesquisaTabelas::instance().Produtos(box, label);
    EXPECT_TRUE(seen.key.isEmpty());
    EXPECT_EQ(seen.field, QStringLiteral("Código"));
    EXPECT_EQ(seen.column(0), (QStringList{kPorca, kParafuso, "123", "O'Neil"}));
    EXPECT_EQ(box->text(), QStringLiteral("123"));
    EXPECT_EQ(label->text(), QStringLiteral("Código curto"));
    EXPECT_TRUE(chamadas.isEmpty());

    // Cancelled: box empty, the default description, no window.
    seen = {};
    dialogs.onDialog(scriptWindow(seen, -1));
    // The box still holds "123" and browse is true, so the window opens without a prefix. Closing
    // it empties the box.
    PesquisaTabelas::instance().Produtos(box, label, browse, {}, QStringLiteral("Todos"));
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(label->text(), QStringLiteral("Todos"));
    EXPECT_TRUE(chamadas.isEmpty());
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ProdutosTest, BarOpensTheEquivalentsWindowAndNothingElse)
{
    // For "|porca" the picker gets "porca" and its answer goes to the box. The answer "ZZZ" is
    // written as it came, without zero-fill, and with no such product the label is emptied. The
    // call {"", ""} is a list of two empty strings, so it still expects a call, unlike {}.
    const struct
    {
        const char *name;
        QString typed;
        bool installed;
        QString answer;
        QStringList call; // {strProduto, strProdutoConfirmado_}, empty for none
        QString box, label;
    } cases[] = {
        {"chosen", "|porca", true, kPorca, {"porca", ""}, kPorca, "Porca M6"},
        {"restUntrimmed", "| p ", true, kParafuso, {" p ", ""}, kParafuso, "Parafuso M6"},
        {"closedWithoutChoice", "|", true, {}, {"", ""}, {}, {}},
        {"notAProduct", "|x", true, "ZZZ", {"x", ""}, "ZZZ", {}},
        {"noWindowInstalled", "|x", false, kPorca, {}, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing in the loop installs the picker again, so the case without one has to stay last.
        if (!c.installed)
            EquivalentesPicker::setPicker({});
        chamadas.clear();
        resposta = c.answer;
        box->setText(c.typed);
        label->setText(QStringLiteral("antiga"));
        bool browse = false;
        PesquisaTabelas::instance().Produtos(box, label, browse, {}, QStringLiteral("Todos"));
        EXPECT_FALSE(browse);
        EXPECT_EQ(chamadas, (c.call.isEmpty() ? QList<QStringList>{} : QList<QStringList>{c.call}));
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label) << "never the default description";
        EXPECT_EQ(form->focusWidget(), box);
    }
    // A blank before the "|" makes it an ordinary code.
    dialogs.expectMessage(kNotFound, MessageAnswer::Ok);
    box->setText(QStringLiteral(" |x"));
    bool browse = false;
    PesquisaTabelas::instance().Produtos(box, label, browse);
    EXPECT_TRUE(box->text().isEmpty());
    // The one message is the not-found just scripted. The cases above, which chose Porca among
    // others, therefore showed none, although a check of Porca shows a notice.
    EXPECT_EQ(dialogs.shown().size(), 1) << "no notice after the window";
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Calls the offer of equivalents directly, without a check or a browse before it. When nothing is
// offered or nothing comes back, box and label keep their texts, even a box of blanks.
TEST_P(ProdutosTest, EquivalentsAreOfferedOnlyWhenThereAreAny)
{
    const struct
    {
        const char *name;
        QString code;
        bool windowLoaded;
        QString answer;
        bool offered;
        QString box, label;
    } cases[] = {
        {"base", kPorca, false, kAnilha, true, kAnilha, "Anilha M6"},
        {"equivalentOnly", kAnilha, false, kPorca, true, kPorca, "Porca M6"},
        {"nothingBack", kPorca, false, {}, true, kPorca, "antiga"},
        // Whether an unmarked equivalence is listed is the window's choice.
        {"equivalenceNotMarked", kParafuso, false, {}, true, kParafuso, "antiga"},
        {"noEquivalences", "123", false, kPorca, false, "123", "antiga"},
        {"blank", "  ", false, kPorca, false, "  ", "antiga"},
        {"windowAlreadyLoaded", kPorca, true, kAnilha, false, kPorca, "antiga"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<QWidget> loaded;
        if (c.windowLoaded) {
            loaded = std::make_unique<QWidget>();
            // A loaded window is recognised by this object name, so a plain QWidget that is not
            // shown is enough. The unique_ptr destroys it at the end of the round, before another
            // case could find it.
            loaded->setObjectName(QStringLiteral("frmProdutosEquivalentes"));
        }
        chamadas.clear();
        resposta = c.answer;
        box->setText(c.code);
        label->setText(QStringLiteral("antiga"));
        PesquisaTabelas::instance().Produtos_Equivalentes(box, label);
        // The code is expected as the second argument, as after a browse.
        EXPECT_EQ(chamadas, (c.offered ? QList<QStringList>{{QString(), c.code}} : QList<QStringList>{}));
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
    }
    // Without a description control the box alone changes.
    resposta = kAnilha;
    box->setText(kPorca);
    PesquisaTabelas::instance().Produtos_Equivalentes(box);
    EXPECT_EQ(box->text(), kAnilha);
}

TEST_P(ProdutosTest, JoinAndDistinctReachTheCheckAndTheList)
{
    // Parafuso alone has a bar code row, so this inner join leaves no other product. The blanks at
    // both ends keep it apart from the SQL around it.
    const QString join =
        QStringLiteral(" inner join ProdutosCodigosBarras on ProdutosCodigosBarras.ProdutoBase=Produtos.Codigo ");
    box->setText(QStringLiteral("123"));
    bool browse = false;
    PesquisaTabelas::instance().Produtos(box, label, browse, {}, {}, join, QStringLiteral("Distinct"));
    EXPECT_EQ(box->text(), kParafuso);
    EXPECT_EQ(label->text(), QStringLiteral("Parafuso M6"));

    dialogs.expectMessage(kNotFound, MessageAnswer::Ok);
    box->setText(QStringLiteral("45"));
    PesquisaTabelas::instance().Produtos(box, label, browse, {}, {}, join);
    EXPECT_TRUE(box->text().isEmpty()) << "a product the join leaves out";

    Seen seen;
    dialogs.onDialog(scriptWindow(seen, -1));
    browse = true;
    // Written in lower case here and with a capital in the check above: both spellings are
    // accepted.
    PesquisaTabelas::instance().Produtos(box, label, browse, {}, {}, join, QStringLiteral("distinct"));
    EXPECT_EQ(seen.column(0), QStringList{kParafuso});

    box->setText(QStringLiteral("123"));
    browse = false;
    // A keyword cannot be bound like a value, so another word is refused with an exception. The
    // box keeps "123"; a check that had started would have filled it with zeros.
    EXPECT_THROW(PesquisaTabelas::instance().Produtos(box, label, browse, {}, {}, {}, QStringLiteral("Top 1")),
                 std::invalid_argument);
    EXPECT_EQ(box->text(), QStringLiteral("123")) << "refused before anything ran";
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ProdutosTest, HostileInputIsAValueLikeAnyOther)
{
    const QString extra = QStringLiteral(" and Produtos.Descricao<>?");
    const QList<QString> hostile{QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                                 QString(10000, u'x'), QStringLiteral("Ωμέγα")};
    // Counted before the loop, to show at the end that no value changed the number of rows.
    const qint64 produtos = rows(QStringLiteral("Produtos"));
    const qint64 equivalentes = rows(QStringLiteral("ProdutosEquivalentes"));
    // The product O'Neil is stored without leading zeros, so the fill is switched off and the
    // values are compared as typed.
    Session::instance().intZerarProduto = 0;
    for (const QString &value : hostile) {
        SCOPED_TRACE(value.left(12).toStdString());
        const QVariantList params{value};
        // In the code box: O'Neil is a product, the others are not.
        const bool product = value == u"O'Neil";
        if (!product)
            dialogs.expectMessage(kNotFound, MessageAnswer::Ok);
        box->setText(value);
        bool browse = false;
        PesquisaTabelas::instance().Produtos(box, label, browse, extra, {}, {}, {}, params);
        EXPECT_EQ(box->text(), product ? value : QString());
        EXPECT_EQ(label->text(), product ? QStringLiteral("Peça com plica") : QString());

        // As the window's key on the description and on the code: nothing
        // matches (LIKE wildcards in a key are the user's own), no error box.
        for (const QChar prefix : {u'\\', u'/'}) {
            Seen seen;
            // Closed without a choice, so the box ends empty whatever the window listed.
            dialogs.onDialog(scriptWindow(seen, -1));
            box->setText(prefix + value);
            PesquisaTabelas::instance().Produtos(box, label, browse, extra, {}, {}, {}, params);
            EXPECT_TRUE(browse);
            EXPECT_TRUE(box->text().isEmpty());
        }
        // As the window's answer after "|".
        resposta = value;
        box->setText(QStringLiteral("|") + value);
        // browse is still true from the prefixes above, and the "|" is expected to take
        // precedence: the picker's answer reaches the box and no search window is scripted.
        PesquisaTabelas::instance().Produtos(box, label, browse, extra, {}, {}, {}, params);
        EXPECT_EQ(box->text(), value);
    }
    EXPECT_EQ(rows(QStringLiteral("Produtos")), produtos);
    EXPECT_EQ(rows(QStringLiteral("ProdutosEquivalentes")), equivalentes);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Instantiates the suite; the value-parameterised tests above do not run without it.
WK_DB_ENGINES(ProdutosTest);

} // namespace
} // namespace wk
