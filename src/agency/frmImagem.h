#pragma once

#include <QLabel>

namespace wk {

// The main window's background picture: a borderless child holding one
// picture. Dialogs send it behind the other windows (BackgroundPicture).
class frmImagem : public QLabel
{
    Q_OBJECT

public:
    explicit frmImagem(QWidget *parent = nullptr);
};

} // namespace wk
