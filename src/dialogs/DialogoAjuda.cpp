/*
 * Handles activation changes and the Escape key for the dialogs derived from it.
 */
#include "dialogs/DialogoAjuda.h"

#include "common/BackgroundPicture.h"

#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace wk {

DialogoAjuda::DialogoAjuda(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
}

void DialogoAjuda::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (!isActiveWindow()) {
        BackgroundPicture::sendToBack();
        return;
    }
    // Form_Activate waits for the event loop, by which time the dialog may be destroyed, hidden or
    // inactive again.
    QPointer<DialogoAjuda> guarda(this);
    QTimer::singleShot(0, this, [guarda] {
        if (guarda && guarda->isVisible() && guarda->isActiveWindow())
            guarda->Form_Activate();
    });
}

void DialogoAjuda::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Accepted here so that QDialog, which rejects on Escape, never receives it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace wk
