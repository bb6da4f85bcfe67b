// The deciphering of the passwords kept in the settings (StoredPassword,
// Blowfish's hexadecimal text under the stored-password key). The input is
// the stored text. Deciphering never fails; whatever it gives, stored again
// and deciphered, must read back as itself, unless it is blank, which is
// stored as nothing.
#include "FuzzCheck.h"
#include "FuzzSettings.h"

#include "crypto/StoredPassword.h"

using namespace wk;

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::privateSettings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size > 8192)
        return 0;
    const QString stored = fuzz::text(data, size);
    const QString plain = StoredPassword::decipher(stored);
    if (stored.trimmed().isEmpty())
        WK_FUZZ_CHECK(plain.isEmpty());
    if (plain.count(u' ') == plain.size())
        return 0; // blank: stored as nothing
    const QString again = StoredPassword::encipher(plain);
    WK_FUZZ_CHECK(!again.isEmpty());
    WK_FUZZ_CHECK(StoredPassword::decipher(again) == plain);
    return 0;
}
