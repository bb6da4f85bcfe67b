// Upgrades of existing companies to the program's version, on both engines:
// by the admin command and by the company selection's menu entry, with the
// numbered steps, and the companies that are left alone.
#include "AdminRun.h"
#include "app/AdminCommand.h"
#include "app/CompanyUpgrade.h"
#include "app/CompanyUpgradeRun.h"
#include "app/CompanyUpgradeSteps.h"
#include "common/Session.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "session/ServerList.h"
#include "session/SupervisorRoleLock.h"
#include "session/frmProcessando.h"
#include "session/frmSelEmpresa.h"
#include "startup/MainMod.h"
#include "support/CompanyTestEnv.h"
#include "support/ExternalTools.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTextStream>

namespace wk {
namespace {

// Runs the upgrade of a company against a real database and compares what is there before and
// after. Most tests first take schema, rows and version away from the company, keep its rows as
// text, upgrade it by command, by menu or by a direct call, and then look at the outcome. The rows
// must be read after the company was made older and before the upgrade, since expectUpgraded works
// out its expected rows from that list. The step list, the selection window's handlers and the
// window itself are shared by the whole process, so what a test sets there has to be undone in
// TearDown.
class CompanyUpgradeTest : public CompanyTestEnv
{
protected:
    // Undoes first what lies outside the company: the process-wide settings, the window and the
    // extra login. It runs after a failed assertion too, so it copes with a test that got only
    // part of the way.
    void TearDown() override
    {
        // The steps of a test may hold references to its local variables, which are gone by now; a
        // list left in place would let a later upgrade call them.
        CompanyUpgradeSteps::setSteps(std::nullopt);
        if (frmSelEmpresa::instancia())
            delete frmSelEmpresa::instancia();
        // Objects given to deleteLater go only when their event is handled, and no event loop runs
        // between tests, so those events are delivered here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmSelEmpresa::setActualizarEmpresas({});
        frmSelEmpresa::setFimPrograma({});
        frmSelEmpresa::setLinhaComando(std::nullopt);
        // A PostgreSQL role belongs to the cluster and outlives the company's database, so it is
        // dropped on its own, from the maintenance database. The name is empty unless the test of
        // the menu entry set it, and IF EXISTS covers a test that stopped before the login was
        // made. Quoted names are not folded by the server, hence toLower.
        if (isPostgres() && !m_otherLogin.isEmpty()) {
            Connection maintenance;
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
                maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(m_otherLogin.toLower()));
        }
        // The base comes last: the lines above still use the server and the administering login.
        CompanyTestEnv::TearDown();
    }

    QString companyDatabase() const { return ServerCatalog::companyDatabaseName(code()); }
    // 0.9.0 must stay below the program's version, for the company to need an upgrade, and above
    // the 0.5.0 of the step that the test of the step order expects to be passed over.
    static QString olderVersion() { return ProgramInfo::versionText(0, 9, 0); }

    // The company as the previous version left it: a table, a column, an
    // index and a view it did not declare yet (the view over the column), no
    // row in two tables that have starting rows (one of them holding a user's
    // own row now), and its version.
    void makePreviousVersion()
    {
        // TEMP_Emails goes before the column Email, because the view reads that column and would
        // stand in the way of dropping it. Localizacao ends up empty, while UtilConfGeral ends
        // with the one row of user 05. An ASSERT that fails here leaves only this helper, not the
        // test that called it.
        for (const char *sql : {
                 "DROP TABLE acessos",
                 "ALTER TABLE Armazens DROP COLUMN linha7",
                 "DROP VIEW TEMP_Emails",
                 "ALTER TABLE Clientes DROP COLUMN Email",
                 "DROP INDEX UX_Armazens_Codigo",
                 "DELETE FROM Localizacao",
                 "DELETE FROM UtilConfGeral",
                 "INSERT INTO UtilConfGeral (Utilizador, armazem, caixa) VALUES ('05', '002', '009')",
                 "INSERT INTO Armazens (Codigo, Descricao) VALUES ('002', 'Porto de Leixões')",
             })
            ASSERT_TRUE(company().execute(QString::fromUtf8(sql))) << sql << company().lastError().description().toStdString();
        setDatabaseVersion(olderVersion());
    }

