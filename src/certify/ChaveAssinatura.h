#pragma once

#include "certify/ChaveRSA.h"

#include <QString>

namespace wk {

// Where the installation keeps its signing key: a key file named by the
// setting "FicheiroChave" of section "Assinatura" (program area), by default
// "assinatura.chave" beside the settings files. The file holds the eight
// base64 parts, one a line (n, e, p, q, dP, dQ, qInv, d), and must be private
// to its owner (0600): a file the group or others can read is refused.
class ChaveAssinatura
{
public:
    static const QString kSeccao;  // "Assinatura"
    static const QString kNome;    // "FicheiroChave"
    static const QString kPadrao;  // "assinatura.chave"

    // The key file in force.
    static QString ficheiro();

    // Reads the key file. A missing or unreadable file, one the group or
    // others can read, or one without eight base64 lines raises
    // AssinaturaErro naming the file (never a key part).
    static ChaveRSA CarregaChave();

    // Why eight lines cannot be a key (not eight, a line empty or not base64),
    // or empty when they can; names no part's content.
    static QString problemaLinhas(const QList<QByteArray> &linhas);
};

} // namespace wk
