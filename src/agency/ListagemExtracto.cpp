/*
 * Supplies what the shared print loop of ship-ledger entries asks of a listing: the headings, the
 * line for an entry and the width for the ship's block. Headings and lines use the same column
 * positions, so a column moves in both or in neither.
 */
#include "agency/ListagemExtracto.h"

#include "common/EDiv.h"
#include "print/cPrinter.h"

namespace wk {

ListagemExtracto::ListagemExtracto(cPrinter &printer, Connection &conn, const QString &titulo,
                                   const Filtros &filtros)
    : ListagemMovimentosNavio(printer, conn, titulo, filtros)
{
}

void ListagemExtracto::Colunas()
{
    m_printer.L(QStringLiteral("Data"), 56, 10);
    m_printer.L(QStringLiteral("Tipo"), 56, 28);
    m_printer.L(QStringLiteral("Número"), 56, 38);
    m_printer.L(QStringLiteral("Descritivo"), 56, 54);
    m_printer.r(QStringLiteral("V.Receitas"), 56, 150);
    m_printer.r(QStringLiteral("V.Despesas"), 56, 170);
    m_printer.r(QStringLiteral("Saldo"), 56, 190);
}

// The balance arrives with this entry already counted, because Imprime updates it before the call.
void ListagemExtracto::Linha(const Movimento &movimento, int y, Money saldo)
{
    m_printer.L(EDiv::GData(movimento.Data), y, 10);
    m_printer.L(movimento.Tipo, y, 28);
    m_printer.L(movimento.Numero, y, 38);
    // From 54 a width of 75 reaches 129, short of the revenue column at 150.
    m_printer.L(movimento.Observa, y, 54, 75);
    m_printer.r(Montante(movimento.Total), y, Receita(movimento) ? 150 : 170);
    m_printer.r(Montante(saldo), y, 190);
}

std::optional<double> ListagemExtracto::LarguraNavio() const
{
    return 90;
}

} // namespace wk
