#include "app/AdminCommand.h"
#include "app/CompanySchema.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "session/ServerList.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QTextStream>

namespace wk {
namespace {

struct AdminRun
{
    int code = -1;
    QString out;
    QString err;
};

AdminRun runAdmin(const QStringList &arguments, const QString &input)
{
    QString in = input;
    AdminRun run;
    QTextStream inStream(&in, QIODevice::ReadOnly);
    QTextStream outStream(&run.out);
    QTextStream errStream(&run.err);
    run.code = AdminCommand::run(arguments, inStream, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return run;
}

class AdminCommandTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // Company codes are unique per run: the PostgreSQL cluster is shared.
        for (int i = 0; i < 4; ++i)
            m_code += QChar(u'A' + QRandomGenerator::global()->bounded(26));
    }

    void TearDown() override
    {
        if (isPostgres()) {
            Connection maintenance;
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
                maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(companyDatabase().toLower()));
        }
        DbTestEnv::TearDown();
    }

    QString companyDatabase() const { return ServerCatalog::companyDatabaseName(m_code); }

    AdminRun createCompany(const QString &adminPassword)
    {
        return runAdmin({QStringLiteral("create-company"), QStringLiteral("--server"), server(), QStringLiteral("--code"),
                         m_code, QStringLiteral("--name"), QStringLiteral("Agência Demonstração"),
                         QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--login"), adminLogin()},
                        adminPassword + u'\n' + kSupervisorPassword + u'\n');
    }

    static inline const QString kSupervisorPassword = QStringLiteral("Senha'Do\"Supervisor");
    QString m_code;
};

TEST_P(AdminCommandTest, CreatesACompanyTheSupervisorCanOpen)
{
    const AdminRun run = createCompany(adminPassword());
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Empresa %1 (Agência Demonstração, 2026) criada").arg(companyDatabase())))
        << run.out.toStdString();

    ServerCatalog catalog;
    ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
    ServerCatalog::DatabaseInfo info;
    ASSERT_TRUE(catalog.findDatabase(companyDatabase(), &info));
    EXPECT_FALSE(info.readOnly);
    EXPECT_GT(info.pages, 0);

    Connection company;
    ASSERT_TRUE(company.open(server(), companyDatabase(), QStringLiteral("supervisor"), kSupervisorPassword))
        << company.lastError().description().toStdString();
    Recordset parameters;
    ASSERT_TRUE(parameters.open(company, QStringLiteral("SELECT NomeEmpresa, Ano FROM ParamGeral")));
    ASSERT_FALSE(parameters.isEOF());
    EXPECT_EQ(parameters.text("NomeEmpresa"), QStringLiteral("Agência Demonstração"));
    EXPECT_EQ(parameters.text("Ano"), QStringLiteral("2026"));
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT Versao FROM Actualiza")).toString(), CompanySchema::versionText());

    // The same company again is refused and the first one is left alone.
    const AdminRun again = createCompany(adminPassword());
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("já existe"))) << again.err.toStdString();
    const AdminRun ifMissing = runAdmin({QStringLiteral("create-company"), QStringLiteral("--server"), server(),
                                         QStringLiteral("--code"), m_code, QStringLiteral("--name"), QStringLiteral("Outra"),
                                         QStringLiteral("--year"), QStringLiteral("2027"), QStringLiteral("--login"),
                                         adminLogin(), QStringLiteral("--if-missing")},
                                        adminPassword() + QStringLiteral("\nx\n"));
    EXPECT_EQ(ifMissing.code, 0) << ifMissing.err.toStdString();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM ParamGeral")).toInt(), 1);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT NomeEmpresa FROM ParamGeral")).toString(),
              QStringLiteral("Agência Demonstração"));
}

TEST_P(AdminCommandTest, AWrongAdministratorPasswordCreatesNothing)
{
    const AdminRun run = createCompany(QStringLiteral("not-the-password"));
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Não foi possível ligar ao servidor"))) << run.err.toStdString();

    ServerCatalog catalog;
    ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
    EXPECT_FALSE(catalog.findDatabase(companyDatabase()));
}

