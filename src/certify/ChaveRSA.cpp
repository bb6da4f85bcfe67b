#include "certify/ChaveRSA.h"

#include <openssl/crypto.h>

namespace wk {

ChaveRSA &ChaveRSA::operator=(const ChaveRSA &other)
{
    if (this != &other) {
        limpa();
        m_partes = other.m_partes;
    }
    return *this;
}

ChaveRSA::~ChaveRSA()
{
    limpa();
}

bool ChaveRSA::vazia() const
{
    for (const QByteArray &parte : m_partes) {
        if (parte.isEmpty())
            return true;
    }
    return false;
}

bool ChaveRSA::base64Estrito(const QByteArray &texto)
{
    bool valida = !texto.isEmpty() && texto.size() % 4 == 0;
    qsizetype enchimento = 0;
    for (qsizetype k = 0; valida && k < texto.size(); ++k) {
        const char c = texto.at(k);
        if (c == '=') {
            ++enchimento;
            continue;
        }
        valida = enchimento == 0
                 && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+'
                     || c == '/');
    }
    return valida && enchimento <= 2;
}

// Wipes the bytes this key holds alone (a part shared with a copy is left to
// the last holder, which wipes it in turn).
void ChaveRSA::limpa()
{
    for (QByteArray &parte : m_partes) {
        if (!parte.isEmpty() && !parte.isDetached()) {
            parte = QByteArray();
            continue;
        }
        if (!parte.isEmpty())
            OPENSSL_cleanse(parte.data(), static_cast<size_t>(parte.size()));
        parte = QByteArray();
    }
}

} // namespace wk
