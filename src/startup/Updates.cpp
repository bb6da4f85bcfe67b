/*
 * Gets a manager from a replaceable factory, asks init before anything else, and runs the
 * program's end action when an installation is reported. The factories and the end action are
 * process-wide statics that the setters replace without a lock, so they should be set before other
 * threads use them. Each update or version request works with a manager of its own.
 */
#include "startup/Updates.h"

#include "platform/PointerGuard.h"

#include "platform/ProgramInfo.h"
#include "startup/UpdateManagerCommand.h"

#include <QCursor>
#include <QGuiApplication>

#include <QCoreApplication>

namespace wk {

namespace {

Updates::Factory &currentFactory()
{
    static Updates::Factory factory;
    return factory;
}

Updates::Factory &olderFactory()
{
    static Updates::Factory factory;
    return factory;
}

std::function<void()> &programEnd()
{
    static std::function<void()> end;
    return end;
}

std::unique_ptr<UpdateManager> createCurrent()
{
    // An installed factory that returns null means there is no current manager; the setting is
    // then not consulted.
    return currentFactory() ? currentFactory()() : UpdateManagerCommand::fromSettings();
}

std::unique_ptr<UpdateManager> createOlder()
{
    return olderFactory() ? olderFactory()() : nullptr;
}

bool endProgram()
{
    // QCoreApplication::exit only tells the event loop to stop and then returns, so the caller
    // still gets true and has to stop by itself.
    if (programEnd())
        programEnd()();
    else
        QCoreApplication::exit(0);
    return true;
}

bool yes(const std::optional<bool> &answer)
{
    return answer.value_or(false);
}

} // namespace

UpdateManager::Identity Updates::identity()
{
    UpdateManager::Identity id;
    id.folder = ProgramInfo::folder();
    id.fileName = ProgramInfo::fileName();
    id.major = ProgramInfo::major();
    id.minor = ProgramInfo::minor();
    id.revision = ProgramInfo::revision();
    return id;
}

bool Updates::ActualizaAplicacao(bool blnForcado)
{
    std::unique_ptr<UpdateManager> manager = createCurrent();
    const PointerGuard arrow(Qt::ArrowCursor);
    if (manager) {
        UpdateManager::Identity id = identity();
        id.withExtra = true;
        if (blnForcado) {
            // ProcessaUpdates runs only after init has answered yes; a failed call counts as no at
            // either step.
            if (yes(manager->init(id)) && yes(manager->ProcessaUpdates(false, true, false))) {
                // The manager is destroyed before the end action runs.
                manager.reset();
                return endProgram();
            }
        } else {
            if (yes(manager->init(id)) && yes(manager->ProcessaUpdates(true, false, false))) {
                manager.reset();
                return endProgram();
            }
            // Nothing installed: let the manager look once more; its answer
            // does not matter here.
            if (yes(manager->init(id)))
                manager->ProcessaUpdates(false, false, true);
        }
        // A current manager that refuses or fails still rules out the older one, which is tried
        // only when none was created.
        return false;
    }

    manager = createOlder();
    if (!manager)
        return false;
    // withExtra stays false here, because the older manager takes five identity values.
    if (yes(manager->init(identity())) && yes(manager->ProcessaUpdates(false, true, false))) {
        manager.reset();
        return endProgram();
    }
    return false;
}

void Updates::ConsultaNovasActualizacoes(bool &blnNovaVersao, bool &blnSegundo, bool &blnTerceiro,
                                         QString &strVersao)
{
    std::unique_ptr<UpdateManager> manager = createCurrent();
    if (!manager)
        return;
    UpdateManager::Identity id = identity();
    id.withExtra = true;
    if (!yes(manager->init(id)))
        return;
    // Copies go to the manager, so one that changes them and then reports failure leaves the
    // caller's values alone.
    bool available = blnNovaVersao;
    bool second = blnSegundo;
    bool third = blnTerceiro;
    QString version = strVersao;
    if (manager->VerificaNovasActualizacoes(available, second, third, version)) {
        blnNovaVersao = available;
        blnSegundo = second;
        blnTerceiro = third;
        strVersao = version;
    }
}

void Updates::setFactories(Factory current, Factory older)
{
    currentFactory() = std::move(current);
    olderFactory() = std::move(older);
}

void Updates::setProgramEnd(std::function<void()> end)
{
    programEnd() = std::move(end);
}

} // namespace wk
