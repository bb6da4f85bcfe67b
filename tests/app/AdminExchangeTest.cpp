// create-exchange and grant-exchange through the program binary, on both
// engines: the exchange database made once with its tables and its login,
// the company's TarvoComNet_Config pointed at it as the program opens it, the
// identity kept in VendedoresTCN, user "01" sending every type and others the
// types granted; on PostgreSQL the exchange login only queues, reads and
// confirms, and reaches no company.
#include "common/EDiv.h"
#include "data/ReportRecorder.h"
#include "data/Orbo.h"
#include "exchange/ExchangeDatabaseTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "support/BaseProdutoTeste.h"
#include "support/BaseTarvoComNetTeste.h"
#include "support/CompanyTestEnv.h"
#include "support/ProgramDatabaseLock.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace wk {
namespace {

// Runs the create-exchange and grant-exchange commands as child processes and judges them by exit
// code, by the text they print and by what they leave in the databases. createExchange and
// grantExchange build the arguments and the password lines, admin() runs the process and fills a
// BinaryRun, and rows(), sends() or a direct connection reads the result back. Some tests then
// open the exchange inside this process through Orbo, from the stored configuration alone. Every
// test starts without an exchange database and with a login name of its own, and holds the program
// database until the exchange has been dropped again.
struct BinaryRun
{
    // Stays -1 when the process does not start or does not end normally in time, so a check for 0,
    // 1 or 2 fails as well and cannot pass by accident.
    int code = -1;
    QString out;
    QString err;
};

// GoogleTest builds a new fixture object for each test, so m_login starts empty and m_home is a
// fresh directory. SetUp must have run before the helpers are used, because they rely on m_login
// and on the server and company the base class prepares.
class AdminExchangeTest : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        // Returning from the base SetUp does not stop this one. Without the check, a skipped or
        // failed base would still lead to taking the lock and dropping databases.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The program database is one per PostgreSQL cluster: the test holds
        // it and keeps a VendedoresTCN of its own. The exchange database is
        // this process's own (TestMain names it), and the test starts without
        // one.
        m_programLock = std::make_unique<ProgramDatabaseLock>(isPostgres(), server(), adminLogin(), adminPassword());
        ASSERT_TRUE(m_programLock->setAsideVendedoresTCN());
        // Adds six letters from a to z, which gives 26^6 = 308,915,776 possible names. PostgreSQL
        // roles belong to the whole cluster, so a fixed name could meet one left by another run.
        for (int i = 0; i < 6; ++i)
            m_login += QChar(u'a' + QRandomGenerator::global()->bounded(26));
        // Gives names such as tcn_kqzbwa: 10 characters, well below the limit of 50, and all lower
        // case, so PostgreSQL's folding of unquoted names does not change them.
        m_login.prepend(QStringLiteral("tcn_"));
        // Comes after the login name is complete, because the removal is given that name too.
        dropExchange();
    }
    void TearDown() override
    {
        // The drop comes before the lock is released, so the exchange is gone while the test still
        // holds the program database. The base TearDown comes last, since the drop still uses its
        // server and administering login.
        dropExchange();
        // GoogleTest also calls TearDown after a SetUp that skipped or failed, so the pointer may
        // still be null here; reset() accepts that.
        m_programLock.reset();
        CompanyTestEnv::TearDown();
    }

    static QString exchange() { return ServerCatalog::exchangeDatabaseName(); }

    void dropExchange()
    {
        BaseTarvoComNetTeste::removeFeitaPorComando(server(), adminLogin(), adminPassword(), isPostgres(), m_login);
    }

    // Runs the binary with `--admin <arguments>` and the lines of `input`.
    BinaryRun admin(const QStringList &arguments, const QString &input)
    {
        // Starts from a copy of this process's environment, so the child inherits everything
        // except the three variables replaced below.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // A temporary home and settings root keep the child away from the real user's files, and
        // settings from one test do not reach the next.
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("WK_SETTINGS_ROOT"), m_home.filePath(QStringLiteral("definicoes")));
        // Qt's offscreen platform lets the program start on a machine without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess program;
        program.setProcessEnvironment(environment);
        // The arguments go as a list, without a shell, so values such as "E 1" or "E'1" reach the
        // command exactly as written.
        program.start(QStringLiteral(WK_PROGRAM_BINARY), QStringList{QStringLiteral("--admin")} + arguments);
        BinaryRun run;
        if (!program.waitForStarted()) {
            ADD_FAILURE() << "the binary did not start";
            return run;
        }
        program.write(input.toUtf8());
        // Closing the channel gives the command an end of input. A command that asked for one line
        // more than it was given would otherwise wait until the time limit below.
        program.closeWriteChannel();
        // Waits at most 120000 ms, two minutes. A crash is treated like a timeout, since the exit
        // code means something only after a normal exit. If the process is still running, the
        // QProcess destructor kills it.
        if (!program.waitForFinished(120000) || program.exitStatus() != QProcess::NormalExit) {
            ADD_FAILURE() << "the binary did not end";
            return run;
        }
        run.code = program.exitCode();
        // Both streams are decoded as UTF-8, as the input was encoded, because the expected
        // messages contain accented letters.
        run.out = QString::fromUtf8(program.readAllStandardOutput());
        run.err = QString::fromUtf8(program.readAllStandardError());
        return run;
    }

    // create-exchange for the test's company, with `more` options and the
    // exchange login's password.
    BinaryRun createExchange(const QString &password, const QStringList &more = {})
    {
        // The extra options come last, so {"--code", "e2"} follows the default "--code EMP1"; the
        // test that finds e2 stored depends on the later value winning. The input is two lines,
        // the administering login's password and then the exchange login's. An empty password
        // still sends its line, as an empty one.
        return admin(QStringList{QStringLiteral("create-exchange"), QStringLiteral("--server"), server(),
                                 QStringLiteral("--company"), code(), QStringLiteral("--code"), QStringLiteral("EMP1"),
                                 QStringLiteral("--taxpayer"), QStringLiteral("500000000"),
                                 QStringLiteral("--head-office"), QStringLiteral("SEDE"),
                                 QStringLiteral("--exchange-login"), m_login, QStringLiteral("--login"), adminLogin()}
                         + more,
                     adminPassword() + u'\n' + password + u'\n');
    }
    // Sends only the administering password, since no exchange password is needed to grant. The
    // types go through as one argument, unsplit, so tests can try commas, blanks and malformed
    // codes.
    BinaryRun grantExchange(const QString &userCode, const QString &types)
    {
        return admin({QStringLiteral("grant-exchange"), QStringLiteral("--server"), server(), QStringLiteral("--company"),
                      code(), QStringLiteral("--user-code"), userCode, QStringLiteral("--types"), types,
                      QStringLiteral("--login"), adminLogin()},
                     adminPassword() + u'\n');
    }

    bool exchangeExists()
    {
        // A failed connection is recorded as a failure of its own, so a false result is not
        // silently taken to mean that the database is absent.
        ServerCatalog catalog;
        EXPECT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        return catalog.findDatabase(exchange());
    }
    QStringList sends(const QString &userCode)
    {
        // The ordering lets callers compare the whole list at once. A user with no types gives an
        // empty list.
        return rows(QStringLiteral("SELECT TipoTransaccao FROM TarvoComNet_ConfigUtil WHERE Utilizador = '%1' "
                                   "ORDER BY TipoTransaccao")
                        .arg(userCode));
    }

    // Ten characters, all of them ASCII: above the minimum of 8 for a new login, below the maximum
    // of 50, and within Windows-1252. No length or character rule refuses it.
    static inline const QString kPassword = QStringLiteral("Troca-2026");
    QString m_login;
    QTemporaryDir m_home;
    std::unique_ptr<ProgramDatabaseLock> m_programLock;
};

