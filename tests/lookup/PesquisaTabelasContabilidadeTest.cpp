// The lookups of the accounting product's databases: accounts, journals, VAT
// codes, cost centres and situations, each call on a connection of its own.
#include "ProdutosLigadosTestEnv.h"

#include "data/Orbo.h"
#include "platform/ProgramInfo.h"
#include "support/HostileInputs.h"

#include <QPushButton>

namespace wk {
namespace {

// The label text the tests pass as the default. It must appear when the box ends up empty after a
// blank or refused code, but not when the accounting database is unconfigured or unreachable.
const QString kTodos = QStringLiteral("Todos");
// One message covers two refusals: an account that does not exist, and one that exists but takes
// no movements when only those are asked for.
const QString kConta = QStringLiteral("Conta Inexistente ou não pode ser movimentada!");

// A member as the tests call it.
using Member = std::function<void(QWidget *box, QWidget *label, bool &browse, const QString &extra,
                                  const QString &def, const QVariantList &values)>;

// Adapts the lookup methods to the one Member signature, so that tables of cases can name them by
// string. The choice of accounting set (snc) is fixed when the Member is made, while box, label
// and browse are supplied at each call.
Member memberNamed(const QString &name, bool snc = false)
{
    // p is itself a reference, so capturing it by reference binds the object that instance()
    // returns and stays valid after this function ends. mov and snc are locals and must be
    // captured by value.
    PesquisaTabelas &p = PesquisaTabelas::instance();
    if (name == u"contas" || name == u"contasMov") {
        // Both names reach the same method. "contasMov" passes true as its first argument, which
        // makes account 2.1 (Tipo R) refused while 2.1.1 (Tipo M) is still found.
        const bool mov = name == u"contasMov";
        return [&p, mov, snc](QWidget *b, QWidget *l, bool &browse, const QString &extra, const QString &def,
                              const QVariantList &values) {
            p.Contas_Contabilidade(mov, b, l, browse, extra, def, snc, values);
        };
    }
    if (name == u"diarios")
        return [&p, snc](QWidget *b, QWidget *l, bool &browse, const QString &extra, const QString &def,
                         const QVariantList &values) { p.Diarios_Contabilidade(b, l, browse, extra, def, snc, values); };
    if (name == u"iva")
        return [&p, snc](QWidget *b, QWidget *l, bool &browse, const QString &extra, const QString &def,
                         const QVariantList &values) {
            p.Codigos_IVA_Contabilidade(b, l, browse, extra, def, snc, values);
        };
    if (name == u"centros")
        return [&p, snc](QWidget *b, QWidget *l, bool &browse, const QString &extra, const QString &def,
                         const QVariantList &values) {
            p.CentrosCusto_Contabilidade(b, l, browse, extra, def, snc, values);
        };
    // Reached by "situacoes" and by every name not matched above, so a new member needs its own
    // branch before this return or its cases would exercise the situations instead.
    return [&p, snc](QWidget *b, QWidget *l, bool &browse, const QString &extra, const QString &def,
                     const QVariantList &values) { p.Situacoes_Contabilidade(b, l, browse, extra, def, snc, values); };
}

// One name per lookup method. "contasMov" is left out because it is the accounts method again with
// another flag.
const char *const kMembers[] = {"contas", "diarios", "iva", "centros", "situacoes"};

// Builds the two databases the lookups read: one with accounts, VAT codes and cost centres, the
// other, the configuration database, with journals and situations. SetUp fills both, closes them
// and then writes the settings, so a test can start calling lookups at once and use expectClosed
// to see that none left a connection behind.
class ContabilidadeTest : public ProdutosLigadosTestEnv
{
protected:
    void SetUp() override
    {
        ProdutosLigadosTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be tested here before any database is created.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The accounts database gets a unique name and is reached through the settings written at
        // the end of SetUp. The configuration database below has a fixed name taken from Orbo.
        contab = &base(unique("wkcont"), LookupTables::contabilidade());
        // base() returns a reference and so cannot report an error by its result; a recorded
        // failure is the sign to stop before using the connection.
        ASSERT_FALSE(HasFailure());
        Connection &c = contab->db();
        // ContaCP is the account with dots and ContaSP the same account without them. The only row
        // with Tipo R is 2.1, which separates the lookup of all accounts from the lookup of those
        // that take movements.
        for (const QVariantList &row : QList<QVariantList>{{"2.1.1", "211", "Clientes c/c", "M"},
                                                           {"2.1", "21", "Clientes", "R"},
                                                           {"6.2.2", "622", "Fornecimentos", "M"}})
            ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO Contas (ContaCP, ContaSP, Titulo, Tipo) VALUES (?, ?, ?, ?)"),
                                  row));
        // Both "0007" and "7" exist on purpose. Typing 7 must give "Isento", which shows that the
        // code is zero-filled before the search; a search for the text as typed would find "Sem
        // zeros".
        codes(c, QStringLiteral("CodigosIVA"), {{"0007", "Isento"}, {"7", "Sem zeros"}});
        codes(c, QStringLiteral("CentrosCusto"), {{"007", "Oficina"}});
        // The connection used to insert the rows is closed before the tests start, since
        // expectClosed wants a count of zero on both databases.
        contab->fecha();
        config = &base(Orbo::kBaseConfigContabilidade, LookupTables::contabilidadeConfig());
        ASSERT_FALSE(HasFailure());
        codes(config->db(), QStringLiteral("Diarios"), {{"00007", "Vendas"}});
        // Stored without leading zeros, unlike the journal "00007". Situations are looked up as
        // typed, so "7" is found and "07" is not.
        codes(config->db(), QStringLiteral("Situacao"), {{"7", "Pendente"}});
        config->fecha();
        // Only the first set is named here. The SNC set stays blank until a test passes a second
        // name, and one of the settings cases relies on that.
        accounting(contab->nome());
    }

