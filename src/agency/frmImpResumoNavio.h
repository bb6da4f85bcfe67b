#pragma once

#include "agency/JanelaMovimentosNavio.h"

namespace wk {

// "Resumo de Documentos por Navio": the summary of documents per ship, of
// one ship or of all, within an optional period, to the screen preview or to
// the printer. A window of the ledger entries per ship
// (JanelaMovimentosNavio); the layout of the summary is ListagemResumoNavio.
class frmImpResumoNavio : public JanelaMovimentosNavio
{
    Q_OBJECT

public:
    static const QString kNome;    // "frmImpResumoNavio"
    static const QString kCaption; // "Resumo de Documentos por Navio"

    explicit frmImpResumoNavio(QWidget *parent = nullptr);
    ~frmImpResumoNavio() override;

protected:
    std::unique_ptr<ListagemMovimentosNavio> ListagemNavio(cPrinter &printer,
                                                           const ListagemMovimentosNavio::Filtros &filtros) override;
};

} // namespace wk
