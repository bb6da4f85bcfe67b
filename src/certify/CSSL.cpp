#include "certify/CSSL.h"

#include "certify/AssinaturaErro.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

#include <array>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace wk {

namespace {

constexpr int kBitsMinimos = 1024;
// The longest modulus OpenSSL signs with (OPENSSL_RSA_MAX_MODULUS_BITS).
constexpr int kBitsMaximos = 16384;

// The parts' names, as the key file and the messages give them, and as
// OpenSSL's RSA key takes them, in the key's order (n, e, p, q, dP, dQ, qInv, d).
const char *const kNomes[ChaveRSA::kPartes] = {"n", "e", "p", "q", "dP", "dQ", "qInv", "d"};
const char *const kParametros[ChaveRSA::kPartes] = {
    OSSL_PKEY_PARAM_RSA_N,         OSSL_PKEY_PARAM_RSA_E,         OSSL_PKEY_PARAM_RSA_FACTOR1,
    OSSL_PKEY_PARAM_RSA_FACTOR2,   OSSL_PKEY_PARAM_RSA_EXPONENT1, OSSL_PKEY_PARAM_RSA_EXPONENT2,
    OSSL_PKEY_PARAM_RSA_COEFFICIENT1, OSSL_PKEY_PARAM_RSA_D};

bool privada(int parte)
{
    return parte != ChaveRSA::N && parte != ChaveRSA::E;
}

struct LibertaPkey
{
    void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); }
};
struct LibertaPkeyCtx
{
    void operator()(EVP_PKEY_CTX *p) const { EVP_PKEY_CTX_free(p); }
};
struct LibertaMdCtx
{
    void operator()(EVP_MD_CTX *p) const { EVP_MD_CTX_free(p); }
};
struct LibertaBn
{
    void operator()(BIGNUM *p) const { BN_clear_free(p); }
};
struct LibertaParamBld
{
    void operator()(OSSL_PARAM_BLD *p) const { OSSL_PARAM_BLD_free(p); }
};
struct LibertaParams
{
    void operator()(OSSL_PARAM *p) const { OSSL_PARAM_free(p); }
};
using Pkey = std::unique_ptr<EVP_PKEY, LibertaPkey>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, LibertaPkeyCtx>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, LibertaMdCtx>;
using Bn = std::unique_ptr<BIGNUM, LibertaBn>;

// Bytes that are wiped when they go.
class Segredo
{
public:
    explicit Segredo(size_t tamanho) : m_bytes(tamanho) {}
    ~Segredo()
    {
        if (!m_bytes.empty())
            OPENSSL_cleanse(m_bytes.data(), m_bytes.size());
    }
    Segredo(const Segredo &) = delete;
    Segredo &operator=(const Segredo &) = delete;

    unsigned char *data() { return m_bytes.data(); }
    size_t size() const { return m_bytes.size(); }

private:
    std::vector<unsigned char> m_bytes;
};

// A failure: OpenSSL's error queue, which may describe the key, is dropped,
// and the description names no part's content.
[[noreturn]] void falha(const QString &descricao)
{
    ERR_clear_error();
    throw AssinaturaErro(descricao);
}

QString nomeParte(int i)
{
    return QStringLiteral("%1 (%2)").arg(i + 1).arg(QLatin1String(kNomes[i]));
}

// One part's number, its base64 read strictly (ChaveRSA::base64Estrito), in a
// secure BIGNUM for a private part.
Bn numeroDaParte(const ChaveRSA &chave, int i)
{
    const QByteArray &texto = chave.parte(i);
    if (texto.isEmpty())
        falha(QStringLiteral("A parte %1 da chave de assinatura está vazia.").arg(nomeParte(i)));
    if (!ChaveRSA::base64Estrito(texto))
        falha(QStringLiteral("A parte %1 da chave de assinatura não é texto base64.").arg(nomeParte(i)));
    const qsizetype primeiroIgual = texto.indexOf('=');
    const qsizetype enchimento = primeiroIgual < 0 ? 0 : texto.size() - primeiroIgual;

    Segredo bytes(static_cast<size_t>(texto.size() / 4 * 3));
    const int lidos = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char *>(texto.constData()),
                                      static_cast<int>(texto.size()));
    if (lidos < 0 || static_cast<size_t>(lidos) != bytes.size())
        falha(QStringLiteral("A parte %1 da chave de assinatura não é texto base64.").arg(nomeParte(i)));
    const int tamanho = lidos - static_cast<int>(enchimento);
    if (tamanho <= 0)
        falha(QStringLiteral("A parte %1 da chave de assinatura está vazia.").arg(nomeParte(i)));

    Bn numero(privada(i) ? BN_secure_new() : BN_new());
    if (!numero || !BN_bin2bn(bytes.data(), tamanho, numero.get()))
        falha(QStringLiteral("Não foi possível preparar a chave de assinatura."));
    return numero;
}

