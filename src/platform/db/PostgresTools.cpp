/*
 * Starts a PostgreSQL client program, waits for it without a time limit and turns the outcome into
 * an ErrorInfo, which is empty on success. A run finds the program, has the password written to a
 * temporary file, builds the child's environment around that file and then reads the exit status.
 * The password file is kept in the object after the first run, so later runs use it again.
 */
#include "platform/db/PostgresTools.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryFile>

#include "platform/PrivateFiles.h"

namespace wk {

namespace {

const QString kSource = QStringLiteral("PostgresTools");

ErrorInfo toolFailed(const QString &text)
{
    return ErrorInfo(ErrorInfo::kProviderUnspecified, text, kSource);
}

// A passfile field: "\" and ":" escaped.
QByteArray passfileField(const QString &text)
{
    // Backslashes go first; the other way round, those added before colons would be doubled. a:b\c
    // becomes a\:b\\c.
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char(':'), QLatin1String("\\:"));
    return escaped.toUtf8();
}

} // namespace

PostgresTools::PostgresTools(Login login)
    : m_login(std::move(login))
{
}

PostgresTools::~PostgresTools()
{
    m_login.password.fill(QChar(0));
}

ErrorInfo PostgresTools::preparePassfile()
{
    if (m_login.password.isEmpty() || m_passfile)
        return {};
    // The passfile holds one entry per line, so a line break would cut the password in two.
    if (m_login.password.contains(QLatin1Char('\n')) || m_login.password.contains(QLatin1Char('\r')))
        return toolFailed(QStringLiteral("a password with a line break cannot be handed to the tools"));
    const QString folder = PrivateFiles::temporaryFolder();
    if (folder.isEmpty())
        return toolFailed(QStringLiteral("no private temporary folder"));
    // QTemporaryFile makes its file 0600.
    auto file = std::make_unique<QTemporaryFile>(folder + QStringLiteral("/pgpass-XXXXXX"));
    if (!file->open())
        return toolFailed(QStringLiteral("cannot create the password file"));
    // Host, port and database are wildcards, because run() already fixes the server. User ana with
    // password a:b gives *:*:*:ana:a\:b.
    QByteArray line = "*:*:*:" + passfileField(m_login.user) + ':' + passfileField(m_login.password) + '\n';
    // Flushed because the tool opens the file by name while this object still holds it open.
    const bool written = file->write(line) == line.size() && file->flush();
    line.fill('\0');
    if (!written)
        return toolFailed(QStringLiteral("cannot write the password file"));
    // Kept only once fully written: after a failure the next run tries again.
    m_passfile = std::move(file);
    return {};
}

ErrorInfo PostgresTools::run(const QString &tool, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty())
        return toolFailed(QStringLiteral("%1 not found (package postgresql-client)").arg(tool));
    if (const ErrorInfo failed = preparePassfile())
        return failed;

    // The connection comes only from here: any PG* setting of the user's
    // environment is left out.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &key : environment.keys()) {
        if (key.startsWith(QLatin1String("PG")))
            environment.remove(key);
    }
    environment.insert(QStringLiteral("PGHOST"), m_login.host);
    environment.insert(QStringLiteral("PGPORT"), QString::number(m_login.port));
    environment.insert(QStringLiteral("PGUSER"), m_login.user);
    // With no password, /dev/null keeps the tool from reading the user's own ~/.pgpass.
    environment.insert(QStringLiteral("PGPASSFILE"),
                       m_passfile ? m_passfile->fileName() : QStringLiteral("/dev/null"));
    if (m_login.connectTimeoutSeconds > 0)
        environment.insert(QStringLiteral("PGCONNECT_TIMEOUT"), QString::number(m_login.connectTimeoutSeconds));

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // Standard output is dropped, so a tool's result has to go to a file named in its arguments.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return toolFailed(QStringLiteral("%1 could not be started").arg(tool));
    process.waitForFinished(-1);
    if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        return {};
    const QString message = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    // Of several lines of error output the last is reported; with none, the exit code stands in.
    const QString last = message.section(QLatin1Char('\n'), -1).trimmed();
    return toolFailed(QStringLiteral("%1 failed: %2").arg(tool, last.isEmpty() ? QStringLiteral("exit %1").arg(process.exitCode()) : last));
}

} // namespace wk
