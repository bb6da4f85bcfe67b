// The lookups of the linked products: the credit-management items of the
// company database, and the vehicle-maintenance database's clients,
// products, technicians and departments, each call on a connection of its own.
#include "ProdutosLigadosTestEnv.h"

#include "data/ListView.h"
#include "data/Orbo.h"
#include "platform/ProgramInfo.h"
#include "support/HostileInputs.h"

#include <QPushButton>

#include <algorithm>

namespace wk {
namespace {

const QString kTodos = QStringLiteral("Todos");
// The refusal text of the items, compared character by character, final full stop included.
const QString kItem = QStringLiteral("Item Inexistente ou não pode ser movimentado nesta opção.");
// Told when the company database has no row saying where the other database is.
const QString kSemLigacao = QStringLiteral("Não definiu a ligação ao WDorvex");

using Member = std::function<void(QWidget *box, LookupAlvo label, bool &browse, const QString &extra,
                                  const QString &def, const QVariantList &values)>;

// Gives the five lookups one signature so that a test can choose by name. The items take any
// description target as it is; the other four take a control, so controlo() unwraps it from the
// target.
Member memberNamed(const QString &name)
{
    // The returned lambdas capture this reference and so refer to the instance itself, which
    // outlives this function.
    PesquisaTabelas &p = PesquisaTabelas::instance();
    if (name == u"itens")
        return [&p](QWidget *b, LookupAlvo l, bool &browse, const QString &extra, const QString &def,
                    const QVariantList &values) { p.Itens_WPallix(b, l, browse, extra, def, values); };
    if (name == u"clientes")
        return [&p](QWidget *b, LookupAlvo l, bool &browse, const QString &extra, const QString &def,
                    const QVariantList &values) { p.Clientes_WDorvex(b, l.controlo(), browse, extra, def, values); };
    if (name == u"produtos")
        return [&p](QWidget *b, LookupAlvo l, bool &browse, const QString &extra, const QString &def,
                    const QVariantList &values) { p.Produtos_WDorvex(b, l.controlo(), browse, extra, def, values); };
    if (name == u"tecnicos")
        return [&p](QWidget *b, LookupAlvo l, bool &browse, const QString &extra, const QString &def,
                    const QVariantList &values) { p.Tecnicos_WDorvex(b, l.controlo(), browse, extra, def, values); };
    // Reached by every name not matched above; the tests use "depart" for it.
    return [&p](QWidget *b, LookupAlvo l, bool &browse, const QString &extra, const QString &def,
                const QVariantList &values) { p.Depart_WDorvex(b, l.controlo(), browse, extra, def, values); };
}

// Works on two databases: the items are in the company database behind db(), while clients,
// products, technicians and departments are in a second one that is reached through dorvo.
class LigadosTest : public ProdutosLigadosTestEnv
{
protected:
    void SetUp() override
    {
        ProdutosLigadosTestEnv::SetUp();
        // Returning from the base SetUp() does not stop this one, so a skip or a failure there has
        // to be noticed before any table is filled.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Both 00042 and 42 exist, so a typed 42 shows whether it was filled. The amounts are
        // chosen so that their order as numbers differs from their order as text.
        for (const QVariantList &row : QList<QVariantList>{{"00001", "Juros", "P", "1250.5"},
                                                           {"00002", "Grande", "C", "1000000"},
                                                           {"00003", "Taxa", "P", "312"},
                                                           {"00042", "Item 42", "C", "12.5"},
                                                           {"42", "Curto", "D", "9"}})
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO Pallix_TabItens (Codigo, Descricao, Tipo, Valor) VALUES (?, ?, ?, ?)"),
                {row.at(0), row.at(1), row.at(2), QVariant::fromValue(Money::fromText(row.at(3).toString()))}));
        company = unique("x");
        // The database name is the prefix followed by the company, and link() below is given the
        // same company, so the two have to agree.
        dorvo = &base(Orbo::kPrefixoBaseWDorvex + company, LookupTables::dorvo());
        // Stops on non-fatal failures as well, before the new database is written to.
        ASSERT_FALSE(HasFailure());
        Connection &c = dorvo->db();
        codes(c, QStringLiteral("TabClientes"), {{"0000000123", "Cliente 123"}, {"0000000124", "Cliente 124"}});
        codes(c, QStringLiteral("TabProdutos"), {{"000000000000007", "Produto 7"}});
        codes(c, QStringLiteral("TabTecnico"), {{"000007", "Técnico 7"}});
        // The same department number in both spellings under different names, so the label tells
        // which of the two rows was read.
        codes(c, QStringLiteral("TabDepart"), {{"000012", "Oficina"}, {"12", "Armazém"}});
        // Departments are zero-filled by default in these tests. This comes after the inserts
        // because it finishes with fecha(), and c is not used again.
        zeraDepart(1);
        link(company);
    }

