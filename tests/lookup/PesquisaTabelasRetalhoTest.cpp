// The lookups of the subscriptions and advertising types, the loyalty cards
// and bonuses, and the point of sale, on both engines.
#include "LookupTestEnv.h"

#include "lookup/LookupTables.h"
#include "platform/Money.h"
#include "platform/ProgramInfo.h"
#include "support/HostileInputs.h"

#include <QComboBox>
#include <QDateTime>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

// The default handed to the members. It must reach the label when the box is blank, when the check
// finds nothing, or when the window closes with no choice and the result is blank.
const QString kTodos = QStringLiteral("Todos");

// A member as the tests call it. MovBonus, whose bonus takes the label's
// place, shows its bonus in the label (Money as plain text).
using Member = std::function<void(QLineEdit *, QLabel *, bool &, const QString &, const QString &,
                                  const QVariantList &)>;

// Money goes through its own toString and anything else through QVariant's. A default text that
// has replaced the bonus can therefore be compared as a label like the other members' results, and
// 12.3456 reads "12.3456" with no rounding.
QString bonusText(const QVariant &bonus)
{
    return bonus.metaType() == QMetaType::fromType<Money>() ? bonus.value<Money>().toString() : bonus.toString();
}

// Ties the name used in the case tables to a uniform call, so that one loop can drive members
// whose real signatures differ. The message is kept here for the tests that visit the members in
// turn and expect a refusal.
struct MemberRow
{
    const char *name;
    Member call;
    QString missing; // the not-found message
};

// The table is built once, on first use, and lives to the end of the program, so references to its
// rows stay valid. A new member with a row here is also run by the hostile input test, which walks
// the whole list.
const QList<MemberRow> &members()
{
    static const QList<MemberRow> rows = [] {
        using L = QLineEdit *;
        using W = QLabel *;
        using S = const QString &;
        using P = const QVariantList &;
        // Fetches the instance when a member is called, not when the table is built. The lambda
        // captures nothing and is copied into each entry, so no entry refers to a local of this
        // initializer.
        const auto p = [] { return &PesquisaTabelas::instance(); };
        return QList<MemberRow>{
            {"TiposContratos_Assinaturas",
             [p](L b, W l, bool &m, S e, S d, P v) { p()->TiposContratos_Assinaturas(b, l, m, e, d, v); },
             QStringLiteral("Tipo de Contratos de Assinatura Inexistente")},
            {"TiposContratos_Publicidade",
             [p](L b, W l, bool &m, S e, S d, P v) { p()->TiposContratos_Publicidade(b, l, m, e, d, v); },
             QStringLiteral("Tipo de Contrato de Publicidade Inexistente")},
            {"TiposReclamacoes_Assinaturas",
             [p](L b, W l, bool &m, S e, S d, P v) { p()->TiposReclamacoes_Assinaturas(b, l, m, e, d, v); },
             QStringLiteral("Tipo de Reclamação Inexistente")},
            {"TiposCartoes", [p](L b, W l, bool &m, S e, S d, P v) { p()->TiposCartoes(b, l, m, e, d, v); },
             QStringLiteral("Tipo de Cartão Inexistente (Pontos)")},
            {"PontosClientes", [p](L b, W l, bool &m, S e, S d, P v) { p()->PontosClientes(b, l, m, e, d, v); },
             QStringLiteral("Cartão Inexistente para este Cliente")},
            {"MovBonus",
             [p](L b, W l, bool &m, S e, S d, P v) {
                 // Starts as a marker text: a call that left the bonus untouched would put "antes"
                 // into the label and fail the comparison there.
                 QVariant bonus(QStringLiteral("antes"));
                 p()->MovBonus(b, bonus, m, e, d, v);
                 l->setText(bonusText(bonus));
             },
             QStringLiteral("Bónus Inexistente")},
            {"Cartoes_LAVA", [p](L b, W l, bool &m, S e, S d, P v) { p()->Cartoes_LAVA(b, l, m, e, d, v); },
             QStringLiteral("Cartão Inexistente")},
            {"Caixas", [p](L b, W l, bool &m, S e, S d, P v) { p()->Caixas(b, l, m, e, d, v); },
             QStringLiteral("Caixa Inexistente")},
            {"Impressoras_Taloes",
             [p](L b, W l, bool &m, S e, S d, P v) { p()->Impressoras_Taloes(b, l, m, e, d, v); },
             QStringLiteral("Impressora de Talões Inexistente")},
            {"Display", [p](L b, W l, bool &m, S e, S d, P v) { p()->Display(b, l, m, e, d, v); },
             QStringLiteral("Display Inexistente (Mostrador)")},
            {"Produtos_FacturaREST",
             [p](L b, W l, bool &m, S e, S d, P v) { p()->Produtos_FacturaREST(b, l, m, e, d, v); },
             QStringLiteral("Registo Inexistente")},
        };
    }();
    return rows;
}

