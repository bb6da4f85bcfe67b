#include "platform/Dialogs.h"
#include "platform/DialogHost.h"
#include "platform/ProgramInfo.h"
#include "platform/QtDialogHost.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/WaitCursor.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace wk {

namespace {

// A form with one button that deletes only after the user confirms.
class DeleteForm : public QWidget
{
public:
    DeleteForm()
    {
        button = new QPushButton(QStringLiteral("Eliminar"), this);
        // The click runs this lambda directly, and the scripted host answers at once, so one of
        // the two flags is set by the time the simulated click returns. Both flags still false
        // would mean that the click never got here.
        QObject::connect(button, &QPushButton::clicked, this, [this] {
            if (Dialogs::message(MessageIcon::Question, QStringLiteral("Confirma a eliminação?"),
                                 MessageButtons::YesNo) == MessageAnswer::Yes)
                deleted = true;
            else
                kept = true;
        });
    }
    QPushButton *button = nullptr;
    bool deleted = false;
    bool kept = false;
};

// A dialog asking for a code; OK refuses an empty code with a message and stays open.
class CodeDialog : public QDialog
{
public:
    CodeDialog()
    {
        setWindowTitle(QStringLiteral("Código"));
        edit = new QLineEdit(this);
        ok = new QPushButton(QStringLiteral("OK"), this);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(edit);
        layout->addWidget(ok);
        QObject::connect(ok, &QPushButton::clicked, this, [this] {
            // The message is raised while the dialog is still running, so a test has to queue an
            // answer for it before it clicks OK on an empty field.
            if (edit->text().isEmpty()) {
                Dialogs::message(MessageIcon::Exclamation, QStringLiteral("Indique o código!"));
                return;
            }
            accept();
        });
    }
    QLineEdit *edit = nullptr;
    QPushButton *ok = nullptr;
};

// Notes the pointer showing while a message box is up.
class CursorProbeHost : public DialogHost
{
public:
    // Runs inside Dialogs::message, so the pointer read here is the one set up for the box, after
    // any change that Dialogs makes and before it is undone.
    MessageAnswer message(const MessageRequest &) override
    {
        const QCursor *cursor = QApplication::overrideCursor();
        shapes.append(cursor ? cursor->shape() : Qt::BlankCursor);
        return MessageAnswer::Ok;
    }
    // The pointer test opens no dialogs; this is here because the interface requires it.
    int execDialog(QDialog &) override { return QDialog::Rejected; }
    QList<Qt::CursorShape> shapes; // BlankCursor: no override at all
};

// Reads the pointer from outside a message, with the same BlankCursor convention as the probe, so
// the two kinds of reading can be compared.
Qt::CursorShape currentShape()
{
    const QCursor *cursor = QApplication::overrideCursor();
    return cursor ? cursor->shape() : Qt::BlankCursor;
}

} // namespace

TEST(Dialogs, ConfirmationAnswerDecidesTheFormsPath)
{
    struct Row { const char *name; MessageAnswer answer; bool deleted; };
    const Row rows[] = {
        {"yes deletes", MessageAnswer::Yes, true},
        {"no keeps", MessageAnswer::No, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // A new host and a new form for each row keep the record at one message and both flags
        // false at the start.
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Confirma a eliminação?"), r.answer);
        DeleteForm form;
        form.show();
        QTest::mouseClick(form.button, Qt::LeftButton);

        // ASSERT rather than EXPECT, because first() on an empty list would be invalid.
        ASSERT_EQ(dialogs.shown().size(), 1);
        const MessageRequest &shown = dialogs.shown().first();
        EXPECT_EQ(shown.text, QStringLiteral("Confirma a eliminação?"));
        EXPECT_EQ(shown.icon, MessageIcon::Question);
        EXPECT_EQ(shown.buttons, MessageButtons::YesNo);
        EXPECT_EQ(form.deleted, r.deleted);
        // Checking the second flag as well proves that a "No" really went through the other branch
        // and that the click wasn't simply lost.
        EXPECT_EQ(form.kept, !r.deleted);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
        // Zero pending shows that the scripted answer was used up, not just that nothing went
        // wrong.
        EXPECT_EQ(dialogs.pendingMessages(), 0);
    }
}

TEST(Dialogs, EmptyTitleBecomesTheProgramsTitle)
{
    struct Row { const char *name; QString title; QString shown; };
    const Row rows[] = {
        {"no title", QString(), ProgramInfo::title()},
        {"own title", QStringLiteral("Atenção:"), QStringLiteral("Atenção:")},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ScriptedDialogHost dialogs;
        // Without an expected text, the answer fits whichever message comes next.
        dialogs.expectMessage(MessageAnswer::Ok);
        Dialogs::message(MessageIcon::Information, QStringLiteral("x"), MessageButtons::Ok, r.title);
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().first().title, r.shown);
    }
}

