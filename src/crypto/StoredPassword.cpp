/*
 * Turns a password into its stored text and back, using a fresh cipher object for each call and
 * the same key for both.
 */
#include "crypto/StoredPassword.h"

#include "crypto/clsEncripta.h"

namespace wk {

QString StoredPassword::encipher(const QString &plainPassword)
{
    clsEncripta cipher;
    return cipher.Encripta(0, clsEncripta::strChavePasswordSQL(), plainPassword);
}

QString StoredPassword::decipher(const QString &storedPassword)
{
    // A blank text is answered here and never reaches the cipher.
    if (storedPassword.trimmed().isEmpty())
        return {};
    clsEncripta cipher;
    return cipher.Desencripta(0, clsEncripta::strChavePasswordSQL(), storedPassword);
}

} // namespace wk
