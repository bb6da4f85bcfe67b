#pragma once

#include "certify/ChaveAssinatura.h"
#include "certify/ChaveRSA.h"
#include "platform/SettingsStore.h"
#include "support/ChaveGerada.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <openssl/evp.h>

#include <memory>

namespace wk::bench {

// The installation's key for a signing benchmark, made once: the OpenSSL key
// for the raw side and the key file (0600) the program reads, named by the
// settings.
struct ChaveInstalada
{
    std::unique_ptr<test::ChaveGerada> gerada;
    QTemporaryDir pasta;

    bool faz()
    {
        if (!pasta.isValid())
            return false;
        gerada = std::make_unique<test::ChaveGerada>(1024);
        SettingsStore::setRootFolder(pasta.path());
        QList<QByteArray> linhas;
        for (int i = 0; i < ChaveRSA::kPartes; ++i)
            linhas << gerada->partes().parte(i);
        QString causa;
        return ChaveAssinatura::GravaChave(linhas, &causa);
    }

    // SHA-1 / PKCS #1 v1.5 over the UTF-8 text, base64: the raw side's signature.
    QString assina(const QString &texto) const
    {
        const QByteArray dados = texto.toUtf8();
        EVP_MD_CTX *ctx = EVP_MD_CTX_new();
        QByteArray assinatura(EVP_PKEY_get_size(gerada->pkey()), '\0');
        size_t tamanho = size_t(assinatura.size());
        const bool ok = EVP_DigestSignInit(ctx, nullptr, EVP_sha1(), nullptr, gerada->pkey()) == 1
                        && EVP_DigestSign(ctx, reinterpret_cast<unsigned char *>(assinatura.data()), &tamanho,
                                          reinterpret_cast<const unsigned char *>(dados.constData()),
                                          size_t(dados.size()))
                               == 1;
        EVP_MD_CTX_free(ctx);
        return ok ? QString::fromLatin1(assinatura.left(qsizetype(tamanho)).toBase64()) : QString();
    }
};

} // namespace wk::bench