TEST_P(AdminExchangeTest, CreateExchangeMakesTheDatabaseItsLoginAndTheCompanysConfiguration)
{
    const BinaryRun made = createExchange(kPassword);
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_TRUE(made.out.contains(QStringLiteral("Base de dados %1 criada no servidor").arg(exchange())));
    EXPECT_TRUE(made.out.contains(QStringLiteral("Criado o utilizador %1 da TarvoComNet.").arg(m_login)));

    // rows() gives each record as one string with its columns joined by '|'. Comparing with a list
    // of one element also proves that the table holds a single record.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Contribuinte, CodigoSEDE, Servidor, Login FROM TarvoComNet_Config")),
              QStringList{QStringLiteral("EMP1|500000000|SEDE|%1|%2").arg(server(), m_login)});
    // The password is stored scrambled, so it is compared after decryption and left out of the
    // query above. value(0) gives an empty string when there is no record, and the comparison then
    // fails without a crash.
    EXPECT_EQ(EDiv::instance().Decrypt(rows(QStringLiteral("SELECT Password FROM TarvoComNet_Config")).value(0)),
              kPassword);
    const QStringList everyType = rows(QStringLiteral("SELECT Codigo FROM TarvoComNet_TiposTransaccoes ORDER BY Codigo"));
    EXPECT_EQ(everyType.size(), 39);
    // User "01" must hold exactly the company's own list of types, 39 of them, with none missing
    // and none extra.
    EXPECT_EQ(sends(QStringLiteral("01")), everyType);
    {
        Connection master;
        ASSERT_TRUE(master.open(server(), ServerCatalog::programDatabaseName(server()), adminLogin(), adminPassword()));
        Recordset kept;
        ASSERT_TRUE(kept.open(master, QStringLiteral("SELECT TCN, TCN_Sede, Server, Login, Password FROM VendedoresTCN "
                                                     "WHERE CodigoEmpresa = ?"),
                              {code()}));
        // A fatal check, because reading the columns below means nothing without a record.
        ASSERT_FALSE(kept.isEOF());
        EXPECT_EQ(kept.text(QStringLiteral("TCN")), QStringLiteral("EMP1"));
        EXPECT_EQ(kept.text(QStringLiteral("TCN_Sede")), QStringLiteral("SEDE"));
        EXPECT_EQ(kept.text(QStringLiteral("Login")), m_login);
        EXPECT_EQ(EDiv::instance().Decrypt(kept.text(QStringLiteral("Password"))), kPassword);
    }

    // The program opens it as the company's configuration says, and queues.
    openMainConnection();
    std::shared_ptr<Connection> tcn;
    // No server, login or password is passed here, so success shows that the record written by the
    // command is enough to open the exchange.
    ASSERT_TRUE(Orbo::Abre_Conn_TarvoComNet_bln(tcn, false));
    for (const TableSpec &table : ExchangeDatabaseTables::tables())
        EXPECT_TRUE(ServerCatalog::tableExists(*tcn, table.name)) << table.name.toStdString();
    // This record also serves as a marker. It is counted after the second create-exchange and
    // would be gone if that run had made the database anew.
    ASSERT_TRUE(tcn->execute(QStringLiteral("INSERT INTO FicheirosEnviar (Emissor, Receptor, Tipo, Enviada) "
                                            "VALUES (?, ?, ?, ?)"),
                             {"EMP1", "CLI9", "1000", "N"}))
        << tcn->lastError().description().toStdString();
    Orbo::Fecha_Conneccao(tcn);

    // Again: the database, its queue and the login stay; nothing doubles.
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM TarvoComNet_ConfigUtil WHERE TipoTransaccao = ?"),
                                  {QStringLiteral("0002")}));
    const BinaryRun again = createExchange(kPassword);
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("A base de dados %1 já existia").arg(exchange())));
    EXPECT_TRUE(again.out.contains(
        QStringLiteral("O utilizador %1 da TarvoComNet já existia; a password não foi alterada.").arg(m_login)));
    // One of the 39 types was deleted before this run, so exactly one is put back. A run that
    // inserted everything again would report another number or double the list checked next.
    EXPECT_TRUE(again.out.contains(QStringLiteral("(1 acrescentados)"))) << again.out.toStdString();
    EXPECT_EQ(sends(QStringLiteral("01")), everyType);
    // The second run had to keep to the existing configuration record, not add one beside it.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TarvoComNet_Config")), QStringList{QStringLiteral("1")});
    {
        Connection admin;
        ASSERT_TRUE(admin.open(server(), exchange(), adminLogin(), adminPassword()));
        // Still the one record queued before the second run.
        EXPECT_EQ(admin.scalar(QStringLiteral("SELECT COUNT(*) FROM FicheirosEnviar")).toInt(), 1);
    }

    // A password that does not open the existing login changes nothing.
    const QString before = rows(QStringLiteral("SELECT Password FROM TarvoComNet_Config")).value(0);
    // Changes the code as well as the password, so a configuration written before the password was
    // tried would show up as EMP2. The password is well formed, which is why the exit code is 1
    // and not the 2 given for malformed values.
    const BinaryRun wrong = createExchange(QStringLiteral("Outra-2026"), {QStringLiteral("--code"), QStringLiteral("EMP2")});
    EXPECT_EQ(wrong.code, 1);
    EXPECT_TRUE(wrong.err.contains(
        QStringLiteral("A password indicada não abre a base de dados %1 com o utilizador %2").arg(exchange(), m_login)))
        << wrong.err.toStdString();
    // Compares the stored scrambled text as it was read before the run, so even a rewrite of the
    // password column with another value is noticed.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Password FROM TarvoComNet_Config")),
              QStringList{QStringLiteral("EMP1|") + before});

    // Nor does a login that administers the server: the companies' login
    // would reach every company.
    const BinaryRun administering =
        admin({QStringLiteral("create-exchange"), QStringLiteral("--server"), server(), QStringLiteral("--company"),
               code(), QStringLiteral("--code"), QStringLiteral("EMP3"), QStringLiteral("--exchange-login"),
               adminLogin(), QStringLiteral("--login"), adminLogin()},
              adminPassword() + u'\n' + adminPassword() + u'\n');
    EXPECT_EQ(administering.code, 1);
    EXPECT_TRUE(administering.err.contains(
        QStringLiteral("Não foi possível criar o utilizador %1 da TarvoComNet").arg(adminLogin())))
        << administering.err.toStdString();
    // Neither EMP3 nor the administering login reached the configuration.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Login FROM TarvoComNet_Config")),
              QStringList{QStringLiteral("EMP1|") + m_login});
}

