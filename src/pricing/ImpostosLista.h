#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

// The tax list of a client or supplier (column Impostos of Clientes and
// Fornece). Every entry is preceded by "§"; what stands before the first "§"
// is no entry, so a text without "§" holds none. Entries are trimmed and blank
// ones skipped. Lengths count characters, never bytes.
class ImpostosLista
{
public:
    // A supplier's entry: the tax code followed by one separator character, the
    // cost flag and the charge flag ("T;NS": code "T", cost "N", charge "S").
    struct Entrada
    {
        int posicao = 0; // 1 to 20, counted from the first "§", blank entries included
        QString codigo;  // the first L - 3 characters (empty for a 3-character entry)
        QString custo;   // character L - 1: "S" or "N" (becomes Act_UPC)
        QString cobra;   // character L: "S" or "N" (becomes Processa)

        bool operator==(const Entrada &) const = default;
    };

    // A client's entries: each one a tax code, no limit on their number.
    static QStringList codigosCliente(const QString &impostos);
    // A supplier's entries, in position order. A non-blank entry at position 21
    // or later, or of one or two characters, raises ImpostosErro naming
    // strFornecedor.
    static QList<Entrada> entradasFornecedor(const QString &impostos, const QString &strFornecedor);
};

} // namespace wk
