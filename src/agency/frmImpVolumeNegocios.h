#pragma once

#include "agency/JanelaListagem.h"
#include "agency/ListagemVolumeNegocios.h"

#include <QList>

#include <optional>

namespace wk {

// "Volume de Negócios Anual por Navio": each ship's revenue month by month
// in one year, a page per ship, of one ship or of all, to the screen preview
// or to the printer. A listing window (JanelaListagem) with the order
// options, the ship and the year; the layout is ListagemVolumeNegocios.
class frmImpVolumeNegocios : public JanelaListagem
{
    Q_OBJECT

public:
    static const QString kNome;    // "frmImpVolumeNegocios"
    static const QString kCaption; // "Volume de Negócios Anual por Navio"

    explicit frmImpVolumeNegocios(QWidget *parent = nullptr);
    ~frmImpVolumeNegocios() override;

protected:
    bool LeRegistos() override;
    std::unique_ptr<ListagemAgencia> Listagem(cPrinter &printer) override;
    void Imprime(cPrinter &printer) override;

private:
    ListagemVolumeNegocios::Filtros filtros() const;

    std::optional<QList<ListagemVolumeNegocios::Navio>> m_navios;
};

} // namespace wk