// Finds a row by its exact name, case included. An unknown name records a failure but does not
// stop the test, and the first row is returned only because a reference must refer to something. A
// misspelt case therefore fails here first and then probably again in its own checks.
const MemberRow &member(const char *name)
{
    for (const MemberRow &row : members())
        if (qstrcmp(row.name, name) == 0)
            return row;
    ADD_FAILURE() << "no member " << name;
    return members().first();
}

// Midnight of the given day. The rows and the bound values are both made here, so a comparison
// such as DataInicial>=? on the very first day of a period holds.
QDateTime day(int year, int month, int d)
{
    return QDateTime(QDate(year, month, d), QTime(0, 0));
}

// The parsed result is unwrapped without a check, so the text must be one that Money can parse.
// Building from text rather than from a double keeps 12.3456 exact.
Money amount(const char *text)
{
    return Money::parse(QString::fromLatin1(text)).value();
}

// Seeds the tables once per test and holds the dialog script. The rows are picked as edge cases:
// codes longer than the fill width, codes stored unfilled, repeated rows, and a card whose type
// does not exist. Changing a row usually means changing expected lists and the row counts at the
// end of the hostile input test.
class RetalhoTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        // A skip or a fatal failure inside the base SetUp returns only from that function. Without
        // this test the inserts below would go on with no usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables(LookupTables::lendra() + LookupTables::cartoes() + LookupTables::pontoVenda());
        // "005" is reached by typing 5, filled to three digits, while "1234" is longer than that
        // width and has to be found as typed.
        insert("LendraTabTiposContratosAss", "Codigo, Descricao", {{"005", "Anual"}, {"1234", "Longo"}});
        insert("LendraTabTiposContratosPub", "Codigo, Descricao", {{"005", "Página"}});
        insert("LendraTabTiposReclamacoes", "Codigo, Descricao", {{"005", "Atraso"}});
        // There is deliberately no type "005" here, because card 99 below refers to it.
        insert("PontosTiposCartoes", "Codigo, Descricao", {{"001", "Gold Club"}, {"002", "Silver"}, {"007", "Ouro"}});
        // Card numbers of different lengths show that they are not filled: 42 does not find
        // "0042", and "77" is found as it stands.
        insert("PontosCartoes", "NumCartao, TipoCartao, DataValidadeInicial, DataValidadeFinal",
               {{"0042", "001", day(2026, 1, 1), day(2026, 12, 31)},
                {"77", "002", day(2025, 6, 1), day(2026, 5, 31)},
                {"99", "005", day(2026, 1, 1), day(2026, 12, 31)}}); // its type is missing
        // The first amount has more decimals than the list shows, so a bonus taken from the listed
        // text would differ from the stored one.
        insert("MovBonus", "Numero, Bonus, DataMov, DataValidade",
               {{"00000015", QVariant::fromValue(amount("12.3456")), day(2026, 2, 1), day(2026, 8, 1)},
                {"00000016", QVariant::fromValue(amount("1250.50")), day(2026, 3, 1), day(2026, 9, 1)}});
        // Code 003 is stored twice with equal rows, which a list should merge. Code 004 has two
        // descriptions, which a list must keep apart and a check must choose between.
        insert("LAV_TabCartoes", "Codigo, Descricao",
               {{"003", "Lavagem"}, {"003", "Lavagem"}, {"004", "Seca"}, {"004", "Seca rápida"}});
        // "8" is stored without its leading zero. The check turns a typed 8 into "08" and misses
        // it, yet the browse list still shows the row.
        insert("Caixas", "Codigo, Descricao", {{"07", "Loja"}, {"8", "Oito"}});
        insert("ImpTaloes", "Codigo, Descricao", {{"01", "Cozinha"}, {"123", "Balcão"}});
        insert("TabDisplay", "Codigo, Descricao", {{"01", "Frente"}});
        // Product 01 has three rows but two distinct periods, as the first two rows are equal.
        // "Piza grande" differs from "Pizza" at the fourth letter and sorts before it, which fixes
        // the first row of a list ordered by description.
        insert("ProdutosFacturaREST", "Codigo, Descricao, DataInicial, DataFinal",
               {{"01", "Pizza", day(2026, 1, 1), day(2026, 6, 30)},
                {"01", "Pizza", day(2026, 1, 1), day(2026, 6, 30)},
                {"01", "Pizza", day(2026, 7, 1), day(2026, 12, 31)},
                {"02", "Piza grande", day(2026, 1, 1), day(2026, 12, 31)},
                {"03", "Sopa", day(2026, 1, 1), day(2026, 12, 31)}});
        // The session is one shared instance, so the decimals are set for each test rather than
        // taken from whatever ran before. With two decimals 12.3456 is listed as 12.35.
        Session &session = Session::instance();
        session.lngCasasDecimais = 2;
        session.lngCasasDecimaisPreco = 2;
        session.lngCasasDecimaisQuant = 0;
        // Qt gives a widget the keyboard focus only in an active window, so without this wait the
        // later hasFocus check could fail for reasons outside the lookups.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Called at the end of a test, when the script should be used up. A message or window still
    // pending means that a member stayed silent where it should have spoken; the failures are
    // those the host collected itself.
    void expectNoStrayDialogs()
    {
        EXPECT_EQ(dialogs.pendingMessages(), 0);
        EXPECT_EQ(dialogs.pendingDialogs(), 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }

    // Belongs to the fixture, so each test begins with an empty script. Expectations are queued
    // before the call that triggers them, because the dialog is answered while that call is still
    // running.
    ScriptedDialogHost dialogs;
};

