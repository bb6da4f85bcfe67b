#pragma once

#include "certify/ChaveRSA.h"

#include <QString>

namespace wk::test {

// A signing key made for the tests with OpenSSL (1024-bit RSA, made once a
// process), never committed: its eight base64 parts, the key file written
// 0600 in a folder the test gives, and the check of a signature with its
// public half (SHA-1, PKCS #1 v1.5), as the tax authority checks it.
class ChaveTeste
{
public:
    static const ChaveRSA &chave();
    // The eight parts, one a line, as the key file and `--admin
    // set-signing-key` take them.
    static QByteArray linhas();
    // Writes the key file (0600) into `pasta` and points the setting
    // Assinatura/FicheiroChave at it; answers its path.
    static QString instala(const QString &pasta);
    // True when `assinaturaBase64` is the key's signature of the text's UTF-8
    // bytes.
    static bool verifica(const QString &texto, const QString &assinaturaBase64);
};

} // namespace wk::test
