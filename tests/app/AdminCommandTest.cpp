/*
 * Runs the program's administration commands through runAdmin, which takes the arguments and the
 * text of standard input, and checks the exit code, the two output texts and what the command left
 * behind. The database cases share a fixture that picks a random company code, creates the company
 * with create-company and then looks at the server through connections of its own. The other cases
 * work on the settings store and the server list, which outlive a single test, so they clear their
 * sections before and after. Small guard objects move a process-wide setting for one scope and put
 * it back. Across the cases, exit code 2 stands for a refused command line or input and 1 for work
 * that was tried or looked up and could not be done.
 */
#include "AdminRun.h"
#include "agency/EncerramentoDocumento.h"
#include "app/AdminCommand.h"
#include "app/CompanySchema.h"
#include "certify/ChaveAssinatura.h"
#include "certify/LogGeral.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "data/OrboRegras.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "platform/SettingsStore.h"
#include "print/SmtpSettings.h"
#include "session/InstallationSettings.h"
#include "session/ServerList.h"
#include "session/SupervisorRoleLock.h"
#include "support/NotADatabaseFiles.h"
#include "support/ChaveTeste.h"
#include "support/DbTestEnv.h"
#include "support/ExternalTools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <functional>
#include <optional>
#include <tuple>

namespace wk {
namespace {

// The settings store pointed, for the guard's lifetime, at a folder that
// cannot be made (it would lie under a file): every write fails.
class UnwritableSettings
{
public:
    // The folder in force is read in the initialiser list, before the body moves it; read any
    // later, the destructor would put the unusable folder back.
    UnwritableSettings()
        : m_kept(SettingsStore::rootFolder())
    {
        // Opening the file for writing creates it, and the new root is then a path that goes
        // through it: <temp>/ficheiro/configuracoes. A directory cannot be made under a regular
        // file, whatever the rights of the account running the tests, which a mere read-only
        // folder would not ensure.
        QFile file(m_dir.filePath(QStringLiteral("ficheiro")));
        file.open(QIODevice::WriteOnly);
        SettingsStore::setRootFolder(file.fileName() + QStringLiteral("/configuracoes"));
    }
    // The destructor's body runs before the members are destroyed, so the store is back on its
    // usual root while the temporary folder still exists. Tests keep the guard in an inner block,
    // because what they read afterwards has to come from the usual store.
    ~UnwritableSettings() { SettingsStore::setRootFolder(m_kept); }

private:
    // Owns the file that stands in the way; it is deleted with the guard.
    QTemporaryDir m_dir;
    // The root folder to restore. As it is taken from the store and not assumed, guards nested in
    // one another would unwind correctly.
    QString m_kept;
};

// A private authority's certificate, as PEM, made by the openssl command in
// `folder`; its path.
QString authorityFile(const QTemporaryDir &folder)
{
    // The name is the same in whatever folder is given. One test relies on this: two folders, each
    // with its own ca.pem, tell a stored absolute path from a relative one.
    const QString certificate = folder.filePath(QStringLiteral("ca.pem"));
    // With -nodes the key is written without a passphrase and -subj gives the name, so openssl has
    // nothing to ask and cannot stop at a prompt. Each call makes a new key, so two calls give two
    // different certificates. The key stays beside the certificate as ca.key, which a later test
    // uses as a PEM file that holds no certificate.
    test::runTool(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-keyout"), folder.filePath(QStringLiteral("ca.key")), QStringLiteral("-out"),
                   certificate, QStringLiteral("-subj"), QStringLiteral("/CN=Agencia CA"), QStringLiteral("-days"),
                   QStringLiteral("2")});
    // An ASSERT cannot be used in a function that returns a value. A failure is recorded here and
    // the caller goes on with the path.
    EXPECT_TRUE(test::readFile(certificate).startsWith("-----BEGIN CERTIFICATE-----"));
    return certificate;
}

// Fixture of the cases that need a database server. A test owns one company, named from m_code,
// and may create, drop and create it again under that code; the clean-up works from the code
// alone, so it does not matter how far the test got.
class AdminCommandTest : public DbTestEnv
{
protected:
    // The base part comes first because the later steps ask for the engine, the server and the
    // administrator's login. The code is four letters: bounded(26) gives 0 to 25, so the
    // characters run from A to Z. Four characters is also a length the commands accept, while
    // "001" is refused as too short.
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // Company codes are unique per run: the PostgreSQL cluster is shared.
        for (int i = 0; i < 4; ++i)
            m_code += QChar(u'A' + QRandomGenerator::global()->bounded(26));
        // So is its SUPERVISOR login, which create-company makes or finds.
        m_supervisorLock = std::make_unique<SupervisorRoleLock>(isPostgres(), server(), adminLogin(), adminPassword());
    }

    // Undoes the set-up in reverse: the declaration of the tables, the company's database, the
    // supervisor lock, then the base. The lock is given up after the drop, so the next holder does
    // not start while this company still stands on the cluster.
    void TearDown() override
    {
        // Some tests replace the declared tables, and a failed ASSERT leaves the test body before
        // it can put them back. The declaration is shared by the whole process, so without this
        // line the next test would create its company from the altered one.
        CompanySchema::setTables(std::nullopt);
        if (isPostgres()) {
            // The connection goes to the "postgres" database since PostgreSQL does not drop the
            // database a session is connected to. IF EXISTS covers tests that dropped their
            // company or never got one, and FORCE ends sessions still open on it, which would
            // otherwise make the server refuse.
            Connection maintenance;
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
                maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(companyDatabase().toLower()));
        }
        // Released here and not left to the fixture's destructor, which runs after TearDown and so
        // after the base part has been taken down.
        m_supervisorLock.reset();
        DbTestEnv::TearDown();
    }

    // The database name is derived from the code by the catalog's own rule. Expected messages are
    // built from this name, not from the bare code.
    QString companyDatabase() const { return ServerCatalog::companyDatabaseName(m_code); }

    // Who else is connected to a database of the PostgreSQL cluster: told
    // when a drop of the test's own company is refused.
    std::string sessionsOn(const QString &database)
    {
        // Gives an empty text on the embedded engine or when the maintenance connection fails: it
        // serves a failure message and must not add a failure of its own. A value streamed into an
        // ASSERT is evaluated only when the ASSERT fails, so a passing test does not pay for the
        // query.
        Connection maintenance;
        if (!isPostgres() || !maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
            return {};
        // One line for each session, in the form "user [application] state: query", with the query
        // cut at 200 characters. The coalesce matters because a null state would make the whole
        // concatenation null, and string_agg leaves nulls out, so that session would go unseen.
        // The name is lowered to match the way the database is named on PostgreSQL.
        return maintenance
            .scalar(QStringLiteral("SELECT string_agg(usename || ' [' || application_name || '] ' || "
                                   "coalesce(state, '') || ': ' || left(query, 200), E'\\n') "
                                   "FROM pg_stat_activity WHERE datname = lower(?)"),
                    {database})
            .toString()
            .toStdString();
    }

    // Opens a new catalog on each call, so the answer is what the server holds after the command,
    // not something kept from before. If the open fails, the EXPECT already fails the test and the
    // returned value says nothing.
    bool serverHas(const QString &login)
    {
        ServerCatalog catalog;
        EXPECT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        return catalog.loginExists(login);
    }
    // Looks with the administrator's right password, whatever password the command under test was
    // given.
    bool companyExists()
    {
        ServerCatalog catalog;
        EXPECT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        return catalog.findDatabase(companyDatabase());
    }
    // A PostgreSQL role belongs to the cluster and not to a database, so dropping the company does
    // not remove it. The name is quoted in the statement, which makes its case count, hence the
    // toLower.
    void dropLoginAfterwards(const QString &login)
    {
        if (isPostgres()) {
            Connection maintenance;
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
                maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(login.toLower()));
        }
    }

    // The password is a parameter so that a test can pass a wrong one while the rest of the
    // command stays right. Standard input carries two lines in a fixed order: first the
    // administrator's password, then the supervisor's.
    AdminRun createCompany(const QString &adminPassword)
    {
        return runAdmin({QStringLiteral("create-company"), QStringLiteral("--server"), server(), QStringLiteral("--code"),
                         m_code, QStringLiteral("--name"), QStringLiteral("Agência Demonstração"),
                         QStringLiteral("--year"), QStringLiteral("2026"), QStringLiteral("--login"), adminLogin()},
                        adminPassword + u'\n' + kSupervisorPassword + u'\n');
    }

    // create-company of the fixture's code with further options.
    AdminRun createCompanyWith(const QStringList &options)
    {
        // The options go after the complete command line, so an empty list gives a plain
        // create-company, and {"--demo"} the same command with the demo set.
        return runAdmin(QStringList{QStringLiteral("create-company"), QStringLiteral("--server"), server(),
                                    QStringLiteral("--code"), m_code, QStringLiteral("--name"),
                                    QStringLiteral("Agência Demonstração"), QStringLiteral("--year"),
                                    QStringLiteral("2026"), QStringLiteral("--login"), adminLogin()}
                            + options,
                        adminPassword() + u'\n' + kSupervisorPassword + u'\n');
    }
    // The session of the company's supervisor on this server, as the login
    // leaves it, and a new main connection still to open.
    std::shared_ptr<Connection> &startSupervisorSession()
    {
        // Fills by hand the session fields that the lookups and the closing of a document may
        // read, since no login form runs here. The reset first drops whatever an earlier test left
        // in the shared instance.
        Session::reset();
        Session &s = Session::instance();
        s.strServidorSQL = server();
        s.strLoginSQL = adminLogin();
        s.strPasswordSQL = adminPassword();
        s.strTipoAutenticacao = QStringLiteral("SQL");
        s.strCodigoEmpresa = m_code;
        s.strCodigoUtilizador = QString::fromLatin1(CompanySchema::kSupervisorCode);
        s.strCaixaUtilizador = QString::fromLatin1(CompanySchema::kCashBoxCode);
        s.strArmazemUtilizador = QString::fromLatin1(CompanySchema::kWarehouseCode);
        s.strCambioDefeito = s.strCambioEuro = QString::fromLatin1(CompanySchema::kCurrencyCode);
        s.lngCasasDecimais = 2;
        // A reference to the program's shared connection slot, not a copy of the pointer. What the
        // caller opens through it is therefore the connection the program code uses. The caller
        // has to close and reset it, or the next test would find a connection to a dropped
        // company.
        std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
        principal = std::make_shared<Connection>();
        return principal;
    }

    // Takes the code as a parameter, unlike createCompany, so that a company the server does not
    // have can be named too. One input line is enough: this command is given no supervisor
    // password.
    AdminRun addDemoData(const QString &code)
    {
        return runAdmin({QStringLiteral("add-demo-data"), QStringLiteral("--server"), server(), QStringLiteral("--code"),
                         code, QStringLiteral("--login"), adminLogin()},
                        adminPassword() + u'\n');
    }

    // The rows of a select on the company, each as its fields joined by "|"
    // (amounts as Money writes them).
    QStringList companyRows(const QString &select)
    {
        // Uses a connection of its own that ends with the call, so no session is left on the
        // company when the test drops it. The recordset is declared after the connection and is
        // therefore destroyed before it.
        Connection company;
        EXPECT_TRUE(company.open(server(), companyDatabase(), adminLogin(), adminPassword()));
        QStringList out;
        Recordset rs;
        EXPECT_TRUE(rs.open(company, select)) << select.toStdString();
        // The isOpen test is needed because the EXPECT above does not stop the function. A select
        // that fails gives an empty list, and the caller's comparison then fails as well.
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext()) {
            QStringList values;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                // Money is a type of the program's own, so it is turned into text by its own
                // toString; the other types go through QVariant. An amount of 1550 is thus
                // compared as "1550", without the formatting of a database driver.
                values << (v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toString() : v.toString());
            }
            out << values.join(u'|');
        }
        return out;
    }
    // One row with three counts in the order shipowners, ships, items: "2|3|5" for the full demo
    // set, "0|0|0" for none. value(0) gives an empty text when the select failed, where indexing
    // an empty list would go out of range.
    QString demoCounts()
    {
        return companyRows(QStringLiteral("SELECT (SELECT COUNT(*) FROM Clientes), (SELECT COUNT(*) FROM NavlorNavios), "
                                          "(SELECT COUNT(*) FROM NavlorItems)"))
            .value(0);
    }

    // Has to be the password shared through the lock: on the PostgreSQL cluster SUPERVISOR may
    // already exist, and create-company then finds it instead of making it. With a password chosen
    // per test, opening the company as supervisor would depend on which test came first.
    static inline const QString kSupervisorPassword = SupervisorRoleLock::kSharedPassword;
    // Set once in SetUp; the database name and the names of the test logins are derived from it.
    QString m_code;
    // Held by pointer so that it can be built in SetUp, once the server is known, and given up at
    // a chosen point of TearDown.
    std::unique_ptr<SupervisorRoleLock> m_supervisorLock;
};

