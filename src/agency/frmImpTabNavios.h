#pragma once

#include "agency/JanelaListagem.h"
#include "agency/ListagemNavios.h"

#include <QList>

#include <optional>

namespace wk {

// "Listagens de Navios": prints the ship table (code, name, shipowner) in
// code or name order, to the screen preview or to the printer. A listing
// window (JanelaListagem) with the two order options; the layout of the
// listing is ListagemNavios.
class frmImpTabNavios : public JanelaListagem
{
    Q_OBJECT

public:
    explicit frmImpTabNavios(QWidget *parent = nullptr);
    ~frmImpTabNavios() override;

protected:
    bool LeRegistos() override;
    std::unique_ptr<ListagemAgencia> Listagem(cPrinter &printer) override;
    void Imprime(cPrinter &printer) override;

private:
    ListagemNavios::Ordem ordem() const;

    std::optional<QList<ListagemNavios::Navio>> m_navios;
};

} // namespace wk
