// The framed buffer that Blowfish, DES, GOST, Skipjack, TEA and Twofish share:
// round trips, lengths, the size check, Progress and short buffers.
#include "CipherTestKit.h"

#include "crypto/CipherError.h"
#include "crypto/clsCrypBlowfish.h"
#include "crypto/clsCrypDES.h"
#include "crypto/clsCrypGost.h"
#include "crypto/clsCrypSkipjack.h"
#include "crypto/clsCrypTEA.h"
#include "crypto/clsCrypTwofish.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wk {
namespace {

using testkit::ProgressLog;
using testkit::randomBytes;
using testkit::readFile;
using testkit::writeFile;

// Each row carries a factory, not an object, so every test starts from an instance that holds no
// key or state from another test.
struct FramedKind
{
    const char *name;
    std::function<std::unique_ptr<FramedBlockCipher>()> make;
    const char *sizeError; // null: the class never fails the size check
};

// Blowfish is the one row with a null message. Tests branch on that pointer: null means a bad
// count is tolerated, otherwise the exact text is compared.
const FramedKind kKinds[] = {
    {"Blowfish", [] { return std::make_unique<clsCrypBlowfish>(); }, nullptr},
    {"DES", [] { return std::make_unique<clsCrypDES>(); },
     "Incorrect size descriptor in DES decryption"},
    {"GOST", [] { return std::make_unique<clsCrypGost>(); },
     "Incorrect size descriptor in Gost decryption"},
    {"Skipjack", [] { return std::make_unique<clsCrypSkipjack>(); },
     "Incorrect size descriptor in Skipjack decryption"},
    {"TEA", [] { return std::make_unique<clsCrypTEA>(); },
     "Incorrect size descriptor in TEA decryption"},
    {"Twofish", [] { return std::make_unique<clsCrypTwofish>(); },
     "Incorrect size descriptor in Twofish decryption"},
};

class FramedCipher : public ::testing::TestWithParam<FramedKind>
{
};

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores, as gtest requires.
INSTANTIATE_TEST_SUITE_P(Classes, FramedCipher, ::testing::ValuesIn(kKinds),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(FramedCipher, BytesRoundTripInTheFramedLength)
{
    const auto cipher = GetParam().make();
    const int b = cipher->blockSize();
    // The lengths sit around the block edges. With b = 8, n = 4 fills two blocks exactly (12 + 4 =
    // 16); with b = 16 the same n fills one, and b - 4 = 12 needs a second.
    for (qsizetype n : {0, 1, 4, b - 4, b, 2 * b, 3 * b + 1, 1000}) {
        const QByteArray plain = randomBytes(n, static_cast<quint32>(n + 1));
        QByteArray data = plain;
        cipher->EncryptByte(data, QStringLiteral("chave de teste"));
        // Twelve bytes precede the data, the last four of them the count, and the sum is rounded
        // up to whole blocks. For n = 1 and b = 8: (12 + 1 + 7) / 8 * 8 = 16. For n = 1000 it is
        // 1016 with b = 8 and 1024 with b = 16.
        const qsizetype framed = (12 + n + b - 1) / b * b;
        EXPECT_EQ(data.size(), framed) << n;
        // No key is passed here, so this also checks that the key given to EncryptByte stays set
        // on the instance.
        cipher->DecryptByte(data);
        EXPECT_EQ(data, plain) << n;
    }
}

TEST_P(FramedCipher, StringsRoundTripInHexAndAsCharacters)
{
    // Two instances, so that deciphering can depend on nothing but the text and the key.
    const auto encrypting = GetParam().make();
    const auto decrypting = GetParam().make();
    const QString key = QStringLiteral("Açores2024");
    for (const QString &text : {QString(), QStringLiteral("x"), QStringLiteral("Navio São Jorge — €"),
                                QString(200, QChar(u'é'))}) {
        const QString hex = encrypting->EncryptString(text, key, true);
        EXPECT_EQ(hex, hex.toUpper());
        EXPECT_EQ(decrypting->DecryptString(hex, key, true), text);
        const QString raw = encrypting->EncryptString(text, key, false);
        // The raw form has one character per cipher byte and the hexadecimal form two. The two
        // calls give different ciphertexts, so only their lengths can be compared.
        EXPECT_EQ(raw.size() * 2, hex.size());
        EXPECT_EQ(decrypting->DecryptString(raw, key, false), text);
    }
}

TEST_P(FramedCipher, SameTextTwiceGivesDifferentCipherTexts)
{
    const auto cipher = GetParam().make();
    const QString a = cipher->EncryptString(QStringLiteral("segredo"), QStringLiteral("k1"), true);
    const QString b = cipher->EncryptString(QStringLiteral("segredo"), QStringLiteral("k1"), true);
    // Something besides text and key enters the frame, so no test may compare a framed ciphertext
    // with a fixed expected value. Fixed vectors have to go through EncryptBlock.
    EXPECT_NE(a, b);
    EXPECT_EQ(cipher->DecryptString(b, QStringLiteral("k1"), true), QStringLiteral("segredo"));
}

TEST_P(FramedCipher, WrongKeyFailsTheSizeCheckOrGivesAnotherText)
{
    const FramedKind &kind = GetParam();
    const auto cipher = kind.make();
    const QString hex = cipher->EncryptString(QStringLiteral("palavra-passe"), QStringLiteral("certa"), true);
    const auto other = kind.make();
    // Without a size error the wrong key must still return normally, with a text that merely
    // differs from the original.
    if (!kind.sizeError) {
        QString text;
        EXPECT_NO_THROW(text = other->DecryptString(hex, QStringLiteral("errada"), true));
        EXPECT_NE(text, QStringLiteral("palavra-passe"));
        return;
    }
    try {
        other->DecryptString(hex, QStringLiteral("errada"), true);
        // FAIL records the failure and returns from the test; it is not an exception the handler
        // below could take for the expected one.
        FAIL() << "no size error";
    } catch (const CipherError &e) {
        EXPECT_EQ(e.number(), CipherError::kSizeDescriptor);
        EXPECT_EQ(e.description(), QString::fromLatin1(kind.sizeError));
    }
}

TEST_P(FramedCipher, WrongKeyOnAFile)
{
    const FramedKind &kind = GetParam();
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain"));
    const QString cipher = dir.filePath(QStringLiteral("cipher"));
    const QString back = dir.filePath(QStringLiteral("back"));
    ASSERT_TRUE(writeFile(plain, randomBytes(3000, 4)));
    ASSERT_TRUE(kind.make()->EncryptFile(plain, cipher, false, QStringLiteral("certa")));
    // Each call has its own new instance, so the wrong key cannot be masked by one left over from
    // the encipherment.
    const bool done = kind.make()->DecryptFile(cipher, back, false, QStringLiteral("errada"));
    // On files the failed size check shows up as a false result, not as the CipherError that the
    // string and byte calls throw.
    if (kind.sizeError) {
        EXPECT_FALSE(done);
        EXPECT_FALSE(QFileInfo::exists(back)) << "nothing written";
    } else {
        ASSERT_TRUE(done) << "a frame that does not check out is no failure here";
        // The output keeps the whole frame: 3000 bytes become 3016 with 8-byte blocks or 3024 with
        // 16-byte blocks, and nothing is cut off.
        EXPECT_EQ(QFileInfo(back).size(), QFileInfo(cipher).size());
        EXPECT_NE(readFile(back), readFile(plain));
    }
}

// A frame of L bytes with the given count, enciphered with the raw block
// function in the class's chaining, so any count can be put to the check.
QByteArray frameWithCount(FramedBlockCipher &cipher, qsizetype length, qint32 count)
{
    // The length must be a multiple of the block size, since EncryptBlock works on a full block in
    // place and the last one would otherwise run past the buffer.
    QByteArray frame(length, '\0');
    qToLittleEndian(count, frame.data() + 8);
    const int b = cipher.blockSize();
    // The chain starts as zeros, so the first block is enciphered unchanged; each later one is
    // first XORed with the ciphertext block before it. DecryptByte has to undo the same chaining
    // for the count to come out as put in.
    QByteArray chain(b, '\0');
    for (qsizetype o = 0; o < length; o += b) {
        auto *block = reinterpret_cast<quint8 *>(frame.data() + o);
        for (int i = 0; i < b; ++i)
            block[i] ^= static_cast<quint8>(chain[i]);
        cipher.EncryptBlock(block);
        chain = frame.mid(o, b);
    }
    return frame;
}

TEST_P(FramedCipher, SizeCheckAcceptsZeroToBlockLessOneFillBytes)
{
    const FramedKind &kind = GetParam();
    const auto cipher = kind.make();
    cipher->Key(QStringLiteral("limites"));
    const int b = cipher->blockSize();
    // This stays a multiple of both block sizes: 32 for b = 8 and 48 for b = 16. The greatest
    // possible count is then 20 or 36, and the accepted ones run from 13 to 20 or from 21 to 36.
    const qsizetype length = 2 * b + 16; // room for every count below
    const struct
    {
        const char *name;
        qint32 count;
        bool accepted;
    } rows[] = {
        {"no fill", qint32(length - 12), true},
        {"block less one of fill", qint32(length - 12 - (b - 1)), true},
        {"a whole block of fill", qint32(length - 12 - b), false},
        {"count past the end", qint32(length - 11), false},
        {"negative count", -1, false},
    };
    for (const auto &row : rows) {
        QByteArray data = frameWithCount(*cipher, length, row.count);
        if (row.accepted) {
            EXPECT_NO_THROW(cipher->DecryptByte(data)) << row.name;
            EXPECT_EQ(data.size(), row.count) << row.name;
        } else if (kind.sizeError) {
            EXPECT_THROW(cipher->DecryptByte(data), CipherError) << row.name;
            // The exception leaves the buffer at its full length, so a caller that catches it
            // still holds the whole frame.
            EXPECT_EQ(data.size(), length) << row.name;
        } else {
            EXPECT_NO_THROW(cipher->DecryptByte(data)) << row.name;
            EXPECT_EQ(data.size(), length) << row.name << ": left deciphered and uncut";
        }
    }
}

TEST_P(FramedCipher, BufferShorterThanTheCountComesBackDecipheredAndUncut)
{
    const auto cipher = GetParam().make();
    cipher->Key(QStringLiteral("curto"));
    const int b = cipher->blockSize();
    ProgressLog log(*cipher);

    QByteArray empty;
    cipher->DecryptByte(empty);
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_TRUE(log.values.empty());

    // Only an 8-byte block can be whole and yet end before the count, which takes bytes 8 to 11. A
    // 16-byte block always contains it.
    if (b == 8) {
        const QByteArray block = randomBytes(8, 3);
        QByteArray data = block;
        cipher->DecryptByte(data);
        QByteArray expected = block;
        // One raw block call is the full expected result, because the first block is chained with
        // zeros.
        cipher->DecryptBlock(reinterpret_cast<quint8 *>(expected.data()));
        EXPECT_EQ(data, expected);
        EXPECT_EQ(log.values, std::vector<int>{0}) << "no closing 100";
    }
}

TEST_P(FramedCipher, ProgressRunsFromZeroToOneHundred)
{
    const auto cipher = GetParam().make();
    ProgressLog log(*cipher);
    QByteArray data(4, 'a'); // one frame of 16 bytes
    cipher->EncryptByte(data, QStringLiteral("progresso"));
    // Sixteen bytes are two 8-byte blocks, hence the step at 50, but a single 16-byte block, which
    // goes straight from 0 to 100.
    if (cipher->blockSize() == 8)
        EXPECT_EQ(log.values, (std::vector<int>{0, 50, 100}));
    else
        EXPECT_EQ(log.values, (std::vector<int>{0, 100}));

    log.values.clear();
    QByteArray big = randomBytes(100000, 1);
    cipher->EncryptByte(big);
    cipher->DecryptByte(big);
    ASSERT_FALSE(log.values.empty());
    EXPECT_EQ(log.values.front(), 0);
    EXPECT_EQ(log.values.back(), 100);
    // Each of the two runs may report 0 to 100, which is 101 values, with one to spare.
    EXPECT_LE(log.values.size(), 2u * 102u) << "about one report per percent";
    for (size_t i = 1; i < log.values.size(); ++i) {
        if (log.values[i] != 0) { // the decipherment starts again from 0
            EXPECT_GT(log.values[i], log.values[i - 1]);
        }
    }
}

} // namespace
} // namespace wk
