#pragma once

#include <QDialog>

namespace wk {

// The modal helper dialogs a form opens for one of its lines (references,
// another unit, location, area and volume, sub-clients): deactivating one
// sends the main window's background picture behind the other windows, and
// Escape moves between the tagged controls (the key preview) and never
// closes it. A dialog that checks its fields whenever it becomes the active
// window does so in Form_Activate, run once the activation has been
// delivered and only while it is still active and shown.
class DialogoAjuda : public QDialog
{
    Q_OBJECT

public:
    explicit DialogoAjuda(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::Dialog);

protected:
    virtual void Form_Activate() {}

    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

} // namespace wk
