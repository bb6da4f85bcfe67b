/*
 * Runs the server catalogue against real servers: logging in, making and finding company
 * databases, managing logins and adding columns. The same test bodies serve the embedded server
 * and PostgreSQL, and branch on isPostgres() where rights or storage differ. The helpers note the
 * name of each database or login before it is made, and TearDown later removes them, databases
 * before roles. Other test processes share the PostgreSQL cluster, so names are random and the
 * tests look for their own names instead of counting.
 */
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "support/DbTestEnv.h"

namespace wk {

namespace {

// Sets just the name, type and length; other fields keep the defaults of ColumnSpec. Integer
// columns here pass no length and get 0.
ColumnSpec columnSpec(const QString &name, ColumnType type, int length = 0)
{
    ColumnSpec decl;
    decl.name = name;
    decl.type = type;
    decl.length = length;
    return decl;
}

// Table definitions for a test, run as a plain statement on the connection.
bool ddl(Connection &connection, const QString &sql)
{
    // Uses a query of its own on the connection's database, so the error is read from the query
    // and not from connection.lastError().
    QSqlQuery q(connection.sqlDatabase());
    const bool ok = q.exec(sql);
    EXPECT_TRUE(ok) << qPrintable(sql) << ": " << qPrintable(q.lastError().text());
    return ok;
}

// The alphabet must be non-empty Latin-1 text, since bounded(n) draws from 0 to n - 1. The
// system's random source is used so that test processes running side by side draw unrelated names.
QString randomText(int length, const char *alphabet)
{
    const int n = int(qstrlen(alphabet));
    QString text;
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(n)]);
    return text;
}

// The server of DbTestEnv's row (an embedded server in a temporary folder,
// or the PostgreSQL test cluster, whose administering login may create
// databases and roles and is no superuser). Company databases and logins a
// test makes are removed after it.
class ServerCatalogTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // A skip or fatal failure in the base SetUp returns from that function alone, so it has to
        // be checked here before the server is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        server = DbTestEnv::server();
        adminLogin = DbTestEnv::adminLogin();
        adminPassword = DbTestEnv::adminPassword();
    }

    void TearDown() override
    {
        // The server is still empty when SetUp stopped early, and then there is nothing to remove.
        // The embedded server needs no clean-up here because its folder is temporary.
        if (isPostgres() && !server.isEmpty()) {
            Connection admin;
            EXPECT_TRUE(admin.open(server, QStringLiteral("postgres"), adminLogin, adminPassword))
                << qPrintable(admin.lastError().description());
            QSqlQuery q(admin.sqlDatabase());
            // Dropped as the program drops a company: past an autovacuum
            // worker the server may have started on it.
            ServerCatalog catalog;
            EXPECT_TRUE(catalog.open(server, adminLogin, adminPassword)) << qPrintable(catalog.lastError().description());
            // A name is noted before its database is made, so each one is looked up first and
            // skipped if creation failed. dropCompanyDatabase takes the company code, so the
            // prefix is cut from the name.
            for (const QString &db : std::as_const(m_databases)) {
                if (catalog.findDatabase(db))
                    EXPECT_TRUE(catalog.dropCompanyDatabase(db.mid(ServerCatalog::kCompanyPrefix.size())))
                        << qPrintable(catalog.lastError().description());
            }
            // Roles go after the databases, because PostgreSQL refuses to drop a role that still
            // owns a database or holds rights on one.
            for (const QString &role : std::as_const(m_logins))
                EXPECT_TRUE(q.exec(QStringLiteral("DROP ROLE IF EXISTS %1").arg(role.toLower())))
                    << qPrintable(q.lastError().text());
        }
        DbTestEnv::TearDown();
    }


    // A failed ASSERT here leaves just this helper: the failure is recorded, but the calling test
    // goes on with a closed catalogue.
    void openAsAdmin(ServerCatalog &catalog)
    {
        ASSERT_TRUE(catalog.open(server, adminLogin, adminPassword))
            << qPrintable(catalog.lastError().description());
    }

    // A new company database with a code no other test process uses.
    QString createCompany(ServerCatalog &catalog)
    {
        // Four characters out of 36 give 1,679,616 codes, so a clash with an existing company is
        // rare but possible. A taken code costs one of five attempts, while a failed creation ends
        // the search at once. Either failure returns an empty name, which callers must check.
        for (int attempt = 0; attempt < 5; ++attempt) {
            const QString code = randomText(4, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ");
            const QString name = ServerCatalog::companyDatabaseName(code);
            if (catalog.findDatabase(name))
                continue;
            // Noted before creation, so that TearDown also removes a database whose creation
            // failed part of the way.
            m_databases << name;
            if (catalog.createCompanyDatabase(code))
                return name;
            ADD_FAILURE() << qPrintable(catalog.lastError().description());
            return {};
        }
        ADD_FAILURE() << "no free company code";
        return {};
    }

    // A login name no other test process uses, removed after the test.
    QString newLoginName()
    {
        // Gives 14 lower-case characters starting with a letter, so changing the case in a test
        // really changes the name.
        const QString name = QStringLiteral("wkt_") + randomText(10, "abcdefghijklmnopqrstuvwxyz0123456789");
        m_logins << name;
        return name;
    }

    // These fields hide the DbTestEnv methods of the same names, which is why SetUp calls those
    // with the class name in front.
    QString server;
    QString adminLogin;
    QString adminPassword;

private:
    QStringList m_databases;
    QStringList m_logins;
};

