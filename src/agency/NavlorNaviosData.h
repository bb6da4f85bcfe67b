#pragma once

#include "agency/TabelaEditorDados.h"
#include "platform/Money.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

class Recordset;

// The ships the agency serves (NavlorNavios) as their editor reads and writes
// them, without a window. The save and the reads are those of every
// code-table editor (TabelaEditorDados, on the main connection); this class
// gives the ship's own columns, in the editor's order.
class NavlorNaviosData
{
public:
    static const QString kTabela;  // "NavlorNavios"
    static const QString kCaption; // "Tabela de Navios", also the log's description

    // One ship as the record page holds it.
    struct Registo
    {
        QString Codigo;
        QString Descricao;
        QString Morada;
        QString Local;
        QString CodPostal;
        QString Comandante;
        QString Armador;
        QString Porto;
        Money Tonelagem;
        QString CallSign;
        QString Observa;
    };

    // The editors' data routines on NavlorNavios, logging under kCaption.
    static TabelaEditorDados dados();

    // The statements of the ship's reads and save (TabelaEditorDados), for
    // the check that they prepare on a company the program made.
    static QStringList Instrucoes();

    // The columns the save writes after Descricao, in order: Morada, Local,
    // CodPostal, Comandante, Armador, Porto, Tonelagem, CallSign, Observa.
    static QList<TabelaEditorDados::Campo> Campos(const Registo &registo);
    // The ship in the current row of `rs` (a row of NavlorNavios); Null texts
    // read as empty, a Null tonnage as 0.
    static Registo DeLinha(const Recordset &rs);
};

} // namespace wk
