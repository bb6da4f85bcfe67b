// Connections to the data-exchange and accounting databases named by the
// company database.
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/DataTables.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "support/BaseProdutoTeste.h"
#include "support/DbTestEnv.h"
#include "ReportRecorder.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Opens the data-exchange and accounting databases through Orbo, using settings rows that each
// test writes into the company database. Setup creates the two settings tables empty and puts an
// open connection in the session, so a test begins with nothing configured and adds or breaks one
// setting at a time. Two channels show how a call reacted: ScriptedDialogHost holds the messages
// shown to the user, and the ReportRecorder holds the error reports. The accounting tests also
// read the session's connContabilidade, which carries over from one call to the next, so the order
// of steps inside a test matters.
class OrboExternal : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
        // A skip or a fatal failure inside the base setup only returns from that function, so it
        // has to be checked here before a server is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn));
        Session::instance().connPrincipal = conn;
        createTables({DataTables::tarvoComNetConfig(),
                      TableSpec{"ParamGeral",
                                {column("NumRegisto", ColumnType::Identity), column("Server", ColumnType::Text),
                                 column("empresa", ColumnType::Text), column("Login", ColumnType::Text),
                                 column("Password", ColumnType::Text)},
                                {}}});
    }
    void TearDown() override
    {
        // The session lets go of its connections first, before the base class takes its
        // environment down.
        Session::reset();
        DbTestEnv::TearDown();
    }
    void exchangeConfig(const QString &server, const QString &login, const QString &password)
    {
        // The password goes in encrypted by EDiv. accountingConfig differs here, as it stores the
        // password just as given.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TarvoComNet_Config (Servidor, Login, Password) VALUES (?, ?, ?)"),
                                 {server, login, EDiv::instance().Encrypt(password)}));
    }
    void accountingConfig(const QString &server, const QString &company, const QString &login)
    {
        // Deleting first leaves exactly one row, so a later call replaces the settings instead of
        // adding a second set.
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM ParamGeral")));
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO ParamGeral (Server, empresa, Login, Password) VALUES (?, ?, ?, ?)"),
                                 {server, company, login, adminPassword()}));
    }

    ReportRecorder box;
};

TEST_P(OrboExternal, ExchangeDatabaseOpensFromTheCompanysSettings)
{
    ScriptedDialogHost dialogs;
    auto conn = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*conn));
    // The call takes conn by reference and may replace it. This second owner keeps the original
    // object alive, so its closed state can still be checked.
    const std::shared_ptr<Connection> before = conn;

    // No configuration row: the caller's connection is closed, nothing opens.
    EXPECT_FALSE(Orbo::Abre_Conn_TarvoComNet_bln(conn));
    EXPECT_FALSE(before->isOpen());
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(box.reports().isEmpty());

    if (!isPostgres()) {
        // The data-exchange database beside the company's on the same server.
        ASSERT_FALSE(EmbeddedServer(server()).createDatabase(ServerCatalog::exchangeDatabaseName()));
        exchangeConfig(server(), adminLogin(), adminPassword());
        ASSERT_TRUE(Orbo::Abre_Conn_TarvoComNet_bln(conn)) << conn->lastError().description().toStdString();
        EXPECT_TRUE(conn->isOpen());
        EXPECT_EQ(conn->databaseName(), ServerCatalog::exchangeDatabaseName());
        EXPECT_EQ(conn->commandTimeout(), 0);
    }
}

