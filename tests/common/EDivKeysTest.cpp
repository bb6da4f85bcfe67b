// The keyboard, focus and window conventions of EDiv, in a form with a key
// preview.
#include "common/EDiv.h"
#include "common/KeyPreview.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace wk {
namespace {

// Types one character as the keyboard would deliver it.
void typeCharacter(QWidget *widget, const QString &character)
{
    // The key code is unknown and only the text carries the character, so the preview has to judge
    // these events by their text.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
    // sendEvent delivers before it returns and does not take ownership, so the event can live on
    // the stack and the field can be checked right after.
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
    QApplication::sendEvent(widget, &release);
}

// A visible form with three line edits, of which the first two carry Tag 1 and the third none,
// watched by a KeyPreview. The tests move the focus themselves before typing.
class KeyPreviewForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        for (int i = 0; i < 3; ++i) {
            fields[i] = new QLineEdit(&form);
            layout->addWidget(fields[i]);
        }
        fields[0]->setProperty("Tag", QStringLiteral("1"));
        fields[1]->setProperty("Tag", QStringLiteral("1"));
        new KeyPreview(&form);
        form.show();
        form.activateWindow();
        // Focus checks mean nothing in an inactive window. A fatal failure in SetUp also keeps the
        // test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Owns the line edits as their parent, so the pointers in fields are never deleted by hand.
    QWidget form;
    QLineEdit *fields[3] = {};
};

TEST_F(KeyPreviewForm, QuotesAndSpacingAccents)
{
    QLineEdit *plain = fields[2];
    plain->setFocus();
    // The apostrophe is replaced by a backquote, while a typed backquote is dropped together with
    // the other spacing accents. A finished accented letter passes, which leaves a`b and é.
    for (const QString &typed : {QStringLiteral("a'b"), QStringLiteral("~^`´¨"), QStringLiteral("é")})
        for (QChar c : typed)
            typeCharacter(plain, QString(c));
    EXPECT_EQ(plain->text(), QStringLiteral("a`bé"));

    fields[0]->setFocus();
    typeCharacter(fields[0], QStringLiteral("'"));
    EXPECT_EQ(fields[0]->text(), QStringLiteral("`")) << "whatever the tag";
}

TEST_F(KeyPreviewForm, EnterAndEscapeMoveBetweenTaggedControls)
{
    fields[0]->setFocus();
    // A line edit emits returnPressed when it receives Enter itself, so a count of 0 shows that
    // the key was consumed on the way.
    QSignalSpy returned(fields[0], &QLineEdit::returnPressed);
    QTest::keyClick(fields[0], Qt::Key_Return);
    // Lets a focus change that is still queued take place before it is checked.
    QApplication::processEvents();
    EXPECT_TRUE(fields[1]->hasFocus());
    EXPECT_EQ(returned.count(), 0) << "Enter does not reach the control";
    QTest::keyClick(fields[1], Qt::Key_Escape);
    QApplication::processEvents();
    EXPECT_TRUE(fields[0]->hasFocus());
}

