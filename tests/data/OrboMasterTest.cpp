// TCN_Rasto: a company's data-exchange identity kept in the server's program
// database, on both engines.
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/Columns.h"
#include "data/DataTables.h"
#include "data/DatabaseError.h"
#include "data/MasterTables.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "support/DbTestEnv.h"
#include "support/ProgramDatabaseLock.h"
#include "ReportRecorder.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace wk {
namespace {

// The company database (on SQLite the test's own, code "T001"; on PostgreSQL
// one made through the catalogue, which also makes the server's program
// database) with its TarvoComNet_Config; waits are noted, never slept. On
// PostgreSQL the program database is the cluster's: each test holds it from
// its start to the end of its clean-up.
class OrboMaster : public DbTestEnv
{
protected:
    // Takes the lock before anything touches the program database, then prepares the company
    // database for the engine in use. What it changes outside the object (session, wait hook,
    // environment variable, cluster) is put back in TearDown.
    void SetUp() override
    {
        DbTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_programLock = std::make_unique<ProgramDatabaseLock>(isPostgres(), server(), adminLogin(), adminPassword());
        if (isPostgres()) {
            ASSERT_TRUE(m_programLock->locked());
        }
        Session::reset();
        // The hook holds a pointer to this fixture, so TearDown must clear it before the object
        // goes away.
        EDiv::setEsperaHook([this](int seconds) { waits << seconds; });
        // Where a PostgreSQL detach leaves its dumps.
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        // Points to a temporary directory, so dumps don't land in the data folder of whoever runs
        // the tests.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
        if (isPostgres()) {
            static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
            code.clear();
            // Four characters drawn from 36 give each test its own database name, which makes a
            // clash with another database on the cluster unlikely.
            for (int i = 0; i < 4; ++i)
                code += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(36)]);
            ServerCatalog catalog;
            ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
            ASSERT_TRUE(catalog.createCompanyDatabase(code)) << qPrintable(catalog.lastError().description());
            m_company = std::make_unique<Connection>();
            ASSERT_TRUE(m_company->open(server(), ServerCatalog::companyDatabaseName(code), adminLogin(),
                                        adminPassword()));
        } else {
            code = QStringLiteral("T001");
        }
        // createTable returns a list of statements, and all of them have to run before the table
        // can be used.
        for (const QString &statement : company().dialect().createTable(DataTables::tarvoComNetConfig()))
            ASSERT_TRUE(company().execute(statement)) << qPrintable(company().lastError().description());
    }

    // Also runs after a SetUp that stopped halfway, hence the checks on code, m_company and the
    // existence of the table. The cluster is cleaned before the lock is released.
    void TearDown() override
    {
        EDiv::setEsperaHook({});
        // An empty code means that SetUp never got as far as naming a database, so there is
        // nothing to remove.
        if (isPostgres() && !code.isEmpty()) {
            Connection master;
            if (openMaster(master) && ServerCatalog::tableExists(master, QStringLiteral("VendedoresTCN")))
                master.execute(QStringLiteral("DELETE FROM VendedoresTCN WHERE CodigoEmpresa = ?"), {code});
            master.close();
            if (m_company)
                m_company->close();
            // PostgreSQL can't drop the database a session is connected to, so this connects to
            // "postgres". WITH (FORCE) ends sessions that are still open on the company database.
            Connection admin;
            if (admin.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
                admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                  .arg(ServerCatalog::companyDatabaseName(code).toLower()));
        }
        // Released only now, so no other holder of the lock meets this test's rows in
        // VendedoresTCN.
        m_programLock.reset();
        Session::reset();
        // qgetenv gives a null array for a variable that isn't set and an empty one for a variable
        // set to nothing, so each state is restored as it was.
        if (m_oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldDataHome);
        DbTestEnv::TearDown();
    }

    // The fixture's own database on PostgreSQL, the one from DbTestEnv on SQLite; tests go through
    // this and needn't know the engine.
    Connection &company() { return m_company ? *m_company : db(); }
    ProgramDatabaseLock &programLock() { return *m_programLock; }

    bool openMaster(Connection &master)
    {
        return master.open(server(), ServerCatalog::programDatabaseName(server()), adminLogin(), adminPassword());
    }

    // Saves with true, restores with false. Without a company code it uses the test's own; another
    // code is passed to try a company that doesn't open.
    QVariant rasto(bool save, const QString &companyCode = {})
    {
        return Orbo::instance().TCN_Rasto(save, server(), adminLogin(), adminPassword(), QString(),
                                          companyCode.isEmpty() ? code : companyCode);
    }

    // Leaves exactly one row. It needs five values, in the order of the columns, since they are
    // read by index without a check.
    void setConfig(const QStringList &values)
    {
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM TarvoComNet_Config")));
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO TarvoComNet_Config (Codigo, CodigoSEDE, Servidor,"
                                                     " Login, Password) VALUES (?, ?, ?, ?, ?)"),
                                      {values[0], values[1], values[2], values[3], values[4]}));
    }

    // Puts all rows in one flat list, five entries each, so a second row would show up as ten
    // entries and an empty table as none.
    QStringList config()
    {
        Recordset rs;
        EXPECT_TRUE(rs.open(company(), QStringLiteral("SELECT Codigo, CodigoSEDE, Servidor, Login, Password"
                                                      " FROM TarvoComNet_Config ORDER BY NumRegisto")));
        QStringList out;
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext())
            for (int i = 0; i < 5; ++i)
                out << rs.text(i == 0 ? "Codigo" : i == 1 ? "CodigoSEDE" : i == 2 ? "Servidor" : i == 3 ? "Login" : "Password");
        return out;
    }

    // The company's rows in VendedoresTCN, each as its values joined by "|".
    QStringList kept()
    {
        Connection master;
        EXPECT_TRUE(openMaster(master)) << qPrintable(master.lastError().description());
        Recordset rs;
        QStringList out;
        // A failed read gives a marker text, so a missing table can't be mistaken for a company
        // without rows.
        if (!rs.open(master, QStringLiteral("SELECT TCN, TCN_Sede, Server, Login, Password FROM VendedoresTCN"
                                            " WHERE CodigoEmpresa = ?"),
                     {code}))
            return {QStringLiteral("<no table>")};
        for (; !rs.isEOF(); rs.moveNext())
            out << QStringList{rs.text("TCN"), rs.text("TCN_Sede"), rs.text("Server"), rs.text("Login"),
                               rs.text("Password")}
                       .join(u'|');
        return out;
    }

    QString code;
    // Seconds of each requested wait, in order, as noted by the hook.
    QList<int> waits;
    ReportRecorder box;

