#pragma once

#include "certify/ComponenteAssinatura.h"

namespace wk {

// The program's own signing component, over OpenSSL: RSA with SHA-1 and
// PKCS #1 v1.5 padding over the text's UTF-8 bytes, answered as base64 on one
// line (172 characters with a 1024-bit key). The key's parts are read
// strictly (base64 of big-endian numbers), its modulus must have 1024 to
// 16384 bits and the parts must be of one key (each less than the modulus,
// p times q the modulus, and OpenSSL's pairwise check);
// otherwise AssinaturaErro, whose text names the part but never its content.
// The last key parsed is kept for the process, known by a SHA-256 of its
// parts, so that signing again with the same key does not parse it again.
class CSSL : public ComponenteAssinatura
{
public:
    QString Assina_Nova(const QString &texto, const ChaveRSA &chave) override;
};

} // namespace wk
