/*
 * Puts one event filter on a form, its whole widget tree and widgets added later, and hands their
 * key presses to a handler whose answer decides whether the control gets the key.
 */
#include "common/VigiaTeclas.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace wk {

VigiaTeclas::VigiaTeclas(QWidget *form, Tratador tratador, QObject *parent)
    : QObject(parent), m_tratador(std::move(tratador))
{
    vigia(form);
}

void VigiaTeclas::enviaSemVigia(QWidget *controlo, QEvent *event)
{
    // With the filter still installed, the handler would be given the same key again.
    controlo->removeEventFilter(this);
    QCoreApplication::sendEvent(controlo, event);
    controlo->installEventFilter(this);
}

void VigiaTeclas::vigia(QObject *object)
{
    object->installEventFilter(this);
    for (QObject *child : object->children())
        if (child->isWidgetType())
            vigia(child);
}

bool VigiaTeclas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ChildAdded) {
        QObject *child = static_cast<QChildEvent *>(event)->child();
        // Goes down the tree, so children the added widget already has are watched too.
        if (child->isWidgetType())
            vigia(child);
        return false;
    }
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
        return false;
    return m_tratador(static_cast<QWidget *>(watched), static_cast<QKeyEvent *>(event));
}

} // namespace wk
