#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace wk {

// A private CUPS server for the printing tests: cupsd in a scratch folder,
// listening on a socket of its own, with one PDF queue that writes every job
// to a file (pdftopdf writes the copies). Starting it points CUPS_SERVER of
// the test process at it, so the program's printer code (Qt over libcups)
// sees this server and no other; start it before the first printer lookup of
// the process. The daemon stops when the object goes.
//
//     CupsTestServer cups;
//     if (!cups.start())
//         GTEST_SKIP() << cups.skipReason(); // only when cupsd is not installed
//     ... print on cups.queueName() ...
//     const QString pdf = cups.waitForOutput(); // the job's file, or empty
//
// Runs as root (the filters then run as the user "lp", which is given the
// folders it needs) and as any other user.
class CupsTestServer
{
public:
    CupsTestServer();
    ~CupsTestServer();
    CupsTestServer(const CupsTestServer &) = delete;
    CupsTestServer &operator=(const CupsTestServer &) = delete;

    // Starts the daemon and adds the queue (the server's default). False
    // with error() on failure; false with skipReason() when cupsd is not
    // installed.
    bool start();
    void stop();

    QString error() const { return m_error; }
    QString skipReason() const { return m_skipReason; }
    QString socketPath() const;
    static QString queueName() { return QStringLiteral("WKTestPDF"); }

    // Waits until the queue has no pending job and its file is written; the
    // file's path, or empty after `timeoutMs` (with error()). Each job
    // replaces the file: take it before printing the next.
    QString waitForOutput(int timeoutMs = 30000);
    // Removes the last output, so the next wait sees only the next job.
    void clearOutput();

    // Points CUPS_SERVER at `server` (a socket path) and makes libcups of
    // this process read it again, so printer lookups go there from now on.
    static void useServer(const QString &server);

private:
    bool runTool(const QString &program, const QStringList &arguments, QString *output = nullptr);
    bool writeFiles();

    std::unique_ptr<QTemporaryDir> m_dir;
    QProcess m_daemon;
    QString m_error;
    QString m_skipReason;
    QByteArray m_previousServer;
    bool m_hadServer = false;
    bool m_started = false;
};

} // namespace wk
