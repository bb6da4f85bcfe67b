#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

// The agency documents still open (NavlorMov headers without a number), as
// the open documents window lists them. Reads on connPrincipal; a failing
// read gives what was read before it, without a message.
class DocumentosEmAberto
{
public:
    // One open document as the list shows it, with the codes it was built
    // from.
    struct Linha
    {
        QString Tipo;
        QString Numero;      // as stored (empty)
        QString Ano;         // as stored (empty)
        QString DataEntrada; // DataArrival as "dd-mm-yyyy"
        QString DataSaida;   // DataSaling as "dd-mm-yyyy"
        QString Armador;     // Cliente, " - ", its Descricao in Clientes
        QString NavioNome;   // Navio, " - ", its Descricao in NavlorNavios
        QString Cliente;
        QString Navio;
    };

    // Every open document ordered by Data, Tipo, Numero (and, among equals,
    // in the order they were created); each name read by its own query, a
    // name not found leaving the code and " - " alone.
    static QList<Linha> Lista();

    // The statement of the list (the names are read through
    // MainMod::SelectCampo_str), for the check that it prepares on a company
    // the program made.
    static QStringList Instrucoes();
};

} // namespace wk
