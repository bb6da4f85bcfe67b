// How each class turns a key text into its key: which texts are the same key.
#include "CipherTestKit.h"

#include "crypto/clsCrypDES.h"
#include "crypto/clsCrypGost.h"
#include "crypto/clsCrypRC4.h"
#include "crypto/clsCrypSkipjack.h"
#include "crypto/clsCrypTEA.h"
#include "crypto/clsCrypTwofish.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wk {
namespace {

using testkit::randomBytes;

// QString stores its length, so these NULs count as real key characters and are not taken for an
// end of text.
QString nuls(int n)
{
    return QString(n, QChar(u'\0'));
}

// What a keyed instance makes of fixed data, with no key argument.
QByteArray fingerprint(ByteCipher &cipher)
{
    // The seed is fixed, so two fingerprints differ only if the keys do. The 32 bytes are whole
    // blocks for both the 8-byte and the 16-byte ciphers.
    QByteArray data = randomBytes(32, 77);
    // Framed classes go through the raw block function, as their EncryptByte gives a different
    // result on each call even under one key. The remaining class, RC4, has no such variation and
    // can use EncryptByte directly.
    if (auto *block = dynamic_cast<FramedBlockCipher *>(&cipher)) {
        for (int o = 0; o < data.size(); o += block->blockSize())
            block->EncryptBlock(reinterpret_cast<quint8 *>(data.data() + o));
    } else {
        cipher.EncryptByte(data);
    }
    return data;
}

// An empty list and a list with one empty string are different cases: the first never calls Key,
// the second calls it with an empty text.
struct KeyRow
{
    const char *name;
    std::function<std::unique_ptr<ByteCipher>()> make;
    QStringList first;  // keys set in turn on one instance
    QStringList second; // on another
    bool same;
};

// Wraps the construction so that the unique_ptr to C converts to the base pointer, which lets
// classes of different types share one table.
template <typename C>
std::function<std::unique_ptr<ByteCipher>()> make()
{
    return [] { return std::make_unique<C>(); };
}

TEST(KeyRules, WhichKeyTextsAreTheSameKey)
{
    // Exactly 32 characters, so s32 plus one letter probes a 32-character limit, s128 plus one a
    // 128-byte limit, and s128 twice plus one a 256-character limit.
    const QString s32 = QStringLiteral("0123456789abcdefghijklmnopqrstuv");
    const QString s128 = s32 + s32 + s32 + s32;
    // Rows marked true state an equivalence; those marked false guard against a fingerprint that
    // would not react to the key at all. In the DES parity row, B0 and C1 are bytes 42 30 and 43
    // 31, which differ only in the lowest bit of each byte. The row with h against j differs in
    // the next bit up (68 against 6A), which does count. The last Twofish row adds one NUL to
    // eight characters: that crosses from the 64-bit to the 128-bit size and so changes the key.
    const KeyRow rows[] = {
        {"DES: only the first eight characters", make<clsCrypDES>(), {QStringLiteral("abcdefgh")},
         {QStringLiteral("abcdefghXYZ")}, true},
        {"DES: short key filled with NULs", make<clsCrypDES>(), {QStringLiteral("abc")},
         {QStringLiteral("abc") + nuls(5)}, true},
        {"DES: parity bit ignored", make<clsCrypDES>(), {QStringLiteral("B0")}, {QStringLiteral("C1")},
         true},
        {"DES: new instance, empty key, eight NULs", make<clsCrypDES>(), {QString()}, {nuls(8)}, true},
        {"DES: another bit", make<clsCrypDES>(), {QStringLiteral("abcdefgh")},
         {QStringLiteral("abcdefgj")}, false},
        {"DES: a new key replaces the old", make<clsCrypDES>(), {QStringLiteral("zz"), QStringLiteral("ab")},
         {QStringLiteral("ab")}, true},

        {"GOST: one character is 32 equal bytes", make<clsCrypGost>(), {QStringLiteral("a")},
         {QString(32, QChar(u'a'))}, true},
        {"GOST: a short key repeats", make<clsCrypGost>(), {QStringLiteral("abc")},
         {QString(QStringLiteral("abc")).repeated(11).left(32)}, true},
        {"GOST: only 32 characters", make<clsCrypGost>(), {s32 + u'X'}, {s32 + u'Y'}, true},
        {"GOST: another key", make<clsCrypGost>(), {QStringLiteral("abc")}, {QStringLiteral("abd")},
         false},

        {"RC4: a key repeats cyclically", make<clsCrypRC4>(), {QStringLiteral("abc")},
         {QStringLiteral("abcabc")}, true},
        {"RC4: only 256 characters", make<clsCrypRC4>(), {s128 + s128 + u'X'}, {s128 + s128 + u'Y'},
         true},
        {"RC4: case counts", make<clsCrypRC4>(), {QStringLiteral("Key")}, {QStringLiteral("key")}, false},

        {"Skipjack: five characters are ten", make<clsCrypSkipjack>(), {QStringLiteral("12345")},
         {QStringLiteral("1234512345")}, true},
        {"Skipjack: only 128 bytes", make<clsCrypSkipjack>(), {s128 + u'X'}, {s128 + u'Y'}, true},
        {"Skipjack: no key is ten NULs", make<clsCrypSkipjack>(), {}, {nuls(10)}, true},
        {"Skipjack: empty key keeps the key", make<clsCrypSkipjack>(),
         {QStringLiteral("abc"), QString()}, {QStringLiteral("abc")}, true},
        {"Skipjack: another key", make<clsCrypSkipjack>(), {QStringLiteral("abc")},
         {QStringLiteral("abd")}, false},

        {"TEA: only 16 bytes", make<clsCrypTEA>(), {s32.left(16) + u'X'}, {s32.left(16) + u'Y'}, true},
        {"TEA: short key filled with NULs", make<clsCrypTEA>(), {QStringLiteral("abc")},
         {QStringLiteral("abc") + nuls(13)}, true},
        {"TEA: empty key is the key of a new instance", make<clsCrypTEA>(),
         {QStringLiteral("abc"), QString()}, {}, true},
        {"TEA: another key", make<clsCrypTEA>(), {QStringLiteral("abc")}, {QStringLiteral("abd")}, false},

        {"Twofish: up to 8 characters is a 64-bit key", make<clsCrypTwofish>(),
         {QStringLiteral("abcde")}, {QStringLiteral("abcde") + nuls(3)}, true},
        {"Twofish: up to 4 characters too", make<clsCrypTwofish>(), {QStringLiteral("abcd")},
         {QStringLiteral("abcd") + nuls(4)}, true},
        {"Twofish: 9 characters is a 128-bit key", make<clsCrypTwofish>(),
         {QStringLiteral("abcdefghi")}, {QStringLiteral("abcdefghi") + nuls(7)}, true},
        {"Twofish: 17 characters is a 192-bit key", make<clsCrypTwofish>(), {s32.left(17)},
         {s32.left(17) + nuls(7)}, true},
        {"Twofish: only 32 characters", make<clsCrypTwofish>(), {s32 + u'X'}, {s32 + u'Y'}, true},
        {"Twofish: 64-bit key is not the zero-filled 128-bit one", make<clsCrypTwofish>(),
         {QStringLiteral("abcdefgh")}, {QStringLiteral("abcdefgh") + nuls(1)}, false},
    };
    for (const KeyRow &row : rows) {
        // New instances for each row, since several rows depend on what an instance holds before
        // its first key.
        auto a = row.make();
        auto b = row.make();
        // The order of the list matters: it shows whether a later key replaces the earlier one, as
        // in DES, or an empty one leaves it in place, as in Skipjack.
        for (const QString &k : row.first)
            a->Key(k);
        for (const QString &k : row.second)
            b->Key(k);
        // Comparing the equality with the flag lets one line check both the same-key and the
        // different-key rows.
        EXPECT_EQ(fingerprint(*a) == fingerprint(*b), row.same) << row.name;
    }
}

// The minimum length is in bits. A shorter key is filled with NULs up to it: 128 bits are 16
// characters, so five characters gain eleven NULs, and 256 bits are 32, so sixteen gain sixteen.
TEST(KeyRules, TwofishMinimumKeyLengthFillsTheKey)
{
    const auto fingerprintOf = [](int minLength, const QString &key) {
        clsCrypTwofish twofish;
        twofish.Key(minLength, key);
        return fingerprint(twofish);
    };
    const QString five = QStringLiteral("abcde");
    EXPECT_EQ(fingerprintOf(128, five), fingerprintOf(0, five + nuls(11)));
    // With a minimum of 0 the five characters make a 64-bit key, so this shows that the minimum
    // really changes the key size and is not ignored.
    EXPECT_NE(fingerprintOf(128, five), fingerprintOf(0, five));
    const QString sixteen = QStringLiteral("0123456789abcdef");
    EXPECT_EQ(fingerprintOf(256, sixteen), fingerprintOf(0, sixteen + nuls(16)));
    // The same contrast one step higher: sixteen characters alone are a 128-bit key, not a 256-bit
    // one.
    EXPECT_NE(fingerprintOf(256, sixteen), fingerprintOf(0, sixteen));
}

} // namespace
} // namespace wk
