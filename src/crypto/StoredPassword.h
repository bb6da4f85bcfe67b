#pragma once

#include <QString>

namespace wk {

// The stored form of a password the program keeps in its settings (a server
// login's, a mail server's): Blowfish under the stored-password key
// (clsEncripta::strChavePasswordSQL), in the cipher's hex text.
class StoredPassword
{
public:
    StoredPassword() = delete;

    // The stored form; empty for an empty or blank password. Twice the same
    // password gives two different texts.
    static QString encipher(const QString &plainPassword);
    // The plain password of a stored text; empty for a blank text.
    static QString decipher(const QString &storedPassword);
};

} // namespace wk
