#pragma once

#include "startup/UpdateManager.h"

#include <QString>

#include <functional>
#include <memory>

namespace wk {

// The program's side of the outside update manager: hands it the program's
// identity, lets it process pending updates, and ends the program at once when
// it reports that it is installing one; and asks whether a newer version
// exists, for display. Two kinds of manager are known, the current one and an
// older one used only when the current one is not there; by default neither
// is installed and both routines do nothing. A manager whose call fails is
// taken as having answered no: a failure never ends the program.
class Updates
{
public:
    using Factory = std::function<std::unique_ptr<UpdateManager>()>;

    // forced: the versions of program and database differ. Ends the program
    // (programEnd) when the manager installs an update, and then answers true:
    // the caller goes no further.
    static bool ActualizaAplicacao(bool blnForcado);
    // Fills the caller's variables from the current manager; untouched when
    // there is none or it fails.
    static void ConsultaNovasActualizacoes(bool &blnNovaVersao, bool &blnSegundo, bool &blnTerceiro,
                                           QString &strVersao);

    // The program's identity (folder, file name, major, minor, revision).
    static UpdateManager::Identity identity();

    // Where the managers come from: the current one from the setting
    // (UpdateManagerCommand::fromSettings), the older one from nowhere. An
    // empty factory puts the default back (tests install their own).
    static void setFactories(Factory current, Factory older);
    // What ending the program does: by default the event loop ends with exit
    // code 0 (QCoreApplication::exit), running no window's closing events (the
    // update manager takes over). Tests install their own; the routine
    // returns after it.
    static void setProgramEnd(std::function<void()> end);
};

} // namespace wk