    // No connection to either accounting database stays open.
    void expectClosed()
    {
        EXPECT_EQ(contab->abertas(), 0);
        EXPECT_EQ(config->abertas(), 0);
    }

    // Both pointers are set in SetUp to objects that base() hands out by reference; the fixture
    // does not delete them.
    BaseProdutoTeste *contab = nullptr;
    BaseProdutoTeste *config = nullptr;
};

// Runs each lookup with browse off, so the typed code is checked directly. For instance, "211"
// matches ContaSP and the box then shows the ContaCP, 2.1.1, while "9" matches nothing, brings the
// message, empties the box and puts the default in the label.
TEST_P(ContabilidadeTest, CheckPath)
{
    struct Case
    {
        const char *name;
        const char *member;
        // box and label are the expected texts after the call. An empty message means that no
        // message box may appear at all.
        QString typed, box, label, message;
    };
    // The filled width differs by table: a typed 7 becomes 00007 for journals, 0007 for VAT codes
    // and 007 for cost centres. The situations are there to show that no filling happens.
    const Case cases[] = {
        {"account with its dots", "contas", QStringLiteral("2.1.1"), QStringLiteral("2.1.1"),
         QStringLiteral("Clientes c/c"), {}},
        {"account without dots finds it by ContaSP", "contas", QStringLiteral("211"), QStringLiteral("2.1.1"),
         QStringLiteral("Clientes c/c"), {}},
        {"account trimmed", "contas", QStringLiteral(" 6.2.2 "), QStringLiteral("6.2.2"),
         QStringLiteral("Fornecimentos"), {}},
        {"account of any type", "contas", QStringLiteral("2.1"), QStringLiteral("2.1"), QStringLiteral("Clientes"), {}},
        {"only accounts that take movements", "contasMov", QStringLiteral("2.1"), {}, kTodos, kConta},
        {"an account that takes movements", "contasMov", QStringLiteral("211"), QStringLiteral("2.1.1"),
         QStringLiteral("Clientes c/c"), {}},
        {"account missing", "contas", QStringLiteral("9"), {}, kTodos, kConta},
        {"journal zero-filled", "diarios", QStringLiteral("7"), QStringLiteral("00007"), QStringLiteral("Vendas"), {}},
        {"journal missing", "diarios", QStringLiteral("8"), {}, kTodos, QStringLiteral("Diário Inexistente")},
        {"VAT code zero-filled", "iva", QStringLiteral("7"), QStringLiteral("0007"), QStringLiteral("Isento"), {}},
        {"VAT code missing", "iva", QStringLiteral("8"), {}, kTodos, QStringLiteral("Código de IVA Inexistente")},
        {"cost centre zero-filled", "centros", QStringLiteral("7"), QStringLiteral("007"), QStringLiteral("Oficina"), {}},
        {"cost centre missing", "centros", QStringLiteral("8"), {}, kTodos, QStringLiteral("Centro de Custo Inexistente")},
        {"situation as typed", "situacoes", QStringLiteral(" 7 "), QStringLiteral("7"), QStringLiteral("Pendente"), {}},
        {"situation never filled", "situacoes", QStringLiteral("07"), {}, kTodos, QStringLiteral("Situação Inexistente")},
        {"blank box queries nothing", "iva", QStringLiteral("  "), {}, kTodos, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(c.typed);
        // An old text in the label makes a lookup that forgets to write it fail the comparison
        // below.
        label->setText(QStringLiteral("antes"));
        // The list of shown messages grows over the whole loop, so each case compares against the
        // count taken just before its call.
        const qsizetype shown = dialogs.shown().size();
        // The answer has to be scripted before the lookup runs, because the message box opens
        // inside the call.
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        bool browse = false;
        memberNamed(QString::fromLatin1(c.member))(box, label, browse, {}, kTodos, {});
        // browse is passed by reference and may be changed by the lookup. A code without a search
        // prefix must leave it false; the browse test shows the opposite case.
        EXPECT_FALSE(browse);
        EXPECT_EQ(box->text(), c.box);
        EXPECT_EQ(label->text(), c.label);
        // Fatal on purpose: last() below needs a list that is not empty.
        ASSERT_EQ(dialogs.shown().size(), shown + (c.message.isEmpty() ? 0 : 1));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().last().icon, MessageIcon::Critical);
            EXPECT_EQ(dialogs.shown().last().title, ProgramInfo::title());
        }
        expectClosed();
    }

    // "..." is no account: no query runs (a caller condition that could not
    // run would show the error box), the default label shows.
    box->setText(QStringLiteral("..."));
    bool browse = false;
    PesquisaTabelas::instance().Contas_Contabilidade(false, box, label, browse, QStringLiteral(" and NaoExiste=?"),
                                                     kTodos, false, {1});
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(label->text(), kTodos);
    expectClosed();
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ContabilidadeTest, TheSncSettingsReachTheirOwnDatabase)
{
    // Account 3.1 exists only in this second database, so finding it proves that the snc argument
    // chose the connection, and missing it proves that the first set was used.
    BaseProdutoTeste &snc = base(unique("wksnc"), LookupTables::contabilidade());
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(snc.db().execute(QStringLiteral("INSERT INTO Contas (ContaCP, ContaSP, Titulo, Tipo) VALUES (?, ?, ?, ?)"),
                                 {"3.1", "31", "Conta SNC", "M"}));
    snc.fecha();
    accounting(contab->nome(), snc.nome());
    PesquisaTabelas &p = PesquisaTabelas::instance();
    bool browse = false;
    box->setText(QStringLiteral("31"));
    p.Contas_Contabilidade(true, box, label, browse, {}, {}, true);
    EXPECT_EQ(box->text(), QStringLiteral("3.1"));
    EXPECT_EQ(label->text(), QStringLiteral("Conta SNC"));
    // The POC set does not hold it; the journals live in the configuration
    // database whichever set is chosen.
    dialogs.expectMessage(kConta, MessageAnswer::Ok);
    box->setText(QStringLiteral("31"));
    // With the last arguments left out the first set is searched. It has no account 31, hence the
    // message scripted above and the emptied box.
    p.Contas_Contabilidade(true, box, label, browse);
    EXPECT_EQ(box->text(), QString());
    box->setText(QStringLiteral("7"));
    p.Diarios_Contabilidade(box, label, browse, {}, {}, true);
    EXPECT_EQ(label->text(), QStringLiteral("Vendas"));
    EXPECT_EQ(snc.abertas(), 0);
    expectClosed();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// With no usable setting a lookup must be silent: no message, no search window, and box and label
// both empty. This differs from a blank box on a configured server, where the label shows the
// default.
TEST_P(ContabilidadeTest, SettingsLeftBlankEmptyBoxAndLabelWithoutAWord)
{
    struct Setting
    {
        const char *name;
        // Returns void because ASSERT_TRUE leaves its function with a plain return; a failure
        // inside the lambda ends only the lambda.
        std::function<void()> write;
        bool snc;
    };
    // The cases run in this order on the same database, so accounting() in the second is called
    // after the first has deleted the ParamGeral row. The last names the first set but asks for
    // the SNC one, so a fall back from one set to the other would show.
    const Setting settings[] = {
        {"no row", [this] { ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM ParamGeral"))); }, false},
        {"blank POC server", [this] { accounting({}); }, false},
        {"blank SNC server", [this] { accounting(contab->nome()); }, true},
    };
    for (const Setting &setting : settings) {
        SCOPED_TRACE(setting.name);
        setting.write();
        // Journals and situations are included although they live in the configuration database:
        // they too must come back empty when the chosen set is blank.
        for (const char *member : kMembers) {
            SCOPED_TRACE(member);
            // The three texts take the three ways in: a code to check, a prefixed search, and an
            // empty box with the browse flag set.
            for (const QString &typed : {QStringLiteral("7"), QStringLiteral("\\Cli"), QString()}) {
                box->setText(typed);
                label->setText(QStringLiteral("antes"));
                bool browse = typed.isEmpty(); // the browse button
                memberNamed(QString::fromLatin1(member), setting.snc)(box, label, browse, {}, kTodos, {});
                EXPECT_EQ(box->text(), QString());
                EXPECT_EQ(label->text(), QString()) << "no default label";
            }
        }
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// A server that is configured but refuses the connection must show the error box, unlike blank
// settings, which stay silent. Box and label end empty in both situations, even though a default
// label is passed.
TEST_P(ContabilidadeTest, AConfiguredServerThatFailsIsReportedBeforeBoxAndLabelEmpty)
{
    accounting(contab->nome(), {}, QStringLiteral("errada"));
    for (const bool browseButton : {false, true}) {
        SCOPED_TRACE(browseButton ? "browse" : "check");
        // Declared inside the loop so that the browse pass cannot succeed on the title left by the
        // check pass. The handler writes through this pointer during the lookup, so the object has
        // to outlive the call.
        ErrorBox seen;
        dialogs.onDialog(errorBox(&seen));
        box->setText(QStringLiteral("211"));
        label->setText(QStringLiteral("antes"));
        bool browse = browseButton;
        PesquisaTabelas::instance().Contas_Contabilidade(false, box, label, browse, {}, kTodos);
        EXPECT_EQ(seen.title, QStringLiteral("Ligação à Base de Dados (") + server() + QStringLiteral(") -> Abrir Ligação"));
        // The value that makes the connection fail must not be repeated to the user in the error
        // text.
        EXPECT_FALSE(seen.text.contains(QStringLiteral("errada")));
        EXPECT_EQ(box->text(), QString());
        EXPECT_EQ(label->text(), QString());
        expectClosed();
    }
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    // The error box is answered through onDialog and is not counted among the shown messages, so
    // this list stays empty even though a dialog appeared.
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Drives the search window three times: by title with "\", by account with "/", and through the
// short call without a prefix. The handlers run while the window is open inside the lookup, so
// they copy what they see into locals that are compared after the call returns.
TEST_P(ContabilidadeTest, BrowseOnTheAccountingConnection)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();

    // "\" searches the titles; the chosen account's ContaCP and Titulo come back.
    QString key, field;
    QStringList fields, headers, titles;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        key = w.txtChave->text();
        field = w.cmbCampos->currentText();
        for (int i = 0; i < w.cmbCampos->count(); ++i)
            fields << w.cmbCampos->itemText(i);
        for (int c = 0; c < 3; ++c)
            headers << w.lvwTabela->headerItem()->text(c);
        titles = column(w, 1);
        // The second row is picked so that the result depends on the selection: "Clientes c/c"
        // must bring back 2.1.1, where the first row would give 2.1.
        w.lvwTabela->setCurrentItem(w.lvwTabela->topLevelItem(1));
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("\\Cli"));
    bool browse = false;
    p.Contas_Contabilidade(false, box, label, browse, {}, kTodos);
    EXPECT_TRUE(browse) << "the prefix reaches the caller";
    EXPECT_EQ(key, QStringLiteral("Cli"));
    EXPECT_EQ(field, QStringLiteral("Título"));
    EXPECT_EQ(fields, (QStringList{"Conta (C.P.)", "Título", "Tipo"}));
    EXPECT_EQ(headers, (QStringList{"Conta (C.P.)", "Título", "Tipo"}));
    EXPECT_EQ(titles, (QStringList{"Clientes", "Clientes c/c"}));
    EXPECT_EQ(box->text(), QStringLiteral("2.1.1"));
    EXPECT_EQ(label->text(), QStringLiteral("Clientes c/c"));
    expectClosed();

    // "/" keeps the dots of the key; only the accounts that take movements.
    QStringList accounts;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        key = w.txtChave->text();
        field = w.cmbCampos->currentText();
        // Clearing the key and searching again widens the list to all titles, yet 2.1 must stay
        // out. The restriction to movement accounts therefore belongs to the window's query and
        // not to the typed key.
        w.txtChave->clear();
        QTest::mouseClick(w.cmdProcura, Qt::LeftButton);
        accounts = column(w, 0);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("/2.1"));
    p.Contas_Contabilidade(true, box, label, browse, {}, kTodos);
    EXPECT_EQ(key, QStringLiteral("2.1"));
    EXPECT_EQ(field, QStringLiteral("Conta (C.P.)"));
    EXPECT_EQ(accounts, (QStringList{"2.1.1", "6.2.2"}));
    // Cancelling drops the typed text and restores the default label, as a refused code does.
    EXPECT_EQ(box->text(), QString());
    EXPECT_EQ(label->text(), kTodos);
    expectClosed();

    // The journals of the configuration database; the two-argument form browses.
    QStringList journals;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        journals = column(w, 1);
        QTest::mouseClick(w.Selecionar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("7"));
    p.Diarios_Contabilidade(box, label);
    EXPECT_EQ(journals, QStringList{"Vendas"});
    // The box receives the stored code of the chosen row, 00007, and not the 7 it held before.
    EXPECT_EQ(box->text(), QStringLiteral("00007"));
    EXPECT_EQ(label->text(), QStringLiteral("Vendas"));
    expectClosed();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_P(ContabilidadeTest, TheCallersConditionRestrictsBothPathsWithItsValueBound)
{
    PesquisaTabelas &p = PesquisaTabelas::instance();
    // The condition starts with " and " because it extends the lookup's own condition, and its
    // single ? takes the single entry of values.
    const QString extra = QStringLiteral(" and Titulo<>?");
    const QVariantList values{QStringLiteral("Clientes c/c")};
    dialogs.expectMessage(kConta, MessageAnswer::Ok);
    // Account 211 exists, but its title is the very one the condition excludes, so the check must
    // treat it as missing.
    box->setText(QStringLiteral("211"));
    bool browse = false;
    p.Contas_Contabilidade(false, box, label, browse, extra, {}, false, values);
    EXPECT_EQ(box->text(), QString());

    QStringList titles;
    dialogs.onDialog(window([&](WPesquisaNOVA &w) {
        titles = column(w, 1);
        QTest::mouseClick(w.Cancelar, Qt::LeftButton);
    }));
    box->setText(QStringLiteral("\\Cli"));
    p.Contas_Contabilidade(false, box, label, browse, extra, {}, false, values);
    // Without the condition the key "Cli" lists both client accounts, as in the browse test; here
    // only the one with another title remains.
    EXPECT_EQ(titles, QStringList{"Clientes"});
    EXPECT_EQ(extra, QStringLiteral(" and Titulo<>?"));
    expectClosed();
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

// Sends each hostile text through both ways in, as a code and as a search key, for one lookup on
// each of the two databases. It must match nothing either time and leave the accounts table with
// its rows.
TEST_P(ContabilidadeTest, HostileInputIsOnlyEverAValue)
{
    for (const HostileInput &input : hostileInputs()) {
        SCOPED_TRACE(input.name);
        for (const char *member : {"contas", "diarios"}) {
            SCOPED_TRACE(member);
            // The code box: checked and refused.
            dialogs.expectMessage(MessageAnswer::Ok);
            box->setText(input.text);
            bool browse = false;
            memberNamed(QString::fromLatin1(member))(box, label, browse, {}, {}, {});
            EXPECT_EQ(box->text(), QString());
            // The search key: nothing listed.
            int listed = -1;
            dialogs.onDialog(window([&](WPesquisaNOVA &w) {
                listed = w.lvwTabela->topLevelItemCount();
                QTest::mouseClick(w.Cancelar, Qt::LeftButton);
            }));
            box->setText(QStringLiteral("\\") + input.text);
            memberNamed(QString::fromLatin1(member))(box, label, browse, {}, {}, {});
            EXPECT_EQ(listed, 0);
        }
    }
    Connection check;
    ASSERT_TRUE(check.open(server(), contab->nome(), adminLogin(), adminPassword()));
    // Counts the three accounts inserted by SetUp, over a new connection because the fixture's own
    // was closed there.
    EXPECT_EQ(check.scalar(QStringLiteral("SELECT COUNT(*) FROM Contas")).toInt(), 3);
    // Closed before expectClosed, which wants no open connection on this database.
    check.close();
    expectClosed();
    EXPECT_EQ(dialogs.pendingMessages(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

WK_DB_ENGINES(ContabilidadeTest);

} // namespace
} // namespace wk
