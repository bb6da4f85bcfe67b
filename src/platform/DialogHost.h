#pragma once

#include "platform/MessageRequest.h"

class QDialog;

namespace wk {

// Shows message boxes and runs modal dialogs on behalf of Dialogs. The program
// uses QtDialogHost; tests install a ScriptedDialogHost that answers instead.
class DialogHost
{
public:
    virtual ~DialogHost() = default;
    virtual MessageAnswer message(const MessageRequest &request) = 0;
    // Runs the dialog modally; returns what QDialog::exec() returns.
    virtual int execDialog(QDialog &dialog) = 0;
};

} // namespace wk