TEST_F(KeyPreviewForm, OtherTagsLetEnterThrough)
{
    // The tag is compared as exact text: "01" and "1 " would equal 1 as numbers, yet they do not
    // turn Enter into a move.
    for (const QString &tag : {QString(), QStringLiteral("0"), QStringLiteral("01"), QStringLiteral("1 ")}) {
        fields[2]->setProperty("Tag", tag);
        fields[2]->setFocus();
        // Created anew for each tag, so the count starts at 0 and must reach exactly 1.
        QSignalSpy returned(fields[2], &QLineEdit::returnPressed);
        QTest::keyClick(fields[2], Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_TRUE(fields[2]->hasFocus()) << tag.toStdString();
        EXPECT_EQ(returned.count(), 1) << tag.toStdString();
    }
}

TEST(EDivWindows, CenterFormOnItsParent)
{
    QWidget parent;
    parent.setGeometry(100, 50, 300, 200);
    QWidget tall;
    tall.resize(100, 267);
    // Across, the form is centred: 100 + (300 - 100) / 2 = 200. Down, (200 - 267) / 2 is negative
    // and would put it above the parent, so the parent's top, 50, is used.
    EDiv::CenterForm(&tall, &parent);
    EXPECT_EQ(tall.pos(), QPoint(200, 50)) << "taller than the parent: the parent's top";
    QWidget small;
    small.resize(100, 134);
    // Here the form fits: 50 + (200 - 134) / 2 = 83.
    EDiv::CenterForm(&small, &parent);
    EXPECT_EQ(small.pos(), QPoint(200, 83));
    QWidget wide;
    wide.resize(400, 100);
    EDiv::CenterForm(&wide, &parent);
    EXPECT_EQ(wide.x(), 100) << "wider than the parent: the parent's left";
}

TEST(EDivWindows, FormAlwaysOnTopUsesTheStoredPlace)
{
    QWidget stored;
    // The object name is the section under which X and Y are looked up, so it must match the name
    // in the two setValue calls.
    stored.setObjectName(QStringLiteral("frmProcura"));
    SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("frmProcura"), QStringLiteral("X"),
                            QStringLiteral("1500"));
    SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("frmProcura"), QStringLiteral("Y"),
                            QStringLiteral("3000"));
    EDiv::FormAlwaysOnTop(&stored);
    // The stored values are in units of 1/1440 inch. At 96 dots per inch a pixel is 1440 / 96 = 15
    // of them, so 1500 and 3000 become 100 and 200. The rate is rounded before the division.
    const int perPixelX = qRound(1440.0 / stored.logicalDpiX());
    const int perPixelY = qRound(1440.0 / stored.logicalDpiY());
    EXPECT_EQ(stored.pos(), QPoint(1500 / perPixelX, 3000 / perPixelY));
    EXPECT_TRUE(stored.windowFlags() & Qt::WindowStaysOnTopHint);

    QWidget unstored;
    unstored.setObjectName(QStringLiteral("frmSemPosicao"));
    // Moved away first, so that ending at (0, 0) proves the call placed the window although
    // nothing is stored for it.
    unstored.move(40, 40);
    EDiv::FormAlwaysOnTop(&unstored);
    EXPECT_EQ(unstored.pos(), QPoint(0, 0));
}

TEST(EDivWindows, EnableFrameSparesTagZeroAndNestedFrames)
{
    QWidget form;
    auto *frame = new QGroupBox(&form);
    auto *field = new QLineEdit(frame);
    auto *kept = new QLineEdit(frame);
    kept->setProperty("Tag", QStringLiteral("0"));
    auto *inner = new QGroupBox(frame);
    auto *nested = new QLineEdit(inner);
    auto *outside = new QLineEdit(&form);
    EDiv::EnableFrame(&form, frame, false);
    EXPECT_FALSE(field->isEnabledTo(&form));
    // Asked only up to the frame, so the answer tells about the field itself and leaves out the
    // state of the frame around it.
    EXPECT_TRUE(kept->isEnabledTo(frame));
    EXPECT_FALSE(inner->isEnabledTo(&form));
    // The nested field is still unusable, because its parent is disabled. This attribute marks
    // only a widget disabled by a call of its own, which tells the two cases apart.
    EXPECT_FALSE(nested->testAttribute(Qt::WA_ForceDisabled)) << "only the frame's direct children";
    EXPECT_TRUE(outside->isEnabled());
}

TEST(EDivWindows, RecipientPickerIsAHookUntilInstalled)
{
    EXPECT_EQ(EDiv::BrowseForOutLookContacts(true), QString());
    EDiv::setRecipientPicker([](bool clientsAndSuppliers) {
        return clientsAndSuppliers ? QStringLiteral("a@x.pt, b@y.pt") : QString();
    });
    EXPECT_EQ(EDiv::BrowseForOutLookContacts(true), QStringLiteral("a@x.pt, b@y.pt"));
    // The picker belongs to the class and would outlive this test; an empty function brings back
    // the state in which the answer is an empty text.
    EDiv::setRecipientPicker({});
}

} // namespace
} // namespace wk