    // The vehicle-maintenance database's own parameter; no row for an
    // invalid value.
    void zeraDepart(const QVariant &value)
    {
        // Uses a connection of its own under the administrator's login, apart from the one that
        // filled the tables.
        Connection c;
        ASSERT_TRUE(c.open(server(), dorvo->nome(), adminLogin(), adminPassword()));
        // Emptied first, so the table never holds more than the one row written below.
        ASSERT_TRUE(c.execute(QStringLiteral("DELETE FROM ParamGeral")));
        // An invalid QVariant means no row at all. A typed null is still valid and is written as a
        // row holding NULL, so the two cases stay distinct.
        if (value.isValid()) {
            ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO ParamGeral (ZeraDepart) VALUES (?)"), {value}));
        }
        c.close();
        dorvo->fecha();
    }

    // No connection to the vehicle-maintenance database stays open.
    void expectClosed() { EXPECT_EQ(dorvo->abertas(), 0); }

    // Kept for the tests that link the same company again with a blank server or a wrong password.
    QString company;
    // Set in SetUp() from a reference the base class hands out, so this class does not delete it.
    BaseProdutoTeste *dorvo = nullptr;
};

// Runs each lookup as when the box is left. The typed code is filled to its table's width and
// found, or refused with the member's message, and after each case the connection opened for it
// must be gone.
TEST_P(LigadosTest, CheckPath)
{
    struct Case
    {
        const char *name;
        const char *member;
        QString typed, box, label, message;
    };
    // The widths are 5 for items, 10 for clients, 15 for products, and 6 for technicians and, with
    // ZeraDepart at 1, for departments. So 42 gives 00042 although a row "42" exists too.
    const Case cases[] = {
        {"item zero-filled", "itens", QStringLiteral("42"), QStringLiteral("00042"), QStringLiteral("Item 42"), {}},
        {"item missing in its filled form", "itens", QStringLiteral("43"), {}, kTodos, kItem},
        {"client zero-filled to 10", "clientes", QStringLiteral(" 123 "), QStringLiteral("0000000123"),
         QStringLiteral("Cliente 123"), {}},
        {"client missing", "clientes", QStringLiteral("125"), {}, kTodos, QStringLiteral("Clientes Inexistente (WDorvex)")},
        {"product zero-filled to 15", "produtos", QStringLiteral("7"), QStringLiteral("000000000000007"),
         QStringLiteral("Produto 7"), {}},
        {"product missing", "produtos", QStringLiteral("8"), {}, kTodos, QStringLiteral("Produto Inexistente (WDorvex)")},
        {"technician zero-filled to 6", "tecnicos", QStringLiteral("7"), QStringLiteral("000007"),
         QStringLiteral("Técnico 7"), {}},
        {"technician missing", "tecnicos", QStringLiteral("8"), {}, kTodos,
         QStringLiteral("Técnico Inexistente (WDorvex)")},
        {"department filled with ZeraDepart 1", "depart", QStringLiteral("12"), QStringLiteral("000012"),
         QStringLiteral("Oficina"), {}},
        {"department missing", "depart", QStringLiteral("13"), {}, kTodos,
         QStringLiteral("Departamento Inexistente (WDorvex)")},
        {"blank box queries nothing", "clientes", QStringLiteral(" "), {}, kTodos, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.typed);
        // A start value that no case expects, so a label the lookup never wrote to is noticed.
        label->setText(QStringLiteral("antes"));
        const qsizetype shown = dialogs.shown().size();
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        bool browse = false;
        memberNamed(QString::fromLatin1(c.member))(box, label, browse, {}, kTodos, {});
        EXPECT_FALSE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        // Exactly one message after a refusal and none after a hit or a blank box. ASSERT, because
        // the next lines read the last message.
        ASSERT_EQ(dialogs.shown().size(), shown + (c.message.isEmpty() ? 0 : 1));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
        }
        // Checked inside the loop, so a connection left open is reported with the case that left
        // it, refusals included.
        expectClosed();
    }
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// The parameter is read from the vehicle-maintenance database. Only the value 1 turns 12 into
// 000012; with 0, 2, NULL or no row the code is looked up as typed.
TEST_P(LigadosTest, DepartmentsAreFilledOnlyWhenZeraDepartIsOne)
{
    struct Case
    {
        const char *name;
        QVariant zera; // invalid: no row
        QString box, label;
    };
    const Case cases[] = {
        {"1", 1, QStringLiteral("000012"), QStringLiteral("Oficina")},
        {"0", 0, QStringLiteral("12"), QStringLiteral("Armazém")},
        {"Null", QVariant(QMetaType::fromType<int>()), QStringLiteral("12"), QStringLiteral("Armazém")},
        {"2", 2, QStringLiteral("12"), QStringLiteral("Armazém")},
        {"no row", QVariant(), QStringLiteral("12"), QStringLiteral("Armazém")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Changed between calls without linking again, so the lookup must read the setting anew
        // each time: a remembered 1 would fail the second case.
        zeraDepart(c.zera);
        box->setText(QStringLiteral("12"));
        bool browse = false;
        PesquisaTabelas::instance().Depart_WDorvex(box, label, browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        expectClosed();
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// The description may go to a label, a text box or a variable. Each is written on a hit and
// emptied on a refusal or a closed window, unless a default is given.
TEST_P(LigadosTest, ItemsTakeAnyDescriptionTarget)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    bool browse = false;
    // A text box.
    box->setText(QStringLiteral("1"));
    // Here the description goes to a line edit: 1 is filled to 00001, whose description is
    // "Juros".
    p.Itens_WPallix(box, other, browse);
    EXPECT_EQ(other->text(), QStringLiteral("Juros"));
    dialogs.expectMessage(kItem, MessageAnswer::Ok);
    box->setText(QStringLiteral("9"));
    p.Itens_WPallix(box, other, browse);
    // No default was passed, so the refusal clears the "Juros" left by the previous call.
    EXPECT_EQ(other->text(), QString());
    box->clear();
    // A blank box is not an error: no message is queued, and the default goes to the text box as
    // it would to a label.
    p.Itens_WPallix(box, other, browse, {}, kTodos);
    EXPECT_EQ(other->text(), kTodos);

    // A variable, from the search window.
    QVariant description;
    // value(0) gives a null item instead of reading past the end when nothing matches, so a
    // missing row shows up in the checks below.
    dialogs.onDialog(window([](WPesquisaNOVA &w) {
        w.lvwTabela->setCurrentItem(w.lvwTabela->findItems(QStringLiteral("00003"), Qt::MatchExactly).value(0));
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    // The two-argument form opens the window at once. The variable is passed by address because
    // the lookup writes the description into it.
    p.Itens_WPallix(box, &description);
    EXPECT_EQ(box->text(), QStringLiteral("00003"));
    EXPECT_EQ(description.toString(), QStringLiteral("Taxa"));
    dialogs.onDialog(window([](WPesquisaNOVA &w) { QTest::mouseClick(w.Cancelar, Qt::LeftButton); }));
    // The variable still holds "Taxa" here, so its empty value afterwards shows that cancelling
    // clears it.
    p.Itens_WPallix(box, &description);
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(description.toString(), QString());
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// The value column has two natures: it is shown and searched as plain text but sorted as a number.
// Everything is collected while the window is open and compared after it has closed.
TEST_P(LigadosTest, ItemsListTheirValueAsPlainTextSortedAndSearchedAsAnAmount)
{
    QStringList fields, headers, values, byAmount, byText12, byText9;
    bool rightAligned = false;
    // Runs inside the Itens_WPallix call below. It copies texts into the outer lists, because the
    // window's widgets are not to be used once it has closed.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            fields << w.cmbCampos->itemText(i);
        for (int c = 0; c < 4; ++c)
            headers << w.lvwTabela->headerItem()->text(c);
        values = column(w, 3);
        rightAligned = (ListView::alignment(w.lvwTabela, 3) & Qt::AlignRight) != 0;
        // The sort direction alternates program-wide: read it from the mark.
        w.lvwTabela_ColumnClick(3);
        // The codes in the order the click left them, turned round below if the header is not
        // marked ascending, so the comparison holds for either direction.
        byAmount = column(w, 0);
        if (!ListView::headerText(w.lvwTabela, 3).endsWith(QStringLiteral("(Asc.)")))
            std::reverse(byAmount.begin(), byAmount.end());
        // A key on "Valor" searches the text the list shows.
        w.cmbCampos->setCurrentIndex(3);
        // The key matches from the start of the text: 12 finds 1250.5 and 12.5 but not 312, which
        // only ends in it.
        w.txtChave->setText(QStringLiteral("12"));
        QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
        byText12 = column(w, 0);
        byText12.sort(); // the rows found; their order follows the list's last sort
        w.txtChave->setText(QStringLiteral("9"));
        QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
        byText9 = column(w, 0);
        // The search for 9 left a single row, so pressing the button without clicking a row picks
        // item 42.
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    // A slash with nothing after it opens the window by code with no key, so all five items are
    // listed.
    box->setText(QStringLiteral("/"));
    bool browse = false;
    PesquisaTabelas::instance().Itens_WPallix(box, label, browse);
    EXPECT_EQ(fields, (QStringList{"Código", "Descrição", "Tipo Mov.", "Valor"}));
    // The last column is headed "Valor-Percentagem" but offered as the search field "Valor", so
    // headers and fields are compared separately.
    EXPECT_EQ(headers, (QStringList{"Código", "Descrição", "Tipo Mov.", "Valor-Percentagem"}));
    // In code order, with neither padded decimals nor thousands separators: 12.5 stays 12.5 and a
    // million has no grouping.
    EXPECT_EQ(values, (QStringList{"1250.5", "1000000", "312", "12.5", "9"}));
    EXPECT_TRUE(rightAligned);
    // Ascending by amount: 9, 12.5, 312, 1250.5, 1000000. Sorted as text, 1000000 would come first
    // and 9 last.
    EXPECT_EQ(byAmount, (QStringList{"42", "00042", "00003", "00001", "00002"}));
    EXPECT_EQ(byText12, (QStringList{"00001", "00042"}));
    EXPECT_EQ(byText9, QStringList{"42"});
    // The chosen code comes back as stored; it is not filled to 00042, which is another item.
    EXPECT_EQ(box->text(), QStringLiteral("42"));
    EXPECT_EQ(label->text(), QStringLiteral("Curto"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(LigadosTest, WDorvexBrowsesItsOwnDatabaseUnderTheCallersCondition)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // The "?" is bound to the name below, so the condition leaves only client 124 of the two.
    const QString extra = QStringLiteral(" and Descricao<>?");
    const QVariantList values{QStringLiteral("Cliente 123")};
    QStringList clients;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        clients = column(w, 0);
        // No row is clicked first; the button takes the only one listed.
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    bool browse = true;
    p.Clientes_WDorvex(box, label, browse, extra, {}, values);
    EXPECT_EQ(clients, QStringList{"0000000124"});
    EXPECT_EQ(box->text(), QStringLiteral("0000000124"));
    EXPECT_EQ(label->text(), QStringLiteral("Cliente 124"));
    expectClosed();

    // Client 123 exists, and CheckPath finds it, but the condition excludes it, so the check
    // refuses it as unknown.
    dialogs.expectMessage(QStringLiteral("Clientes Inexistente (WDorvex)"), MessageAnswer::Ok);
    box->setText(QStringLiteral("123"));
    browse = false;
    p.Clientes_WDorvex(box, label, browse, extra, {}, values);
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(extra, QStringLiteral(" and Descricao<>?"));
    expectClosed();

    // A closed window empties box and label; the department's list.
    QStringList departments;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        // Column 1 is the description. The list is in code order, so 000012 "Oficina" comes before
        // 12 "Armazém".
        departments = column(w, 1);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("12"));
    p.Depart_WDorvex(box, label);
    EXPECT_EQ(departments, (QStringList{"Oficina", "Armazém"}));
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(label->text(), QString());
    expectClosed();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Without a usable link the lookup still runs to its end: the opener reports what it has to, the
// query then fails in an error box of its own, and the code is refused or the list stays empty.
TEST_P(LigadosTest, ALinkThatDidNotOpenIsToldAndTheCodeRefused)
{
    struct Case
    {
        const char *name;
        // Run at the start of each case to bring the link row into the state being tested.
        std::function<void()> settings;
        QString message;      // the opener's message
        bool openerErrorBox;  // the opener's box of a failed open
    };
    // The three cases differ in what the opener says: a message when there is no row, nothing when
    // the server is blank, and an error box when the password is refused.
    const Case cases[] = {
        {"no link row", [this] { ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM WDorvex"))); }, kSemLigacao,
         false},
        {"blank server: not linked", [this] { link(company, QStringLiteral(" ")); }, {}, false},
        {"refused password", [this] { link(company, {}, QStringLiteral("errada")); }, {}, true},
    };
    const QString openTitle = QStringLiteral("Ligação à Base de Dados (") + server() + QStringLiteral(") -> Abrir Ligação");
    // The same tables in the company database: a lookup that fell back to
    // connPrincipal would find these rows.
    createTables({LookupTables::codeTable(QStringLiteral("TabDepart")), LookupTables::codeTable(QStringLiteral("TabClientes"))});
    // The code is typed as 12 below, so a lookup in the wrong database would put "Da empresa" in
    // the label instead of the default.
    codes(db(), QStringLiteral("TabDepart"), {{"12", "Da empresa"}});
    // Begins with "Cli", the key used for browsing below, so a list read from the company database
    // would not be empty.
    codes(db(), QStringLiteral("TabClientes"), {{"0000000001", "Cliente da empresa"}});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.settings();
        // Check: the opener's word, then the check that cannot run, refused.
        ErrorBox opener, check;
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        if (c.openerErrorBox)
            dialogs.onDialog(errorBox(&opener));
        // Queued after the opener's box, in the order in which the two appear: first the failed
        // open, then the check that could not run.
        dialogs.onDialog(errorBox(&check));
        box->setText(QStringLiteral("12"));
        label->setText(QStringLiteral("antes"));
        bool browse = false;
        PesquisaTabelas::instance().Depart_WDorvex(box, label, browse, {}, kTodos);
        if (c.openerErrorBox) {
            EXPECT_EQ(opener.title, openTitle);
        }
        EXPECT_EQ(check.title, QStringLiteral("Movimentos em Navios -> Depart_WDorvex"));
        EXPECT_EQ(box->text(), QString());
        EXPECT_EQ(label->text(), kTodos);
        expectClosed();

        // Browse: the opener's word, the window's own error box over an
        // empty list, and closing it empties box and label.
        ErrorBox list;
        // Starts at -1, so the 0 expected below can only have been written by the window's script.
        int listed = -1;
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        // The title of this box was already compared during the check, so it is only answered
        // here.
        if (c.openerErrorBox)
            dialogs.onDialog(errorBox(nullptr));
        // The list's error box is queued ahead of the window, because it comes up while the rows
        // are being loaded.
        dialogs.onDialog(errorBox(&list));
        dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
            listed = w.lvwTabela->topLevelItemCount();
            QTest::mouseClick(w.Cancelar, Qt::LeftButton);
        }));
        box->setText(QStringLiteral("\\Cli"));
        PesquisaTabelas::instance().Clientes_WDorvex(box, label, browse, {}, kTodos);
        EXPECT_EQ(list.title, QStringLiteral("Pesquisa de Registos -> Carregar Grelha"));
        EXPECT_EQ(listed, 0);
        EXPECT_EQ(box->text(), QString());
        EXPECT_EQ(label->text(), kTodos);
        expectClosed();
        // Counted inside the loop, so an answer left over from one case cannot be used up by the
        // next.
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_EQ(dialogs.pendingMessages(), 0);
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Each text is tried as a code and then as a search key on each field offered. It must match
// nothing, and the row counts of both databases must be unchanged afterwards.
TEST_P(LigadosTest, HostileInputIsOnlyEverAValue)
{
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        // One lookup from each database: the items in the company's, the clients in the linked
        // one.
        for (const char *member : {"itens", "clientes"}) {
            SCOPED_TRACE(member);
            // Queued without a text, since the two lookups refuse with different messages.
            dialogs.expectMessage(MessageAnswer::Ok);
            box->setText(input.text);
            bool browse = false;
            memberNamed(QString::fromLatin1(member))(box, label, browse, {}, {}, {});
            EXPECT_EQ(box->text(), QString());
            int listed = -1;
            dialogs.onDialog(window([&](WPesquisaNOVA &w) {
                // Begins with the rows of the opening search and adds those of every further one,
                // so a single hit on any field makes the total differ from 0.
                listed = w.lvwTabela->topLevelItemCount();
                // Every offered field in turn, the value's too.
                for (int f = 0; f < w.cmbCampos->count(); ++f) {
                    // Only the field changes; the key box still holds the hostile text the window
                    // was opened with.
                    w.cmbCampos->setCurrentIndex(f);
                    QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
                    listed += w.lvwTabela->topLevelItemCount();
                }
                QTest::mouseClick(w.Cancelar, Qt::LeftButton);
            }));
            box->setText(QStringLiteral("/") + input.text);
            memberNamed(QString::fromLatin1(member))(box, label, browse, {}, {}, {});
            EXPECT_EQ(listed, 0);
        }
    }
    // The five items inserted in SetUp().
    EXPECT_EQ(rows(QStringLiteral("Pallix_TabItens")), 5);
    // db() is the company database, so counting the clients needs a connection to the other one.
    Connection check;
    ASSERT_TRUE(check.open(server(), dorvo->nome(), adminLogin(), adminPassword()));
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT COUNT(*) FROM TabClientes")).toInt(), 2);
    // Closed before expectClosed() so that the test's own connection cannot be taken for one a
    // lookup left open.
    check.close();
    expectClosed();
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

WK_DB_ENGINES(LigadosTest);

} // namespace
} // namespace wk