// Runs the members with the browse switch off and no prefix, so the typed code is checked against
// the table. A hit must put the stored code in the box and the description in the label. A miss
// must empty the box, apply the default, show one critical message and return the focus to the
// box.
TEST_P(RetalhoTest, CheckPath)
{
    // An empty message means that no dialog may appear, which covers both a hit and a blank box.
    struct Case
    {
        const char *name;
        const char *member;
        QString typed, box, label, message;
    };
    // The fill width differs by member: 5 becomes "005" for a contract type, 7 becomes "07" for a
    // cash box, and 15 becomes "00000015" for a bonus. Blanks around the code are dropped first,
    // so " 5 " gives "005" too. Codes already longer than the width, such as "123" for a receipt
    // printer, are kept whole.
    const Case cases[] = {
        {"subscription contract zero-filled", "TiposContratos_Assinaturas", QStringLiteral("5"),
         QStringLiteral("005"), QStringLiteral("Anual"), {}},
        {"subscription contract, a longer code whole", "TiposContratos_Assinaturas", QStringLiteral("1234"),
         QStringLiteral("1234"), QStringLiteral("Longo"), {}},
        {"subscription contract missing", "TiposContratos_Assinaturas", QStringLiteral("6"), {}, kTodos,
         QStringLiteral("Tipo de Contratos de Assinatura Inexistente")},
        {"advertising contract", "TiposContratos_Publicidade", QStringLiteral(" 5 "), QStringLiteral("005"),
         QStringLiteral("Página"), {}},
        {"advertising contract missing", "TiposContratos_Publicidade", QStringLiteral("1234"), {}, kTodos,
         QStringLiteral("Tipo de Contrato de Publicidade Inexistente")},
        {"complaint type", "TiposReclamacoes_Assinaturas", QStringLiteral("5"), QStringLiteral("005"),
         QStringLiteral("Atraso"), {}},
        {"complaint type missing", "TiposReclamacoes_Assinaturas", QStringLiteral("7"), {}, kTodos,
         QStringLiteral("Tipo de Reclamação Inexistente")},
        {"card type zero-filled", "TiposCartoes", QStringLiteral("7"), QStringLiteral("007"), QStringLiteral("Ouro"),
         {}},
        {"card type missing", "TiposCartoes", QStringLiteral("9"), {}, kTodos,
         QStringLiteral("Tipo de Cartão Inexistente (Pontos)")},
        {"card number never filled", "PontosClientes", QStringLiteral("42"), {}, kTodos,
         QStringLiteral("Cartão Inexistente para este Cliente")},
        {"card found, the label its type's description", "PontosClientes", QStringLiteral(" 0042 "),
         QStringLiteral("0042"), QStringLiteral("Gold Club"), {}},
        {"card whose type is missing", "PontosClientes", QStringLiteral("99"), {}, kTodos,
         QStringLiteral("Cartão Inexistente para este Cliente")},
        {"bonus zero-filled, its amount as stored", "MovBonus", QStringLiteral("15"), QStringLiteral("00000015"),
         QStringLiteral("12.3456"), {}},
        {"bonus missing: the default", "MovBonus", QStringLiteral("99"), {}, kTodos,
         QStringLiteral("Bónus Inexistente")},
        {"bonus blank: the default", "MovBonus", QStringLiteral("  "), {}, kTodos, {}},
        {"LAV card over repeated rows", "Cartoes_LAVA", QStringLiteral("3"), QStringLiteral("003"),
         QStringLiteral("Lavagem"), {}},
        {"LAV card missing", "Cartoes_LAVA", QStringLiteral("5"), {}, kTodos, QStringLiteral("Cartão Inexistente")},
        {"cash box zero-filled", "Caixas", QStringLiteral("7"), QStringLiteral("07"), QStringLiteral("Loja"), {}},
        {"cash box stored unfilled is missing", "Caixas", QStringLiteral("8"), {}, kTodos,
         QStringLiteral("Caixa Inexistente")},
        {"receipt printer, a longer code whole", "Impressoras_Taloes", QStringLiteral("123"), QStringLiteral("123"),
         QStringLiteral("Balcão"), {}},
        {"receipt printer missing", "Impressoras_Taloes", QStringLiteral("2"), {}, kTodos,
         QStringLiteral("Impressora de Talões Inexistente")},
        {"display", "Display", QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("Frente"), {}},
        {"display missing", "Display", QStringLiteral("5"), {}, kTodos,
         QStringLiteral("Display Inexistente (Mostrador)")},
        {"restaurant product of two periods", "Produtos_FacturaREST", QStringLiteral("1"), QStringLiteral("01"),
         QStringLiteral("Pizza"), {}},
        {"restaurant product missing: the general text", "Produtos_FacturaREST", QStringLiteral("9"), {}, kTodos,
         QStringLiteral("Registo Inexistente")},
        {"blank box queries nothing", "Display", QStringLiteral("  "), {}, kTodos, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.typed);
        // The marker shows that the label is rewritten even when nothing is found or nothing is
        // queried.
        label->setText(QStringLiteral("antes"));
        // Puts the focus elsewhere first, so that finding it on the box after a refusal proves
        // that the member moved it.
        other->setFocus();
        // The host keeps its messages across the cases of this loop, so each case compares with
        // the count before its own call.
        const qsizetype shown = dialogs.shown().size();
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        bool browse = false;
        member(c.member).call(box, label, browse, {}, kTodos, {});
        // No typed text here begins with a prefix, so the caller's switch has to stay off.
        EXPECT_FALSE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        if (c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().size(), shown);
        } else {
            // Fatal on purpose, since the next lines read the last message and there may be none.
            ASSERT_EQ(dialogs.shown().size(), shown + 1);
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
            EXPECT_TRUE(box->hasFocus());
        }
    }

    // A code in two rows with two descriptions: the first row the server
    // returns.
    box->setText(QStringLiteral("4"));
    bool browse = false;
    PesquisaTabelas::instance().Cartoes_LAVA(box, label, browse);
    EXPECT_EQ(box->text(), QStringLiteral("004"));
    // Both rows match "004" equally and nothing ranks one above the other, so the test accepts
    // either description and does not depend on an engine's row order.
    EXPECT_TRUE(label->text() == u"Seca" || label->text() == u"Seca rápida") << label->text().toStdString();
    expectNoStrayDialogs();
}

