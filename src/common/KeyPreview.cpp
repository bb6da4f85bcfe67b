#include "common/KeyPreview.h"

#include "common/EDiv.h"
#include "common/KeyAscii.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace wk {

KeyPreview::KeyPreview(QWidget *form)
    : QObject(form)
{
    watch(form);
}

void KeyPreview::setCancelButton(QAbstractButton *button)
{
    m_cancel = button;
}

void KeyPreview::watch(QObject *object)
{
    object->installEventFilter(this);
    for (QObject *child : object->children())
        if (child->isWidgetType())
            watch(child);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        if (child->isWidgetType())
            watch(child);
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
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
        watched->removeEventFilter(this);
        QCoreApplication::sendEvent(watched, replaced.get());
        watched->installEventFilter(this);
    }
    return true;
}

} // namespace wk
