/*
 * Routes message boxes and modal dialogs to the current host, looked up afresh at each call. The
 * host is a process-wide pointer, with a built-in one used while it is null.
 */
#include "platform/Dialogs.h"

#include "platform/PointerGuard.h"

#include "platform/DialogHost.h"
#include "platform/ProgramInfo.h"
#include "platform/QtDialogHost.h"

#include <QApplication>
#include <QCursor>

namespace wk {

namespace {

QtDialogHost &defaultHost()
{
    static QtDialogHost host;
    return host;
}

// Not owned: an installed host must outlive its use here, until another or nullptr replaces it.
DialogHost *installedHost = nullptr;

} // namespace

MessageAnswer Dialogs::message(MessageIcon icon, const QString &text,
                               MessageButtons buttons, const QString &title)
{
    MessageRequest request;
    request.icon = icon;
    request.text = text;
    request.buttons = buttons;
    request.title = title;
    return message(request);
}

MessageAnswer Dialogs::message(const MessageRequest &request)
{
    MessageRequest shown = request;
    if (shown.title.isEmpty())
        shown.title = ProgramInfo::title();
    // Held in a named variable so that it lasts until the host's call has returned.
    const PointerGuard arrow(Qt::ArrowCursor);
    return host()->message(shown);
}

int Dialogs::exec(QDialog &dialog)
{
    return host()->execDialog(dialog);
}

void Dialogs::setHost(DialogHost *host)
{
    installedHost = host;
}

DialogHost *Dialogs::host()
{
    return installedHost ? installedHost : &defaultHost();
}

} // namespace wk