// The demo set as it is stored.
const QStringList kDemoShipowners = {
    QStringLiteral("1|Armadores Brisamar, S.A.|599900016|Exmos. Senhores|Rua do Cais da Rocha, 12|Lisboa|1000-001|PT|NU|30"),
    QStringLiteral("2|Navegação Ondazul, Lda.|599900024|Exmos. Senhores|Avenida da Doca, 45|Lisboa|1000-001|PT|NU|30"),
};
// The fields follow the column order of kShipsSelect. The third holds the shipowner's name, not
// his code, and has to match a description in the list above. Tests replace single rows by index,
// so the order by code matters.
const QStringList kDemoShips = {
    QStringLiteral("00001|Brisa do Norte|Armadores Brisamar, S.A.|1000-001|Rui Almeida|12500|CQBN1|01"),
    QStringLiteral("00002|Brisa do Sul|Armadores Brisamar, S.A.|1000-001|Joana Faria|9800|CQBS2|01"),
    QStringLiteral("00003|Onda Azul|Navegação Ondazul, Lda.|1000-001|Pedro Santos|23400|CQOA3|01"),
};
// The third field is the column Altera, 0 or 1. Removing that column from the declaration is how a
// later test makes the demo set fail.
const QStringList kDemoItems = {
    QStringLiteral("001|Taxas Portuárias|0|01"),
    QStringLiteral("002|Pilotagem|1|01"),
    QStringLiteral("003|Reboque|1|01"),
    QStringLiteral("004|Amarração e Desamarração|1|01"),
    QStringLiteral("005|Comissão de Agência|0|01"),
};
// The column order here and the field order of kDemoShipowners have to change together, as the
// rows are compared as joined text. ORDER BY makes the comparison of whole lists independent of
// the order the engine returns rows in.
const QString kShipownersSelect = QStringLiteral(
    "SELECT Codigo, Descricao, Contribuinte, Deferencia, Morada, Local, CodPost, Pais, PagaComo, CondPag FROM Clientes "
    "ORDER BY Codigo");
// Read by the same rule as the select above: a column added here needs a field in kDemoShips and
// in the row a later test writes by hand for ship 00002.
const QString kShipsSelect = QStringLiteral(
    "SELECT Codigo, Descricao, Armador, CodPostal, Comandante, Tonelagem, CallSign, Utilizador FROM NavlorNavios "
    "ORDER BY Codigo");
// Ordered by code, so that item 003 is at index 2, where a later test puts its own expected row.
const QString kItemsSelect =
    QStringLiteral("SELECT Codigo, Descricao, Altera, Utilizador FROM NavlorItems ORDER BY Codigo");

// A code typed into a box as a person types it, one key press and release
// after another.
void typeInto(QLineEdit &box, const QString &text)
{
    // Key events differ from setText in that they emit textEdited and mark the box as modified.
    // toLatin1 gives 0 for a character outside Latin-1, so the text has to stay within it; the
    // callers pass digits.
    box.clear();
    for (const QChar c : text) {
        QTest::keyPress(&box, c.toLatin1());
        QTest::keyRelease(&box, c.toLatin1());
    }
}

// Follows a company from its creation to two more attempts on the same code. The connection opened
// as the supervisor stays open throughout, so the last checks read the very database the first
// command made.
TEST_P(AdminCommandTest, CreatesACompanyTheSupervisorCanOpen)
{
    const AdminRun run = createCompany(adminPassword());
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("Empresa %1 (Agência Demonstração, 2026) criada").arg(companyDatabase())))
        << run.out.toStdString();

    ServerCatalog catalog;
    ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
    // Filled by findDatabase along with its answer. A page count above zero shows that the catalog
    // read real figures of the database and did not just find its name.
    ServerCatalog::DatabaseInfo info;
    ASSERT_TRUE(catalog.findDatabase(companyDatabase(), &info));
    EXPECT_FALSE(info.readOnly);
    EXPECT_GT(info.pages, 0);

    // Opened with the supervisor's login and not the administrator's: this proves that the login
    // exists, has the password of the second input line and is let into the company.
    Connection company;
    ASSERT_TRUE(company.open(server(), companyDatabase(), QStringLiteral("supervisor"), kSupervisorPassword))
        << company.lastError().description().toStdString();
    Recordset parameters;
    ASSERT_TRUE(parameters.open(company, QStringLiteral("SELECT NomeEmpresa, Ano FROM ParamGeral")));
    ASSERT_FALSE(parameters.isEOF());
    EXPECT_EQ(parameters.text("NomeEmpresa"), QStringLiteral("Agência Demonstração"));
    EXPECT_EQ(parameters.text("Ano"), QStringLiteral("2026"));
    // The stored version has to be the program's own. The if-missing and add-demo-data cases below
    // show what other values lead to.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT Versao FROM Actualiza")).toString(), CompanySchema::versionText());
    // Every declared table and view is there.
    for (const TableSpec &table : CompanySchema::tables())
        EXPECT_TRUE(ServerCatalog::tableExists(company, table.name)) << table.name.toStdString();
    // The query for a view depends on the engine, so it comes from the connection's dialect.
    // scalar gives an invalid value when no row is found, which is how an absent view shows.
    for (const ViewSpec &view : CompanySchema::views())
        EXPECT_TRUE(company.scalar(company.dialect().viewExistsSql(), {view.name}).isValid()) << view.name.toStdString();

    // The same company again is refused and the first one is left alone.
    const AdminRun again = createCompany(adminPassword());
    // Exit code 1 and not 2: the command line is right, but the server already has the company.
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("já existe"))) << again.err.toStdString();
    // The name and the year differ from the first run on purpose. If the command wrote anything to
    // the existing company, the two checks after it would see a second row or the name "Outra".
    // The second input line, too, is not the supervisor's password.
    const AdminRun ifMissing = runAdmin({QStringLiteral("create-company"), QStringLiteral("--server"), server(),
                                         QStringLiteral("--code"), m_code, QStringLiteral("--name"), QStringLiteral("Outra"),
                                         QStringLiteral("--year"), QStringLiteral("2027"), QStringLiteral("--login"),
                                         adminLogin(), QStringLiteral("--if-missing")},
                                        adminPassword() + QStringLiteral("\nx\n"));
    EXPECT_EQ(ifMissing.code, 0) << ifMissing.err.toStdString();
    // Counts before reading the name, since a scalar select looks at a single value and would not
    // notice a second row.
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM ParamGeral")).toInt(), 1);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT NomeEmpresa FROM ParamGeral")).toString(),
              QStringLiteral("Agência Demonstração"));
}

// The company's invoices and agency entries are signed: with the
// installation's key create-company says nothing of it; without it the
// company is still made, with a warning naming the command that installs the
// key.
TEST_P(AdminCommandTest, CreateCompanyWarnsWhenThereIsNoSigningKey)
{
    // Declared before the guard below and so destroyed after it: the setting that points into this
    // folder is removed while the folder still exists.
    QTemporaryDir chaves;
    // The key's location is kept in the settings store, which outlives the test. The guard removes
    // it also when an ASSERT leaves the test early; otherwise later tests would create companies
    // with this test's setting.
    const auto repoe = qScopeGuard([] {
        SettingsStore::removeValue(SettingsStore::kProgramArea, ChaveAssinatura::kSeccao, ChaveAssinatura::kNome);
    });
    test::ChaveTeste::instala(chaves.path());
    const AdminRun comChave = createCompany(adminPassword());
    ASSERT_EQ(comChave.code, 0) << comChave.err.toStdString();
    // The error text has to be entirely empty. A successful exit code alone would not tell a
    // silent run from one that warned.
    EXPECT_EQ(comChave.err, QString());
    {
        // The second creation needs the same code to be free, or it would be refused as existing
        // before the key mattered. The inner block also ends the catalog's connection before the
        // next command runs.
        ServerCatalog catalog;
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        ASSERT_TRUE(catalog.dropCompanyDatabase(m_code)) << catalog.lastError().description().toStdString();
    }

    // The setting is present but names a file that was not made. The warning can then be checked
    // together with the path it has to show.
    const QString ficheiro = chaves.filePath(QStringLiteral("nenhuma.chave"));
    ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, ChaveAssinatura::kSeccao, ChaveAssinatura::kNome,
                                        ficheiro));
    // A key that cannot be used is no reason to fail: the exit code stays 0 and the company
    // exists. The text is compared whole, including the name of the command that helps. The two
    // values are put in by one call of arg, so a percent sign in the path would not be taken for a
    // place marker.
    const AdminRun semChave = createCompany(adminPassword());
    ASSERT_EQ(semChave.code, 0) << semChave.err.toStdString();
    EXPECT_TRUE(companyExists());
    EXPECT_EQ(semChave.err,
              QStringLiteral("Aviso: os documentos da empresa %1 são assinados e a chave de assinatura não pode ser "
                             "usada. Não existe a chave de assinatura (%2). Instale a chave de assinatura da "
                             "instalação com o comando WKelmNavlor --admin set-signing-key.\n")
                  .arg(companyDatabase(), ficheiro));
}