TEST_P(ServerCatalogTest, RefusesAWrongPasswordAndOpensWithTheRightOne)
{
    ServerCatalog catalog;
    // One extra character at the end is enough to be refused, so the password is compared in full.
    EXPECT_FALSE(catalog.open(server, adminLogin, adminPassword + QLatin1Char('x')));
    EXPECT_EQ(catalog.lastError().number(), ErrorInfo::kProviderLoginFailed)
        << qPrintable(catalog.lastError().description());
    EXPECT_FALSE(catalog.isOpen());

    // An unknown login gives the same error number as a wrong password, so callers cannot tell the
    // two apart by it.
    EXPECT_FALSE(catalog.open(server, QStringLiteral("ninguem_wk"), adminPassword));
    EXPECT_EQ(catalog.lastError().number(), ErrorInfo::kProviderLoginFailed);

    EXPECT_TRUE(catalog.open(server, adminLogin, adminPassword)) << qPrintable(catalog.lastError().description());
    // Two or more groups of digits joined by dots are required: 1.2 matches, while 1 alone or 1.2
    // followed by other words does not.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+(\\.\\d+)+$")).match(catalog.serverVersion()).hasMatch())
        << qPrintable(catalog.serverVersion());
}

TEST_P(ServerCatalogTest, CreatedCompanyIsListedFoundInAnyCaseAndKeepsItsData)
{
    ServerCatalog catalog;
    openAsAdmin(catalog);
    const QString name = createCompany(catalog);
    ASSERT_FALSE(name.isEmpty());

    ServerCatalog::DatabaseInfo info;
    bool listed = false;
    // The list may hold companies of other tests too, so each entry is checked for the company
    // name form and this test's own is picked out.
    for (const ServerCatalog::DatabaseInfo &d : catalog.companyDatabases()) {
        EXPECT_TRUE(ServerCatalog::isCompanyDatabaseName(d.name)) << qPrintable(d.name);
        if (d.name.compare(name, Qt::CaseInsensitive) == 0) {
            listed = true;
            info = d;
        }
    }
    ASSERT_TRUE(listed);
    // The server may report the name in lower case, while the code was drawn from capitals and
    // digits, so the listed end is raised to capitals before comparing.
    EXPECT_EQ(info.name.right(4).toUpper(), name.right(4));
    EXPECT_FALSE(info.offline);
    EXPECT_FALSE(info.readOnly);
    EXPECT_GT(info.pages, 0);
    EXPECT_TRUE(catalog.findDatabase(name.toLower()));
    // The code in small letters means the same company, so it must be refused and not made a
    // second time.
    EXPECT_FALSE(catalog.createCompanyDatabase(name.right(4).toLower()));

    {
        // The block ends this connection before the next one opens, so the text read later must
        // come from the server and not from this session.
        Connection company;
        ASSERT_TRUE(company.open(server, name.toUpper(), adminLogin, adminPassword))
            << qPrintable(company.lastError().description());
        ASSERT_TRUE(ddl(company, QStringLiteral("CREATE TABLE Notas (Texto TEXT)")));
        ASSERT_TRUE(company.execute(QStringLiteral("INSERT INTO Notas (Texto) VALUES (?)"), {QStringLiteral("Ação")}));
        EXPECT_GT(ServerCatalog::databasePages(company), 0);
    }
    Connection again;
    ASSERT_TRUE(again.open(server, name, adminLogin, adminPassword));
    EXPECT_EQ(again.scalar(QStringLiteral("SELECT Texto FROM Notas")).toString(), QStringLiteral("Ação"));
}