    bool hasTable(const QString &table) { return ServerCatalog::tableExists(company(), table); }
    bool hasColumn(const QString &table, const QString &column) { return ServerCatalog::columnExists(company(), table, column); }
    bool hasIndex(const QString &index)
    {
        // A query that finds no index gives no row and so an invalid value; only validity counts,
        // not what the value is.
        return company().scalar(company().dialect().indexExistsSql(), {index}).isValid();
    }
    bool hasView(const QString &view) { return company().scalar(company().dialect().viewExistsSql(), {view}).isValid(); }
    QString version() { return company().scalar(QStringLiteral("SELECT Versao FROM Actualiza")).toString(); }
    qint64 count(const QString &table, const QString &condition = QString())
    {
        // With a condition, as in count("Armazens", "Codigo = '003'"), the text becomes SELECT
        // COUNT(*) FROM Armazens WHERE Codigo = '003'; without one the WHERE is left out
        // altogether.
        return company()
            .scalar(QStringLiteral("SELECT COUNT(*) FROM %1%2").arg(table, condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition))
            .toLongLong();
    }

    // The rows of the tables the previous version had (its columns), as text.
    QStringList contents()
    {
        // expectUpgraded relies on this order: Actualiza comes first, and Localizacao stands
        // directly before Utilizador. The columns are named one by one so that a column the
        // upgrade adds, such as linha7, does not change the text, and ORDER BY makes two readings
        // comparable. The leading literal tells which table a row came from.
        static const char *const selects[] = {
            "SELECT 'Actualiza', Versao FROM Actualiza",
            "SELECT 'ParamGeral', NomeEmpresa, Ano FROM ParamGeral",
            "SELECT 'LockCli', Tmp FROM LockCli",
            "SELECT 'UtilConfGeral', Utilizador, armazem, caixa FROM UtilConfGeral ORDER BY Utilizador",
            "SELECT 'Armazens', Codigo, Descricao, linha1 FROM Armazens ORDER BY Codigo",
            "SELECT 'Localizacao', Codigo, Descricao FROM Localizacao ORDER BY Codigo",
            "SELECT 'Utilizador', Codigo, Login FROM Utilizador ORDER BY Codigo",
        };
        QStringList rows;
        for (const char *select : selects) {
            Recordset rs;
            // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
            // stand in a function that returns a list.
            EXPECT_TRUE(rs.open(company(), QString::fromLatin1(select))) << select;
            for (; !rs.isEOF(); rs.moveNext()) {
                QStringList values;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    values << rs.value(i).toString();
                // The user's own row, for example, becomes "UtilConfGeral|05|002|009". A null and
                // an empty text look alike in this form.
                rows << values.join(u'|');
            }
        }
        return rows;
    }

    // The company at the program's version: what was missing is there, the
    // user's rows are as they were, and the company opens.
    void expectUpgraded(const QStringList &before)
    {
        // Takes the list read from a company that makePreviousVersion has prepared; the checks
        // name just the things taken away there, and the index that comes with the table acessos.
        EXPECT_TRUE(hasTable(QStringLiteral("acessos")));
        EXPECT_TRUE(hasIndex(QStringLiteral("UX_acessos_utilizadorchave")));
        EXPECT_TRUE(hasColumn(QStringLiteral("Armazens"), QStringLiteral("linha7")));
        EXPECT_TRUE(hasIndex(QStringLiteral("UX_Armazens_Codigo")));
        EXPECT_TRUE(hasColumn(QStringLiteral("Clientes"), QStringLiteral("Email")));
        EXPECT_TRUE(hasView(QStringLiteral("TEMP_Emails")));
        EXPECT_EQ(version(), ProgramInfo::versionText());
        // Every row kept; a starting row only where a table had none.
        QStringList expected = before;
        // Row 0 is the version row, the one row that is expected to change.
        expected.replace(0, QStringLiteral("Actualiza|") + ProgramInfo::versionText());
        // The pattern has to match a whole entry, so it finds the first row of Utilizador and not
        // one of UtilConfGeral. The new Localizacao row goes in front of it, where contents()
        // reads that table. UtilConfGeral gets no addition, since it held the user's row and was
        // not empty.
        expected.insert(expected.indexOf(QRegularExpression(QStringLiteral("Utilizador\\|.*"))),
                        QStringLiteral("Localizacao|001|Geral"));
        EXPECT_EQ(contents(), expected);
        QString codigo = code();
        int result = 0;
        // The same check that opening a company goes through. result starts at 0, so the 1
        // expected below can only have been set by this call.
        EXPECT_TRUE(MainMod::VerificarVersaoBD(codigo, false, true, result));
        EXPECT_EQ(result, 1);
    }