// The login is right and the password wrong, so the refusal comes from connecting. The check
// afterwards opens the catalog with the right password; otherwise it could not tell "not created"
// from "not visible".
TEST_P(AdminCommandTest, AWrongAdministratorPasswordCreatesNothing)
{
    const AdminRun run = createCompany(QStringLiteral("not-the-password"));
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Não foi possível ligar ao servidor"))) << run.err.toStdString();

    ServerCatalog catalog;
    ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
    EXPECT_FALSE(catalog.findDatabase(companyDatabase()));
}

// The refused attempts and the accepted one use the same login name, so the accepted one starts
// from whatever the refused ones left on the server.
TEST_P(AdminCommandTest, CreatesAUserOfACompany)
{
    ASSERT_EQ(createCompany(adminPassword()).code, 0);
    // Carries the company code, because logins are shared by the whole PostgreSQL cluster and a
    // fixed name could already exist there. Lower case matches the way the role is dropped at the
    // end.
    const QString login = QStringLiteral("oper_%1").arg(m_code.toLower());
    // Company and user code vary while the rest stays fixed, so a refusal can come from nothing
    // else. The input lines are the administrator's password and then the new login's.
    const auto createUser = [&](const QString &company, const QString &code) {
        return runAdmin({QStringLiteral("create-login"), QStringLiteral("--server"), server(), QStringLiteral("--new-login"),
                         login, QStringLiteral("--login"), adminLogin(), QStringLiteral("--company"), company,
                         QStringLiteral("--user-code"), code},
                        adminPassword() + QStringLiteral("\nOper-2026\n"));
    };
    // The built-in codes and a company the server lacks are refused first.
    EXPECT_EQ(createUser(m_code, QStringLiteral("01")).code, 2);
    // A user code needs two digits here: "5" is refused as a command line error (2) while "05" is
    // accepted further down.
    EXPECT_EQ(createUser(m_code, QStringLiteral("5")).code, 2);
    // The user code is a good one, so the absent company is the cause. This is found out on the
    // server, hence 1 and not 2.
    EXPECT_EQ(createUser(QStringLiteral("ZZ99"), QStringLiteral("05")).code, 1);

    const AdminRun run = createUser(m_code, QStringLiteral("05"));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Connects as the new login itself, which checks its password and its access to the company in
    // one step.
    Connection company;
    ASSERT_TRUE(company.open(server(), companyDatabase(), login, QStringLiteral("Oper-2026")))
        << company.lastError().description().toStdString();
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT Codigo FROM Utilizador WHERE Login = ?"), {login}).toString(),
              QStringLiteral("05"));
    // The settings the login needs: the supervisor's warehouse and cash box.
    Recordset settings;
    ASSERT_TRUE(settings.open(company, QStringLiteral("SELECT armazem, caixa FROM UtilConfGeral WHERE Utilizador = '05'")));
    ASSERT_FALSE(settings.isEOF());
    EXPECT_EQ(settings.text("armazem"), QString::fromLatin1(CompanySchema::kWarehouseCode));
    EXPECT_EQ(settings.text("caixa"), QString::fromLatin1(CompanySchema::kCashBoxCode));
    // The recordset is closed before the connection it reads through, and both before the login is
    // dropped, so the login has no session of this test left.
    settings.close();
    company.close();
    dropLoginAfterwards(login);
}

// The login is made on the server and the user row in the company, two places that one transaction
// does not cover here. When the second step fails, the command has to take back the first, and
// these cases check that it does.
TEST_P(AdminCommandTest, AUserThatCannotBeAddedToTheCompanyLeavesNoLogin)
{
    ASSERT_EQ(createCompany(adminPassword()).code, 0);
    struct Row
    {
        const char *name;
        const char *before; // what makes the users-table step fail
        // Null where the reason is the engine's own message, which differs between servers; the
        // check is then skipped.
        const char *cause;
    };
    // The rows run one after the other on the same company, so their effects add up. In the
    // second, code 05 is still taken from the first, and yet the expected cause is the
    // supervisor's settings: the command has to look at those before it meets the taken code.
    const Row rows[] = {
        {"the user code is taken", "INSERT INTO Utilizador (Codigo, Login) VALUES ('05', 'outro')", nullptr},
        {"the supervisor has no settings", "DELETE FROM UtilConfGeral",
         "o supervisor (01) não tem armazém nem caixa definidos em UtilConfGeral."},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        {
            // In a block of its own, so that this connection is gone before the command runs.
            Connection company;
            ASSERT_TRUE(company.open(server(), companyDatabase(), adminLogin(), adminPassword()));
            ASSERT_TRUE(company.execute(QString::fromUtf8(row.before)));
        }
        // row is a reference into the array, so the subtraction gives its index and the logins end
        // in _0 and _1. Taking the row by value would break this, since the address would no
        // longer lie in the array. A separate login per row keeps one failed clean-up from
        // affecting the next case.
        const QString login = QStringLiteral("oper_%1_%2").arg(m_code.toLower()).arg(&row - rows);
        const AdminRun run = runAdmin({QStringLiteral("create-login"), QStringLiteral("--server"), server(),
                                       QStringLiteral("--new-login"), login, QStringLiteral("--login"), adminLogin(),
                                       QStringLiteral("--company"), m_code, QStringLiteral("--user-code"),
                                       QStringLiteral("05")},
                                      adminPassword() + QStringLiteral("\nOper-2026\n"));
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Não foi possível acrescentar o utilizador %1 à empresa %2: ")
                                           .arg(login, companyDatabase())))
            << run.err.toStdString();
        if (row.cause) {
            EXPECT_TRUE(run.err.contains(QString::fromUtf8(row.cause))) << run.err.toStdString();
        }
        // The message has to tell the administrator that the login was removed, and the next check
        // asks the server whether that is true.
        EXPECT_TRUE(run.err.contains(QStringLiteral("O utilizador %1 foi removido do servidor.").arg(login)));
        EXPECT_FALSE(serverHas(login));
        Connection company;
        ASSERT_TRUE(company.open(server(), companyDatabase(), adminLogin(), adminPassword()));
        // The other half of the same rule: no row of the login in the users' table either.
        EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM Utilizador WHERE Login = ?"), {login}).toInt(), 0);
        // Has nothing to do when the command cleaned up. It keeps a failing run from leaving a
        // role on the shared cluster.
        dropLoginAfterwards(login);
    }
}

TEST_P(AdminCommandTest, ACompanyWhoseTablesCannotBeMadeIsRemovedAgain)
{
    // A declaration the server refuses: the same table twice.
    QList<TableSpec> tables = CompanySchema::tables();
    // The copy goes to the end of the list, after the table it repeats, so the declaration
    // contains a valid part before the statement the server refuses. There is then something for
    // the command to remove.
    tables.append(tables.constFirst());
    CompanySchema::setTables(tables);
    // Noted before the command, because the cluster may already have the login from another
    // company. The expected result is "as before", not "absent".
    const bool supervisorBefore = serverHas(QStringLiteral("SUPERVISOR"));

    const AdminRun run = createCompany(adminPassword());
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Não foi possível criar as tabelas da empresa %1: ").arg(companyDatabase())))
        << run.err.toStdString();
    EXPECT_FALSE(companyExists());
    // A supervisor made for it goes too; one the server had stays.
    EXPECT_EQ(serverHas(QStringLiteral("SUPERVISOR")), supervisorBefore);

    // The usual declaration has to be back before the second attempt. That attempt then shows that
    // nothing of the failed one still occupies the code.
    CompanySchema::setTables(std::nullopt);
    EXPECT_EQ(createCompany(adminPassword()).code, 0) << "the code is free again";
}

