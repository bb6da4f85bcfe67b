/*
 * Runs a private cupsd in a scratch folder and points libcups of this process at it. start() makes
 * the folder, lets writeFiles() fill it, launches the daemon, polls it with lpstat until it
 * answers, adds the queue with lpadmin and only then redirects CUPS_SERVER. A printed job lands in
 * out/job.pdf, which waitForOutput() watches until its size settles and clearOutput() removes
 * between jobs. stop() ends the daemon and puts the earlier CUPS_SERVER back; m_started makes it
 * do nothing when no daemon was started or it has already run. Failures come back as false or an
 * empty path, with the reason in m_error or m_skipReason.
 */
#include "support/CupsTestServer.h"

#include "platform/PrivateFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>

#include <dlfcn.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace wk {

namespace {

// The queue's printer description, written to queue.ppd and given to lpadmin. The cupsFilter2 line
// names "-" as its program, so the PDF goes to the device with no further conversion and the test
// reads a PDF back. Sizes are in points (A4 is 595 by 842) and must agree between PageSize,
// PageRegion, ImageableArea and PaperDimension. The imageable areas start at 0 0 and span the
// whole sheet, so the queue has no margins.
const char *const kPpd = R"PPD(*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "WKTEST.PPD"
*Manufacturer: "WKelmNavlor"
*Product: "(Test PDF queue)"
*ModelName: "Test PDF queue"
*ShortNickName: "Test PDF queue"
*NickName: "Test PDF queue"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: True
*DefaultColorSpace: RGB
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
*cupsVersion: 2.4
*cupsManualCopies: True
*cupsFilter2: "application/vnd.cups-pdf application/pdf 0 -"
*OpenUI *PageSize/Media Size: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageSize Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageSize
*OpenUI *PageRegion: PickOne
*OrderDependency: 10 AnySetup *PageRegion
*DefaultPageRegion: A4
*PageRegion A4/A4: "<</PageSize[595 842]>>setpagedevice"
*PageRegion Letter/Letter: "<</PageSize[612 792]>>setpagedevice"
*CloseUI: *PageRegion
*DefaultImageableArea: A4
*ImageableArea A4/A4: "0 0 595 842"
*ImageableArea Letter/Letter: "0 0 612 792"
*DefaultPaperDimension: A4
*PaperDimension A4/A4: "595 842"
*PaperDimension Letter/Letter: "612 792"
)PPD";

// Replaces the file's content; a write that takes fewer bytes than given counts as a failure.
bool writeText(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(text) == text.size();
}

// The name for the configuration's User line. A uid with no passwd entry, as happens in
// containers, gives its number as text: 1234 becomes "1234".
QString userName(uid_t uid)
{
    const passwd *pw = getpwuid(uid);
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(uid);
}

// The same for the Group line, with the number as text when the group database has no entry.
QString groupName(gid_t gid)
{
    const group *gr = getgrgid(gid);
    return gr ? QString::fromLocal8Bit(gr->gr_name) : QString::number(gid);
}

} // namespace

CupsTestServer::CupsTestServer() = default;

// Runs before the members go, so the daemon has ended by the time m_dir deletes the folder it
// works in.
CupsTestServer::~CupsTestServer()
{
    stop();
}

// Must name the same file as the Listen line in writeFiles(). Empty until start() has made the
// folder; the path stays set after stop(), though nothing listens there any more.
QString CupsTestServer::socketPath() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("cups.sock")) : QString();
}

// An empty `server` removes the variable, which is how stop() restores an environment that had
// none. The variable has to be changed before libcups is told to look again.
void CupsTestServer::useServer(const QString &server)
{
    if (server.isEmpty())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", server.toLocal8Bit());
    // libcups keeps the server it read first; once it is loaded (by Qt's
    // printer support), make it read the variable again.
    if (void *cups = dlopen("libcups.so.2", RTLD_LAZY | RTLD_NOLOAD)) {
        using SetServer = void (*)(const char *);
        // A null server makes libcups forget its current one and fall back to its defaults,
        // CUPS_SERVER among them. With RTLD_NOLOAD the handle is null when the library is not in
        // the process yet, and then there is nothing to forget.
        if (auto setServer = reinterpret_cast<SetServer>(dlsym(cups, "cupsSetServer")))
            setServer(nullptr);
        // Gives back the reference dlopen took; the library stays loaded for those who already
        // hold it.
        dlclose(cups);
    }
}

// True only for a normal exit with code 0. `output` is filled on a non-zero exit too, but left
// alone when the tool does not finish. A failure overwrites m_error, so the polling callers set
// their own message when they give up.
bool CupsTestServer::runTool(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess tool;
    tool.start(program, arguments);
    // Also false when the program could not be started at all, so a missing tool is reported with
    // this same message.
    if (!tool.waitForFinished(30000)) {
        tool.kill();
        tool.waitForFinished();
        m_error = program + QStringLiteral(" did not finish");
        return false;
    }
    const QString out = QString::fromLocal8Bit(tool.readAllStandardOutput());
    if (output)
        *output = out;
    // The exit code means something only after a normal exit, so the status is tested first.
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        m_error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
                  + QString::fromLocal8Bit(tool.readAllStandardError()) + out;
        return false;
    }
    return true;
}

