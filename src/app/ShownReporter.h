#pragma once

#include <QObject>

namespace wk {

// For timing the start from outside (startup_bench): when the environment
// variable WK_REPORT_SHOWN is set, writes "shown <object name>" to the
// standard output once the first window shown has been painted, and nothing
// after it. Without the variable it is not installed.
class ShownReporter : public QObject
{
public:
    // Installs the reporter on the application when the variable is set.
    static void installIfAsked();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_painted = false;
};

} // namespace wk
