/*
 * Turns each manager call into one run of an outside program and reads the answer from its exit
 * code or, for the version check, from its standard output too. init keeps the identity that later
 * runs pass again, so it has to come first; without it they would send empty names and zeros. The
 * calls share one blocking runner, which holds the calling thread until the program ends or the
 * time is up.
 */
#include "startup/UpdateManagerCommand.h"

#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <QProcess>

namespace wk {

const QString UpdateManagerCommand::kSettingsSection = QStringLiteral("Actualizacoes");
const QString UpdateManagerCommand::kCommandValue = QStringLiteral("GestorActualizacoes");

namespace {

QString flag(bool value)
{
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

UpdateManagerCommand::UpdateManagerCommand(QString program)
    : m_program(std::move(program))
{
}

std::unique_ptr<UpdateManager> UpdateManagerCommand::fromSettings()
{
    const QString program =
        SettingsStore::value(SettingsStore::kProgramArea, kSettingsSection, kCommandValue).trimmed();
    if (program.isEmpty())
        return nullptr;
    // A relative path would depend on the current working directory, so it counts as no manager,
    // as does a directory.
    const QFileInfo file(program);
    if (!file.isAbsolute() || !file.isFile() || !file.isExecutable())
        return nullptr;
    return std::make_unique<UpdateManagerCommand>(file.absoluteFilePath());
}

QStringList UpdateManagerCommand::identityArguments() const
{
    return {m_identity.folder, m_identity.fileName, QString::number(m_identity.major),
            QString::number(m_identity.minor), QString::number(m_identity.revision)};
}

UpdateManagerCommand::Outcome UpdateManagerCommand::run(const QString &operation,
                                                        const QStringList &extraArguments, int timeout) const
{
    Outcome outcome;
    QProcess process;
    // Error output stays apart, so a warning printed there cannot shift the lines that the version
    // check counts.
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(m_program, QStringList{operation} + identityArguments() + extraArguments);
    // The untouched outcome (not finished, exit code -1) is what the callers take as a failed
    // call.
    if (!process.waitForStarted(timeout))
        return outcome;
    if (!process.waitForFinished(timeout)) {
        process.kill();
        process.waitForFinished(1000);
        return outcome;
    }
    outcome.finished = process.exitStatus() == QProcess::NormalExit;
    outcome.exitCode = process.exitCode();
    outcome.output = process.readAllStandardOutput();
    return outcome;
}

std::optional<bool> UpdateManagerCommand::yesNo(const Outcome &outcome)
{
    // Exit code 2, for example, is a failed call and not a no.
    if (!outcome.finished || (outcome.exitCode != 0 && outcome.exitCode != 1))
        return std::nullopt;
    return outcome.exitCode == 0;
}

std::optional<bool> UpdateManagerCommand::init(const Identity &identity)
{
    m_identity = identity;
    return yesNo(run(QStringLiteral("init"), identity.withExtra ? QStringList{identity.extra} : QStringList{},
                     timeoutMs));
}

std::optional<bool> UpdateManagerCommand::ProcessaUpdates(bool first, bool second, bool third)
{
    return yesNo(run(QStringLiteral("process"), {flag(first), flag(second), flag(third)}, processTimeoutMs));
}

bool UpdateManagerCommand::VerificaNovasActualizacoes(bool &available, bool &second, bool &third,
                                                      QString &version)
{
    const Outcome outcome = run(QStringLiteral("check"), {}, timeoutMs);
    if (!outcome.finished || outcome.exitCode != 0)
        return false;
    QString text = QString::fromUtf8(outcome.output);
    // Only one line end goes, so an empty version still counts as a line: "0\n1\n0\n\n" gives four
    // lines, "0\n1\n0\n" three and fails.
    if (text.endsWith(u'\n'))
        text.chop(1); // the last line's end, not a further line
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        line = line.trimmed();
    if (lines.size() < 4)
        return false;
    // The flags are gathered here first, so a bad third line leaves the caller's variables
    // untouched.
    bool flags[3];
    for (int i = 0; i < 3; ++i) {
        if (lines[i] != QLatin1String("0") && lines[i] != QLatin1String("1"))
            return false;
        flags[i] = lines[i] == QLatin1String("1");
    }
    available = flags[0];
    second = flags[1];
    third = flags[2];
    version = lines[3];
    return true;
}

} // namespace wk
