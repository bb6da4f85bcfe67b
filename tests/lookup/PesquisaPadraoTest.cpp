// The standard lookup through its members: the code rules, the check, the
// not-found message, the browse with its prefixes, the default description,
// the failures, and the user lookups.
#include "LookupTestEnv.h"

#include "common/frmMsgINFORMA.h"
#include "data/DataTables.h"
#include "data/DatabaseError.h"
#include "platform/ErrorInfo.h"
#include "platform/ProgramInfo.h"

#include <QComboBox>
#include <QPushButton>
#include <QTest>

namespace wk {
namespace {

using Member = std::function<void(QLineEdit *, QWidget *, bool, const QString &)>;

// The ship lookup (works on its own copy of the browse switch).
Member navios()
{
    // The flag arrives by value, so a prefix that switches browsing on is not visible to the test.
    // Tests that need to see the flag change call a member directly with their own variable.
    return [](QLineEdit *b, QWidget *l, bool browse, const QString &def) {
        PesquisaTabelas::instance().Navios_AgenciaMaritima(b, l, browse, {}, def);
    };
}

// Adds four seeded code tables to the lookup environment. The dialog host is a member, so it
// exists before SetUp runs and outlives TearDown, and its record of shown messages adds up over a
// whole test.
class PesquisaPadraoTest : public LookupTestEnv
{
protected:
    void SetUp() override
    {
        LookupTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The order by code (00012, 00013, 00020) differs from the order by description
        // (Atlântico, Mar Azul, Maresia), so the first row of a list tells which order was used.
        codeTable(QStringLiteral("NavlorNavios"), {{QStringLiteral("00012"), QStringLiteral("Mar Azul")},
                                                  {QStringLiteral("00013"), QStringLiteral("Maresia")},
                                                  {QStringLiteral("00020"), QStringLiteral("Atlântico")}});
        // One code has exactly the three characters of the fill width and one is longer, so both
        // the padding and the absence of cutting can be seen.
        codeTable(QStringLiteral("NavlorItems"), {{QStringLiteral("005"), QStringLiteral("Pilotagem")},
                                                 {QStringLiteral("1234"), QStringLiteral("Reboque")}});
        codeTable(QStringLiteral("NavlorTipos"), {{QStringLiteral("D1"), QStringLiteral("Débito")}});
        codeTable(QStringLiteral("PagaComo"), {{QStringLiteral("5"), QStringLiteral("Numerário")},
                                              {QStringLiteral("AB"), QStringLiteral("Cheque")}});
    }

