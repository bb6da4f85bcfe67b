#pragma once

#include "agency/JanelaListagem.h"
#include "agency/ListagemMovimentosNavio.h"

#include <QList>

#include <optional>

namespace wk {

// The window of the listings of the ship-ledger entries per ship (the
// statement of ship accounts and the summary of documents per ship): a
// listing window (JanelaListagem) with the ship and the period, which reads
// the entries under them; each form gives the layout of its listing.
class JanelaMovimentosNavio : public JanelaListagem
{
    Q_OBJECT

public:
    ~JanelaMovimentosNavio() override;

protected:
    JanelaMovimentosNavio(const QString &nome, const QString &caption, QWidget *parent);

    // The form's listing on `printer` under `filtros`.
    virtual std::unique_ptr<ListagemMovimentosNavio> ListagemNavio(cPrinter &printer,
                                                                   const ListagemMovimentosNavio::Filtros &filtros) = 0;

    bool LeRegistos() override;
    std::unique_ptr<ListagemAgencia> Listagem(cPrinter &printer) override;
    void Imprime(cPrinter &printer) override;

private:
    ListagemMovimentosNavio::Filtros filtros() const;

    std::optional<QList<ListagemMovimentosNavio::Movimento>> m_movimentos;
};

} // namespace wk
