// The stored form of the passwords kept in the settings.
#include "crypto/StoredPassword.h"
#include "crypto/clsEncripta.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Enciphers the same text twice and gets two different results, so stored texts can't be compared
// to see whether two passwords match; one has to decipher them. Blanks around a password survive
// the round trip.
TEST(StoredPassword, RoundTripsAsTypedUnderTheStoredPasswordKey)
{
    const QString stored = StoredPassword::encipher(QStringLiteral(" Segredo-ção "));
    EXPECT_FALSE(stored.contains(QStringLiteral("Segredo")));
    EXPECT_NE(stored, StoredPassword::encipher(QStringLiteral(" Segredo-ção "))) << "never twice alike";
    EXPECT_EQ(StoredPassword::decipher(stored), QStringLiteral(" Segredo-ção "));
    clsEncripta cipher;
    // Cipher number 0 with the key from strChavePasswordSQL reads what encipher wrote, so changing
    // either on one side alone makes saved passwords unreadable.
    EXPECT_EQ(cipher.Desencripta(0, clsEncripta::strChavePasswordSQL(), stored), QStringLiteral(" Segredo-ção "))
        << "Blowfish under the stored-password key";
    // Text made only of blanks counts as no password and gives an empty text in both directions.
    EXPECT_EQ(StoredPassword::encipher(QStringLiteral("  ")), QString());
    EXPECT_EQ(StoredPassword::decipher(QStringLiteral(" ")), QString());
}

// The key is looked up at each call, so the first text can be read again only after the settings
// value is removed and the default key is back.
TEST(StoredPassword, FollowsTheKeyOfTheSettings)
{
    const QString underDefault = StoredPassword::encipher(QStringLiteral("segredo"));
    SettingsStore::setValue(SettingsStore::kProgramArea, clsEncripta::kSettingsSection,
                            clsEncripta::kPasswordKeyName, QStringLiteral("OutraChaveSQL"));
    const QString underOther = StoredPassword::encipher(QStringLiteral("segredo"));
    EXPECT_EQ(StoredPassword::decipher(underOther), QStringLiteral("segredo"));
    SettingsStore::removeValue(SettingsStore::kProgramArea, clsEncripta::kSettingsSection,
                               clsEncripta::kPasswordKeyName);
    EXPECT_EQ(StoredPassword::decipher(underDefault), QStringLiteral("segredo"));
}

} // namespace
} // namespace wk
