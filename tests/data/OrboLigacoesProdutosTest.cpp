// Connections to the accounting product's and the vehicle-maintenance
// product's databases, opened from the company's settings.
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DataTables.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "support/BaseProdutoTeste.h"
#include "support/DbTestEnv.h"
#include "ReportRecorder.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace wk {
namespace {

// The INSERT and SELECT texts below spell Marca out, so a change of this name has to reach them
// too.
const QString kTabela = QStringLiteral("Marca");

// A name no other test process uses on the cluster.
QString uniqueName(const char *prefix)
{
    // The remainder is below 100000000000, which is at most eight digits in base 36; "wkcont"
    // therefore gives names of up to fourteen characters.
    return QLatin1String(prefix) + QString::number(QRandomGenerator::global()->generate64() % 100000000000ULL, 36);
}

// Each test writes the settings through db(), calls an opener, and then judges it by the
// connection handed back, the dialogs shown and the reports in box. Helper databases stay in bases
// until TearDown.
class OrboLigacoesProdutos : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
        // The base SetUp may have skipped or failed and still returned here; going on would use a
        // database that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn));
        Session::instance().connPrincipal = conn;
        // The company's settings, as much of them as the openers read.
        TableSpec paramGeral{"ParamGeral", {column("NumRegisto", ColumnType::Identity)}, {}};
        // Ten columns, the same five for each accounting set, the second five carrying the SNC
        // suffix. The WDorvex table comes from DataTables instead, so that test runs against the
        // program's own definition.
        for (const char *name : {"Server", "empresa", "Login", "Password", "ContabAutenticaSQL", "ServerSNC",
                                 "empresaSNC", "LoginSNC", "PasswordSNC", "ContabAutenticaSQLSNC"})
            paramGeral.columns << column(QLatin1String(name), ColumnType::Text);
        createTables({paramGeral, DataTables::wDorvex()});
    }
    void TearDown() override
    {
        // Destroys the helper databases before the base TearDown takes the environment down; as a
        // plain member, the vector would outlive that call.
        bases.clear();
        Session::reset();
        DbTestEnv::TearDown();
    }

    // A database of another product on the test's server, with one table
    // whose single row names it.
    void makeDatabase(const QString &name)
    {
        auto base = std::make_unique<BaseProdutoTeste>(server(), adminLogin(), adminPassword(), isPostgres());
        ASSERT_TRUE(base->cria(name, {TableSpec{kTabela, {column("Nome", ColumnType::Text)}, {}}}));
        ASSERT_TRUE(base->db().execute(QStringLiteral("INSERT INTO Marca (Nome) VALUES (?)"), {name}));
        // Closed but kept: the object has to live as long as the tests connect to its database, so
        // ownership moves to bases. When an ASSERT above fails, the local pointer destroys it at
        // once.
        base->fecha();
        bases.push_back(std::move(base));
    }
    // The database an opened connection reached (by the row it holds).
    static QString reached(Connection &conn)
    {
        return conn.scalar(QStringLiteral("SELECT Nome FROM Marca")).toString();
    }

    // Writes the single ParamGeral row. Each list runs server, company, login, password,
    // authentication type, and may stop early: value(i) gives an empty string past the end, so
    // three items leave password and type empty.
    void accounting(const QStringList &poc, const QStringList &snc = {})
    {
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM ParamGeral")));
        QVariantList values;
        for (int i = 0; i < 5; ++i)
            values << poc.value(i);
        for (int i = 0; i < 5; ++i)
            values << snc.value(i);
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO ParamGeral (Server, empresa, Login, Password, "
                                                "ContabAutenticaSQL, ServerSNC, empresaSNC, LoginSNC, PasswordSNC, "
                                                "ContabAutenticaSQLSNC) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 values));
    }
    // Replaces the single WDorvex row. Unlike accounting(), it encrypts the password, because this
    // opener expects it scrambled in the table.
    void link(const QString &serverText, const QString &company, const QString &login, const QString &password)
    {
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM WDorvex")));
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO WDorvex (Servidor, Empresa, Utilizador, Password) "
                                                "VALUES (?, ?, ?, ?)"),
                                 {serverText, company, login, EDiv::instance().Encrypt(password)}));
    }

    ReportRecorder box;
    std::vector<std::unique_ptr<BaseProdutoTeste>> bases;
};

