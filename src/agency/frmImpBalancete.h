#pragma once

#include "agency/JanelaListagem.h"
#include "agency/ListagemBalancete.h"

#include <QList>

#include <optional>

namespace wk {

// "Balancete de Navios": the trial balance of one ship or of all, by code
// or by name, for a period, to the screen preview or to the printer. A
// listing window (JanelaListagem) with the two order options side by side,
// the ship (its label empty once an empty box is left) and the period; the
// layout of the listing is ListagemBalancete.
class frmImpBalancete : public JanelaListagem
{
    Q_OBJECT

public:
    static const QString kNome;    // "frmImpBalancete"
    static const QString kCaption; // "Balancete de Navios"

    explicit frmImpBalancete(QWidget *parent = nullptr);
    ~frmImpBalancete() override;

protected:
    bool LeRegistos() override;
    std::unique_ptr<ListagemAgencia> Listagem(cPrinter &printer) override;
    void Imprime(cPrinter &printer) override;

private:
    ListagemBalancete::Filtros filtros() const;

    std::optional<QList<ListagemBalancete::Navio>> m_navios;
};

} // namespace wk
