/*
 * Shows messages and dialogs for real. message() runs a box built for the request, while
 * execDialog() passes on the dialog's own result code.
 */
#include "platform/QtDialogHost.h"

#include "platform/MessageBoxWindow.h"

#include <QDialog>

namespace wk {

QString QtDialogHost::captionOf(MessageAnswer answer)
{
    switch (answer) {
    case MessageAnswer::Ok: return QStringLiteral("OK");
    case MessageAnswer::Cancel: return QStringLiteral("Cancelar");
    case MessageAnswer::Abort: return QStringLiteral("Anular");
    case MessageAnswer::Retry: return QStringLiteral("Repetir");
    case MessageAnswer::Ignore: return QStringLiteral("Ignorar");
    case MessageAnswer::Yes: return QStringLiteral("Sim");
    case MessageAnswer::No: return QStringLiteral("Não");
    }
    // Reached by a value with no case above, which gets a null caption.
    return {};
}

MessageAnswer QtDialogHost::message(const MessageRequest &request)
{
    MessageBoxWindow box(request);
    box.exec();
    // Read only after exec() has returned, whose own result is ignored.
    return box.answer();
}

int QtDialogHost::execDialog(QDialog &dialog)
{
    return dialog.exec();
}

} // namespace wk