// With --if-missing an existing company counts as success only if it is usable or can be upgraded.
// The cases damage a fresh company in one way each and compare the whole answer.
TEST_P(AdminCommandTest, IfMissingReportsAnIncompleteCompanyAsAnError)
{
    struct Row
    {
        const char *name;
        // Statements run on the fresh company before the command; an empty list leaves it whole.
        QStringList change;
        int code;
        // Keeps %1 open for the database name, which is put in when the row is checked.
        QString text;
    };
    // A version below the program's, built by the same function that writes the real one, so the
    // text has the form the command can read.
    const QString older = CompanySchema::versionText(0, 9, 0);
    // Two rows drop the same table and expect opposite answers. At the program's version a missing
    // table means a damaged company (1); at an older version it is something the upgrade may still
    // add, so the answer is success with advice (0). A missing view is reported in the same words
    // as a missing table.
    const Row rows[] = {
        {"no version", {QStringLiteral("DELETE FROM Actualiza")}, 1,
         QStringLiteral("A empresa %1 existe mas está incompleta: não tem a versão em Actualiza.")},
        {"a table missing at the program's version", {QStringLiteral("DROP TABLE acessos")}, 1,
         QStringLiteral("A empresa %1 existe mas está incompleta: faltam as tabelas acessos.")},
        {"a view missing at the program's version", {QStringLiteral("DROP VIEW TEMP_Emails")}, 1,
         QStringLiteral("A empresa %1 existe mas está incompleta: faltam as tabelas TEMP_Emails.")},
        {"an older version, for the upgrade",
         {QStringLiteral("DROP TABLE acessos"), QStringLiteral("UPDATE Actualiza SET Versao = '%1'").arg(older)}, 0,
         QStringLiteral("A empresa %1 já existe no servidor.\n"
                        "É de uma versão anterior do aplicativo: actualize-a com --admin upgrade-companies.")},
        {"whole", {}, 0, QStringLiteral("A empresa %1 já existe no servidor.")},
    };
    // A company is made and dropped in each round, as the damage of one row would otherwise be
    // seen by the next.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_EQ(createCompany(adminPassword()).code, 0);
        {
            Connection company;
            ASSERT_TRUE(company.open(server(), companyDatabase(), adminLogin(), adminPassword()));
            for (const QString &sql : row.change)
                ASSERT_TRUE(company.execute(sql)) << sql.toStdString();
        }
        const AdminRun run = runAdmin({QStringLiteral("create-company"), QStringLiteral("--server"), server(),
                                       QStringLiteral("--code"), m_code, QStringLiteral("--name"), QStringLiteral("Outra"),
                                       QStringLiteral("--year"), QStringLiteral("2027"), QStringLiteral("--login"),
                                       adminLogin(), QStringLiteral("--if-missing")},
                                      adminPassword() + QStringLiteral("\nx\n"));
        EXPECT_EQ(run.code, row.code) << run.err.toStdString();
        // Success is told on standard output and failure on the error output, so the exit code
        // expected picks the text to compare. Trimming removes the newline at the end but keeps
        // the one inside the two-line answer.
        EXPECT_EQ((row.code == 0 ? run.out : run.err).trimmed(), row.text.arg(companyDatabase()));
        ServerCatalog catalog;
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        // The command must have left no session of its own on the company, since that could make
        // the server refuse the drop. The message then lists who is still connected.
        ASSERT_TRUE(catalog.dropCompanyDatabase(m_code))
            << catalog.lastError().description().toStdString() << "\nsessions: " << sessionsOn(companyDatabase());
    }
}

// The two rows differ in one option, and the plain one guards against demo records getting into a
// real company.
TEST_P(AdminCommandTest, OnlyADemoCompanyStartsWithTheDemoSet)
{
    struct Row
    {
        const char *name;
        QStringList options;
        QString counts;
    };
    const Row rows[] = {
        {"with --demo", {QStringLiteral("--demo")}, QStringLiteral("2|3|5")},
        {"without", {}, QStringLiteral("0|0|0")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const AdminRun run = createCompanyWith(row.options);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        // The numbers told are compared with the rows counted afterwards: 2 shipowners, 3 ships
        // and 5 items match "2|3|5". The products are told here and checked by their own select.
        const QString told = QStringLiteral("Conjunto de demonstração acrescentado à empresa %1 (armadores: 2, navios: 3, "
                                            "itens: 5, produtos: 3).")
                                 .arg(companyDatabase());
        // Compares two truth values, so it fails both when the demo run does not tell of the set
        // and when the plain run does.
        EXPECT_EQ(run.out.contains(told), !row.options.isEmpty()) << run.out.toStdString();
        EXPECT_EQ(demoCounts(), row.counts);
        if (!row.options.isEmpty()) {
            // Counts could be right with wrong contents, so the stored rows are compared field by
            // field as well.
            EXPECT_EQ(companyRows(kShipownersSelect), kDemoShipowners);
            EXPECT_EQ(companyRows(kShipsSelect), kDemoShips);
            EXPECT_EQ(companyRows(kItemsSelect), kDemoItems);
            EXPECT_EQ(companyRows(QStringLiteral("SELECT Codigo, Descricao, DescricaoNavlor, UnidadeVenda, "
                                                 "UltprecoCompra, IvaTabVenda FROM Produtos ORDER BY Codigo")),
                      (QStringList{QStringLiteral("AGUA|Água Mineral|Mineral water|LT|0.35|01"),
                                   QStringLiteral("ARROZ|Arroz Agulha|Long grain rice|KG|1.01|01"),
                                   QStringLiteral("AZEITE|Azeite Virgem Extra|Extra virgin olive oil|LT|4.99|01")}));
            EXPECT_EQ(companyRows(QStringLiteral("SELECT Codigo, Descricao FROM TabUnidades ORDER BY Codigo")),
                      (QStringList{QStringLiteral("KG|Quilograma"), QStringLiteral("LT|Litro")}));
            // Every rounding pair of the shipowners at 2 decimals, mode 1.
            for (const char *amount : {"Valor", "Desc", "Iva", "MerLin", "DescLin", "IvaLin", "MerGeral", "DescGeral",
                                       "IvaGeral", "TotalGeral"}) {
                // One call of arg replaces both places of %1: "Valor" gives "DecValor, ArreValor".
                // Ten amounts make twenty columns, and both shipowners are expected to have "2|1"
                // in each pair.
                const QString pair = QStringLiteral("Dec%1, Arre%1").arg(QLatin1String(amount));
                EXPECT_EQ(companyRows(QStringLiteral("SELECT %1 FROM Clientes ORDER BY Codigo").arg(pair)),
                          (QStringList{QStringLiteral("2|1"), QStringLiteral("2|1")}))
                    << pair.toStdString();
            }
            // The taxpayer numbers pass the check the shipowner's editor makes
            // (a wrong one shows a message, which the host would record).
            ScriptedDialogHost dialogs;
            // The host declared above records messages while it is alive. A number that passes
            // must return true and also leave that record empty, which is checked after the loop.
            for (const QString &number : companyRows(QStringLiteral("SELECT Contribuinte FROM Clientes")))
                EXPECT_TRUE(OrboRegras::ValidaContribuinte(number)) << number.toStdString();
            EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        }
        ServerCatalog catalog;
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        ASSERT_TRUE(catalog.dropCompanyDatabase(m_code)) << catalog.lastError().description().toStdString();
    }
}

// What a user of the demo company does first: the shipowner, the ship and
// the items typed into the boxes of "Movimentos na Agência", checked by the
// lookups those boxes call, then the document closed into its customer
// document, which takes the shipowner's address, taxpayer number, payment
// method and term.
TEST_P(AdminCommandTest, TheDemoShipownerIsAcceptedAndHisDocumentCloses)
{
    ASSERT_EQ(createCompanyWith({QStringLiteral("--demo")}).code, 0);
    // Refers to the program's shared slot, so what is opened here is also what the lookups and the
    // closing work on.
    std::shared_ptr<Connection> &principal = startSupervisorSession();
    // Set up before the connection is opened, so that a failing ASSERT from here on also leaves no
    // connection, session or key setting for the next test. The connection is closed while the
    // slot still holds it, and then the slot is emptied.
    const auto closeMain = qScopeGuard([] {
        Orbo::connPrincipal()->close();
        Orbo::connPrincipal().reset();
        Session::reset();
        SettingsStore::removeSection(SettingsStore::kProgramArea, ChaveAssinatura::kSeccao);
    });
    ASSERT_TRUE(principal->open(server(), companyDatabase(), adminLogin(), adminPassword()));
    LogGeral::RegistaProcedimentos();
    // The installation's signing key, which ./run.sh makes for the demo.
    QTemporaryDir keys;
    ASSERT_TRUE(keys.isValid());
    test::ChaveTeste::instala(keys.path());

    struct Lookup
    {
        const char *name;
        // A function object hides that the lookups take different arguments, so that the loop can
        // treat the boxes alike.
        std::function<void(QLineEdit *, QLabel *)> check;
        // What is typed, the code the box should hold afterwards and the text the label should
        // show.
        QString typed, code, description;
    };
    // The typed codes are short on purpose. Ships are filled up to five digits ("3" becomes
    // "00003") and items to three ("5" becomes "005"), while a shipowner's code stays as typed.
    const Lookup lookups[] = {
        {"shipowner 1",
         [](QLineEdit *box, QLabel *label) {
             bool browse = false;
             PesquisaTabelas::instance().Clientes(box, label, browse);
         },
         QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("Armadores Brisamar, S.A.")},
        {"shipowner 2",
         [](QLineEdit *box, QLabel *label) {
             bool browse = false;
             PesquisaTabelas::instance().Clientes(box, label, browse);
         },
         QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("Navegação Ondazul, Lda.")},
        {"ship",
         [](QLineEdit *box, QLabel *label) { PesquisaTabelas::instance().Navios_AgenciaMaritima(box, label, false); },
         QStringLiteral("3"), QStringLiteral("00003"), QStringLiteral("Onda Azul")},
        {"item",
         [](QLineEdit *box, QLabel *label) {
             bool browse = false;
             PesquisaTabelas::instance().Items_Navlor(box, label, browse);
         },
         QStringLiteral("5"), QStringLiteral("005"), QStringLiteral("Comissão de Agência")},
    };
    for (const Lookup &lookup : lookups) {
        SCOPED_TRACE(lookup.name);
        // A new host for each box, so that a message belongs to the lookup that caused it and does
        // not carry over to the next.
        ScriptedDialogHost dialogs;
        QLineEdit box;
        QLabel label;
        typeInto(box, lookup.typed);
        lookup.check(&box, &label);
        EXPECT_EQ(box.text(), lookup.code);
        EXPECT_EQ(label.text(), lookup.description);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        // Checked apart from the messages shown, since the host keeps its own failures in a second
        // list.
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }

    // An open document of shipowner 2 for his ship 00003: port dues and the
    // agency fee.
    ASSERT_TRUE(principal->execute(
        QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, Cambio, Adiantamento, "
                       "Utilizador) VALUES ('2', '00003', 'FA', '', '', '', 'E', ?, '01')"),
        {QVariant::fromValue(Money())}));
    // Two receipts of 1250 and 300, together 1550: the same total is given to the closing below
    // and expected in the customer document. The rows carry the shipowner, the ship and an empty
    // number, like the movement inserted above, which is how an open document looks before it is
    // closed.
    for (const auto &[item, description, revenue] :
         {std::tuple{"001", "Taxas Portuárias", 1250}, std::tuple{"005", "Comissão de Agência", 300}})
        ASSERT_TRUE(principal->execute(
            QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Descricao, Despesa, Receita, Tipo, Numero, Ano, Data, "
                           "Cliente, Navio, Utilizador) VALUES (?, ?, 0, ?, 'FA', '', '', '', '2', '00003', '01')"),
            {QString::fromLatin1(item), QString::fromUtf8(description), QVariant::fromValue(Money(revenue))}))
            << principal->lastError().description().toStdString();

    // Alive from here to the end of the test, so a message from reading the shipowner or from
    // closing would be seen.
    ScriptedDialogHost dialogs;
    // Reads the shipowner's data from the company by his code. The result is optional and is
    // dereferenced further down, so its presence has to be asserted first.
    const std::optional<EncerramentoDocumento::Terceiro> terceiro = EncerramentoDocumento::LeTerceiro(QStringLiteral("2"));
    ASSERT_TRUE(terceiro.has_value());
    EncerramentoDocumento::Dados d;
    // Gives the year 2026 of both documents and the start of the payment term. With the 30 days of
    // shipowner 2, 15 January leads to 14 February: 16 days to the end of the month and 14 more.
    d.strData = QStringLiteral("15-01-2026");
    // Two documents take part: the agency's (DA) and the customer's (FA). The two last selects
    // check that the customer document has its own type and number and that the agency movement
    // gets the agency's.
    d.strTipoAgencia = QStringLiteral("DA");
    d.strNumeroAgencia = QStringLiteral("00000001");
    d.strTipoGestao = QStringLiteral("FA");
    d.strNumeroGestao = QStringLiteral("00000001");
    d.strCambio = QStringLiteral("E");
    // A rate of 1, so the total in the document's currency and in the company's is the same 1550.
    d.curValorCambio = Money(1);
    d.curTotalGeral = Money(1550);
    d.strCliente = QStringLiteral("2");
    d.strNavio = QStringLiteral("00003");
    d.terceiro = *terceiro;
    const EncerramentoDocumento::Resultado r = EncerramentoDocumento::Processa(d);
    // The failure message prints the error number and text from the result, because an error need
    // not show a dialog.
    ASSERT_EQ(r.estado, EncerramentoDocumento::Estado::Encerrado) << r.lngNumeroErro << " "
                                                                  << r.strDescricaoErro.toStdString();
    EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
    // The list holds a single row, so a second customer document would fail the test too. The
    // address, the taxpayer number, PagaComo (NU) and CondPag (30) come from the shipowner's
    // record, not from anything the test put in d itself.
    EXPECT_EQ(companyRows(QStringLiteral("SELECT Tipo, Numero, Ano, Codigo, Descricao, Contribuinte, Morada, Local, "
                                         "CodPostal, Pais, PagaComo, CondPag, DataVenc, Valor, TotalDoc FROM MovCliente")),
              QStringList{QStringLiteral("FA|00000001|2026|2|Navegação Ondazul, Lda.|599900024|Avenida da Doca, 45|"
                                         "Lisboa|1000-001|PT|NU|30|2026-02-14|1550|1550")});
    // The open movement had an empty number. After closing it has one and also carries the type,
    // number and year of the agency document.
    EXPECT_EQ(companyRows(QStringLiteral("SELECT Tipo_MovNavio, Num_MovNavio, Ano_MovNavio, Numero FROM NavlorMov")),
              QStringList{QStringLiteral("DA|00000001|2026|00000001")});
}

