/*
 * Plugs the per-ship summary into the shared ledger-entries window: the constructor passes on the
 * identity, and the one override hands back the listing to run.
 */
#include "agency/frmImpResumoNavio.h"

#include "agency/ListagemResumoNavio.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"

namespace wk {

const QString frmImpResumoNavio::kNome = QStringLiteral("frmImpResumoNavio");
const QString frmImpResumoNavio::kCaption = QStringLiteral("Resumo de Documentos por Navio");

frmImpResumoNavio::frmImpResumoNavio(QWidget *parent)
    : JanelaMovimentosNavio(kNome, kCaption, parent)
{
}

frmImpResumoNavio::~frmImpResumoNavio() = default;

std::unique_ptr<ListagemMovimentosNavio>
frmImpResumoNavio::ListagemNavio(cPrinter &printer, const ListagemMovimentosNavio::Filtros &filtros)
{
    // connPrincipal() is dereferenced, so it has to return a connection.
    return std::make_unique<ListagemResumoNavio>(printer, *Orbo::connPrincipal(), windowTitle(), filtros);
}

} // namespace wk
