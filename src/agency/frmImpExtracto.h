#pragma once

#include "agency/JanelaListagem.h"
#include "agency/ListagemExtracto.h"

#include <QList>

#include <optional>

namespace wk {

// "Extracto de Contas por Navio": the statement of ship accounts of one
// ship or of all, within an optional period, to the screen preview or to
// the printer. A listing window (JanelaListagem) with the ship and the
// period; the layout of the statement is ListagemExtracto.
class frmImpExtracto : public JanelaListagem
{
    Q_OBJECT

public:
    static const QString kNome;    // "frmImpExtracto"
    static const QString kCaption; // "Extracto de Contas por Navio"

    explicit frmImpExtracto(QWidget *parent = nullptr);
    ~frmImpExtracto() override;

protected:
    bool LeRegistos() override;
    std::unique_ptr<ListagemAgencia> Listagem(cPrinter &printer) override;
    void Imprime(cPrinter &printer) override;

private:
    ListagemExtracto::Filtros filtros() const;

    std::optional<QList<ListagemExtracto::Movimento>> m_movimentos;
};

} // namespace wk