// A demo set that cannot go in whole leaves nothing of it: a new company goes
// again, an existing one keeps what it had. The items' table is declared here
// without its Altera column, so the set fails at its last rows.
TEST_P(AdminCommandTest, ADemoSetThatFailsLeavesNothingOfIt)
{
    // Works on a copy of the declaration; nothing changes for the program until setTables is
    // called with it.
    QList<TableSpec> withoutAltera = CompanySchema::tables();
    for (TableSpec &table : withoutAltera) {
        if (table.name == QLatin1String("NavlorItems"))
            table.columns.removeIf([](const ColumnSpec &column) { return column.name == QLatin1String("Altera"); });
    }

    // A new company.
    CompanySchema::setTables(withoutAltera);
    // For a new company the demo set belongs to its creation: the message is the one for tables
    // that cannot be made, and the whole database goes, not just the demo rows.
    const AdminRun created = createCompanyWith({QStringLiteral("--demo")});
    EXPECT_EQ(created.code, 1);
    EXPECT_TRUE(created.err.startsWith(QStringLiteral("Não foi possível criar as tabelas da empresa %1: Campo "
                                                      "Inexistente na Tabela NavlorItems.Altera")
                                           .arg(companyDatabase())))
        << created.err.toStdString();
    EXPECT_FALSE(companyExists());

    // An existing one.
    CompanySchema::setTables(std::nullopt);
    // Made with the full declaration, so this database does have the Altera column. The command
    // below still fails, because the field is looked up in the declaration set after it and not in
    // the database.
    ASSERT_EQ(createCompanyWith({}).code, 0);
    CompanySchema::setTables(withoutAltera);
    const AdminRun added = addDemoData(m_code);
    EXPECT_EQ(added.code, 1);
    EXPECT_EQ(added.err.trimmed(), QStringLiteral("Não foi possível acrescentar o conjunto de demonstração à empresa %1: "
                                                  "NavlorItems: Campo Inexistente na Tabela NavlorItems.Altera")
                                       .arg(companyDatabase()));
    // The items are written last, so shipowners and ships had been written by the time of the
    // failure. Zero in all three places shows that they were taken back.
    EXPECT_EQ(demoCounts(), QStringLiteral("0|0|0"));
}

TEST_P(AdminCommandTest, AddDemoDataFillsOnlyMissingCodesOfACompanyWithoutShipowners)
{
    ASSERT_EQ(createCompanyWith({}).code, 0);
    {
        // One ship and one item of the company's own, under codes the demo set also uses. No
        // shipowner is added, since a single one would make the command leave the company alone.
        Connection company;
        ASSERT_TRUE(company.open(server(), companyDatabase(), adminLogin(), adminPassword()));
        ASSERT_TRUE(company.execute(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao, CodPostal, Armador) "
                                                   "VALUES ('00002', 'Navio da Casa', '1000-001', 'Outro Armador')")));
        ASSERT_TRUE(company.execute(
            QStringLiteral("INSERT INTO NavlorItems (Codigo, Descricao, Altera) VALUES ('003', 'Reboque da Casa', 0)")));
    }
    // The told numbers are the records added, not the size of the set: 3 ships less the existing
    // 00002 give 2, and 5 items less the existing 003 give 4.
    const AdminRun run = addDemoData(m_code);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("Conjunto de demonstração acrescentado à empresa %1 (armadores: 2, "
                                                "navios: 2, itens: 4, produtos: 3).")
                                     .arg(companyDatabase()));
    EXPECT_EQ(companyRows(kShipownersSelect), kDemoShipowners);
    QStringList ships = kDemoShips;
    // The company's own ship as it was inserted: the columns it did not name stay at empty or 0,
    // so the demo data has not filled them in. Index 1 is code 00002, as the select orders by
    // code.
    ships[1] = QStringLiteral("00002|Navio da Casa|Outro Armador|1000-001||0||");
    EXPECT_EQ(companyRows(kShipsSelect), ships);
    QStringList items = kDemoItems;
    // Index 2 is item 003, with the company's text and its 0 in Altera where the demo set has 1.
    items[2] = QStringLiteral("003|Reboque da Casa|0|");
    EXPECT_EQ(companyRows(kItemsSelect), items);

    // Again, and on a company with a shipowner of its own: left as it is.
    const QString leftAlone =
        QStringLiteral("A empresa %1 já tem clientes: o conjunto de demonstração não foi acrescentado.")
            .arg(companyDatabase());
    // Running the command twice is not an error: it ends with 0 and says why nothing was added.
    const AdminRun again = addDemoData(m_code);
    EXPECT_EQ(again.code, 0);
    EXPECT_EQ(again.out.trimmed(), leftAlone);
    EXPECT_EQ(demoCounts(), QStringLiteral("2|3|5"));
    {
        Connection company;
        ASSERT_TRUE(company.open(server(), companyDatabase(), adminLogin(), adminPassword()));
        // Ships and items are emptied and one foreign shipowner is put in. If the command looked
        // at each table by itself it would fill the two empty ones; the expected "1|0|0" shows
        // that having a shipowner decides for the whole set.
        for (const char *sql : {"DELETE FROM Clientes", "DELETE FROM NavlorNavios", "DELETE FROM NavlorItems",
                                "INSERT INTO Clientes (Codigo, Descricao) VALUES ('9', 'Armador da Casa')"})
            ASSERT_TRUE(company.execute(QString::fromLatin1(sql))) << sql;
    }
    const AdminRun own = addDemoData(m_code);
    EXPECT_EQ(own.code, 0);
    EXPECT_EQ(own.out.trimmed(), leftAlone);
    EXPECT_EQ(demoCounts(), QStringLiteral("1|0|0"));
}

// The demo shipowners take part in the data exchange: the exchange's file
// form, which lets only clients with an exchange code be named, accepts them
// by their codes and shows their exchange codes.
TEST_P(AdminCommandTest, TheDemoShipownersPassTheExchangeFileFormsCheck)
{
    // Created without the demo set, which add-demo-data then brings. The exchange codes are
    // therefore checked on what that command writes.
    ASSERT_EQ(createCompanyWith({}).code, 0);
    const AdminRun added = addDemoData(m_code);
    ASSERT_EQ(added.code, 0) << added.err.toStdString();
    std::shared_ptr<Connection> &principal = startSupervisorSession();
    // Registered before the connection is opened, so an early end of the test also empties the
    // shared slot. No signing key is installed here, so there is none to remove.
    const auto closeMain = qScopeGuard([] {
        Orbo::connPrincipal()->close();
        Orbo::connPrincipal().reset();
        Session::reset();
    });
    ASSERT_TRUE(principal->open(server(), companyDatabase(), adminLogin(), adminPassword()));

    // The condition the file form hands the clients' lookup.
    const QString withExchangeCode = QStringLiteral(" and ID_TarvoComNet<>''");
    const struct
    {
        const char *name;
        QString code, description, exchangeCode;
    } shipowners[] = {
        {"shipowner 1", QStringLiteral("1"), QStringLiteral("Armadores Brisamar, S.A."), QStringLiteral("BRSM")},
        {"shipowner 2", QStringLiteral("2"), QStringLiteral("Navegação Ondazul, Lda."), QStringLiteral("ONDZ")},
    };
    for (const auto &shipowner : shipowners) {
        SCOPED_TRACE(shipowner.name);
        ScriptedDialogHost dialogs;
        QLineEdit box;
        QLabel label;
        typeInto(box, shipowner.code);
        bool browse = false;
        // The condition is the one thing that differs from the plain lookup of the earlier test.
        // The same two codes have to be accepted with it as well.
        PesquisaTabelas::instance().Clientes(&box, &label, browse, withExchangeCode);
        EXPECT_EQ(box.text(), shipowner.code);
        EXPECT_EQ(label.text(), shipowner.description);
        EXPECT_TRUE(dialogs.shown().isEmpty()) << dialogs.shownTexts().join(u'\n').toStdString();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        // Reads the field directly by the client's code over the main connection. The lookup
        // proves just that the exchange code is not empty; this proves which one it is.
        EXPECT_EQ(Orbo::SelectCampo_str(QStringLiteral("Clientes"), QStringLiteral("ID_TarvoComNet"),
                                        QStringLiteral("Codigo"), shipowner.code, {}, principal),
                  shipowner.exchangeCode);
    }
}

