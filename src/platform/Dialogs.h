#pragma once

#include "platform/MessageRequest.h"

#include <QString>

class QDialog;

namespace wk {

class DialogHost;

// The one way the program shows a message box or runs a modal dialog. Calls go
// to the installed host: QtDialogHost unless a test has put in its own.
class Dialogs
{
public:
    // Shows a message box; an empty title shows the program's title. The mouse
    // pointer is the arrow while the box is up and goes back to what it was.
    static MessageAnswer message(MessageIcon icon, const QString &text,
                                 MessageButtons buttons = MessageButtons::Ok,
                                 const QString &title = {});
    static MessageAnswer message(const MessageRequest &request);
    // Runs the dialog modally; returns QDialog::exec()'s result code.
    static int exec(QDialog &dialog);

    // nullptr puts the default host (QtDialogHost) back.
    static void setHost(DialogHost *host);
    static DialogHost *host();
};

} // namespace wk
