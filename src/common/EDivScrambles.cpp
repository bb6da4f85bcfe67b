/*
 * Turns text into a scrambled form and back in two ways. Encrypt and Decrypt share one keyless
 * byte transform that undoes itself. The _Novo pair goes through clsCrypBlowfish with a key read
 * from the settings on each call, so text must be read back under the key it was written with.
 */
#include "common/EDiv.h"

#include "crypto/clsCrypBlowfish.h"
#include "platform/Ansi.h"
#include "platform/SettingsStore.h"

namespace wk {

namespace {

// The installation key used before it became a setting.
const QString kDefaultExchangeKey = QStringLiteral("lumarodivex734019");

// Complement, then exchange the two halves of four bits.
QString scramble(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // "A" is 0x41: its complement 0xBE becomes 0xEB with the halves exchanged. A second pass
        // gives 0x14, then 0x41 again.
        const unsigned complement = 255u - Ansi::byteOf(c);
        const auto d = static_cast<unsigned char>(((complement << 4) | (complement >> 4)) & 0xFF);
        out.append(Ansi::charOf(d));
    }
    return out;
}

} // namespace

const QString EDiv::kSettingsSection = QStringLiteral("Cifras");
const QString EDiv::kExchangeKeyName = QStringLiteral("CifraNovaChave");

QString EDiv::CifraNovaChave()
{
    return SettingsStore::value(SettingsStore::kProgramArea, kSettingsSection, kExchangeKeyName,
                                kDefaultExchangeKey);
}

QString EDiv::Encrypt(const QString &Frase) const
{
    return scramble(Frase);
}

QString EDiv::Decrypt(const QString &Frase) const
{
    return scramble(Frase);
}

QString EDiv::Encrypt_Novo(const QString &Conteudo) const
{
    clsCrypBlowfish cipher;
    return cipher.EncryptString(Conteudo, CifraNovaChave(), true);
}

QString EDiv::Decrypt_Novo(const QString &Conteudo) const
{
    clsCrypBlowfish cipher;
    return cipher.DecryptString(Conteudo, CifraNovaChave(), true);
}

} // namespace wk