    AdminRun upgradeByCommand()
    {
        // The password is handed over as a line of input and not among the arguments. The code
        // keeps the run to this one company, which is why the counts the tests expect add up to
        // one.
        return runAdmin({QStringLiteral("upgrade-companies"), QStringLiteral("--server"), server(),
                         QStringLiteral("--login"), adminLogin(), QStringLiteral("--code"), code()},
                        adminPassword() + u'\n');
    }

    static QString summary(int upgraded, int current, int failed)
    {
        // Each arg call fills the lowest marker still open, so the calls must keep this order: the
        // three parts of the version for %1 to %3, then the counts for %4 to %6. Tests that expect
        // further lines append them to this text.
        return QStringLiteral("Actualização das Empresas para a versão %1.%2.%3:\n"
                              "Empresas actualizadas: %4\nEmpresas já actualizadas: %5\nEmpresas com falha: %6")
            .arg(ProgramInfo::major())
            .arg(ProgramInfo::minor())
            .arg(ProgramInfo::revision())
            .arg(upgraded)
            .arg(current)
            .arg(failed);
    }

    // Set only by the test of the menu entry, before the login is created; TearDown drops the role
    // of this name.
    QString m_otherLogin;
};

TEST_P(CompanyUpgradeTest, TheAdminCommandUpgradesAnOlderCompanyOnce)
{
    makePreviousVersion();
    // Read after the company was made older, so the list has the old version in its first row and
    // no row of Localizacao.
    const QStringList before = contents();

    const AdminRun first = upgradeByCommand();
    ASSERT_EQ(first.code, 0) << first.err.toStdString();
    EXPECT_EQ(first.out.trimmed(), summary(1, 0, 0));
    expectUpgraded(before);

    // A second run finds it current and changes nothing.
    const QStringList upgraded = contents();
    // contents() includes the version and the starting rows, so a second run that added a row
    // again or wrote another version would show in the comparison below.
    const AdminRun second = upgradeByCommand();
    ASSERT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_EQ(second.out.trimmed(), summary(0, 1, 0));
    EXPECT_EQ(contents(), upgraded);
}

TEST_P(CompanyUpgradeTest, ACurrentCompanyGetsBackWhatItLacksWithTheStartingRowsOfTheTablesPutBack)
{
    // The version is left at the program's, so this company is not an older one: it is whole by
    // number and lacks things all the same. UtilConfGeral is only emptied, to set it apart from
    // Localizacao, which is dropped.
    for (const char *sql : {"DROP TABLE acessos", "DROP VIEW TEMP_Emails", "DROP TABLE Localizacao",
                            "DELETE FROM UtilConfGeral"})
        ASSERT_TRUE(company().execute(QString::fromUtf8(sql))) << sql << company().lastError().description().toStdString();

    // Such a company counts neither as upgraded nor as current but under a line of its own,
    // "Empresas completadas", which names what was put back. The names come tables first and then
    // the view, not in the order in which they were dropped above.
    const AdminRun run = upgradeByCommand();
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // (PostgreSQL names the database in lower case.)
    EXPECT_EQ(run.out.trimmed().toLower(),
              QStringLiteral("Actualização das Empresas para a versão %1.%2.%3:\n"
                             "Empresas actualizadas: 0\nEmpresas já actualizadas: 0\nEmpresas completadas: 1\n"
                             "   %4 (servidor %5): repostos tabela Localizacao, tabela acessos, vista TEMP_Emails\n"
                             "Empresas com falha: 0")
                  .arg(ProgramInfo::major())
                  .arg(ProgramInfo::minor())
                  .arg(ProgramInfo::revision())
                  .arg(companyDatabase(), server())
                  .toLower())
        << run.out.toStdString();
    EXPECT_TRUE(hasTable(QStringLiteral("acessos")));
    EXPECT_TRUE(hasIndex(QStringLiteral("UX_acessos_utilizadorchave")));
    EXPECT_TRUE(hasView(QStringLiteral("TEMP_Emails")));
    // The starting row of the table put back; an emptied table that was
    // there keeps no row.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao FROM Localizacao")), QStringList{QStringLiteral("001|Geral")});
    // This differs from the upgrade of an older company, where an empty table that is still there
    // does get its starting row, as Localizacao does after makePreviousVersion. In a current
    // company an empty table may be what the user wants.
    EXPECT_EQ(count(QStringLiteral("UtilConfGeral")), 0);
    EXPECT_EQ(version(), ProgramInfo::versionText());

    // Whole again: current.
    const AdminRun second = upgradeByCommand();
    ASSERT_EQ(second.code, 0) << second.err.toStdString();
    EXPECT_EQ(second.out.trimmed(), summary(0, 1, 0));
}

TEST_P(CompanyUpgradeTest, TheMenuEntryUpgradesTheCompaniesOfTheServersItAdministers)
{
    // The company selection below opens every company of the PostgreSQL
    // cluster, also under a login the administering one cannot disconnect:
    // it takes turns with the other tests that do so, and with those that
    // drop a company of their own (SupervisorRoleLock).
    SupervisorRoleLock lock(isPostgres(), server(), adminLogin(), adminPassword());
    makePreviousVersion();
    const QStringList before = contents();

    // The server list: the test's server with its administering login, again
    // with a login that does not administer it, and once more as the first.
    m_otherLogin = QStringLiteral("oper_%1_%2").arg(QCoreApplication::applicationPid())
                       .arg(QRandomGenerator::global()->bounded(1 << 30), 0, 36);
    {
        // The login is made without administering rights, so the server accepts it but the upgrade
        // must not use it. The catalog's connection ends with this block, before the window is
        // opened.
        ServerCatalog catalog;
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        ASSERT_TRUE(catalog.createLogin(m_otherLogin, QStringLiteral("Oper-2026"), false));
    }
    // Clears the list first, so that the three entries below are the only servers the window and
    // the upgrade find.
    ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kFamilyArea, ServerList::kSection));
    ServerList::writeEntry(1, {0, server(), adminLogin(), ServerList::encipher(adminPassword()), QStringLiteral("SQL")});
    // The entry that must turn up in the message as a server not used, with this login named.
    ServerList::writeEntry(2, {0, server(), m_otherLogin, ServerList::encipher(QStringLiteral("Oper-2026")),
                               QStringLiteral("SQL")});
    // A server listed twice has its companies upgraded once.
    ServerList::writeEntry(3, {0, server(), adminLogin(), ServerList::encipher(adminPassword()), QStringLiteral("SQL")});

    // On the shared PostgreSQL cluster other tests' companies are not ours
    // to upgrade: the run keeps to this one there.
    const QStringList only = isPostgres() ? QStringList{companyDatabase()} : QStringList{};
    // The list is captured by value because the handler is kept outside this test's scope until
    // TearDown clears it. An empty list stands for no restriction.
    frmSelEmpresa::setActualizarEmpresas([only] { CompanyUpgradeRun::ActualizarTodasAsEmpresas(only); });
    frmSelEmpresa::setFimPrograma([] {});
    frmSelEmpresa::setLinhaComando(QString());
    {
        // This host only takes the dialogs of the listing and its failures are not looked at,
        // unlike those of the host further down.
        ScriptedDialogHost listing; // other tests' companies may come and go on the cluster
        frmSelEmpresa::Mostrar();
    }
    frmSelEmpresa *window = frmSelEmpresa::instancia();
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(window->mnuActualizarEmpresas->text(), QStringLiteral("Actualizar Todas as Empresas"));
    {
        // The expected message must be set before the trigger, because the whole upgrade and its
        // dialog run inside that call. Of the three entries, the first and third are the same
        // server and give one upgraded company between them, and the second gives the one server
        // not used.
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(summary(1, 0, 0) + QStringLiteral("\nServidores não usados: 1\n   %1: o login %2 não "
                                                                "administra o servidor ou não foi aceite")
                                                     .arg(server(), m_otherLogin),
                              MessageAnswer::Ok);
        window->mnuActualizarEmpresas->trigger();
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        // Fatal, since the lines below read the first dialog and need it to be there.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().at(0).title, QStringLiteral("Actualizar Todas as Empresas"));
        EXPECT_EQ(dialogs.shown().at(0).icon, MessageIcon::Information);
    }
    // Once the message is closed the progress window must be gone and the selection window usable
    // again.
    EXPECT_FALSE(frmProcessando::isLoaded());
    EXPECT_TRUE(window->isEnabled());
    expectUpgraded(before);
}

