/*
 * A code-table listing works in two steps that share m_linhas: LeRegistos reads the rows in the
 * order the option buttons give, and Imprime lays out those kept rows without reading again.
 */
#include "agency/JanelaListagemTabela.h"

#include "common/ControlosTwips.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"

#include <QRadioButton>

namespace wk {

JanelaListagemTabela::JanelaListagemTabela(const QString &nome, const QString &caption,
                                           ListagemTabela::Tabela tabela, QWidget *parent)
    : JanelaListagem(nome, caption, parent)
    , m_tabela(tabela)
{
    CriaOrdem(240, 240, 240, 2295, 285);
    ControlosTwips::coloca(optAlfabetica, 2640, 240, 2295, 285);
    CriaBotoes(120, 3615, 840, 5070, 1335);
}

JanelaListagemTabela::~JanelaListagemTabela() = default;

ListagemTabela::Ordem JanelaListagemTabela::ordem() const
{
    return optNumerica->isChecked() ? ListagemTabela::Ordem::Numerica : ListagemTabela::Ordem::Alfabetica;
}

bool JanelaListagemTabela::LeRegistos()
{
    // Dropped first, so that a read that fails or throws leaves no rows of an earlier one for
    // Imprime.
    m_linhas.reset();
    ErrorInfo erro;
    m_linhas = ListagemTabela::Linhas(Orbo::connPrincipalAberta(), m_tabela, ordem(), &erro);
    return Lidos(m_linhas, erro);
}

std::unique_ptr<ListagemAgencia> JanelaListagemTabela::Listagem(cPrinter &printer)
{
    return std::make_unique<ListagemTabela>(printer, windowTitle(), m_tabela, ordem());
}

void JanelaListagemTabela::Imprime(cPrinter &printer)
{
    // With no rows kept, the layout gets an empty list.
    ListagemTabela(printer, windowTitle(), m_tabela, ordem()).Imprime(m_linhas.value_or(QList<QStringList>()));
}

} // namespace wk