TEST_P(AdminCommandTest, AddDemoDataRefusesACompanyNotAtTheProgramsVersion)
{
    ASSERT_EQ(createCompanyWith({}).code, 0);
    // Versions 0.9.0 and 99.0.0 lie on either side of the program's, so the test need not change
    // when the program's version does.
    const QString older = CompanySchema::versionText(0, 9, 0);
    const QString newer = CompanySchema::versionText(99, 0, 0);
    struct Row
    {
        const char *name;
        QString code;
        // Empty for the company that is not on the server, as there is nothing to alter.
        QString change;
        QString text;
    };
    // The "newer" text has two places, and the company's name is not filled in until the loop. arg
    // with two values replaces %1 by itself and %2 by the version in a single pass, so %1 is still
    // there for the later call.
    const Row rows[] = {
        {"older", m_code, QStringLiteral("UPDATE Actualiza SET Versao = '%1'").arg(older),
         QStringLiteral("A empresa %1 é de uma versão anterior do aplicativo: actualize-a com --admin upgrade-companies.")},
        {"newer", m_code, QStringLiteral("UPDATE Actualiza SET Versao = '%1'").arg(newer),
         QStringLiteral("A empresa %1 foi convertida por uma versão do aplicativo superior (%2): não foi alterada.")
             .arg(QStringLiteral("%1"), newer)},
        {"no version", m_code, QStringLiteral("DELETE FROM Actualiza"),
         QStringLiteral("A empresa %1 existe mas está incompleta: não tem a versão em Actualiza.")},
        {"not on the server", QStringLiteral("ZZ99"), {}, QStringLiteral("A empresa %1 não existe no servidor.")},
    };
    // The changes add up on one company, so the order counts: the two updates need the version
    // row, which the third case deletes. The last case names another company and does not care.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        if (!row.change.isEmpty()) {
            Connection company;
            ASSERT_TRUE(company.open(server(), companyDatabase(), adminLogin(), adminPassword()));
            ASSERT_TRUE(company.execute(row.change));
        }
        const AdminRun run = addDemoData(row.code);
        EXPECT_EQ(run.code, 1);
        // The name comes from the row's code and not from the fixture's, because the last row asks
        // for a company of another code.
        EXPECT_EQ(run.err.trimmed(), row.text.arg(ServerCatalog::companyDatabaseName(row.code)));
        // Looks at the fixture's company in each round, the last one included: a refused command
        // must not have written to it.
        EXPECT_EQ(demoCounts(), QStringLiteral("0|0|0"));
    }
}

// Cases written with TEST_P run only once their suite is instantiated. This does it for the suite
// above, with the engines of the test environment.
WK_DB_ENGINES(AdminCommandTest);

// A company of the embedded server is a file, which may hold no database.
class AdminCommandEmbeddedTest : public AdminCommandTest
{
};

// A file of the company's name that holds something else must be neither replaced by a new
// database nor reported as a good company.
TEST_P(AdminCommandEmbeddedTest, IfMissingLeavesACompanyFileThatIsNoDatabaseAloneAndSaysSo)
{
    for (const NotADatabaseFile &row : notADatabaseFiles()) {
        SCOPED_TRACE(row.name);
        // The embedded server is a folder and a company is the file <database>.sqlite in it, so
        // the test can put arbitrary content where the command will look.
        QFile file(QDir(server()).filePath(companyDatabase() + QStringLiteral(".sqlite")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.content);
        // Closing writes out what is still buffered; the command has to find the complete content.
        file.close();
        const AdminRun run = runAdmin({QStringLiteral("create-company"), QStringLiteral("--server"), server(),
                                       QStringLiteral("--code"), m_code, QStringLiteral("--name"), QStringLiteral("Outra"),
                                       QStringLiteral("--year"), QStringLiteral("2027"), QStringLiteral("--login"),
                                       adminLogin(), QStringLiteral("--if-missing")},
                                      adminPassword() + QStringLiteral("\nx\n"));
        EXPECT_EQ(run.code, 1);
        // The second part is the cause that belongs to this kind of content, taken from the same
        // row as the content itself.
        EXPECT_EQ(run.err.trimmed(), QStringLiteral("A empresa %1 existe mas não pode ser lida como base de dados: %2")
                                         .arg(companyDatabase(), row.cause));
        // Read back from the disk after the command, since the refusal alone does not show that
        // nothing was written.
        EXPECT_EQ(test::readFile(file.fileName()), row.content) << "the file is left as it was";
        // The next row needs the same path, and a file left behind would be its content's
        // predecessor on the disk.
        ASSERT_TRUE(file.remove());
    }
}

// A derived fixture does not take over the cases of its base suite, so the one case above runs,
// with the embedded engine alone: on PostgreSQL a company is not a file of this kind.
INSTANTIATE_TEST_SUITE_P(Engines, AdminCommandEmbeddedTest, ::testing::Values(::wk::DbTestEnv::sqlite()),
                         ::wk::DbTestEnv::paramName);

// "(local)" pointed, for the guard's lifetime, at a folder of its own.
class LocalServerFolder
{
public:
    // The old value is read before the variable is changed, and the temporary folder is ready
    // before folder() is called in the body, since members are initialised first.
    LocalServerFolder()
        : m_kept(qgetenv("WK_EMBEDDED_ROOT"))
    {
        qputenv("WK_EMBEDDED_ROOT", folder().toLocal8Bit());
    }
    // qgetenv gives a null array for a variable that is not set and an empty one for a variable
    // set to nothing. The null test keeps the two apart, so an unset variable is unset again and
    // not left empty.
    ~LocalServerFolder()
    {
        if (m_kept.isNull())
            qunsetenv("WK_EMBEDDED_ROOT");
        else
            qputenv("WK_EMBEDDED_ROOT", m_kept);
    }
    // A name inside the temporary folder that the guard does not create; setting the server up is
    // left to the command.
    QString folder() const { return m_dir.filePath(QStringLiteral("Servidor")); }

private:
    // Has to live as long as the variable points into it, which the destructor's body sees to by
    // restoring first.
    QTemporaryDir m_dir;
    // The raw bytes and not a QString, so that the value goes back exactly as it was and null
    // stays distinguishable.
    QByteArray m_kept;
};

// Three forms of the command on one list: with a login, for a server already listed, and without a
// login. The list is emptied first because the settings are shared by the tests of the process.
TEST(AdminCommand, AddsAServerToTheServerListOnce)
{
    const LocalServerFolder local;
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
    // The name is written in capitals, so a refusal shows that server names are compared without
    // regard to case. No input is supplied, as no login is named and so there is no password to
    // read.
    EXPECT_EQ(runAdmin(again, {}).code, 1);
    EXPECT_EQ(runAdmin(again + QStringList{QStringLiteral("--if-missing")}, {}).code, 0);
    entries = ServerList::read(ServerList::kEditorBound);
    ASSERT_EQ(entries.size(), 1);
    // The repeated command named no login. If it had replaced the entry, SUPERVISOR would be gone.
    EXPECT_EQ(entries.at(0).login, QStringLiteral("SUPERVISOR"));

    // Without a login: the operating-system account, no password read.
    EXPECT_EQ(runAdmin({QStringLiteral("add-server"), QStringLiteral("--server"), QStringLiteral("db.example:5433")}, {})
                  .code,
              0);
    entries = ServerList::read(ServerList::kEditorBound);
    ASSERT_EQ(entries.size(), 2);
    // The new entry is second: servers are added at the end and the order of the list is kept.
    // Without a login the type is "Win" in place of "SQL".
    EXPECT_EQ(entries.at(1).tipoAutenticacao, QStringLiteral("Win"));
    EXPECT_TRUE(entries.at(1).password.isEmpty());
    // Leaves an empty list for the tests that follow.
    ServerList::rewrite({});
}

TEST(AdminCommand, AddServerSetsUpAMissingEmbeddedFolderAndSaysWhenAServerCannotBeReached)
{
    ServerList::rewrite({});
    QTemporaryDir dir;
    // An embedded folder that is not there is set up, as the other commands
    // set up "(local)".
    const QString folder = dir.filePath(QStringLiteral("novo/Servidor"));
    const AdminRun made = runAdmin({QStringLiteral("add-server"), QStringLiteral("--server"), folder}, {});
    EXPECT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_EQ(made.out.trimmed(), QStringLiteral("Servidor %1 acrescentado à lista de servidores.").arg(folder));
    EXPECT_TRUE(made.err.isEmpty()) << made.err.toStdString();
    // The file master shows that the folder was set up as a server and not merely created.
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/master")));

    // One that cannot be made (under a file) is refused and not listed.
    QFile file(dir.filePath(QStringLiteral("ficheiro")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The same obstacle as in UnwritableSettings: a regular file stands where a folder would be
    // needed, so making the path fails whatever the rights.
    const QString impossible = file.fileName() + QStringLiteral("/Servidor");
    const AdminRun refused = runAdmin({QStringLiteral("add-server"), QStringLiteral("--server"), impossible}, {});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.startsWith(QStringLiteral("Não foi possível criar o servidor em %1: ").arg(impossible)))
        << refused.err.toStdString();

    // A PostgreSQL server that does not answer is listed, and said.
    const QString closed = QStringLiteral("127.0.0.1:1");
    const AdminRun listed = runAdmin({QStringLiteral("add-server"), QStringLiteral("--server"), closed,
                                      QStringLiteral("--login"), QStringLiteral("admin")},
                                     QStringLiteral("Segredo1\n"));
    // An unreachable server may just be switched off, so it is listed with exit code 0 and the
    // trouble goes to the error output as a warning. A folder that cannot be made, in contrast,
    // ends in 1.
    EXPECT_EQ(listed.code, 0) << listed.err.toStdString();
    EXPECT_EQ(listed.out.trimmed(), QStringLiteral("Servidor %1 acrescentado à lista de servidores.").arg(closed));
    const QString aviso = QStringLiteral("Aviso: não foi possível ligar ao servidor %1: ").arg(closed);
    // The length is compared as well: a warning that stopped after the colon would match the
    // beginning and yet give no cause.
    EXPECT_TRUE(listed.err.startsWith(aviso) && listed.err.trimmed().size() > aviso.size()) << listed.err.toStdString();

    const QList<ServerList::Entry> entries = ServerList::read(ServerList::kEditorBound);
    // Two entries from three commands: the refused folder is not among them.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).servidor, folder);
    EXPECT_EQ(entries.at(1).servidor, closed);
    ServerList::rewrite({});
}

TEST(AdminCommand, ASettingsWriteFailureOfAddServerIsReported)
{
    const LocalServerFolder local;
    // Has to come before the guard, as this write would fail too while the store cannot be
    // written.
    ServerList::rewrite({});
    {
        // The block ends the guard before the list is read again, so the last check looks at the
        // usual store and not at the one that cannot exist.
        UnwritableSettings unwritable;
        const AdminRun run = runAdmin({QStringLiteral("add-server"), QStringLiteral("--server"), QStringLiteral("(local)"),
                                       QStringLiteral("--login"), QStringLiteral("SUPERVISOR")},
                                      QStringLiteral("Segredo1\n"));
        EXPECT_EQ(run.code, 1);
        // The expected text goes on after the colon: the command's own message is followed by the
        // reason given by the store.
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Não foi possível gravar a lista de servidores: Não foi possível")))
            << run.err.toStdString();
        // A success message printed before the write was known to have worked would show up here.
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
    EXPECT_TRUE(ServerList::read(ServerList::kEditorBound).isEmpty());
}

TEST(AdminCommand, SetsTheInstallationPasswords)
{
    // Both passwords come as lines of standard input, the initial one first; passing them as
    // arguments is refused, as the test of the command lines shows.
    const auto set = [](const QString &input) {
        return runAdmin({QStringLiteral("set-installation-passwords")}, input);
    };
    ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kProgramArea, InstallationSettings::kSection));
    struct Row
    {
        const char *name;
        QString input;
    };
    // Two lines are needed, neither may be empty, and neither may repeat the value built into the
    // program for its place. In the last two rows the other line is a good one, so the built-in
    // value alone causes the refusal.
    const Row refused[] = {
        {"one line", QStringLiteral("1234@abcd\n")},
        {"an empty line", QStringLiteral("\nESCOLHIDA\n")},
        {"the built-in initial one", QStringLiteral("5968@qrmt\nESCOLHIDA\n")},
        {"the built-in final one", QStringLiteral("1234@abcd\nBLANDOVERK\n")},
    };
    for (const Row &row : refused) {
        SCOPED_TRACE(row.name);
        const AdminRun run = set(row.input);
        EXPECT_EQ(run.code, 2);
        EXPECT_FALSE(run.err.isEmpty());
        // Checked after each refusal, so a first password stored before the second was found wrong
        // would be noticed.
        EXPECT_FALSE(InstallationSettings::passwordsChosen());
    }
    {
        UnwritableSettings unwritable;
        // This input is valid, as the run further down accepts it. The failure therefore comes
        // from the store, and the exit code is 1 instead of 2.
        const AdminRun run = set(QStringLiteral("1234@abcd\nESCOLHIDA\n"));
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Não foi possível gravar as passwords de instalação: Não foi possível")))
            << run.err.toStdString();
    }
    // Asked again once the guard is gone, because inside the block the answer would have come from
    // the unusable folder.
    EXPECT_FALSE(InstallationSettings::passwordsChosen());

    const AdminRun run = set(QStringLiteral("1234@abcd\nESCOLHIDA\n"));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(InstallationSettings::passwordsChosen());
    EXPECT_EQ(InstallationSettings::passwordInicialSupervisor(), QStringLiteral("1234@abcd"));
    EXPECT_EQ(InstallationSettings::passwordSupervisor(), QStringLiteral("ESCOLHIDA"));
    // Read straight from the store, past the functions that decipher it. The value must exist and
    // must not contain the password in clear.
    const QString stored = SettingsStore::value(SettingsStore::kProgramArea, InstallationSettings::kSection,
                                                InstallationSettings::kSupervisorPassword);
    EXPECT_FALSE(stored.isEmpty());
    EXPECT_FALSE(stored.contains(QStringLiteral("ESCOLHIDA"))) << "kept enciphered";
    ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kProgramArea, InstallationSettings::kSection));
}