TEST_P(CompanyUpgradeTest, AFailingStepLeavesTheCompanyAsItWasAndIsNamed)
{
    makePreviousVersion();
    const QStringList before = contents();
    // Both steps carry the program's version and are therefore due for a company at 0.9.0. The
    // first succeeds and adds warehouse 003, the second fails on a table that does not exist; so
    // the test shows that a step already done is undone along with the schema changes.
    CompanyUpgradeSteps::setSteps(QList<CompanyUpgradeStep>{
        {1, ProgramInfo::versionText(), QStringLiteral("um armazém novo"),
         [](Connection &c) { return c.execute(QStringLiteral("INSERT INTO Armazens (Codigo) VALUES ('003')")); }},
        {2, ProgramInfo::versionText(), QStringLiteral("passo que falha"),
         [](Connection &c) { return c.execute(QStringLiteral("UPDATE TabelaQueNaoExiste SET x = 1")); }},
    });

    const AdminRun run = upgradeByCommand();
    EXPECT_EQ(run.code, 1);
    // A failed run reports on the error output. Only the start is compared, as the rest is the
    // database engine's own message, and without regard to case because PostgreSQL gives the
    // database name in lower case.
    EXPECT_TRUE(run.err.startsWith(summary(0, 0, 1) + QStringLiteral("\n   %1 (servidor %2): Passo 2 (passo que falha): ")
                                                         .arg(companyDatabase(), server()),
                                   Qt::CaseInsensitive))
        << run.err.toStdString();

    // Nothing of the upgrade stayed: no table, column, index or view, no row.
    EXPECT_FALSE(hasTable(QStringLiteral("acessos")));
    EXPECT_FALSE(hasColumn(QStringLiteral("Armazens"), QStringLiteral("linha7")));
    EXPECT_FALSE(hasIndex(QStringLiteral("UX_Armazens_Codigo")));
    EXPECT_FALSE(hasColumn(QStringLiteral("Clientes"), QStringLiteral("Email")));
    EXPECT_FALSE(hasView(QStringLiteral("TEMP_Emails")));
    EXPECT_EQ(count(QStringLiteral("Armazens"), QStringLiteral("Codigo = '003'")), 0);
    // The version is the first row of this list, so it too must be the old one.
    EXPECT_EQ(contents(), before);
    EXPECT_EQ(version(), olderVersion());
}

