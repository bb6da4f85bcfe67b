// The text scrambles of EDiv: the keyless byte scramble and the Blowfish hex
// form under the installation key.
#include "common/EDiv.h"
#include "crypto/clsCrypBlowfish.h"
#include "platform/Ansi.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Checks EDiv's two ways of making a text unreadable. The first, Encrypt, works byte by byte on
// the ANSI form of the text and needs no key; it is its own inverse. The second, Encrypt_Novo,
// writes upper-case hex under a key read from the settings, so its tests depend on what is stored
// there. bytesOf turns a scrambled text back into ANSI bytes, so results can be compared as bytes
// and not as characters.
QByteArray bytesOf(const QString &text)
{
    return Ansi::fromUnicode(text);
}

TEST(EDivScramble, KnownTexts)
{
    const EDiv &ediv = EDiv::instance();
    // The first letter of the first row, A, is 41 in hex: its complement is BE, and with the
    // halves exchanged EB. The single-byte rows give their length explicitly, because a byte of
    // value 0 would otherwise end the literal.
    const struct
    {
        const char *name;
        QString text;
        QByteArray scrambled;
    } rows[] = {
        {"password", QStringLiteral("Abc1"), QByteArray::fromHex("EBD9C9EC")},
        {"lower case", QStringLiteral("abc"), QByteArray::fromHex("E9D9C9")},
        {"byte 255 to 0", Ansi::toUnicode(QByteArray("\xFF", 1)), QByteArray("\x00", 1)},
        {"byte 15 to itself", Ansi::toUnicode(QByteArray("\x0F", 1)), QByteArray("\x0F", 1)},
        {"accented letters byte by byte", QStringLiteral("ção"), QByteArray::fromHex("81C109")},
        {"empty", QString(), QByteArray()},
    };
    // Both sides are compared as hex, so a failing row prints readable bytes.
    for (const auto &row : rows) {
        const QString scrambled = ediv.Encrypt(row.text);
        EXPECT_EQ(bytesOf(scrambled).toHex(), row.scrambled.toHex()) << row.name;
        EXPECT_EQ(ediv.Encrypt(scrambled), row.text) << row.name << ": applied twice";
        EXPECT_EQ(ediv.Decrypt(scrambled), row.text) << row.name;
    }
}

TEST(EDivScramble, EveryByteIsComplementedWithItsHalvesExchanged)
{
    const EDiv &ediv = EDiv::instance();
    for (int b = 0; b < 256; ++b) {
        const QString one = Ansi::toUnicode(QByteArray(1, static_cast<char>(b)));
        // The same rule in arithmetic: for b = 65, 255 - 65 = 190, then 190 * 16 + 190 / 16 = 3040
        // + 11 = 3051, and 3051 % 256 = 235, which is EB.
        const int d = ((255 - b) * 16 + (255 - b) / 16) % 256;
        // char may be signed, and a byte from 128 up would then compare as a negative number; the
        // cast prevents that.
        EXPECT_EQ(static_cast<quint8>(bytesOf(ediv.Encrypt(one)).at(0)), d) << b;
        EXPECT_EQ(ediv.Decrypt(ediv.Encrypt(one)), one) << b;
    }
}

TEST(EDivScramble, NewFormRoundTripsUnderTheInstallationKey)
{
    const EDiv &ediv = EDiv::instance();
    const QString content = QStringLiteral("0001|Navio São Jorge|1500.00");
    const QString a = ediv.Encrypt_Novo(content);
    const QString b = ediv.Encrypt_Novo(content);
    EXPECT_NE(a, b) << "random header";
    EXPECT_EQ(a, a.toUpper());
    // Twelve bytes are added to the content, the sum is rounded up to blocks of 8, and a block
    // takes 16 hex digits. The 28 characters here give (12 + 28 + 7) / 8 = 5 blocks, or 80 digits.
    // Using size() works because each character is one ANSI byte.
    EXPECT_EQ(a.size(), 16 * ((12 + content.size() + 7) / 8));
    EXPECT_EQ(ediv.Decrypt_Novo(a), content);
    EXPECT_EQ(ediv.Decrypt_Novo(b), content);

    // Readable by any Blowfish instance with the installation key.
    clsCrypBlowfish reader;
    EXPECT_EQ(reader.DecryptString(a, QStringLiteral("lumarodivex734019"), true), content);
}

TEST(EDivScramble, InstallationKeyComesFromTheSettings)
{
    const EDiv &ediv = EDiv::instance();
    // Expects that no key is stored yet, so this is the built-in default.
    EXPECT_EQ(EDiv::CifraNovaChave(), QStringLiteral("lumarodivex734019"));
    const QString before = ediv.Encrypt_Novo(QStringLiteral("conteúdo"));

    // The same EDiv object is used before and after, so the key has to be read from the settings
    // at each call and not kept from the first.
    SettingsStore::setValue(SettingsStore::kProgramArea, EDiv::kSettingsSection, EDiv::kExchangeKeyName,
                            QStringLiteral("outrachave123456"));
    EXPECT_EQ(EDiv::CifraNovaChave(), QStringLiteral("outrachave123456"));
    const QString after = ediv.Encrypt_Novo(QStringLiteral("conteúdo"));
    EXPECT_EQ(ediv.Decrypt_Novo(after), QStringLiteral("conteúdo"));
    // The wrong key must yield a different text without throwing.
    EXPECT_NE(ediv.Decrypt_Novo(before), QStringLiteral("conteúdo")) << "written under the old key";

    // Removing the entry brings the default key back, which makes the older text readable again
    // and leaves the settings as other tests expect them.
    SettingsStore::removeValue(SettingsStore::kProgramArea, EDiv::kSettingsSection, EDiv::kExchangeKeyName);
    EXPECT_EQ(ediv.Decrypt_Novo(before), QStringLiteral("conteúdo"));
}

} // namespace
} // namespace wk