// What the exchange login may do, statement by statement: on PostgreSQL the
// server holds it to its grants; the companies are out of its reach.
// The exchange login's rights per table: the embedded server keeps none.
class AdminExchangeRightsTest : public AdminExchangeTest
{
};

TEST_P(AdminExchangeRightsTest, OnPostgresTheExchangeLoginOnlyQueuesReadsAndConfirms)
{
    const BinaryRun made = createExchange(kPassword);
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    // Its sessions ask for no role they may not take: no warning for the operator.
    EXPECT_FALSE(made.err.contains(QStringLiteral("permission denied to set role"))) << made.err.toStdString();
    {
        Connection admin;
        ASSERT_TRUE(admin.open(server(), exchange(), adminLogin(), adminPassword()));
        // The administrator puts this record in, because the exchange login may not insert into
        // FicheirosRecebe, as a case below checks. It gives the allowed UPDATE a record to change.
        ASSERT_TRUE(admin.execute(QStringLiteral("INSERT INTO FicheirosRecebe (Tipo, Emissor, Receptor) VALUES (?, ?, ?)"),
                                  {"1006", "CLI9", "EMP1"}));
        ASSERT_TRUE(admin.execute(QStringLiteral("INSERT INTO FicheirosEnviar (Emissor) VALUES (?)"), {"EMP1"}));
    }
    Connection tcn;
    ASSERT_TRUE(tcn.open(server(), exchange(), m_login, kPassword)) << tcn.lastError().description().toStdString();
    // PostgreSQL reports "none" when no SET ROLE is in effect, so the cases below measure the
    // login's own rights and not those of a role it has taken on.
    EXPECT_EQ(tcn.scalar(QStringLiteral("SELECT current_setting('role')")).toString(), QStringLiteral("none"));
    // The cases run in order on one connection, and the order matters: ClientesTCN gets its EMP1
    // record before the UPDATE and SELECT on it. The two UPDATEs of FicheirosRecebe show that the
    // right goes by column: Processada, Utilizador and DataSys may change, Tipo may not.
    const struct
    {
        const char *sql;
        bool allowed;
    } cases[] = {
        {"INSERT INTO FicheirosEnviar (Emissor, Receptor, Tipo) VALUES ('EMP1', 'CLI9', '1000')", true},
        {"SELECT Conteudo FROM FicheirosEnviar", false},
        {"UPDATE FicheirosEnviar SET Enviada = 'S'", false},
        {"DELETE FROM FicheirosEnviar", false},
        {"SELECT Tipo, Emissor, Conteudo, Processada FROM FicheirosRecebe", true},
        {"UPDATE FicheirosRecebe SET Processada = 'S', Utilizador = '01', DataSys = CURRENT_TIMESTAMP "
         "WHERE NumRegisto = 1",
         true},
        {"UPDATE FicheirosRecebe SET Tipo = '0000'", false},
        {"INSERT INTO FicheirosRecebe (Tipo) VALUES ('1006')", false},
        {"DELETE FROM FicheirosRecebe", false},
        {"SELECT Erro_Comunicacao FROM Actividade", true},
        {"INSERT INTO Actividade (Erro_Comunicacao) VALUES (1)", false},
        {"INSERT INTO ClientesTCN (Codigo, Contribuinte) VALUES ('EMP1', '500000000')", true},
        {"UPDATE ClientesTCN SET Contribuinte = '500000001' WHERE Codigo = 'EMP1'", true},
        {"SELECT Contribuinte FROM ClientesTCN", true},
        {"DELETE FROM ClientesTCN", false},
        {"CREATE TABLE Outra (Codigo TEXT)", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(tcn.execute(QString::fromLatin1(c.sql)), c.allowed) << tcn.lastError().description().toStdString();
    }
    tcn.close();
    {
        Connection admin;
        ASSERT_TRUE(admin.open(server(), exchange(), adminLogin(), adminPassword()));
        // One record from the administrator and one from the first allowed case make 2, so the
        // refused DELETE removed nothing.
        EXPECT_EQ(admin.scalar(QStringLiteral("SELECT COUNT(*) FROM FicheirosEnviar")).toInt(), 2);
        // An UPDATE that matches no record succeeds too. Reading 'S' back shows that the allowed
        // one really reached record 1.
        EXPECT_EQ(admin.scalar(QStringLiteral("SELECT Processada FROM FicheirosRecebe")).toString(), QStringLiteral("S"));
    }

    // The company: whatever the connection, no table of it answers.
    Connection other;
    // Both outcomes are accepted: the server may refuse the connection, or accept it and then
    // refuse every statement below.
    if (other.open(server(), ServerCatalog::companyDatabaseName(code()), m_login, kPassword)) {
        for (const char *sql : {"SELECT Codigo FROM Clientes", "SELECT Password FROM TarvoComNet_Config",
                                "INSERT INTO TarvoComNet_ConfigUtil (Utilizador, TipoTransaccao) VALUES ('09', '1000')",
                                "CREATE TABLE Outra (Codigo TEXT)"}) {
            SCOPED_TRACE(sql);
            EXPECT_FALSE(other.execute(QString::fromLatin1(sql)));
        }
    }
    // Looks again through the company's own connection. No other step here uses code '09', so a
    // record with it could only come from the refused INSERT.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TarvoComNet_ConfigUtil WHERE Utilizador = '09'")),
              QStringList{QStringLiteral("0")});
}

