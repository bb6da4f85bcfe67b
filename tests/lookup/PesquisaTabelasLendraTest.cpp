// The lookups of the subscriptions-and-advertising tables (labels, dispatch
// modes, persons responsible, colours, modules, columns, pages, editions,
// products, contracts) and of the fuel pumps, on both engines.
#include "LookupTestEnv.h"

#include "common/frmMsgINFORMA.h"
#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"
#include "support/HostileInputs.h"

#include <QDateTime>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

// The default text handed to the lookups. The label must show it when the box is blank, when the
// code is refused and when the window is closed without a choice, so it also tells "default
// applied" from "label emptied".
const QString kTodos = QStringLiteral("Todos");

using Member = std::function<void(QLineEdit *, QLabel *, bool &, const QString &, const QString &)>;

// One lookup as data: a call with the full argument list, plus the table it reads and the text it
// refuses a code with. This lets the tests loop over the lookups instead of repeating themselves
// for each one.
struct MemberRow
{
    const char *name;
    Member call;
    // The table whose rows are counted before and after the hostile inputs; the name must match
    // the one created in SetUp().
    const char *table;
    QString missing; // the not-found message
};

const QList<MemberRow> &members()
{
    // Built once, on the first call, by a lambda that is run on the spot. The list lives until the
    // program ends, so the references that member() hands out stay valid.
    static const QList<MemberRow> rows = [] {
        using L = QLineEdit *;
        using W = QLabel *;
        using S = const QString &;
        // Captures nothing, so each row can keep its own copy; the instance is fetched when a row
        // is called, not when the list is built.
        const auto p = [] { return &PesquisaTabelas::instance(); };
        return QList<MemberRow>{
            {"Etiquetas_Assinaturas", [p](L b, W l, bool &m, S e, S d) { p()->Etiquetas_Assinaturas(b, l, m, e, d); },
             "LendraTabEtiquetas", QStringLiteral("Etiqueta Inexistente")},
            {"Expedicao_Lendra", [p](L b, W l, bool &m, S e, S d) { p()->Expedicao_Lendra(b, l, m, e, d); },
             "LendraTabModoExpedicao", QStringLiteral("Modo de Expedição Inexistente")},
            {"Bombas", [p](L b, W l, bool &m, S e, S d) { p()->Bombas(b, l, m, e, d); }, "TabBombas",
             QStringLiteral("Bomba Inexistente")},
            {"ResponsaveisLENDRA", [p](L b, W l, bool &m, S e, S d) { p()->ResponsaveisLENDRA(b, l, m, e, d); },
             "LendraTabResponsaveis", QStringLiteral("Responsável Inexistente")},
            {"CoresLENDRA", [p](L b, W l, bool &m, S e, S d) { p()->CoresLENDRA(b, l, m, e, d); }, "LendraTabCores",
             QStringLiteral("Cor Inexistente")},
            {"ModulosLENDRA", [p](L b, W l, bool &m, S e, S d) { p()->ModulosLENDRA(b, l, m, e, d); },
             "LendraTabModulos", QStringLiteral("Módulo Inexistente")},
            {"ColunasLENDRA", [p](L b, W l, bool &m, S e, S d) { p()->ColunasLENDRA(b, l, m, e, d); },
             "LendraTabColunas", QStringLiteral("Coluna Inexistente")},
            {"PaginasLENDRA", [p](L b, W l, bool &m, S e, S d) { p()->PaginasLENDRA(b, l, m, e, d); },
             "LendraTabPaginas", QStringLiteral("Página  Inexistente")},
            {"EdicoesLENDRA", [p](L b, W l, bool &m, S e, S d) { p()->EdicoesLENDRA(b, l, m, e, d); },
             "LendraTabEdicoes", QStringLiteral("Edição Inexistente")},
            {"ProdutosPublicidade", [p](L b, W l, bool &m, S e, S d) { p()->ProdutosPublicidade(b, l, m, e, d); },
             "LendraTabProdutosPub", QStringLiteral("Produto Inexistente (Publicidade)")},
            {"ProdutosAssinaturas", [p](L b, W l, bool &m, S e, S d) { p()->ProdutosAssinaturas(b, l, m, e, d); },
             "LendraTabProdutosAss",
             QStringLiteral("Produto Inexistente ou não pode ser movimentado nesta opção (Assinaturas)")},
            {"ContratosPublicidade", [p](L b, W l, bool &m, S e, S d) { p()->ContratosPublicidade(b, l, m, e, d); },
             "LendraPublicidade", QStringLiteral("Contrato de Publicidade Inexistente")},
            {"ContratosAssinaturas", [p](L b, W l, bool &m, S e, S d) { p()->ContratosAssinaturas(b, l, m, e, d); },
             "LendraAssinaturas",
             QStringLiteral("Contrato de Assinaturas Inexistente ou não pode ser movimentado nesta opção")},
        };
    }();
    return rows;
}

