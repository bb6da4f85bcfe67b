#include "platform/db/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <atomic>

namespace wk {

PasswordHash::PasswordHash(QByteArray salt, QByteArray hash, int iterations)
    : m_salt(std::move(salt)), m_hash(std::move(hash)), m_iterations(iterations)
{
}

namespace {

std::atomic<int> s_newHashIterations{PasswordHash::kDefaultIterations};
std::atomic<int> s_derivations{0};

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
    QByteArray out(kHashBytes, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(secret.constData(), secret.size(),
                                     reinterpret_cast<const unsigned char *>(salt.constData()),
                                     salt.size(), iterations, EVP_sha256(), out.size(),
                                     reinterpret_cast<unsigned char *>(out.data()));
    OPENSSL_cleanse(secret.data(), static_cast<size_t>(secret.size()));
    if (ok != 1)
        return {};
    return out;
}

} // namespace wk
