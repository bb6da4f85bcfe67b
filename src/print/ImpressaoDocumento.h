#pragma once

#include "print/layout/CondicaoImpressao.h"

#include <QString>
#include <QStringList>

namespace wk {

// The print of a document from its layout, as every document form asks for
// it: one call. It asks "Modo de Impressão" ("Impressora" or "Ecran"; nothing
// more when cancelled), shows "Definições de Impressão" (frmImpVias) with the
// copies and layout of the movement type, prints the document once with the
// layout, the currency and the copies left in the dialog when a layout was
// chosen and the copies are above 0 (on the screen always one copy), and
// unloads the dialog, which remembers the choices.
class ImpressaoDocumento
{
public:
    struct Pedido
    {
        // The movement type whose copies and layout are proposed (empty:
        // none).
        QString strTipoMov;
        // The main table the layouts must have to be accepted and offered;
        // empty: any.
        QString strMainTable_;
        // The layout proposed, in place of the type's; empty: the type's.
        QString strDocumento;
        // The main table of the print; empty: the chosen layout's MainTable.
        QString strMainTable;
        // When not empty, a MainTable read from the chosen layout is used only
        // when it is one of these (compared in any case; this list's spelling
        // goes to the print); another prints nothing.
        QStringList strMainTablesAceites;
        // What selects the document's rows in that table.
        CondicaoImpressao condicao;
    };

    // True when the document was printed (to the screen or the printer).
    static bool Imprime(const Pedido &pedido);
};

} // namespace wk
