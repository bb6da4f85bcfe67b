#include "common/KeyPreview.h"

#include "common/EDiv.h"
#include "common/KeyAscii.h"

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
