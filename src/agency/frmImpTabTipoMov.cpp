/*
 * Sets up the shared table-listing window for the movement types; the base class gets everything
 * through its constructor arguments.
 */
#include "agency/frmImpTabTipoMov.h"

namespace wk {

const QString frmImpTabTipoMov::kNome = QStringLiteral("frmImpTabTipoMov");
const QString frmImpTabTipoMov::kCaption = QStringLiteral("Listagens de Tipos de Movimentos");

frmImpTabTipoMov::frmImpTabTipoMov(QWidget *parent)
    : JanelaListagemTabela(kNome, kCaption, ListagemTabela::Tabela::TiposMovimento, parent)
{
}

frmImpTabTipoMov::~frmImpTabTipoMov() = default;

} // namespace wk
