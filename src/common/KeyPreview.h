#pragma once

#include <QObject>

class QWidget;

namespace wk {

// A form's key preview: every key press in the form's controls first passes
// through EDiv::ControlEnter with the tag of the control (its dynamic property
// "Tag"), so that Enter and Escape move between controls tagged "1", an
// apostrophe becomes a grave accent and spacing accents are dropped.
//
//     new KeyPreview(this);          // in the form's constructor
//     txtCodigo->setProperty("Tag", "1");
class KeyPreview : public QObject
{
    Q_OBJECT
public:
    // Watches `form` and every control placed in it, now or later.
    explicit KeyPreview(QWidget *form);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QObject *object);
};

} // namespace wk
