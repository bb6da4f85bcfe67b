#pragma once

#include "platform/DialogHost.h"

namespace wk {

// Real dialogs: the message box of a request (MessageBoxWindow), and QDialog::exec().
class QtDialogHost : public DialogHost
{
public:
    MessageAnswer message(const MessageRequest &request) override;
    int execDialog(QDialog &dialog) override;

    // The caption of the button that gives the answer ("OK", "Cancelar", ...).
    static QString captionOf(MessageAnswer answer);
};

} // namespace wk
