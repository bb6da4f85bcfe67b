// The lookups of the stock tables: units, other units, warehouses, storage
// locations, lots of products and production lots.
#include "LookupTestEnv.h"

#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"
#include "startup/StartupTables.h"

#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace wk {
namespace {

// The default description handed to the lookups. The label shows it whenever no code is accepted:
// after a miss, after a blank box and after the window is cancelled.
const QString kTodos = QStringLiteral("Todos");

// A member as the tests call it: box (any text control), label, the
// caller's switch, condition and default description.
using Member = std::function<void(QWidget *, QWidget *, bool &, const QString &, const QString &)>;

// Turns a name from the case tables into a call with one common signature, so a single loop can
// drive lookups whose parameter lists differ. A name that matches no branch falls through to the
// last return, which is how "lotesProducao" gets there, so a new member needs its own branch above
// it.
Member memberNamed(const QString &name)
{
    // The lambdas below capture p by reference, which binds them to the instance and not to this
    // local name, so they can still be called after memberNamed has returned.
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // The cast yields null for a control that is not a QLineEdit. The branches that use it must
    // therefore be given line edits, and takesAnyControl tells CheckPath which members may also
    // get a combo box.
    const auto edit = [](QWidget *b) { return qobject_cast<QLineEdit *>(b); };
    if (name == u"unidades")
        return [&p, edit](QWidget *b, QWidget *l, bool &browse, const QString &extra, const QString &def) {
            p.Unidades(edit(b), l, browse, extra, def);
        };
    if (name == u"outUnidades")
        return [&p, edit](QWidget *b, QWidget *l, bool &browse, const QString &extra, const QString &def) {
            p.OutUnidades(edit(b), l, browse, extra, def);
        };
    if (name == u"armazens")
        return [&p](QWidget *b, QWidget *l, bool &browse, const QString &extra, const QString &def) {
            p.Armazens(b, l, browse, extra, def);
        };
    if (name == u"localizacoes")
        return [&p](QWidget *b, QWidget *l, bool &browse, const QString &extra, const QString &def) {
            p.Localizacoes(b, l, browse, extra, def);
        };
    if (name == u"lotesTabela")
        return [&p](QWidget *b, QWidget *l, bool &browse, const QString &extra, const QString &def) {
            p.LotesTabela(b, l, browse, extra, def);
        };
    return [&p, edit](QWidget *b, QWidget *l, bool &browse, const QString &extra, const QString &def) {
        p.Lotes_Producao(edit(b), l, browse, extra, def);
    };
}

// Must agree with memberNamed: the three names here are those whose branches pass the control on
// uncast. A name whose branch casts to QLineEdit would hand its lookup a null box once CheckPath
// tried the combo box.
bool takesAnyControl(const char *member)
{
    const QLatin1String name(member);
    return name == u"armazens" || name == u"localizacoes" || name == u"lotesTabela";
}

class StockTest : public LookupTestEnv
{
protected:
    // Creates the stock tables and a few rows chosen so that the cases can tell neighbouring
    // behaviours apart. The row counts are checked again at the end of HostileValuesStayValues, so
    // a row added here means a new number there.
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be looked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        QList<TableSpec> tables = LookupTables::stock();
        // Just Produtos is taken from the product tables. The production lots are searched by the
        // product's description, which lives there.
        for (const TableSpec &t : LookupTables::produtos())
            if (t.name == u"Produtos")
                tables << t;
        tables << StartupTables::armazens() << StartupTables::localizacao();
        createTables(tables);
        // Inserts rows with bound values. Its ASSERT leaves the lambda alone, not SetUp, but
        // GoogleTest does not run the test body after a fatal failure during SetUp.
        const auto insert = [this](const char *table, const char *columns, const QList<QVariantList> &rows) {
            // One placeholder per column, counted by the commas: "Codigo, Descricao" has one
            // comma, so n is 2 and the marks join to "?,?". Each row must hold as many values as
            // there are columns.
            const int n = int(QLatin1String(columns).count(u',')) + 1;
            QStringList marks;
            for (int i = 0; i < n; ++i)
                marks << QStringLiteral("?");
            for (const QVariantList &row : rows)
                ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                             .arg(QLatin1String(table), QLatin1String(columns), marks.join(u',')),
                                         row));
        };
        // UN exists here but not in OutUnidades, so typing it for the other units has to miss.
        // That shows the two lookups read different tables.
        insert("TabUnidades", "Codigo, Descricao", {{"kg", "Quilograma"}, {"UN", "Unidade"}});
        insert("OutUnidades", "Codigo, Descricao", {{"CX", "Caixa"}});
        // One code of three digits with leading zeros and one of four digits, so that both the
        // filling and the codes longer than the fill width are covered.
        insert("Armazens", "Codigo, Descricao", {{"007", "Central"}, {"1234", "Grande"}});
        insert("Localizacao", "Codigo, Descricao", {{"A1", "Corredor A"}, {"B2", "Corredor B"}});
        insert("Produtos", "Codigo, Descricao", {{"P1", "Pão"}, {"P2", "Bolo"}});
        const QDateTime made(QDate(2026, 3, 1), QTime(0, 0));
        const QDateTime expires(QDate(2026, 9, 30), QTime(0, 0));
        // Both products have a lot L1, so that code alone does not say which description is meant,
        // while L2 belongs to P2 only. The tests with a product condition depend on this overlap.
        insert("TabLotes", "Produto, Codigo, Descricao, DataFabrico, DataValidade",
               {{"P1", "L1", "Lote do pão", made, expires},
                {"P2", "L1", "Lote do bolo", made, expires},
                {"P2", "L2", "Outro bolo", made, expires}});
        insert("Lotes", "Lote, Produto", {{"0000000123", "P1"}, {"0000000124", "P2"}});
        // A widget gets the keyboard focus only while its window is active, so the tests wait for
        // the form before they move the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // The tests queue the message boxes and windows they expect here before calling a lookup,
    // because these are answered while the call is still running. Each test ends by checking that
    // no failures were recorded.
    ScriptedDialogHost dialogs;
};

