#pragma once

#include <QString>

class QWidget;

namespace wk {

// What a window's title bar takes to show the window's title whole, and the
// widening of a window of fixed size that is narrower than that.
class TitleBar
{
public:
    // The width a title bar takes to show `title` whole: the title in the
    // application's font in bold (title bars draw it so, in a face of their
    // own that the application's font stands in for) and, beside it, the
    // bar's icon and its three buttons.
    static int width(const QString &title);

    // Widens `window`, of a fixed size, to the width its title bar needs for
    // its title, when it is narrower: its controls move right by half the
    // width added, so that they stay in the middle of the window.
    static void fit(QWidget &window);
};

} // namespace wk
