#pragma once

#include "agency/JanelaListagem.h"
#include "agency/ListagemDiario.h"

#include <QList>

#include <optional>

namespace wk {

// "Diário de Movimentos": the journal of the ship-ledger entries of one ship
// or of all, of one movement type or of all, within an optional period,
// grouped by affectation and type with the types' summary, to the screen
// preview or to the printer. A listing window (JanelaListagem) with the
// ship, the movement type and the period; the layout is ListagemDiario.
class frmImpDiario : public JanelaListagem
{
    Q_OBJECT

public:
    static const QString kNome;    // "frmImpDiario"
    static const QString kCaption; // "Diário de Movimentos"

    explicit frmImpDiario(QWidget *parent = nullptr);
    ~frmImpDiario() override;

    // The header of the summary pages on the form's printer object (the one
    // the last print made).
    void CabResumo();

protected:
    bool LeRegistos() override;
    std::unique_ptr<ListagemAgencia> Listagem(cPrinter &printer) override;
    void Imprime(cPrinter &printer) override;

private:
    ListagemDiario::Filtros filtros() const;
    std::unique_ptr<ListagemDiario> Diario(cPrinter &printer) const;

    std::optional<QList<ListagemDiario::Movimento>> m_movimentos;
};

} // namespace wk
