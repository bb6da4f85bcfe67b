// The keys a form's buttons take before its key preview: Enter presses the
// focused button, Escape presses the form's cancel button.
#include "common/KeyPreview.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace wk {
namespace {

// A box and an untagged box, an OK button and a cancel button, all but the
// plain box tagged "1" as the login window has them.
class KeyPreviewButtons : public ::testing::Test
{
protected:
    // The widgets are created in the order tagged, plain, ok, cancel, and Qt builds its default
    // tab order from that. The focus moves expected in the tests rest on it: plain comes after
    // tagged and before ok.
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        tagged = new QLineEdit(&form);
        plain = new QLineEdit(&form);
        ok = new QPushButton(QStringLiteral("O&K"), &form);
        cancel = new QPushButton(QStringLiteral("&Fechar"), &form);
        for (QWidget *w : {static_cast<QWidget *>(tagged), static_cast<QWidget *>(plain), static_cast<QWidget *>(ok),
                           static_cast<QWidget *>(cancel)})
            layout->addWidget(w);
        // plain is left out on purpose, so that the tests have one control without the tag to
        // compare with.
        for (QWidget *w : {static_cast<QWidget *>(tagged), static_cast<QWidget *>(ok), static_cast<QWidget *>(cancel)})
            w->setProperty("Tag", QStringLiteral("1"));
        preview = new KeyPreview(&form);
        form.show();
        form.activateWindow();
        // hasFocus() is true only in the active window, so the tests need the form active. A fatal
        // failure in SetUp keeps the test body from running.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    QWidget form;
    QLineEdit *tagged = nullptr;
    QLineEdit *plain = nullptr;
    QPushButton *ok = nullptr;
    QPushButton *cancel = nullptr;
    KeyPreview *preview = nullptr;
};

// The button is tried with and without the tag, then a tagged box serves as the contrast, where
// Enter moves the focus and clicks nothing.
TEST_F(KeyPreviewButtons, EnterPressesTheFocusedButtonWhateverItsTag)
{
    for (const QString &tag : {QStringLiteral("1"), QString()}) {
        SCOPED_TRACE(tag.isEmpty() ? "untagged" : "tag 1");
        ok->setProperty("Tag", tag);
        ok->setFocus();
        // A new spy in each round starts from zero, so the count of 1 belongs to this key alone.
        QSignalSpy clicked(ok, &QPushButton::clicked);
        QTest::keyClick(ok, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(clicked.count(), 1);
        EXPECT_TRUE(ok->hasFocus()) << "not moved on as in a box";
    }
    // A box tagged "1" keeps the filter's rule.
    tagged->setFocus();
    QSignalSpy clicked(ok, &QPushButton::clicked);
    QTest::keyClick(tagged, Qt::Key_Return);
    QApplication::processEvents();
    // The key moves from tagged to plain, the next control in the tab order.
    EXPECT_TRUE(plain->hasFocus());
    EXPECT_EQ(clicked.count(), 0);
}

TEST_F(KeyPreviewButtons, EscapePressesTheCancelButtonFromAnyControl)
{
    preview->setCancelButton(cancel);
    struct Row
    {
        const char *name;
        QWidget *focus;
    };
    // The last row has the focus on the cancel button itself, where the key must still give one
    // click and not two.
    const Row rows[] = {{"tagged box", tagged}, {"plain box", plain}, {"another button", ok}, {"itself", cancel}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.focus->setFocus();
        QSignalSpy pressed(cancel, &QPushButton::clicked);
        QSignalSpy okPressed(ok, &QPushButton::clicked);
        QTest::keyClick(row.focus, Qt::Key_Escape);
        QApplication::processEvents();
        EXPECT_EQ(pressed.count(), 1);
        // With the focus on ok, Escape must press cancel and leave the focused button unpressed.
        EXPECT_EQ(okPressed.count(), 0);
        EXPECT_TRUE(row.focus->hasFocus()) << "the focus does not move back";
    }
}

TEST_F(KeyPreviewButtons, WithoutAnEnabledCancelButtonEscapeFollowsTheFilter)
{
    // The round without a cancel button has to come first, because the second round sets one on
    // the same preview and does not take it away.
    for (bool disabledCancel : {false, true}) {
        SCOPED_TRACE(disabledCancel ? "disabled cancel button" : "no cancel button");
        if (disabledCancel) {
            preview->setCancelButton(cancel);
            cancel->setEnabled(false);
        }
        QSignalSpy pressed(cancel, &QPushButton::clicked);
        // The round before ended with the focus on plain, so ok needs it again.
        ok->setFocus();
        QTest::keyClick(ok, Qt::Key_Escape);
        QApplication::processEvents();
        // ok is tagged "1", so Escape takes the focus one step back in the tab order, from ok to
        // plain.
        EXPECT_TRUE(plain->hasFocus()) << "moved back from a control tagged 1";
        EXPECT_EQ(pressed.count(), 0);
    }
}

} // namespace
} // namespace wk
