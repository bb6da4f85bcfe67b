/*
 * Sets up the shared table-listing window for the items table; the base class gets everything
 * through its constructor arguments.
 */
#include "agency/frmImpTabItems.h"

namespace wk {

const QString frmImpTabItems::kNome = QStringLiteral("frmImpTabItems");
const QString frmImpTabItems::kCaption = QStringLiteral("Listagem de Conteúdos de Documentos (Itens)");

frmImpTabItems::frmImpTabItems(QWidget *parent)
    : JanelaListagemTabela(kNome, kCaption, ListagemTabela::Tabela::Itens, parent)
{
}

frmImpTabItems::~frmImpTabItems() = default;

} // namespace wk
