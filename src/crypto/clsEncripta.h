#pragma once

#include <QString>

#include <array>
#include <memory>

namespace wk {

class clsCrypBase;

// The one door through which the program enciphers and deciphers the SQL
// passwords of the server list. `Tipo` picks the cipher: 0 Blowfish (the one
// every caller uses, with the stored-password key), 1 DES, 2 GOST, 3 RC4,
// 4 Rijndael, 5 Serpent, 6 Skipjack, 7 TEA, 8 Twofish. The cipher text is
// always hexadecimal text.
//
// A Buffer that is blank after trimming spaces, or a Tipo outside 0 to 8,
// gives an empty text. Failures of the chosen class (CipherError) pass to the
// caller; Blowfish has none: a wrong key deciphers to a wrong text.
class clsEncripta
{
public:
    // Where the stored-password key lives: settings store, program area,
    // section "Cifras", value "ChavePasswordSQL". Every program that shares the
    // server list must hold the same value.
    static const QString kSettingsSection;
    static const QString kPasswordKeyName;

    // The stored-password key from the settings, "TrevoLuzAzul" when unset.
    static QString strChavePasswordSQL();

    clsEncripta();
    ~clsEncripta();
    clsEncripta(const clsEncripta &) = delete;
    clsEncripta &operator=(const clsEncripta &) = delete;

    QString Encripta(int Tipo, const QString &Password, const QString &Buffer);
    QString Desencripta(int Tipo, const QString &Password, const QString &Buffer);

    // The instance behind a Tipo, or null outside 0 to 8.
    clsCrypBase *cipher(int Tipo) const;

private:
    std::array<std::unique_ptr<clsCrypBase>, 9> m_ciphers;
};

} // namespace wk
