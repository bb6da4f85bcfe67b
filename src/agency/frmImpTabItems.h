#pragma once

#include "agency/JanelaListagemTabela.h"

namespace wk {

// "Listagem de Conteúdos de Documentos (Itens)": prints the agency items
// (code, description) in code or description order, to the screen preview or
// to the printer.
class frmImpTabItems : public JanelaListagemTabela
{
    Q_OBJECT

public:
    static const QString kNome;    // "frmImpTabItems"
    static const QString kCaption; // "Listagem de Conteúdos de Documentos (Itens)"

    explicit frmImpTabItems(QWidget *parent = nullptr);
    ~frmImpTabItems() override;
};

} // namespace wk