// Refused before anything is made: the message, exit code 2, no database,
// no configuration.
TEST_P(AdminExchangeTest, CreateExchangeRefusesOverlongValuesAndMakesNothing)
{
    // One character more than the 50 allowed.
    const QString fiftyOne(51, u'x');
    // Each row makes a single value wrong and leaves the others valid, so the message can only
    // come from the rule under test. EMP12 and SEDE1 have 5 characters, one over the limit of 4.
    const struct
    {
        const char *name;
        QStringList options;
        QString password;
        QString message;
    } cases[] = {
        {"code", {QStringLiteral("--code"), QStringLiteral("EMP12")}, kPassword,
         QStringLiteral("O código na TarvoComNet tem mais de 4 caracteres.")},
        {"head office", {QStringLiteral("--head-office"), QStringLiteral("SEDE1")}, kPassword,
         QStringLiteral("O código da sede tem mais de 4 caracteres.")},
        {"login", {QStringLiteral("--exchange-login"), fiftyOne}, kPassword,
         QStringLiteral("O utilizador da TarvoComNet tem mais de 50 caracteres.")},
        {"password", {}, fiftyOne, QStringLiteral("tem mais de 50 caracteres.")},
        {"no password", {}, QString(), QStringLiteral("Indique a password do utilizador")},
        {"a character the scramble cannot keep", {}, QStringLiteral("Ωmega-2026"),
         QStringLiteral("só pode ter caracteres do Windows-1252")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const BinaryRun run = createExchange(c.password, c.options);
        // Exit code 2 marks values refused as they stand. Failures that only the server can
        // reveal, such as a missing company, give 1 further down.
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // Adding 51 slashes passes the limit whatever the length of the real server name. No login is
    // given, so the refusal has to come from the value alone.
    const BinaryRun longServer =
        admin({QStringLiteral("create-exchange"), QStringLiteral("--server"), server() + QString(51, u'/'),
               QStringLiteral("--company"), code(), QStringLiteral("--code"), QStringLiteral("EMP1")},
              kPassword + u'\n');
    EXPECT_EQ(longServer.code, 2);
    EXPECT_TRUE(longServer.err.contains(QStringLiteral("O nome do servidor tem mais de 50 caracteres.")));
    // All the values are well formed here, and only a look at the server shows that the company is
    // missing; hence exit code 1.
    const BinaryRun noCompany =
        admin({QStringLiteral("create-exchange"), QStringLiteral("--server"), server(), QStringLiteral("--company"),
               QStringLiteral("QQ99"), QStringLiteral("--code"), QStringLiteral("EMP1"), QStringLiteral("--login"),
               adminLogin()},
              adminPassword() + u'\n' + kPassword + u'\n');
    EXPECT_EQ(noCompany.code, 1);
    EXPECT_TRUE(noCompany.err.contains(QStringLiteral("A empresa KelmGestQQ99 não existe no servidor.")))
        << noCompany.err.toStdString();

    // Checked once after all the refused runs, since anything left by one of them would still be
    // there.
    EXPECT_FALSE(exchangeExists());
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TarvoComNet_Config")), QStringList{QStringLiteral("0")});
}

TEST_P(AdminExchangeTest, CreateExchangeTakesACodeOfLettersAndDigitsAndANewLoginsPasswordOfEightCharacters)
{
    // These messages are complete, with their final line break, because they are compared for
    // equality: the command may print nothing else to its error output.
    const QString badCode = QStringLiteral("O código na TarvoComNet só pode ter letras e algarismos (até 4).\n");
    const QString shortPassword =
        QStringLiteral("A password de um utilizador novo da TarvoComNet tem de ter pelo menos 8 caracteres.\n");
    // The codes have 3 or 4 characters, within the length limit, so only the rule on letters and
    // digits can refuse them. Troca-2 has 7 characters, one below the minimum.
    const struct
    {
        const char *name;
        QStringList options;
        QString password;
        QString message;
    } refused[] = {
        {"a code with a path", {QStringLiteral("--code"), QStringLiteral("../x")}, kPassword, badCode},
        {"a code with a blank", {QStringLiteral("--code"), QStringLiteral("E 1")}, kPassword, badCode},
        {"a code with a quote", {QStringLiteral("--code"), QStringLiteral("E'1")}, kPassword, badCode},
        {"a one-character password", {}, QStringLiteral("x"), shortPassword},
        {"seven characters", {}, QStringLiteral("Troca-2"), shortPassword},
    };
    // Opens a new catalog on each call, so it sees the server as it is after the run just made.
    const auto loginExists = [&] {
        ServerCatalog catalog;
        EXPECT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        return catalog.loginExists(m_login);
    };
    for (const auto &c : refused) {
        SCOPED_TRACE(c.name);
        const BinaryRun run = createExchange(c.password, c.options);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, c.message);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        EXPECT_FALSE(loginExists());
        EXPECT_FALSE(exchangeExists());
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TarvoComNet_Config")), QStringList{QStringLiteral("0")});
    }

    // Troca-26 has exactly 8 characters, the shortest password accepted for a new login. The code
    // e2 must be stored as given, without being turned to upper case.
    const BinaryRun made = createExchange(QStringLiteral("Troca-26"), {QStringLiteral("--code"), QStringLiteral("e2")});
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_TRUE(loginExists());
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM TarvoComNet_Config")), QStringList{QStringLiteral("e2")});
    // The login now exists and keeps its password: a short one is refused
    // because it is not that password.
    const BinaryRun again = createExchange(QStringLiteral("x"));
    // The result is 1, where the same password gave 2 above: the minimum length applies only while
    // the login does not exist. Now the password is tried against the server instead.
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.startsWith(QStringLiteral("A password indicada não abre a base de dados")))
        << again.err.toStdString();
}

