/*
 * Lets the user choose a ship, a period and an order, then reads the matching ships and prints
 * them. LeRegistos keeps its result in m_navios and Imprime prints from it, so the read has to
 * come first. The filters are taken from the controls afresh at each step.
 */
#include "agency/frmImpBalancete.h"

#include "common/ControlosTwips.h"
#include "common/EDatas.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"

#include <QLineEdit>
#include <QRadioButton>

namespace wk {

const QString frmImpBalancete::kNome = QStringLiteral("frmImpBalancete");
const QString frmImpBalancete::kCaption = QStringLiteral("Balancete de Navios");

frmImpBalancete::frmImpBalancete(QWidget *parent)
    : JanelaListagem(kNome, kCaption, parent)
{
    // The two order options side by side at the top.
    CriaOrdem(360, 180, 180, 2775, 285);
    ControlosTwips::coloca(optAlfabetica, 3360, 180, 2775, 285);
    CriaNavio(660);
    CriaPeriodo(1080, 1500);
    CriaBotoes(120, 5175, 2100, 6630, 2760);
    setRotuloNavioVazio(QString());
}

frmImpBalancete::~frmImpBalancete() = default;

// Anything but a checked optNumerica gives alphabetical order, even when neither option is set.
ListagemBalancete::Filtros frmImpBalancete::filtros() const
{
    return {txtNavio->text(), edatDataInicial->Conteudo(), edatDataFinal->Conteudo(),
            optNumerica->isChecked() ? ListagemBalancete::Ordem::Numerica : ListagemBalancete::Ordem::Alfabetica};
}

bool frmImpBalancete::LeRegistos()
{
    // Drops the previous result first, so no old list remains while the query runs.
    m_navios.reset();
    ErrorInfo erro;
    m_navios = ListagemBalancete::Navios(Orbo::connPrincipalAberta(), filtros(), &erro);
    return Lidos(m_navios, erro);
}

std::unique_ptr<ListagemAgencia> frmImpBalancete::Listagem(cPrinter &printer)
{
    return std::make_unique<ListagemBalancete>(printer, windowTitle(), filtros());
}

void frmImpBalancete::Imprime(cPrinter &printer)
{
    // If there is no result, the listing gets an empty list.
    ListagemBalancete(printer, windowTitle(), filtros())
        .Imprime(m_navios.value_or(QList<ListagemBalancete::Navio>()));
}

} // namespace wk
