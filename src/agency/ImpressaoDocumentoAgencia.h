#pragma once

#include "platform/Money.h"
#include "print/layout/CondicaoImpressao.h"

#include <QString>
#include <QStringList>

namespace wk {

// "&Imprimir" of the agency document form: the document the form shows, open
// or closed, printed from its layout through the program's one document print
// (ImpressaoDocumento: "Modo de Impressão", the print options of the document
// type, the layout printer). An open document's header first takes the
// currency, the revenue total and the rate the form shows, so that its layout
// prints current values; a closed document's header is never written.
//
// Runs without a window: the form hands over what its controls hold.
class ImpressaoDocumentoAgencia
{
public:
    // What the print reads from the document form.
    struct Documento
    {
        QString Tipo;        // txtTipo
        QString Numero;      // txtNumero; empty while the document is open
        QString Data;        // edatData's Conteudo ("dd-mm-yyyy"); empty while open
        QString Cliente;     // txtCliente
        QString Navio;       // txtNavio
        QString Cambio;      // txtCambio
        Money Receitas;      // evalReceitas, the revenue total
        Money CambioValor;   // curCambioValor, the rate of the currency
        int Linhas = 0;      // rows of the line list lvwLista
    };

    // Prints the document; nothing at all for an empty line list. True when
    // it was printed (to the screen or the printer).
    static bool Imprime(const Documento &documento);

    // What selects the document's rows in the layout's main table: Numero,
    // Tipo, Ano, Cliente and Navio equal to the document's (the year of its
    // date, empty for an open document), ordered by NumRegisto.
    static CondicaoImpressao Condicao(const Documento &documento);

    // The tables an agency document's layout may have as its main table:
    // the agency's declared tables.
    static QStringList MainTablesAceites();

    // The open header (the document's type, shipowner and ship, empty number
    // and year) takes Cambio, Valor and CambioValor; false when the write
    // failed. No header: nothing written, true.
    static bool GravaValoresAbertos(const Documento &documento);

    // The statement of that write, for the check that it prepares on a
    // company the program made.
    static QStringList Instrucoes();
};

} // namespace wk
