#pragma once

#include "certify/ChaveRSA.h"

#include <QList>
#include <QString>

class QTextStream;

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
    // The refusal of a missing key file `caminho`: names the file and the
    // command that installs the key.
    static QString semChave(const QString &caminho);

    // The lines of a key given as text (the input of `--admin
    // set-signing-key`): every line up to the end of `entrada`, blanks around
    // it dropped; blank lines do not count, as in the key file. What is read
    // on the way is wiped.
    static QList<QByteArray> linhasDaEntrada(QTextStream &entrada);
    // Wipes the lines' bytes (a buffer shared with another is left to its
    // last holder) and empties the list.
    static void apagaLinhas(QList<QByteArray> &linhas);

    // Why eight lines cannot be a key (not eight, a line empty or not base64),
    // or empty when they can; names no part's content.
    static QString problemaLinhas(const QList<QByteArray> &linhas);

    // Why eight lines cannot be the installation's key: problemaLinhas's
    // answer, else the signing component's refusal of a trial signature
    // (parts of two keys, a modulus too short); empty when they can.
    static QString problemaChave(const QList<QByteArray> &linhas);

    // Writes the lines as the key file in force (ficheiro()), refusing what
    // problemaChave refuses. A missing folder is made private; the file is
    // written through a temporary file made 0600 in the same folder, synced
    // and renamed over the old file, so the key file is never seen half
    // written nor readable by others. False, with the cause in `causa`
    // (naming the file, never a part), when the key is not written; nothing
    // is left behind then.
    static bool GravaChave(const QList<QByteArray> &linhas, QString *causa);
};

} // namespace wk