TEST_P(CompanyUpgradeTest, StepsRunInNumberOrderFromTheCompanysVersionOn)
{
    makePreviousVersion();
    QStringList ran;
    // Makes a step that notes its name and then runs its SQL; without SQL it just succeeds. The
    // name and the SQL are copied because the arguments are gone when the step runs, while ran is
    // a reference so that the test sees the order.
    const auto record = [&ran](const QString &name, const QString &sql = QString()) {
        return [&ran, name, sql](Connection &c) {
            ran << name;
            return sql.isEmpty() || c.execute(sql);
        };
    };
    const QString program = ProgramInfo::versionText();
    // Given as 3, 1, 2, 4 on purpose. From 0.9.0 to the program's version, step 1 at 0.5.0 lies
    // behind the company and step 4 at the next major version lies ahead of the program, so 2 and
    // 3 remain and must run in that order.
    CompanyUpgradeSteps::setSteps(QList<CompanyUpgradeStep>{
        {3, program, QStringLiteral("três"), record(QStringLiteral("3"))},
        {1, ProgramInfo::versionText(0, 5, 0), QStringLiteral("já feito"), record(QStringLiteral("1"))},
        // A filled value, into the column the upgrade has just added.
        {2, program, QStringLiteral("linha7 da descrição"),
         record(QStringLiteral("2"), QStringLiteral("UPDATE Armazens SET linha7 = Descricao"))},
        {4, ProgramInfo::versionText(ProgramInfo::major() + 1, 0, 0), QStringLiteral("futuro"), record(QStringLiteral("4"))},
    });

    Connection connection;
    ASSERT_TRUE(connection.open(server(), companyDatabase(), adminLogin(), adminPassword()));
    // Upgrades over a connection that is already open; the other tests that call it directly pass
    // credentials and a database name instead.
    const CompanyUpgrade::Report report = CompanyUpgrade::upgrade(connection);
    EXPECT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    EXPECT_EQ(ran, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    // makePreviousVersion dropped linha7, so step 2 could fill it only if the missing columns are
    // added before the steps run.
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT linha7 FROM Armazens WHERE Codigo = '002'")).toString(),
              QStringLiteral("Porto de Leixões"));
}

