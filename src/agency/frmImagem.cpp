#include "agency/frmImagem.h"

namespace wk {

frmImagem::frmImagem(QWidget *parent)
    : QLabel(parent)
{
    setObjectName(QStringLiteral("frmImagem"));
    setAlignment(Qt::AlignCenter);
}

} // namespace wk