// Needs a valid m_dir. The folders come first, since the modes and the files depend on them.
bool CupsTestServer::writeFiles()
{
    const QString base = m_dir->path();
    for (const char *sub : {"etc", "etc/ppd", "spool", "spool/tmp", "cache", "state", "log", "out"}) {
        if (!QDir().mkpath(base + QLatin1Char('/') + QLatin1String(sub))) {
            m_error = QStringLiteral("cannot make the server's folders");
            return false;
        }
    }
    const bool root = geteuid() == 0;
    // As root the daemon runs its filters as "lp": it must reach the spool,
    // the temporary folder and the queue's description.
    const QString user = root ? QStringLiteral("lp") : userName(geteuid());
    const QString groupOfUser = root ? QStringLiteral("lp") : groupName(getegid());
    // QTemporaryDir makes its folder with mode 0700, which would keep "lp" out of everything below
    // it; the empty entry in the list opens that folder itself. chmod sets the modes whatever the
    // umask was. 01777 on the temporary folder is the mode of /tmp: anyone may create files, but
    // others cannot remove them.
    if (root) {
        for (const char *sub : {"", "/etc", "/etc/ppd", "/cache", "/state"})
            ::chmod((base + QLatin1String(sub)).toLocal8Bit().constData(), 0755);
        ::chmod((base + QStringLiteral("/spool")).toLocal8Bit().constData(), 0755);
        ::chmod((base + QStringLiteral("/spool/tmp")).toLocal8Bit().constData(), 01777);
    }

    const QString files = QStringLiteral(
                              "ServerRoot %1/etc\n"
                              "RequestRoot %1/spool\n"
                              "TempDir %1/spool/tmp\n"
                              "CacheDir %1/cache\n"
                              "StateDir %1/state\n"
                              "ServerBin /usr/lib/cups\n"
                              "DataDir /usr/share/cups\n"
                              "AccessLog %1/log/access_log\n"
                              "ErrorLog %1/log/error_log\n"
                              "PageLog %1/log/page_log\n"
                              "Printcap %1/printcap\n"
                              "FileDevice Yes\n"
                              "User %2\n"
                              "Group %3\n"
                              "SystemGroup %4\n")
                              .arg(base, user, groupOfUser, root ? QStringLiteral("root") : groupOfUser);
    // The socket is the only Listen entry, so servers of tests running side by side do not compete
    // for a port. With no authentication and an open policy lpadmin can add the queue without a
    // password. abort-job drops a job that fails instead of stopping the queue, so later jobs
    // still print.
    const QString daemon = QStringLiteral(
                               "LogLevel warn\n"
                               "Listen %1/cups.sock\n"
                               "Browsing Off\n"
                               "WebInterface No\n"
                               "DefaultAuthType None\n"
                               "ErrorPolicy abort-job\n"
                               "PreserveJobFiles No\n"
                               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                               "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                               .arg(base);
    if (!writeText(base + QStringLiteral("/etc/cups-files.conf"), files.toLocal8Bit())
        || !writeText(base + QStringLiteral("/etc/cupsd.conf"), daemon.toLocal8Bit())
        || !writeText(base + QStringLiteral("/queue.ppd"), QByteArray(kPpd))) {
        m_error = QStringLiteral("cannot write the server's configuration");
        return false;
    }
    return true;
}

bool CupsTestServer::start()
{
    m_error.clear();
    m_skipReason.clear();
    // Looks in the two sbin folders, which a normal user's PATH often lacks.
    const QString cupsd =
        QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin")});
    if (cupsd.isEmpty()) {
        m_skipReason = QStringLiteral("cupsd is not installed (package cups-daemon)");
        return false;
    }
    // The folder must be reachable by the filters' user when the daemon runs
    // as root, which the user's private folder (0700) is not; a normal user's
    // server lives in that private folder.
    const QString parent = geteuid() == 0 ? QDir::tempPath() : PrivateFiles::temporaryFolder();
    if (parent.isEmpty()) {
        m_error = QStringLiteral("no private temporary folder");
        return false;
    }
    // Assigning deletes the folder of an earlier start(), with its logs and output; until then
    // they stay readable after stop().
    m_dir = std::make_unique<QTemporaryDir>(parent + QStringLiteral("/cups-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("cannot make the server's folder");
        return false;
    }
    if (!writeFiles())
        return false;

    const QString base = m_dir->path();
    // Channel mode and output file take effect at the next start of the process, so they are set
    // first. Both streams go to one file, which the failure message below reads.
    m_daemon.setProcessChannelMode(QProcess::MergedChannels);
    m_daemon.setStandardOutputFile(base + QStringLiteral("/log/daemon.out"));
    // -f keeps cupsd in the foreground, so m_daemon is the daemon itself and its state() and
    // terminate() act on it. -c and -s name the two files that writeFiles() wrote.
    m_daemon.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), base + QStringLiteral("/etc/cupsd.conf"),
                           QStringLiteral("-s"), base + QStringLiteral("/etc/cups-files.conf")});
    if (!m_daemon.waitForStarted(10000)) {
        m_error = QStringLiteral("cupsd did not start: ") + m_daemon.errorString();
        return false;
    }
    // From here stop() has something to undo. The returns above leave the flag false, so stop()
    // then leaves CUPS_SERVER alone.
    m_started = true;
    // Saved before useServer() at the end overwrites the variable.
    m_hadServer = qEnvironmentVariableIsSet("CUPS_SERVER");
    m_previousServer = qgetenv("CUPS_SERVER");

    const QString socket = socketPath();
    // Checked between tries only, so an lpstat call that hangs can take the wait past these 15
    // seconds.
    const QDeadlineTimer deadline(15000);
    for (;;) {
        QString out;
        // Without the socket file an lpstat call could not succeed, so it is spared. The text is
        // checked as well: "scheduler is not running" does not contain "is running".
        if (QFileInfo::exists(socket)
            && runTool(QStringLiteral("lpstat"), {QStringLiteral("-h"), socket, QStringLiteral("-r")}, &out)
            && out.contains(QStringLiteral("is running")))
            break;
        // A daemon that has exited ends the wait at once rather than at the deadline.
        if (m_daemon.state() != QProcess::Running || deadline.hasExpired()) {
            // Two sources, because a daemon that fails early may print its reason before it has
            // opened its own log.
            QFile log(base + QStringLiteral("/log/error_log"));
            QFile out2(base + QStringLiteral("/log/daemon.out"));
            log.open(QIODevice::ReadOnly);
            out2.open(QIODevice::ReadOnly);
            m_error = QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(out2.readAll())
                      + QString::fromLocal8Bit(log.readAll());
            stop();
            return false;
        }
        QThread::msleep(100);
    }
    const QString device = QStringLiteral("file://") + base + QStringLiteral("/out/job.pdf");
    // -E after -p enables the queue and makes it accept jobs; placed before -p it would ask for
    // encryption instead. The second call makes the queue the default, which needs it to exist.
    if (!runTool(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socket, QStringLiteral("-p"), queueName(),
                                             QStringLiteral("-E"), QStringLiteral("-v"), device, QStringLiteral("-P"),
                                             base + QStringLiteral("/queue.ppd")})
        || !runTool(QStringLiteral("lpadmin"), {QStringLiteral("-h"), socket, QStringLiteral("-d"), queueName()})) {
        stop();
        return false;
    }
    useServer(socket);
    return true;
}

