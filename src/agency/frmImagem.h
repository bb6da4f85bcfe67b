#pragma once

#include <QWidget>

class QLabel;

namespace wk {

// The main window's background picture: a borderless child window with a
// black background, 7305 x 5250 twips, holding one picture `Image1` of
// 7455 x 5415 twips placed at -120, -120 (slightly larger than the window).
// The main window keeps it centred and behind the working forms; dialogs send
// it behind the other windows when they lose the activation
// (BackgroundPicture).
class frmImagem : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLarguraTwips = 7305;
    static constexpr int kAlturaTwips = 5250;

    explicit frmImagem(QWidget *parent = nullptr);

    QLabel *Image1() const { return m_image1; }

private:
    QLabel *m_image1 = nullptr;
};

} // namespace wk
