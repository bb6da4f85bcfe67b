#pragma once

#include "certify/ComponenteAssinatura.h"

namespace wk {

// The program's own signing component, over OpenSSL: RSA with SHA-1 and
// PKCS #1 v1.5 padding over the text's UTF-8 bytes.
class CSSL : public ComponenteAssinatura
{
public:
    QString Assina_Nova(const QString &texto, const ChaveRSA &chave) override;
};

} // namespace wk
