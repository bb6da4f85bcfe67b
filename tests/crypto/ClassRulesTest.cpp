// What is particular to GOST, RC4 and Twofish: their failures on keys, their
// empty texts, and the GOST block function against a plain model of it.
#include "CipherTestKit.h"

#include "crypto/CipherError.h"
#include "crypto/clsCrypGost.h"
#include "crypto/clsCrypRC4.h"
#include "crypto/clsCrypTwofish.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>

namespace wk {
namespace {

using testkit::ProgressLog;
using testkit::randomBytes;

// Pins down behaviour that differs between GOST, RC4 and Twofish, often by comparing an instance
// that has been through a failure or an empty input with a reference instance. Equal output for
// equal input is taken to show that both hold the same key. The GOST block function is checked
// against a model that reads the same kSBoxes, so that comparison covers the rounds and not the
// table values.
TEST(Gost, SBoxesArePermutations)
{
    for (const auto &box : clsCrypGost::kSBoxes) {
        quint8 sorted[16];
        std::copy(std::begin(box), std::end(box), sorted);
        // Sorted, a box with each value once reads 0 to 15. A round trip would not notice a
        // repeated value, since a Feistel cipher never inverts its boxes.
        std::sort(std::begin(sorted), std::end(sorted));
        for (int v = 0; v < 16; ++v)
            EXPECT_EQ(sorted[v], v);
    }
}

// The block function written out step by step: nibble by nibble through the
// S-boxes, the byte at position i landing at position 3 - i, rotation by 11;
// 24 rounds with K0..K7 three times and 8 with K7..K0; halves high byte first
// and not exchanged at the end; key words low byte first.
TEST(Gost, BlockFunctionMatchesAPlainModel)
{
    // Exactly 32 ASCII bytes, so the eight words are filled without any rule for short keys.
    const QByteArray key = QByteArrayLiteral("Chave GOST de 32 bytes, certinha");
    quint32 k[8];
    for (int j = 0; j < 8; ++j)
        k[j] = qFromLittleEndian<quint32>(key.constData() + 4 * j);
    const auto f = [](quint32 x, quint32 key) {
        const quint32 s = x + key;
        quint32 z = 0;
        // Byte 0 goes through boxes 7 and 6 into bits 24 to 31; byte 3 goes through boxes 1 and 0
        // into bits 0 to 7.
        for (int i = 0; i < 4; ++i) {
            const quint8 byte = static_cast<quint8>(s >> (8 * i));
            const quint8 high = clsCrypGost::kSBoxes[7 - 2 * i][byte >> 4];
            const quint8 low = clsCrypGost::kSBoxes[6 - 2 * i][byte & 15];
            // The cast comes before the shift because a byte of 128 or more moved up by 24 would
            // not fit a signed int.
            z |= quint32(high << 4 | low) << (8 * (3 - i));
        }
        return (z << 11) | (z >> 21);
    };

    clsCrypGost gost;
    gost.Key(QString::fromLatin1(key));
    for (quint32 seed = 1; seed <= 8; ++seed) {
        QByteArray block = randomBytes(8, seed);
        quint32 l = qFromBigEndian<quint32>(block.constData());
        quint32 r = qFromBigEndian<quint32>(block.constData() + 4);
        int order[32];
        for (int i = 0; i < 24; ++i)
            order[i] = i % 8;
        // Round 24 takes word 31 - 24 = 7, and round 31 takes word 0.
        for (int i = 24; i < 32; ++i)
            order[i] = 31 - i;
        // The halves change roles by parity instead of being swapped, so l and r keep their places
        // throughout.
        for (int i = 0; i < 32; ++i) {
            if (i % 2 == 0)
                r ^= f(l, k[order[i]]);
            else
                l ^= f(r, k[order[i]]);
        }
        const QByteArray original = block;
        gost.EncryptBlock(reinterpret_cast<quint8 *>(block.data()));
        EXPECT_EQ(qFromBigEndian<quint32>(block.constData()), l) << seed;
        EXPECT_EQ(qFromBigEndian<quint32>(block.constData() + 4), r) << seed;
        gost.DecryptBlock(reinterpret_cast<quint8 *>(block.data()));
        EXPECT_EQ(block, original) << seed;
    }
}

// Enciphers fixed data with the key in force, for comparing keys.
QByteArray sample(FramedBlockCipher &cipher)
{
    // The seed never changes, so only the key can make two samples differ.
    QByteArray block = randomBytes(8, 1);
    cipher.EncryptBlock(reinterpret_cast<quint8 *>(block.data()));
    return block;
}

TEST(Gost, EmptyKeyOverAKeyFailsAndKeepsTheKey)
{
    clsCrypGost gost, reference;
    gost.Key(QStringLiteral("abc"));
    reference.Key(QStringLiteral("abc"));
    try {
        gost.Key(QString());
        FAIL() << "no error";
    } catch (const CipherError &e) {
        EXPECT_EQ(e.number(), CipherError::kDivisionByZero);
    }
    EXPECT_EQ(sample(gost), sample(reference));

    clsCrypGost fresh;
    EXPECT_NO_THROW(fresh.Key(QString())) << "a new instance already holds the empty key";
}

TEST(Gost, EmptyTextDecryptsAtOnceWithoutTakingTheKey)
{
    clsCrypGost gost, reference;
    gost.Key(QStringLiteral("abc"));
    reference.Key(QStringLiteral("abc"));
    EXPECT_EQ(gost.DecryptString(QString(), QStringLiteral("other"), true), QString());
    EXPECT_EQ(sample(gost), sample(reference));
}

TEST(Rc4, EmptyTextsAndArrays)
{
    clsCrypRC4 rc4;
    ProgressLog log(rc4);
    QByteArray empty;
    // The key is taken although the array is empty; the last comparison depends on it, because k
    // is still in force there.
    rc4.EncryptByte(empty, QStringLiteral("k"));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_EQ(log.values, std::vector<int>{100});
    EXPECT_EQ(rc4.EncryptString(QString(), {}, true), QString());

    // DecryptString of "" answers before it takes its key.
    EXPECT_EQ(rc4.DecryptString(QString(), QStringLiteral("other"), true), QString());
    clsCrypRC4 reference;
    EXPECT_EQ(rc4.EncryptString(QStringLiteral("abc"), {}, true),
              reference.EncryptString(QStringLiteral("abc"), QStringLiteral("k"), true));
}

TEST(Rc4, KeystreamStartsAfreshOnEveryCallAndProgressGoesByBytes)
{
    clsCrypRC4 rc4;
    rc4.Key(QStringLiteral("chave"));
    QByteArray a("dados"), b("dados");
    rc4.EncryptByte(a);
    rc4.EncryptByte(b);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, QByteArray("dados"));

