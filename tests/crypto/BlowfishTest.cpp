// The stored-password cipher: its hexadecimal form, the layout of its frame,
// its key rules and its leniency on the way back.
#include "CipherTestKit.h"

#include "crypto/BlowfishCore.h"
#include "crypto/clsCrypBlowfish.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <cstring>

namespace wk {
namespace {

using testkit::randomBytes;

// Drives clsCrypBlowfish through its string, byte-array and single-block calls and compares the
// results with BlowfishCore or with fixed cipher texts. A text becomes one byte per character,
// gains a 12-byte header, is padded to 8-byte blocks, enciphered and written as hexadecimal; the
// way back undoes these steps. An instance remembers its key, so a later call with an empty key
// uses the one given before, and some tests depend on that.
TEST(Blowfish, HexLengthIsSixteenTimesTheBlocksOfTwelvePlusN)
{
    clsCrypBlowfish cipher;
    // The lengths sit on both sides of a block edge: 4 characters give 12 + 4 = 16 bytes, two
    // blocks and 32 digits, while 5 give 17 bytes, three blocks and 48 digits.
    for (int n : {0, 1, 4, 5, 12, 13, 20, 21, 100}) {
        const QString text(n, QChar(u'x'));
        const QString hex = cipher.EncryptString(text, QStringLiteral("TrevoLuzAzul"), true);
        EXPECT_EQ(hex.size(), 16 * ((12 + n + 7) / 8)) << n;
        // The empty key reuses the one given to EncryptString, and lower-case digits must be read
        // as well.
        EXPECT_EQ(cipher.DecryptString(hex.toLower(), {}, true), text) << n;
    }
}

// The frame read back with the block function alone: CBC from a zero vector,
// block halves high byte first, then the header of two words below 2^31, the
// count low byte first, the data and zero padding.
TEST(Blowfish, FrameLayoutDecodedByHand)
{
    clsCrypBlowfish cipher;
    QByteArray data("Abc");
    cipher.EncryptByte(data, QStringLiteral("k"));
    ASSERT_EQ(data.size(), 16);

    BlowfishCore core;
    core.setKey(QByteArray("k"));
    QByteArray plain;
    quint32 previousLeft = 0, previousRight = 0;
    for (int o = 0; o < data.size(); o += 8) {
        // The cipher words are kept apart because decrypt works in place and the next block is
        // chained to them, not to the plain text.
        const quint32 cl = qFromBigEndian<quint32>(data.constData() + o);
        const quint32 cr = qFromBigEndian<quint32>(data.constData() + o + 4);
        quint32 l = cl, r = cr;
        core.decrypt(l, r);
        char block[8];
        qToBigEndian(l ^ previousLeft, block);
        qToBigEndian(r ^ previousRight, block + 4);
        plain.append(block, 8);
        previousLeft = cl;
        previousRight = cr;
    }
    EXPECT_LE(qFromLittleEndian<quint32>(plain.constData()), 2147483647u);
    EXPECT_LE(qFromLittleEndian<quint32>(plain.constData() + 4), 2147483647u);
    // Count 3, the bytes of Abc and one zero: 12 + 3 = 15 bytes are padded to 16.
    EXPECT_EQ(plain.mid(8).toHex(), QByteArray("03000000416263") + "00");
}

// Texts stored by this program and by the others that share its server list
// and exchange queue; any change to the cipher would lose them.
TEST(Blowfish, StoredTextsStillDecipher)
{
    const struct
    {
        const char *key;
        const char *stored;
        QString text;
    } rows[] = {
        {"TrevoLuzAzul", "07FAC3A995A02684D9796DF6BA00376863876615A4356D2C1E9F901144E564B6",
         QStringLiteral("Segredo#1 ção")},
        {"lumarodivex734019", "AF22DCBEA8FC04B26A1EAAFFC8A5B35966834A425E30A96EFF0AF76DE65DA586",
         QStringLiteral("Conteúdo da fila")},
    };
    for (const auto &row : rows) {
        // A new instance for each row keeps one row's key out of the next.
        clsCrypBlowfish cipher;
        EXPECT_EQ(cipher.DecryptString(QString::fromLatin1(row.stored), QString::fromLatin1(row.key),
                                       true),
                  row.text);
    }
}

TEST(Blowfish, WrongKeyGivesAWrongTextAndNoError)
{
    clsCrypBlowfish writer;
    const QString hex = writer.EncryptString(QStringLiteral("sa-password"), QStringLiteral("TrevoLuzAzul"), true);
    clsCrypBlowfish reader;
    QString text;
    EXPECT_NO_THROW(text = reader.DecryptString(hex, QStringLiteral("OutraChave"), true));
    EXPECT_NE(text, QStringLiteral("sa-password"));
    // Eleven characters make 23 framed bytes, padded to 24 and written as 48 digits, so 24
    // characters are expected, one per byte.
    EXPECT_EQ(text.size(), hex.size() / 2) << "the whole buffer, header and padding included";
}

TEST(Blowfish, CharacterOutsideTheCodePageComesBackAsQuestionMark)
{
    clsCrypBlowfish cipher;
    const QString hex = cipher.EncryptString(QStringLiteral("a\u4E00b"), QStringLiteral("k"), true);
    EXPECT_EQ(cipher.DecryptString(hex, {}, true), QStringLiteral("a?b"));
}

TEST(Blowfish, BuffersThatDoNotCheckOutComeBackUnshortened)
{
    clsCrypBlowfish cipher;
    cipher.Key(QStringLiteral("chave"));
    // Eight bytes are one block, too short for the 12-byte header; twenty are two blocks and four
    // bytes over.
    for (int n : {8, 20}) {
        const QByteArray original = randomBytes(n, static_cast<quint32>(n));
        QByteArray data = original;
        cipher.DecryptByte(data);
        ASSERT_EQ(data.size(), n);
        // With a zero starting vector the first CBC block is the bare block function, so
        // DecryptBlock gives the expected bytes.
        QByteArray first = original.left(8);
        cipher.DecryptBlock(reinterpret_cast<quint8 *>(first.data()));
        EXPECT_EQ(data.left(8), first) << n;
        EXPECT_EQ(data.mid(16), original.mid(16)) << n << ": trailing bytes left alone";
    }
}

// The key schedule leaves its result in 18 subkeys and four tables of 256 words, which alone
// determine the block function; equal tables therefore mean equal ciphers whatever the block.
bool sameTables(const BlowfishCore &a, const BlowfishCore &b)
{
    if (std::memcmp(a.pArray(), b.pArray(), 18 * sizeof(quint32)) != 0)
        return false;
    for (int box = 0; box < 4; ++box) {
        if (std::memcmp(a.sBox(box), b.sBox(box), 256 * sizeof(quint32)) != 0)
            return false;
    }
    return true;
}

TEST(Blowfish, KeyRules)
{
    // 18 subkeys of 4 bytes take 72 key bytes, so a 73rd has nowhere to go.
    const QString long72(72, QChar(u'q'));
    // In the row with aA, 'A' is 0x41 and 'a' is 0x61, which already has those bits set.
    const struct
    {
        const char *name;
        QStringList first;  // keys applied in turn to one instance
        QStringList second; // to another
        bool same;
    } rows[] = {
        {"key written twice", {QStringLiteral("abc")}, {QStringLiteral("abcabc")}, true},
        {"capital adds no bit", {QStringLiteral("aA")}, {QStringLiteral("aa")}, true},
        {"after 72 bytes nothing counts", {long72 + u'X'}, {long72 + u'Y'}, true},
        {"same key again", {QStringLiteral("abc"), QStringLiteral("abc")}, {QStringLiteral("abc")}, true},
        {"empty key keeps the key", {QStringLiteral("abc"), QString()}, {QStringLiteral("abc")}, true},
        {"empty key on a new instance", {QString()}, {}, true},
        {"a changed key starts afresh", {QStringLiteral("abc"), QStringLiteral("xyz")},
         {QStringLiteral("xyz")}, true},
        {"another key", {QStringLiteral("abc")}, {QStringLiteral("abd")}, false},
    };
    for (const auto &row : rows) {
        clsCrypBlowfish a, b;
        for (const QString &k : row.first)
            a.Key(k);
        for (const QString &k : row.second)
            b.Key(k);
        EXPECT_EQ(sameTables(a.core(), b.core()), row.same) << row.name;
    }
}

} // namespace
} // namespace wk
