#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace wk {

// The program's loaded forms: its windows and the child forms of the main
// window's document area, each known by its object name (the form's name).
// A form stays loaded until it is unloaded: hidden forms count, unloaded ones
// never do, even before Qt has deleted them.
class LoadedForms
{
public:
    // Every loaded form with a name: the windows, each followed by the child
    // forms of its document area in their creation order.
    static QList<QWidget *> all();
    // The first loaded form whose name equals `name` trimmed, in any case.
    static QWidget *find(const QString &name);
    static bool isLoaded(const QString &name) { return find(name) != nullptr; }
    // Closes the form (its close handler may refuse) and, when it closed,
    // drops it: it counts as unloaded at once and is deleted later. Returns
    // whether it was unloaded.
    static bool unload(QWidget *form);
};

} // namespace wk
