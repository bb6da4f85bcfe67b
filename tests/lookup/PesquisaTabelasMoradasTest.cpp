// The postal-code lookup and the address lookups of clients and suppliers:
// in the search window and through the address books' pickers.
#include "LookupTestEnv.h"

#include "data/MoradasPicker.h"
#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"

#include <QComboBox>
#include <QPushButton>
#include <QSet>
#include <QTest>

namespace wk {
namespace {

// Expected label for code 000, the party's own address, in the two _LISTA members. The picker
// members show one of the two longer texts below instead, so a case must use the constant that
// fits its member.
const QString kFicha = QStringLiteral("Morada definida na Ficha");
const QString kFichaCliente = QStringLiteral("Morada definida na Ficha do Cliente");
const QString kFichaFornecedor = QStringLiteral("Morada definida na Ficha do Fornecedor");
// Passed as the default description in most calls. When it turns up in the label, the member has
// emptied the code box and fallen back on the default, rather than leaving the earlier text alone.
const QString kTodos = QStringLiteral("Todos");

// A member as the tests call it: owner (ignored by TabPostal), box, label,
// the caller's switch, condition and default description.
using Member = std::function<void(const QString &owner, QLineEdit *, QWidget *, bool &, const QString &,
                                  const QString &)>;

// Adapts five members with different parameter lists to one signature, so that the case tables can
// pick a member by a string. The last return serves each name not matched above it, "forPicker"
// included, so a new member needs its own branch before that point. Since p is itself a reference,
// the lambdas refer to the instance and stay usable after this function returns.
Member memberNamed(const QString &name)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    if (name == u"postal")
        return [&p](const QString &, QLineEdit *b, QWidget *l, bool &browse, const QString &extra,
                    const QString &def) { p.TabPostal(b, l, browse, extra, def); };
    if (name == u"cliLista")
        return [&p](const QString &o, QLineEdit *b, QWidget *l, bool &browse, const QString &extra,
                    const QString &def) { p.ClientesMoradas_LISTA(o, b, l, browse, extra, def); };
    if (name == u"forLista")
        return [&p](const QString &o, QLineEdit *b, QWidget *l, bool &browse, const QString &extra,
                    const QString &def) { p.FornecedoresMoradas_LISTA(o, b, l, browse, extra, def); };
    if (name == u"cliPicker")
        return [&p](const QString &o, QLineEdit *b, QWidget *l, bool &browse, const QString &extra,
                    const QString &def) { p.ClientesMoradas(o, b, l, browse, extra, def); };
    return [&p](const QString &o, QLineEdit *b, QWidget *l, bool &browse, const QString &extra,
                const QString &def) { p.FornecedoresMoradas(o, b, l, browse, extra, def); };
}

// Fixture holding three small address tables and a scripted dialog host; box, label, other and
// form come from the base class. The tests share no rows, because SetUp fills the tables anew for
// each one. That is why a test may drop a table.
class MoradasTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be checked here. Without the check the lines below would go on to use a database or
        // form that may not be there.
        if (IsSkipped() || HasFatalFailure())
            return;
        QList<TableSpec> tables;
        for (const TableSpec &t : LookupTables::entidades())
            if (t.name == u"ClientesMoradas" || t.name == u"ForneceMoradas" || t.name == u"TabPostal")
                tables << t;
        // Stops before any insert if one of the three names is no longer among the table
        // specifications; otherwise the failure would only show up later as an SQL error.
        ASSERT_EQ(tables.size(), 3);
        createTables(tables);
        // Code 002 exists for both clients with different descriptions, and 005 only for C2. A
        // lookup that ignored the owner would therefore show: C1 with 5 must be missing, and C2
        // with 2 must give "Segunda do C2".
        for (const QVariantList &row : QList<QVariantList>{{"C1", "001", "Rua A"},
                                                           {"C1", "002", "Rua B"},
                                                           {"C2", "005", "Outra do C2"},
                                                           {"C2", "002", "Segunda do C2"}})
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO ClientesMoradas (Cliente, Codigo, Descricao) VALUES (?, ?, ?)"), row));
        for (const QVariantList &row :
             QList<QVariantList>{{"F1", "001", "Armazém Norte"}, {"F2", "003", "Armazém Sul"}})
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO ForneceMoradas (Fornece, Codigo, Descricao) VALUES (?, ?, ?)"), row));
        // AB12 is stored twice, with two streets but the same description. The check can thus
        // expect "Lisboa" whichever row is read, while the search window must list both lines.
        for (const QVariantList &row : QList<QVariantList>{{"AB12", "Lisboa", "Rua Augusta"},
                                                           {"AB12", "Lisboa", "Rua do Ouro"},
                                                           {"4000", "Porto", "Rua das Flores"}})
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO TabPostal (Codigo, Descricao, Rua) VALUES (?, ?, ?)"), row));
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    void TearDown() override
    {
        // The pickers are set through static functions and so outlive the fixture. The ones
        // installed by the picker test capture that test's local variables by reference, and must
        // not remain callable once it has ended.
        MoradasPicker::setClientPicker({});
        MoradasPicker::setSupplierPicker({});
        LookupTestEnv::TearDown();
    }

