/*
 * Supplies the month captions and the setting name "Mes" to ComboNumerado, which does the
 * selecting, storing and painting. The default number comes from Clock, so a fixed clock fixes it
 * too.
 */
#include "common/ComboMes.h"

#include "common/Clock.h"

#include <QComboBox>

namespace wk {

namespace {

QFont boldFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

} // namespace

ComboMes::ComboMes(QWidget *parent)
    : ComboNumerado({QStringLiteral("Janeiro"), QStringLiteral("Fevereiro"), QStringLiteral("Março"),
                     QStringLiteral("Abril"), QStringLiteral("Maio"), QStringLiteral("Junho"),
                     QStringLiteral("Julho"), QStringLiteral("Agosto"), QStringLiteral("Setembro"),
                     QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro")},
                    QStringLiteral("Mes"), parent)
{
    // Goes to Combo1, which the base constructor has already created.
    setFonte(boldFont());
}

int ComboMes::NumeroDeHoje() const
{
    return Clock::today().month();
}

} // namespace wk