// Runs the lookups with browse off, so the typed code is checked against the table. A hit writes
// the stored code and its description; a miss blanks the box, sets the default description and
// shows one message.
TEST_P(StockTest, CheckPath)
{
    struct Case
    {
        const char *name;
        const char *member;
        // typed goes into the box, while box and label are what must stand there afterwards. An
        // empty message means that no dialog may appear, which covers hits as well as the blank
        // box.
        QString typed, box, label, message;
    };
    // For example, "7" for a warehouse is filled to "007" and finds Central, "8" finds nothing,
    // and "1234" is left whole. Units are trimmed but not filled, so " kg " is found and "0kg" is
    // not. Typing "a1" for a location leaves the stored "A1" in the box.
    const Case cases[] = {
        {"unit as typed", "unidades", QStringLiteral(" kg "), QStringLiteral("kg"), QStringLiteral("Quilograma"), {}},
        {"unit never zero-filled", "unidades", QStringLiteral("0kg"), {}, kTodos, QStringLiteral("Unidade Inexistente")},
        {"other unit", "outUnidades", QStringLiteral("CX"), QStringLiteral("CX"), QStringLiteral("Caixa"), {}},
        {"other unit missing", "outUnidades", QStringLiteral("UN"), {}, kTodos,
         QStringLiteral("Outra Unidade Inexistente")},
        {"warehouse zero-filled", "armazens", QStringLiteral("7"), QStringLiteral("007"), QStringLiteral("Central"), {}},
        {"warehouse longer stays whole", "armazens", QStringLiteral("1234"), QStringLiteral("1234"),
         QStringLiteral("Grande"), {}},
        {"warehouse missing", "armazens", QStringLiteral("8"), {}, kTodos, QStringLiteral("Armazém Inexistente")},
        {"location", "localizacoes", QStringLiteral(" B2 "), QStringLiteral("B2"), QStringLiteral("Corredor B"), {}},
        {"location, the stored code wins", "localizacoes", QStringLiteral("a1"), QStringLiteral("A1"),
         QStringLiteral("Corredor A"), {}},
        {"location missing", "localizacoes", QStringLiteral("Z9"), {}, kTodos, QStringLiteral("Localização Inexistente")},
        {"lot of any product", "lotesTabela", QStringLiteral("L2"), QStringLiteral("L2"), QStringLiteral("Outro bolo"), {}},
        {"lot, the stored code wins", "lotesTabela", QStringLiteral("l2"), QStringLiteral("L2"),
         QStringLiteral("Outro bolo"), {}},
        {"lot missing", "lotesTabela", QStringLiteral("L9"), {}, kTodos, QStringLiteral("Lote Inexistente (Produtos)")},
        {"production lot zero-filled, label the product", "lotesProducao", QStringLiteral("123"),
         QStringLiteral("0000000123"), QStringLiteral("P1"), {}},
        {"production lot missing", "lotesProducao", QStringLiteral("9"), {}, kTodos,
         QStringLiteral("Lote Inexistente (Produção)")},
        {"blank box queries nothing", "armazens", QStringLiteral("  "), {}, kTodos, {}},
    };
    // Editable, so that it can hold typed text that is not among its items, as a line edit does.
    QComboBox combo(form.get());
    combo.setEditable(true);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QList<QWidget *> boxes{box};
        // The warehouse, location and product lot cases run twice, once on the line edit and once
        // on the combo box, with the same expected results.
        if (takesAnyControl(c.member))
            boxes << &combo;
        for (QWidget *codeBox : boxes) {
            SCOPED_TRACE(codeBox->metaObject()->className());
            // The text is set and read through the class's own helpers because codeBox may be
            // either kind of control.
            PesquisaTabelas::DefineTextoControlo(codeBox, c.typed);
            // A leftover text that no case expects, so a lookup that forgot to write the label
            // would be noticed.
            label->setText(QStringLiteral("antes"));
            other->setFocus();
            // shown() keeps growing over the cases, so each run compares with the count taken just
            // before its call.
            const qsizetype shown = dialogs.shown().size();
            if (!c.message.isEmpty())
                dialogs.expectMessage(c.message, MessageAnswer::Ok);
            bool browse = false;
            memberNamed(QString::fromLatin1(c.member))(codeBox, label, browse, {}, kTodos);
            EXPECT_FALSE(browse);
            EXPECT_EQ(PesquisaTabelas::TextoControlo(codeBox), c.box);
            EXPECT_EQ(label->text(), c.label);
            if (c.message.isEmpty()) {
                EXPECT_EQ(dialogs.shown().size(), shown);
            } else {
                // An ASSERT, because last() must not be called on an empty list if no message came
                // up.
                ASSERT_EQ(dialogs.shown().size(), shown + 1);
                EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
                EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
            }
        }
    }
    // Nothing left in the queue means that each expected message was really asked for.
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Checks the product condition together with a condition and bound values from the caller, first
// on a typed code and then in the search window. L1 with P1 gives "Lote do pão" and L1 with P2
// gives "Lote do bolo".
TEST_P(StockTest, LotsOfOneProductWithTheCallersOwnCondition)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // One caller variable for both products: each finds its own lot, and the
    // variable stays as it was.
    const QString extra = QStringLiteral(" and TabLotes.Descricao<>?");
    // The value for the "?" in extra. No lot is described as "nenhum", so the condition holds for
    // the three lots and the product alone decides the outcome.
    const QVariantList values{QStringLiteral("nenhum")};
    struct Case
    {
        const char *name;
        QString product, typed, box, label;
    };
    // L2 is refused for P1 because it belongs to P2. A product of spaces counts as none, so the
    // same L2 is then found.
    const Case cases[] = {
        {"product A", QStringLiteral("P1"), QStringLiteral("L1"), QStringLiteral("L1"), QStringLiteral("Lote do pão")},
        {"product B", QStringLiteral("P2"), QStringLiteral("L1"), QStringLiteral("L1"), QStringLiteral("Lote do bolo")},
        {"lot of another product", QStringLiteral("P1"), QStringLiteral("L2"), {}, kTodos},
        {"blank product: no condition", QStringLiteral("   "), QStringLiteral("L2"), QStringLiteral("L2"),
         QStringLiteral("Outro bolo")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // An empty expected box marks the case that must miss, and its message has to be queued
        // before the call.
        if (c.box.isEmpty())
            dialogs.expectMessage(QStringLiteral("Lote Inexistente (Produtos)"), MessageAnswer::Ok);
        box->setText(c.typed);
        bool browse = false;
        p.LotesTabela(box, label, browse, extra, kTodos, {}, {}, c.product, values);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
    }
    EXPECT_EQ(extra, QStringLiteral(" and TabLotes.Descricao<>?"));

    // The list of one product: the lot's code and description come back,
    // not the product; the dates are shown but not offered for search.
    QStringList fields, products, codes, made;
    // This runs inside the LotesTabela call below, so the captured lists are filled by the time
    // they are compared.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            fields << w.cmbCampos->itemText(i);
        products = column(w, 0);
        codes = column(w, 1);
        made = column(w, 3);
        // The first row is the current one, so one Down moves from L1 to L2. Picking the second
        // row shows that the selection is what comes back, and not simply the first match.
        QTest::keyClick(w.lvwTabela, Qt::Key_Down);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    // The slash turns the check into a search by code with "L" as the key. The call also sets
    // browse to true, though it was passed in as false.
    box->setText(QStringLiteral("/L"));
    bool browse = false;
    p.LotesTabela(box, label, browse, extra, kTodos, {}, {}, QStringLiteral("P2"), values);
    EXPECT_TRUE(browse);
    EXPECT_EQ(fields, (QStringList{"Produto", "Código", "Descrição"}));
    // Two rows, both of P2: the lot L1 of P1 matches the key as well but is held back by the
    // product condition.
    EXPECT_EQ(products, (QStringList{"P2", "P2"}));
    EXPECT_EQ(codes, (QStringList{"L1", "L2"}));
    EXPECT_EQ(made, (QStringList{"01-03-2026", "01-03-2026"}));
    EXPECT_EQ(box->text(), QStringLiteral("L2"));
    EXPECT_EQ(label->text(), QStringLiteral("Outro bolo"));

    // Closed without a choice: both blank, then the default.
    dialogs.onDialog(window([](WPesquisaNOVA &w) { QTest::mouseClick(w.Cancelar, Qt::LeftButton); }));
    // The box still holds L2 from the choice above, so finding it empty afterwards proves that
    // cancelling clears it.
    browse = true;
    p.LotesTabela(box, label, browse, {}, kTodos);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(label->text(), kTodos);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Checks how the search window opens. "\" starts a search by description and "/" one by code, with
// the rest of the text as the key. With browse set by the caller, the window opens on the code
// field with no key.
TEST_P(StockTest, BrowseFieldsOfEachMember)
{
    struct Case
    {
        const char *name;
        const char *member;
        QString typed; // the box's text; "\" or "/" browses from a check
        // What the window must show on opening: the text in its key box and the field chosen in
        // its list of fields.
        QString key, field;
        QStringList listed; // the first list column
        QString box, label; // after picking the first row
    };
    // "\Qui" opens on Descrição with the key "Qui" and lists kg alone. "XX" opened by the button
    // leaves the key empty. "\Bo" for production lots matches the product Bolo, so it lists lot
    // 0000000124 and the label receives P2, the product's code.
    const Case cases[] = {
        {"units by description", "unidades", QStringLiteral("\\Qui"), QStringLiteral("Qui"), QStringLiteral("Descrição"),
         {"kg"}, QStringLiteral("kg"), QStringLiteral("Quilograma")},
        {"other units, the button", "outUnidades", QStringLiteral("XX"), {}, QStringLiteral("Código"), {"CX"},
         QStringLiteral("CX"), QStringLiteral("Caixa")},
        {"warehouses by code", "armazens", QStringLiteral("/1"), QStringLiteral("1"), QStringLiteral("Código"),
         {"1234"}, QStringLiteral("1234"), QStringLiteral("Grande")},
        {"locations by description", "localizacoes", QStringLiteral("\\Corredor"), QStringLiteral("Corredor"),
         QStringLiteral("Descrição"), {"A1", "B2"}, QStringLiteral("A1"), QStringLiteral("Corredor A")},
        {"production lots by the product's description", "lotesProducao", QStringLiteral("\\Bo"), QStringLiteral("Bo"),
         QStringLiteral("Descrição do Produto Acabado"), {"0000000124"}, QStringLiteral("0000000124"),
         QStringLiteral("P2")},
        {"production lots by lot", "lotesProducao", QStringLiteral("/"), {}, QStringLiteral("Lote"),
         {"0000000123", "0000000124"}, QStringLiteral("0000000123"), QStringLiteral("P1")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString key, field;
        QStringList listed;
        dialogs.onDialog(window([&](WPesquisaNOVA &w) {
            key = w.txtChave->text();
            field = w.cmbCampos->currentText();
            listed = column(w, 0);
            // Selecting without moving first takes the row that is already current, the first of
            // the list.
            QTest::mouseClick(w.Selecionar, Qt::LeftButton);
        }));
        box->setText(c.typed);
        const bool prefixed = c.typed.startsWith(u'\\') || c.typed.startsWith(u'/');
        // A prefixed text starts with browse off and has to switch it on by itself; the other case
        // starts with it on. Both must end with it on.
        bool browse = !prefixed;
        memberNamed(QString::fromLatin1(c.member))(box, label, browse, {}, kTodos);
        EXPECT_TRUE(browse);
        EXPECT_EQ(key, c.key);
        EXPECT_EQ(field, c.field);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
    }

    // The two-argument forms browse.
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // These forms have no browse switch and go straight to the window, whatever the box holds.
    const std::function<void()> twoArguments[] = {
        [&] { p.Unidades(box, label); },     [&] { p.OutUnidades(box, label); },
        [&] { p.Armazens(box, label); },     [&] { p.Localizacoes(box, label); },
        [&] { p.LotesTabela(box, label); }, [&] { p.Lotes_Producao(box, label); },
    };
    for (const auto &call : twoArguments) {
        // Counts the openings, since a form that merely checked the text would open no window. For
        // the warehouses a check of "7" would have found 007 and left it in the box.
        int opened = 0;
        dialogs.onDialog(window([&opened](WPesquisaNOVA &w) {
            ++opened;
            QTest::mouseClick(w.Cancelar, Qt::LeftButton);
        }));
        box->setText(QStringLiteral("7"));
        call();
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(box->text().isEmpty());
    }
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Checks that a caller's join and the Distinct word reach both the list and the check of a typed
// code. Two locations joined to two units give four rows, which Distinct brings back to two.
TEST_P(StockTest, LocationsWithAJoinAndDistinct)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // Every location once per unit through the join; Distinct folds them.
    const QString join = QStringLiteral("Inner Join TabUnidades on TabUnidades.NumRegisto>0 ");
    struct Case
    {
        const char *name;
        QString distinct;
        QStringList listed;
    };
    const Case cases[] = {
        {"repeated by the join", {}, {"A1", "A1", "B2", "B2"}},
        {"distinct", QStringLiteral("Distinct"), {"A1", "B2"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList listed;
        dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
            listed = column(w, 0);
            QTest::mouseClick(w.Cancelar, Qt::LeftButton);
        }));
        bool browse = true;
        // The condition names a column of the joined table, so it is valid only if the join is in
        // the same query. No unit has the code "nenhuma", so no row is dropped.
        p.Localizacoes(box, label, browse, QStringLiteral(" and TabUnidades.Codigo<>?"), {}, join, c.distinct,
                       {QStringLiteral("nenhuma")});
        EXPECT_EQ(listed, c.listed);

        box->setText(QStringLiteral("A1"));
        browse = false;
        // Without Distinct the join yields A1 twice here, and the check must still settle on one
        // code and one description.
        p.Localizacoes(box, label, browse, {}, {}, join, c.distinct);
        EXPECT_EQ(box->text(), QStringLiteral("A1"));
        EXPECT_EQ(label->text(), QStringLiteral("Corredor A"));
    }
    bool browse = false;
    // The word is not free SQL. Text such as "Top 1" or "*," is refused with an exception, and
    // both lookups that take the argument are checked.
    EXPECT_THROW(p.Localizacoes(box, label, browse, {}, {}, {}, QStringLiteral("Top 1")), std::invalid_argument);
    EXPECT_THROW(p.LotesTabela(box, label, browse, {}, {}, {}, QStringLiteral("*,")), std::invalid_argument);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Checks that a connection passed by the caller is used for the typed code and for the list alike.
TEST_P(StockTest, WarehousesOnTheGivenConnection)
{
    auto own = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*own, 10));
    // With the shared connection closed, a query that still went through it could not return the
    // rows expected below.
    conn->close(); // connPrincipal is of no use now

    box->setText(QStringLiteral("7"));
    bool browse = false;
    PesquisaTabelas::instance().Armazens(box, label, browse, {}, {}, own);
    EXPECT_EQ(box->text(), QStringLiteral("007"));
    EXPECT_EQ(label->text(), QStringLiteral("Central"));

    QStringList listed;
    dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
        listed = column(w, 0);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    browse = true;
    PesquisaTabelas::instance().Armazens(box, label, browse, {}, {}, own);
    EXPECT_EQ(listed, (QStringList{"007", "1234"}));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Puts awkward texts through every place where a value enters a query: the code box, the window's
// key, the product and the caller's bound values. They must match nothing, raise no error and
// leave the tables as they were.
TEST_P(StockTest, HostileValuesStayValues)
{
    // The quote ends a string in SQL, "%" and "_" are wildcards in LIKE, and the last two try a
    // very long text and letters outside Latin.
    const QString hostiles[] = {QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                                QString(10000, u'x'), QStringLiteral("Ωμέγα")};
    const QString extra = QStringLiteral(" and Descricao<>?");
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // members and messages are read with the same index, so their order must match, and the loop
    // bound of 6 must follow their length.
    const char *members[] = {"unidades", "outUnidades", "armazens", "localizacoes", "lotesTabela", "lotesProducao"};
    const QString messages[] = {QStringLiteral("Unidade Inexistente"), QStringLiteral("Outra Unidade Inexistente"),
                                QStringLiteral("Armazém Inexistente"), QStringLiteral("Localização Inexistente"),
                                QStringLiteral("Lote Inexistente (Produtos)"),
                                QStringLiteral("Lote Inexistente (Produção)")};
    for (const QString &hostile : hostiles) {
        // Cut to 20 characters so that the text of 10000 does not flood a failure report.
        SCOPED_TRACE(hostile.left(20).toStdString());
        for (int m = 0; m < 6; ++m) {
            SCOPED_TRACE(members[m]);
            // In the code box.
            dialogs.expectMessage(messages[m], MessageAnswer::Ok);
            box->setText(hostile);
            bool browse = false;
            memberNamed(QString::fromLatin1(members[m]))(box, label, browse, {}, {});
            EXPECT_TRUE(box->text().isEmpty());
            // As the window's key.
            QStringList listed{QStringLiteral("not run")};
            dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
                listed = column(w, 0);
                QTest::mouseClick(w.Cancelar, Qt::LeftButton);
            }));
            box->setText(u'\\' + hostile);
            memberNamed(QString::fromLatin1(members[m]))(box, label, browse, {}, {});
            EXPECT_TRUE(listed.isEmpty());
        }
        // As the product, and as the value of the caller's condition.
        dialogs.expectMessage(QStringLiteral("Lote Inexistente (Produtos)"), MessageAnswer::Ok);
        // L1 exists for both products, so here it is the product value that makes the lookup miss.
        box->setText(QStringLiteral("L1"));
        bool browse = false;
        p.LotesTabela(box, label, browse, QStringLiteral(" and TabLotes.Descricao<>?"), {}, {}, {}, hostile,
                      {hostile});
        EXPECT_TRUE(box->text().isEmpty());
        dialogs.expectMessage(QStringLiteral("Unidade Inexistente"), MessageAnswer::Ok);
        box->setText(hostile);
        p.Unidades(box, label, browse, extra, {}, {hostile});
    }
    EXPECT_EQ(extra, QStringLiteral(" and Descricao<>?"));
    // The counts are those of the rows inserted in SetUp, so a statement that added or deleted a
    // row would show here.
    for (const auto &[table, count] : {std::pair{"TabUnidades", 2}, {"OutUnidades", 1}, {"Armazens", 2},
                                       {"Localizacao", 2}, {"TabLotes", 3}, {"Lotes", 2}, {"Produtos", 2}})
        EXPECT_EQ(rows(table), count) << table;
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

WK_DB_ENGINES(StockTest);

} // namespace
} // namespace wk
