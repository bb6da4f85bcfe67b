/*
 * Finds the program's forms by walking Qt's top-level windows and their document areas afresh on
 * each call, so no separate list has to be kept in step. Unloading marks a form with a dynamic
 * property, which the walk then skips.
 */
#include "common/LoadedForms.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>

namespace wk {

namespace {

constexpr char kUnloadedProperty[] = "wkUnloaded";

bool counts(const QWidget *widget)
{
    return widget && !widget->objectName().isEmpty() && !widget->property(kUnloadedProperty).toBool();
}

} // namespace

QList<QWidget *> LoadedForms::all()
{
    QList<QWidget *> forms;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (counts(window))
            forms.append(window);
        for (QMdiArea *area : window->findChildren<QMdiArea *>())
            for (QMdiSubWindow *sub : area->subWindowList(QMdiArea::CreationOrder))
                if (counts(sub->widget()))
                    forms.append(sub->widget());
    }
    return forms;
}

QWidget *LoadedForms::find(const QString &name)
{
    const QString wanted = name.trimmed();
    for (QWidget *form : all())
        if (form->objectName().compare(wanted, Qt::CaseInsensitive) == 0)
            return form;
    return nullptr;
}

bool LoadedForms::unload(QWidget *form)
{
    if (!counts(form))
        return false;
    // Closing can run handlers that delete the form; the guard then turns null and the form is not
    // touched again.
    QPointer<QWidget> guard(form);
    // A child form closes through its document-area frame.
    QWidget *frame = form;
    if (auto *sub = qobject_cast<QMdiSubWindow *>(form->parentWidget()))
        frame = sub;
    if (!frame->close())
        return false;
    if (!guard)
        return true;
    // deleteLater leaves the object alive until the event loop runs, so without this mark all()
    // could still return it.
    form->setProperty(kUnloadedProperty, true);
    if (frame != form)
        frame->deleteLater();
    else
        form->deleteLater();
    return true;
}

} // namespace wk
