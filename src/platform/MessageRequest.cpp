/*
 * Derives from a button set the answers it offers and picks the default and the Escape answer;
 * both picks search the list from answersOf and fall back to its first entry, so that list must
 * never be empty.
 */
#include "platform/MessageRequest.h"

namespace wk {

QList<MessageAnswer> MessageRequest::answersOf(MessageButtons buttons)
{
    using A = MessageAnswer;
    switch (buttons) {
    case MessageButtons::Ok: return {A::Ok};
    case MessageButtons::OkCancel: return {A::Ok, A::Cancel};
    case MessageButtons::AbortRetryIgnore: return {A::Abort, A::Retry, A::Ignore};
    case MessageButtons::YesNoCancel: return {A::Yes, A::No, A::Cancel};
    case MessageButtons::YesNo: return {A::Yes, A::No};
    case MessageButtons::RetryCancel: return {A::Retry, A::Cancel};
    }
    return {A::Ok};
}

MessageAnswer MessageRequest::escapeAnswerOf(MessageButtons buttons)
{
    const QList<MessageAnswer> list = answersOf(buttons);
    // Cancel is tried before No: YesNoCancel gives Cancel, YesNo gives No, and AbortRetryIgnore,
    // with neither, gives Abort.
    if (list.contains(MessageAnswer::Cancel))
        return MessageAnswer::Cancel;
    if (list.contains(MessageAnswer::No))
        return MessageAnswer::No;
    return list.first();
}

MessageAnswer MessageRequest::defaultAnswer() const
{
    const QList<MessageAnswer> list = answers();
    // With YesNo, 2 reads index 1 (No), while 0 or 3 gives Yes.
    if (defaultButton >= 1 && defaultButton <= list.size())
        return list.at(defaultButton - 1);
    return list.first();
}

} // namespace wk
