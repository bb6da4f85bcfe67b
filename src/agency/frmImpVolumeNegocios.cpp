/*
 * Turns the ship, year and order controls into one set of filters, reads the ships with it into
 * m_navios and prints from there. LeRegistos has to come before Imprime, which does no reading of
 * its own.
 */
#include "agency/frmImpVolumeNegocios.h"

#include "common/ControlosTwips.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"

#include <QLineEdit>
#include <QRadioButton>

namespace wk {

const QString frmImpVolumeNegocios::kNome = QStringLiteral("frmImpVolumeNegocios");
const QString frmImpVolumeNegocios::kCaption = QStringLiteral("Volume de Negócios Anual por Navio");

frmImpVolumeNegocios::frmImpVolumeNegocios(QWidget *parent)
    : JanelaListagem(kNome, kCaption, parent)
{
    // The two order options side by side at the top.
    CriaOrdem(360, 120, 120, 2535, 285);
    // At 3360 this option starts clear of the first, which ends at 360 + 2535 = 2895.
    ControlosTwips::coloca(optAlfabetica, 3360, 120, 2535, 285);
    CriaNavio(600);
    CriaAno(1020);
    CriaBotoes(120, 5175, 1905, 6630, 2400);
}

frmImpVolumeNegocios::~frmImpVolumeNegocios() = default;

ListagemVolumeNegocios::Filtros frmImpVolumeNegocios::filtros() const
{
    // Filled by position: ship, year, order.
    return {txtNavio->text(), txtAno->text(),
            optNumerica->isChecked() ? ListagemVolumeNegocios::Ordem::Numerica
                                     : ListagemVolumeNegocios::Ordem::Alfabetica};
}

bool frmImpVolumeNegocios::LeRegistos()
{
    // Drops the previous ships before the new read.
    m_navios.reset();
    ErrorInfo erro;
    m_navios = ListagemVolumeNegocios::Navios(Orbo::connPrincipalAberta(), filtros(), &erro);
    return Lidos(m_navios, erro);
}

std::unique_ptr<ListagemAgencia> frmImpVolumeNegocios::Listagem(cPrinter &printer)
{
    return std::make_unique<ListagemVolumeNegocios>(printer, windowTitle(), filtros().ordem);
}

void frmImpVolumeNegocios::Imprime(cPrinter &printer)
{
    // An empty optional prints as an empty list.
    ListagemVolumeNegocios(printer, windowTitle(), filtros().ordem)
        .Imprime(m_navios.value_or(QList<ListagemVolumeNegocios::Navio>()));
}

} // namespace wk
