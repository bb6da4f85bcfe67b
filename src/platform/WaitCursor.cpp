/*
 * Pushes the wait pointer on Qt's override stack and pops it at destruction.
 */
#include "platform/WaitCursor.h"

#include <QApplication>
#include <QCursor>

namespace wk {

WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

} // namespace wk
