// The dispatcher: blank buffers, the cipher numbers and the stored-password key.
#include "crypto/CipherError.h"
#include "crypto/clsEncripta.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Blank text gives an empty result whatever the cipher number, and an unknown number gives an
// empty result even for real text. Neither case throws, so a caller has to check for an empty text
// itself.
TEST(clsEncripta, BlankBuffersAndUnknownCiphersGiveAnEmptyText)
{
    clsEncripta dispatcher;
    // Known ciphers run from 0 to 8; -1 and 9 lie just outside both ends.
    for (int tipo : {-1, 0, 1, 4, 5, 8, 9}) {
        for (const QString &blank : {QString(), QStringLiteral("   ")}) {
            EXPECT_EQ(dispatcher.Encripta(tipo, QStringLiteral("k"), blank), QString()) << tipo;
            EXPECT_EQ(dispatcher.Desencripta(tipo, QStringLiteral("k"), blank), QString()) << tipo;
        }
    }
    for (int tipo : {-1, 9}) {
        EXPECT_EQ(dispatcher.Encripta(tipo, QStringLiteral("k"), QStringLiteral("abc")), QString());
        EXPECT_EQ(dispatcher.Desencripta(tipo, QStringLiteral("k"), QStringLiteral("ABCD")), QString());
    }
}

// The stored form is upper-case hex for each of the nine ciphers, and blanks around the text count
// as part of it.
TEST(clsEncripta, EveryCipherRoundTripsInHex)
{
    clsEncripta dispatcher;
    const QString password = QStringLiteral(" Abc1 ");
    for (int tipo = 0; tipo <= 8; ++tipo) {
        const QString stored = dispatcher.Encripta(tipo, QStringLiteral("chave"), password);
        EXPECT_FALSE(stored.isEmpty()) << tipo;
        EXPECT_EQ(stored, stored.toUpper()) << tipo;
        QString back = dispatcher.Desencripta(tipo, QStringLiteral("chave"), stored);
        // The password has 6 characters and Serpent works in 16-byte blocks, so ten NULs follow
        // the text and are cut off before comparing.
        if (tipo == 5) // Serpent gives its zero padding back
            back = back.left(password.size());
        EXPECT_EQ(back, password) << tipo << ": spaces kept";
    }
}

TEST(clsEncripta, StoredPasswordForm)
{
    clsEncripta dispatcher;
    const QString key = clsEncripta::strChavePasswordSQL();
    const QString a = dispatcher.Encripta(0, key, QStringLiteral("Abc1"));
    const QString b = dispatcher.Encripta(0, key, QStringLiteral("Abc1"));
    // 32 hex digits are 16 bytes, for a password of four characters.
    EXPECT_EQ(a.size(), 32);
    EXPECT_NE(a, b);
    EXPECT_EQ(dispatcher.Desencripta(0, key, a), QStringLiteral("Abc1"));
    EXPECT_EQ(dispatcher.Desencripta(0, key, b), QStringLiteral("Abc1"));

    clsEncripta other;
    QString wrong;
    // With cipher 0 a wrong key gives wrong text and no exception, so the caller can't learn from
    // the call that the key was wrong.
    EXPECT_NO_THROW(wrong = other.Desencripta(0, QStringLiteral("OutraChave"), a));
    EXPECT_NE(wrong, QStringLiteral("Abc1"));
}

// Cipher 1 throws CipherError under a wrong key, unlike cipher 0, and the dispatcher lets the
// exception through instead of turning it into an empty text.
TEST(clsEncripta, FailuresOfTheChosenCipherReachTheCaller)
{
    clsEncripta dispatcher;
    const QString stored = dispatcher.Encripta(1, QStringLiteral("certa"), QStringLiteral("segredo"));
    EXPECT_THROW(dispatcher.Desencripta(1, QStringLiteral("errada"), stored), CipherError);
}

// The settings value wins while it exists and the built-in key returns once it is removed, with no
// restart or new object in between. Removing it also keeps the other key from reaching later
// tests.
TEST(clsEncripta, StoredPasswordKeyComesFromTheSettings)
{
    EXPECT_EQ(clsEncripta::strChavePasswordSQL(), QStringLiteral("TrevoLuzAzul"));
    SettingsStore::setValue(SettingsStore::kProgramArea, clsEncripta::kSettingsSection,
                            clsEncripta::kPasswordKeyName, QStringLiteral("OutraChaveSQL"));
    EXPECT_EQ(clsEncripta::strChavePasswordSQL(), QStringLiteral("OutraChaveSQL"));
    SettingsStore::removeValue(SettingsStore::kProgramArea, clsEncripta::kSettingsSection,
                               clsEncripta::kPasswordKeyName);
    EXPECT_EQ(clsEncripta::strChavePasswordSQL(), QStringLiteral("TrevoLuzAzul"));
}

} // namespace
} // namespace wk
