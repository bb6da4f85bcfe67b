#pragma once

#include "agency/TabelaEditorDados.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

class Recordset;

// The provisions clients and ships (GenerosClientes) as their editor reads
// and writes them, without a window. The save and the reads are those of
// every code-table editor (TabelaEditorDados, on the main connection); this
// class gives the client's own columns, in the editor's order.
class GenerosClientesData
{
public:
    static const QString kTabela;  // "GenerosClientes"
    static const QString kCaption; // "Tabela de Clientes", also the log's description
    // Codes are filled with "0" on the left to this width.
    static constexpr int kLarguraCodigo = 10;

    // One client as the record page holds it.
    struct Registo
    {
        QString Codigo;
        QString Descricao;
        QString Morada;
        QString Local;
        QString CodPostal;
        QString Telefone;
        QString Fax;
        QString Contribuinte;
        QString Contacto;
        QString Observa;
    };

    // The editors' data routines on GenerosClientes, logging under kCaption.
    static TabelaEditorDados dados();

    // The statements of the client's reads and save (TabelaEditorDados), for
    // the check that they prepare on a company the program made.
    static QStringList Instrucoes();

    // The columns the save writes after Descricao, in order: Morada, Local,
    // CodPostal, Telefone, Fax, Contribuinte, Contacto, Observa.
    static QList<TabelaEditorDados::Campo> Campos(const Registo &registo);
    // The client in the current row of `rs` (a row of GenerosClientes); Null
    // texts read as empty.
    static Registo DeLinha(const Recordset &rs);
};

} // namespace wk
