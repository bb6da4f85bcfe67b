/*
 * Tests the RSA signer from three sides: its signatures verify with the matching public key, the
 * openssl command line gives the same verdict, and a damaged, mixed, too short or too long key is
 * refused with an exact message. The helpers turn the test key's public half into a PEM file and
 * run the external tool on it. The generated second key supplies foreign parts and shows that
 * changing keys between calls leaves no trace of the key before.
 */
#include "certify/AssinaturaErro.h"
#include "certify/CSSL.h"
#include "support/ChaveGerada.h"
#include "support/ChaveTeste.h"
#include "support/ExternalTools.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

using namespace wk;
using test::ChaveTeste;
using test::ChaveGerada;

namespace {

const QString kTextoFA = QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000001;1234.50;");

// Generated on first use and then shared by the tests of this process. Its 1024 bits are the
// smallest modulus the signer accepts, as the refusal message for the 512-bit key states.
const ChaveGerada &segundaChave()
{
    static const ChaveGerada chave(1024);
    return chave;
}

// The public half of the test key as a PEM file, made from its n and e.
QString escreveChavePublica(const QString &pasta)
{
    const ChaveRSA &chave = ChaveTeste::chave();
    // Decodes one base64 part, read as a big-endian number. BN_bin2bn allocates the result, so the
    // caller has to free it.
    auto numero = [&](int i) {
        const QByteArray bytes = QByteArray::fromBase64(chave.parte(i));
        return BN_bin2bn(reinterpret_cast<const unsigned char *>(bytes.constData()), static_cast<int>(bytes.size()),
                         nullptr);
    };
    BIGNUM *n = numero(ChaveRSA::N);
    BIGNUM *e = numero(ChaveRSA::E);
    OSSL_PARAM_BLD *construtor = OSSL_PARAM_BLD_new();
    // The builder keeps only a pointer to the number until OSSL_PARAM_BLD_to_param copies it, so n
    // and e must stay alive until then.
    OSSL_PARAM_BLD_push_BN(construtor, OSSL_PKEY_PARAM_RSA_N, n);
    OSSL_PARAM_BLD_push_BN(construtor, OSSL_PKEY_PARAM_RSA_E, e);
    OSSL_PARAM *parametros = OSSL_PARAM_BLD_to_param(construtor);
    EVP_PKEY_CTX *ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    // Stays null if the key cannot be built; the write below tests for that, and the function then
    // returns an empty path.
    EVP_PKEY *publica = nullptr;
    EVP_PKEY_fromdata_init(ctx);
    EVP_PKEY_fromdata(ctx, &publica, EVP_PKEY_PUBLIC_KEY, parametros);
    EVP_PKEY_CTX_free(ctx);
    OSSL_PARAM_free(parametros);
    OSSL_PARAM_BLD_free(construtor);
    BN_free(n);
    BN_free(e);
    const QString caminho = QDir(pasta).filePath(QStringLiteral("publica.pem"));
    BIO *bio = BIO_new_file(QFile::encodeName(caminho).constData(), "w");
    const bool escrita = publica && bio && PEM_write_bio_PUBKEY(bio, publica) == 1;
    // Freeing the BIO also flushes and closes the file, which must happen before another process
    // reads it.
    BIO_free(bio);
    EVP_PKEY_free(publica);
    return escrita ? caminho : QString();
}

// The verdict of `openssl dgst -sha1 -verify` on the signature of the
// text's UTF-8 bytes (its first line: a failure is followed by OpenSSL's
// error queue).
std::string verificaComOpenssl(const QString &pasta, const QString &chavePublica, const QString &texto,
                           const QString &assinatura)
{
    const QString dados = QDir(pasta).filePath(QStringLiteral("texto"));
    const QString binaria = QDir(pasta).filePath(QStringLiteral("assinatura"));
    QFile f(dados);
    // Truncating lets one folder serve several calls: a shorter text leaves no tail of the longer
    // one written before it.
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(texto.toUtf8());
    f.close();
    QFile s(binaria);
    s.open(QIODevice::WriteOnly | QIODevice::Truncate);
    // The tool expects the raw signature bytes, not their base64 text.
    s.write(QByteArray::fromBase64(assinatura.toLatin1()));
    s.close();
    return QString::fromUtf8(test::runTool(QStringLiteral("openssl"),
                                           {QStringLiteral("dgst"), QStringLiteral("-sha1"), QStringLiteral("-verify"),
                                            chavePublica, QStringLiteral("-signature"), binaria, dados}))
        .section(u'\n', 0, 0)
        .trimmed()
        .toStdString();
}

} // namespace