private:
    std::unique_ptr<ProgramDatabaseLock> m_programLock;
    std::unique_ptr<Connection> m_company;
    QTemporaryDir m_dataHome;
    QByteArray m_oldDataHome;
};

// Saves, saves again with other values, then restores over a changed configuration. The
// apostrophe, percent sign, Greek letters and backslash must come through both ways unchanged.
TEST_P(OrboMaster, SavesUpdatesTheSameRowAndRestores)
{
    setConfig({"T1", "S1", "srv.tcn", "O'Neil", "50%"});
    EXPECT_FALSE(rasto(true).isValid());
    EXPECT_EQ(kept(), QStringList{"T1|S1|srv.tcn|O'Neil|50%"});
    EXPECT_EQ(waits, QList<int>{2});
    EXPECT_TRUE(box.reports().isEmpty());

    setConfig({"T2", "S2", "Ωμέγα", "ana", "x:y\\z"});
    rasto(true);
    // Still one entry: the second save replaced the company's row and didn't add another.
    EXPECT_EQ(kept(), QStringList{"T2|S2|Ωμέγα|ana|x:y\\z"});

    setConfig({"ZZ", "ZZ", "outro", "outro", "outro"});
    EXPECT_FALSE(rasto(false).isValid());
    EXPECT_EQ(config(), (QStringList{"T2", "S2", "Ωμέγα", "ana", "x:y\\z"}));
    // One wait of 2 seconds for each of the three calls, the restore included.
    EXPECT_EQ(waits, (QList<int>{2, 2, 2}));
    EXPECT_TRUE(box.reports().isEmpty());
}

TEST_P(OrboMaster, NothingToSaveOrRestoreChangesNothing)
{
    // An empty TarvoComNet_Config saves nothing, but the table is made.
    rasto(true);
    // An empty list and not "<no table>", so the table was created although nothing was saved.
    EXPECT_EQ(kept(), QStringList());
    {
        Connection master;
        ASSERT_TRUE(openMaster(master));
        for (const ColumnSpec &c : MasterTables::vendedoresTCN().columns)
            EXPECT_TRUE(ServerCatalog::columnExists(master, QStringLiteral("VendedoresTCN"), c.name))
                << qPrintable(c.name);
    }
    // Restoring a company that has no row in VendedoresTCN.
    setConfig({"T1", "S1", "srv", "ana", "pw"});
    // With no kept row to restore from, the configuration must stay as it is and not be blanked.
    rasto(false);
    EXPECT_EQ(config(), (QStringList{"T1", "S1", "srv", "ana", "pw"}));
    // Restoring into a company whose TarvoComNet_Config is empty adds no row.
    rasto(true);
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM TarvoComNet_Config")));
    rasto(false);
    // Now a row is kept, but a restore only updates an existing configuration row; it doesn't
    // insert one.
    EXPECT_EQ(config(), QStringList());
    EXPECT_TRUE(box.reports().isEmpty());
}

