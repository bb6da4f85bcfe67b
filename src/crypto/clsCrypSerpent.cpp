/*
 * Enciphers and deciphers texts block by block through one SerpentBlock held by the object. Both
 * directions turn the text into bytes, load the key, run the blocks and turn the result back into
 * text. setKey has to run before the first block, because m_block still holds the key of the call
 * before.
 */
#include "crypto/clsCrypSerpent.h"

#include "crypto/HexText.h"
#include "platform/Ansi.h"

#include <QByteArray>

#include <cmath>
#include <cstring>

namespace wk {

clsCrypSerpent::clsCrypSerpent(QObject *parent)
    : clsCrypBase(parent)
{
}

clsCrypSerpent::~clsCrypSerpent() = default;

void clsCrypSerpent::setKey(const QString &key)
{
    // Zeroed first, so a short or empty key text still gives 32 defined bytes.
    quint8 bytes[32] = {};
    const QByteArray text = Ansi::fromUnicode(key.left(32));
    std::memcpy(bytes, text.constData(), text.size());
    m_block.setKey(bytes);
}

QString clsCrypSerpent::EncryptString(const QString &Text, const QString &key, bool OutputInHex)
{
    QByteArray plain = Ansi::fromUnicode(Text);
    // Rounds up to whole blocks: 17 bytes give (17 + 15) / 16 * 16 = 32, while 16 stay 16.
    const qsizetype n = plain.isEmpty() ? 16 : (plain.size() + 15) / 16 * 16;
    plain.append(QByteArray(n - plain.size(), '\0'));
    QByteArray cipher(n, Qt::Uninitialized);
    setKey(key);
    const auto *in = reinterpret_cast<const quint8 *>(plain.constData());
    auto *out = reinterpret_cast<quint8 *>(cipher.data());
    for (qsizetype i = 0; i < n; i += 16) {
        m_block.encrypt(in + i, out + i);
        // The last block reports 100 outright; 48 bytes report 0, 33 and 100.
        emit Progress(i == n - 16 ? 100 : static_cast<int>(std::nearbyint(double(i) / double(n) * 100.0)));
    }
    return OutputInHex ? HexText::fromBytes(cipher) : Ansi::toUnicode(cipher);
}

QString clsCrypSerpent::DecryptString(const QString &Text, const QString &key, bool IsTextInHex)
{
    const QByteArray cipher = IsTextInHex ? HexText::toBytes(Text) : Ansi::fromUnicode(Text);
    const qsizetype n = cipher.size();
    QByteArray plain(n, Qt::Uninitialized);
    setKey(key);
    // A last, partial block is completed with what the block buffer still
    // holds from the block before it (zeros for a single block).
    quint8 block[16] = {};
    quint8 result[16];
    for (qsizetype i = 0; i < n; i += 16) {
        // 20 cipher bytes end with a turn of 4, so exactly 20 plain bytes are written.
        const qsizetype count = qMin<qsizetype>(16, n - i);
        std::memcpy(block, cipher.constData() + i, count);
        m_block.decrypt(block, result);
        std::memcpy(plain.data() + i, result, count);
        emit Progress(static_cast<int>(std::nearbyint(double(i) / double(n) * 100.0)));
    }
    return Ansi::toUnicode(plain);
}

} // namespace wk
