#pragma once

#include "agency/JanelaListagem.h"
#include "agency/ListagemBalanco.h"

#include <QList>

#include <optional>

class QCheckBox;

namespace wk {

// "Balanço de Movimentos (Armador/Navio)": the agency documents of a period
// by shipowner and ship with their revenue, expense and balance, or with
// "Imprime Resumo" one balance line per ship, on landscape pages to the
// screen preview or to the printer. A listing window (JanelaListagem) with
// the shipowner, the ship, the period and the summary box; the layout is
// ListagemBalanco.
class frmImpBalanco : public JanelaListagem
{
    Q_OBJECT

public:
    static const QString kNome;    // "frmImpBalanco"
    static const QString kCaption; // "Balanço de Movimentos (Armador/Navio)"

    explicit frmImpBalanco(QWidget *parent = nullptr);
    ~frmImpBalanco() override;

    QCheckBox *chkImpResumo = nullptr;

protected:
    bool LeRegistos() override;
    std::unique_ptr<ListagemAgencia> Listagem(cPrinter &printer) override;
    void Imprime(cPrinter &printer) override;
    std::optional<double> Orientacao() const override;

private:
    ListagemBalanco::Filtros filtros() const;

    std::optional<QList<ListagemBalanco::Documento>> m_documentos;
    // The summary box as it was when the print started.
    bool m_resumo = false;
};

} // namespace wk