TEST_P(OrboExternal, ExchangeFailuresAndTheirMessages)
{
    // Server and login are valid, so the attempt gets as far as the login itself and fails there,
    // which is reported as an error and not shown as a message.
    exchangeConfig(server(), adminLogin(), QStringLiteral("wrong-password"));
    std::shared_ptr<Connection> conn;
    {
        ScriptedDialogHost dialogs;
        EXPECT_FALSE(Orbo::Abre_Conn_TarvoComNet_bln(conn));
        ASSERT_EQ(box.reports().size(), 1);
        EXPECT_EQ(box.reports().first().caption, QStringLiteral("Classe O"));
        EXPECT_EQ(box.reports().first().option, QStringLiteral("Abrir a Ligação à Base de Dados TarvoComNet"));
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    // Emptied so that the next check sees only what the silenced call did.
    box.clear();
    EXPECT_FALSE(Orbo::Abre_Conn_TarvoComNet_bln(conn, false));
    EXPECT_TRUE(box.reports().isEmpty());

    // A server without a login: the plain message, or nothing when silenced.
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE TarvoComNet_Config SET Login = ''")));
    {
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Não foi possível a ligação à base de dados TarvoComNet!"), MessageAnswer::Ok);
        EXPECT_FALSE(Orbo::Abre_Conn_TarvoComNet_bln(conn));
        EXPECT_EQ(dialogs.shown().size(), 1);
        EXPECT_TRUE(dialogs.failures().isEmpty());
        EXPECT_FALSE(Orbo::Abre_Conn_TarvoComNet_bln(conn, false));
        // The count is still 1 from the call before, which shows that passing false suppressed the
        // message.
        EXPECT_EQ(dialogs.shown().size(), 1);
    }
    EXPECT_TRUE(box.reports().isEmpty());

    // No configuration table: the error box.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE TarvoComNet_Config")));
    EXPECT_FALSE(Orbo::Abre_Conn_TarvoComNet_bln(conn));
    EXPECT_EQ(box.reports().size(), 1);
}

TEST_P(OrboExternal, AccountingConnectionReportsGapsAndKeepsItsString)
{
    Session &s = Session::instance();
    // Each row spoils one setting and fills in the others, so the message shown can only come from
    // that setting. Server and login are spoiled with a single space, so blank text counts as not
    // set.
    struct Gap
    {
        const char *name;
        QString server;
        QString company;
        QString login;
        QString message;
    };
    const Gap gaps[] = {
        {"no server", " ", "X", "ana", "Não tem definido o Servidor da Contabilidade [Parâmetros Gerais]"},
        {"no company", "srv", "", "ana", "Não tem definida a Empresa da Contabilidade [Parâmetros Gerais]"},
        {"no login", "srv", "X", " ", "Não tem definido o Utilizador da Contabilidade [Parâmetros Gerais]"},
    };
    {
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Não Criou os Parâmetros Gerais"), MessageAnswer::Ok);
        // This has to run before the first accountingConfig, while ParamGeral still has no row.
        EXPECT_EQ(Orbo::Abre_Conn_Contab_string_NAO_USAR(false), QString());
        EXPECT_TRUE(dialogs.failures().isEmpty());
    }
    for (const Gap &g : gaps) {
        SCOPED_TRACE(g.name);
        accountingConfig(g.server, g.company, g.login);
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(g.message, MessageAnswer::Ok);
        EXPECT_EQ(Orbo::Abre_Conn_Contab_string_NAO_USAR(true), QString());
        EXPECT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Critical);
        EXPECT_TRUE(dialogs.failures().isEmpty());
        // After a gap the session still holds a connection object, but a closed one.
        ASSERT_TRUE(s.connContabilidade);
        EXPECT_FALSE(s.connContabilidade->isOpen());
    }

    accountingConfig(server(), database(), adminLogin());
    const QString opened = Orbo::Abre_Conn_Contab_string_NAO_USAR(false);
    EXPECT_EQ(opened, Orbo::ConnectionString(server(), database(), adminLogin(), QStringLiteral("SQL")));
    ASSERT_TRUE(s.connContabilidade);
    EXPECT_TRUE(s.connContabilidade->isOpen());
    EXPECT_FALSE(opened.contains(adminPassword()));

    // A later gap closes it and gives back the string it had.
    accountingConfig(server(), QString(), adminLogin());
    {
        ScriptedDialogHost dialogs;
        // No text is given here because the wording was already checked in the loop above.
        dialogs.expectMessage(MessageAnswer::Ok);
        EXPECT_EQ(Orbo::Abre_Conn_Contab_string_NAO_USAR(false), opened);
    }
    EXPECT_FALSE(s.connContabilidade->isOpen());

    // The configuration database does not exist here: released, empty.
    const auto turn = BaseProdutoTeste::vez(server(), adminLogin(), adminPassword(), isPostgres(),
                                            Orbo::kBaseConfigContabilidade);
    accountingConfig(server(), database(), adminLogin());
    // The same settings opened with false. With true the call needs the configuration database as
    // well, so it fails. Unlike a gap, which keeps a closed connection, this leaves the session
    // pointer null, and no report is made.
    EXPECT_EQ(Orbo::Abre_Conn_Contab_string_NAO_USAR(true), QString());
    EXPECT_FALSE(s.connContabilidade);
    EXPECT_TRUE(box.reports().isEmpty());
}

WK_DB_ENGINES(OrboExternal);

} // namespace
} // namespace wk