TEST_P(AdminExchangeTest, GrantExchangeLetsAUserSendTheTypesListed)
{
    // The user must be in the company first, since a grant to an unknown code is refused, as the
    // case for user 07 shows.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES (?, ?)"),
                                  {QStringLiteral("02"), QStringLiteral("ANA")}));
    const BinaryRun first = grantExchange(QStringLiteral("02"), QStringLiteral("0002,1006"));
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    QStringList told{
        QStringLiteral("O utilizador 02 da empresa %1 pode enviar os tipos 0002, 1006 (2 acrescentados).")
            .arg(ServerCatalog::companyDatabaseName(code()))};
    // ANA is no login of the server: on PostgreSQL it gets no role.
    if (isPostgres())
        told << QStringLiteral("O utilizador 02 não tem um login do servidor: não lê a password da troca de dados.");
    // trimmed() removes the final line break, which would otherwise add an empty element to the
    // split. Comparing whole lists also catches a line too many.
    EXPECT_EQ(first.out.trimmed().split(u'\n'), told);
    // Separates the types by a blank instead of a comma. 1006 was granted before, so only 5001
    // counts as added and the user ends with three types.
    const BinaryRun second = grantExchange(QStringLiteral("02"), QStringLiteral("1006 5001"));
    ASSERT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("(1 acrescentados)")));
    EXPECT_EQ(sends(QStringLiteral("02")), (QStringList{"0002", "1006", "5001"}));

    // The first row mixes a type the company has with one it lacks, and the message names only
    // 9999. The second result comes from looking in the company, hence 1; the third is refused on
    // its form alone, hence 2.
    const struct
    {
        const char *name;
        QString userCode;
        QString types;
        int code;
        QString message;
    } refused[] = {
        {"a type the company lacks", QStringLiteral("02"), QStringLiteral("0003,9999"), 1,
         QStringLiteral("Tipos de transacção que a empresa %1 não tem: 9999")
             .arg(ServerCatalog::companyDatabaseName(code()))},
        {"a user the company lacks", QStringLiteral("07"), QStringLiteral("0003"), 1,
         QStringLiteral("O utilizador 07 não existe na empresa %1.").arg(ServerCatalog::companyDatabaseName(code()))},
        {"a type not of 4 digits", QStringLiteral("02"), QStringLiteral("003"), 2,
         QStringLiteral("os tipos de transacção (4 algarismos, separados por vírgulas)")},
    };
    for (const auto &r : refused) {
        SCOPED_TRACE(r.name);
        const BinaryRun run = grantExchange(r.userCode, r.types);
        EXPECT_EQ(run.code, r.code);
        EXPECT_TRUE(run.err.contains(r.message)) << run.err.toStdString();
    }
    // The list is as it was before the refused runs. 0003 is absent too, so a request with one
    // unknown type grants none of its types.
    EXPECT_EQ(sends(QStringLiteral("02")), (QStringList{"0002", "1006", "5001"}));
    EXPECT_TRUE(sends(QStringLiteral("07")).isEmpty());
}

