#pragma once

// Keys as a keyboard sends them: the press and the release are two events,
// each delivered to the control that has the focus at that moment, with the
// window events that the first one queued run before the second arrives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QTest>
#include <QWidget>

namespace wk {

class Teclado
{
public:
    static void carrega(Qt::Key key, const QString &text = {}, Qt::KeyboardModifiers modifiers = {})
    {
        envia(true, key, text, modifiers);
    }
    static void larga(Qt::Key key, const QString &text = {}, Qt::KeyboardModifiers modifiers = {})
    {
        envia(false, key, text, modifiers);
    }
    static void tecla(Qt::Key key, const QString &text = {}, Qt::KeyboardModifiers modifiers = {})
    {
        carrega(key, text, modifiers);
        larga(key, text, modifiers);
    }

    // Digits, "-", "." and letters, one key each.
    static void escreve(const QString &texto)
    {
        for (QChar c : texto)
            tecla(teclaDe(c), QString(c));
    }
    static void enter() { tecla(Qt::Key_Return, QStringLiteral("\r")); }
    static void tab() { tecla(Qt::Key_Tab, QStringLiteral("\t")); }
    static void esquerda(int vezes = 1)
    {
        for (int i = 0; i < vezes; ++i)
            tecla(Qt::Key_Left);
    }

    // Ctrl held down while A is pressed and released: the platform reports
    // Ctrl with its own press, and A carries the control character 1.
    static void ctrlA()
    {
        carrega(Qt::Key_Control, {}, Qt::ControlModifier);
        tecla(Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
        larga(Qt::Key_Control);
    }

private:
    static Qt::Key teclaDe(QChar c)
    {
        if (c == u'-')
            return Qt::Key_Minus;
        if (c == u'.')
            return Qt::Key_Period;
        if (c == u',')
            return Qt::Key_Comma;
        return Qt::Key(c.toUpper().unicode());
    }

    static void envia(bool press, Qt::Key key, const QString &text, Qt::KeyboardModifiers modifiers)
    {
        QWidget *focused = QApplication::focusWidget();
        if (!focused) {
            ADD_FAILURE() << "no control has the focus for key " << key;
            return;
        }
        QTest::simulateEvent(focused, press, key, modifiers, text, false);
        QApplication::processEvents();
    }
};

} // namespace wk
