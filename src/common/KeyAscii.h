#pragma once

#include <QString>

#include <functional>
#include <memory>

class QKeyEvent;
class QObject;
class QWidget;

namespace wk {

// Character codes of key presses as the program's forms see them: the
// Windows-1252 code of the typed character, 13 for Enter, 27 for Escape, 8 for
// backspace; 0 for a key that types no character (arrows, Home, F1, ...).
class KeyAscii
{
public:
    static int of(const QKeyEvent *event);
    // The Windows virtual-key code of the key (KeyDown and KeyUp events):
    // 13 Enter, 27 Escape, 37 to 40 the arrows, letters and digits as typed.
    static int virtualKey(const QKeyEvent *event);
    // Ctrl+A, which selects the whole text of a box, whatever text the
    // platform gives the key (the control character 1, or "a").
    static bool selectsAll(const QKeyEvent *event);
    // Shift, Ctrl, Alt, AltGr or the Windows key pressed alone: it types
    // nothing, whatever modifiers the platform reports with it.
    static bool isModifierAlone(const QKeyEvent *event);
    // A key press typing character `code` in place of `original` (same
    // modifiers); nothing for code 0.
    static std::unique_ptr<QKeyEvent> replacement(const QKeyEvent *original, int code);
    // A control's KeyPress event over the key pressed in its inner box
    // `caixa`, watched by `filtro`: `levanta` may change the code. Returns
    // whether the key was taken: an unchanged code goes on to the box (false),
    // a changed one reaches it in place of the original, 0 is swallowed.
    static bool levantaKeyPress(QWidget *caixa, QObject *filtro, const QKeyEvent *key,
                                const std::function<void(int &)> &levanta);
};

} // namespace wk
