/*
 * LeRegistos reads the entries under the ship and period on screen into m_movimentos, and Imprime
 * hands the kept entries to the layout that the derived form's ListagemNavio makes.
 */
#include "agency/JanelaMovimentosNavio.h"

#include "common/EDatas.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"

#include <QLineEdit>

namespace wk {

JanelaMovimentosNavio::JanelaMovimentosNavio(const QString &nome, const QString &caption, QWidget *parent)
    : JanelaListagem(nome, caption, parent)
{
    CriaNavio(120);
    CriaPeriodo(540, 960);
    CriaBotoes(120, 5175, 1440, 6630, 1935);
}

JanelaMovimentosNavio::~JanelaMovimentosNavio() = default;

ListagemMovimentosNavio::Filtros JanelaMovimentosNavio::filtros() const
{
    return {txtNavio->text(), edatDataInicial->Conteudo(), edatDataFinal->Conteudo()};
}

bool JanelaMovimentosNavio::LeRegistos()
{
    // A failed read must not leave the entries of an earlier ship or period to be printed.
    m_movimentos.reset();
    ErrorInfo erro;
    m_movimentos = ListagemMovimentosNavio::Movimentos(Orbo::connPrincipalAberta(), filtros(), &erro);
    return Lidos(m_movimentos, erro);
}

std::unique_ptr<ListagemAgencia> JanelaMovimentosNavio::Listagem(cPrinter &printer)
{
    return ListagemNavio(printer, filtros());
}

void JanelaMovimentosNavio::Imprime(cPrinter &printer)
{
    // value_or copies the list, so the entries stay kept for a further printing.
    ListagemNavio(printer, filtros())->Imprime(m_movimentos.value_or(QList<ListagemMovimentosNavio::Movimento>()));
}

} // namespace wk