// Finds a row by its text, so the name in a test case must be spelled exactly as in the list
// above.
const MemberRow &member(const char *name)
{
    for (const MemberRow &row : members())
        if (qstrcmp(row.name, name) == 0)
            return row;
    // ADD_FAILURE does not leave the function and a reference must still be returned. The first
    // row stands in, and the test goes on but is marked as failed.
    ADD_FAILURE() << "no member " << name;
    return members().first();
}

// A day at midnight, for the contracts' date columns, which the list is expected to show without a
// time.
QDateTime day(int year, int month, int d)
{
    return QDateTime(QDate(year, month, d), QTime(0, 0));
}

// Fills the tables with rows chosen to tell results apart: codes at full width, codes longer than
// the width, codes with letters, and descriptions whose order differs from that of the codes.
class LendraTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp() only returns from that function, so it has
        // to be asked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables(LookupTables::lendra() + LookupTables::produtos());
        // "12" and "123" share a beginning, for the search by code. "Abz" and "Aba" run against
        // their codes 12 and 13, so a list ordered by description cannot be mistaken for one
        // ordered by code.
        insert("TabBombas", "Codigo, Descricao", {{"07", "Gasóleo"}, {"12", "Abz"}, {"13", "Aba"}, {"123", "Longa"}});
        // The seven tables with codes of three characters. By code 007 comes before 00A, by
        // description "Letra" comes before "Sete", so the two orders are each other's reverse.
        for (const char *table : {"LendraTabEtiquetas", "LendraTabModoExpedicao", "LendraTabResponsaveis",
                                  "LendraTabCores", "LendraTabModulos", "LendraTabColunas", "LendraTabPaginas"})
            insert(table, "Codigo, Descricao", {{"007", "Sete"}, {"00A", "Letra"}});
        // The second code has seven characters, two more than the width of five that the first one
        // is filled to.
        insert("LendraTabEdicoes", "Codigo, Descricao", {{"00007", "Sétima"}, {"1234567", "Especial"}});
        // The product "7" is stored without zeros, here and in the next table, so a lookup that
        // filled the typed code would miss it.
        insert("LendraTabProdutosPub", "ProdutoPub, Descricao", {{"7", "Anúncio"}, {"P01", "Página inteira"}});
        insert("LendraTabProdutosAss", "ProdutoAss, Descricao", {{"7", "Jornal"}, {"A01", "Revista"}});
        // Only A01 has a contract, so an inner join on this table drops product 7.
        insert("LendraAssinaturasProdutos", "ProdutoAss, NumContrato", {{"A01", 1}});
        // Both contract tables get the same two rows. They differ in Situacao, so a condition on
        // it leaves exactly one, and "doze" sorts before "sete" although its number is the higher.
        for (const char *table : {"LendraPublicidade", "LendraAssinaturas"})
            insert(table, "NumContrato, Descricao, Situacao, DataInicial, DataFinal",
                   {{"0000000007", "Contrato sete", "A", day(2024, 1, 1), day(2024, 12, 31)},
                    {"0000000012", "Contrato doze", "F", day(2023, 3, 1), day(2024, 2, 29)}});
        // A widget reports hasFocus() only while its window is the active one, and CheckPath
        // relies on that after a refusal.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Run at the end of a test: an answer still queued means that an expected message or window
    // never came, and the host's own list of failures must be empty.
    void expectNoStrayDialogs()
    {
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }

    // Answers messages and windows from a script, so nothing waits for a user. GoogleTest builds a
    // new fixture for each test, so no queued answer passes from one test to the next.
    ScriptedDialogHost dialogs;
};