TEST_P(AdminCommandTest, CreatesAUserOfACompany)
{
    ASSERT_EQ(createCompany(adminPassword()).code, 0);
    const QString login = QStringLiteral("oper_%1").arg(m_code.toLower());
    const auto createUser = [&](const QString &company, const QString &code) {
        return runAdmin({QStringLiteral("create-login"), QStringLiteral("--server"), server(), QStringLiteral("--new-login"),
                         login, QStringLiteral("--login"), adminLogin(), QStringLiteral("--company"), company,
                         QStringLiteral("--user-code"), code},
                        adminPassword() + QStringLiteral("\nOper-2026\n"));
    };
    // The built-in codes and a company the server lacks are refused first.
    EXPECT_EQ(createUser(m_code, QStringLiteral("01")).code, 2);
    EXPECT_EQ(createUser(m_code, QStringLiteral("5")).code, 2);
    EXPECT_EQ(createUser(QStringLiteral("ZZ99"), QStringLiteral("05")).code, 1);

    const AdminRun run = createUser(m_code, QStringLiteral("05"));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    Connection company;
    ASSERT_TRUE(company.open(server(), companyDatabase(), login, QStringLiteral("Oper-2026")))
        << company.lastError().description().toStdString();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT Codigo FROM Utilizador WHERE Login = ?"), {login}).toString(),
              QStringLiteral("05"));
    company.close();
    if (isPostgres()) {
        Connection maintenance;
        if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
            maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(login));
    }
}

WK_DB_ENGINES(AdminCommandTest);

TEST(AdminCommand, AddsAServerToTheServerListOnce)
{
    ServerList::rewrite({});
    const AdminRun added = runAdmin({QStringLiteral("add-server"), QStringLiteral("--server"), QStringLiteral("(local)"),
                                     QStringLiteral("--login"), QStringLiteral("SUPERVISOR")},
                                    QStringLiteral("Segredo1\n"));
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    QList<ServerList::Entry> entries = ServerList::read(ServerList::kEditorBound);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.at(0).servidor, QStringLiteral("(local)"));
    EXPECT_EQ(entries.at(0).login, QStringLiteral("SUPERVISOR"));
    EXPECT_EQ(entries.at(0).tipoAutenticacao, QStringLiteral("SQL"));
    EXPECT_NE(entries.at(0).password, QStringLiteral("Segredo1")); // kept enciphered
    EXPECT_EQ(ServerList::decipher(entries.at(0).password), QStringLiteral("Segredo1"));

    // Again: refused, or left alone with --if-missing.
    const QStringList again = {QStringLiteral("add-server"), QStringLiteral("--server"), QStringLiteral("(LOCAL)")};
    EXPECT_EQ(runAdmin(again, {}).code, 1);
    EXPECT_EQ(runAdmin(again + QStringList{QStringLiteral("--if-missing")}, {}).code, 0);
    entries = ServerList::read(ServerList::kEditorBound);
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.at(0).login, QStringLiteral("SUPERVISOR"));

    // Without a login: the operating-system account, no password read.
    EXPECT_EQ(runAdmin({QStringLiteral("add-server"), QStringLiteral("--server"), QStringLiteral("db.example:5433")}, {})
                  .code,
              0);
    entries = ServerList::read(ServerList::kEditorBound);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(1).tipoAutenticacao, QStringLiteral("Win"));
    EXPECT_TRUE(entries.at(1).password.isEmpty());
    ServerList::rewrite({});
}

TEST(AdminCommand, RefusesIncompleteOrInvalidCommandLines)
{
    struct Row { const char *name; QStringList arguments; int code; };
    const QStringList base = {QStringLiteral("--server"), QStringLiteral("(local)"), QStringLiteral("--name"),
                              QStringLiteral("X")};
    const Row rows[] = {
        {"unknown command", {QStringLiteral("drop-everything")}, 2},
        {"no command", {}, 2},
        {"code too short", QStringList{QStringLiteral("create-company")} + base
                               + QStringList{QStringLiteral("--code"), QStringLiteral("001"),
                                             QStringLiteral("--year"), QStringLiteral("2026")}, 2},
        {"code with a path", QStringList{QStringLiteral("create-company")} + base
                                 + QStringList{QStringLiteral("--code"), QStringLiteral("../x"),
                                               QStringLiteral("--year"), QStringLiteral("2026")}, 2},
        {"year not a year", QStringList{QStringLiteral("create-company")} + base
                                + QStringList{QStringLiteral("--code"), QStringLiteral("0001"),
                                              QStringLiteral("--year"), QStringLiteral("26")}, 2},
        {"unknown option", {QStringLiteral("create-company"), QStringLiteral("--password"), QStringLiteral("x")}, 2},
        {"login without name", {QStringLiteral("create-login"), QStringLiteral("--server"), QStringLiteral("(local)")}, 2},
    };
    for (const Row &row : rows) {
        const AdminRun run = runAdmin(row.arguments, QString());
        EXPECT_EQ(run.code, row.code) << row.name;
        EXPECT_FALSE(run.err.isEmpty()) << row.name;
    }
}

} // namespace
} // namespace wk