    // Expected messages and window scripts are queued here before the call that needs them. The
    // pending counts then reveal a dialog that never appeared, and failures() is checked at the
    // end of each test.
    ScriptedDialogHost dialogs;
};

// Calls each member with the switch off, so the typed code is checked against the table. For
// example, "2" for client C1 is filled to "002" and brings "Rua B", whereas "5" belongs to C2
// only, so the box is emptied, the default is shown and a message appears.
TEST_P(MoradasTest, CheckPath)
{
    struct Case
    {
        const char *name;
        const char *member;
        QString owner, typed, box, label, message;
    };
    // Blank input is where the members differ. A blank box means 000 for the list members, but
    // simply empties the box for the pickers. A blank owner lifts the owner restriction in the
    // lists, while the picker members return at once and leave box and label as they were,
    // surrounding blanks included.
    const Case cases[] = {
        {"postal upper-cased", "postal", {}, QStringLiteral(" ab12 "), QStringLiteral("AB12"), QStringLiteral("Lisboa"), {}},
        {"postal never zero-filled", "postal", {}, QStringLiteral("12"), {}, kTodos,
         QStringLiteral("Código Postal Inexistente (12)")},
        {"postal message names the upper-cased code", "postal", {}, QStringLiteral("zz9"), {}, kTodos,
         QStringLiteral("Código Postal Inexistente (ZZ9)")},
        {"client list zero-filled", "cliLista", QStringLiteral("C1"), QStringLiteral("2"), QStringLiteral("002"),
         QStringLiteral("Rua B"), {}},
        {"client list other client's address", "cliLista", QStringLiteral("C1"), QStringLiteral("5"), {}, kTodos,
         QStringLiteral("Morada Inexistente")},
        {"client list blank owner checks every client", "cliLista", QStringLiteral("  "), QStringLiteral("5"),
         QStringLiteral("005"), QStringLiteral("Outra do C2"), {}},
        {"client list own address", "cliLista", QStringLiteral("C1"), QStringLiteral("0"), QStringLiteral("000"), kFicha, {}},
        {"supplier list", "forLista", QStringLiteral("F1"), QStringLiteral("1"), QStringLiteral("001"),
         QStringLiteral("Armazém Norte"), {}},
        {"supplier list other supplier's address", "forLista", QStringLiteral("F1"), QStringLiteral("3"), {}, kTodos,
         QStringLiteral("Morada Inexistente")},
        {"supplier list blank owner", "forLista", {}, QStringLiteral("3"), QStringLiteral("003"),
         QStringLiteral("Armazém Sul"), {}},
        {"supplier list blank box", "forLista", QStringLiteral("F1"), {}, QStringLiteral("000"), kFicha, {}},
        {"client picker stored address", "cliPicker", QStringLiteral("C2"), QStringLiteral("2"), QStringLiteral("002"),
         QStringLiteral("Segunda do C2"), {}},
        {"client picker own address", "cliPicker", QStringLiteral("C1"), QStringLiteral("00"), QStringLiteral("000"),
         kFichaCliente, {}},
        {"client picker missing", "cliPicker", QStringLiteral("C1"), QStringLiteral("7"), {}, kTodos,
         QStringLiteral("Morada Inexistente para este Cliente")},
        {"client picker blank box", "cliPicker", QStringLiteral("C1"), QStringLiteral("  "), {}, kTodos, {}},
        {"supplier picker own address", "forPicker", QStringLiteral("F1"), QStringLiteral("000"), QStringLiteral("000"),
         kFichaFornecedor, {}},
        {"supplier picker missing", "forPicker", QStringLiteral("F1"), QStringLiteral("3"), {}, kTodos,
         QStringLiteral("Morada Inexistente para este Fornecedor")},
        {"picker blank owner changes nothing", "cliPicker", QStringLiteral(" "), QStringLiteral(" 7 "),
         QStringLiteral(" 7 "), QStringLiteral("antes"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.typed);
        label->setText(QStringLiteral("antes"));
        // Moves the focus away from the code box, so that finding it there after a message proves
        // the member put it back.
        other->setFocus();
        // The host's record of shown dialogs grows over the whole loop, so each case compares
        // against the size before its own call.
        const qsizetype shown = dialogs.shown().size();
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        bool browse = false;
        memberNamed(QString::fromLatin1(c.member))(c.owner, box, label, browse, {}, kTodos);
        EXPECT_FALSE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().size(), shown);
        } else {
            // Fatal on purpose: without a new entry, last() would read the message of an earlier
            // case or an empty list.
            ASSERT_EQ(dialogs.shown().size(), shown + 1);
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
            EXPECT_EQ(form->focusWidget(), box);
        }
    }
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(MoradasTest, TheOwnAddressOfTheListsRunsNoQuery)
{
    // Without the tables any query would fail through the error box.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE ClientesMoradas")));
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE ForneceMoradas")));
    // The four spellings cover trimming, the blank box and zero-filling to three digits; each has
    // to end as "000".
    for (const QString &typed : {QString(), QStringLiteral("0"), QStringLiteral("00"), QStringLiteral(" 000 ")}) {
        SCOPED_TRACE(typed.toStdString());
        // The picker members are left out because a blank box does not stand for the own address
        // there. "C1" is no supplier in the test data, yet it serves for both members, as the
        // owner is not looked up for code 000.
        for (const char *member : {"cliLista", "forLista"}) {
            box->setText(typed);
            label->clear();
            bool browse = false;
            memberNamed(QString::fromLatin1(member))(QStringLiteral("C1"), box, label, browse, {}, kTodos);
            EXPECT_EQ(box->text(), QStringLiteral("000"));
            EXPECT_EQ(label->text(), kFicha);
        }
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(MoradasTest, BrowseInTheSearchWindow)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();

    // Postal codes: one line per street, the street searchable; the prefix
    // turns the caller's switch on.
    Seen postal;
    // The script has to be queued before the call, which returns only after the window is closed.
    // The number is the zero-based row to choose, and -1 closes the window without a choice.
    dialogs.onDialog(scriptWindow(postal, 1));
    // One backslash followed by "Lis": the prefix selects the description as the search field and
    // the rest becomes the key. Only the two Lisboa rows match, so 4000 stays out of the list.
    box->setText(QStringLiteral("\\Lis"));
    bool browse = false;
    p.TabPostal(box, label, browse);
    EXPECT_TRUE(browse);
    EXPECT_EQ(postal.key, QStringLiteral("Lis"));
    EXPECT_EQ(postal.field, QStringLiteral("Descrição"));
    EXPECT_EQ(postal.fields, (QStringList{"Código", "Descrição", "Rua"}));
    EXPECT_EQ(postal.headers.mid(0, 3), (QStringList{"Código", "Descrição", "Rua"}));
    EXPECT_EQ(postal.column(0), (QStringList{"AB12", "AB12"}));
    const QStringList streets = postal.column(2);
    // Compared as a set, since both rows have the same code and their order is not settled by it.
    // The chosen row does not matter for box and label either, as both rows hold AB12 and Lisboa.
    EXPECT_EQ(QSet<QString>(streets.begin(), streets.end()), (QSet<QString>{"Rua Augusta", "Rua do Ouro"}));
    EXPECT_EQ(box->text(), QStringLiteral("AB12"));
    EXPECT_EQ(label->text(), QStringLiteral("Lisboa"));

    // The browse button: an empty key on the code, the typed text ignored;
    // a cancel empties both and shows the default.
    Seen cancelled;
    dialogs.onDialog(scriptWindow(cancelled, -1));
    box->setText(QStringLiteral("4000"));
    p.TabPostal(box, label);
    browse = true;
    // Both calls record into the same variable, so the expectations below describe the second
    // window, the one opened with the switch already on and a default given.
    dialogs.onDialog(scriptWindow(cancelled, -1));
    p.TabPostal(box, label, browse, {}, kTodos);
    EXPECT_TRUE(cancelled.key.isEmpty());
    EXPECT_EQ(cancelled.field, QStringLiteral("Código"));
    EXPECT_EQ(cancelled.column(0), (QStringList{"4000", "AB12", "AB12"}));
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(label->text(), kTodos);

    // A client's addresses only, in code order; the own address is no row.
    Seen client;
    dialogs.onDialog(scriptWindow(client, 1));
    p.ClientesMoradas_LISTA(QStringLiteral("C1"), box, label);
    EXPECT_EQ(client.column(0), (QStringList{"001", "002"}));
    EXPECT_EQ(client.fields, (QStringList{"Código", "Descrição"}));
    EXPECT_EQ(box->text(), QStringLiteral("002"));
    EXPECT_EQ(label->text(), QStringLiteral("Rua B"));

    // A blank owner lists every supplier's addresses; "/" searches the code.
    Seen supplier;
    dialogs.onDialog(scriptWindow(supplier, -1));
    box->setText(QStringLiteral("/00"));
    browse = false;
    p.FornecedoresMoradas_LISTA(QString(), box, label, browse, {}, kTodos);
    EXPECT_TRUE(browse);
    EXPECT_EQ(supplier.key, QStringLiteral("00"));
    EXPECT_EQ(supplier.column(0), (QStringList{"001", "003"}));
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(label->text(), kTodos);

    // The caller's condition with its bound value narrows further.
    Seen narrowed;
    dialogs.onDialog(scriptWindow(narrowed, -1));
    browse = true;
    // The condition text starts with " and " because it is added to an existing condition, and its
    // value travels separately for the placeholder. Of the four rows only "Rua A" drops out. The
    // result is sorted before comparing, because code 002 occurs for two clients.
    p.ClientesMoradas_LISTA(QString(), box, label, browse, QStringLiteral(" and Descricao<>?"), {},
                            {QStringLiteral("Rua A")});
    QStringList descriptions = narrowed.column(1);
    descriptions.sort();
    EXPECT_EQ(descriptions, (QStringList{"Outra do C2", "Rua B", "Segunda do C2"}));
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(MoradasTest, ThePickerAnswersInPlaceOfTheWindowAndItsAnswerIsChecked)
{
    struct Asked
    {
        QString owner;
        // Starts as true so that the later expectation of false can only be met by a value the
        // lookup really passed to the picker.
        bool ficha = true;
        int times = 0;
    };
    Asked client, supplier;
    QString answer;
    // The callback records what it was asked and returns whatever answer holds at that moment, so
    // one installed picker serves all cases. The old count is read before the assignment replaces
    // the record.
    MoradasPicker::setClientPicker([&](const QString &codigo, bool ficha) {
        client = {codigo, ficha, client.times + 1};
        return answer;
    });
    MoradasPicker::setSupplierPicker([&](const QString &codigo, bool ficha) {
        supplier = {codigo, ficha, supplier.times + 1};
        return answer;
    });

    struct Case
    {
        const char *name;
        const char *member;
        QString owner, typed, answer, box, label, message;
    };
    // The picker's answer goes through the same check as typed text: "2" becomes "002" and is
    // looked up for the owner, "9" raises the missing message, and an empty answer empties the
    // box. What was typed before plays no part.
    const Case cases[] = {
        {"stored address", "cliPicker", QStringLiteral("C1"), {}, QStringLiteral("2"), QStringLiteral("002"),
         QStringLiteral("Rua B"), {}},
        {"own address", "cliPicker", QStringLiteral("C1"), QStringLiteral("005"), QStringLiteral("000"),
         QStringLiteral("000"), kFichaCliente, {}},
        {"closed without a choice", "cliPicker", QStringLiteral("C1"), QStringLiteral("001"), {}, {}, kTodos, {}},
        {"missing", "cliPicker", QStringLiteral("C1"), {}, QStringLiteral("9"), {}, kTodos,
         QStringLiteral("Morada Inexistente para este Cliente")},
        {"prefix: the key plays no part", "forPicker", QStringLiteral("F2"), QStringLiteral("\\Norte"),
         QStringLiteral("3"), QStringLiteral("003"), QStringLiteral("Armazém Sul"), {}},
        {"supplier own address", "forPicker", QStringLiteral("F2"), {}, QStringLiteral("000"), QStringLiteral("000"),
         kFichaFornecedor, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const bool isClient = QLatin1String(c.member) == u"cliPicker";
        const int before = (isClient ? client : supplier).times;
        answer = c.answer;
        box->setText(c.typed);
        label->setText(QStringLiteral("antes"));
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        // The browse switch defaults to true; a prefix turns a false one on.
        bool browse = c.typed.startsWith(u'\\') ? false : true;
        // The extra condition matches no row, yet stored addresses are still found. This pins down
        // that the caller's condition is not applied to the picker's answer.
        memberNamed(QString::fromLatin1(c.member))(c.owner, box, label, browse,
                                                   QStringLiteral(" and Codigo='nenhum' "), kTodos);
        EXPECT_TRUE(browse);
        const Asked &asked = isClient ? client : supplier;
        EXPECT_EQ(asked.times, before + 1);
        EXPECT_EQ(asked.owner, c.owner);
        EXPECT_FALSE(asked.ficha);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
    }

    // The two-argument form browses; a blank owner opens no picker.
    answer = QStringLiteral("1");
    PesquisaTabelas::instance().ClientesMoradas(QStringLiteral("C1"), box, label);
    EXPECT_EQ(label->text(), QStringLiteral("Rua A"));
    // The blank-owner call that follows must neither raise this count nor change the box, which
    // still holds the "001" of the call before.
    const int times = client.times;
    PesquisaTabelas::instance().ClientesMoradas(QStringLiteral("  "), box, label);
    EXPECT_EQ(client.times, times);
    EXPECT_EQ(box->text(), QStringLiteral("001"));

    // No picker installed: closed without a choice.
    MoradasPicker::setClientPicker({});
    EXPECT_TRUE(MoradasPicker::Cliente(QStringLiteral("C1")).isEmpty());
    PesquisaTabelas::instance().ClientesMoradas(QStringLiteral("C1"), box, label);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Sends values with quotes, LIKE wildcards, great length or non-Latin letters through each way in:
// code box, owner, bound value, search key and picker answer. Each must merely find nothing, and
// the row counts at the end must equal those of SetUp.
TEST_P(MoradasTest, HostileValuesStayValues)
{
    const QString hostiles[] = {QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                                QString(10000, u'x'), QStringLiteral("Ωμέγα")};
    const QString extra = QStringLiteral(" and Descricao<>?");
    const QString extraBefore = extra;
    PesquisaTabelas &p = PesquisaTabelas::instance();
    for (const QString &hostile : hostiles) {
        SCOPED_TRACE(hostile.left(20).toStdString());
        // In the code box.
        dialogs.expectMessage(QStringLiteral("Código Postal Inexistente (%1)").arg(hostile.toUpper()),
                              MessageAnswer::Ok);
        box->setText(hostile);
        bool browse = false;
        p.TabPostal(box, label, browse, extra, {}, {hostile});
        EXPECT_TRUE(box->text().isEmpty());

        // As the owner, in the check and the list.
        dialogs.expectMessage(QStringLiteral("Morada Inexistente"), MessageAnswer::Ok);
        box->setText(QStringLiteral("1"));
        browse = false;
        p.ClientesMoradas_LISTA(hostile, box, label, browse, extra, {}, {hostile});
        EXPECT_TRUE(box->text().isEmpty());
        // With this placeholder an empty list means that the window opened and showed no rows. For
        // the second window, which starts with the list already empty, the pending dialog count at
        // the end tells whether its script ran.
        QStringList listed{QStringLiteral("not run")};
        dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
            listed = column(w, 0);
            QTest::mouseClick(w.Cancelar, Qt::LeftButton);
        }));
        browse = true;
        p.FornecedoresMoradas_LISTA(hostile, box, label, browse);
        EXPECT_TRUE(listed.isEmpty());

        // As the window's key.
        dialogs.onDialog(window([&listed](WPesquisaNOVA &w) {
            listed = column(w, 0);
            QTest::mouseClick(w.Cancelar, Qt::LeftButton);
        }));
        box->setText(u'\\' + hostile);
        p.TabPostal(box, label);
        EXPECT_TRUE(listed.isEmpty());

        // As the picker's owner and answer.
        MoradasPicker::setClientPicker([hostile](const QString &, bool) { return hostile; });
        dialogs.expectMessage(QStringLiteral("Morada Inexistente para este Cliente"), MessageAnswer::Ok);
        p.ClientesMoradas(hostile, box, label);
        EXPECT_TRUE(box->text().isEmpty());
    }
    EXPECT_EQ(extra, extraBefore);
    EXPECT_EQ(rows("ClientesMoradas"), 4);
    EXPECT_EQ(rows("ForneceMoradas"), 2);
    EXPECT_EQ(rows("TabPostal"), 3);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// TEST_P only defines the tests; they need this instantiation to run at all.
WK_DB_ENGINES(MoradasTest);

} // namespace
} // namespace wk
