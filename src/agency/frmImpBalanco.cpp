/*
 * Lets the user choose a shipowner, a ship, a period and a summary option, then reads the matching
 * documents and prints them in landscape. LeRegistos stores both the documents and the summary
 * choice, and the later steps work from these, so it has to run before them.
 */
#include "agency/frmImpBalanco.h"

#include "common/ControlosTwips.h"
#include "common/EDatas.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"

#include <QCheckBox>
#include <QLineEdit>

namespace wk {

const QString frmImpBalanco::kNome = QStringLiteral("frmImpBalanco");
const QString frmImpBalanco::kCaption = QStringLiteral("Balanço de Movimentos (Armador/Navio)");

frmImpBalanco::frmImpBalanco(QWidget *parent)
    : JanelaListagem(kNome, kCaption, parent)
{
    CriaCliente(120);
    CriaNavio(540);
    CriaPeriodo(960, 1380);
    chkImpResumo = new QCheckBox(QStringLiteral("Imprime Resumo"), this);
    chkImpResumo->setObjectName(QStringLiteral("chkImpResumo"));
    chkImpResumo->setProperty("Tag", QStringLiteral("1"));
    ControlosTwips::coloca(chkImpResumo, 1320, 1800, 2295, 315);
    CriaBotoes(120, 5895, 2265, 7350, 2760);
}

frmImpBalanco::~frmImpBalanco() = default;

// Shipowner and ship are both plain texts, so swapping them would compile and filter each by the
// other's code.
ListagemBalanco::Filtros frmImpBalanco::filtros() const
{
    return {txtCliente->text(), txtNavio->text(), edatDataInicial->Conteudo(), edatDataFinal->Conteudo()};
}

bool frmImpBalanco::LeRegistos()
{
    // Listagem and Imprime both use this copy, so they agree even if the box is clicked between
    // them.
    m_resumo = chkImpResumo->isChecked();
    m_documentos.reset();
    ErrorInfo erro;
    m_documentos = ListagemBalanco::Documentos(Orbo::connPrincipalAberta(), filtros(), &erro);
    return Lidos(m_documentos, erro);
}

std::unique_ptr<ListagemAgencia> frmImpBalanco::Listagem(cPrinter &printer)
{
    return std::make_unique<ListagemBalanco>(printer, *Orbo::connPrincipal(), windowTitle(), filtros(), m_resumo);
}

void frmImpBalanco::Imprime(cPrinter &printer)
{
    // Built with the same arguments as in Listagem; a change to one has to be made in the other.
    ListagemBalanco(printer, *Orbo::connPrincipal(), windowTitle(), filtros(), m_resumo)
        .Imprime(m_documentos.value_or(QList<ListagemBalanco::Documento>()));
}

std::optional<double> frmImpBalanco::Orientacao() const
{
    return ListagemBalanco::kPaisagem;
}

} // namespace wk
