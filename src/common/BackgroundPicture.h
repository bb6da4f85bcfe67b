#pragma once

class QWidget;

namespace wk {

// The main window's background picture (frmImagem). Dialogs send it behind
// the other windows when they lose the activation; until the main window
// registers its picture there is none and nothing happens.
class BackgroundPicture
{
public:
    static void set(QWidget *picture);
    static QWidget *get();
    static void sendToBack();
};

} // namespace wk
