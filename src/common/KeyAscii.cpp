/*
 * Translates Qt key events into numeric character and key codes, and a character code back into a
 * key event. The central path is levantaKeyPress: it takes the code of the pressed key, lets a
 * callback alter it, and then passes the key on, swallows it, or sends the box a newly built
 * event. No state is kept between calls.
 */
#include "common/KeyAscii.h"

#include <QCoreApplication>
#include <QWidget>

#include "platform/Ansi.h"

#include <QKeyEvent>
#include <QKeySequence>

namespace wk {

int KeyAscii::of(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    default:
        break;
    }
    const QString text = event->text();
    if (text.isEmpty())
        return 0;
    const QChar c = text.at(0);
    // Without Ctrl, a control character counts as no character, so a Tab whose text is "\t" gives
    // 0. With Ctrl held it goes on to the conversion below.
    if (c.unicode() < 32 && !(event->modifiers() & Qt::ControlModifier))
        return 0;
    return Ansi::byteOf(c);
}

int KeyAscii::virtualKey(const QKeyEvent *event)
{
    const int key = event->key();
    // Qt numbers these keys by their ASCII codes, which are also the Windows codes, so Key_A is 65
    // in both.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return key;
    // Function keys are consecutive in both numberings, so the distance from F1 carries over: F5
    // lies 4 past F1 and gives 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 0x70 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Minus: return 189;
    case Qt::Key_Period: return 190;
    case Qt::Key_Comma: return 188;
    default: return 0;
    }
}

bool KeyAscii::selectsAll(const QKeyEvent *event)
{
    return event->matches(QKeySequence::SelectAll);
}

bool KeyAscii::isModifierAlone(const QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
        return true;
    default:
        return false;
    }
}

std::unique_ptr<QKeyEvent> KeyAscii::replacement(const QKeyEvent *original, int code)
{
    if (code <= 0)
        return nullptr;
    const QChar c = Ansi::charOf(static_cast<unsigned char>(code));
    // Stays unknown for characters outside printable ASCII, which then travel only as the event's
    // text. Letters use the upper-case key: code 97 gives Key_A with the text "a".
    int key = Qt::Key_unknown;
    if (code == 13)
        key = Qt::Key_Return;
    else if (code == 27)
        key = Qt::Key_Escape;
    else if (code == 8)
        key = Qt::Key_Backspace;
    else if (c.unicode() >= 32 && c.unicode() < 127)
        key = c.toUpper().unicode();
    return std::make_unique<QKeyEvent>(original->type(), key, original->modifiers(), QString(c),
                                       original->isAutoRepeat());
}

bool KeyAscii::levantaKeyPress(QWidget *caixa, QObject *filtro, const QKeyEvent *key,
                               const std::function<void(int &)> &levanta)
{
    const int original = of(key);
    if (original == 0)
        return false;
    int code = original;
    levanta(code);
    if (code == original)
        return false;
    if (code != 0) {
        const auto replaced = replacement(key, code);
        // The replacement would otherwise pass through the same filter and raise the callback
        // again. sendEvent delivers before it returns, so the filter can go back on straight after
        // and the event may die with this block.
        caixa->removeEventFilter(filtro);
        QCoreApplication::sendEvent(caixa, replaced.get());
        caixa->installEventFilter(filtro);
    }
    return true;
}

} // namespace wk