// Covers the ways into the search window: a prefix typed in the box, where "\" searches the
// description and "/" the code, and the browse switch already set by the caller. Picking a row
// must fill box and label just as a successful check does.
TEST_P(RetalhoTest, BrowseTheCodeTables)
{
    struct Case
    {
        const char *name;
        const char *member;
        QString typed; // "\" or "/" browses from a check; else the button
        QString key, field;
        QStringList rows;
        QString box, label; // after picking the first row
    };
    // The text after the prefix becomes the key: "\an" opens the window on Descrição with "an",
    // and "/0" on Código with "0". The complaint case has no prefix, so its 9 must not reach the
    // key; as a key it would hide the only row, "005".
    const Case cases[] = {
        {"subscription contracts by description", "TiposContratos_Assinaturas", QStringLiteral("\\an"),
         QStringLiteral("an"), QStringLiteral("Descrição"), {"005|Anual"}, QStringLiteral("005"),
         QStringLiteral("Anual")},
        {"advertising contracts by code", "TiposContratos_Publicidade", QStringLiteral("/0"), QStringLiteral("0"),
         QStringLiteral("Código"), {"005|Página"}, QStringLiteral("005"), QStringLiteral("Página")},
        {"complaint types, the typed code plays no part", "TiposReclamacoes_Assinaturas", QStringLiteral("9"), {},
         QStringLiteral("Código"), {"005|Atraso"}, QStringLiteral("005"), QStringLiteral("Atraso")},
        {"card types by code", "TiposCartoes", QStringLiteral("/"), {}, QStringLiteral("Código"),
         {"001|Gold Club", "002|Silver", "007|Ouro"}, QStringLiteral("001"), QStringLiteral("Gold Club")},
        {"LAV cards: equal rows once, two descriptions twice", "Cartoes_LAVA", QStringLiteral("\\"), {},
         QStringLiteral("Descrição"), {"003|Lavagem", "004|Seca", "004|Seca rápida"}, QStringLiteral("003"),
         QStringLiteral("Lavagem")},
        {"cash boxes by code", "Caixas", QStringLiteral("/"), {}, QStringLiteral("Código"), {"07|Loja", "8|Oito"},
         QStringLiteral("07"), QStringLiteral("Loja")},
        {"receipt printers by description", "Impressoras_Taloes", QStringLiteral("\\co"), QStringLiteral("co"),
         QStringLiteral("Descrição"), {"01|Cozinha"}, QStringLiteral("01"), QStringLiteral("Cozinha")},
        {"displays", "Display", QStringLiteral("/01"), QStringLiteral("01"), QStringLiteral("Código"),
         {"01|Frente"}, QStringLiteral("01"), QStringLiteral("Frente")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Filled while the window is open and read after the call returns. A fresh one for each
        // case keeps an earlier window's values from passing for this one's.
        Seen seen;
        dialogs.onDialog(scriptWindow(seen, 0));
        box->setText(c.typed);
        const bool prefixed = c.typed.startsWith(u'\\') || c.typed.startsWith(u'/');
        // Without a prefix only the caller's switch can open the window, so it starts on; with a
        // prefix it starts off and the member has to turn it on.
        bool browse = !prefixed;
        member(c.member).call(box, label, browse, {}, kTodos, {});
        EXPECT_TRUE(browse);
        EXPECT_EQ(seen.key, c.key);
        EXPECT_EQ(seen.field, c.field);
        EXPECT_EQ(seen.fields, (QStringList{"Código", "Descrição"}));
        EXPECT_EQ(seen.shownHeaders(), (QStringList{"Código", "Descrição"}));
        EXPECT_EQ(seen.rows(), c.rows);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        // Asks the form for its focus widget instead of asking the box for hasFocus, because the
        // form remembers it even while its window is not the active one, as may happen just after
        // a dialog closes.
        EXPECT_EQ(form->focusWidget(), box);
    }

    // The two-argument forms browse; a window closed without a choice
    // empties box and label.
    PesquisaTabelas &p = PesquisaTabelas::instance();
    QVariant bonus;
    // The lambdas hold references to locals of this test and are called only in the loop below.
    // MovBonus takes the variant where the others take the label.
    const std::function<void()> twoArguments[] = {
        [&] { p.TiposContratos_Assinaturas(box, label); }, [&] { p.TiposContratos_Publicidade(box, label); },
        [&] { p.TiposReclamacoes_Assinaturas(box, label); }, [&] { p.TiposCartoes(box, label); },
        [&] { p.PontosClientes(box, label); },               [&] { p.MovBonus(box, bonus); },
        [&] { p.Cartoes_LAVA(box, label); },                 [&] { p.Caixas(box, label); },
        [&] { p.Impressoras_Taloes(box, label); },           [&] { p.Display(box, label); },
        [&] { p.Produtos_FacturaREST(box, label); },
    };
    for (const auto &call : twoArguments) {
        Seen seen;
        dialogs.onDialog(scriptWindow(seen, -1));
        box->setText(QStringLiteral("7"));
        label->setText(QStringLiteral("antes"));
        call();
        // The typed 7 must not narrow the list: the displays, for one, hold only "01", so using 7
        // as a key would leave their list empty.
        EXPECT_FALSE(seen.rows().isEmpty());
        EXPECT_TRUE(box->text().isEmpty());
    }
    // Checked after the loop and not inside it, because MovBonus never receives the label and
    // "antes" would still be there after its turn.
    EXPECT_TRUE(label->text().isEmpty()); // the last member's
    expectNoStrayDialogs();
}

// A card is shown with its type's description, so its list joins two tables and offers a third
// search field. The three calls share box and switch: each starts from the state the one before it
// left.
TEST_P(RetalhoTest, LoyaltyCardsWithTheirTypes)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // "\gold": the type's description, five columns, three search fields.
    Seen seen;
    // Row 0 is the first listed. The lower-case "gold" has to find "Gold Club", so the search must
    // ignore case.
    dialogs.onDialog(scriptWindow(seen, 0));
    box->setText(QStringLiteral("\\gold"));
    bool browse = false;
    p.PontosClientes(box, label, browse, {}, kTodos);
    EXPECT_TRUE(browse);
    EXPECT_EQ(seen.key, QStringLiteral("gold"));
    EXPECT_EQ(seen.field, QStringLiteral("Descrição do Tipo de Cartão"));
    EXPECT_EQ(seen.fields, (QStringList{"Nº Cartão", "Tipo", "Descrição do Tipo de Cartão"}));
    EXPECT_EQ(seen.shownHeaders(), (QStringList{"Nº Cartão", "Tipo", "Descrição do Tipo de Cartão",
                                                "Dt.Inicial (Validade)", "Dt.Final (Validade)"}));
    EXPECT_EQ(seen.rows(), (QStringList{"0042|001|Gold Club|01-01-2026|31-12-2026"}));
    EXPECT_EQ(box->text(), QStringLiteral("0042"));
    EXPECT_EQ(label->text(), QStringLiteral("Gold Club"));

    // "/": the card number, ordered by it; a card without its type is not
    // listed.
    Seen byNumber;
    // Picks the second row. Numbers are ordered as text, which puts "0042" before "77".
    dialogs.onDialog(scriptWindow(byNumber, 1));
    box->setText(QStringLiteral("/"));
    p.PontosClientes(box, label, browse, {}, kTodos);
    EXPECT_EQ(byNumber.field, QStringLiteral("Nº Cartão"));
    EXPECT_EQ(byNumber.rows(), (QStringList{"0042|001|Gold Club|01-01-2026|31-12-2026",
                                          "77|002|Silver|01-06-2025|31-05-2026"}));
    EXPECT_EQ(box->text(), QStringLiteral("77"));
    EXPECT_EQ(label->text(), QStringLiteral("Silver"));

    // Closed without a choice: both blank, then the default.
    Seen closed;
    // No new prefix is typed: the box still holds "77" and the switch is still on from the calls
    // above, which is enough to open the window.
    dialogs.onDialog(scriptWindow(closed, -1));
    p.PontosClientes(box, label, browse, {}, kTodos);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(label->text(), kTodos);
    expectNoStrayDialogs();
}

