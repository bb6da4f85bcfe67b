#pragma once

#include <QString>
#include <QStringList>

namespace wk {

class Connection;

// The signature columns of a company made before document certification:
// the ship ledger's Hash, HashControl and NotaCertificacao and the movement
// types' ControloHash. The main window runs it on a double-click on its bare
// workspace, for any user, as often as wanted.
class ColunasAssinatura
{
public:
    // Adds each missing column and fills the Nulls of the rows already there
    // (an empty Hash, HashControl 0, the legacy note for years before "2011"
    // and an empty note for the rest). ControloHash becomes 1 only in the run
    // that adds it, so a type set by hand keeps its mode. Every step runs on
    // its own, without a transaction; a failing step is passed over in
    // silence and the next one runs.
    static void Actualiza(Connection &conn);

    // The statements that fill the Nulls (the columns are added through
    // MainMod::AdicionaColuna), for the check that they prepare on a company
    // the program made.
    static QStringList Instrucoes();

    // The note of the entries of years before certification.
    static const QString kNotaAnterior;
};

} // namespace wk
