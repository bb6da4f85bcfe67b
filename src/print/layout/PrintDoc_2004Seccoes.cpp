// PrintDoc_2004: the four sections of a layout.
#include "print/layout/PrintDoc_2004.h"

#include "print/cPrinter.h"

namespace wk {

void PrintDoc_2004::ImprimeCabecalho(cPrinter &prt, QString &Cambio)
{
    Q_UNUSED(prt) Q_UNUSED(Cambio)
}

qint32 PrintDoc_2004::ImprimeLinhasA(cPrinter &prt, QString &Cambio)
{
    Q_UNUSED(prt) Q_UNUSED(Cambio)
    return 0;
}

void PrintDoc_2004::ImprimeLinhasB(cPrinter &prt, QString &Cambio)
{
    Q_UNUSED(prt) Q_UNUSED(Cambio)
}

void PrintDoc_2004::ImprimeRodape(cPrinter &prt, QString &Cambio, qint32 &deslocamento)
{
    Q_UNUSED(prt) Q_UNUSED(Cambio) Q_UNUSED(deslocamento)
}

} // namespace wk