// The exchange login's password is read by the logins the supervisor lets
// exchange: a company login without that right is told so in the error box
// and opens nothing; grant-exchange gives the right to the user's login.
TEST_P(AdminExchangeTest, GrantExchangeLetsTheUsersLoginOpenTheExchange)
{
    const BinaryRun made = createExchange(kPassword);
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    // The Login column ties the company's user to a login of the server. In the previous test it
    // held a name the server does not know; here it is one that can connect.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES (?, ?)"),
                                  {QStringLiteral("02"), companyLogin()}));
    // From here Orbo works through an ordinary company login, so the administrator's rights cannot
    // hide a missing grant.
    openMainConnectionAsCompanyLogin();
    std::shared_ptr<Connection> tcn;
    if (isPostgres()) {
        Connection joao;
        ASSERT_TRUE(joao.open(server(), ServerCatalog::companyDatabaseName(code()), companyLogin(),
                              companyLoginPassword()));
        EXPECT_FALSE(joao.scalar(QStringLiteral("SELECT Password FROM TarvoComNet_Config")).isValid());
        // The error number tells a refused read from an empty or missing value, which an invalid
        // result alone could not do.
        EXPECT_EQ(joao.lastError().number(), ErrorInfo::kProviderPermissionDenied)
            << joao.lastError().description().toStdString();
        // Clears the recorded refusal, so an error printed for the next read belongs to that read.
        // The next read shows that only the Password column is closed to this login, not the whole
        // table.
        joao.clearError();
        EXPECT_EQ(joao.scalar(QStringLiteral("SELECT Codigo FROM TarvoComNet_Config")).toString(),
                  QStringLiteral("EMP1"))
            << joao.lastError().description().toStdString();

        ReportRecorder reports;
        EXPECT_FALSE(Orbo::Abre_Conn_TarvoComNet_bln(tcn, true));
        ASSERT_EQ(reports.reports().size(), 1);
        EXPECT_EQ(reports.reports().constFirst().description,
                  QStringLiteral("O utilizador não pode usar a troca de dados da empresa: o supervisor dá esse "
                                 "direito (--admin grant-exchange)."));
        // Accepts either outcome of the failed call, a pointer still null or a connection that is
        // not open.
        EXPECT_FALSE(tcn && tcn->isOpen());
    }

    // The main connection opened above stays in use, so the right granted by another process has
    // to work without opening it again.
    const BinaryRun granted = grantExchange(QStringLiteral("02"), QStringLiteral("0002"));
    ASSERT_EQ(granted.code, 0) << granted.err.toStdString();
    if (isPostgres())
        EXPECT_TRUE(granted.out.contains(
            QStringLiteral("O login %1 pode ler a password da troca de dados.").arg(companyLogin())))
            << granted.out.toStdString();
    // A new recorder, so the refusal recorded above does not count in the check that nothing is
    // reported.
    ReportRecorder reports;
    ASSERT_TRUE(Orbo::Abre_Conn_TarvoComNet_bln(tcn, true));
    EXPECT_TRUE(reports.reports().isEmpty());
    EXPECT_TRUE(tcn->execute(QStringLiteral("INSERT INTO FicheirosEnviar (Emissor, Receptor, Tipo, Enviada) "
                                            "VALUES (?, ?, ?, ?)"),
                             {"EMP1", "CLI9", "1000", "N"}))
        << tcn->lastError().description().toStdString();
    Orbo::Fecha_Conneccao(tcn);
}

// TEST_P bodies run only once their suite is instantiated. The rights suite inherits the fixture
// but not its tests, so the tests above are not repeated under it.
WK_DB_ENGINES(AdminExchangeTest);
WK_DB_POSTGRES_ONLY(AdminExchangeRightsTest);

} // namespace
} // namespace wk