TEST(Dialogs, HandlerTypesIntoAModalDialogBeforeItReturns)
{
    ScriptedDialogHost dialogs;
    // Queued before the dialog runs, since the message appears in the middle of the handler, when
    // the empty code is refused.
    dialogs.expectMessage(QStringLiteral("Indique o código!"), MessageAnswer::Ok);
    bool visibleInHandler = false;
    // The handler plays the user. It is called from within Dialogs::exec while the dialog is on
    // screen, and its return value becomes the result of exec.
    dialogs.onDialog([&](QDialog &dialog) {
        // The cast holds because the only dialog this test executes is a CodeDialog.
        auto &code = static_cast<CodeDialog &>(dialog);
        visibleInHandler = code.isVisible();
        QTest::mouseClick(code.ok, Qt::LeftButton); // empty: refused, stays open
        EXPECT_TRUE(code.isVisible());
        QTest::keyClicks(code.edit, QStringLiteral("ABC"));
        QTest::mouseClick(code.ok, Qt::LeftButton);
        // The second click found "ABC" in the field and called accept(), which sets the result to
        // Accepted before the handler reads it.
        return code.result();
    });

    CodeDialog dialog;
    const int result = Dialogs::exec(dialog);

    EXPECT_TRUE(visibleInHandler);
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(dialog.edit->text(), QStringLiteral("ABC"));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialogs.shownTexts(), QStringList{QStringLiteral("Indique o código!")});
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join('\n').toStdString();
    EXPECT_EQ(dialogs.pendingDialogs(), 0);
}

// A message that nobody scripted must not block the run, so it gets the answer that backs out:
// Cancel where there is such a button, No for Yes/No, Abort for Abort/Retry/Ignore and Ok where it
// is the only one. It is recorded as shown and also as a failure that quotes its text.
TEST(Dialogs, UnexpectedMessageGetsTheEscapeAnswerAndIsAFailure)
{
    struct Row { const char *name; MessageButtons buttons; MessageAnswer answer; };
    const Row rows[] = {
        {"ok", MessageButtons::Ok, MessageAnswer::Ok},
        {"ok cancel", MessageButtons::OkCancel, MessageAnswer::Cancel},
        {"abort retry ignore", MessageButtons::AbortRetryIgnore, MessageAnswer::Abort},
        {"yes no cancel", MessageButtons::YesNoCancel, MessageAnswer::Cancel},
        {"yes no", MessageButtons::YesNo, MessageAnswer::No},
        {"retry cancel", MessageButtons::RetryCancel, MessageAnswer::Cancel},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ScriptedDialogHost dialogs;
        EXPECT_EQ(Dialogs::message(MessageIcon::Critical, QStringLiteral("Erro"), r.buttons), r.answer);
        ASSERT_EQ(dialogs.failures().size(), 1);
        EXPECT_TRUE(dialogs.failures().first().contains(QStringLiteral("Erro")));
        EXPECT_EQ(dialogs.shownTexts(), QStringList{QStringLiteral("Erro")});
    }
}

