#pragma once

#include <QByteArray>
#include <QString>

namespace wk {

// A salted PBKDF2-HMAC-SHA256 hash of a password, as the embedded server keeps
// its logins' passwords. The password itself is never kept.
class PasswordHash
{
public:
    static constexpr int kDefaultIterations = 150000;
    static constexpr int kSaltBytes = 16;
    static constexpr int kHashBytes = 32;

    PasswordHash() = default;
    PasswordHash(QByteArray salt, QByteArray hash, int iterations);

    // Hashes `password` (UTF-8) with a fresh random salt, at the iteration
    // count new hashes take (newHashIterations()) or at the one given.
    // Returns an invalid hash when the random source fails.
    static PasswordHash make(const QString &password);
    static PasswordHash make(const QString &password, int iterations);

    // The iteration count of the hashes make() makes without one:
    // kDefaultIterations unless the test support lowered it for the logins
    // its throwaway servers make. A stored hash keeps its own count.
    static int newHashIterations();
    static void setNewHashIterations(int iterations);

    bool isValid() const;
    // Constant-time comparison of `password`'s hash with this one.
    bool matches(const QString &password) const;

    // Key derivations run in this process so far (every make() and
    // matches() runs one): for tests that count them.
    static int derivations();

    const QByteArray &salt() const { return m_salt; }
    const QByteArray &hash() const { return m_hash; }
    int iterations() const { return m_iterations; }

private:
    static QByteArray derive(const QString &password, const QByteArray &salt, int iterations);

    QByteArray m_salt;
    QByteArray m_hash;
    int m_iterations = 0;
};

} // namespace wk
