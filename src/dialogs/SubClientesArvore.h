#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

class Connection;

// What the sub-client picker (frmShowSubClientes) shows: a client and, under
// it, the clients that SubClientes lists as its sub-clients. Every value is
// bound; nothing here writes.
class SubClientesArvore
{
public:
    // One node of the tree.
    struct No
    {
        QString Chave; // "K0" for the client, "K" + the SubClientes row's NumRegisto
        QString Texto; // the code, " - " and the code's Descricao in Clientes
        QString Tag;   // the code
    };

    // The client's node, then one node per row of SubClientes whose Cliente
    // is strCliente, in NumRegisto order, read on conn. A code without a row
    // in Clientes keeps an empty description ("S2 - "). A read that fails is
    // skipped: the client's node alone, with an empty description when its
    // own read failed.
    static QList<No> Nos(Connection &conn, const QString &strCliente);

    // The index in `nos` of the node to preselect: the client's (0) with
    // blnCli; otherwise the last sub-client node whose code, trimmed, equals
    // strSubCliente trimmed; -1 when there is none.
    static int NoAPreseleccionar(const QList<No> &nos, const QString &strSubCliente, bool blnCli);

    // The statements of the reads, for the check that they prepare on a
    // company the program made.
    static QStringList Instrucoes();
};

} // namespace wk