// A failed open is shown to the user in one box and isn't thrown, and the call still goes through
// its wait.
TEST_P(OrboMaster, ACompanyThatDoesNotOpenGivesOneBoxAndStillWaits)
{
    setConfig({"T1", "S1", "srv", "ana", "pw"});
    rasto(true, QStringLiteral("ZZ99"));
    ASSERT_EQ(box.reports().size(), 1);
    EXPECT_EQ(box.reports().first().caption, QStringLiteral("Ligação à Base de Dados (") + server() + ")");
    EXPECT_EQ(waits, QList<int>{2});
}

TEST_P(OrboMaster, FailuresPastTheOpensGoToTheCaller)
{
    setConfig({"T1", "S1", "srv", "ana", "pw"});
    rasto(true);
    // Drops the wait of the successful save, so the checks below show that a call that throws
    // doesn't wait.
    waits.clear();

    // A value longer than VendedoresTCN keeps (both engines refuse it).
    setConfig({"T12345", "S1", "srv", "ana", "pw"});
    // The code has six characters. The row saved before must survive the refused update, as the
    // next check shows.
    EXPECT_THROW(rasto(true), DatabaseError);
    EXPECT_EQ(kept(), QStringList{"T1|S1|srv|ana|pw"});
    EXPECT_TRUE(waits.isEmpty());

    // A company database without TarvoComNet_Config.
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE TarvoComNet_Config")));
    // Saving and restoring both need this table, so both must throw, again without a wait or a
    // box.
    EXPECT_THROW(rasto(true), DatabaseError);
    EXPECT_THROW(rasto(false), DatabaseError);
    EXPECT_TRUE(waits.isEmpty());
    EXPECT_TRUE(box.reports().isEmpty());
}

TEST_P(OrboMaster, AnOlderTableGetsItsLateColumns)
{
    // The cluster's VendedoresTCN comes back when the test ends.
    ASSERT_TRUE(programLock().setAsideVendedoresTCN());
    {
        // The table as it was before it kept the server, login and password:
        // numbered rows, texts of any length.
        const TableSpec older{QStringLiteral("VendedoresTCN"),
                              {Columns::identity(QStringLiteral("NumRegisto")),
                               Columns::nullable(Columns::text(QStringLiteral("CodigoEmpresa"))),
                               Columns::nullable(Columns::text(QStringLiteral("TCN"))),
                               Columns::nullable(Columns::text(QStringLiteral("TCN_Sede")))},
                              {}};
        // Closed at the end of this block, before the save opens the program database itself.
        Connection master;
        ASSERT_TRUE(openMaster(master));
        for (const QString &statement : master.dialect().createTable(older))
            ASSERT_TRUE(master.execute(statement)) << qPrintable(master.lastError().description());
    }
    setConfig({"T1", "S1", "srv", "ana", "pw"});
    // The save has to add the missing Server, Login and Password columns before it can write the
    // row.
    rasto(true);
    EXPECT_EQ(kept(), QStringList{"T1|S1|srv|ana|pw"});
    // This time the columns are already there; a repeat must neither fail nor add a second row.
    rasto(true);
    EXPECT_EQ(kept(), QStringList{"T1|S1|srv|ana|pw"});
}

// A detach is refused with false while a connection is open, for a name that isn't valid and for a
// database already detached. None of these produces a report.
TEST_P(OrboMaster, SpDetachDbIsFalseWhileTheCompanyIsInUse)
{
    const QString name = ServerCatalog::companyDatabaseName(code);
    ServerCatalog catalog;
    ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
    // The fixture's own connection is what keeps the company in use here; closing it below lets
    // the same call succeed.
    EXPECT_FALSE(Orbo::instance().Sp_Detach_Db(catalog, name));
    EXPECT_FALSE(Orbo::instance().Sp_Detach_Db(catalog, name + QStringLiteral("; drop")));
    EXPECT_FALSE(Orbo::instance().Sp_Detach_Db(catalog, QStringLiteral("../x")));
    // Checks that the three refused calls left the database in place.
    EXPECT_TRUE(catalog.findDatabase(name));

    company().close();
    EXPECT_TRUE(Orbo::instance().Sp_Detach_Db(catalog, name)) << qPrintable(catalog.lastError().description());
    EXPECT_FALSE(catalog.findDatabase(name));
    EXPECT_FALSE(Orbo::instance().Sp_Detach_Db(catalog, name));
    EXPECT_TRUE(box.reports().isEmpty());
    // Undoes the detach, so the database is back on the server before TearDown runs.
    ASSERT_TRUE(catalog.reattachDatabase(name));
}

WK_DB_ENGINES(OrboMaster);

} // namespace
} // namespace wk
