#include "platform/TitleBar.h"

#include <QApplication>
#include <QFontMetrics>
#include <QWidget>

namespace wk {

int TitleBar::width(const QString &title)
{
    QFont letra = QApplication::font();
    letra.setBold(true);
    const QFontMetrics metrics(letra);
    // Title bars draw in faces up to a quarter wider than the application's;
    // the icon and each button take a square of the bar's height with the
    // spacing around it.
    return metrics.horizontalAdvance(title) * 5 / 4 + 4 * (metrics.height() + 16);
}

void TitleBar::fit(QWidget &window)
{
    const int needs = width(window.windowTitle());
    const int added = needs - window.width();
    if (added <= 0)
        return;
    for (QWidget *control : window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        control->move(control->x() + added / 2, control->y());
    window.setFixedSize(needs, window.height());
}

} // namespace wk