TEST_P(OrboLigacoesProdutos, AccountingOpensTheChosenSetsDatabaseOrItsConfiguration)
{
    const QString company = uniqueName("wkcont");
    const QString companySnc = uniqueName("wksnc");
    makeDatabase(company);
    makeDatabase(companySnc);
    makeDatabase(Orbo::kBaseConfigContabilidade);
    // The ASSERTs inside makeDatabase() end only that helper, so the test itself has to stop here.
    ASSERT_FALSE(HasFatalFailure());
    // The passwords as the accounting product writes them: plain.
    accounting({server(), company, adminLogin(), adminPassword(), QStringLiteral("SQL")},
               {server(), companySnc, adminLogin(), adminPassword(), {}});

    struct Row
    {
        const char *name;
        bool config, snc;
        QString database;
    };
    // The flags are independent: snc picks which five columns are read, config picks the database.
    // Both sets lead to the same configuration database, so the last two rows expect one name.
    const Row rows[] = {
        {"POC company", false, false, company},
        {"SNC company, blank type as SQL", false, true, companySnc},
        {"configuration", true, false, Orbo::kBaseConfigContabilidade},
        {"configuration through the SNC set", true, true, Orbo::kBaseConfigContabilidade},
    };
    ScriptedDialogHost dialogs;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto conn = std::make_shared<Connection>();
        ASSERT_TRUE(Orbo::Abre_Connexao_Contabilidade(conn, row.config, 30, row.snc));
        ASSERT_TRUE(conn && conn->isOpen());
        EXPECT_EQ(reached(*conn), row.database);
        EXPECT_EQ(conn->commandTimeout(), 0);
    }

    // An open connection is closed before anything else; a closed settings
    // connection gives way to connPrincipal, in the caller's variable too.
    auto open = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*open));
    // Keeps the first connection reachable after the opener has changed open, so that its closing
    // can be checked.
    const std::shared_ptr<Connection> before = open;
    auto settings = std::make_shared<Connection>();
    // The fifth argument asks for messages, yet a successful open must still show none, as the
    // checks at the end confirm.
    ASSERT_TRUE(Orbo::Abre_Connexao_Contabilidade(open, false, 30, false, true, &settings));
    EXPECT_FALSE(before->isOpen());
    EXPECT_EQ(reached(*open), company);
    EXPECT_EQ(settings, Orbo::connPrincipal());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(box.reports().isEmpty());
}

TEST_P(OrboLigacoesProdutos, AccountingGapsFailuresAndWhatTheUserIsTold)
{
    // The SNC message ends with this same text, so it is shared by both sets in spite of its name.
    const QString poc = QStringLiteral("[Parâmetros Gerais]");
    struct Row
    {
        const char *name;
        bool hasRow;
        QStringList settings;
        bool snc;
        QString message; // with blnMostraMensagem
        bool report;     // the error box of a failed open
    };
    const QString company = QStringLiteral("wknenhuma");
    // Each row breaks one thing. The refused password is tried on database(), which exists, so the
    // password alone is at fault; the missing database is tried with the right password.
    const Row rows[] = {
        {"no row: silent even when messages are asked for", false, {}, false, {}, false},
        {"blank server", true, {QStringLiteral("  "), company, adminLogin()}, false,
         QStringLiteral("Não tem definido o Servidor da Contabilidade (POC) ") + poc, false},
        {"blank company", true, {server(), {}, adminLogin()}, false,
         QStringLiteral("Não tem definida a Empresa da Contabilidade (POC) ") + poc, false},
        {"blank login, SNC", true, {server(), company, QStringLiteral(" ")}, true,
         QStringLiteral("Não tem definido o Utilizador da Contabilidade (SNC) ") + poc, false},
        {"a database that is not there", true, {server(), company, adminLogin(), adminPassword()}, false, {}, true},
        {"a refused password", true, {server(), database(), adminLogin(), QStringLiteral("errada")}, false, {}, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.hasRow) {
            // The POC half stays empty here. An opener reading the wrong set would complain about
            // the POC server instead of the SNC login, and the row would fail.
            if (row.snc)
                accounting({}, row.settings);
            else
                accounting(row.settings);
        } else {
            ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM ParamGeral")));
        }
        // The two flags give four rounds per row. Only show governs the messages about missing
        // settings: with show false and showFailedOpen true, a blank server still says nothing.
        for (const bool show : {true, false}) {
            for (const bool showFailedOpen : {false, true}) {
                SCOPED_TRACE(show ? "messages" : "silent");
                SCOPED_TRACE(showFailedOpen ? "failed open shown" : "failed open as asked");
                box.clear();
                ScriptedDialogHost dialogs;
                if (show && !row.message.isEmpty())
                    dialogs.expectMessage(row.message, MessageAnswer::Ok);
                auto conn = std::make_shared<Connection>();
                const std::shared_ptr<Connection> given = conn;
                EXPECT_FALSE(Orbo::Abre_Connexao_Contabilidade(conn, false, 5, row.snc, show, nullptr, showFailedOpen));
                EXPECT_FALSE(conn && conn->isOpen());
                EXPECT_EQ(dialogs.shown().size(), show && !row.message.isEmpty() ? 1 : 0);
                EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
                // Either flag is enough for the report of a failed open. For the missing database
                // that means one report in three of the four rounds, and none when both flags are
                // false.
                EXPECT_EQ(box.reports().size(), row.report && (show || showFailedOpen) ? 1 : 0);
                if (!row.report) {
                    EXPECT_EQ(conn, given) << "missing settings leave the caller's connection";
                }
                for (const ReportRecorder::Report &r : box.reports()) {
                    EXPECT_EQ(r.caption, QStringLiteral("Ligação à Base de Dados (") + server() + u')');
                    EXPECT_FALSE(r.description.contains(adminPassword()));
                }
            }
        }
    }
}

