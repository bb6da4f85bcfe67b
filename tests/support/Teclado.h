#pragma once

// The keyboard of a person in the widget tests: each key pressed and released
// as two events, to the control that has the focus when each arrives, and the
// events the keys posted processed after them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QString>
#include <QTest>
#include <QWidget>

namespace wk::test {

// A key pressed where the focus is; the release reaches the control that has
// the focus by then (Enter and Tab move it).
inline void tecla(Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget *w = QApplication::focusWidget();
    ASSERT_NE(w, nullptr);
    QTest::keyPress(w, key, mod);
    QTest::keyRelease(QApplication::focusWidget() ? QApplication::focusWidget() : w, key, mod);
    QApplication::processEvents();
}

// The text typed key by key into the control with the focus: an ASCII
// character with its own key, any other with its text alone.
inline void digita(const QString &texto)
{
    for (const QChar c : texto) {
        QWidget *w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        const ushort u = c.toUpper().unicode();
        const Qt::Key key = u < 0x80 ? Qt::Key(u) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Press, w, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, key, QString(c), Qt::NoModifier);
    }
    QApplication::processEvents();
}

// The window active again, as after a dialog it opened.
inline void activa(QWidget *janela)
{
    if (!janela->isActiveWindow()) {
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela));
    }
}

// A button's access key where the focus is, in the button's window, and its
// click, which comes a moment after (the button shows itself pressed first).
inline void atalho(Qt::Key key, QPushButton *botao)
{
    activa(botao->window());
    tecla(key, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([botao] { return !botao->isDown(); }));
    QApplication::processEvents();
}

} // namespace wk::test
