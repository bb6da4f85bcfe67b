/*
 * Gives ComboNumerado the weekday captions, starting at Sunday, and the setting name "Dia".
 */
#include "common/ComboSem.h"

#include "common/Clock.h"

namespace wk {

ComboSem::ComboSem(QWidget *parent)
    : ComboNumerado({QStringLiteral("Domingo"), QStringLiteral("Segunda-Feira"), QStringLiteral("Terça-Feira"),
                     QStringLiteral("Quarta-Feira"), QStringLiteral("Quinta-Feira"), QStringLiteral("Sexta-Feira"),
                     QStringLiteral("Sábado")},
                    QStringLiteral("Dia"), parent)
{
}

// Sunday gives 7 % 7 + 1 = 1, Monday 1 % 7 + 1 = 2 and Saturday 6 % 7 + 1 = 7, matching the
// caption order.
int ComboSem::NumeroDeHoje() const
{
    // Monday is 1 to Sunday 7; here Sunday is 1.
    return Clock::today().dayOfWeek() % 7 + 1;
}

} // namespace wk
