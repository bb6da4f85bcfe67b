#include "support/ChaveTeste.h"

#include "certify/ChaveAssinatura.h"
#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <memory>
#include <stdexcept>

#include <sys/stat.h>

namespace wk::test {

namespace {

struct Chave
{
    ChaveRSA partes;
    EVP_PKEY *pkey = nullptr;
};

QByteArray parteBase64(EVP_PKEY *pkey, const char *nome)
{
    BIGNUM *bn = nullptr;
    if (EVP_PKEY_get_bn_param(pkey, nome, &bn) != 1)
        throw std::runtime_error("test key: part missing");
    QByteArray bytes(BN_num_bytes(bn), '\0');
    BN_bn2bin(bn, reinterpret_cast<unsigned char *>(bytes.data()));
    BN_clear_free(bn);
    return bytes.toBase64();
}

const Chave &feita()
{
    static const Chave chave = [] {
        Chave c;
        c.pkey = EVP_RSA_gen(1024);
        if (!c.pkey)
            throw std::runtime_error("test key: RSA key not made");
        const char *nomes[ChaveRSA::kPartes] = {
            OSSL_PKEY_PARAM_RSA_N,         OSSL_PKEY_PARAM_RSA_E,         OSSL_PKEY_PARAM_RSA_FACTOR1,
            OSSL_PKEY_PARAM_RSA_FACTOR2,   OSSL_PKEY_PARAM_RSA_EXPONENT1, OSSL_PKEY_PARAM_RSA_EXPONENT2,
            OSSL_PKEY_PARAM_RSA_COEFFICIENT1, OSSL_PKEY_PARAM_RSA_D};
        for (int i = 0; i < ChaveRSA::kPartes; ++i)
            c.partes.setParte(i, parteBase64(c.pkey, nomes[i]));
        return c;
    }();
    return chave;
}

} // namespace

const ChaveRSA &ChaveTeste::chave()
{
    return feita().partes;
}

QByteArray ChaveTeste::linhas()
{
    QByteArray texto;
    for (int i = 0; i < ChaveRSA::kPartes; ++i)
        texto += chave().parte(i) + '\n';
    return texto;
}

QString ChaveTeste::instala(const QString &pasta)
{
    const QString caminho = QDir(pasta).filePath(QStringLiteral("assinatura-teste.chave"));
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("test key: file not written");
    ::chmod(QFile::encodeName(caminho).constData(), 0600);
    ficheiro.write(linhas());
    ficheiro.close();
    SettingsStore::setValue(SettingsStore::kProgramArea, ChaveAssinatura::kSeccao, ChaveAssinatura::kNome, caminho);
    return caminho;
}

bool ChaveTeste::verifica(const QString &texto, const QString &assinaturaBase64)
{
    const QByteArray assinatura = QByteArray::fromBase64(assinaturaBase64.toLatin1());
    const QByteArray dados = texto.toUtf8();
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    EVP_PKEY_CTX *pctx = nullptr;
    if (EVP_DigestVerifyInit(ctx.get(), &pctx, EVP_sha1(), nullptr, feita().pkey) != 1)
        return false;
    EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING);
    return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(assinatura.constData()),
                            static_cast<size_t>(assinatura.size()),
                            reinterpret_cast<const unsigned char *>(dados.constData()),
                            static_cast<size_t>(dados.size()))
           == 1;
}

} // namespace wk::test