TEST_P(ServerCatalogTest, ReportsAReadOnlyCompany)
{
    ServerCatalog catalog;
    openAsAdmin(catalog);
    const QString name = createCompany(catalog);
    ASSERT_FALSE(name.isEmpty());
    // Each engine has its own way to be read-only: the embedded database is a file that loses its
    // write permission, while PostgreSQL has a database setting that makes transactions read-only
    // by default. The catalogue has to report both through the same flag.
    if (!isPostgres()) {
        const QString path = EmbeddedServer(catalog.address().folder()).databasePath(name);
        ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    } else {
        Connection admin;
        ASSERT_TRUE(admin.open(server, QStringLiteral("postgres"), adminLogin, adminPassword));
        QSqlQuery q(admin.sqlDatabase());
        ASSERT_TRUE(q.exec(QStringLiteral("ALTER DATABASE %1 SET default_transaction_read_only = on")
                               .arg(name.toLower())))
            << qPrintable(q.lastError().text());
    }
    ServerCatalog::DatabaseInfo info;
    ASSERT_TRUE(catalog.findDatabase(name, &info));
    EXPECT_TRUE(info.readOnly);
    EXPECT_FALSE(info.offline);
}

TEST_P(ServerCatalogTest, RefusesCompanyCodesThatAreNotFourLettersOrDigits)
{
    ServerCatalog catalog;
    openAsAdmin(catalog);
    // Other tests create and drop databases on the shared cluster meanwhile,
    // so look for the refused names rather than counting.
    for (const QString &code : {QStringLiteral("001"), QStringLiteral("00001"), QStringLiteral("0-01"),
                                QStringLiteral("0 01"), QStringLiteral("a'b;"), QStringLiteral("çãoé")}) {
        SCOPED_TRACE(qPrintable(code));
        // The codes fail in different ways: three characters, five characters, then four with a
        // hyphen, a blank or a quote. The last has four letters and is refused because they lie
        // outside plain A to Z.
        EXPECT_FALSE(catalog.createCompanyDatabase(code));
        EXPECT_TRUE(catalog.lastError().isError());
        const QString name = ServerCatalog::companyDatabaseName(code);
        // Compared without regard to case, because PostgreSQL would have stored an unquoted name
        // in lower case.
        for (const ServerCatalog::DatabaseInfo &info : catalog.databases())
            EXPECT_NE(info.name.compare(name, Qt::CaseInsensitive), 0) << info.name.toStdString();
    }
}

