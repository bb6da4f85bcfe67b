// The Serpent class: zero-padded 16-byte blocks of the text's bytes, its key
// text, its Progress and its partial last block.
#include "CipherTestKit.h"

#include "crypto/SerpentBlock.h"
#include "crypto/clsCrypSerpent.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

using testkit::ansiText;
using testkit::hex;
using testkit::ProgressLog;

QString nuls(int n)
{
    return QString(n, QChar(u'\0'));
}

TEST(Serpent, RoundTripKeepsThePadding)
{
    clsCrypSerpent cipher;
    const struct
    {
        int characters;
        int cipherBytes;
    } rows[] = {{0, 16}, {1, 16}, {16, 16}, {17, 32}, {40, 48}};
    for (const auto &row : rows) {
        const QString text(row.characters, QChar(u'ç'));
        const QString hexText = cipher.EncryptString(text, QStringLiteral("chave"), true);
        EXPECT_EQ(hexText.size(), 2 * row.cipherBytes) << row.characters;
        EXPECT_EQ(cipher.DecryptString(hexText, QStringLiteral("chave"), true),
                  text + nuls(row.cipherBytes - row.characters))
            << row.characters;
        const QString raw = cipher.EncryptString(text, QStringLiteral("chave"), false);
        EXPECT_EQ(cipher.DecryptString(raw, QStringLiteral("chave"), false).left(row.characters), text);
    }
}

// A NESSIE vector end to end: its key and block with the 4-byte groups put in
// reverse order, as the class lays them out.
TEST(Serpent, PublishedVectorThroughTheClass)
{
    clsCrypSerpent cipher;
    const QString key = nuls(28) + ansiText(hex("80")) + nuls(3);
    EXPECT_EQ(cipher.EncryptString(nuls(16), key, true),
              QStringLiteral("825616C02BE38EBD88463C0EA223AA12"));
}

TEST(Serpent, KeyTextRules)
{
    clsCrypSerpent cipher;
    const auto enc = [&](const QString &key) { return cipher.EncryptString(QStringLiteral("t"), key, true); };
    const QString k32 = QStringLiteral("0123456789abcdefghijklmnopqrstuv");
    EXPECT_EQ(enc(k32 + u'X'), enc(k32 + u'Y'));
    EXPECT_EQ(enc(QStringLiteral("abc")), enc(QStringLiteral("abc") + nuls(4)));
    EXPECT_EQ(enc(QString()), enc(nuls(32)));
    EXPECT_NE(enc(QStringLiteral("abc")), enc(QStringLiteral("abd")));
}

TEST(Serpent, ProgressAfterEveryBlock)
{
    clsCrypSerpent cipher;
    ProgressLog log(cipher);
    const QString hexText = cipher.EncryptString(QString(40, u'a'), QStringLiteral("k"), true);
    EXPECT_EQ(log.values, (std::vector<int>{0, 33, 100}));
    log.values.clear();
    cipher.DecryptString(hexText, QStringLiteral("k"), true);
    EXPECT_EQ(log.values, (std::vector<int>{0, 33, 67}));
    log.values.clear();
    cipher.EncryptString(QString(), QStringLiteral("k"), true);
    EXPECT_EQ(log.values, std::vector<int>{100});
}

// A last, partial block is filled up with what the block buffer held from the
// block before: cipher bytes 16 to 19 followed by cipher bytes 4 to 15.
TEST(Serpent, PartialLastBlockBorrowsFromThePreviousBlock)
{
    const QByteArray cipherBytes = testkit::randomBytes(20, 9);
    clsCrypSerpent cipher;
    const QString text = cipher.DecryptString(ansiText(cipherBytes), QStringLiteral("k"), false);
    ASSERT_EQ(text.size(), 20);

    quint8 key[32] = {'k'};
    SerpentBlock block;
    block.setKey(key);
    QByteArray last = cipherBytes.mid(16, 4) + cipherBytes.mid(4, 12);
    QByteArray plain(16, '\0');
    block.decrypt(reinterpret_cast<const quint8 *>(last.constData()), reinterpret_cast<quint8 *>(plain.data()));
    EXPECT_EQ(Ansi::fromUnicode(text).mid(16), plain.left(4));
}

} // namespace
} // namespace wk
