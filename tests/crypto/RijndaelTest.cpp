// The Rijndael class: its length-prefixed UTF-16LE frame in 32-byte blocks,
// its strict hexadecimal reading and its file form.
#include "CipherTestKit.h"

#include "crypto/CipherError.h"
#include "crypto/RijndaelBlock.h"
#include "crypto/clsCrypRijndael.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace wk {
namespace {

using testkit::readFile;
using testkit::writeFile;

// The frame is 4 bytes of count plus 2 per character, rounded up to 32, and each byte is two
// digits. Fourteen characters give 4 + 28 = 32 bytes or 64 digits, while fifteen give 34, hence
// two blocks and 128 digits. The same step comes again between 30 and 31. An empty text still
// takes one block.
TEST(Rijndael, BlocksFollowTheUtf16Length)
{
    clsCrypRijndael cipher;
    const struct
    {
        int characters;
        int hexDigits;
    } rows[] = {{0, 64}, {14, 64}, {15, 128}, {16, 128}, {30, 128}, {31, 192}};
    for (const auto &row : rows) {
        const QString text(row.characters, QChar(u'k'));
        const QString hex = cipher.EncryptString(text, QStringLiteral("chave"), true);
        EXPECT_EQ(hex.size(), row.hexDigits) << row.characters;
        EXPECT_EQ(cipher.DecryptString(hex, QStringLiteral("chave"), true), text) << row.characters;
    }
}

// The frame worked out by hand: the byte count, then the UTF-16LE bytes, zero
// fill, and the key as the UTF-16LE bytes of the key text, zero-filled.
TEST(Rijndael, FrameAndKeyLayout)
{
    // The remaining elements are zero by the rules of aggregate initialization, which supplies the
    // zero fill of the key.
    quint8 key[32] = {'k', 0};
    RijndaelBlock engine(8, 8);
    engine.setKey(key);
    QByteArray block(32, '\0');
    // The count is 6 bytes, not 3 characters. The other three bytes of the count stay zero.
    block[0] = 6;
    // Six bytes replace six, so the block keeps its 32 bytes. The explicit length is needed
    // because of the NULs.
    block.replace(4, 6, QByteArray("A\0b\0c\0", 6));
    engine.encrypt(reinterpret_cast<quint8 *>(block.data()));

    clsCrypRijndael cipher;
    // An exact comparison is possible because this class, unlike the framed ones, adds nothing
    // variable to the frame.
    EXPECT_EQ(cipher.EncryptString(QStringLiteral("Abc"), QStringLiteral("k"), true),
              QString::fromLatin1(block.toHex().toUpper()));
}

TEST(Rijndael, StringsRoundTripAnyCharacterBothWays)
{
    clsCrypRijndael cipher;
    const QString text = QStringLiteral("Navio \u4E00 São Jorge €");
    const QString hex = cipher.EncryptString(text, QStringLiteral("k"), true);
    // The output is upper case, but the strict reading must accept lower case as well.
    EXPECT_EQ(cipher.DecryptString(hex.toLower(), QStringLiteral("k"), true), text);
    const QString raw = cipher.EncryptString(text, QStringLiteral("k"), false);
    EXPECT_EQ(cipher.DecryptString(raw, QStringLiteral("k"), false), text);
}

TEST(Rijndael, SameTextAndKeyAlwaysGiveTheSameBlocks)
{
    clsCrypRijndael cipher;
    // The 14 letters fill the first block together with the count (4 + 28 = 32), which aligns each
    // run of 16 to a block of its own. Blocks two and three thus have equal plaintext, and equal
    // ciphertext shows that no chaining takes place.
    const QString text = QString(14, u'a') + QString(16, u'b') + QString(16, u'b');
    const QString hex = cipher.EncryptString(text, QStringLiteral("k"), true);
    EXPECT_EQ(hex, cipher.EncryptString(text, QStringLiteral("k"), true));
    ASSERT_EQ(hex.size(), 3 * 64);
    EXPECT_EQ(hex.mid(64, 64), hex.mid(128, 64)) << "each block on its own";
}

TEST(Rijndael, OnlySixteenKeyCharactersCount)
{
    clsCrypRijndael cipher;
    // Sixteen UTF-16 characters are 32 bytes, the full key size, so a seventeenth has no place.
    const QString k16 = QStringLiteral("0123456789abcdef");
    EXPECT_EQ(cipher.EncryptString(QStringLiteral("t"), k16 + u'X', true),
              cipher.EncryptString(QStringLiteral("t"), k16 + u'Y', true));
    EXPECT_EQ(cipher.EncryptString(QStringLiteral("t"), QString(), true),
              cipher.EncryptString(QStringLiteral("t"), QString(16, QChar(u'\0')), true));
    EXPECT_NE(cipher.EncryptString(QStringLiteral("t"), QStringLiteral("a"), true),
              cipher.EncryptString(QStringLiteral("t"), QStringLiteral("b"), true));
}

TEST(Rijndael, TextsThatDoNotDecipher)
{
    clsCrypRijndael cipher;
    const QString good = cipher.EncryptString(QStringLiteral("segredo"), QStringLiteral("certa"), true);
    // Bad hexadecimal raises an error, but bytes that are read well and do not form a valid frame
    // give an empty text. The 96 digits are 48 bytes, one and a half blocks, and belong to the
    // second kind.
    const struct
    {
        const char *name;
        QString text;
        long error; // 0: no error, an empty text
    } rows[] = {
        {"empty", QString(), CipherError::kSubscriptOutOfRange},
        {"odd number of digits", QStringLiteral("ABC"), CipherError::kSubscriptOutOfRange},
        {"pair that is not hex", QStringLiteral("ZZ") + good.mid(2), CipherError::kTypeMismatch},
        {"not whole blocks", QString(96, QChar(u'0')), 0},
        {"wrong key", good, 0},
    };
    for (const auto &row : rows) {
        try {
            const QString text = cipher.DecryptString(row.text, QStringLiteral("errada"), true);
            // Reached only when nothing was thrown, so this fails for a row that expects an error.
            EXPECT_EQ(row.error, 0) << row.name;
            EXPECT_EQ(text, QString()) << row.name;
        } catch (const CipherError &e) {
            EXPECT_EQ(e.number(), row.error) << row.name;
        }
    }
}

TEST(Rijndael, FilesThatDoNotDecipher)
{
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    const QString cipherFile = dir.filePath(QStringLiteral("cipher"));
    const QString back = dir.filePath(QStringLiteral("back"));
    clsCrypRijndael cipher;

    ASSERT_TRUE(writeFile(plain, QByteArray()));
    // An empty input file is a failure and must leave no output file behind.
    EXPECT_FALSE(cipher.DecryptFile(plain, back, true, QStringLiteral("k")));
    EXPECT_FALSE(QFileInfo::exists(back));

    ASSERT_TRUE(writeFile(plain, QByteArray(100, 'x')));
    ASSERT_TRUE(cipher.EncryptFile(plain, cipherFile, true, QStringLiteral("certa")));
    // Each file byte is widened to a UTF-16 character: 4 + 2 * 100 = 204 bytes, rounded up to
    // seven blocks of 32.
    EXPECT_EQ(QFileInfo(cipherFile).size(), 224);
    // The old content makes sure that the size of 0 below comes from DecryptFile emptying the
    // file, not from the file never having been written.
    ASSERT_TRUE(writeFile(back, QByteArray("old")));
    // A wrong key still returns true here, so the result alone does not tell a caller that the
    // text was recovered.
    EXPECT_TRUE(cipher.DecryptFile(cipherFile, back, true, QStringLiteral("errada")));
    EXPECT_EQ(QFileInfo(back).size(), 0) << "an empty output file";
}

} // namespace
} // namespace wk
