/*
 * Sets up a fixed-size black window with one centred label, which callers reach through Image1()
 * to give it a picture.
 */
#include "agency/frmImagem.h"

#include "common/Twips.h"

#include <QLabel>
#include <QPalette>

namespace wk {

frmImagem::frmImagem(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmImagem"));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    // Without this a child widget does not paint its background, and the black palette would not
    // show.
    setAutoFillBackground(true);
    setFixedSize(Twips::toPixels(kLarguraTwips), Twips::toPixels(kAlturaTwips));

    m_image1 = new QLabel(this);
    m_image1->setObjectName(QStringLiteral("Image1"));
    m_image1->setAlignment(Qt::AlignCenter);
    // Ends at 7335 by 5295 twips, past the window's right and bottom edges.
    m_image1->setGeometry(Twips::toPixels(-120), Twips::toPixels(-120), Twips::toPixels(7455),
                          Twips::toPixels(5415));
}

} // namespace wk