// Leaving the box: the code zero-filled to the member's width (a longer one
// whole, the products as typed), then found or refused with the member's
// message; a blank box queries nothing.
TEST_P(LendraTest, CheckPath)
{
    struct Case
    {
        const char *name;
        const char *member;
        // The text typed, then what box and label must hold afterwards. An empty message means
        // that no dialog may appear.
        QString typed, box, label, message;
    };
    // A typed 7 becomes 07 for pumps, 00007 for editions and 0000000007 for contracts. For
    // products, 01 and 007 must be refused although 7 exists, which shows that zeros are neither
    // added nor stripped.
    QList<Case> cases{
        {"pump to 2", "Bombas", QStringLiteral("7"), QStringLiteral("07"), QStringLiteral("Gasóleo"), {}},
        {"pump, a longer code whole", "Bombas", QStringLiteral(" 123 "), QStringLiteral("123"),
         QStringLiteral("Longa"), {}},
        {"pump missing", "Bombas", QStringLiteral("9"), {}, kTodos, QStringLiteral("Bomba Inexistente")},
        {"edition to 5", "EdicoesLENDRA", QStringLiteral("7"), QStringLiteral("00007"), QStringLiteral("Sétima"), {}},
        {"edition, a longer code whole", "EdicoesLENDRA", QStringLiteral("1234567"), QStringLiteral("1234567"),
         QStringLiteral("Especial"), {}},
        {"edition missing", "EdicoesLENDRA", QStringLiteral("8"), {}, kTodos, QStringLiteral("Edição Inexistente")},
        {"advertising product as typed", "ProdutosPublicidade", QStringLiteral(" 7 "), QStringLiteral("7"),
         QStringLiteral("Anúncio"), {}},
        {"advertising product never zero-filled", "ProdutosPublicidade", QStringLiteral("01"), {}, kTodos,
         QStringLiteral("Produto Inexistente (Publicidade)")},
        {"subscription product as typed", "ProdutosAssinaturas", QStringLiteral("7"), QStringLiteral("7"),
         QStringLiteral("Jornal"), {}},
        {"subscription product missing", "ProdutosAssinaturas", QStringLiteral("007"), {}, kTodos,
         QStringLiteral("Produto Inexistente ou não pode ser movimentado nesta opção (Assinaturas)")},
        {"advertising contract to 10", "ContratosPublicidade", QStringLiteral("7"), QStringLiteral("0000000007"),
         QStringLiteral("Contrato sete"), {}},
        {"advertising contract missing", "ContratosPublicidade", QStringLiteral("8"), {}, kTodos,
         QStringLiteral("Contrato de Publicidade Inexistente")},
        {"subscription contract to 10", "ContratosAssinaturas", QStringLiteral("12"), QStringLiteral("0000000012"),
         QStringLiteral("Contrato doze"), {}},
        {"subscription contract missing", "ContratosAssinaturas", QStringLiteral("0"), {}, kTodos,
         QStringLiteral("Contrato de Assinaturas Inexistente ou não pode ser movimentado nesta opção")},
        {"blank box queries nothing", "PaginasLENDRA", QStringLiteral("   "), {}, kTodos, {}},
    };
    // The seven members zero-filled to 3.
    for (const char *name : {"Etiquetas_Assinaturas", "Expedicao_Lendra", "ResponsaveisLENDRA", "CoresLENDRA",
                             "ModulosLENDRA", "ColunasLENDRA", "PaginasLENDRA"}) {
        // Four cases for each member: 7 and 07 both end as 007, A becomes 00A because letters are
        // filled too, and 8 becomes 008, which is not in the table.
        cases << Case{name, name, QStringLiteral("7"), QStringLiteral("007"), QStringLiteral("Sete"), {}}
              << Case{name, name, QStringLiteral("A"), QStringLiteral("00A"), QStringLiteral("Letra"), {}}
              << Case{name, name, QStringLiteral("07"), QStringLiteral("007"), QStringLiteral("Sete"), {}}
              << Case{name, name, QStringLiteral("8"), {}, kTodos, member(name).missing};
    }
    for (const Case &c : cases) {
        // The cases built in the loop above share the member's name, so the typed text is added to
        // tell them apart in a failure.
        SCOPED_TRACE(std::string(c.name) + " " + c.typed.toStdString());
        box->setText(c.typed);
        // A text no lookup would produce, so a label that was left untouched fails the comparison
        // below.
        label->setText(QStringLiteral("antes"));
        // Moves the focus away from the box first; otherwise the focus check after a refusal would
        // pass without the lookup doing anything.
        other->setFocus();
        const qsizetype shown = dialogs.shown().size();
        // The answer has to be queued before the call, because the message is shown and answered
        // while the lookup is still running.
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        bool browse = false;
        member(c.member).call(box, label, browse, {}, kTodos);
        // The flag is passed by reference. None of the texts here starts with a browse prefix, so
        // the lookup has to leave it false.
        EXPECT_FALSE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().size(), shown);
        } else {
            // ASSERT, not EXPECT: the checks below read the last dialog shown, which must exist
            // and belong to this case.
            ASSERT_EQ(dialogs.shown().size(), shown + 1);
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
            EXPECT_TRUE(box->hasFocus());
        }
    }
    // The message of the pages keeps its two blanks.
    EXPECT_EQ(member("PaginasLENDRA").missing, QStringLiteral("Página  Inexistente"));
    expectNoStrayDialogs();
}

