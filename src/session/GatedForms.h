#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace wk {

// The working forms that the main window's menu entries open through the
// access gate, in the order in which the registration of access rights reads
// them: name, the caption that goes into their keys, and how each is made.
//
// Each form's own area installs its factory with setFactory. Until it does,
// create() makes a stand-in: a plain hidden QWidget with the form's name and
// caption and the form's command buttons (the restricted buttons listed here,
// plus "&Fechar"), so that the rows registered for it are the form's rows.
class GatedForms
{
public:
    using Factory = std::function<QWidget *()>;

    struct Entry
    {
        QString name;
        QString caption;
        QStringList buttons; // the restricted buttons, in the form's order
    };

    // The 19 gated forms, in registration order.
    static const QList<Entry> &all();
    // The entry of a form name (compared in any case); nullptr when unknown.
    static const Entry *find(const QString &name);

    // Installs (or, with an empty factory, removes) the form's own factory.
    static void setFactory(const QString &name, Factory factory);
    // A new, hidden instance of the form (top-level, no parent); the caller
    // owns it. nullptr for a name that is not in the list.
    static QWidget *create(const QString &name);
    // The stand-in of an entry.
    static QWidget *createStandIn(const Entry &entry);
    // The caption a stand-in gives a command button.
    static QString buttonCaption(const QString &controlName);
};

} // namespace wk
