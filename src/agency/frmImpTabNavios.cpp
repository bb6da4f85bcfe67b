/*
 * Reads the ships in the chosen order, keeps them in m_navios and prints from that copy, so
 * LeRegistos has to run before Imprime.
 */
#include "agency/frmImpTabNavios.h"

#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "print/cPrinter.h"

#include <QRadioButton>

namespace wk {

frmImpTabNavios::frmImpTabNavios(QWidget *parent)
    : JanelaListagem(QStringLiteral("frmImpTabNavios"), QStringLiteral("Listagens de Navios"), parent)
{
    CriaOrdem(360, 240, 600, 2775, 285);
    CriaBotoes(120, 2520, 1200, 3975, 1695);
}

frmImpTabNavios::~frmImpTabNavios() = default;

ListagemNavios::Ordem frmImpTabNavios::ordem() const
{
    return optNumerica->isChecked() ? ListagemNavios::Ordem::Numerica : ListagemNavios::Ordem::Alfabetica;
}

bool frmImpTabNavios::LeRegistos()
{
    // The earlier result goes first, so a new read never starts with old ships still held.
    m_navios.reset();
    ErrorInfo erro;
    m_navios = ListagemNavios::Navios(Orbo::connPrincipalAberta(), ordem(), &erro);
    return Lidos(m_navios, erro);
}

std::unique_ptr<ListagemAgencia> frmImpTabNavios::Listagem(cPrinter &printer)
{
    return std::make_unique<ListagemNavios>(printer, windowTitle(), ordem());
}

void frmImpTabNavios::Imprime(cPrinter &printer)
{
    // With nothing read, value_or passes an empty list instead of failing on an empty optional.
    ListagemNavios(printer, windowTitle(), ordem()).Imprime(m_navios.value_or(QList<ListagemNavios::Navio>()));
}

} // namespace wk
