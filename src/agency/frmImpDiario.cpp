/*
 * Lets the user choose a ship, a movement type and a period, then reads the matching entries and
 * prints them as a journal. LeRegistos leaves the entries in m_movimentos for Imprime. The listing
 * objects all come from Diario, so they are built alike.
 */
#include "agency/frmImpDiario.h"

#include "common/EDatas.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"

#include <QLabel>
#include <QLineEdit>

namespace wk {

const QString frmImpDiario::kNome = QStringLiteral("frmImpDiario");
const QString frmImpDiario::kCaption = QStringLiteral("Diário de Movimentos");

frmImpDiario::frmImpDiario(QWidget *parent)
    : JanelaListagem(kNome, kCaption, parent)
{
    CriaNavio(120);
    CriaTipo(540);
    CriaPeriodo(960, 1380);
    CriaBotoes(120, 5175, 1920, 6630, 2415);
}

frmImpDiario::~frmImpDiario() = default;

ListagemDiario::Filtros frmImpDiario::filtros() const
{
    return {txtNavio->text(), txtTipo->text(), edatDataInicial->Conteudo(), edatDataFinal->Conteudo()};
}

// Passes the description labels along with the codes, as they stand at the time of the call.
std::unique_ptr<ListagemDiario> frmImpDiario::Diario(cPrinter &printer) const
{
    return std::make_unique<ListagemDiario>(printer, *Orbo::connPrincipal(), windowTitle(), filtros(),
                                            lblNavio->text(), lblTipo->text());
}

bool frmImpDiario::LeRegistos()
{
    m_movimentos.reset();
    ErrorInfo erro;
    m_movimentos = ListagemDiario::Movimentos(Orbo::connPrincipalAberta(), filtros(), &erro);
    return Lidos(m_movimentos, erro);
}

std::unique_ptr<ListagemAgencia> frmImpDiario::Listagem(cPrinter &printer)
{
    return Diario(printer);
}

void frmImpDiario::Imprime(cPrinter &printer)
{
    Diario(printer)->Imprime(m_movimentos.value_or(QList<ListagemDiario::Movimento>()));
}

// Does nothing while the form has no printer object. The listing is built anew, so it uses the
// current filters, not those of the last print.
void frmImpDiario::CabResumo()
{
    if (printer())
        Diario(*printer())->CabResumo();
}

} // namespace wk
