/*
 * Gives the ship-movements base window its name, its title and the kind of listing to build;
 * everything else is left to that base class.
 */
#include "agency/frmImpExtracto.h"

#include "agency/ListagemExtracto.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"

namespace wk {

const QString frmImpExtracto::kNome = QStringLiteral("frmImpExtracto");
const QString frmImpExtracto::kCaption = QStringLiteral("Extracto de Contas por Navio");

frmImpExtracto::frmImpExtracto(QWidget *parent)
    : JanelaMovimentosNavio(kNome, kCaption, parent)
{
}

frmImpExtracto::~frmImpExtracto() = default;

// The filters come from the caller, so no control is read here, and the caller owns the listing
// returned.
std::unique_ptr<ListagemMovimentosNavio> frmImpExtracto::ListagemNavio(cPrinter &printer,
                                                                       const ListagemMovimentosNavio::Filtros &filtros)
{
    return std::make_unique<ListagemExtracto>(printer, *Orbo::connPrincipal(), windowTitle(), filtros);
}

} // namespace wk