TEST(CSSL, SignsTheDocumentTextDeterministicallyWithTheKey)
{
    CSSL componente;
    const QString assinatura = componente.Assina_Nova(kTextoFA, ChaveTeste::chave());
    // A 1024-bit key gives a signature of 128 bytes; base64 writes each started group of 3 bytes
    // as 4 characters, so 43 groups make 172.
    EXPECT_EQ(assinatura.size(), 172);
    EXPECT_FALSE(assinatura.contains(u'\n'));
    EXPECT_EQ(CSSL().Assina_Nova(kTextoFA, ChaveTeste::chave()), assinatura);
    EXPECT_TRUE(ChaveTeste::verifica(kTextoFA, assinatura));
    EXPECT_FALSE(ChaveTeste::verifica(kTextoFA + QStringLiteral("x"), assinatura));

    // Letters beyond Latin-1 and hostile characters are signed as their UTF-8
    // bytes; a text of 10,000 characters is signed whole.
    const QString hostil = QStringLiteral("2011-03-15;Пётр 船;'%_\";") + QString(10000, u'x');
    const QString deHostil = componente.Assina_Nova(hostil, ChaveTeste::chave());
    EXPECT_TRUE(ChaveTeste::verifica(hostil, deHostil));
    // Dropping only the last character must break the signature, which shows that the end of the
    // long text was signed too.
    EXPECT_FALSE(ChaveTeste::verifica(hostil.left(hostil.size() - 1), deHostil));
}

