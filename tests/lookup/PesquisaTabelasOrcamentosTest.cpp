// The lookups of the budget module: simple, compound and set-price products,
// budgets with their series, and the autos of budgets.
#include "LookupTestEnv.h"

#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

#include <algorithm>

namespace wk {
namespace {

// Runs the budget module's lookups against tables that SetUp seeds, by a check of typed text and
// by a search window. Tables of cases hold the typed text and the expected widgets, and
// memberNamed turns a name in a table into a call, so one loop body serves lookups whose
// signatures differ. Expected messages and windows are scripted on the fixture's dialog host
// before the call that raises them. Each test ends with expectNoFailures, which checks that
// nothing scripted was left over.
const QString kTodos = QStringLiteral("Todos");

using Plain = void (PesquisaTabelas::*)(QLineEdit *, QWidget *, bool &, const QString &, const QString &,
                                         const QVariantList &);

// A member as the tests call it: code box, label, series box (ORC_Orcamentos
// only), the caller's switch, condition, default description and values.
using Member = std::function<void(QLineEdit *, QWidget *, QLineEdit *, bool &, const QString &, const QString &,
                                  const QVariantList &)>;

// Wraps the lookup behind a name in one common signature. "autos" has no branch: it is the
// pointer's starting value, so a name that matches no branch also runs ORC_Autos.
Member memberNamed(const QString &name)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    if (name == u"orcamentos")
        return [&p](QLineEdit *b, QWidget *l, QLineEdit *serie, bool &browse, const QString &extra,
                    const QString &def, const QVariantList &values) {
            p.ORC_Orcamentos(b, l, serie, browse, extra, def, values);
        };
    // The lookups are overloaded, with a form without the switch as well. Assigning to a Plain
    // picks the overload that takes the switch, condition, default and values.
    Plain member = &PesquisaTabelas::ORC_Autos;
    if (name == u"simples")
        member = &PesquisaTabelas::ORC_ProdutosSimples;
    else if (name == u"compostos")
        member = &PesquisaTabelas::ORC_ProdutosCompostos;
    else if (name == u"conjunto")
        member = &PesquisaTabelas::ORC_ProdutosConjunto;
    // The member pointer is captured by value because the local is gone once this function
    // returns. The series box is dropped here, since these lookups have no parameter for it.
    return [&p, member](QLineEdit *b, QWidget *l, QLineEdit *, bool &browse, const QString &extra,
                        const QString &def, const QVariantList &values) {
        (p.*member)(b, l, browse, extra, def, values);
    };
}

// Adds a series box and the budget tables to the common lookup form. The seeded duplicates are
// deliberate inputs for the distinct lists and for checks that match two rows.
class OrcamentosTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be tested again before the form and the database are used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The form's layout gives the box its parent, so the form deletes it and the raw pointer
        // is not freed here.
        serie = new QLineEdit(form.get());
        form->layout()->addWidget(serie);
        createTables(LookupTables::orcamentos());
        // Codes are stored at full width, so a typed "12" finds this row only after thirteen zeros
        // are put in front of it.
        insert("ORCTabPrecosSimples", "Codigo, Descricao", {{"000000000000012", "Tijolo"}});
        // One pair twice, one code with two descriptions.
        insert("OrcTabPrecosCompostos", "Codigo, Descricao",
               {{"000000000000007", "Parede"},
                {"000000000000007", "Parede"},
                {"000000000000008", "Laje"},
                {"000000000000008", "Laje armada"}});
        insert("OrcTabPrecosConjuntos", "Codigo, Descricao",
               {{"000000000000007", "Moradia tipo"}, {"000000000000007", "Moradia tipo"}});
        // Budget 123 stands in two series.
        insert("OrcOrcamentos", "OrcamentoNumero, OrcamentoSerie, OrcamentoDescricao, ClienteDescricao",
               {{"0000000123", "A", "Remodelação", "Câmara"},
                {"0000000123", "B", "Ampliação", "Estado"},
                {"0000000124", "A", "Cozinha", "Privado"}});
        // Auto 7 belongs to two budgets.
        insert("OrcOrcamentosAutos", "Auto, AutoDescricao", {{"0007", "Auto 7"}, {"0007", "Auto 7"}, {"0009", "Auto 9"}});
        // Activation is asynchronous, and keyboard focus reaches a widget only in an active
        // window. The tests move and read the focus, so they wait for it here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // A non-zero pending count means a scripted message or window was never raised. The joined
    // failure texts are printed so that the log says what went wrong.
    void expectNoFailures()
    {
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }

    QLineEdit *serie = nullptr;
    ScriptedDialogHost dialogs;
};