// Clearing the flag first makes a second call, such as the destructor's, do nothing.
void CupsTestServer::stop()
{
    if (!m_started)
        return;
    m_started = false;
    if (m_daemon.state() != QProcess::NotRunning) {
        // Asks cupsd to end by itself and kills it only after ten seconds.
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(10000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }
    useServer(m_hadServer ? QString::fromLocal8Bit(m_previousServer) : QString());
}

// Needed between jobs because waitForOutput() takes any settled file for the result, also one left
// by the previous job. A file that is not there is no error.
void CupsTestServer::clearOutput()
{
    if (m_dir)
        QFile::remove(m_dir->filePath(QStringLiteral("out/job.pdf")));
}

// Returns the path only after two looks found the same size with no job pending: sizes 4000, 8000,
// 8000 return at the third. The starting -1 matches no real size, so one look is not enough. With
// a timeout of 0 it gives up without looking.
QString CupsTestServer::waitForOutput(int timeoutMs)
{
    const QString path = m_dir ? m_dir->filePath(QStringLiteral("out/job.pdf")) : QString();
    const QDeadlineTimer deadline(timeoutMs);
    qint64 lastSize = -1;
    while (!deadline.hasExpired()) {
        QString pending;
        // A failed lpstat also leaves `pending` empty; `asked` keeps that from being read as an
        // empty queue.
        const bool asked = runTool(QStringLiteral("lpstat"),
                                   {QStringLiteral("-h"), socketPath(), QStringLiteral("-o"), queueName()}, &pending);
        // Made anew in each round, because QFileInfo caches what it has read about a file.
        const QFileInfo file(path);
        if (asked && pending.trimmed().isEmpty() && file.exists() && file.size() > 0) {
            if (file.size() == lastSize)
                return path;
            lastSize = file.size();
        }
        QThread::msleep(200);
    }
    QFile log(m_dir ? m_dir->filePath(QStringLiteral("log/error_log")) : QString());
    log.open(QIODevice::ReadOnly);
    m_error = QStringLiteral("no output from the queue: ") + QString::fromLocal8Bit(log.readAll());
    return {};
}

} // namespace wk
