#pragma once

#include "agency/TabelaEditorDados.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

class Recordset;

// The items of the agency documents (NavlorItems) as their editor reads and
// writes them, without a window. The save and the reads are those of every
// code-table editor (TabelaEditorDados, on the main connection); this class
// gives the item's own column.
class NavlorItemsData
{
public:
    static const QString kTabela;  // "NavlorItems"
    static const QString kCaption; // "Tabela de Conteúdos de Documentos (Itens)", also the log's description

    // One item as the record page holds it.
    struct Registo
    {
        QString Codigo;
        QString Descricao;
        // Altera 1: a document line may carry its own description.
        bool Altera = false;
    };

    // The editors' data routines on NavlorItems, logging under kCaption.
    static TabelaEditorDados dados();

    // The statements of the item's reads and save (TabelaEditorDados), for
    // the check that they prepare on a company the program made.
    static QStringList Instrucoes();

    // The column the save writes after Descricao: Altera, 1 or 0.
    static QList<TabelaEditorDados::Campo> Campos(const Registo &registo);
    // The item in the current row of `rs` (a row of NavlorItems); only an
    // Altera of 1 lets the description change, a Null does not.
    static Registo DeLinha(const Recordset &rs);
};

} // namespace wk
