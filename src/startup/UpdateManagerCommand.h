#pragma once

#include "startup/UpdateManager.h"

#include <QStringList>

#include <memory>

namespace wk {

// An update manager that is an outside program, named by the setting
// Actualizacoes/GestorActualizacoes of the program's area (an absolute path to
// an executable file). Each call runs it once, without a shell, with the
// operation and the program's identity as separate arguments:
//
//   <command> init    <folder> <file name> <major> <minor> <revision> [<extra>]
//   <command> process <folder> <file name> <major> <minor> <revision> <b1> <b2> <b3>
//   <command> check   <folder> <file name> <major> <minor> <revision>
//
// (Booleans as 0 or 1). init and process answer by their exit code: 0 yes,
// 1 no. check exits with 0 and writes four lines: the three Booleans (0 or 1)
// and the newer version's text. Any other exit, a crash, a time-out or output
// that is not of that form is a failed call.
class UpdateManagerCommand : public UpdateManager
{
public:
    static const QString kSettingsSection; // "Actualizacoes"
    static const QString kCommandValue;    // "GestorActualizacoes"

    explicit UpdateManagerCommand(QString program);

    // The manager the setting names; none when the setting is empty or does
    // not name an executable file by its absolute path.
    static std::unique_ptr<UpdateManager> fromSettings();

    std::optional<bool> init(const Identity &identity) override;
    std::optional<bool> ProcessaUpdates(bool first, bool second, bool third) override;
    bool VerificaNovasActualizacoes(bool &available, bool &second, bool &third, QString &version) override;

    // Milliseconds a call may take before it counts as failed.
    int timeoutMs = 30000;
    int processTimeoutMs = 600000;

private:
    struct Outcome
    {
        bool finished = false;
        int exitCode = -1;
        QByteArray output;
    };
    Outcome run(const QString &operation, const QStringList &extraArguments, int timeout) const;
    QStringList identityArguments() const;
    static std::optional<bool> yesNo(const Outcome &outcome);

    QString m_program;
    Identity m_identity;
};

} // namespace wk