TEST(AdminCommand, SetsTheServiceCodeWithoutWritingItOut)
{
    // The second parameter adds arguments, which one refused row uses to put the code on the
    // command line.
    const auto set = [](const QString &input, const QStringList &extra = {}) {
        return runAdmin(QStringList{QStringLiteral("set-service-code")} + extra, input);
    };
    ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kProgramArea, InstallationSettings::kSection));
    struct Row
    {
        const char *name;
        QString input;
        QStringList arguments;
    };
    // In the third row the input line is valid, so the argument alone has to cause the refusal. In
    // the second a good line follows the empty one and must not be used in its place.
    const Row refused[] = {
        {"no line", QString(), {}},
        {"an empty line", QStringLiteral("\nSegundaLinha\n"), {}},
        {"the code on the command line", QStringLiteral("LuaNova\n"), {QStringLiteral("LuaNova")}},
        {"letters its stored form loses", QStringLiteral("Пётр 船\n"), {}},
        {"only blanks", QStringLiteral("   \n"), {}},
    };
    for (const Row &row : refused) {
        SCOPED_TRACE(row.name);
        const AdminRun run = set(row.input, row.arguments);
        EXPECT_EQ(run.code, 2);
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_TRUE(InstallationSettings::codigoServico().isEmpty()) << "still none set";
    }
    {
        UnwritableSettings unwritable;
        const AdminRun run = set(QStringLiteral("LuaNova\n"));
        EXPECT_EQ(run.code, 1);
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("Não foi possível gravar o código de serviço: Não foi possível")))
            << run.err.toStdString();
        // The write fails after the code was read, so the command has it at hand when it builds
        // the message. It must not appear there.
        EXPECT_FALSE(run.err.contains(QStringLiteral("LuaNova")));
    }
    EXPECT_TRUE(InstallationSettings::codigoServico().isEmpty()) << "still none set";

    // The line ends in a carriage return and a newline, and both have to go, since the check below
    // compares without them. The blank, the apostrophe and the percent sign inside belong to the
    // code and must come through unchanged.
    const AdminRun run = set(QStringLiteral("Lua Nova'50%\r\n"));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Compared whole, so the answer cannot contain the code that was set.
    EXPECT_EQ(run.out, QStringLiteral("Código de serviço gravado.\n"));
    EXPECT_TRUE(InstallationSettings::codigoServicoConfere(QStringLiteral("Lua Nova'50%")));
    // A different code has to fail; otherwise a check that accepts anything would pass the line
    // before.
    EXPECT_FALSE(InstallationSettings::codigoServicoConfere(QStringLiteral("LuaCheiaAlta")));
    ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kProgramArea, InstallationSettings::kSection));
}

TEST(AdminCommand, RefusesAnSmtpAuthorityFileThatDoesNotReadAsPem)
{
    ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kMailArea, SmtpSettings::kSection));
    QTemporaryDir folder;
    const QString certificate = authorityFile(folder);
    // Written by authorityFile next to the certificate: well-formed PEM, but of the wrong kind.
    const QString key = folder.filePath(QStringLiteral("ca.key"));
    const QString text = folder.filePath(QStringLiteral("notas.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The begin and end marks are right and the body is not base64. A check that merely looked
        // for the marks would accept this file.
        file.write("-----BEGIN CERTIFICATE-----\nnão é base64\n-----END CERTIFICATE-----\n");
    }
    const QString missing = folder.filePath(QStringLiteral("nao-existe.pem"));
    // Ends with --ca, so the file appended in each case becomes the value of that option.
    const QStringList base = {QStringLiteral("set-smtp"), QStringLiteral("--server"), QStringLiteral("smtp.x.pt"),
                              QStringLiteral("--from"), QStringLiteral("a@x.pt"), QStringLiteral("--ca")};
    struct Row
    {
        const char *name;
        QString file;
        QString message;
    };
    const Row refused[] = {
        {"a file that does not exist", missing,
         QStringLiteral("Não foi possível ler o ficheiro de certificados %1.").arg(missing)},
        {"a folder", folder.path(), QStringLiteral("Não foi possível ler o ficheiro de certificados %1.").arg(folder.path())},
        {"a broken certificate", text, QStringLiteral("O ficheiro %1 não tem nenhum certificado em formato PEM.").arg(text)},
        {"a key and no certificate", key, QStringLiteral("O ficheiro %1 não tem nenhum certificado em formato PEM.").arg(key)},
    };
    for (const Row &row : refused) {
        SCOPED_TRACE(row.name);
        // No login is given and so no password is needed; the input can stay empty and the file is
        // the one thing left to refuse.
        const AdminRun run = runAdmin(base + QStringList{row.file}, QString());
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, row.message + u'\n');
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        // The section was cleared at the start, so an empty server shows that the other options of
        // the refused command were not stored either.
        EXPECT_TRUE(SmtpSettings::load().server.isEmpty()) << "nothing written";
    }
    // The same arguments with a good file go through, which proves that the refusals above were
    // due to the file.
    const AdminRun run = runAdmin(base + QStringList{certificate}, QString());
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(SmtpSettings::load().caFile, QFileInfo(certificate).canonicalFilePath());
    ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kMailArea, SmtpSettings::kSection));
}