// The key the parts make, checked: a modulus of at least 1024 bits, and
// parts of one and the same key.
Pkey chaveDasPartes(const ChaveRSA &chave)
{
    std::array<Bn, ChaveRSA::kPartes> numeros;
    for (int i = 0; i < ChaveRSA::kPartes; ++i)
        numeros[i] = numeroDaParte(chave, i);
    const int bits = BN_num_bits(numeros[ChaveRSA::N].get());
    if (bits < kBitsMinimos)
        falha(QStringLiteral("O módulo da chave de assinatura tem %1 bits: são precisos pelo menos %2.")
                  .arg(bits)
                  .arg(kBitsMinimos));
    if (bits > kBitsMaximos)
        falha(QStringLiteral("O módulo da chave de assinatura tem %1 bits: são permitidos no máximo %2.")
                  .arg(bits)
                  .arg(kBitsMaximos));

    // Every part of a key is less than its modulus, and p times q is the
    // modulus. Checked first, as it is quick: OpenSSL's check below starts
    // by testing p and q for primes, which takes minutes on a number of some
    // thousand digits.
    const BIGNUM *n = numeros[ChaveRSA::N].get();
    for (int i = 0; i < ChaveRSA::kPartes; ++i) {
        if (i != ChaveRSA::N && BN_cmp(numeros[i].get(), n) >= 0)
            falha(QStringLiteral("As partes da chave de assinatura não são de uma mesma chave RSA."));
    }
    {
        const std::unique_ptr<BN_CTX, decltype(&BN_CTX_free)> ctx(BN_CTX_secure_new(), &BN_CTX_free);
        const Bn produto(BN_secure_new());
        if (!ctx || !produto
            || BN_mul(produto.get(), numeros[ChaveRSA::P].get(), numeros[ChaveRSA::Q].get(), ctx.get()) != 1)
            falha(QStringLiteral("Não foi possível preparar a chave de assinatura."));
        if (BN_cmp(produto.get(), n) != 0)
            falha(QStringLiteral("As partes da chave de assinatura não são de uma mesma chave RSA."));
    }

    const std::unique_ptr<OSSL_PARAM_BLD, LibertaParamBld> construtor(OSSL_PARAM_BLD_new());
    if (!construtor)
        falha(QStringLiteral("Não foi possível preparar a chave de assinatura."));
    for (int i = 0; i < ChaveRSA::kPartes; ++i) {
        if (OSSL_PARAM_BLD_push_BN(construtor.get(), kParametros[i], numeros[i].get()) != 1)
            falha(QStringLiteral("Não foi possível preparar a chave de assinatura."));
    }
    const std::unique_ptr<OSSL_PARAM, LibertaParams> parametros(OSSL_PARAM_BLD_to_param(construtor.get()));
    if (!parametros)
        falha(QStringLiteral("Não foi possível preparar a chave de assinatura."));

    const PkeyCtx contexto(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY *feita = nullptr;
    if (!contexto || EVP_PKEY_fromdata_init(contexto.get()) != 1
        || EVP_PKEY_fromdata(contexto.get(), &feita, EVP_PKEY_KEYPAIR, parametros.get()) != 1 || !feita)
        falha(QStringLiteral("As partes da chave de assinatura não formam uma chave RSA."));
    Pkey pkey(feita);

    // The parts are taken as given: only this check tells that they are of
    // one key (p times q is n, d and the exponents agree with e).
    const PkeyCtx verificacao(EVP_PKEY_CTX_new_from_pkey(nullptr, pkey.get(), nullptr));
    if (!verificacao || EVP_PKEY_pairwise_check(verificacao.get()) != 1)
        falha(QStringLiteral("As partes da chave de assinatura não são de uma mesma chave RSA."));
    ERR_clear_error();
    return pkey;
}

// The last key parsed, known by a SHA-256 of its parts (the parts themselves
// are not kept), so that the same key is parsed and checked only once.
class ChaveEmUso
{
public:
    static ChaveEmUso &instancia()
    {
        static ChaveEmUso chave;
        return chave;
    }

    using Impressao = std::array<unsigned char, 32>;

    static Impressao impressao(const ChaveRSA &chave)
    {
        Impressao resultado {};
        const MdCtx ctx(EVP_MD_CTX_new());
        bool ok = ctx && EVP_DigestInit_ex2(ctx.get(), EVP_sha256(), nullptr) == 1;
        for (int i = 0; ok && i < ChaveRSA::kPartes; ++i) {
            const QByteArray &parte = chave.parte(i);
            const quint64 tamanho = static_cast<quint64>(parte.size());
            ok = EVP_DigestUpdate(ctx.get(), &tamanho, sizeof tamanho) == 1
                 && EVP_DigestUpdate(ctx.get(), parte.constData(), static_cast<size_t>(parte.size())) == 1;
        }
        unsigned int comprimento = 0;
        if (!ok || EVP_DigestFinal_ex(ctx.get(), resultado.data(), &comprimento) != 1
            || comprimento != resultado.size())
            falha(QStringLiteral("Não foi possível preparar a chave de assinatura."));
        return resultado;
    }

    // The key of these parts, parsed now or earlier; each caller holds its
    // own reference.
    Pkey chave(const ChaveRSA &partes)
    {
        const Impressao esta = impressao(partes);
        {
            const std::lock_guard<std::mutex> trinco(m_trinco);
            if (m_pkey && esta == m_impressao && EVP_PKEY_up_ref(m_pkey.get()) == 1)
                return Pkey(m_pkey.get());
        }
        Pkey nova = chaveDasPartes(partes);
        const std::lock_guard<std::mutex> trinco(m_trinco);
        if (EVP_PKEY_up_ref(nova.get()) == 1) {
            m_pkey.reset(nova.get());
            m_impressao = esta;
        }
        return nova;
    }

private:
    std::mutex m_trinco;
    Impressao m_impressao {};
    Pkey m_pkey;
};

} // namespace

