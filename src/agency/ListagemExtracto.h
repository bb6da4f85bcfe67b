#pragma once

#include "agency/ListagemMovimentosNavio.h"

namespace wk {

// The statement of ship accounts: the ship-ledger entries of each ship
// (ListagemMovimentosNavio) with their date, type, number, description, the
// amount as revenue ("R", column 150) or expense (anything else, column
// 170) and the ship's running balance after the entry (column 190); the
// ship's name and address are cut to 90 mm. The window frmImpExtracto keeps
// the filters.
class ListagemExtracto : public ListagemMovimentosNavio
{
public:
    ListagemExtracto(cPrinter &printer, Connection &conn, const QString &titulo, const Filtros &filtros);

protected:
    void Colunas() override;
    void Linha(const Movimento &movimento, int y, Money saldo) override;
    std::optional<double> LarguraNavio() const override;
};

} // namespace wk
