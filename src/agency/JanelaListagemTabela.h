#pragma once

#include "agency/JanelaListagem.h"
#include "agency/ListagemTabela.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace wk {

// The window of a code-table listing: a listing window (JanelaListagem)
// with the two order options side by side and nothing else to filter; the
// layout is ListagemTabela. frmImpTabItems and frmImpTabTipoMov name it and
// say which table it lists.
class JanelaListagemTabela : public JanelaListagem
{
    Q_OBJECT

public:
    ~JanelaListagemTabela() override;

protected:
    JanelaListagemTabela(const QString &nome, const QString &caption, ListagemTabela::Tabela tabela,
                         QWidget *parent);

    bool LeRegistos() override;
    std::unique_ptr<ListagemAgencia> Listagem(cPrinter &printer) override;
    void Imprime(cPrinter &printer) override;

private:
    ListagemTabela::Ordem ordem() const;

    ListagemTabela::Tabela m_tabela;
    std::optional<QList<QStringList>> m_linhas;
};

} // namespace wk