// The key "piz" matches four stored rows, the three of product 01 and the one of product 02. The
// two equal rows merge, which leaves three in the list.
TEST_P(RetalhoTest, RestaurantProductsAsDistinctPeriods)
{
    Seen seen;
    // Picks the second row, which is a Pizza row whichever of its two periods comes first, so the
    // expected code and description do not depend on that order.
    dialogs.onDialog(scriptWindow(seen, 1));
    box->setText(QStringLiteral("\\piz"));
    bool browse = false;
    PesquisaTabelas::instance().Produtos_FacturaREST(box, label, browse, {}, kTodos);
    EXPECT_TRUE(browse);
    EXPECT_EQ(seen.key, QStringLiteral("piz"));
    EXPECT_EQ(seen.field, QStringLiteral("Descrição"));
    EXPECT_EQ(seen.fields, (QStringList{"Código", "Descrição", "Data Inicial", "Data Final"}));
    EXPECT_EQ(seen.shownHeaders(), (QStringList{"Código", "Descrição", "Dt. Inicial", "Dt. Final"}));
    // Ordered by description: one row per distinct period of a product.
    ASSERT_EQ(seen.rows().size(), 3);
    EXPECT_EQ(seen.rows().first(), QStringLiteral("02|Piza grande|01-01-2026|31-12-2026"));
    // The two Pizza rows tie on the description and their order is not fixed, so they are sorted
    // here before they are compared.
    QStringList pizza = seen.rows().mid(1);
    pizza.sort();
    EXPECT_EQ(pizza, (QStringList{"01|Pizza|01-01-2026|30-06-2026", "01|Pizza|01-07-2026|31-12-2026"}));
    // The period is not handed back.
    EXPECT_EQ(box->text(), QStringLiteral("01"));
    EXPECT_EQ(label->text(), QStringLiteral("Pizza"));
    expectNoStrayDialogs();
}

