#pragma once

#include "dialogs/CamposReferencia.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

class Connection;

// The references under which a product has been moved: what the reference
// list (frmListReferencias) shows. Nothing here writes.
class ReferenciasProduto
{
public:
    // The lines of MovProduto of product strProduto (bound), ordered by
    // Codigo and chave, one entry per reference key: a line whose chave is
    // null, or equals the key of the last entry taken (empty at the start,
    // so lines with an empty key are never taken), is passed over; any other
    // gives its eight reference values in the fixed order, a null value as
    // "". A blank product runs no query; a read that fails gives the entries
    // read before it failed.
    static QList<CamposReferencia::Codigos> Referencias(Connection &conn, const QString &strProduto);

    // The statement of that read, for the check that it prepares on a company
    // the program made.
    static QStringList Instrucoes();
};

} // namespace wk
