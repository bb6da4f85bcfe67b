#pragma once

#include "agency/ListagemMovimentosNavio.h"

namespace wk {

// The summary of documents per ship: the ship-ledger entries of each ship
// (ListagemMovimentosNavio) with their date, type, number, effect code
// (Afecta), note and amount in one column as stored, whatever the effect;
// no balance on the lines, the ship's net only on its carried-forward and
// total lines. The ship's name and address are printed whole. The window
// frmImpResumoNavio keeps the filters.
class ListagemResumoNavio : public ListagemMovimentosNavio
{
public:
    ListagemResumoNavio(cPrinter &printer, Connection &conn, const QString &titulo, const Filtros &filtros);

protected:
    void Colunas() override;
    void Linha(const Movimento &movimento, int y, Money liquido) override;
    std::optional<double> LarguraNavio() const override;
};

} // namespace wk
