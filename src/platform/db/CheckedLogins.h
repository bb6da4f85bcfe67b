#pragma once

#include <QString>

#include <mutex>

namespace wk {

class PasswordHash;

// The embedded server's logins whose password this process has already
// checked, so that a session's further connections (the company list, the
// company, the main window's own) run no second key derivation.
//
// Nothing is written anywhere, and no password nor derived key is kept: for
// each login the first successful check leaves a verifier, a keyed hash of the
// password under a random key made for this process, beside the stored hash it
// was checked against. A later check with the same password, while the stored
// hash on disk is the same, matches the verifier (compared in constant time)
// in place of the derivation. Any other password still takes the derivation
// (and fails when wrong); a password changed on disk (a new salt and hash)
// no longer matches what was kept, and the next check derives again.
class CheckedLogins
{
public:
    CheckedLogins() = delete;

    // Whether `password` is the one this process checked for `login` of the
    // server whose logins file is `masterPath`, against `stored` as it is now.
    static bool isKnown(const QString &masterPath, const QString &login, const PasswordHash &stored,
                        const QString &password);
    // Records a successful check of `password` against `stored`.
    static void remember(const QString &masterPath, const QString &login, const PasswordHash &stored,
                         const QString &password);
    // The right to check `login` of that server: held from reading its
    // stored hash to remembering the check, so that a connection opened
    // while another thread checks the same login (LoginCheckAhead) waits for
    // that check and then finds the password known, in place of deriving
    // the key a second time.
    static std::unique_lock<std::mutex> turn(const QString &masterPath, const QString &login);
};

} // namespace wk
