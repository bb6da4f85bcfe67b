/*
 * Fills in the shared print loop of ship-ledger entries with a layout that has a single amount
 * column and shows the effect code as text.
 */
#include "agency/ListagemResumoNavio.h"

#include "common/EDiv.h"
#include "print/cPrinter.h"

namespace wk {

ListagemResumoNavio::ListagemResumoNavio(cPrinter &printer, Connection &conn, const QString &titulo,
                                         const Filtros &filtros)
    : ListagemMovimentosNavio(printer, conn, titulo, filtros)
{
}

void ListagemResumoNavio::Colunas()
{
    m_printer.L(QStringLiteral("Data"), 56, 10);
    m_printer.L(QStringLiteral("Tipo"), 56, 28);
    m_printer.L(QStringLiteral("Número"), 56, 38);
    m_printer.L(QStringLiteral("Af"), 56, 54);
    m_printer.L(QStringLiteral("Descritivo"), 56, 60);
    m_printer.r(QStringLiteral("Valor"), 56, 190);
}

// The running net is left unnamed because these lines do not show it; Imprime still keeps it for
// its own lines.
void ListagemResumoNavio::Linha(const Movimento &movimento, int y, Money)
{
    m_printer.L(EDiv::GData(movimento.Data), y, 10);
    m_printer.L(movimento.Tipo, y, 28);
    m_printer.L(movimento.Numero, y, 38);
    m_printer.L(movimento.Afecta, y, 54);
    // The note may run from 60 to 160, which leaves 30 before the amount's column at 190.
    m_printer.L(movimento.Observa, y, 60, 100);
    m_printer.r(Montante(movimento.Total), y, 190);
}

std::optional<double> ListagemResumoNavio::LarguraNavio() const
{
    // No width at all, as opposed to a width of 0, is what tells BlocoNavio not to cut the texts.
    return std::nullopt;
}

} // namespace wk
