/*
 * Pushes an override cursor and pops it on destruction; m_set keeps the two calls paired, since an
 * extra restore would drop an outer guard's pointer.
 */
#include "platform/PointerGuard.h"

#include <QCursor>
#include <QGuiApplication>

namespace wk {

PointerGuard::PointerGuard(Qt::CursorShape shape)
    : m_set(qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr)
{
    if (m_set)
        QGuiApplication::setOverrideCursor(QCursor(shape));
}

PointerGuard::~PointerGuard()
{
    if (m_set)
        QGuiApplication::restoreOverrideCursor();
}

} // namespace wk
