#pragma once

#include "platform/DialogHost.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace wk {

// A dialog host for tests: answers message boxes from a script, records what
// was shown and lets a test work a modal dialog with QTest before it returns.
// Constructing one installs it; destroying it puts the previous host back.
//
//     ScriptedDialogHost dialogs;
//     dialogs.expectMessage(QStringLiteral("Confirma a eliminação?"), MessageAnswer::Yes);
//     dialogs.onDialog([](QDialog &d) { ...QTest::keyClicks...; return d.result(); });
//     ... drive the form ...
//     EXPECT_TRUE(dialogs.failures().isEmpty());
class ScriptedDialogHost : public DialogHost
{
public:
    using DialogHandler = std::function<int(QDialog &)>;

    ScriptedDialogHost();
    ~ScriptedDialogHost() override;
    ScriptedDialogHost(const ScriptedDialogHost &) = delete;
    ScriptedDialogHost &operator=(const ScriptedDialogHost &) = delete;

    // Queues the answer to the next message box, whatever it says.
    void expectMessage(MessageAnswer answer);
    // Queues the answer to the next message box, which must show this text.
    void expectMessage(const QString &text, MessageAnswer answer);
    // Queues the handler of the next modal dialog. It gets the dialog already
    // shown (not modally) and returns the result code exec() is to return.
    void onDialog(DialogHandler handler);

    // Every message box shown, in order (title already filled in by Dialogs).
    const QList<MessageRequest> &shown() const { return m_shown; }
    // Texts of the message boxes shown, in order.
    QStringList shownTexts() const;
    // What went against the script: a text that differed, an answer the box
    // had no button for, a message or dialog nothing was queued for.
    const QStringList &failures() const { return m_failures; }
    // Queued answers and handlers not yet used.
    int pendingMessages() const { return int(m_answers.size()); }
    int pendingDialogs() const { return int(m_handlers.size()); }

    MessageAnswer message(const MessageRequest &request) override;
    int execDialog(QDialog &dialog) override;

private:
    struct Expected
    {
        std::optional<QString> text;
        MessageAnswer answer;
    };

    DialogHost *m_previous = nullptr;
    std::deque<Expected> m_answers;
    std::deque<DialogHandler> m_handlers;
    QList<MessageRequest> m_shown;
    QStringList m_failures;
};

} // namespace wk