// "\" searches and orders by the description, "/" by the code with the key
// as typed, the browse button by the code with no key whatever the box
// holds; the chosen row's code and description come back.
TEST_P(LendraTest, BrowseTheCodeTables)
{
    struct Case
    {
        const char *name;
        const char *member;
        QString typed; // "\" or "/" browses from a check; else the button
        // The key and the search field the window must open with; an empty key lists the whole
        // table.
        QString key, field;
        QStringList rows;
        // Index into the rows as listed, so the picked code also depends on the order: in the
        // first case index 1 is pump 12, not 13.
        int pick;
        QString box, label;
    };
    // "\ab" finds Aba and Abz whatever the case of the letters, ordered by description. "/12"
    // finds 12 and 123. The button with 005 in the box still lists both editions, because the box
    // is not used as a key.
    const Case cases[] = {
        {"pumps by description", "Bombas", QStringLiteral("\\ab"), QStringLiteral("ab"), QStringLiteral("Descrição"),
         {"13|Aba", "12|Abz"}, 1, QStringLiteral("12"), QStringLiteral("Abz")},
        {"pumps by code, the key not zero-filled", "Bombas", QStringLiteral("/12"), QStringLiteral("12"),
         QStringLiteral("Código"), {"12|Abz", "123|Longa"}, 0, QStringLiteral("12"), QStringLiteral("Abz")},
        {"editions by the button, the typed code no key", "EdicoesLENDRA", QStringLiteral("005"), {},
         QStringLiteral("Código"), {"00007|Sétima", "1234567|Especial"}, 0, QStringLiteral("00007"),
         QStringLiteral("Sétima")},
        {"colours, a lone backslash lists all", "CoresLENDRA", QStringLiteral("\\"), {}, QStringLiteral("Descrição"),
         {"00A|Letra", "007|Sete"}, 1, QStringLiteral("007"), QStringLiteral("Sete")},
        {"advertising products by code", "ProdutosPublicidade", QStringLiteral("/P"), QStringLiteral("P"),
         QStringLiteral("Código"), {"P01|Página inteira"}, 0, QStringLiteral("P01"),
         QStringLiteral("Página inteira")},
        {"subscription products by description", "ProdutosAssinaturas", QStringLiteral("\\re"), QStringLiteral("re"),
         QStringLiteral("Descrição"), {"A01|Revista"}, 0, QStringLiteral("A01"), QStringLiteral("Revista")},
        {"subscription products by the button", "ProdutosAssinaturas", QStringLiteral("x"), {},
         QStringLiteral("Código"), {"7|Jornal", "A01|Revista"}, 1, QStringLiteral("A01"), QStringLiteral("Revista")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        // The script runs during the call below and writes what it saw into seen, which therefore
        // has to outlive that call.
        dialogs.onDialog(scriptWindow(seen, c.pick));
        box->setText(c.typed);
        const bool prefixed = c.typed.startsWith(u'\\') || c.typed.startsWith(u'/');
        // With a prefix the flag starts false and the lookup itself has to raise it; without one
        // it starts true, as the browse button would pass it. Either way it must be true
        // afterwards.
        bool browse = !prefixed;
        member(c.member).call(box, label, browse, {}, kTodos);
        EXPECT_TRUE(browse);
        EXPECT_EQ(seen.key, c.key);
        EXPECT_EQ(seen.field, c.field);
        EXPECT_EQ(seen.fields, (QStringList{"Código", "Descrição"}));
        EXPECT_EQ(seen.shownHeaders(), (QStringList{"Código", "Descrição"}));
        EXPECT_EQ(seen.rows(), c.rows);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        // Asks the form for its focus child rather than the box for hasFocus(), since that answer
        // does not depend on the form being the active window again after the dialog closed.
        EXPECT_EQ(form->focusWidget(), box);
    }

    // The two-argument forms browse; a window closed without a choice empties
    // box and label, and the default applies.
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // Listed by hand because members() only holds the long argument lists. The captures are by
    // reference, which is fine as the calls are made inside this test.
    const std::function<void()> twoArguments[] = {
        [&] { p.Etiquetas_Assinaturas(box, label); }, [&] { p.Expedicao_Lendra(box, label); },
        [&] { p.Bombas(box, label); },                [&] { p.ResponsaveisLENDRA(box, label); },
        [&] { p.CoresLENDRA(box, label); },           [&] { p.ModulosLENDRA(box, label); },
        [&] { p.ColunasLENDRA(box, label); },         [&] { p.PaginasLENDRA(box, label); },
        [&] { p.EdicoesLENDRA(box, label); },         [&] { p.ProdutosPublicidade(box, label); },
        [&] { p.ProdutosAssinaturas(box, label); },   [&] { p.ContratosPublicidade(box, label); },
        [&] { p.ContratosAssinaturas(box, label); },
    };
    for (const auto &call : twoArguments) {
        Seen seen;
        // A pick of -1 closes the window without choosing a row.
        dialogs.onDialog(scriptWindow(seen, -1));
        box->setText(QStringLiteral("7"));
        label->setText(QStringLiteral("antes"));
        call();
        // The window did load rows before it was closed, so the empty box and label below come
        // from the closing and not from a lookup that gave up early.
        EXPECT_FALSE(seen.rows().isEmpty());
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_TRUE(label->text().isEmpty());
    }
    Seen closed;
    dialogs.onDialog(scriptWindow(closed, -1));
    bool browse = true;
    p.ModulosLENDRA(box, label, browse, {}, kTodos);
    EXPECT_TRUE(box->text().isEmpty());
    // Same closing as in the loop, but this form was given a default text, so the label shows it
    // instead of staying empty.
    EXPECT_EQ(label->text(), kTodos);
    expectNoStrayDialogs();
}

// The contract lists show five columns, the days as day-month-year, and
// offer the number and the description only; the chosen contract's number
// goes into the box, its description into the label.
TEST_P(LendraTest, ContractsListFiveColumns)
{
    // Holds no box or label text: both are cut from the picked row, so they cannot drift from the
    // list.
    struct Case
    {
        const char *member;
        QString typed;
        QString field;
        int pick;
        QStringList rows;
    };
    // A lone "/" lists everything by number, and "\contrato" matches both rows and orders them by
    // description. Index 1 is therefore contract 12 in the first case and contract 7 in the
    // second.
    const Case cases[] = {
        {"ContratosPublicidade", QStringLiteral("/"), QStringLiteral("Nº Contrato"), 1,
         {"0000000007|Contrato sete|A|01-01-2024|31-12-2024", "0000000012|Contrato doze|F|01-03-2023|29-02-2024"}},
        {"ContratosAssinaturas", QStringLiteral("\\contrato"), QStringLiteral("Descrição"), 1,
         {"0000000012|Contrato doze|F|01-03-2023|29-02-2024", "0000000007|Contrato sete|A|01-01-2024|31-12-2024"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.member);
        Seen seen;
        dialogs.onDialog(scriptWindow(seen, c.pick));
        box->setText(c.typed);
        bool browse = false;
        member(c.member).call(box, label, browse, {}, kTodos);
        EXPECT_EQ(seen.field, c.field);
        EXPECT_EQ(seen.fields, (QStringList{"Nº Contrato", "Descrição"}));
        // Five headers but only two search fields: situation and dates can be seen in the list,
        // not searched.
        EXPECT_EQ(seen.shownHeaders(), (QStringList{"Nº Contrato", "Descrição", "Situação", "Dt Inicial", "Dt Final"}));
        EXPECT_EQ(seen.rows(), c.rows);
        // The row is text joined by "|": section 0 of "0000000012|Contrato doze|F|..." is the
        // number and section 1 the description.
        EXPECT_EQ(box->text(), c.rows.at(c.pick).section(u'|', 0, 0));
        EXPECT_EQ(label->text(), c.rows.at(c.pick).section(u'|', 1, 1));
    }
    expectNoStrayDialogs();
}

// The caller's join narrows the subscription products' check and list; the
// caller's condition narrows the others', its value bound.
TEST_P(LendraTest, TheCallersJoinAndCondition)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // An inner join keeps only products that have a row in the joined table, which here is A01
    // alone.
    const QString join = QStringLiteral(" inner join LendraAssinaturasProdutos on "
                                        "LendraAssinaturasProdutos.ProdutoAss=LendraTabProdutosAss.ProdutoAss ");
    const QString missing = member("ProdutosAssinaturas").missing;

    // Product 7 is in the product table, as CheckPath shows, so this refusal can only come from
    // the join.
    dialogs.expectMessage(missing, MessageAnswer::Ok);
    box->setText(QStringLiteral("7"));
    bool browse = false;
    p.ProdutosAssinaturas(box, label, browse, {}, kTodos, join);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(label->text(), kTodos);

    box->setText(QStringLiteral("A01"));
    // The condition's "?" takes its value from the last argument. The value 1 is the contract
    // number A01 was inserted with, so join and condition together still let the code through.
    p.ProdutosAssinaturas(box, label, browse, QStringLiteral(" and LendraAssinaturasProdutos.NumContrato=?"), kTodos,
                          join, {1});
    EXPECT_EQ(box->text(), QStringLiteral("A01"));
    EXPECT_EQ(label->text(), QStringLiteral("Revista"));

    Seen seen;
    dialogs.onDialog(scriptWindow(seen, 0));
    browse = true;
    p.ProdutosAssinaturas(box, label, browse, {}, kTodos, join);
    // Without the join this list would also hold "7|Jornal".
    EXPECT_EQ(seen.rows(), QStringList{"A01|Revista"});

    // A condition with its value bound, on a contract lookup.
    const QString extra = QStringLiteral(" and Situacao=?");
    // Contract 7 exists but has situation A, so asking for F refuses it with the ordinary
    // not-found message.
    dialogs.expectMessage(member("ContratosPublicidade").missing, MessageAnswer::Ok);
    box->setText(QStringLiteral("7"));
    browse = false;
    p.ContratosPublicidade(box, label, browse, extra, kTodos, {QStringLiteral("F")});
    EXPECT_TRUE(box->text().isEmpty());
    // Contract 12 has situation F: the code is filled to ten characters and found under the same
    // condition.
    box->setText(QStringLiteral("12"));
    p.ContratosPublicidade(box, label, browse, extra, kTodos, {QStringLiteral("F")});
    EXPECT_EQ(box->text(), QStringLiteral("0000000012"));
    Seen narrowed;
    dialogs.onDialog(scriptWindow(narrowed, 0));
    browse = true;
    p.ContratosPublicidade(box, label, browse, extra, kTodos, {QStringLiteral("F")});
    EXPECT_EQ(narrowed.rows(), QStringList{"0000000012|Contrato doze|F|01-03-2023|29-02-2024"});
    // The same condition text served three calls and must not have been added to by any of them.
    EXPECT_EQ(extra, QStringLiteral(" and Situacao=?"));
    expectNoStrayDialogs();
}

// A check query that cannot run (its table gone, a faulty join) is reported
// through the error box, titled with the form's caption and the member, and
// the code is refused.
TEST_P(LendraTest, AFailingCheckRefusesTheCode)
{
    // breakIt damages the database before the call. Each case uses a table of its own, so a
    // dropped one does not disturb the cases after it.
    struct Case
    {
        const char *member;
        std::function<void()> breakIt;
        std::function<void(bool &)> call;
    };
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // The first two cases lose their table. The third needs no damage, because its join names a
    // table that does not exist.
    const Case cases[] = {
        {"Bombas", [this] { ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE TabBombas"))); },
         [&](bool &b) { p.Bombas(box, label, b, {}, kTodos); }},
        {"ContratosAssinaturas", [this] { ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE LendraAssinaturas"))); },
         [&](bool &b) { p.ContratosAssinaturas(box, label, b, {}, kTodos); }},
        {"ProdutosAssinaturas", [] {},
         [&](bool &b) {
             // The join condition holds for any row, so the unknown table is the one thing that
             // can make the query fail.
             p.ProdutosAssinaturas(box, label, b, {}, kTodos, QStringLiteral(" inner join SemTabela on 1=1 "));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.member);
        c.breakIt();
        QString title;
        // Stands in for the user: notes the title and hands back the dialog's current result
        // without pressing a button.
        dialogs.onDialog([&title](QDialog &d) {
            EXPECT_NE(qobject_cast<frmMsgINFORMA *>(&d), nullptr) << d.metaObject()->className();
            title = d.windowTitle();
            return d.result();
        });
        // Pump 7 was in its table until the drop, so the empty box below shows that a failed query
        // counts as a refusal and not as a match.
        box->setText(QStringLiteral("7"));
        label->setText(QStringLiteral("antes"));
        other->setFocus();
        bool browse = false;
        c.call(browse);
        // For the first case this reads "Movimentos em Navios -> Bombas".
        EXPECT_EQ(title, QStringLiteral("Movimentos em Navios -> ") + QString::fromLatin1(c.member));
        EXPECT_TRUE(box->text().isEmpty());
        EXPECT_EQ(label->text(), kTodos);
    }
    expectNoStrayDialogs();
}

// Hostile text in the box or as the search key stays a value: refused or
// listing nothing, every table as it was.
TEST_P(LendraTest, HostileValuesStayValues)
{
    // Row counts by table name, taken before the first hostile text and compared after the last
    // one.
    QMap<QString, int> before;
    for (const MemberRow &m : members())
        before[QString::fromLatin1(m.table)] = rows(QString::fromLatin1(m.table));
    for (const HostileInput &hostile : hostileInputs()) {
        SCOPED_TRACE(hostile.name);
        for (const MemberRow &m : members()) {
            SCOPED_TRACE(m.name);
            // Each hostile text is looked up once as a code with each member, and each time the
            // member's own not-found message has to follow.
            dialogs.expectMessage(m.missing, MessageAnswer::Ok);
            box->setText(hostile.text);
            bool browse = false;
            m.call(box, label, browse, {}, {});
            EXPECT_TRUE(box->text().isEmpty());
            Seen seen;
            dialogs.onDialog(scriptWindow(seen, -1));
            // The same text again behind a backslash, which turns the flag on and makes the text a
            // search key on the description.
            box->setText(u'\\' + hostile.text);
            m.call(box, label, browse, {}, {});
            EXPECT_TRUE(seen.rows().isEmpty());
        }
    }
    // Compared once at the end, so a change made by any of the inputs to any of the tables shows
    // up here.
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_EQ(rows(it.key()), it.value()) << it.key().toStdString();
    expectNoStrayDialogs();
}

// A TEST_P body runs only for the parameters its suite is instantiated with; this line supplies
// them.
WK_DB_ENGINES(LendraTest);

} // namespace
} // namespace wk
