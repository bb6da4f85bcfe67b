#pragma once

#include <QString>

#include <optional>

namespace wk {

// The outside automatic-update manager ("Gestão de Actualizações Automáticas"),
// as the program talks to it: it is handed the program's identity, processes
// pending updates and tells whether a newer version exists. The program never
// downloads or replaces files itself. Updates creates one for each call
// (UpdateManagerCommand when a setting names one; none is installed by
// default).
//
// An answer that is std::nullopt (or false from VerificaNovasActualizacoes)
// means the call itself failed: the manager could not be reached or gave no
// answer. The program then goes on as if the manager had said no.
class UpdateManager
{
public:
    // What the program tells the manager about itself.
    struct Identity
    {
        QString folder;   // the folder the program runs from
        QString fileName; // the program's file name without extension
        int major = 0;
        int minor = 0;
        int revision = 0;
        // The current manager takes a sixth value, an empty text; the older
        // one takes the first five only.
        bool withExtra = false;
        QString extra;
    };

    virtual ~UpdateManager();

    // True when the manager is ready to work for this program.
    virtual std::optional<bool> init(const Identity &identity) = 0;
    // True when an update is being installed and the program must end now.
    virtual std::optional<bool> ProcessaUpdates(bool first, bool second, bool third) = 0;
    // Fills the four variables (the first: a newer version is available; the
    // text: that version) and returns true; false when the call failed, with
    // the variables untouched.
    virtual bool VerificaNovasActualizacoes(bool &available, bool &second, bool &third, QString &version) = 0;
};

} // namespace wk