// A view an older company has already is kept as it is, even when it reads
// otherwise than the declared one.
TEST_P(CompanyUpgradeTest, AViewTheCompanyHasIsLeftAsItIs)
{
    // The company's own view has the declared one's name but reads Clientes alone. The supplier
    // with a mail address is there to tell the two apart: the declared view would list it.
    for (const char *sql : {
             "DROP VIEW TEMP_Emails",
             "CREATE VIEW TEMP_Emails AS SELECT NumRegisto, Descricao AS Entidade, Email AS EMail FROM Clientes",
             "INSERT INTO Fornece (Codigo, Descricao, Email) VALUES ('0000000001', 'Fornecedor', 'f@exemplo.pt')",
         })
        ASSERT_TRUE(company().execute(QString::fromUtf8(sql))) << sql << company().lastError().description().toStdString();
    setDatabaseVersion(olderVersion());

    const CompanyUpgrade::Report report = CompanyUpgrade::upgrade(
        {server(), adminLogin(), adminPassword(), QStringLiteral("SQL")}, companyDatabase());
    EXPECT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    EXPECT_EQ(version(), ProgramInfo::versionText());
    // A count of 1 would mean that the view had been replaced by the declared one.
    EXPECT_EQ(count(QStringLiteral("TEMP_Emails")), 0) << "the company's own view, without the suppliers";
}