TEST(CSSL, TheOpensslCommandLineAgrees)
{
    if (QStandardPaths::findExecutable(QStringLiteral("openssl")).isEmpty())
        GTEST_SKIP() << "openssl is not on PATH";
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString publica = escreveChavePublica(pasta.path());
    ASSERT_FALSE(publica.isEmpty());
    struct Caso
    {
        const char *nome;
        QString texto;
    };
    const Caso casos[] = {
        {"the first FA of 2011", kTextoFA},
        {"Cyrillic and Chinese letters", QStringLiteral("2011-03-15;2011-03-15T09:05:07;FA 2011/00000002;-3.00;Пётр 船")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString assinatura = CSSL().Assina_Nova(caso.texto, ChaveTeste::chave());
        EXPECT_EQ(verificaComOpenssl(pasta.path(), publica, caso.texto, assinatura), "Verified OK");
        // The counter-check: one added space must be rejected, so a tool run that approved
        // everything would not pass.
        EXPECT_EQ(verificaComOpenssl(pasta.path(), publica, caso.texto + QStringLiteral(" "), assinatura),
                  "Verification failure");
    }
}

TEST(CSSL, RefusesAKeyThatIsNotOneWholeKeyWithoutNamingItsParts)
{
    static const ChaveGerada curta(512);
    const ChaveRSA &boa = ChaveTeste::chave();
    const ChaveRSA &outra = segundaChave().partes();
    // Copies the good key and replaces a single part, so a refusal can come only from that part or
    // from its mismatch with the others.
    auto com = [&](int parte, const QByteArray &valor) {
        ChaveRSA chave = boa;
        chave.setParte(parte, valor);
        return chave;
    };
    // 2^65536 + 1, whose least factor is past the small primes OpenSSL
    // divides by: a test of it for a prime takes minutes.
    QByteArray semFatoresPequenos(8193, '\0');
    // The bytes are big-endian: the first of 8193 stands for 2 to the power 8 x 8192 = 65536, and
    // the last is the units.
    semFatoresPequenos[0] = 1;
    semFatoresPequenos[8192] = 1;
    QByteArray moduloLongo(2050, '\0');
    // Setting the top bit makes the length count in full: 2050 bytes x 8 = 16400 bits, just over
    // the limit of 16384.
    moduloLongo[0] = '\x80';
    struct Caso
    {
        const char *nome;
        ChaveRSA chave;
        const char *mensagem;
    };
    const Caso casos[] = {
        {"a part not base64", com(ChaveRSA::Q, "não;base64"), "A parte 4 (q) da chave de assinatura não é texto base64."},
        {"padding inside a part", com(ChaveRSA::E, "AQ==AQAB"), "A parte 2 (e) da chave de assinatura não é texto base64."},
        {"a part cut short of its group", com(ChaveRSA::D, boa.parte(ChaveRSA::D).left(171)),
         "A parte 8 (d) da chave de assinatura não é texto base64."},
        {"an empty part", com(ChaveRSA::DP, QByteArray()), "A parte 5 (dP) da chave de assinatura está vazia."},
        {"a prime of another key", com(ChaveRSA::P, outra.parte(ChaveRSA::P)),
         "As partes da chave de assinatura não são de uma mesma chave RSA."},
        {"the private exponent of another key", com(ChaveRSA::D, outra.parte(ChaveRSA::D)),
         "As partes da chave de assinatura não são de uma mesma chave RSA."},
        {"a 512-bit key", curta.partes(), "O módulo da chave de assinatura tem 512 bits: são precisos pelo menos 1024."},
        {"a prime far longer than the modulus", com(ChaveRSA::P, semFatoresPequenos.toBase64()),
         "As partes da chave de assinatura não são de uma mesma chave RSA."},
        {"a modulus of 16400 bits", com(ChaveRSA::N, moduloLongo.toBase64()),
         "O módulo da chave de assinatura tem 16400 bits: são permitidos no máximo 16384."},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        try {
            const QString assinatura = CSSL().Assina_Nova(kTextoFA, caso.chave);
            // Reached only when a bad key was accepted. The message gives the signature's length,
            // not its text.
            ADD_FAILURE() << "signed: " << assinatura.size() << " characters";
        } catch (const AssinaturaErro &erro) {
            const QString texto = erro.error().description();
            EXPECT_EQ(texto, QString::fromUtf8(caso.mensagem));
            EXPECT_EQ(QString::fromStdString(erro.what()), texto);
            // Looks for the first 8 characters of every part of all three keys, so a message that
            // quoted key material from its start would fail here.
            for (const ChaveRSA *chave : {&boa, &outra, &curta.partes()}) {
                for (int i = 0; i < ChaveRSA::kPartes; ++i)
                    EXPECT_FALSE(texto.contains(QString::fromLatin1(chave->parte(i).left(8)))) << i;
            }
        }
        // Peeking leaves the queue as it is, so an entry left by one case would also fail the
        // cases after it. The queue belongs to the thread, and later OpenSSL calls could take an
        // old entry for their own error.
        EXPECT_EQ(ERR_peek_error(), 0UL) << "OpenSSL's error queue is left with an entry";
    }
}

TEST(CSSL, ASecondKeySignsWithItselfNotWithTheKeyBefore)
{
    const ChaveGerada &outra = segundaChave();
    const QString primeira = CSSL().Assina_Nova(kTextoFA, ChaveTeste::chave());
    const QString segunda = CSSL().Assina_Nova(kTextoFA, outra.partes());
    EXPECT_NE(segunda, primeira);
    EXPECT_TRUE(outra.verifica(kTextoFA, segunda));
    EXPECT_FALSE(ChaveTeste::verifica(kTextoFA, segunda));
    // Going back to the first key must give the first signature again, so the keys are used in the
    // order first, second, first.
    EXPECT_EQ(CSSL().Assina_Nova(kTextoFA, ChaveTeste::chave()), primeira);

    // A key that differs from the one in use in one part only is checked
    // again, not taken for it.
    ChaveRSA mista = ChaveTeste::chave();
    // QInv only serves the faster calculation with the two primes; modulus and exponents still
    // match the good key. Comparing just those would miss the change.
    mista.setParte(ChaveRSA::QInv, outra.partes().parte(ChaveRSA::QInv));
    EXPECT_THROW(CSSL().Assina_Nova(kTextoFA, mista), AssinaturaErro);
    // The refused key must not disturb the next signature made with the good one.
    EXPECT_TRUE(ChaveTeste::verifica(kTextoFA, CSSL().Assina_Nova(kTextoFA, ChaveTeste::chave())));
}
