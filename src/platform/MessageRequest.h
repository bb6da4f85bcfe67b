#pragma once

#include <QList>
#include <QString>

namespace wk {

// The four icons a message box can carry (or none).
enum class MessageIcon { None, Critical, Question, Exclamation, Information };

// The button sets of a message box, in the order their buttons appear.
enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// The button the user pressed to close a message box.
enum class MessageAnswer { Ok, Cancel, Abort, Retry, Ignore, Yes, No };

// One message box to show: what Dialogs::message hands to the installed host.
struct MessageRequest
{
    MessageIcon icon = MessageIcon::None;
    // Empty: the program's title (ProgramInfo::title()).
    QString title;
    QString text;
    MessageButtons buttons = MessageButtons::Ok;
    // 1-based index into the buttons; out of range means the first button.
    int defaultButton = 1;

    // The answers of the buttons, in the order they appear.
    static QList<MessageAnswer> answersOf(MessageButtons buttons);
    // The answer given when the box is dismissed without a button: the cancel
    // button where there is one, else No, Abort or Ok.
    static MessageAnswer escapeAnswerOf(MessageButtons buttons);

    QList<MessageAnswer> answers() const { return answersOf(buttons); }
    MessageAnswer escapeAnswer() const { return escapeAnswerOf(buttons); }
    // The answer of the default button.
    MessageAnswer defaultAnswer() const;
    bool allows(MessageAnswer answer) const { return answers().contains(answer); }

    bool operator==(const MessageRequest &) const = default;
};

} // namespace wk