TEST_P(CompanyUpgradeTest, CompaniesNewerOrWithoutAVersionAreOnlyNamed)
{
    // Leaves something to put back, so that any completing of the company would show. A current
    // company would get this table again; the ones below must not.
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE acessos")));
    struct Row
    {
        const char *name;
        QString version; // null: no row
        CompanyUpgrade::Outcome outcome;
        QString detail;
    };
    // Only the revision is one higher, the smallest difference that has to count as newer.
    const QString newer = ProgramInfo::versionText(ProgramInfo::major(), ProgramInfo::minor(), ProgramInfo::revision() + 1);
    const Row rows[] = {
        {"newer than the program", newer, CompanyUpgrade::Outcome::Newer,
         QStringLiteral("convertida por uma versão do aplicativo superior (%1)").arg(newer)},
        {"an empty version", QStringLiteral(""), CompanyUpgrade::Outcome::NoVersion,
         QStringLiteral("sem versão legível em Actualiza")},
        {"no version row", QString(), CompanyUpgrade::Outcome::NoVersion, QStringLiteral("sem versão legível em Actualiza")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // A null text leaves Actualiza without a row and an empty one leaves a row with an empty
        // version; both must end as NoVersion.
        setDatabaseVersion(row.version);
        const CompanyUpgrade::Report report = CompanyUpgrade::upgrade(
            {server(), adminLogin(), adminPassword(), QStringLiteral("SQL")}, companyDatabase());
        EXPECT_EQ(report.outcome, row.outcome);
        EXPECT_EQ(report.detail, row.detail);
        EXPECT_FALSE(hasTable(QStringLiteral("acessos")));
        // The upgrade must not write a version row of its own where there was none.
        EXPECT_EQ(count(QStringLiteral("Actualiza")), row.version.isNull() ? 0 : 1);
        // With a single report the list of companies left alone closes the text, so its count and
        // its one line can be compared at the end.
        EXPECT_TRUE(CompanyUpgrade::summary({report}).endsWith(
            QStringLiteral("Empresas não alteradas: 1\n   %1 (servidor %2): %3").arg(companyDatabase(), server(), row.detail)));
    }
}

TEST_P(CompanyUpgradeTest, ACompanyInUseElsewhereIsNotWaitedOnAndFails)
{
    makePreviousVersion();
    const QStringList before = contents();
    Connection other;
    ASSERT_TRUE(other.open(server(), companyDatabase(), adminLogin(), adminPassword()));
    // Another workstation in the middle of a transaction on a table that
    // must change.
    ASSERT_TRUE(other.beginTrans());
    // On PostgreSQL a read inside a transaction keeps its lock on the table until the transaction
    // ends, and adding linha7 to Armazens needs a lock that conflicts with it.
    ASSERT_TRUE(other.scalar(QStringLiteral("SELECT COUNT(*) FROM Armazens")).isValid());

    const CompanyUpgrade::Server credentials{server(), adminLogin(), adminPassword(), QStringLiteral("SQL")};
    const CompanyUpgrade::Report busy = CompanyUpgrade::upgrade(credentials, companyDatabase());
    EXPECT_EQ(busy.outcome, CompanyUpgrade::Outcome::Failed);
    // Just some explanation is asked for, since its wording depends on the engine.
    EXPECT_FALSE(busy.detail.isEmpty());
    // The other side has to let go before the second attempt, which is expected to succeed.
    ASSERT_TRUE(other.rollbackTrans());
    EXPECT_EQ(contents(), before);
    EXPECT_FALSE(hasTable(QStringLiteral("acessos")));

    // Free again, it is upgraded.
    EXPECT_EQ(CompanyUpgrade::upgrade(credentials, companyDatabase()).outcome, CompanyUpgrade::Outcome::Upgraded);
    expectUpgraded(before);
}

// A file of the embedded server named as a company but holding no database
// is named as such, not as a company in use; a company another workstation
// is writing to still is.
// The embedded engine alone: its companies are files, which can be damaged
// (a company on PostgreSQL is no file of its own).
class CompanyUpgradeEmbeddedTest : public CompanyUpgradeTest
{
};

TEST_P(CompanyUpgradeEmbeddedTest, AFileThatIsNoDatabaseIsNamedAsNoCompanyDatabase)
{
    // A code other than the test company's, so that the damaged file does not touch the real one.
    const QString database = ServerCatalog::companyDatabaseName(QStringLiteral("ZQXW"));
    QFile file(QDir(server()).filePath(database + QStringLiteral(".sqlite")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // These bytes lack the header SQLite looks for at the start of a file, so it answers "file is
    // not a database" when the file is first read.
    file.write(QByteArray(5000, 'x'));
    // Closing writes out what is still buffered, so the upgrade finds all 5000 bytes.
    file.close();
    const CompanyUpgrade::Server credentials{server(), adminLogin(), adminPassword(), QStringLiteral("SQL")};
    const CompanyUpgrade::Report damaged = CompanyUpgrade::upgrade(credentials, database);
    EXPECT_EQ(damaged.outcome, CompanyUpgrade::Outcome::Failed);
    // The first part is the program's wording, the part after the colon SQLite's own.
    EXPECT_EQ(damaged.detail, QStringLiteral("Não é uma base de dados de empresa: file is not a database"));

    const AdminRun run = runAdmin({QStringLiteral("upgrade-companies"), QStringLiteral("--server"), server(),
                                   QStringLiteral("--login"), adminLogin(), QStringLiteral("--code"),
                                   QStringLiteral("ZQXW")},
                                  adminPassword() + u'\n');
    EXPECT_EQ(run.code, 1);
    // The counts come before this line, so only the end is compared.
    EXPECT_TRUE(run.err.endsWith(QStringLiteral("   %1 (servidor %2): Não é uma base de dados de empresa: file is not "
                                                "a database\n")
                                     .arg(database, server())))
        << run.err.toStdString();
    EXPECT_EQ(test::readFile(file.fileName()), QByteArray(5000, 'x')) << "the file is left as it was";
    // Taken away so that the folder no longer holds a file named as a company.
    file.remove();

    makePreviousVersion();
    Connection other;
    ASSERT_TRUE(other.open(server(), companyDatabase(), adminLogin(), adminPassword()));
    // Here beginning the transaction is enough to make the company busy, with no read after it.
    ASSERT_TRUE(other.beginTrans());
    const CompanyUpgrade::Report busy = CompanyUpgrade::upgrade(credentials, companyDatabase());
    EXPECT_EQ(busy.outcome, CompanyUpgrade::Outcome::Failed);
    // Must differ from the text for the damaged file, though both outcomes are Failed; what
    // follows the colon is left open.
    EXPECT_TRUE(busy.detail.startsWith(QStringLiteral("A empresa está em uso: "))) << busy.detail.toStdString();
    ASSERT_TRUE(other.rollbackTrans());
}

WK_DB_ENGINES(CompanyUpgradeTest);
// A derived fixture is a suite of its own and does not take over the engines of its base, so it is
// instantiated separately, for SQLite alone. The tests written for the base are not run again
// under it.
INSTANTIATE_TEST_SUITE_P(Engines, CompanyUpgradeEmbeddedTest, ::testing::Values(::wk::DbTestEnv::sqlite()),
                         ::wk::DbTestEnv::paramName);

} // namespace
} // namespace wk
