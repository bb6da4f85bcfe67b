// The standard algorithms against their published test vectors, and against
// OpenSSL where it has them.
#define OPENSSL_SUPPRESS_DEPRECATED

#include "CipherTestKit.h"

#include "crypto/BlowfishCore.h"
#include "crypto/RijndaelBlock.h"
#include "crypto/SerpentBlock.h"
#include "crypto/clsCrypDES.h"
#include "crypto/clsCrypRC4.h"
#include "crypto/clsCrypSkipjack.h"
#include "crypto/clsCrypTEA.h"
#include "crypto/clsCrypTwofish.h"

#include <QtEndian>

#include <gtest/gtest.h>
#include <openssl/aes.h>
#include <openssl/blowfish.h>
#include <openssl/des.h>
#include <openssl/rc4.h>

#include <algorithm>

namespace wk {
namespace {

using testkit::ansiText;
using testkit::hex;
using testkit::randomBytes;

// All values are hexadecimal digits, and plain and cipher must be exactly one block of the class
// under test.
struct BlockVector
{
    const char *name;
    const char *key;
    const char *plain;
    const char *cipher;
};

// Enciphers and deciphers `plain` with a framed class's raw block function.
template <typename Cipher>
void expectBlockVector(Cipher &c, const BlockVector &v)
{
    // The block functions work in place, so one buffer goes through both directions: the
    // decipherment starts from the bytes the encipherment has just made. The key of the vector is
    // not read here; the caller must have set it on the cipher.
    QByteArray block = hex(v.plain);
    c.EncryptBlock(reinterpret_cast<quint8 *>(block.data()));
    EXPECT_EQ(block.toHex(), hex(v.cipher).toHex()) << v.name;
    c.DecryptBlock(reinterpret_cast<quint8 *>(block.data()));
    EXPECT_EQ(block.toHex(), hex(v.plain).toHex()) << v.name;
}

TEST(PublishedVectors, Des)
{
    // The third row runs to an all-zero ciphertext, the reverse of the second row's all-zero
    // plaintext.
    const BlockVector rows[] = {
        {"textbook", "133457799BBCDFF1", "0123456789ABCDEF", "85E813540F0AB405"},
        {"zero key", "0000000000000000", "0000000000000000", "8CA64DE9C1B123A7"},
        {"to zero", "0E329232EA6D0D73", "8787878787878787", "0000000000000000"},
    };
    for (const auto &v : rows) {
        clsCrypDES des;
        // Key takes text, so the binary key has to pass through ansiText, which must yield one
        // character for each key byte for the vectors to match.
        des.Key(ansiText(hex(v.key)));
        expectBlockVector(des, v);
    }
}

// Twenty random keys and blocks reach table entries that the few fixed vectors may not touch.
TEST(PublishedVectors, DesMatchesOpenSsl)
{
    for (quint32 seed = 1; seed <= 20; ++seed) {
        const QByteArray key = randomBytes(8, seed);
        // The offset keeps the block seeds (1001 to 1020) apart from the key seeds (1 to 20), so
        // that key and block are never the same bytes.
        QByteArray block = randomBytes(8, seed + 1000);
        DES_cblock k;
        // DES_cblock is a plain array of eight bytes and cannot be assigned from a QByteArray,
        // hence the copy.
        std::copy_n(key.constData(), 8, k);
        DES_key_schedule schedule;
        // The unchecked call is needed because random key bytes seldom have the odd parity that
        // the checking variant demands. Parity bits do not enter the key schedule, so the result
        // stays comparable.
        DES_set_key_unchecked(&k, &schedule);
        DES_cblock in;
        std::copy_n(block.constData(), 8, in);
        DES_cblock expected;
        // A single ECB block has no chaining or frame, which makes it the direct counterpart of
        // EncryptBlock.
        DES_ecb_encrypt(&in, &expected, &schedule, DES_ENCRYPT);

        clsCrypDES des;
        des.Key(ansiText(key));
        des.EncryptBlock(reinterpret_cast<quint8 *>(block.data()));
        EXPECT_EQ(block, QByteArray(reinterpret_cast<const char *>(expected), 8)) << seed;
    }
}

TEST(PublishedVectors, Skipjack)
{
    clsCrypSkipjack skipjack;
    // The key is ten bytes, the full Skipjack key size, so no repetition of a short key is
    // involved.
    skipjack.Key(ansiText(hex("00998877665544332211")));
    // The key field stays empty because the helper does not look at it; the real key was set on
    // the line above.
    expectBlockVector(skipjack, {"NIST", "", "33221100DDCCBBAA", "2587CAE27A12D300"});
}

TEST(PublishedVectors, Tea)
{
    // Key and block are varied separately. With a zero key the byte order of key loading cannot
    // matter, so a mistake there shows only in the last two rows, while the second row already
    // tests the byte order of the block.
    const BlockVector rows[] = {
        {"zero key, zero block", "00000000000000000000000000000000", "0000000000000000",
         "41EA3A0A94BAA940"},
        {"zero key", "00000000000000000000000000000000", "0102030405060708", "6A2F9CF3FCCF3C55"},
        {"key, zero block", "0123456712345678234567893456789A", "0000000000000000",
         "34E943B0900F5DCB"},
        {"key", "0123456712345678234567893456789A", "0102030405060708", "773DC179878A81C0"},
    };
    for (const auto &v : rows) {
        clsCrypTEA tea;
        // The key is 32 digits, thus 16 characters, which is the most that the class reads;
        // nothing is filled in or dropped.
        tea.Key(ansiText(hex(v.key)));
        expectBlockVector(tea, v);
    }
}

TEST(PublishedVectors, Twofish)
{
    // The number of key digits selects the key size: 32, 48 and 64 digits become 16, 24 and 32
    // characters, hence 128, 192 and 256 bits. The chained row takes the ciphertext of the first
    // row as its plaintext, which gives a nonzero block under the same key.
    const BlockVector rows[] = {
        {"128-bit", "00000000000000000000000000000000", "00000000000000000000000000000000",
         "9F589F5CF6122C32B6BFEC2F2AE8C35A"},
        {"128-bit chained", "00000000000000000000000000000000", "9F589F5CF6122C32B6BFEC2F2AE8C35A",
         "D491DB16E7B1C39E86CB086B789F5419"},
        {"192-bit", "0123456789ABCDEFFEDCBA98765432100011223344556677",
         "00000000000000000000000000000000", "CFD1D2E5A9BE9CDF501F13B892BD2248"},
        {"256-bit", "0123456789ABCDEFFEDCBA987654321000112233445566778899AABBCCDDEEFF",
         "00000000000000000000000000000000", "37527BE0052334B89F0CFCCAE87CFA20"},
        {"256-bit zero", "0000000000000000000000000000000000000000000000000000000000000000",
         "00000000000000000000000000000000", "57FF739D4DC92C1BD7FC01700CC8216F"},
    };
    for (const auto &v : rows) {
        // A new object for each row, so that no key-dependent table of a previous, perhaps longer,
        // key can influence the result.
        clsCrypTwofish twofish;
        twofish.Key(ansiText(hex(v.key)));
        expectBlockVector(twofish, v);
    }
}

TEST(PublishedVectors, Rc4)
{
    const struct
    {
        const char *key;
        const char *plain;
        const char *cipher;
    } rows[] = {
        {"Key", "Plaintext", "BBF316E8D940AF0AD3"},
        {"Wiki", "pedia", "1021BF0420"},
        {"Secret", "Attack at dawn", "459448701A190F4FA514250A38D4"},
    };
    for (const auto &v : rows) {
        clsCrypRC4 rc4;
        QByteArray data(v.plain);
        rc4.EncryptByte(data, QString::fromLatin1(v.key));
        EXPECT_EQ(data.toHex(), hex(v.cipher).toHex()) << v.key;
        // RC4 XORs the data with a key stream, so deciphering works only if this call starts the
        // stream again from the key. Were it to continue where EncryptByte stopped, the text would
        // not come back.
        rc4.DecryptByte(data);
        EXPECT_EQ(data, QByteArray(v.plain)) << v.key;
    }
}

TEST(PublishedVectors, Rc4MatchesOpenSslOverLongKeys)
{
    // The lengths run from one byte to 256, the size of the RC4 state and so the longest key that
    // can have an effect.
    for (int keyLength : {1, 7, 16, 200, 256}) {
        const QByteArray key = randomBytes(keyLength, keyLength);
        // 3000 bytes take the generator's index through its 256 positions more than eleven times,
        // so an error in wrapping round would show.
        const QByteArray plain = randomBytes(3000, 99);
        RC4_KEY schedule;
        RC4_set_key(&schedule, keyLength, reinterpret_cast<const unsigned char *>(key.constData()));
        // The buffer may start uninitialized because RC4 writes as many bytes as it reads.
        QByteArray expected(plain.size(), Qt::Uninitialized);
        RC4(&schedule, plain.size(), reinterpret_cast<const unsigned char *>(plain.constData()),
            reinterpret_cast<unsigned char *>(expected.data()));

        clsCrypRC4 rc4;
        QByteArray data = plain;
        rc4.EncryptByte(data, ansiText(key));
        EXPECT_EQ(data, expected) << keyLength;
    }
}

TEST(PublishedVectors, Rijndael)
{
    const struct
    {
        const char *name;
        // The block size is in 32-bit words: 4 is the 16-byte block of AES, 8 the 32-byte block
        // that Rijndael allows but AES does not.
        int blockWords;
        const char *key;
        const char *plain;
        const char *cipher;
    } rows[] = {
        {"AES-128", 4, "000102030405060708090A0B0C0D0E0F", "00112233445566778899AABBCCDDEEFF",
         "69C4E0D86A7B0430D8CDB78070B4C55A"},
        {"AES-192", 4, "000102030405060708090A0B0C0D0E0F1011121314151617",
         "00112233445566778899AABBCCDDEEFF", "DDA97CA4864CDFE06EAF70A0EC0D7191"},
        {"AES-256", 4, "000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F",
         "00112233445566778899AABBCCDDEEFF", "8EA2B7CA516745BFEAFC49904B496089"},
        {"256-bit block, 128-bit key", 8, "2B7E151628AED2A6ABF7158809CF4F3C",
         "3243F6A8885A308D313198A2E03707344A4093822299F31D0082EFA98EC4E6C8",
         "7D15479076B69A46FFB3B3BEAE97AD8313F622F67FEDB487DE9F06B9ED9C8F19"},
        {"256-bit block, 192-bit key", 8, "2B7E151628AED2A6ABF7158809CF4F3C762E7160F38B4DA5",
         "3243F6A8885A308D313198A2E03707344A4093822299F31D0082EFA98EC4E6C8",
         "5D7101727BB25781BF6715B0E6955282B9610E23A43C2EB062699F0EBF5887B2"},
        {"256-bit block, 256-bit key", 8,
         "2B7E151628AED2A6ABF7158809CF4F3C762E7160F38B4DA56A784D9045190CFE",
         "3243F6A8885A308D313198A2E03707344A4093822299F31D0082EFA98EC4E6C8",
         "A49406115DFB30A40418AAFA4869B7C6A886FF31602A7DD19C889DC64F7E4E7A"},
    };
    for (const auto &v : rows) {
        const QByteArray key = hex(v.key);
        // setKey receives a bare pointer with no length, so the word count given here has to match
        // the key: 16, 24 or 32 bytes are 4, 6 or 8 words.
        RijndaelBlock engine(v.blockWords, static_cast<int>(key.size() / 4));
        engine.setKey(reinterpret_cast<const quint8 *>(key.constData()));
        QByteArray block = hex(v.plain);
        engine.encrypt(reinterpret_cast<quint8 *>(block.data()));
        EXPECT_EQ(block.toHex(), hex(v.cipher).toHex()) << v.name;
        // The engine deciphers its own output in place, with the same schedule and no second
        // setKey.
        engine.decrypt(reinterpret_cast<quint8 *>(block.data()));
        EXPECT_EQ(block.toHex(), hex(v.plain).toHex()) << v.name;
    }
}

// Covers the 16-byte block only, as the AES functions of OpenSSL have no 32-byte one. The larger
// block rests on the fixed vectors above.
TEST(PublishedVectors, RijndaelWithAesBlockMatchesOpenSsl)
{
    for (int keyBytes : {16, 24, 32}) {
        const QByteArray key = randomBytes(keyBytes, keyBytes);
        const QByteArray plain = randomBytes(16, 7);
        AES_KEY schedule;
        // OpenSSL counts the key in bits and the engine in words: 24 bytes are 192 here and 6 in
        // the constructor below.
        AES_set_encrypt_key(reinterpret_cast<const unsigned char *>(key.constData()), keyBytes * 8,
                            &schedule);
        QByteArray expected(16, Qt::Uninitialized);
        AES_encrypt(reinterpret_cast<const unsigned char *>(plain.constData()),
                    reinterpret_cast<unsigned char *>(expected.data()), &schedule);

        RijndaelBlock engine(4, keyBytes / 4);
        engine.setKey(reinterpret_cast<const quint8 *>(key.constData()));
        QByteArray block = plain;
        engine.encrypt(reinterpret_cast<quint8 *>(block.data()));
        EXPECT_EQ(block, expected) << keyBytes;
    }
}

// The program's Serpent layout puts the 4-byte groups of key, block and
// result in reverse order against the NESSIE vectors.
QByteArray reverseGroups(const QByteArray &bytes)
{
    // Groups are taken from the last to the first while the four bytes inside each keep their
    // order: bytes 0 to 15 come out as 12-15, 8-11, 4-7, 0-3. For whole groups the function is its
    // own inverse, so it serves for inputs and results alike. Bytes beyond the last whole group
    // would be dropped.
    QByteArray out;
    for (qsizetype g = bytes.size() / 4 - 1; g >= 0; --g)
        out.append(bytes.mid(4 * g, 4));
    return out;
}

TEST(PublishedVectors, SerpentInNessieByteOrder)
{
    // The second and third rows repeat a single byte, so reversing their key and block changes
    // nothing and only the result depends on the order. The rows whose key starts with 80 do test
    // the order of the key groups.
    const BlockVector rows[] = {
        {"set 1 vector 0", "8000000000000000000000000000000000000000000000000000000000000000",
         "00000000000000000000000000000000", "A223AA1288463C0E2BE38EBD825616C0"},
        {"set 3 vector 1", "0101010101010101010101010101010101010101010101010101010101010101",
         "01010101010101010101010101010101", "EC9723B15B2A6489F84C4524FFFC2748"},
        {"set 3 vector 2", "0202020202020202020202020202020202020202020202020202020202020202",
         "02020202020202020202020202020202", "1187F485538514476184E567DA0421C7"},
        // A 128-bit key padded by the published rule (a 1 bit after the key).
        {"128-bit set 1 vector 0", "8000000000000000000000000000000001000000000000000000000000000000",
         "00000000000000000000000000000000", "264E5481EFF42A4606ABDA06C0BFDA3D"},
    };
    for (const auto &v : rows) {
        SerpentBlock serpent;
        // Reversal moves the leading group 80000000 of the first key to the end, so its 80 becomes
        // byte 28.
        const QByteArray key = reverseGroups(hex(v.key));
        serpent.setKey(reinterpret_cast<const quint8 *>(key.constData()));
        const QByteArray plain = reverseGroups(hex(v.plain));
        // Unlike the other block functions here, Serpent reads from one buffer and writes to
        // another, so the output must already have its 16 bytes.
        QByteArray cipher(16, '\0');
        serpent.encrypt(reinterpret_cast<const quint8 *>(plain.constData()),
                        reinterpret_cast<quint8 *>(cipher.data()));
        EXPECT_EQ(reverseGroups(cipher).toHex(), hex(v.cipher).toHex()) << v.name;
        QByteArray back(16, '\0');
        serpent.decrypt(reinterpret_cast<const quint8 *>(cipher.constData()),
                        reinterpret_cast<quint8 *>(back.data()));
        // Both sides are in the program's own order here, so neither is reversed.
        EXPECT_EQ(back, plain) << v.name;
    }
}

// With the published S-box arrangement, the stored-password Blowfish is the
// published cipher whenever the running OR of each key word's bytes leaves
// the bytes as they are.
TEST(PublishedVectors, BlowfishCoreWithPublishedArrangement)
{
    // All-zero and all-one bytes are the simplest keys that the running OR cannot change: 00 | 00
    // stays 00 and FF | FF stays FF.
    const BlockVector rows[] = {
        {"zero key", "0000000000000000", "0000000000000000", "4EF997456198DD78"},
        {"ones key", "FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    };
    for (const auto &v : rows) {
        BlowfishCore core(BlowfishCore::SBoxOrder::Published);
        core.setKey(hex(v.key));
        const QByteArray plain = hex(v.plain);
        // The core works on two 32-bit halves, while the vectors are byte strings with the high
        // byte first. The explicit big-endian conversion keeps the test independent of the
        // machine's byte order.
        quint32 left = qFromBigEndian<quint32>(plain.constData());
        quint32 right = qFromBigEndian<quint32>(plain.constData() + 4);
        core.encrypt(left, right);
        QByteArray cipher(8, '\0');
        qToBigEndian(left, cipher.data());
        qToBigEndian(right, cipher.data() + 4);
        EXPECT_EQ(cipher.toHex(), hex(v.cipher).toHex()) << v.name;
        // encrypt has changed left and right in place, so they now hold the ciphertext that is
        // deciphered here.
        core.decrypt(left, right);
        EXPECT_EQ(left, qFromBigEndian<quint32>(plain.constData())) << v.name;
        EXPECT_EQ(right, qFromBigEndian<quint32>(plain.constData() + 4)) << v.name;
    }
}

// The key words of the running OR: the program's key K acts as the published
// key whose byte t of each 4-byte word is K[0] | ... | K[t] of that word.
TEST(PublishedVectors, BlowfishKeyWordsAreRunningOrOfTheirBytes)
{
    // For ABCD the bytes are 41, 41|42 = 43, 43|43 = 43 and 43|44 = 47, thus 41434347. In aAaA the
    // 41 adds no bit to the 61 before it, so every byte becomes 61. The eight-byte row shows that
    // the OR starts afresh with each word: 5A7B7B7B comes twice, where a continued OR would make
    // the second word 7B7B7B7B.
    const struct
    {
        const char *name;
        QByteArray key;
        QByteArray published;
    } rows[] = {
        {"letters", QByteArray("ABCD"), hex("41434347")},
        {"single bits", hex("01020408"), hex("0103070F")},
        {"lower then upper", QByteArray("aAaA"), QByteArray("aaaa")},
        {"eight bytes", QByteArray("Zy1+Zy1+"), hex("5A7B7B7B5A7B7B7B")},
    };
    for (const auto &v : rows) {
        BlowfishCore core(BlowfishCore::SBoxOrder::Published);
        core.setKey(v.key);
        BF_KEY reference;
        // The reference gets the already combined key, whereas the core gets the row's original
        // one. Equal results therefore show that the core does the combining itself.
        BF_set_key(&reference, static_cast<int>(v.published.size()),
                   reinterpret_cast<const unsigned char *>(v.published.constData()));
        // Several blocks for each key, so that a match cannot come from the few table entries a
        // single block uses.
        for (quint32 seed = 1; seed <= 4; ++seed) {
            const QByteArray plain = randomBytes(8, seed);
            BF_LONG data[2] = {qFromBigEndian<quint32>(plain.constData()),
                               qFromBigEndian<quint32>(plain.constData() + 4)};
            // BF_encrypt takes two words in the machine's own order and overwrites them, so its
            // result can be compared with the halves directly, without converting back to bytes.
            BF_encrypt(data, &reference);
            quint32 left = qFromBigEndian<quint32>(plain.constData());
            quint32 right = qFromBigEndian<quint32>(plain.constData() + 4);
            core.encrypt(left, right);
            EXPECT_EQ(left, static_cast<quint32>(data[0])) << v.name;
            EXPECT_EQ(right, static_cast<quint32>(data[1])) << v.name;
        }
    }
}

} // namespace
} // namespace wk
