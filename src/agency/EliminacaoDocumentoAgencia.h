#pragma once

#include <QString>
#include <QStringList>

namespace wk {

class SqlDialect;

// "&Eliminar" of the agency document form: what the form shows goes. A closed
// document goes whole with what its closing wrote (the customer debit document,
// copied first into the log of deleted documents, its allocations given back to
// the other documents' open balance, its cash entry, the ship-ledger entry, the
// header and the lines) in one transaction on connPrincipal; of an open
// document the selected line goes, and with the last line its header.
//
// Runs without a window: the form hands over what its controls hold and, on
// the answer, reloads its lines and clears itself. The rules' refusals, the
// warning, the confirmation and the error box are shown here.
class EliminacaoDocumentoAgencia
{
public:
    // What the deletion reads from the document form.
    struct Documento
    {
        QString Tipo;    // txtTipo
        QString Numero;  // txtNumero; empty while the document is open
        QString Data;    // edatData's Conteudo ("dd-mm-yyyy"); empty while open
        QString Cliente; // txtCliente
        QString Navio;   // txtNavio
        // The general-data frame fraGeral disabled: a closed document on view.
        bool Fechado = false;
        // Rows of the line list lvwLista, and the NumRegisto of the selected
        // one (its hidden first column).
        int Linhas = 0;
        qint64 LinhaSeleccionada = 0;
    };

    enum class Resultado {
        Nada,               // an empty line list: nothing asked, nothing changed
        Recusado,           // a rule refused (it showed its message); nothing changed
        Cancelado,          // the confirmation was not "Sim"; nothing changed
        LinhaEliminada,     // a line of an open document went; others remain
        DocumentoVazio,     // the open document's last line and its header went
        DocumentoEliminado, // the closed document went whole
        Erro,               // the error box was shown; a transaction was rolled back
    };

    // The caption of the document form, which the error box takes.
    static const QString kCaption;

    // The deletion. After LinhaEliminada, DocumentoVazio and
    // DocumentoEliminado the form reloads its lines and totals and, for
    // DocumentoVazio or when it showed a closed document, clears itself.
    static Resultado Elimina(const Documento &documento);

    // The year of a date box's "dd-mm-yyyy" (4 digits); empty for an empty box.
    static QString AnoDaData(const QString &conteudo);

    // The statements of the deletion (the log of deleted documents is
    // LogGeral's), in the dialect of the engine they run on: for the check
    // that they prepare on a company the program made.
    static QStringList Instrucoes(const SqlDialect &dialecto);
};

} // namespace wk