TEST(Dialogs, ScriptMismatchesAreFailures)
{
    {
        SCOPED_TRACE("other text: still answers as scripted");
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(QStringLiteral("Gravar?"), MessageAnswer::Yes);
        // A different text doesn't change the answer, so the form carries on along the scripted
        // path; the mismatch shows up only in failures(), which quotes both texts.
        EXPECT_EQ(Dialogs::message(MessageIcon::Question, QStringLiteral("Sair?"), MessageButtons::YesNo),
                  MessageAnswer::Yes);
        ASSERT_EQ(dialogs.failures().size(), 1);
        EXPECT_TRUE(dialogs.failures().first().contains(QStringLiteral("Gravar?")));
        EXPECT_TRUE(dialogs.failures().first().contains(QStringLiteral("Sair?")));
    }
    {
        SCOPED_TRACE("answer the box has no button for");
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(MessageAnswer::Yes);
        // No buttons are passed, so the box has its default, a lone OK. The scripted Yes can't be
        // given and the caller gets Ok in its place.
        EXPECT_EQ(Dialogs::message(MessageIcon::None, QStringLiteral("Feito")), MessageAnswer::Ok);
        EXPECT_EQ(dialogs.failures().size(), 1);
    }
    {
        SCOPED_TRACE("dialog with no handler is rejected unshown");
        ScriptedDialogHost dialogs;
        CodeDialog dialog;
        EXPECT_EQ(Dialogs::exec(dialog), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
        ASSERT_EQ(dialogs.failures().size(), 1);
        // A dialog has no message text, so the failure identifies it by its window title.
        EXPECT_TRUE(dialogs.failures().first().contains(QStringLiteral("Código")));
    }
    {
        SCOPED_TRACE("unused script is left pending");
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(MessageAnswer::Ok);
        dialogs.onDialog([](QDialog &) { return int(QDialog::Accepted); });
        // Leftovers are only counted. They don't become failures by themselves, so a test that
        // needs its whole script used has to check the pending counts.
        EXPECT_EQ(dialogs.pendingMessages(), 1);
        EXPECT_EQ(dialogs.pendingDialogs(), 1);
        EXPECT_TRUE(dialogs.failures().isEmpty());
    }
}

TEST(Dialogs, ScriptedHostsNestAndRestoreThePreviousHost)
{
    {
        ScriptedDialogHost outer;
        {
            ScriptedDialogHost inner;
            EXPECT_EQ(Dialogs::host(), &inner);
            // Unscripted, so it counts as a failure of the inner host; the outer host must see
            // nothing of it.
            Dialogs::message(MessageIcon::None, QStringLiteral("interior"));
        }
        EXPECT_EQ(Dialogs::host(), &outer);
        EXPECT_TRUE(outer.shown().isEmpty());
    }
    // The cast also gives null when there is no host at all, so this demands that the real Qt host
    // is back.
    EXPECT_NE(dynamic_cast<QtDialogHost *>(Dialogs::host()), nullptr);
}

TEST(Dialogs, PointerIsTheArrowWhileAMessageIsUp)
{
    // Any override left by an earlier test would spoil the readings. This also stands before
    // setHost, so that stopping here can't leave the probe installed.
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    CursorProbeHost probe;
    Dialogs::setHost(&probe);
    {
        WaitCursor wait;
        Dialogs::message(MessageIcon::Exclamation, QStringLiteral("Atenção"));
        // The arrow was laid over the wait pointer only for the length of the message; the wait
        // pointer must be back while the WaitCursor lives.
        EXPECT_EQ(currentShape(), Qt::WaitCursor);
    }
    // Now with no wait pointer underneath: the arrow is still set for the message and must be
    // removed completely afterwards.
    Dialogs::message(MessageIcon::Exclamation, QStringLiteral("Atenção"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The probe is a local object, so Dialogs must let go of it before the test returns.
    Dialogs::setHost(nullptr);

    EXPECT_EQ(probe.shapes, (QList<Qt::CursorShape>{Qt::ArrowCursor, Qt::ArrowCursor}));
}

} // namespace wk
