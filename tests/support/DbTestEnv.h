#pragma once

#include "platform/TableSpec.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <string>

namespace wk {

// A fresh server and company database for each test, on the engine of the
// test's row:
//  - "sqlite": an embedded server in a temporary folder, with an
//    administering login and one company database;
//  - "postgres": a uniquely named database on the test cluster that
//    ./test.sh starts (WK_TEST_PG_HOST, _PORT, _SOCKET, _ADMIN,
//    _ADMIN_PASSWORD), with citext, dropped afterwards. Without a cluster
//    the row is skipped, or fails when WK_TEST_PG_REQUIRED=1.
//
//   class MyTest : public wk::DbTestEnv {};
//   TEST_P(MyTest, Works) { ASSERT_TRUE(db().execute("...")); }
//   WK_DB_ENGINES(MyTest);
class DbTestEnv : public ::testing::TestWithParam<std::string>
{
public:
    static std::string sqlite() { return "sqlite"; }
    static std::string postgres() { return "postgres"; }
    static std::string paramName(const ::testing::TestParamInfo<std::string> &info) { return info.param; }
    // A column for the test tables a test declares.
    static ColumnSpec column(const QString &name, ColumnType type, int length = 0, bool nullable = false)
    {
        ColumnSpec c;
        c.name = name;
        c.type = type;
        c.length = length;
        c.nullable = nullable;
        return c;
    }

protected:
    void SetUp() override;
    void TearDown() override;

    QString engine() const { return QString::fromStdString(GetParam()); }
    bool isPostgres() const { return GetParam() == postgres(); }

    // How the program names the server and the database, and the login that
    // administers the server (may create databases and logins).
    QString server() const { return m_server; }
    QString database() const { return m_database; }
    QString adminLogin() const { return m_adminLogin; }
    QString adminPassword() const { return m_adminPassword; }
    // The embedded server's folder (empty on PostgreSQL).
    QString embeddedFolder() const;

    // A connection to the company database as the administering login.
    Connection &db() { return *m_db; }
    // Opens a further connection to the same database (e.g. in another thread).
    bool openConnection(Connection &connection, int commandTimeoutSeconds = Connection::kDefaultCommandTimeout) const;
    // Creates tables through the connection's dialect; fails the test on error.
    void createTables(const QList<TableSpec> &tables);

private:
    bool setUpSqlite();
    bool setUpPostgres();

    QString m_server;
    QString m_database;
    QString m_adminLogin;
    QString m_adminPassword;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<Connection> m_db;
    bool m_dropPostgres = false;
};

} // namespace wk

// Runs a DbTestEnv suite on both engines.
#define WK_DB_ENGINES(Suite)                                                                              \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(::wk::DbTestEnv::sqlite(), ::wk::DbTestEnv::postgres()), \
                             ::wk::DbTestEnv::paramName)

// Runs a DbTestEnv suite on PostgreSQL only: what it tests is the server's
// (its rights, its roles), which the embedded server has not.
#define WK_DB_POSTGRES_ONLY(Suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(::wk::DbTestEnv::postgres()),              \
                             ::wk::DbTestEnv::paramName)

// Runs a DbTestEnv suite on the embedded server only: what it tests is that
// engine's own (its plans, its files).
#define WK_DB_EMBEDDED_ONLY(Suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(::wk::DbTestEnv::sqlite()),                \
                             ::wk::DbTestEnv::paramName)