// Runs the lookups with the switch off, so the typed text is taken as a code. A hit fills box and
// label; a miss empties the box, writes the default description, shows one message and returns the
// focus.
TEST_P(OrcamentosTest, CheckPath)
{
    struct Case
    {
        const char *name;
        const char *member;
        QString typed, box, label;
        QString message; // the not-found message, empty for none
    };
    const Case cases[] = {
        {"simple-price product zero-filled to 15", "simples", QStringLiteral("12"), QStringLiteral("000000000000012"),
         QStringLiteral("Tijolo"), {}},
        {"simple-price product missing", "simples", QStringLiteral("13"), {}, kTodos,
         QStringLiteral("Produto de Preço Simples Inexistente")},
        {"compound-price product in two rows found", "compostos", QStringLiteral("7"),
         QStringLiteral("000000000000007"), QStringLiteral("Parede"), {}},
        {"compound-price product missing", "compostos", QStringLiteral("9"), {}, kTodos,
         QStringLiteral("Produto de Preço Composto Inexistente")},
        {"set-price product", "conjunto", QStringLiteral("7"), QStringLiteral("000000000000007"),
         QStringLiteral("Moradia tipo"), {}},
        {"set-price product missing", "conjunto", QStringLiteral("12"), {}, kTodos,
         QStringLiteral("Produto de Preço Conjunto Inexistente")},
        {"budget zero-filled to 10, the series box kept", "orcamentos", QStringLiteral(" 124 "),
         QStringLiteral("0000000124"), QStringLiteral("Cozinha"), {}},
        {"budget missing, the series box kept", "orcamentos", QStringLiteral("125"), {}, kTodos,
         QStringLiteral("Orçamento Inexistente ou não pode ser utiizador nesta opção!")},
        {"budget blank: the default, the series box kept", "orcamentos", QStringLiteral("  "), {}, kTodos, {}},
        {"auto zero-filled to 4 in two budgets", "autos", QStringLiteral("7"), QStringLiteral("0007"),
         QStringLiteral("Auto 7"), {}},
        {"auto missing", "autos", QStringLiteral("8"), {}, kTodos,
         QStringLiteral("Auto Inexistente ou não pertence a este Orçamento")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.typed);
        // No case expects this text, so a label that still holds it shows that the lookup did not
        // write there.
        label->setText(QStringLiteral("antes"));
        // No seeded budget has series S9. Budget 124 is in series A, so a check that wrote the
        // series would be noticed.
        serie->setText(QStringLiteral("S9"));
        // Focus is moved off the code box first, so that finding it there after a miss is the
        // lookup's doing.
        other->setFocus();
        const qsizetype shown = dialogs.shown().size();
        // The message is raised inside the call below, so its answer has to be queued before it.
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        bool browse = false;
        memberNamed(QString::fromLatin1(c.member))(box, label, serie, browse, {}, kTodos, {});
        EXPECT_FALSE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(serie->text(), QStringLiteral("S9"));
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().size(), shown);
        } else {
            // The list of shown messages grows over the loop, hence the comparison with the
            // earlier count. ASSERT stops the test before last() could read an empty list or an
            // older message.
            ASSERT_EQ(dialogs.shown().size(), shown + 1);
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
            EXPECT_EQ(form->focusWidget(), box);
        }
    }
    expectNoFailures();
}

// Unlike the check, a choice in the window also writes the series box, and closing the window
// clears it.
TEST_P(OrcamentosTest, BudgetsFillNumberSeriesAndDescriptionFromTheSearch)
{
    struct Case
    {
        const char *name;
        QString typed;
        int pick; // -1 closes without a choice
        QString key, field;
        QStringList numbers;
        QString box, serie, label;
    };
    // "\Coz" loses its prefix and becomes the key "Coz" on the description, which leaves budget
    // 124 of series A. With "\" alone the key is empty and the three budgets come ordered by
    // description: Ampliação (123), Cozinha (124), Remodelação (123), hence the number order
    // expected in the last case.
    const Case cases[] = {
        {"\"\\\" searches the budget's description", QStringLiteral("\\Coz"), 0, QStringLiteral("Coz"),
         QStringLiteral("Descrição do Orçamento"), {"0000000124"}, QStringLiteral("0000000124"), QStringLiteral("A"),
         QStringLiteral("Cozinha")},
        {"\"/\" searches the number, ordered by it", QStringLiteral("/0000000124"), 0, QStringLiteral("0000000124"),
         QStringLiteral("Nº Orçamento"), {"0000000124"}, QStringLiteral("0000000124"), QStringLiteral("A"),
         QStringLiteral("Cozinha")},
        {"closed: number, series and description empty, then the default", QStringLiteral("\\"), -1, {},
         QStringLiteral("Descrição do Orçamento"), {"0000000123", "0000000124", "0000000123"}, {}, {}, kTodos},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        // The script fills seen while the window is open, inside the lookup call, so seen is
        // declared first and outlives that call.
        dialogs.onDialog(scriptWindow(seen, c.pick));
        box->setText(c.typed);
        label->setText(QStringLiteral("antes"));
        serie->setText(QStringLiteral("S9"));
        // The switch is passed by reference: it goes in false and the prefix turns it true.
        bool browse = false;
        PesquisaTabelas::instance().ORC_Orcamentos(box, label, serie, browse, {}, kTodos);
        EXPECT_TRUE(browse);
        EXPECT_EQ(seen.key, c.key);
        EXPECT_EQ(seen.field, c.field);
        const QStringList fields{"Nº Orçamento", "Nº Série", "Descrição do Orçamento", "Descrição do Cliente"};
        EXPECT_EQ(seen.fields, fields);
        EXPECT_EQ(seen.headers.mid(0, 4), fields);
        EXPECT_EQ(seen.column(0), c.numbers);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(serie->text(), c.serie);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(form->focusWidget(), box);
    }
    expectNoFailures();
}

