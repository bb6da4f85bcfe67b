#pragma once

#include "certify/ChaveRSA.h"

#include <QByteArray>
#include <QString>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <stdexcept>

namespace wk::test {

// An RSA key made by OpenSSL for a test or a benchmark run (never committed):
// its eight base64 parts, the OpenSSL key itself, and the check of a signature
// with its public half (SHA-1, PKCS #1 v1.5). Header only, so benchmarks can
// make their key with it too.
class ChaveGerada
{
public:
    explicit ChaveGerada(unsigned int bits) : m_pkey(EVP_RSA_gen(bits), &EVP_PKEY_free)
    {
        if (!m_pkey)
            throw std::runtime_error("key not made");
        const char *nomes[ChaveRSA::kPartes] = {
            OSSL_PKEY_PARAM_RSA_N,         OSSL_PKEY_PARAM_RSA_E,         OSSL_PKEY_PARAM_RSA_FACTOR1,
            OSSL_PKEY_PARAM_RSA_FACTOR2,   OSSL_PKEY_PARAM_RSA_EXPONENT1, OSSL_PKEY_PARAM_RSA_EXPONENT2,
            OSSL_PKEY_PARAM_RSA_COEFFICIENT1, OSSL_PKEY_PARAM_RSA_D};
        for (int i = 0; i < ChaveRSA::kPartes; ++i) {
            BIGNUM *bn = nullptr;
            if (EVP_PKEY_get_bn_param(m_pkey.get(), nomes[i], &bn) != 1)
                throw std::runtime_error("part missing");
            QByteArray bytes(BN_num_bytes(bn), '\0');
            BN_bn2bin(bn, reinterpret_cast<unsigned char *>(bytes.data()));
            BN_clear_free(bn);
            m_partes.setParte(i, bytes.toBase64());
        }
    }

    const ChaveRSA &partes() const { return m_partes; }
    EVP_PKEY *pkey() const { return m_pkey.get(); }
    // The eight parts, one a line, as the key file takes them.
    QByteArray linhas() const
    {
        QByteArray texto;
        for (int i = 0; i < ChaveRSA::kPartes; ++i)
            texto += m_partes.parte(i) + '\n';
        return texto;
    }

    bool verifica(const QString &texto, const QString &assinaturaBase64) const
    {
        const QByteArray assinatura = QByteArray::fromBase64(assinaturaBase64.toLatin1());
        const QByteArray dados = texto.toUtf8();
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        EVP_PKEY_CTX *pctx = nullptr;
        if (EVP_DigestVerifyInit(ctx.get(), &pctx, EVP_sha1(), nullptr, m_pkey.get()) != 1
            || EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1)
            return false;
        return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(assinatura.constData()),
                                static_cast<size_t>(assinatura.size()),
                                reinterpret_cast<const unsigned char *>(dados.constData()),
                                static_cast<size_t>(dados.size()))
               == 1;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_pkey;
    ChaveRSA m_partes;
};

} // namespace wk::test
