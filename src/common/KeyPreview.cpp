/*
 * Decides what becomes of each key press that the watcher hands to tecla. The button shortcuts are
 * tried first; after them the key's character code and the control's tag go through
 * EDiv::ControlEnter, which may change the code. An unchanged code lets the key go on, 0 drops it,
 * and another code is sent to the control as a new key.
 */
#include "common/KeyPreview.h"

#include "common/EDiv.h"
#include "common/KeyAscii.h"
#include "common/VigiaTeclas.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QWidget>

namespace wk {

KeyPreview::KeyPreview(QWidget *form)
    : QObject(form)
{
    m_vigia = new VigiaTeclas(form, [this](QWidget *watched, QKeyEvent *key) { return tecla(watched, key); }, this);
}

void KeyPreview::setCancelButton(QAbstractButton *button)
{
    m_cancel = button;
}

bool KeyPreview::tecla(QWidget *watched, QKeyEvent *key)
{
    // Keypad Enter carries the keypad flag, so that flag is masked out; any other modifier rules
    // out both button shortcuts.
    const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (plain && key->key() == Qt::Key_Escape && m_cancel && m_cancel->isVisible() && m_cancel->isEnabled()) {
        m_cancel->click();
        return true;
    }
    if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        if (auto *button = qobject_cast<QAbstractButton *>(watched); button && button->hasFocus()) {
            button->click();
            return true;
        }
    }
    const int original = KeyAscii::of(key);
    if (original == 0)
        return false;
    int code = original;
    EDiv::ControlEnter(code, watched->property("Tag").toString());
    if (code == original)
        return false;
    if (code != 0) {
        // Typed again as the new character, past this filter.
        const auto replaced = KeyAscii::replacement(key, code);
        m_vigia->enviaSemVigia(watched, replaced.get());
    }
    return true;
}

} // namespace wk