QString CSSL::Assina_Nova(const QString &texto, const ChaveRSA &chave)
{
    const Pkey pkey = ChaveEmUso::instancia().chave(chave);
    const QByteArray dados = texto.toUtf8();

    const MdCtx ctx(EVP_MD_CTX_new());
    EVP_PKEY_CTX *pctx = nullptr;
    if (!ctx || EVP_DigestSignInit_ex(ctx.get(), &pctx, "SHA1", nullptr, nullptr, pkey.get(), nullptr) != 1
        || EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) != 1)
        falha(QStringLiteral("Não foi possível preparar a assinatura do texto."));
    size_t tamanho = 0;
    const auto *bytes = reinterpret_cast<const unsigned char *>(dados.constData());
    if (EVP_DigestSign(ctx.get(), nullptr, &tamanho, bytes, static_cast<size_t>(dados.size())) != 1 || tamanho == 0)
        falha(QStringLiteral("Não foi possível assinar o texto."));
    QByteArray assinatura(static_cast<qsizetype>(tamanho), Qt::Uninitialized);
    if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(assinatura.data()), &tamanho, bytes,
                       static_cast<size_t>(dados.size()))
            != 1
        || tamanho == 0)
        falha(QStringLiteral("Não foi possível assinar o texto."));
    assinatura.truncate(static_cast<qsizetype>(tamanho));
    return QString::fromLatin1(assinatura.toBase64());
}

} // namespace wk