// The mail is sent later, from whatever folder the program then runs in: the
// authority file is kept by the canonical path of the file checked, never as
// typed.
TEST(AdminCommand, KeepsTheSmtpAuthorityFileByTheCanonicalPathOfTheFileChecked)
{
    ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kMailArea, SmtpSettings::kSection));
    QTemporaryDir folder;
    QTemporaryDir elsewhere;
    ASSERT_TRUE(folder.isValid() && elsewhere.isValid());
    // Made canonical here too, as the temporary folder may itself be reached through a link on
    // some systems, and the stored path is compared with this one.
    const QString certificate = QFileInfo(authorityFile(folder)).canonicalFilePath();
    // The folder has to exist for "./outra/../ca.pem" to be a path the system can follow.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("outra")));
    ASSERT_TRUE(QFile::link(certificate, folder.filePath(QStringLiteral("ligacao.pem"))));
    // Another folder holding a "ca.pem" of another authority.
    const QString other = authorityFile(elsewhere);
    // If both files were equal, the last check of the loop could not tell which of them was read.
    ASSERT_NE(test::readFile(other), test::readFile(certificate));

    const QString before = QDir::currentPath();
    // The current folder belongs to the whole process. The guard is declared after the temporary
    // folders and so runs before they are deleted, and the process is not left standing in a
    // folder that is gone.
    const auto back = qScopeGuard([&] { QDir::setCurrent(before); });
    const QStringList base = {QStringLiteral("set-smtp"), QStringLiteral("--server"), QStringLiteral("smtp.x.pt"),
                              QStringLiteral("--from"), QStringLiteral("a@x.pt"), QStringLiteral("--ca")};
    // Four ways to name one file: relative, with a detour through another folder, with blanks
    // around it, and through a link. Each must be stored as the same canonical path.
    for (const QString &typed : {QStringLiteral("ca.pem"), QStringLiteral("./outra/../ca.pem"),
                                 QStringLiteral(" ca.pem "), QStringLiteral("ligacao.pem")}) {
        SCOPED_TRACE(typed.toStdString());
        // Needed in each round, because the previous one ended in the other folder.
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        const AdminRun run = runAdmin(base + QStringList{typed}, QString());
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        // Here a stored "ca.pem" would still open without an error, but it would be the other
        // authority's certificate. That makes a relative path visible in the content and not just
        // in its form.
        ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
        const QString stored = SmtpSettings::load().caFile;
        EXPECT_EQ(stored, certificate);
        EXPECT_TRUE(QDir::isAbsolutePath(stored));
        EXPECT_EQ(test::readFile(stored), test::readFile(certificate)) << "read from another folder";
    }
    ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kMailArea, SmtpSettings::kSection));
}

TEST(AdminCommand, RefusesIncompleteOrInvalidCommandLines)
{
    struct Row { const char *name; QStringList arguments; int code; };
    // A server and a name that are good, so that the create-company rows fail by the code or the
    // year they add.
    const QStringList base = {QStringLiteral("--server"), QStringLiteral("(local)"), QStringLiteral("--name"),
                              QStringLiteral("X")};
    // Each row breaks one rule. "001" has three characters where the fixture's codes have four,
    // and "../x" has four but would leave the folder if it became part of a file name. "26" is not
    // accepted as short for 2026. Passwords given as arguments are refused, as the commands take
    // them from standard input.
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
        {"upgrade without server", {QStringLiteral("upgrade-companies"), QStringLiteral("--code"), QStringLiteral("0001")}, 2},
        {"upgrade of a bad code", {QStringLiteral("upgrade-companies"), QStringLiteral("--server"), QStringLiteral("(local)"),
                                   QStringLiteral("--code"), QStringLiteral("../x")}, 2},
        {"demo data without a company", {QStringLiteral("add-demo-data"), QStringLiteral("--server"),
                                         QStringLiteral("(local)")}, 2},
        {"demo data of a bad code", {QStringLiteral("add-demo-data"), QStringLiteral("--server"), QStringLiteral("(local)"),
                                     QStringLiteral("--code"), QStringLiteral("../x")}, 2},
        {"demo data with a flag it does not take", {QStringLiteral("add-demo-data"), QStringLiteral("--server"),
                                                    QStringLiteral("(local)"), QStringLiteral("--code"),
                                                    QStringLiteral("0001"), QStringLiteral("--demo")}, 2},
        {"installation passwords on the command line",
         {QStringLiteral("set-installation-passwords"), QStringLiteral("1234@abcd")}, 2},
        {"smtp without sender", {QStringLiteral("set-smtp"), QStringLiteral("--server"), QStringLiteral("smtp.x.pt")}, 2},
        {"smtp security unknown", {QStringLiteral("set-smtp"), QStringLiteral("--server"), QStringLiteral("smtp.x.pt"),
                                   QStringLiteral("--from"), QStringLiteral("a@x.pt"), QStringLiteral("--security"),
                                   QStringLiteral("TLS1")}, 2},
        {"smtp password on the command line", {QStringLiteral("set-smtp"), QStringLiteral("--server"),
                                               QStringLiteral("smtp.x.pt"), QStringLiteral("--from"),
                                               QStringLiteral("a@x.pt"), QStringLiteral("--password"),
                                               QStringLiteral("x")}, 2},
    };
    for (const Row &row : rows) {
        // The input is empty, so what is wrong has to be found in the arguments. The error text
        // must not be empty either, since an exit code alone would leave the user without a
        // reason.
        const AdminRun run = runAdmin(row.arguments, QString());
        EXPECT_EQ(run.code, row.code) << row.name;
        EXPECT_FALSE(run.err.isEmpty()) << row.name;
    }
}

TEST(AdminCommand, SetsTheSmtpSettingsWithThePasswordEnciphered)
{
    QTemporaryDir folder;
    const QString caFile = authorityFile(folder);
    // The security is written in small letters and read back as Ssl, so its case does not count.
    // Port 465 and the file differ from the defaults, which the second run is checked against.
    const QStringList full = {QStringLiteral("set-smtp"), QStringLiteral("--server"), QStringLiteral("smtp.agencia.pt"),
                              QStringLiteral("--from"), QStringLiteral("navios@agencia.pt"), QStringLiteral("--login"),
                              QStringLiteral("agente"), QStringLiteral("--port"), QStringLiteral("465"),
                              QStringLiteral("--security"), QStringLiteral("ssl"), QStringLiteral("--ca"),
                              caFile};
    // The password has an accented letter, a hyphen and a blank, which have to survive being
    // enciphered and read back.
    const AdminRun run = runAdmin(full, QStringLiteral("Pálido-Segredo 1\n"));
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const SmtpSettings stored = SmtpSettings::load();
    EXPECT_EQ(stored.server, QStringLiteral("smtp.agencia.pt"));
    EXPECT_EQ(stored.from, QStringLiteral("navios@agencia.pt"));
    EXPECT_EQ(stored.login, QStringLiteral("agente"));
    EXPECT_EQ(stored.password, QStringLiteral("Pálido-Segredo 1"));
    EXPECT_EQ(stored.port, 465);
    EXPECT_EQ(stored.security, SmtpSettings::Security::Ssl);
    EXPECT_EQ(stored.caFile, QFileInfo(caFile).canonicalFilePath());
    // Reads the settings file itself, as load() gives the password already deciphered and cannot
    // show how it is kept.
    QFile ini(QDir(SettingsStore::rootFolder()).filePath(SettingsStore::kMailArea + QStringLiteral(".ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray file = ini.readAll();
    // The server's name in clear proves that this is the file the settings went to. Without it,
    // the check that the password is absent would also pass on a wrong or empty file.
    EXPECT_TRUE(file.contains("smtp.agencia.pt"));
    EXPECT_FALSE(file.contains("Segredo")) << "kept enciphered";

    // A second run sets every value again: what it does not name goes back
    // to its default, the password with the login.
    const AdminRun again = runAdmin({QStringLiteral("set-smtp"), QStringLiteral("--server"), QStringLiteral("10.0.0.5"),
                                     QStringLiteral("--from"), QStringLiteral("navios@agencia.pt")},
                                    QString());
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    const SmtpSettings plain = SmtpSettings::load();
    EXPECT_EQ(plain.server, QStringLiteral("10.0.0.5"));
    EXPECT_TRUE(plain.login.isEmpty());
    EXPECT_TRUE(plain.password.isEmpty());
    // Both values are the defaults: port 25 and StartTls replace the 465 and Ssl of the first run,
    // which this command did not name.
    EXPECT_EQ(plain.port, 25);
    EXPECT_EQ(plain.security, SmtpSettings::Security::StartTls);
    EXPECT_TRUE(plain.caFile.isEmpty());

    struct Row
    {
        const char *name;
        QStringList extra;
        QString input;
    };
    const QStringList base = {QStringLiteral("set-smtp"), QStringLiteral("--server"), QStringLiteral("smtp.x.pt"),
                              QStringLiteral("--from"), QStringLiteral("a@x.pt")};
    // A login needs a protected connection, a non-empty password and one the stored form can hold;
    // the Greek letters are outside it. The port has to be a number and fit the 16 bits of a TCP
    // port, so 70000 is above the limit of 65535.
    const Row refused[] = {
        {"a login without TLS",
         {QStringLiteral("--login"), QStringLiteral("agente"), QStringLiteral("--security"), QStringLiteral("NENHUMA")},
         QStringLiteral("segredo\n")},
        {"a login without a password", {QStringLiteral("--login"), QStringLiteral("agente")}, QStringLiteral("\n")},
        {"a password the stored form cannot keep", {QStringLiteral("--login"), QStringLiteral("agente")},
         QStringLiteral("Ωμέγα\n")},
        {"a port that is no port", {QStringLiteral("--port"), QStringLiteral("porta")}, QString()},
        {"a port out of range", {QStringLiteral("--port"), QStringLiteral("70000")}, QString()},
    };
    for (const Row &row : refused) {
        SCOPED_TRACE(row.name);
        const AdminRun bad = runAdmin(base + row.extra, row.input);
        EXPECT_EQ(bad.code, 2);
        EXPECT_FALSE(bad.err.isEmpty());
        // The server of the last accepted run has to be there still. The refused commands name
        // another one, so a partial write would show.
        EXPECT_EQ(SmtpSettings::load().server, QStringLiteral("10.0.0.5")) << "nothing written";
    }
    {
        // The base command is valid by itself, without login or port, so the failure is the
        // store's and the exit code is 1.
        UnwritableSettings unwritable;
        const AdminRun failed = runAdmin(base, QString());
        EXPECT_EQ(failed.code, 1);
        EXPECT_TRUE(failed.err.startsWith(QStringLiteral("Não foi possível gravar as definições de SMTP: ")))
            << failed.err.toStdString();
    }
    // Takes the mail section out again, so that no later test finds this server configured.
    ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kMailArea, SmtpSettings::kSection));
}

} // namespace
} // namespace wk
