/*
 * Drives a PostgreSQL cluster of the test's own through a bash script, with run() as the one way
 * to call it. start() makes the folder, tries the script until a cluster comes up, reads the
 * connection values from the "export" lines it prints, then changes the configuration and
 * restarts. useForTests() passes those values on through the environment variables that DbTestEnv
 * reads. The other operations work on m_dir, so start() has to come first.
 */
#include "support/PostgresTestCluster.h"

#include <QFile>
#include <QProcess>

namespace wk::test {

namespace {

constexpr int kScriptMilliseconds = 120000;
constexpr int kStartAttempts = 5;

} // namespace

// m_dir is set only after the script's start succeeded. The stop runs before m_folder is
// destroyed, so the server is told to end while its files still exist.
PostgresTestCluster::~PostgresTestCluster()
{
    if (!m_dir.isEmpty()) {
        QByteArray ignored;
        run({QStringLiteral("stop"), m_dir}, &ignored, nullptr);
    }
}

// `output` must not be null and is written only on success; `error` may be null.
bool PostgresTestCluster::run(const QStringList &arguments, QByteArray *output, QString *error) const
{
    QProcess script;
    script.start(QStringLiteral("bash"), QStringList{QStringLiteral(WK_PG_TEST_CLUSTER_SCRIPT)} + arguments);
    if (!script.waitForFinished(kScriptMilliseconds) || script.exitStatus() != QProcess::NormalExit
        || script.exitCode() != 0) {
        // After a timeout the script is still running; it is ended here before its error text is
        // collected.
        if (script.state() != QProcess::NotRunning) {
            script.kill();
            script.waitForFinished();
        }
        if (error)
            *error = QStringLiteral("pg-test-cluster.sh %1: %2")
                         .arg(arguments.join(u' '), QString::fromLocal8Bit(script.readAllStandardError()));
        return false;
    }
    *output = script.readAllStandardOutput();
    return true;
}

bool PostgresTestCluster::start(QString *error)
{
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    // The server's account (postgres, when the tests run as root) must reach
    // the cluster's folder inside it.
    QFile::setPermissions(m_folder->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                | QFile::ExeOther);
    const QString dir = m_folder->path() + QStringLiteral("/cluster");
    QByteArray output;
    // The script takes the first port free when it looks; a cluster started
    // at the same time may bind it first, and the next try takes another.
    bool started = false;
    // A failed try is followed by a stop on the same folder, which the next try uses again.
    // `error` may keep the message of a failed try even when a later one succeeds, so the return
    // value decides.
    for (int attempt = 0; attempt < kStartAttempts && !started; ++attempt) {
        started = run({QStringLiteral("start"), dir}, &output, error);
        if (!started) {
            QByteArray ignored;
            run({QStringLiteral("stop"), dir}, &ignored, nullptr);
        }
    }
    if (!started)
        return false;
    m_dir = dir;
    for (const QByteArray &line : output.split('\n')) {
        // "export WK_TEST_PG_PORT=5433" loses its first 7 characters, and the first "=" then
        // splits it into the name and "5433". Further "=" signs stay in the value.
        const QByteArray assignment = line.trimmed().mid(int(qstrlen("export ")));
        const int equals = assignment.indexOf('=');
        // The prefix is tested on the uncut line, so other output of the script is passed over.
        if (!line.startsWith("export ") || equals < 0)
            continue;
        const QByteArray name = assignment.left(equals);
        const QString value = QString::fromUtf8(assignment.mid(equals + 1));
        if (name == "WK_TEST_PG_HOST")
            m_host = value;
        else if (name == "WK_TEST_PG_PORT")
            m_port = value;
        else if (name == "WK_TEST_PG_SOCKET")
            m_socket = value;
        else if (name == "WK_TEST_PG_ADMIN")
            m_admin = value;
        else if (name == "WK_TEST_PG_ADMIN_PASSWORD")
            m_adminPassword = value;
    }
    // The socket and the password may be missing; without the other three no connection can be
    // described.
    if (m_host.isEmpty() || m_port.isEmpty() || m_admin.isEmpty()) {
        *error = QStringLiteral("pg-test-cluster.sh start gave no server");
        return false;
    }
    // A commit waits for its WAL to be written, so that what was committed
    // outlives an immediate restart (a crash of the server's processes; the
    // shared cluster lets the last commits go, for speed).
    QFile conf(m_dir + QStringLiteral("/data/postgresql.conf"));
    // Appended at the end because PostgreSQL uses the last of several entries for one setting.
    if (!conf.open(QIODevice::Append | QIODevice::Text) || conf.write("synchronous_commit = on\n") < 0) {
        *error = QStringLiteral("postgresql.conf: ") + conf.errorString();
        return false;
    }
    // Closing flushes the line to the file before the restart reads it.
    conf.close();
    return restart(Restart::Fast, error);
}

// Changes the environment of the whole process, and so of programs it starts later. Call it after
// a successful start() and before the first DbTestEnv test.
void PostgresTestCluster::useForTests() const
{
    qputenv("WK_TEST_PG_HOST", m_host.toUtf8());
    qputenv("WK_TEST_PG_PORT", m_port.toUtf8());
    qputenv("WK_TEST_PG_SOCKET", m_socket.toUtf8());
    qputenv("WK_TEST_PG_ADMIN", m_admin.toUtf8());
    qputenv("WK_TEST_PG_ADMIN_PASSWORD", m_adminPassword.toUtf8());
}

// Fast shuts the server down in order; immediate skips that, so the server recovers from its WAL
// when it comes up again.
bool PostgresTestCluster::restart(Restart mode, QString *error)
{
    QByteArray ignored;
    return run({QStringLiteral("restart"), m_dir,
                mode == Restart::Fast ? QStringLiteral("fast") : QStringLiteral("immediate")},
               &ignored, error);
}

// Leaves m_dir set, so resume() can follow and the destructor still calls stop.
bool PostgresTestCluster::halt(QString *error)
{
    QByteArray ignored;
    return run({QStringLiteral("halt"), m_dir}, &ignored, error);
}

bool PostgresTestCluster::resume(QString *error)
{
    QByteArray ignored;
    return run({QStringLiteral("resume"), m_dir}, &ignored, error);
}

} // namespace wk::test
