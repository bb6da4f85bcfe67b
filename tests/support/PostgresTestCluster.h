#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace wk::test {

// A PostgreSQL cluster of a test's own (scripts/pg-test-cluster.sh in a
// temporary folder), for the tests that shut the server down or restart it
// under a workstation: the shared test cluster is never touched. It is made
// by start(), stopped and removed with the object.
class PostgresTestCluster
{
public:
    PostgresTestCluster() = default;
    ~PostgresTestCluster();
    PostgresTestCluster(const PostgresTestCluster &) = delete;
    PostgresTestCluster &operator=(const PostgresTestCluster &) = delete;

    // Makes and starts it, with commits kept through an immediate restart;
    // false, with the cause in *error.
    bool start(QString *error);
    // Points this process's WK_TEST_PG_* variables (which DbTestEnv reads)
    // at it.
    void useForTests() const;

    // "pg_ctl restart -m fast": the server ends every session, then takes
    // new ones. Immediate: the sessions' processes are killed.
    enum class Restart { Fast, Immediate };
    bool restart(Restart mode, QString *error);
    // Stops the server (its folder kept) and starts it again.
    bool halt(QString *error);
    bool resume(QString *error);

private:
    bool run(const QStringList &arguments, QByteArray *output, QString *error) const;

    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_dir;
    QString m_host, m_port, m_socket, m_admin, m_adminPassword;
};

} // namespace wk::test
