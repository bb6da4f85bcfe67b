/*
 * Plays back two separate first-in, first-out queues, one of message answers and one of dialog
 * handlers. Departures from the script are collected as texts while the caller still gets a
 * result, so the code under test runs on.
 */
#include "platform/ScriptedDialogHost.h"

#include "platform/Dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPointer>

namespace wk {

ScriptedDialogHost::ScriptedDialogHost()
    : m_previous(Dialogs::host())
{
    Dialogs::setHost(this);
}

ScriptedDialogHost::~ScriptedDialogHost()
{
    // Hosts that overlap must be destroyed in reverse order of construction, or this reinstates
    // one already gone.
    Dialogs::setHost(m_previous);
}

void ScriptedDialogHost::expectMessage(MessageAnswer answer)
{
    m_answers.push_back({std::nullopt, answer});
}

void ScriptedDialogHost::expectMessage(const QString &text, MessageAnswer answer)
{
    m_answers.push_back({text, answer});
}

void ScriptedDialogHost::onDialog(DialogHandler handler)
{
    m_handlers.push_back(std::move(handler));
}

QStringList ScriptedDialogHost::shownTexts() const
{
    QStringList texts;
    for (const MessageRequest &request : m_shown)
        texts.append(request.text);
    return texts;
}

MessageAnswer ScriptedDialogHost::message(const MessageRequest &request)
{
    m_shown.append(request);
    if (m_answers.empty()) {
        m_failures.append(QStringLiteral("unexpected message: \"%1\"").arg(request.text));
        return request.escapeAnswer();
    }
    const Expected expected = m_answers.front();
    m_answers.pop_front();
    // A differing text is recorded, yet the scripted answer is still used up.
    if (expected.text && *expected.text != request.text) {
        m_failures.append(QStringLiteral("message text: expected \"%1\", shown \"%2\"")
                              .arg(*expected.text, request.text));
    }
    if (!request.allows(expected.answer)) {
        m_failures.append(QStringLiteral("message \"%1\" has no button for the scripted answer %2")
                              .arg(request.text)
                              .arg(int(expected.answer)));
        return request.escapeAnswer();
    }
    return expected.answer;
}

int ScriptedDialogHost::execDialog(QDialog &dialog)
{
    // A handler returning dialog.result() without closing the dialog thus reports Rejected, not an
    // earlier run's code.
    dialog.setResult(QDialog::Rejected);
    if (m_handlers.empty()) {
        m_failures.append(QStringLiteral("unexpected dialog: \"%1\"").arg(dialog.windowTitle()));
        return QDialog::Rejected;
    }
    const DialogHandler handler = std::move(m_handlers.front());
    // Popped before the handler runs, so a dialog opened inside it takes the next handler.
    m_handlers.pop_front();

    // Turns null if the handler deletes the dialog, and hide() is then skipped.
    QPointer<QDialog> guard(&dialog);
    dialog.show();
    QCoreApplication::processEvents();
    const int result = handler(dialog);
    if (guard && guard->isVisible())
        guard->hide();
    return result;
}

} // namespace wk