TEST_P(OrboLigacoesProdutos, WDorvexOpensDorvoAndTheCompanyOrItsConfiguration)
{
    const QString company = uniqueName("x");
    // The settings row holds only the company and the opener puts the prefix before it, so the
    // database has to be created under the joined name.
    makeDatabase(Orbo::kPrefixoBaseWDorvex + company);
    makeDatabase(Orbo::kBaseConfigWDorvex);
    ASSERT_FALSE(HasFatalFailure());
    // The password as the product writes it: scrambled.
    link(server(), company, adminLogin(), adminPassword());
    ScriptedDialogHost dialogs;
    for (const bool config : {false, true}) {
        SCOPED_TRACE(config ? "configuration" : "company");
        auto conn = std::make_shared<Connection>();
        ASSERT_TRUE(Orbo::Abre_Connexao_WDorvex(conn, config));
        ASSERT_TRUE(conn && conn->isOpen());
        EXPECT_EQ(reached(*conn), config ? Orbo::kBaseConfigWDorvex : Orbo::kPrefixoBaseWDorvex + company);
        EXPECT_EQ(conn->commandTimeout(), 0);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(box.reports().isEmpty());
}

TEST_P(OrboLigacoesProdutos, WDorvexGapsFailuresAndWhatTheUserIsTold)
{
    // An empty message means that no dialog may appear. The report flag marks the case where the
    // settings are complete and the open itself fails.
    struct Row
    {
        const char *name;
        bool hasRow;
        QString server, company, login, password;
        QString message;
        bool report;
    };
    // Having no row brings a message here, while the accounting opener stays silent in that case.
    // A blank server counts as not linked and is the quiet gap.
    const Row rows[] = {
        {"no row", false, {}, {}, {}, {}, QStringLiteral("Não definiu a ligação ao WDorvex"), false},
        {"blank server: not linked, no word", true, QStringLiteral("  "), QStringLiteral("1"), adminLogin(),
         adminPassword(), {}, false},
        {"blank company", true, server(), QStringLiteral(" "), adminLogin(), adminPassword(),
         QStringLiteral("Não definiu a Empresa na Ligação ao WDorvex"), false},
        {"blank login", true, server(), QStringLiteral("1"), {}, adminPassword(),
         QStringLiteral("Não definiu o Utilizador na Ligação ao WDorvex"), false},
        {"a database that is not there", true, server(), QStringLiteral("wknenhuma"), adminLogin(), adminPassword(),
         {}, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (row.hasRow)
            link(row.server, row.company, row.login, row.password);
        else
            ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM WDorvex")));
        box.clear();
        ScriptedDialogHost dialogs;
        // The expected message must be scripted before the opener runs, because the dialog is
        // answered during the call.
        if (!row.message.isEmpty())
            dialogs.expectMessage(row.message, MessageAnswer::Ok);
        auto conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn));
        const std::shared_ptr<Connection> given = conn;
        EXPECT_FALSE(Orbo::Abre_Connexao_WDorvex(conn, false, 5));
        EXPECT_FALSE(given->isOpen()) << "an open connection is closed first";
        EXPECT_FALSE(conn && conn->isOpen());
        // Fatal on purpose: with a message expected but none shown, first() below would read from
        // an empty list.
        ASSERT_EQ(dialogs.shown().size(), row.message.isEmpty() ? 0 : 1);
        if (!row.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Critical);
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_EQ(box.reports().size(), row.report ? 1 : 0);
    }

    // Nothing to open into, or no settings table: false, the variable
    // emptied, no word.
    box.clear();
    ScriptedDialogHost dialogs;
    // An empty pointer is valid input: the opener has to return false without dereferencing it.
    std::shared_ptr<Connection> none;
    EXPECT_FALSE(Orbo::Abre_Connexao_WDorvex(none, false));
    // Comes last since the rows above need the table. With it gone the caller's pointer must be
    // emptied, which sets this apart from a mere gap in the settings.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE WDorvex")));
    auto conn = std::make_shared<Connection>();
    EXPECT_FALSE(Orbo::Abre_Connexao_WDorvex(conn, false));
    EXPECT_FALSE(conn);
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(box.reports().isEmpty());
}

// TEST_P only defines the bodies; they run once the suite is instantiated, so this line must name
// the fixture class.
WK_DB_ENGINES(OrboLigacoesProdutos);

} // namespace
} // namespace wk