TEST_P(OrcamentosTest, DistinctPairsAreListedOnce)
{
    struct Case
    {
        const char *name;
        const char *member;
        QString typed;
        QString field;
        QStringList codes, descriptions; // descriptions sorted
    };
    // The compound table has four rows but three distinct pairs: 7 with Parede, 8 with Laje and 8
    // with Laje armada. Code 8 is therefore expected twice and code 7 once.
    const Case cases[] = {
        {"compound: one pair once, one code with two descriptions twice", "compostos", QStringLiteral("/"),
         QStringLiteral("Código"), {"000000000000007", "000000000000008", "000000000000008"},
         {"Laje", "Laje armada", "Parede"}},
        {"set-price products", "conjunto", QStringLiteral("\\Mor"), QStringLiteral("Descrição"), {"000000000000007"},
         {"Moradia tipo"}},
        {"autos by description", "autos", QStringLiteral("\\"), QStringLiteral("Descrição"), {"0007", "0009"},
         {"Auto 7", "Auto 9"}},
        {"simple-price products, the button", "simples", QStringLiteral("12"), QStringLiteral("Código"),
         {"000000000000012"}, {"Tijolo"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        dialogs.onDialog(scriptWindow(seen, 0));
        box->setText(c.typed);
        const bool prefixed = c.typed.startsWith(u'\\') || c.typed.startsWith(u'/');
        // Prefixed cases start with the switch off, so the prefix alone must open the window. The
        // unprefixed "12" starts with it on, as a browse button would.
        bool browse = !prefixed;
        memberNamed(QString::fromLatin1(c.member))(box, label, serie, browse, {}, {}, {});
        QStringList descriptions = seen.column(1);
        // The two rows of code 8 tie when the list is ordered by code, so their descriptions may
        // come in either order and are sorted before comparing.
        std::sort(descriptions.begin(), descriptions.end());
        EXPECT_EQ(seen.field, c.field);
        EXPECT_EQ(seen.column(0), c.codes);
        EXPECT_EQ(descriptions, c.descriptions);
        EXPECT_EQ(seen.headers.mid(0, 2), (QLatin1String(c.member) == u"autos" ? QStringList{"Auto", "Descrição"}
                                                                 : QStringList{"Código", "Descrição"}));
        EXPECT_EQ(box->text(), c.codes.first());
    }

    // The forms without the switch browse, whatever the box holds.
    PesquisaTabelas &p = PesquisaTabelas::instance();
    const std::function<void()> browsing[] = {
        [&] { p.ORC_ProdutosSimples(box, label); },  [&] { p.ORC_ProdutosCompostos(box, label); },
        [&] { p.ORC_ProdutosConjunto(box, label); }, [&] { p.ORC_Orcamentos(box, label, serie); },
        [&] { p.ORC_Autos(box, label); },
    };
    for (const auto &call : browsing) {
        Seen listed;
        dialogs.onDialog(scriptWindow(listed, -1));
        // The simple-price table holds just code 12, so a list that is not empty shows that this
        // "7" did not narrow it.
        box->setText(QStringLiteral("7"));
        call();
        EXPECT_FALSE(listed.column(0).isEmpty());
        EXPECT_TRUE(box->text().isEmpty());
    }
    expectNoFailures();
}

TEST_P(OrcamentosTest, TheCallersConditionRestrictsCheckAndListWithItsValuesBound)
{
    // The budgets of series B only: 123 is found as that series' budget,
    // 124 is refused, and only series B is listed.
    const QString extra = QStringLiteral(" and OrcamentoSerie=?");
    // One value for the one "?" in the condition. The condition starts with " and" because it
    // extends a where clause.
    const QVariantList values{QStringLiteral("B")};
    PesquisaTabelas &p = PesquisaTabelas::instance();
    box->setText(QStringLiteral("123"));
    serie->setText(QStringLiteral("B"));
    bool browse = false;
    // Budget 123 is "Remodelação" in series A and "Ampliação" in series B. The condition leaves
    // the second, so the label shows which row was read.
    p.ORC_Orcamentos(box, label, serie, browse, extra, {}, values);
    EXPECT_EQ(box->text(), QStringLiteral("0000000123"));
    EXPECT_EQ(label->text(), QStringLiteral("Ampliação"));
    dialogs.expectMessage(QStringLiteral("Orçamento Inexistente ou não pode ser utiizador nesta opção!"),
                          MessageAnswer::Ok);
    box->setText(QStringLiteral("124"));
    p.ORC_Orcamentos(box, label, serie, browse, extra, {}, values);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(serie->text(), QStringLiteral("B"));

    Seen listed;
    dialogs.onDialog(scriptWindow(listed, 0));
    browse = true;
    // Cleared so that the "B" expected below can come only from the row chosen in the window.
    serie->clear();
    p.ORC_Orcamentos(box, label, serie, browse, extra, {}, values);
    EXPECT_EQ(listed.column(1), QStringList{"B"});
    EXPECT_EQ(serie->text(), QStringLiteral("B"));
    EXPECT_EQ(label->text(), QStringLiteral("Ampliação"));
    EXPECT_EQ(extra, QStringLiteral(" and OrcamentoSerie=?"));
    expectNoFailures();
}

TEST_P(OrcamentosTest, HostileValuesStayValues)
{
    // A quote would end a quoted SQL literal, "%" and "_" are LIKE wildcards, the long text tests
    // length, and the Greek one lies outside Latin-1.
    const QString hostiles[] = {QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                                QString(10000, u'x'), QStringLiteral("Ωμέγα")};
    struct Row
    {
        const char *member;
        QString message;
        QString extra; // a caller's condition, its value the hostile text
    };
    // No seeded row equals a hostile text, so each "<>?" condition admits the whole table and the
    // empty list below is due to the window's key.
    const Row members[] = {
        {"simples", QStringLiteral("Produto de Preço Simples Inexistente"), QStringLiteral(" and Descricao<>?")},
        {"compostos", QStringLiteral("Produto de Preço Composto Inexistente"), QStringLiteral(" and Descricao<>?")},
        {"conjunto", QStringLiteral("Produto de Preço Conjunto Inexistente"), QStringLiteral(" and Descricao<>?")},
        {"orcamentos", QStringLiteral("Orçamento Inexistente ou não pode ser utiizador nesta opção!"),
         QStringLiteral(" and ClienteDescricao<>?")},
        {"autos", QStringLiteral("Auto Inexistente ou não pertence a este Orçamento"),
         QStringLiteral(" and AutoDescricao<>?")},
    };
    for (const QString &hostile : hostiles) {
        SCOPED_TRACE(hostile.left(20).toStdString());
        for (const auto &[member, message, extra] : members) {
            SCOPED_TRACE(member);
            // In the code box; a series box that holds it is left alone.
            dialogs.expectMessage(message, MessageAnswer::Ok);
            box->setText(hostile);
            serie->setText(hostile);
            bool browse = false;
            memberNamed(QString::fromLatin1(member))(box, label, serie, browse, {}, {}, {});
            EXPECT_TRUE(box->text().isEmpty());
            EXPECT_EQ(serie->text(), hostile);
            // As the window's key, and as the value of the caller's condition.
            QStringList listed{QStringLiteral("not run")};
            // listed starts with "not run", so finding it empty proves both that this handler ran
            // and that the window had no rows.
            dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
                listed = column(w, 0);
                QTest::mouseClick(w.Cancelar, Qt::LeftButton);
            }));
            box->setText(u'\\' + hostile);
            memberNamed(QString::fromLatin1(member))(box, label, serie, browse, extra, {}, {hostile});
            EXPECT_TRUE(listed.isEmpty());
        }
    }
    // The counts are those seeded in SetUp, so no hostile text added or removed rows. The first
    // pair names its type because the list's element type is deduced from it.
    for (const auto &[table, count] : {std::pair{"ORCTabPrecosSimples", 1}, {"OrcTabPrecosCompostos", 4},
                                       {"OrcTabPrecosConjuntos", 2}, {"OrcOrcamentos", 3}, {"OrcOrcamentosAutos", 3}})
        EXPECT_EQ(rows(table), count) << table;
    expectNoFailures();
}

// The tests are value-parameterised, so they run only once the suite is instantiated. A new
// fixture in this style needs its own line.
WK_DB_ENGINES(OrcamentosTest);

} // namespace
} // namespace wk
