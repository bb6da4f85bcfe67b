#pragma once

#include "agency/JanelaMovimentosNavio.h"

namespace wk {

// "Extracto de Contas por Navio": the statement of ship accounts of one
// ship or of all, within an optional period, to the screen preview or to
// the printer. A window of the ledger entries per ship
// (JanelaMovimentosNavio); the layout of the statement is ListagemExtracto.
class frmImpExtracto : public JanelaMovimentosNavio
{
    Q_OBJECT

public:
    static const QString kNome;    // "frmImpExtracto"
    static const QString kCaption; // "Extracto de Contas por Navio"

    explicit frmImpExtracto(QWidget *parent = nullptr);
    ~frmImpExtracto() override;

protected:
    std::unique_ptr<ListagemMovimentosNavio> ListagemNavio(cPrinter &printer,
                                                           const ListagemMovimentosNavio::Filtros &filtros) override;
};

} // namespace wk