// MovBonus hands back a variant whose type matters: Money for a movement found, the int 0 for a
// window closed with no choice, and the default text for a blank or refused number. The steps run
// in order on the same box and variant.
TEST_P(RetalhoTest, BonusMovementsHandBackTheStoredAmount)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    const QString nenhum = QStringLiteral("Nenhum");

    // The check: the stored amount as Money, exactly.
    box->setText(QStringLiteral("15"));
    QVariant bonus;
    bool browse = false;
    p.MovBonus(box, bonus, browse, {}, nenhum);
    EXPECT_EQ(box->text(), QStringLiteral("00000015"));
    // The type is checked first and fatally, because reading a Money from a variant that holds
    // something else gives a default-made value, and the comparison would then mislead.
    ASSERT_EQ(bonus.metaType(), QMetaType::fromType<Money>());
    EXPECT_EQ(bonus.value<Money>(), amount("12.3456"));

    // "\" and "/" both search the number; the list shows the amount with the
    // decimals of amounts; the chosen movement hands back its stored bonus,
    // never the listed text.
    struct Case
    {
        const char *name;
        QString typed;
        int row;
        QString listed, number;
        Money stored;
    };
    // 12.3456 is listed as 12.35 but must come back as 12.3456. The other amount was stored from
    // "1250.50" and is compared with "1250.5", so equality has to ignore trailing zeros.
    const Case cases[] = {
        {"listed 1,250.50", QStringLiteral("/0000"), 1, QStringLiteral("00000016|1,250.50|01-03-2026|01-09-2026"),
         QStringLiteral("00000016"), amount("1250.5")},
        {"listed 12.35, stored 12.3456", QStringLiteral("\\0000"), 0,
         QStringLiteral("00000015|12.35|01-02-2026|01-08-2026"), QStringLiteral("00000015"), amount("12.3456")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Seen seen;
        dialogs.onDialog(scriptWindow(seen, c.row));
        box->setText(c.typed);
        // A text goes in, so finding Money afterwards proves that the choice replaced it.
        bonus = QStringLiteral("antes");
        browse = false;
        p.MovBonus(box, bonus, browse, {}, nenhum);
        EXPECT_TRUE(browse);
        EXPECT_EQ(seen.key, QStringLiteral("0000"));
        EXPECT_EQ(seen.field, QStringLiteral("Número"));
        // With a single search field both prefixes lead to the same place, unlike in the code
        // tables.
        EXPECT_EQ(seen.fields, QStringList{"Número"});
        EXPECT_EQ(seen.shownHeaders(), (QStringList{"Número", "Valor Bónus", "Data", "Validade"}));
        ASSERT_EQ(seen.rows().size(), 2);
        EXPECT_EQ(seen.rows().at(c.row), c.listed);
        EXPECT_EQ(box->text(), c.number);
        ASSERT_EQ(bonus.metaType(), QMetaType::fromType<Money>());
        EXPECT_EQ(bonus.value<Money>(), c.stored);
    }

    // Closed without a choice: the box empty and the number 0, which is not
    // blank, so the default does not apply.
    Seen closed;
    dialogs.onDialog(scriptWindow(closed, -1));
    box->setText(QStringLiteral("15"));
    // The box holds a plain number, so it is the switch that opens the window this time.
    browse = true;
    p.MovBonus(box, bonus, browse, {}, nenhum);
    EXPECT_TRUE(box->text().isEmpty());
    // The type is compared as well as the value, since a Money of zero would be a different
    // answer.
    EXPECT_EQ(bonus.metaType(), QMetaType::fromType<int>());
    EXPECT_EQ(bonus.toInt(), 0);

    // A blank number: an empty text, then the default.
    bonus = QVariant::fromValue(amount("1"));
    // The box is still empty from the step before, which makes this the blank check; the Money put
    // in just above must not survive it.
    browse = false;
    p.MovBonus(box, bonus, browse, {}, nenhum);
    EXPECT_EQ(bonus, QVariant(nenhum));

    // A movement gone before it was chosen is refused as the check refuses
    // it.
    dialogs.onDialog(window([this](WPesquisaNOVA &w) {
        // The row is deleted while the window still lists it, and then chosen as the first row.
        // The member must read the bonus again from the table to notice, so taking the value from
        // the list would fail here.
        EXPECT_TRUE(db().execute(QStringLiteral("DELETE FROM MovBonus WHERE Numero=?"), {QStringLiteral("00000015")}));
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    dialogs.expectMessage(QStringLiteral("Bónus Inexistente"), MessageAnswer::Ok);
    browse = true;
    p.MovBonus(box, bonus, browse, {}, nenhum);
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(bonus, QVariant(nenhum));
    EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
    expectNoStrayDialogs();
}

// The caller's condition restricts the check and the list with its value
// bound, and stays as the caller wrote it; MovBonus reads the chosen bonus
// under it too.
TEST_P(RetalhoTest, TheCallersConditionWithABoundValue)
{
    // Both typed codes exist in the table, so only the caller's condition can tell the refused one
    // from the accepted one.
    struct Case
    {
        const char *name;
        const char *member;
        QString extra;
        QVariant value;
        QString refused, accepted, box, label; // typed codes and the accepted one's result
        QStringList listed;                    // the list's first column
    };
    // Each fragment begins with " and" so that it can follow a condition already there. The bonus
    // limit of 100 refuses 12.3456 and admits 1250.50, whose label reads "1250.5". The period
    // limit is the exact first day of Pizza's second period, so it also tests the equal side of
    // >=, and it leaves one of product 01's rows in the list.
    const Case cases[] = {
        {"subscriptions: all but one description", "TiposContratos_Assinaturas", QStringLiteral(" and Descricao<>?"),
         QStringLiteral("Anual"), QStringLiteral("5"), QStringLiteral("1234"), QStringLiteral("1234"),
         QStringLiteral("Longo"), {"1234"}},
        {"cards: one type's", "PontosClientes", QStringLiteral(" and PontosCartoes.TipoCartao=?"),
         QStringLiteral("002"), QStringLiteral("0042"), QStringLiteral("77"), QStringLiteral("77"),
         QStringLiteral("Silver"), {"77"}},
        {"bonuses above an amount", "MovBonus", QStringLiteral(" and Bonus>?"), QVariant::fromValue(amount("100")),
         QStringLiteral("15"), QStringLiteral("16"), QStringLiteral("00000016"), QStringLiteral("1250.5"),
         {"00000016"}},
        {"restaurant products of a period", "Produtos_FacturaREST", QStringLiteral(" and DataInicial>=?"),
         day(2026, 7, 1), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("01"), QStringLiteral("Pizza"),
         {"01"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const MemberRow &m = member(c.member);
        const QString extra = c.extra;
        const QVariantList values{c.value};
        // Queued for the refused code only; the accepted code and the list must show no message.
        dialogs.expectMessage(m.missing, MessageAnswer::Ok);
        box->setText(c.refused);
        bool browse = false;
        m.call(box, label, browse, extra, {}, values);
        EXPECT_TRUE(box->text().isEmpty());

        box->setText(c.accepted);
        m.call(box, label, browse, extra, {}, values);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);

        Seen seen;
        dialogs.onDialog(scriptWindow(seen, 0));
        // The box still holds the accepted code, but with the switch on it plays no part, and the
        // list is narrowed by the condition alone.
        browse = true;
        m.call(box, label, browse, extra, {}, values);
        QStringList first;
        // Keeps the text before the first bar, so "77|002|Silver|..." gives "77". That makes one
        // comparison fit lists with different columns.
        for (const QString &row : seen.rows())
            first << row.section(u'|', 0, 0);
        EXPECT_EQ(first, c.listed);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        EXPECT_EQ(extra, c.extra);
    }
    expectNoStrayDialogs();
}

// Sends each hostile text through the three ways in: the code box, the window's key and the value
// bound to the caller's condition. Each time it must behave as ordinary text that matches nothing,
// and the tables must keep their row counts.
TEST_P(RetalhoTest, HostileValuesStayValues)
{
    const QString extra = QStringLiteral(" and Descricao<>?");
    for (const HostileInput &hostile : hostileInputs()) {
        SCOPED_TRACE(hostile.name);
        for (const MemberRow &m : members()) {
            SCOPED_TRACE(m.name);
            // In the code box.
            dialogs.expectMessage(m.missing, MessageAnswer::Ok);
            box->setText(hostile.text);
            bool browse = false;
            m.call(box, label, browse, {}, {}, {});
            // No default is given in this call, so the emptied box is what shows the refusal,
            // together with the expected message.
            EXPECT_TRUE(box->text().isEmpty());
            // As the window's key.
            Seen seen;
            dialogs.onDialog(scriptWindow(seen, -1));
            // The prefix opens the window although the switch is off, and the rest becomes the
            // key. An empty list shows that the key matched no description; a wildcard acting as
            // one would have brought rows back.
            box->setText(u'\\' + hostile.text);
            m.call(box, label, browse, {}, {}, {});
            EXPECT_TRUE(seen.rows().isEmpty());
        }
        // As the value of the caller's condition.
        box->setText(QStringLiteral("5"));
        bool browse = false;
        // The description of "005" differs from each hostile text, so the condition holds and the
        // row is still found, as long as the text is compared only as a value.
        PesquisaTabelas::instance().TiposContratos_Assinaturas(box, label, browse, extra, {}, {hostile.text});
        EXPECT_EQ(label->text(), QStringLiteral("Anual"));
    }
    EXPECT_EQ(extra, QStringLiteral(" and Descricao<>?"));
    // The counts are those SetUp inserted, repeated rows included, and have to change with it.
    // They are taken after the loops, so they cover all the inputs at once.
    for (const auto &[table, count] :
         {std::pair{"LendraTabTiposContratosAss", 2}, {"LendraTabTiposContratosPub", 1}, {"LendraTabTiposReclamacoes", 1},
          {"PontosTiposCartoes", 3}, {"PontosCartoes", 3}, {"MovBonus", 2}, {"LAV_TabCartoes", 4}, {"Caixas", 2},
          {"ImpTaloes", 2}, {"TabDisplay", 1}, {"ProdutosFacturaREST", 5}})
        EXPECT_EQ(rows(QString::fromLatin1(table)), count) << table;
    expectNoStrayDialogs();
}

// A TEST_P body runs only once its suite is instantiated; this line does that for the database
// engines and must name the fixture.
WK_DB_ENGINES(RetalhoTest);

} // namespace
} // namespace wk