    ScriptedDialogHost dialogs;
};

// One typed code and the state it must leave behind. An empty box means the code was refused or
// blank.
struct CheckCase
{
    const char *name;
    const char *member;
    QString typed;
    QString box;
    QString label;
    QString message; // the not-found message, empty for none
    // Passed to the member as its default description; it is expected in the label when the box
    // ends up empty.
    QString defaultLabel;
};

// Maps the name in a case to a call with one common signature. A name that is not recognised falls
// through to the item lookup, so a misspelt name would test that member instead of failing. The
// lambdas capture the object that p refers to, not the local reference, and so may be used after
// this function returns.
Member memberNamed(const QString &name)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    if (name == u"navios")
        return navios();
    if (name == u"tipo")
        return [&p](QLineEdit *b, QWidget *l, bool browse, const QString &def) { p.Tipo_Navlor(b, l, browse, {}, def); };
    if (name == u"pagaComo")
        return [&p](QLineEdit *b, QWidget *l, bool browse, const QString &def) { p.PagaComo(b, l, browse, {}, def); };
    return [&p](QLineEdit *b, QWidget *l, bool browse, const QString &def) { p.Items_Navlor(b, l, browse, {}, def); };
}

TEST_P(PesquisaPadraoTest, ChecksTheNormalisedCode)
{
    // The member decides the rule. For ships " 12 " is trimmed and filled to 00012, while 123456
    // is longer than five and is looked up uncut. For items 5 becomes 005. For payment forms 05
    // stays 05 and does not find 5, and ab finds the row AB, whose stored spelling then replaces
    // the typed one.
    const CheckCase cases[] = {
        {"zeroFilled", "navios", QStringLiteral(" 12 "), QStringLiteral("00012"), QStringLiteral("Mar Azul"), {}, {}},
        {"longerStaysWhole", "navios", QStringLiteral("123456"), {}, QStringLiteral("Todos"),
         QStringLiteral("Navio Inexistente"), QStringLiteral("Todos")},
        {"blankQueriesNothing", "navios", QStringLiteral("   "), {}, QStringLiteral("Todos"), {}, QStringLiteral("Todos")},
        {"itemsWidthThree", "items", QStringLiteral("5"), QStringLiteral("005"), QStringLiteral("Pilotagem"), {}, {}},
        {"itemsLongerAsTyped", "items", QStringLiteral("1234"), QStringLiteral("1234"), QStringLiteral("Reboque"), {}, {}},
        {"itemMissing", "items", QStringLiteral("999"), {}, {}, QStringLiteral("Item Inexistente"), {}},
        {"upperCased", "tipo", QStringLiteral("d1"), QStringLiteral("D1"), QStringLiteral("Débito"), {}, {}},
        {"asTyped", "pagaComo", QStringLiteral(" 5 "), QStringLiteral("5"), QStringLiteral("Numerário"), {}, {}},
        {"asTypedNoFill", "pagaComo", QStringLiteral("05"), {}, {}, QStringLiteral("Forma de Pagamento Inexistente"), {}},
        {"storedCodeWins", "pagaComo", QStringLiteral("ab"), QStringLiteral("AB"), QStringLiteral("Cheque"), {}, {}},
    };
    for (const CheckCase &c : cases) {
        box->setText(c.typed);
        // The text "antes" is expected in no case, so a label the member failed to write shows up.
        // Moving the focus away likewise makes the later focus check prove that the refusal
        // brought it back to the box.
        label->setText(QStringLiteral("antes"));
        other->setFocus();
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        memberNamed(QString::fromLatin1(c.member))(box, label, false, c.defaultLabel);
        EXPECT_EQ(box->text(), c.box) << c.name;
        EXPECT_EQ(label->text(), c.label) << c.name;
        if (!c.message.isEmpty()) {
            // Fatal, because last() below needs at least one message.
            ASSERT_FALSE(dialogs.shown().isEmpty()) << c.name;
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical) << c.name;
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title()) << c.name;
            EXPECT_EQ(form->focusWidget(), box) << c.name;
        }
    }
    // The host counts across the loop: the three cases with a message give exactly three, so the
    // blank code and the codes that were found showed nothing.
    EXPECT_EQ(dialogs.shown().size(), 3);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PesquisaPadraoTest, PrefixesBrowseOnTheDescriptionOrTheCode)
{
    // The item lookup: the prefix turns the caller's own flag on.
    Seen items;
    // The 0 has the script choose the first listed row; tests that pass -1 leave the window
    // without a choice.
    dialogs.onDialog(scriptWindow(items, 0));
    // The escaped text is a single backslash followed by pilo. The prefix selects the description
    // and is taken off the key, and the lower-case key still finds Pilotagem.
    box->setText(QStringLiteral("\\pilo"));
    bool browse = false;
    // The flag is handed over by reference and comes back true although it went in false. A caller
    // that keeps the variable for another call must set it again, or that call will browse too.
    PesquisaTabelas::instance().Items_Navlor(box, label, browse);
    EXPECT_TRUE(browse);
    EXPECT_EQ(items.key, QStringLiteral("pilo"));
    EXPECT_EQ(items.field, QStringLiteral("Descrição"));
    EXPECT_EQ(box->text(), QStringLiteral("005"));
    EXPECT_EQ(label->text(), QStringLiteral("Pilotagem"));

    // The ship lookup: "/" searches the code, listed by code.
    Seen ships;
    dialogs.onDialog(scriptWindow(ships, 0));
    // The key 0001 fits 00012 and 00013 but not 00020, so two of the three ships remain, in code
    // order. Choosing the first row gives 00012.
    box->setText(QStringLiteral("/0001"));
    navios()(box, label, false, {});
    EXPECT_EQ(ships.key, QStringLiteral("0001"));
    EXPECT_EQ(ships.field, QStringLiteral("Código"));
    EXPECT_EQ(ships.column(1), (QStringList{"Mar Azul", "Maresia"}));
    EXPECT_EQ(box->text(), QStringLiteral("00012"));
    EXPECT_EQ(label->text(), QStringLiteral("Mar Azul"));

    // "\" alone: an empty key on the description, listed by description.
    Seen all;
    dialogs.onDialog(scriptWindow(all, 0));
    box->setText(QStringLiteral("\\"));
    navios()(box, label, false, {});
    EXPECT_TRUE(all.key.isEmpty());
    EXPECT_EQ(all.column(1), (QStringList{"Atlântico", "Mar Azul", "Maresia"}));
    // The first row is Atlântico only when the list is ordered by description; in code order the
    // same choice would have given 00012.
    EXPECT_EQ(box->text(), QStringLiteral("00020"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PesquisaPadraoTest, TheBrowseButtonIgnoresTheTypedCodeAndACancelEmptiesBoth)
{
    Seen seen;
    // Leaves the window without choosing, after recording the key and field it opened with.
    dialogs.onDialog(scriptWindow(seen, -1));
    box->setText(QStringLiteral("00013"));
    label->setText(QStringLiteral("Maresia"));
    // With browsing already on, 00013 is not used as a search key. The cancel does not bring the
    // earlier code back either: the box is emptied, the label takes the default and the focus goes
    // to the box.
    navios()(box, label, true, QStringLiteral("Todos"));
    EXPECT_TRUE(seen.key.isEmpty());
    EXPECT_EQ(seen.field, QStringLiteral("Código"));
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(label->text(), QStringLiteral("Todos"));
    EXPECT_EQ(form->focusWidget(), box);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PesquisaPadraoTest, ACheckThatCannotRunRefusesTheCodeThroughTheErrorBox)
{
    QString title;
    // Stands in for the user at the error box: it notes the window title and hands back the
    // dialog's own result.
    dialogs.onDialog([&title](QDialog &d) {
        title = d.windowTitle();
        return d.result();
    });
    box->setText(QStringLiteral("12"));
    label->setText(QStringLiteral("antes"));
    // The caller's condition names a column the table does not have, so the query itself fails.
    // That is handled differently from a missing row: the error box appears instead of "Navio
    // Inexistente", and the code is still refused because it could not be confirmed.
    PesquisaTabelas::instance().Navios_AgenciaMaritima(box, label, false, QStringLiteral(" and NaoExiste = 1"),
                                                       QStringLiteral("Todos"));
    EXPECT_EQ(title, QStringLiteral("Movimentos em Navios -> Navios_AgenciaMaritima"));
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(form->focusWidget(), box);
    EXPECT_EQ(label->text(), QStringLiteral("Todos"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();

    // The member that traps nothing passes the failure on.
    box->setText(QStringLiteral("1"));
    // Callers of this member have to expect DatabaseError themselves, since no error box comes
    // between them and the failed query.
    EXPECT_THROW(PesquisaTabelas::instance().TiposContasBancarias(box, label, false), DatabaseError);
}

TEST_P(PesquisaPadraoTest, ACallerConditionLimitsTheCheck)
{
    // Code 00012 exists, but the condition rules out its description, so the member reports it as
    // if it were missing. Code 13 then passes under the same condition, which shows that the
    // condition, not the lookup, refused the first one.
    dialogs.expectMessage(QStringLiteral("Navio Inexistente"), MessageAnswer::Ok);
    box->setText(QStringLiteral("12"));
    // This form of the condition is SQL text that continues an existing WHERE clause, hence the
    // leading " and ". Values that come from outside belong in the separate value list that
    // PesquisaPadrao accepts.
    PesquisaTabelas::instance().Navios_AgenciaMaritima(box, label, false,
                                                       QStringLiteral(" and Descricao <> 'Mar Azul'"));
    EXPECT_TRUE(box->text().isEmpty());
    box->setText(QStringLiteral("13"));
    PesquisaTabelas::instance().Navios_AgenciaMaritima(box, label, false,
                                                       QStringLiteral(" and Descricao <> 'Mar Azul'"));
    EXPECT_EQ(label->text(), QStringLiteral("Maresia"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PesquisaPadraoTest, TabelaGeralPadsToTheGivenWidthAndWritesItBack)
{
    // Both 7 and its ten-character form exist with different descriptions, so the label reveals
    // which code was really looked up.
    codeTable(QStringLiteral("GenerosClientes"), {{QStringLiteral("7"), QStringLiteral("Sete")},
                                                 {QStringLiteral("0000000007"), QStringLiteral("Sete largo")},
                                                 {QStringLiteral("12345"), QStringLiteral("Longo")}});
    const struct
    {
        const char *name;
        int width;
        QString typed;
        QString box;
        QString label;
        // The width is an in-out argument. Zero means no filling and stays zero; 10 turns 7 into
        // 0000000007 and stays 10; 2 is too small for 12345, so the code is kept whole and the
        // width comes back as 5.
        int widthAfter;
    } cases[] = {
        {"asTyped", 0, QStringLiteral("7"), QStringLiteral("7"), QStringLiteral("Sete"), 0},
        {"ten", 10, QStringLiteral("7"), QStringLiteral("0000000007"), QStringLiteral("Sete largo"), 10},
        {"raised", 2, QStringLiteral("12345"), QStringLiteral("12345"), QStringLiteral("Longo"), 5},
    };
    for (const auto &c : cases) {
        // A local copy, because the call may change the width and the cases are const.
        int width = c.width;
        bool browse = false;
        box->setText(c.typed);
        PesquisaTabelas::instance().TabelaGeral(box, label, browse, {}, {}, width,
                                                QStringLiteral("GenerosClientes"));
        EXPECT_EQ(box->text(), c.box) << c.name;
        EXPECT_EQ(label->text(), c.label) << c.name;
        EXPECT_EQ(width, c.widthAfter) << c.name;
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PesquisaPadraoTest, CalculoFacturaDescontosReadsAComputedDescriptionAndSearchesTheProcess)
{
    createTables({TableSpec{QStringLiteral("CalculoDescontos"),
                            {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Processo")),
                             Columns::text(QStringLiteral("Tipo")), Columns::text(QStringLiteral("Numero")),
                             Columns::text(QStringLiteral("Data"))},
                            {}}});
    // Two rows that differ only in NumRegisto. The list further down is expected to show a single
    // line, so equal rows must be merged before they reach the window.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO CalculoDescontos (Processo, Tipo, Numero, Data) "
                                                "VALUES ('0000000012', 'FAC', '7', '2024-01-02')")));
    bool browse = false;
    box->setText(QStringLiteral("12"));
    // The typed 12 is filled to ten characters before the check, and the label is put together
    // from Tipo, Numero and Data rather than read from a column.
    PesquisaTabelas::instance().CalculoFactura_Descontos(box, label, browse);
    EXPECT_EQ(box->text(), QStringLiteral("0000000012"));
    EXPECT_EQ(label->text(), QStringLiteral("FAC / 7 / 2024-01-02"));

    Seen seen;
    dialogs.onDialog(scriptWindow(seen, 0));
    // Elsewhere a backslash searches the description. Here the window must open on Processo
    // instead, with 00 as the key, which matches the start of 0000000012.
    box->setText(QStringLiteral("\\00"));
    PesquisaTabelas::instance().CalculoFactura_Descontos(box, label, browse);
    EXPECT_EQ(seen.field, QStringLiteral("Processo"));
    EXPECT_EQ(seen.column(1), (QStringList{"FAC / 7 / 2024-01-02"}));
    EXPECT_EQ(label->text(), QStringLiteral("FAC / 7 / 2024-01-02"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PesquisaPadraoTest, DiversosRemovesThePrefixAndKeepsTheCallersField)
{
    createTables({TableSpec{QStringLiteral("Guias"),
                            {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Numero")),
                             Columns::text(QStringLiteral("Cliente"))},
                            {}}});
    // Only abc1 begins with the key; the row zz is there to prove that the key really narrows the
    // list.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Guias (Numero, Cliente) VALUES ('abc1', 'X'), ('zz', 'Y')")));
    Seen seen;
    dialogs.onDialog(scriptWindow(seen, 0));
    // Passed by reference: the member strips the slash from the caller's own variable, so /abc is
    // abc afterwards. The slash does not change the search field, which stays the Numero given by
    // the caller.
    QString chave = QStringLiteral("/abc");
    // The caller supplies a list that already has its elements. The chosen row is written into it
    // by position, counted from 1 to match the field list, whose first entry is left empty:
    // element 1 is Numero and element 2 is Cliente.
    QVariantList answer(11);
    PesquisaTabelas::instance().Diversos(
        chave, QStringLiteral("Numero"), QStringLiteral("Número,1200/Cliente,3000/"), QStringLiteral("Guias"),
        QStringLiteral("Select Numero,Cliente from Guias With (NoLock) "), {}, QStringLiteral(" Order by Numero"),
        {{}, {QStringLiteral("Numero"), QStringLiteral("Número")}, {QStringLiteral("Cliente"), QStringLiteral("Cliente")}},
        answer);
    EXPECT_EQ(chave, QStringLiteral("abc"));
    EXPECT_EQ(seen.key, QStringLiteral("abc"));
    EXPECT_EQ(seen.field, QStringLiteral("Número"));
    EXPECT_EQ(seen.column(0), (QStringList{"abc1"}));
    EXPECT_EQ(answer.at(2).toString(), QStringLiteral("X"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PesquisaPadraoTest, UtilizadoresWithAndWithoutACodeBox)
{
    createTables({TableSpec{QStringLiteral("Utilizador"),
                            {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Codigo"), 2),
                             Columns::text(QStringLiteral("Login"))},
                            {}}});
    ASSERT_TRUE(db().execute(
        QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES ('00', 'suporte'), ('01', 'SUPERVISOR'), "
                       "('02', 'admin'), ('05', 'adelia')")));
    PesquisaTabelas &p = PesquisaTabelas::instance();

    // With a code box: a typed 1 becomes 01, its login goes to the target.
    box->setText(QStringLiteral("1"));
    // The login goes into a line edit here, not a label; the member accepts either as the target
    // for the description.
    p.Utilizadores(box, other, false);
    EXPECT_EQ(box->text(), QStringLiteral("01"));
    EXPECT_EQ(other->text(), QStringLiteral("SUPERVISOR"));

    // A target whose text begins with "/" browses with an empty key on the code.
    Seen seen;
    dialogs.onDialog(scriptWindow(seen, 0));
    box->setText(QStringLiteral("05"));
    // Only the first character of the target counts. The x after it is not searched for, and the
    // 05 in the code box is not checked, so the full list opens and its first row, 00, replaces
    // the 05.
    other->setText(QStringLiteral("/x"));
    p.Utilizadores(box, other, false);
    EXPECT_TRUE(seen.key.isEmpty());
    EXPECT_EQ(seen.field, QStringLiteral("Código"));
    EXPECT_EQ(box->text(), QStringLiteral("00"));

    // No code box (the login window): the target's "\" searches the logins.
    dialogs.onDialog(scriptWindow(seen, 1));
    other->setText(QStringLiteral("\\ad"));
    p.Utilizadores(nullptr, other);
    EXPECT_EQ(seen.key, QStringLiteral("ad"));
    EXPECT_EQ(seen.field, QStringLiteral("Login"));
    EXPECT_EQ(seen.column(1), (QStringList{"adelia", "admin"}));
    EXPECT_EQ(other->text(), QStringLiteral("admin"));

    // A leading blank is no prefix: an empty key on the code; Fechar empties.
    dialogs.onDialog(scriptWindow(seen, -1));
    other->setText(QStringLiteral(" \\ad"));
    // Without a code box the list opens even though browsing is passed as false and the text
    // counts as having no prefix. Leaving it without a choice clears the target, so the typed text
    // is lost.
    p.Utilizadores(nullptr, other, false);
    EXPECT_TRUE(seen.key.isEmpty());
    EXPECT_EQ(seen.field, QStringLiteral("Código"));
    EXPECT_TRUE(other->text().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PesquisaPadraoTest, UtilizadoresSqlListsTheServersLogins)
{
    Session &s = Session::instance();
    // The member takes only the server name as an argument; the login, password and kind of
    // authentication come from the session and must be set before the call.
    s.strLoginSQL = adminLogin();
    s.strPasswordSQL = adminPassword();
    s.strTipoAutenticacao = QStringLiteral("SQL");
    QStringList logins;
    // The logins are read before anything is typed, while the list is still unfiltered. The script
    // then searches for the first three characters of the admin login and takes the row the window
    // has selected.
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        logins = column(w, 0);
        QTest::keyClicks(w.txtChave, adminLogin().left(3));
        QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    const QString chosen = PesquisaTabelas::instance().Utilizadores_SQL(server());
    EXPECT_TRUE(logins.contains(adminLogin(), Qt::CaseInsensitive)) << logins.join(u',').toStdString();
    // Another login may share those three characters and come first, so only the beginning of the
    // answer is compared.
    EXPECT_TRUE(chosen.startsWith(adminLogin().left(3), Qt::CaseInsensitive)) << chosen.toStdString();

    // A refused login: the opener's error box, no window, an empty result.
    s.strPasswordSQL = QStringLiteral("errada");
    QString title;
    // One dialog is scripted and the error box uses it up, so a lookup window opening after the
    // refusal would have no script left to answer it.
    dialogs.onDialog([&title](QDialog &d) {
        title = d.windowTitle();
        return d.result();
    });
    EXPECT_TRUE(PesquisaTabelas::instance().Utilizadores_SQL(server()).isEmpty());
    EXPECT_EQ(title, QStringLiteral("Ligação à Base de Dados (") + server() + QStringLiteral(") -> Abrir Ligação"));
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PesquisaPadraoTest, StatusFilterOfTheCurrentUser)
{
    createTables({DataTables::utilConfigDiv()});
    Session::instance().strCodigoUtilizador = QStringLiteral("03");
    // The filter starts with text and a value of its own, because the function adds to what the
    // caller has built and must not replace it. A user without statuses is a success that leaves
    // both parts as they were.
    SqlStatement filter{QStringLiteral(" and x=?"), {1}};
    ASSERT_TRUE(PesquisaTabelas::SQL_SituacoesPesquisa(QStringLiteral("Clientes"), filter));
    EXPECT_EQ(filter.text, QStringLiteral(" and x=?")) << "no statuses, nothing added";
    EXPECT_EQ(filter.params, QVariantList{1});
    // The blank status must be skipped, so three rows yield two placeholders. The quote in O'K
    // would break the statement if the value were written into the text instead of being bound.
    for (const char *chave : {"A", " ", "O'K"})
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO UtilConfig_Div (Utilizador, NomeForm, Chave) "
                                                "VALUES ('03', 'SituacoesPesquisa', ?)"),
                                 {QString::fromUtf8(chave)}));
    // A status of another user; it must not appear among the values of user 03.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO UtilConfig_Div (Utilizador, NomeForm, Chave) "
                                            "VALUES ('04', 'SituacoesPesquisa', 'X')")));
    filter = {};
    // The blanks around the table name are trimmed before it is put in front of the column. With
    // an empty name, as tried below, the column stands alone.
    ASSERT_TRUE(PesquisaTabelas::SQL_SituacoesPesquisa(QStringLiteral(" Clientes "), filter));
    EXPECT_EQ(filter.text, QStringLiteral(" and (Clientes.Situacao=? or Clientes.Situacao=?) "));
    // The server returns the rows in its own order; the statuses are bound.
    QStringList statuses;
    for (const QVariant &v : std::as_const(filter.params))
        statuses << v.toString();
    // Sorted because the order of the rows is not fixed; only the set of bound values matters.
    statuses.sort();
    EXPECT_EQ(statuses, (QStringList{QStringLiteral("A"), QStringLiteral("O'K")}));
    filter = {};
    ASSERT_TRUE(PesquisaTabelas::SQL_SituacoesPesquisa({}, filter));
    EXPECT_EQ(filter.text, QStringLiteral(" and (Situacao=? or Situacao=?) "));

    // Failures: nothing is added and the cause comes back.
    struct Case
    {
        const char *name;
        QString table;
        std::function<void()> prepare;
    };
    // The steps build on each other: the table stays dropped when the connection is closed. The
    // refused name comes first, while everything else still works, so the name alone accounts for
    // that failure.
    const Case cases[] = {
        {"refused table name", QStringLiteral("Clientes c"), [] {}},
        {"table missing", QStringLiteral("Clientes"),
         [this] { ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE UtilConfig_Div"))); }},
        {"main connection closed", QStringLiteral("Clientes"), [this] { conn->close(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.prepare();
        filter = {};
        ErrorInfo cause;
        // A caller must look at the return value: after a failure the filter is just as empty as
        // for a user without statuses, and using it would list every status.
        EXPECT_FALSE(PesquisaTabelas::SQL_SituacoesPesquisa(c.table, filter, &cause));
        EXPECT_TRUE(filter.text.isEmpty());
        EXPECT_TRUE(filter.params.isEmpty());
        EXPECT_NE(cause.number(), 0);
    }
}

// --- The engine's own conditions, pickers, return elements and hooks --------------

// A lookup member on the ship table, codes zero-filled to 5.
LookupSpec ships()
{
    // Every call gives a new specification, so a test can change fields on its own copy without
    // affecting the others.
    return LookupSpec::membro(QStringLiteral("Teste"), QStringLiteral("NavlorNavios"), LookupSpec::CodeRule::ZeroFill,
                              5, QStringLiteral("Navio Inexistente"));
}

TEST_P(PesquisaPadraoTest, TheMembersOwnConditionIsBoundInTheCheckAndTheList)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    LookupSpec s = ships();
    // The member's condition carries its values with it, while the caller's text and values are
    // separate arguments. Each value has to meet its own placeholder: if the two were swapped,
    // Descricao would be compared with 00020 and Codigo with Mar Azul, and neither ship would be
    // excluded.
    s.condicao = {QStringLiteral(" and Descricao<>?"), {QStringLiteral("Mar Azul")}};
    const QString caller = QStringLiteral(" and Codigo<>?");
    const QVariantList callerValues{QStringLiteral("00020")};

    struct Case
    {
        const char *name;
        QString typed, box, message;
    };
    const Case cases[] = {
        {"excluded by the member", QStringLiteral("12"), {}, QStringLiteral("Navio Inexistente")},
        {"excluded by the caller", QStringLiteral("20"), {}, QStringLiteral("Navio Inexistente")},
        {"admitted by both", QStringLiteral("13"), QStringLiteral("00013"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        box->setText(c.typed);
        bool browse = false;
        p.PesquisaPadrao(s, box, label, browse, caller, {}, {}, callerValues);
        EXPECT_EQ(box->text(), c.box);
    }

    Seen listed;
    dialogs.onDialog(scriptWindow(listed, -1));
    bool browse = true;
    p.PesquisaPadrao(s, box, label, browse, caller, {}, {}, callerValues);
    // Ships 00012 and 00020 each fall to one of the two conditions, so a list holding only 00013
    // proves that both were applied.
    EXPECT_EQ(listed.column(0), QStringList{QStringLiteral("00013")});

    // Hostile values stay values: nothing found, no SQL error, no row changed.
    for (const QString &hostile : {QStringLiteral("O'Neil"), QStringLiteral("50%"), QStringLiteral("a_b"),
                                   QString(10000, u'x'), QStringLiteral("Ωμέγα")}) {
        SCOPED_TRACE(hostile.left(20).toStdString());
        s.condicao = {QStringLiteral(" and Descricao<>?"), {hostile}};
        dialogs.expectMessage(QStringLiteral("Navio Inexistente"), MessageAnswer::Ok);
        box->setText(hostile);
        browse = false;
        p.PesquisaPadrao(s, box, label, browse, caller, {}, {}, {hostile});
        EXPECT_TRUE(box->text().isEmpty());
    }
    // The three seeded ships are still there, so none of the texts was carried out as SQL.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM NavlorNavios")).toInt(), 3);
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PesquisaPadraoTest, TheStatusFilterNarrowsTheListNotTheCheck)
{
    createTables({DataTables::utilConfigDiv(),
                  TableSpec{QStringLiteral("Parceiros"),
                            {Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Codigo")),
                             Columns::text(QStringLiteral("Descricao")), Columns::text(QStringLiteral("Situacao"))},
                            {}}});
    for (const char *row : {"'1','Alfa','A'", "'2','Beta','B'", "'3','Gama','C'"})
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Parceiros (Codigo, Descricao, Situacao) VALUES (%1)")
                                     .arg(QLatin1String(row))));
    Session::instance().strCodigoUtilizador = QStringLiteral("03");
    for (const char *status : {"A", "B"})
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO UtilConfig_Div (Utilizador, NomeForm, Chave) "
                                                "VALUES ('03', 'SituacoesPesquisa', ?)"),
                                 {QString::fromLatin1(status)}));
    // The first argument names the member and comes back at the end of the error box title checked
    // below.
    LookupSpec s = LookupSpec::membro(QStringLiteral("Teste"), QStringLiteral("Parceiros"),
                                      LookupSpec::CodeRule::AsTyped, 0, QStringLiteral("Inexistente"));
    // Naming the table is what brings the user's statuses into the list; the specification
    // returned by ships() leaves this field alone.
    s.tabelaSituacoes = QStringLiteral("Parceiros");

    Seen listed;
    dialogs.onDialog(scriptWindow(listed, -1));
    bool browse = true;
    PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse);
    // User 03 has statuses A and B, so Gama with status C is not offered. Typing its code 3 is
    // nevertheless accepted below, because the check does not apply the status filter.
    EXPECT_EQ(listed.column(1), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta")}));

    box->setText(QStringLiteral("3"));
    // Needed because the same variable was true for the list above; left as it was, the typed 3
    // would be ignored and a window opened.
    browse = false;
    PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse);
    EXPECT_EQ(label->text(), QStringLiteral("Gama"));

    // A filter that cannot be read lists nothing: the error box, box and label emptied.
    QString title;
    dialogs.onDialog([&title](QDialog &d) {
        title = d.windowTitle();
        return d.result();
    });
    // With the table gone the user's statuses are unknown. The member must not fall back to an
    // unfiltered list, which would show rows the user has chosen to leave out.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE UtilConfig_Div")));
    browse = true;
    PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse, {}, QStringLiteral("Todos"));
    EXPECT_EQ(title, QStringLiteral("Movimentos em Navios -> Teste"));
    EXPECT_TRUE(box->text().isEmpty());
    EXPECT_EQ(label->text(), QStringLiteral("Todos"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PesquisaPadraoTest, AMembersPickerAnswersInPlaceOfTheWindowAndItsAnswerIsChecked)
{
    struct Case
    {
        const char *name;
        QString answer, box, label, message;
    };
    // The picker's answer is treated like typed text: 12 is filled to 00012 and checked, 77
    // becomes 00077 and is refused with the usual message. An empty answer means nothing was
    // chosen, so the box is emptied without a message.
    const Case cases[] = {
        {"found after the zero-fill", QStringLiteral("12"), QStringLiteral("00012"), QStringLiteral("Mar Azul"), {}},
        {"closed without a choice", {}, {}, QStringLiteral("Todos"), {}},
        {"missing", QStringLiteral("77"), {}, QStringLiteral("Todos"), QStringLiteral("Navio Inexistente")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LookupSpec s = ships();
        // Exactly one question is expected in each case, so a missing code is reported and the
        // picker is not opened again.
        int asked = 0;
        s.seletor = [&] {
            ++asked;
            return c.answer;
        };
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        // The prefix turns browsing on, which is what calls the picker. No window is scripted, so
        // the standard one must not open.
        box->setText(QStringLiteral("\\mar"));
        label->setText(QStringLiteral("antes"));
        bool browse = false;
        PesquisaTabelas::instance().PesquisaPadrao(s, box, label, browse, {}, QStringLiteral("Todos"));
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
    }
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PesquisaPadraoTest, ReturnElementsDescriptionsAndTheMembersOwnSettlements)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();

    // Elements 2 and 1 of the chosen row; no default description.
    LookupSpec s = ships();
    // The columns come in the opposite order to the usual one, description first. The two element
    // numbers below tell the member where to find each part; with the code taken from element 1,
    // the box would receive Mar Azul.
    s.selectCabeca = QStringLiteral("Select Descricao,Codigo from NavlorNavios With (NoLock) ");
    s.campos = {{}, {QStringLiteral("Descricao"), QStringLiteral("Descrição")},
                {QStringLiteral("Codigo"), QStringLiteral("Código")}};
    s.elementoCodigo = 2;
    s.elementoDescricao = 1;
    s.rotuloPadrao = false;
    dialogs.onDialog(window([](WPesquisaNOVA &w) { QTest::mouseClick(w.Selecionar, Qt::LeftButton); }));
    bool browse = true;
    p.PesquisaPadrao(s, box, label, browse, {}, QStringLiteral("Todos"));
    EXPECT_EQ(box->text(), QStringLiteral("00012"));
    EXPECT_EQ(label->text(), QStringLiteral("Mar Azul"));
    dialogs.onDialog(window([](WPesquisaNOVA &w) { QTest::mouseClick(w.Cancelar, Qt::LeftButton); }));
    p.PesquisaPadrao(s, box, label, browse, {}, QStringLiteral("Todos"));
    EXPECT_TRUE(label->text().isEmpty()) << "no default description";

    // A found row without a description shows none, never the previous one.
    s = ships();
    // The condition 1=0 is never true and there is no ELSE, so the expression is NULL for a row
    // that does exist. The label has to be cleared, or 00013 would stand beside the name of ship
    // 00012.
    s.campoDescricaoExpr = QStringLiteral("CASE WHEN 1=0 THEN Descricao END");
    box->setText(QStringLiteral("13"));
    label->setText(QStringLiteral("Mar Azul"));
    browse = false;
    p.PesquisaPadrao(s, box, label, browse);
    EXPECT_EQ(box->text(), QStringLiteral("00013"));
    EXPECT_TRUE(label->text().isEmpty());

    // The member settles a code itself, or accepts a missing one.
    s = ships();
    // Asked after the code is normalised, so a typed 0 arrives as 00000, and before any query.
    // True means the matter is settled and the box and label stay as the hook left them; false
    // lets the normal check go on.
    s.verificacaoPropria = [](QWidget *b, QWidget *l) {
        if (PesquisaTabelas::TextoControlo(b) != u"00000")
            return false;
        PesquisaTabelas::DefineTextoControlo(l, QStringLiteral("Própria"));
        return true;
    };
    // Asked only once the check has found no row. True keeps the code in the box and suppresses
    // the message; false leads to the normal refusal.
    s.semLinha = [](QWidget *b, QWidget *l) {
        if (PesquisaTabelas::TextoControlo(b) != u"00099")
            return false;
        PesquisaTabelas::DefineTextoControlo(l, QStringLiteral("Aceite"));
        return true;
    };
    // Receives the normalised code, so a typed 98 is named as 00098.
    s.mensagem = [](const QString &codigo) { return QStringLiteral("Navio Inexistente (%1)").arg(codigo); };
    s.tituloInexistente = QStringLiteral("A T E N Ç Ã O !");
    struct Case
    {
        const char *name;
        QString typed, box, label;
    };
    // The first two codes have no row in the table and are kept only because a hook answers for
    // them. For 98 both hooks return false, so the box is emptied and the message appears.
    const Case cases[] = {
        {"settled without a query", QStringLiteral("0"), QStringLiteral("00000"), QStringLiteral("Própria")},
        {"missing but accepted", QStringLiteral("99"), QStringLiteral("00099"), QStringLiteral("Aceite")},
        {"missing, the message names the code", QStringLiteral("98"), {}, {}},
    };
    dialogs.expectMessage(QStringLiteral("Navio Inexistente (00098)"), MessageAnswer::Ok);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.typed);
        p.PesquisaPadrao(s, box, label, browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
    }
    // The two lookup windows opened earlier do not count here, only message boxes; one message
    // means that neither 0 nor 99 caused one.
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown().last().title, QStringLiteral("A T E N Ç Ã O !"));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(PesquisaPadraoTest, AComboBoxServesAsCodeBoxAndOnlyDistinctIsADistinctWord)
{
    QComboBox combo(form.get());
    // Typed text that is not among the items needs an editable combo box; this one has no items at
    // all.
    combo.setEditable(true);
    combo.setEditText(QStringLiteral(" 13 "));
    LookupSpec s = ships();
    s.textoDistinct = QStringLiteral("distinct");
    bool browse = false;
    PesquisaTabelas::instance().PesquisaPadrao(s, &combo, label, browse);
    EXPECT_EQ(combo.currentText(), QStringLiteral("00013"));
    EXPECT_EQ(label->text(), QStringLiteral("Maresia"));

    s.textoDistinct = QStringLiteral("1 as x,");
    // A keyword cannot be bound as a parameter, so the text has to be limited to the one permitted
    // word. Anything else is a mistake in the calling code and leaves as an exception instead of
    // going through the error box.
    EXPECT_THROW(PesquisaTabelas::instance().PesquisaPadrao(s, &combo, label, browse), std::invalid_argument);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// TEST_P only defines the test bodies; this line supplies the engines they run on, so a new TEST_P
// of this fixture needs no registration of its own.
WK_DB_ENGINES(PesquisaPadraoTest);

// A plain TEST, since the two text helpers need widgets but no database.
TEST(PesquisaTabelas, DescriptionControlsOfAnyKind)
{
    QLabel l;
    QLineEdit e;
    QPushButton b;
    QComboBox c;
    c.setEditable(true);
    // The list type is spelled out because the four addresses have different pointer types, from
    // which no common element type can be deduced.
    for (QWidget *w : std::initializer_list<QWidget *>{&l, &e, &b, &c}) {
        PesquisaTabelas::DefineTextoControlo(w, QStringLiteral("Mar Azul"));
        EXPECT_EQ(PesquisaTabelas::TextoControlo(w), QStringLiteral("Mar Azul")) << w->metaObject()->className();
    }
    // Null is an accepted control for both helpers: reading gives an empty text and writing does
    // nothing, so code that has no box or label need not test for it first.
    EXPECT_TRUE(PesquisaTabelas::TextoControlo(nullptr).isEmpty());
    PesquisaTabelas::DefineTextoControlo(nullptr, QStringLiteral("x")); // ignored
}

} // namespace
} // namespace wk