    // Connected only now, so the two calls above leave no events in it.
    ProgressLog log(rc4);
    QByteArray two("xy");
    rc4.EncryptByte(two);
    // Two bytes give 0 at the start, 50 for one of two, then 100.
    EXPECT_EQ(log.values, (std::vector<int>{0, 50, 100}));
}

TEST(Rc4, EmptyKeyOverAKeyFails)
{
    clsCrypRC4 rc4;
    rc4.Key(QStringLiteral("abc"));
    try {
        rc4.Key(QString());
        FAIL() << "no error";
    } catch (const CipherError &e) {
        EXPECT_EQ(e.number(), CipherError::kDivisionByZero);
    }
    clsCrypRC4 fresh;
    QByteArray data("texto"), expected("texto");
    // Unlike GOST, which keeps the old key, RC4 has dropped abc by now, and enciphering without a
    // key still runs.
    rc4.EncryptByte(data);
    fresh.EncryptByte(expected);
    EXPECT_EQ(data, expected) << "left without a key, as a new instance";
}

TEST(Twofish, WithoutAKeyEncipheringFailsAndDecipheringLeavesTheBuffer)
{
    clsCrypTwofish twofish;
    ProgressLog log(twofish);
    QByteArray data("dados");
    try {
        twofish.EncryptByte(data);
        FAIL() << "no error";
    } catch (const CipherError &e) {
        EXPECT_EQ(e.number(), CipherError::kSubscriptOutOfRange);
    }
    // Two whole 16-byte blocks, so an odd length cannot be what leaves the buffer unchanged.
    const QByteArray cipher = randomBytes(32, 2);
    QByteArray buffer = cipher;
    EXPECT_NO_THROW(twofish.DecryptByte(buffer));
    EXPECT_EQ(buffer, cipher);
    EXPECT_TRUE(log.values.empty());

    // The earlier failure does not stick: once keyed, the same instance enciphers.
    twofish.Key(QStringLiteral("agora"));
    QByteArray keyed("dados");
    EXPECT_NO_THROW(twofish.EncryptByte(keyed));
}

} // namespace
} // namespace wk
