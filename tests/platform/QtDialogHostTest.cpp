/*
 * Opens real modal message boxes through QtDialogHost and checks what they show and which answer
 * comes back. Because message() does not return until the box is closed, a test first queues
 * whenBoxIsUp, whose timer fires inside the box's event loop, copies the contents into a SeenBox
 * and then closes the box with a click or a key. The queueing must therefore come before
 * message(), and the SeenBox must outlive that call.
 */
#include "platform/QtDialogHost.h"

#include "platform/ProgramInfo.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace wk {

namespace {

// A copy of what the box showed while it was open, since the checks run after message() has
// returned.
struct SeenBox
{
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QStringList captions;
    QString defaultCaption;
};

// Once the message box is up, notes what it shows and lets `act` close it.
void whenBoxIsUp(SeenBox &seen, std::function<void(QMessageBox &)> act)
{
    // Fires on the next pass of the event loop and queues itself again until a message box is the
    // active modal widget. `act` is captured by value because the timer fires after this function
    // has returned, while `seen` stays a reference to the caller's object.
    QTimer::singleShot(0, [&seen, act] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            whenBoxIsUp(seen, act);
            return;
        }
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton *button : box->buttons())
            seen.captions.append(button->text());
        // Button order varies with the platform's style, so the captions are compared sorted.
        seen.captions.sort();
        if (box->defaultButton())
            seen.defaultCaption = box->defaultButton()->text();
        act(*box);
    });
}

// Captions must match exactly, including any mnemonic ampersand. If none matches, the box is
// rejected after the failure is noted, so that message() returns instead of blocking the test run.
std::function<void(QMessageBox &)> click(const QString &caption)
{
    return [caption](QMessageBox &box) {
        for (QAbstractButton *button : box.buttons()) {
            if (button->text() == caption) {
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
        }
        ADD_FAILURE() << "no button " << caption.toStdString();
        box.reject();
    };
}

} // namespace

TEST(QtDialogHost, ShowsPortugueseButtonsAndReturnsTheOneClicked)
{
    struct Row
    {
        const char *name;
        MessageButtons buttons;
        int defaultButton;
        QStringList captions; // sorted
        QString defaultCaption;
        QString clicked;
        MessageAnswer answer;
    };
    // Default buttons count from one: 2 of Sim and Não is Não. The 7 is beyond the three buttons
    // and falls back to the first, Anular. The clicked button differs from the default in these
    // rows, so an answer taken from the default would be caught.
    const Row rows[] = {
        {"yes no, default no", MessageButtons::YesNo, 2,
         {QStringLiteral("Não"), QStringLiteral("Sim")}, QStringLiteral("Não"),
         QStringLiteral("Sim"), MessageAnswer::Yes},
        {"ok cancel", MessageButtons::OkCancel, 1,
         {QStringLiteral("Cancelar"), QStringLiteral("OK")}, QStringLiteral("OK"),
         QStringLiteral("Cancelar"), MessageAnswer::Cancel},
        {"abort retry ignore, default out of range", MessageButtons::AbortRetryIgnore, 7,
         {QStringLiteral("Anular"), QStringLiteral("Ignorar"), QStringLiteral("Repetir")},
         QStringLiteral("Anular"), QStringLiteral("Repetir"), MessageAnswer::Retry},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        MessageRequest request;
        request.icon = MessageIcon::Question;
        request.text = QStringLiteral("Confirma a operação?");
        request.buttons = r.buttons;
        request.defaultButton = r.defaultButton;

        SeenBox seen;
        whenBoxIsUp(seen, click(r.clicked));
        QtDialogHost host;
        EXPECT_EQ(host.message(request), r.answer);

        // The request has no title of its own, so the program's title stands in.
        EXPECT_EQ(seen.title, ProgramInfo::title());
        EXPECT_EQ(seen.text, request.text);
        EXPECT_EQ(seen.icon, QMessageBox::Question);
        EXPECT_EQ(seen.captions, r.captions);
        EXPECT_EQ(seen.defaultCaption, r.defaultCaption);
    }
}

TEST(QtDialogHost, EscapeGivesTheCancelishAnswer)
{
    MessageRequest request;
    request.icon = MessageIcon::Exclamation;
    request.title = QStringLiteral("A T E N Ç Ã O !");
    request.text = QStringLiteral("Gravar alterações?");
    request.buttons = MessageButtons::YesNoCancel;

    SeenBox seen;
    // Escape has to give Cancel here, not No, although both buttons are there.
    whenBoxIsUp(seen, [](QMessageBox &box) { QTest::keyClick(&box, Qt::Key_Escape); });
    QtDialogHost host;
    EXPECT_EQ(host.message(request), MessageAnswer::Cancel);
    EXPECT_EQ(seen.title, QStringLiteral("A T E N Ç Ã O !"));
    EXPECT_EQ(seen.icon, QMessageBox::Warning);
}

} // namespace wk