TEST_P(ServerCatalogTest, OpeningAMissingDatabaseFailsAndDoesNotCreateIt)
{
    ServerCatalog catalog;
    openAsAdmin(catalog);
    QString name;
    // Draws until the name is free, so that opening it can fail for no other reason than the
    // missing database. The name is not noted for removal, as nothing may be made under it.
    do {
        name = ServerCatalog::companyDatabaseName(randomText(4, "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
    } while (catalog.findDatabase(name));

    Connection company;
    EXPECT_FALSE(company.open(server, name, adminLogin, adminPassword));
    EXPECT_TRUE(company.lastError().isError());
    EXPECT_FALSE(catalog.findDatabase(name));
    if (!isPostgres()) {
        // SQLite by default creates a missing file when it is opened, so the disk is checked as
        // well as the catalogue.
        EXPECT_FALSE(QFileInfo::exists(catalog.address().folder() + QLatin1Char('/') + name + QStringLiteral(".sqlite")));
    }
}

TEST_P(ServerCatalogTest, CreatedLoginLogsInUsesTheCompaniesAndChangesItsPassword)
{
    ServerCatalog admin;
    openAsAdmin(admin);
    const QString company = createCompany(admin);
    ASSERT_FALSE(company.isEmpty());
    {
        // The administrator makes the table and its one row here, so that the new login later
        // works on something it does not own.
        Connection c;
        ASSERT_TRUE(c.open(server, company, adminLogin, adminPassword));
        // Made as the program makes a company's tables: as the schema's owner.
        ASSERT_TRUE(c.dialect().beginSchemaChange(c)) << qPrintable(c.lastError().description());
        ASSERT_TRUE(ddl(c, QStringLiteral("CREATE TABLE Utilizador (Codigo TEXT, Login TEXT)")));
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO Utilizador VALUES ('01', 'Supervisor')")));
    }

    const QString login = newLoginName();
    // Quotes, a backslash and accents reach the server intact.
    const QString password = QStringLiteral("a'b\\c ção\"");
    ASSERT_TRUE(admin.createLogin(login, password, false)) << qPrintable(admin.lastError().description());
    EXPECT_TRUE(admin.loginExists(login.toUpper()));
    // In capitals it is still the same login, so it is refused even with another password.
    EXPECT_FALSE(admin.createLogin(login.toUpper(), QStringLiteral("outra"), false));

    bool listed = false;
    // The list must tell the two kinds apart: the new login, created with false, does not
    // administer, and the one that made it does.
    for (const ServerCatalog::LoginInfo &l : admin.logins()) {
        if (l.name.compare(login, Qt::CaseInsensitive) == 0) {
            listed = true;
            EXPECT_FALSE(l.administers);
        }
        if (l.name.compare(adminLogin, Qt::CaseInsensitive) == 0) {
            EXPECT_TRUE(l.administers);
        }
    }
    EXPECT_TRUE(listed);

    {
        ServerCatalog user;
        // Differs from the real password just in the cedilla and the tilde, so a server that
        // dropped accents on the way would wrongly let it in.
        EXPECT_FALSE(user.open(server, login, QStringLiteral("a'b\\c cao\"")));
        ASSERT_TRUE(user.open(server, login, password)) << qPrintable(user.lastError().description());
        // Not an administering login: no databases, no logins.
        EXPECT_FALSE(user.administers());
        // The names tried here are valid, so the lack of rights is what has to stop them.
        // newLoginName() also notes the login, so TearDown would remove it if it were made after
        // all.
        EXPECT_FALSE(user.createLogin(newLoginName(), QStringLiteral("x1"), false));
        EXPECT_FALSE(user.createCompanyDatabase(QStringLiteral("ZZ99")));
    }

    // The new login, typed in any case, reads and writes the rows of the
    // company the administrator made; on PostgreSQL it may not change the
    // company's tables (the embedded server keeps no rights).
    {
        Connection c;
        ASSERT_TRUE(c.open(server, company, login.toUpper(), password)) << qPrintable(c.lastError().description());
        EXPECT_EQ(c.scalar(QStringLiteral("SELECT Login FROM Utilizador WHERE Codigo = ?"), {QStringLiteral("01")})
                      .toString(),
                  QStringLiteral("Supervisor"))
            << qPrintable(c.lastError().description());
        EXPECT_TRUE(c.execute(QStringLiteral("UPDATE Utilizador SET Login = ? WHERE Codigo = ?"),
                              {QStringLiteral("Supervisor"), QStringLiteral("01")}))
            << qPrintable(c.lastError().description());
        const bool added = ServerCatalog::addColumn(c, QStringLiteral("Utilizador"),
                                                    columnSpec(QStringLiteral("usoTransit"), ColumnType::Integer));
        if (isPostgres()) {
            EXPECT_FALSE(added);
            // Matches PostgreSQL's English wording, so the test cluster has to report its messages
            // in English.
            EXPECT_TRUE(c.lastError().description().contains(QStringLiteral("must be owner")))
                << qPrintable(c.lastError().description());
        } else {
            EXPECT_TRUE(added) << qPrintable(c.lastError().description());
        }
    }

    ASSERT_TRUE(admin.changePassword(login.toUpper(), QStringLiteral("Nova#1"))) << qPrintable(admin.lastError().description());
    // The same catalogue is used for the refused attempt and the next one, so a failed open must
    // leave it fit to be opened again.
    ServerCatalog user;
    EXPECT_FALSE(user.open(server, login, password));
    EXPECT_EQ(user.lastError().number(), ErrorInfo::kProviderLoginFailed);
    ASSERT_TRUE(user.open(server, login, QStringLiteral("Nova#1")));
    // A login changes its own password, but no one else's.
    EXPECT_FALSE(user.changePassword(adminLogin, QStringLiteral("tomada")));
    EXPECT_TRUE(user.changePassword(login, QStringLiteral("Nova#2"))) << qPrintable(user.lastError().description());
    // The administrator's old password must still work, which shows that the refused change
    // altered nothing.
    EXPECT_TRUE(ServerCatalog().open(server, adminLogin, adminPassword));
    EXPECT_TRUE(ServerCatalog().open(server, login, QStringLiteral("Nova#2")));
}

TEST_P(ServerCatalogTest, AdministeringLoginMayCreateLoginsAndIsNoSuperuser)
{
    ServerCatalog admin;
    openAsAdmin(admin);
    const QString boss = newLoginName();
    // The last argument asks for an administering login. It gets the right to make logins and
    // databases, which the steps below use.
    ASSERT_TRUE(admin.createLogin(boss, QStringLiteral("Chefe#1"), true)) << qPrintable(admin.lastError().description());

    ServerCatalog catalog;
    ASSERT_TRUE(catalog.open(server, boss, QStringLiteral("Chefe#1")));
    EXPECT_TRUE(catalog.administers());
    const QString other = newLoginName();
    EXPECT_TRUE(catalog.createLogin(other, QStringLiteral("Outro#1"), false)) << qPrintable(catalog.lastError().description());
    // The company is made by the new login but dropped in TearDown by the fixture's own
    // administrator, so one administering login must be able to remove what another made.
    EXPECT_FALSE(createCompany(catalog).isEmpty());
    if (isPostgres()) {
        Connection c;
        ASSERT_TRUE(c.open(server, QStringLiteral("postgres"), boss, QStringLiteral("Chefe#1")));
        // The connection is the new login's own, so current_user names that login and rolsuper
        // tells whether PostgreSQL counts it as a superuser.
        EXPECT_FALSE(c.scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = current_user")).toBool());
    }
}

TEST_P(ServerCatalogTest, RefusesLoginNamesOutsideTheStrictPattern)
{
    ServerCatalog catalog;
    openAsAdmin(catalog);
    // A quote could end a quoted name early and let the words after it act as SQL. The 64 letters
    // are one more than the 63 bytes PostgreSQL keeps of a name, beyond which it would cut the
    // name short without refusing it.
    for (const QString &name : {QStringLiteral("x\" SUPERUSER --"), QStringLiteral("a]b"), QStringLiteral("dois nomes"),
                                QStringLiteral(""), QString(64, QLatin1Char('a'))}) {
        SCOPED_TRACE(qPrintable(name));
        EXPECT_FALSE(catalog.createLogin(name, QStringLiteral("x1"), true));
    }
}

TEST_P(ServerCatalogTest, SystemAccountLogsInWithoutPassword)
{
    if (isPostgres()) {
        const QString socket = qEnvironmentVariable("WK_TEST_PG_SOCKET");
        if (socket.isEmpty())
            GTEST_SKIP() << "no socket folder of the test cluster";
        // Must be set before the catalogue opens: the login without a password goes through the
        // local socket, and this variable says which folder holds it.
        qputenv("WK_PG_SOCKET", socket.toLocal8Bit());
    }
    ServerCatalog catalog;
    // The fourth argument selects the system account. It is read in any case, as "Win" below
    // shows, and the empty login and password are enough.
    ASSERT_TRUE(catalog.open(server, QString(), QString(), QStringLiteral("WIN")))
        << qPrintable(catalog.lastError().description());
    const QString company = createCompany(catalog);
    ASSERT_FALSE(company.isEmpty());
    Connection c;
    // The login name given here does not exist on the server and must be passed over in favour of
    // the system account.
    EXPECT_TRUE(c.open(server, company, QStringLiteral("ignorado"), QString(), QStringLiteral("Win")))
        << qPrintable(c.lastError().description());
    qunsetenv("WK_PG_SOCKET");
}

TEST_P(ServerCatalogTest, TablesAndColumnsAreFoundAndAddedWithoutRegardToCase)
{
    Connection &c = db();
    EXPECT_FALSE(ServerCatalog::tableExists(c, QStringLiteral("NavlorNavios")));
    // Adding a column to a missing table has to fail, not make the table.
    EXPECT_FALSE(ServerCatalog::addColumn(c, QStringLiteral("NavlorNavios"),
                                          columnSpec(QStringLiteral("Descricao"), ColumnType::Text, 50)));
    ASSERT_TRUE(ddl(c, QStringLiteral("CREATE TABLE NavlorNavios (NumRegisto INTEGER, Codigo TEXT)")));
    EXPECT_TRUE(ServerCatalog::tableExists(c, QStringLiteral("NAVLORNAVIOS")));
    // Table and column are both written in another case than in the CREATE TABLE, and must still
    // be found.
    EXPECT_TRUE(ServerCatalog::columnExists(c, QStringLiteral("navlornavios"), QStringLiteral("CODIGO")));
    EXPECT_FALSE(ServerCatalog::columnExists(c, QStringLiteral("NavlorNavios"), QStringLiteral("Descricao")));
    EXPECT_FALSE(ServerCatalog::columnExists(c, QStringLiteral("Outra"), QStringLiteral("Codigo")));

    ASSERT_TRUE(ServerCatalog::addColumn(c, QStringLiteral("NavlorNavios"),
                                         columnSpec(QStringLiteral("Descricao"), ColumnType::Text, 50)))
        << qPrintable(c.lastError().description());
    EXPECT_TRUE(ServerCatalog::columnExists(c, QStringLiteral("NavlorNavios"), QStringLiteral("descricao")));
    // The column takes the declaration's default: text is '' where no value is given.
    ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO NavlorNavios (NumRegisto, Codigo) VALUES (1, '00001')")));
    // A NULL would also read as an empty string, so isNull() is checked first to tell the two
    // apart.
    const QVariant d = c.scalar(QStringLiteral("SELECT Descricao FROM NavlorNavios"));
    EXPECT_FALSE(d.isNull());
    EXPECT_EQ(d.toString(), QString());

    // DESCRICAO is the column added above in another case, so it counts as already there.
    EXPECT_FALSE(ServerCatalog::addColumn(c, QStringLiteral("navlornavios"),
                                          columnSpec(QStringLiteral("DESCRICAO"), ColumnType::Text, 50)));
    EXPECT_TRUE(c.lastError().isError());
    // A table name goes into the statement's text and cannot be bound as a parameter, so a name
    // that carries a second statement must be refused.
    EXPECT_FALSE(ServerCatalog::addColumn(c, QStringLiteral("NavlorNavios; DROP TABLE x"),
                                          columnSpec(QStringLiteral("Outra"), ColumnType::Integer)));
}

WK_DB_ENGINES(ServerCatalogTest);

// The exchange database's name: the service's own unless the environment
// names a plain one; anything that is not a plain name changes nothing.
TEST(ServerCatalogExchangeName, OnlyAPlainNameFromTheEnvironmentReplacesTheServicesOwn)
{
    const QByteArray kept = qgetenv("WK_EXCHANGE_DATABASE");
    const struct
    {
        const char *row;
        const char *environment; // nullptr: unset
        QString expected;
    } cases[] = {
        {"unset", nullptr, QStringLiteral("TarvoComNet")},
        {"empty", "", QStringLiteral("TarvoComNet")},
        {"plain name", "Troca_2", QStringLiteral("Troca_2")},
        {"quote and statement", "x\"; DROP DATABASE y; --", QStringLiteral("TarvoComNet")},
        {"path", "../outra", QStringLiteral("TarvoComNet")},
        {"digit first", "2troca", QStringLiteral("TarvoComNet")},
        {"too long", "a123456789012345678901234567890123456789012345678901234567890123", QStringLiteral("TarvoComNet")},
    };
    // An absent variable and an empty one are separate cases, so a null pointer unsets it while ""
    // sets it to nothing. The long name exceeds the 63 bytes PostgreSQL keeps, so it falls back
    // like the malformed ones.
    for (const auto &c : cases) {
        if (c.environment)
            qputenv("WK_EXCHANGE_DATABASE", c.environment);
        else
            qunsetenv("WK_EXCHANGE_DATABASE");
        EXPECT_EQ(ServerCatalog::exchangeDatabaseName(), c.expected) << c.row;
    }
    // If the variable was absent before, this leaves it empty, which by the "empty" row gives the
    // same name as leaving it unset.
    qputenv("WK_EXCHANGE_DATABASE", kept);
}

} // namespace

} // namespace wk
