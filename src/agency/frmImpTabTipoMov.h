#pragma once

#include "agency/JanelaListagemTabela.h"

namespace wk {

// "Listagens de Tipos de Movimentos": prints the ship-ledger movement types
// (code, description, ledger and cash-box effects) in code or description
// order, to the screen preview or to the printer.
class frmImpTabTipoMov : public JanelaListagemTabela
{
    Q_OBJECT

public:
    static const QString kNome;    // "frmImpTabTipoMov"
    static const QString kCaption; // "Listagens de Tipos de Movimentos"

    explicit frmImpTabTipoMov(QWidget *parent = nullptr);
    ~frmImpTabTipoMov() override;
};

} // namespace wk
