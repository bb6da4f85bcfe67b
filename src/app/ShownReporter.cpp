/*
 * Filters the application's events until a top-level widget is first painted, then queues one line
 * naming it.
 */
#include "app/ShownReporter.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace wk {

void ShownReporter::installIfAsked()
{
    if (!qEnvironmentVariableIsSet("WK_REPORT_SHOWN") || !QCoreApplication::instance())
        return;
    QCoreApplication::instance()->installEventFilter(new ShownReporter);
}

bool ShownReporter::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_painted && event->type() == QEvent::Paint) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget->isWindow()) {
            m_painted = true;
            // Written once the window and its children are painted.
            const QByteArray name = widget->objectName().toUtf8();
            // The filter sees the paint event before the widget does, so the line waits for the
            // event loop. The lambda holds its own copy of the name.
            QTimer::singleShot(0, [name] {
                std::printf("shown %s\n", name.constData());
                // Piped output is usually buffered: a waiting reader needs the flush.
                std::fflush(stdout);
            });
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace wk
