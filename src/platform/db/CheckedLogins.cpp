#include "platform/db/CheckedLogins.h"

#include "platform/db/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <QByteArray>
#include <QDir>
#include <QHash>

#include <memory>
#include <mutex>

namespace wk {

namespace {

struct Entry
{
    QByteArray salt;
    QByteArray hash;
    int iterations = 0;
    QByteArray verifier;
};

struct State
{
    std::mutex mutex;
    QByteArray key; // made at the first use, never leaves the process
    QHash<QString, Entry> entries;
    QHash<QString, std::shared_ptr<std::mutex>> turns; // one per login, kept for the process
};

State &state()
{
    static State s;
    return s;
}

QString keyOf(const QString &masterPath, const QString &login)
{
    // Login names are ASCII and the logins file compares them without case.
    return QDir::cleanPath(masterPath) + QLatin1Char('\n') + login.trimmed().toLower();
}

// HMAC-SHA256 under the process key of the stored salt and the password;
// empty when the random source fails. Call with the mutex held.
QByteArray verifierOf(State &s, const QByteArray &salt, const QString &password)
{
    if (s.key.isEmpty()) {
        QByteArray key(32, '\0');
        if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), int(key.size())) != 1)
            return {};
        s.key = key;
    }
    QByteArray message = salt + password.toUtf8();
    QByteArray out(EVP_MAX_MD_SIZE, '\0');
    unsigned int length = 0;
    const bool ok = HMAC(EVP_sha256(), s.key.constData(), int(s.key.size()),
                         reinterpret_cast<const unsigned char *>(message.constData()), size_t(message.size()),
                         reinterpret_cast<unsigned char *>(out.data()), &length)
        != nullptr;
    OPENSSL_cleanse(message.data(), size_t(message.size()));
    if (!ok)
        return {};
    out.truncate(int(length));
    return out;
}

bool sameStored(const Entry &entry, const PasswordHash &stored)
{
    return entry.iterations == stored.iterations() && entry.salt == stored.salt() && entry.hash == stored.hash();
}

} // namespace

bool CheckedLogins::isKnown(const QString &masterPath, const QString &login, const PasswordHash &stored,
                            const QString &password)
{
    if (!stored.isValid())
        return false;
    State &s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    const auto found = s.entries.constFind(keyOf(masterPath, login));
    if (found == s.entries.constEnd())
        return false;
    if (!sameStored(*found, stored)) {
        s.entries.remove(keyOf(masterPath, login));
        return false;
    }
    QByteArray candidate = verifierOf(s, stored.salt(), password);
    const bool same = !candidate.isEmpty() && candidate.size() == found->verifier.size()
        && CRYPTO_memcmp(candidate.constData(), found->verifier.constData(), size_t(candidate.size())) == 0;
    OPENSSL_cleanse(candidate.data(), size_t(candidate.size()));
    return same;
}

void CheckedLogins::remember(const QString &masterPath, const QString &login, const PasswordHash &stored,
                             const QString &password)
{
    if (!stored.isValid())
        return;
    State &s = state();
    const std::lock_guard<std::mutex> lock(s.mutex);
    Entry entry;
    entry.salt = stored.salt();
    entry.hash = stored.hash();
    entry.iterations = stored.iterations();
    entry.verifier = verifierOf(s, stored.salt(), password);
    if (entry.verifier.isEmpty())
        return;
    s.entries.insert(keyOf(masterPath, login), entry);
}

std::unique_lock<std::mutex> CheckedLogins::turn(const QString &masterPath, const QString &login)
{
    State &s = state();
    std::shared_ptr<std::mutex> own;
    {
        const std::lock_guard<std::mutex> lock(s.mutex);
        std::shared_ptr<std::mutex> &slot = s.turns[keyOf(masterPath, login)];
        if (!slot)
            slot = std::make_shared<std::mutex>();
        own = slot;
    }
    // The mutexes live as long as the process's state, which outlives every
    // connection: the lock may keep a plain pointer to one.
    return std::unique_lock<std::mutex>(*own);
}

} // namespace wk
