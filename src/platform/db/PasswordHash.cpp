#include "platform/db/PasswordHash.h"

// The derivation runs on SHA-256's block function with the HMAC key's inner
// and outer states computed once, which OpenSSL's one-call PBKDF2 cannot do
// (it copies and frees a digest context twice in every iteration, four times
// as slow): the block function stays in OpenSSL's low-level interface.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <atomic>
#include <cstring>

namespace wk {

PasswordHash::PasswordHash(QByteArray salt, QByteArray hash, int iterations)
    : m_salt(std::move(salt)), m_hash(std::move(hash)), m_iterations(iterations)
{
}

namespace {

std::atomic<int> s_newHashIterations{PasswordHash::kDefaultIterations};
std::atomic<int> s_derivations{0};

// The state's eight words as the 32 bytes of the digest.
void putDigest(const SHA256_CTX &state, unsigned char *out)
{
    for (int i = 0; i < 8; ++i) {
        out[4 * i] = static_cast<unsigned char>(state.h[i] >> 24);
        out[4 * i + 1] = static_cast<unsigned char>(state.h[i] >> 16);
        out[4 * i + 2] = static_cast<unsigned char>(state.h[i] >> 8);
        out[4 * i + 3] = static_cast<unsigned char>(state.h[i]);
    }
}

// PBKDF2-HMAC-SHA256 (RFC 8018) of one output block: `out` gets the 32 bytes.
void pbkdf2Sha256(const unsigned char *secret, size_t secretLength, const unsigned char *salt,
                  size_t saltLength, int iterations, unsigned char out[SHA256_DIGEST_LENGTH])
{
    unsigned char key[SHA256_CBLOCK] = {};
    if (secretLength > SHA256_CBLOCK)
        SHA256(secret, secretLength, key);
    else if (secretLength > 0)
        std::memcpy(key, secret, secretLength);
    unsigned char pad[SHA256_CBLOCK];
    SHA256_CTX inner;
    SHA256_CTX outer;
    for (int i = 0; i < SHA256_CBLOCK; ++i)
        pad[i] = key[i] ^ 0x36;
    SHA256_Init(&inner);
    SHA256_Update(&inner, pad, sizeof pad);
    for (int i = 0; i < SHA256_CBLOCK; ++i)
        pad[i] = key[i] ^ 0x5c;
    SHA256_Init(&outer);
    SHA256_Update(&outer, pad, sizeof pad);

    // U1 = HMAC(secret, salt || INT(1)).
    static const unsigned char kFirstBlock[4] = {0, 0, 0, 1};
    unsigned char block[SHA256_CBLOCK] = {};
    SHA256_CTX state = inner;
    SHA256_Update(&state, salt, saltLength);
    SHA256_Update(&state, kFirstBlock, sizeof kFirstBlock);
    SHA256_Final(block, &state);
    state = outer;
    SHA256_Update(&state, block, SHA256_DIGEST_LENGTH);
    SHA256_Final(block, &state);
    std::memcpy(out, block, SHA256_DIGEST_LENGTH);

    // Every later U is HMAC(secret, U before): one block after the key's
    // block on each side, the 32 bytes padded to it (0x80, zeros, and the
    // message's length, 96 bytes, in bits).
    std::memset(block + SHA256_DIGEST_LENGTH, 0, SHA256_CBLOCK - SHA256_DIGEST_LENGTH);
    block[SHA256_DIGEST_LENGTH] = 0x80;
    block[SHA256_CBLOCK - 2] = 0x03;
    for (int n = 1; n < iterations; ++n) {
        state = inner;
        SHA256_Transform(&state, block);
        putDigest(state, block);
        state = outer;
        SHA256_Transform(&state, block);
        putDigest(state, block);
        for (int i = 0; i < SHA256_DIGEST_LENGTH; ++i)
            out[i] ^= block[i];
    }
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(pad, sizeof pad);
    OPENSSL_cleanse(block, sizeof block);
    OPENSSL_cleanse(&state, sizeof state);
    OPENSSL_cleanse(&inner, sizeof inner);
    OPENSSL_cleanse(&outer, sizeof outer);
}

} // namespace

int PasswordHash::derivations()
{
    return s_derivations.load();
}

int PasswordHash::newHashIterations()
{
    return s_newHashIterations.load();
}

void PasswordHash::setNewHashIterations(int iterations)
{
    s_newHashIterations.store(iterations > 0 ? iterations : kDefaultIterations);
}

PasswordHash PasswordHash::make(const QString &password)
{
    return make(password, newHashIterations());
}

PasswordHash PasswordHash::make(const QString &password, int iterations)
{
    QByteArray salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(salt.data()), salt.size()) != 1)
        return {};
    QByteArray hash = derive(password, salt, iterations);
    if (hash.isEmpty())
        return {};
    return PasswordHash(salt, hash, iterations);
}

bool PasswordHash::isValid() const
{
    return !m_salt.isEmpty() && m_hash.size() == kHashBytes && m_iterations > 0;
}

bool PasswordHash::matches(const QString &password) const
{
    if (!isValid())
        return false;
    QByteArray candidate = derive(password, m_salt, m_iterations);
    const bool same = candidate.size() == m_hash.size()
        && CRYPTO_memcmp(candidate.constData(), m_hash.constData(),
                         static_cast<size_t>(m_hash.size())) == 0;
    OPENSSL_cleanse(candidate.data(), static_cast<size_t>(candidate.size()));
    return same;
}

QByteArray PasswordHash::derive(const QString &password, const QByteArray &salt, int iterations)
{
    if (iterations <= 0)
        return {};
    s_derivations.fetch_add(1);
    QByteArray secret = password.toUtf8();
    static_assert(kHashBytes == SHA256_DIGEST_LENGTH, "one PBKDF2 block");
    QByteArray out(kHashBytes, '\0');
    pbkdf2Sha256(reinterpret_cast<const unsigned char *>(secret.constData()),
                 static_cast<size_t>(secret.size()),
                 reinterpret_cast<const unsigned char *>(salt.constData()),
                 static_cast<size_t>(salt.size()), iterations,
                 reinterpret_cast<unsigned char *>(out.data()));
    OPENSSL_cleanse(secret.data(), static_cast<size_t>(secret.size()));
    return out;
}

} // namespace wk
