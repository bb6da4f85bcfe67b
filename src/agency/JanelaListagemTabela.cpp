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
    const std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    m_linhas.reset();
    if (conn)
        m_linhas = ListagemTabela::Linhas(*conn, m_tabela, ordem());
    return m_linhas && !m_linhas->isEmpty();
}

std::unique_ptr<ListagemAgencia> JanelaListagemTabela::Listagem(cPrinter &printer)
{
    return std::make_unique<ListagemTabela>(printer, windowTitle(), m_tabela, ordem());
}

void JanelaListagemTabela::Imprime(cPrinter &printer)
{
    ListagemTabela(printer, windowTitle(), m_tabela, ordem()).Imprime(m_linhas.value_or(QList<QStringList>()));
}

} // namespace wk
