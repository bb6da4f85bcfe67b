#pragma once

#include "platform/MessageRequest.h"

#include <QList>
#include <QMessageBox>
#include <QPair>

class QAbstractButton;

namespace wk {

// The message box the dialog layer shows for one request: its icon, its
// title (the program's when the request names none), its plain text and its
// buttons with their Portuguese captions, the default and the Escape button
// as the request says. The box is at least as wide as its title needs in
// the window's title bar, so that the window manager never shortens it.
class MessageBoxWindow : public QMessageBox
{
public:
    explicit MessageBoxWindow(const MessageRequest &request, QWidget *parent = nullptr);

    // The answer of the button that closed the box; the request's Escape
    // answer when none did.
    MessageAnswer answer() const;

private:
    QList<QPair<QAbstractButton *, MessageAnswer>> m_buttons;
    MessageAnswer m_escape;
};

} // namespace wk
