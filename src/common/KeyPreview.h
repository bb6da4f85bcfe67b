#pragma once

#include <QObject>
#include <QPointer>

class QAbstractButton;
class QKeyEvent;
class QWidget;

namespace wk {

class VigiaTeclas;

// A form's key preview: every key press in the form's controls first passes
// through EDiv::ControlEnter with the tag of the control (its dynamic property
// "Tag"), so that Enter and Escape move between controls tagged "1", an
// apostrophe becomes a grave accent and spacing accents are dropped.
//
// Two keys are taken before the filter, as buttons take them on the desktop:
// Enter on a focused button presses that button, and Escape anywhere in the
// form presses the form's cancel button when it has one.
//
//     auto *preview = new KeyPreview(this);   // in the form's constructor
//     preview->setCancelButton(cmdCancel);
//     txtCodigo->setProperty("Tag", "1");
class KeyPreview : public QObject
{
    Q_OBJECT
public:
    // Watches `form` and every control placed in it, now or later.
    explicit KeyPreview(QWidget *form);

    // The button that Escape presses (none by default).
    void setCancelButton(QAbstractButton *button);

private:
    bool tecla(QWidget *watched, QKeyEvent *key);

    VigiaTeclas *m_vigia = nullptr;
    QPointer<QAbstractButton> m_cancel;
};

} // namespace wk
