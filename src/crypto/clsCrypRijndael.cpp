/*
 * Enciphers strings and files with Rijndael in 32-byte blocks, each block on its own without
 * chaining. The plain form is a 4-byte little-endian byte count, the data as UTF-16LE, and zero
 * bytes up to a whole block. Strings pass through encryptBuffer and decryptBuffer in one piece,
 * while files pass through the stream methods in chunks with the same framing. Each operation sets
 * its key before the first block, since m_block still holds that of the previous call.
 */
#include "crypto/clsCrypRijndael.h"

#include "crypto/CipherError.h"
#include "crypto/CipherFile.h"
#include "crypto/HexText.h"
#include "platform/Ansi.h"

#include <QIODevice>
#include <QtEndian>

#include <array>
#include <cstring>
#include <limits>

namespace wk {

namespace {

constexpr int kBlock = 32;
// Has to stay a multiple of kBlock, because decryptStream deciphers each chunk as whole blocks.
constexpr qint64 kChunk = 32 * 1024;

// Written byte by byte, so the result does not depend on the byte order of the machine.
QByteArray utf16le(const QString &text)
{
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    auto *o = reinterpret_cast<quint8 *>(out.data());
    for (QChar c : text) {
        *o++ = static_cast<quint8>(c.unicode() & 0xFF);
        *o++ = static_cast<quint8>(c.unicode() >> 8);
    }
    return out;
}

// An odd last byte forms no character and is dropped.
QString fromUtf16le(const QByteArray &bytes)
{
    QString out(bytes.size() / 2, Qt::Uninitialized);
    const auto *b = reinterpret_cast<const quint8 *>(bytes.constData());
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = QChar(char16_t(b[2 * i] | b[2 * i + 1] << 8));
    return out;
}

// Two hexadecimal digits a byte, strictly.
QByteArray strictHex(const QString &hex)
{
    // Refusing an empty text also protects decryptBuffer, which reads four count bytes and would
    // accept a length of zero as whole blocks.
    if (hex.isEmpty() || hex.size() % 2 != 0)
        throw CipherError(CipherError::kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
    QByteArray out(hex.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < out.size(); ++i) {
        const int high = HexText::digitValue(hex.at(2 * i));
        const int low = HexText::digitValue(hex.at(2 * i + 1));
        if (high < 0 || low < 0)
            throw CipherError(CipherError::kTypeMismatch, QStringLiteral("Type mismatch"));
        out[i] = static_cast<char>(high * 16 + low);
    }
    return out;
}

// 32 stays 32, and 33 becomes 64.
qint64 roundUp(qint64 n)
{
    return (n + kBlock - 1) / kBlock * kBlock;
}

} // namespace

clsCrypRijndael::clsCrypRijndael(QObject *parent)
    : clsCrypBase(parent)
    , m_block(8, 8)
{
}

clsCrypRijndael::~clsCrypRijndael() = default;

void clsCrypRijndael::setKey(const QString &key)
{
    // Only the first 16 UTF-16 units of the key count, which bounds the copy to 32 bytes. A key of
    // 3 characters fills 6 bytes and leaves the other 26 zero.
    quint8 bytes[32] = {};
    const QByteArray text = utf16le(key.left(16));
    std::memcpy(bytes, text.constData(), text.size());
    m_block.setKey(bytes);
}

QByteArray clsCrypRijndael::encryptBuffer(const QByteArray &data) const
{
    // The buffer starts out zeroed, so whatever follows the data is the padding. With the count,
    // 14 characters (28 bytes) fill one block exactly, 15 characters need two, and an empty text
    // still gives one.
    QByteArray buffer(roundUp(data.size() + 4), '\0');
    auto *b = reinterpret_cast<quint8 *>(buffer.data());
    qToLittleEndian<qint32>(static_cast<qint32>(data.size()), b);
    std::memcpy(b + 4, data.constData(), data.size());
    for (qsizetype o = 0; o < buffer.size(); o += kBlock)
        m_block.encrypt(b + o);
    return buffer;
}

QByteArray clsCrypRijndael::decryptBuffer(QByteArray cipher) const
{
    const qsizetype n = cipher.size();
    if (n % kBlock != 0)
        return {};
    auto *b = reinterpret_cast<quint8 *>(cipher.data());
    for (qsizetype o = 0; o < n; o += kBlock)
        m_block.decrypt(b + o);
    // The count is the only check on the deciphered data: one that is not positive, or is larger
    // than the bytes behind it, gives an empty result and no error.
    const qint64 count = qFromLittleEndian<qint32>(b);
    if (count <= 0 || count > n - 4)
        return {};
    return cipher.mid(4, count);
}

QString clsCrypRijndael::EncryptString(const QString &Text, const QString &key, bool OutputInHex)
{
    // The count is a signed 32-bit number of bytes, two for each character, so a text whose
    // doubled length could exceed it is refused first.
    if (Text.size() > (std::numeric_limits<qint32>::max() - kBlock) / 2)
        throw CipherError(CipherError::kOverflow, QStringLiteral("Overflow"));
    setKey(key);
    const QByteArray cipher = encryptBuffer(utf16le(Text));
    return OutputInHex ? HexText::fromBytes(cipher) : Ansi::toUnicode(cipher);
}

QString clsCrypRijndael::DecryptString(const QString &Text, const QString &key, bool IsTextInHex)
{
    // Raw text takes the way through hexadecimal too, so that strictHex refuses an empty text in
    // either form. A malformed text throws before the key is changed.
    const QByteArray cipher = IsTextInHex ? strictHex(Text) : strictHex(HexText::fromBytes(Ansi::fromUnicode(Text)));
    setKey(key);
    return fromUtf16le(decryptBuffer(cipher));
}

bool clsCrypRijndael::EncryptFile(const QString &InFile, const QString &OutFile, bool Overwrite,
                                  const QString &key)
{
    CipherFile file;
    if (!file.open(InFile, OutFile, Overwrite))
        return false;
    setKey(key);
    // The && matters: commit is reached only after the whole stream has been processed
    // successfully.
    return encryptStream(file.input(), file.inputSize(), file.output()) && file.commit();
}

bool clsCrypRijndael::DecryptFile(const QString &InFile, const QString &OutFile, bool Overwrite,
                                  const QString &key)
{
    CipherFile file;
    if (!file.open(InFile, OutFile, Overwrite))
        return false;
    setKey(key);
    return decryptStream(file.input(), file.inputSize(), file.output()) && file.commit();
}

bool clsCrypRijndael::encryptStream(QIODevice &in, qint64 size, QIODevice &out)
{
    // The same limit as for strings, as each input byte becomes two bytes of data.
    if (size > (std::numeric_limits<qint32>::max() - kBlock) / 2)
        return false;
    // Each byte becomes its Windows-1252 character, two UTF-16LE bytes.
    static const auto units = [] {
        std::array<char16_t, 256> u{};
        for (int b = 0; b < 256; ++b)
            u[b] = Ansi::charOf(static_cast<unsigned char>(b)).unicode();
        return u;
    }();

    QByteArray raw(kChunk, Qt::Uninitialized);
    // Room for one widened chunk plus the rest kept from the round before, which is always shorter
    // than a block.
    QByteArray pending(2 * kChunk + kBlock, Qt::Uninitialized);
    auto *p = reinterpret_cast<quint8 *>(pending.data());
    // The count covers the widened data: a file of 10 bytes announces 20.
    qToLittleEndian<qint32>(static_cast<qint32>(2 * size), p);
    qsizetype used = 4;
    // Enciphers and writes the first `length` bytes, then moves the rest to the front. `length`
    // must be a multiple of kBlock and no larger than `used`.
    const auto flush = [&](qsizetype length) {
        for (qsizetype o = 0; o < length; o += kBlock)
            m_block.encrypt(p + o);
        if (out.write(pending.constData(), length) != length)
            return false;
        std::memmove(p, p + length, used - length);
        used -= length;
        return true;
    };
    for (qint64 left = size; left > 0;) {
        const qint64 want = qMin(left, kChunk);
        if (CipherFile::readFully(in, raw.data(), want) != want)
            return false;
        left -= want;
        const auto *r = reinterpret_cast<const quint8 *>(raw.constData());
        for (qint64 i = 0; i < want; ++i) {
            const char16_t c = units[r[i]];
            p[used++] = static_cast<quint8>(c & 0xFF);
            p[used++] = static_cast<quint8>(c >> 8);
        }
        // Only whole blocks leave here. The first full chunk brings `used` to 4 + 65536, of which
        // 65536 bytes are written and 4 wait for the next round.
        if (!flush(used / kBlock * kBlock))
            return false;
    }
    // An empty file arrives here with just its count and still yields one block.
    if (used > 0) {
        const qsizetype padded = (used + kBlock - 1) / kBlock * kBlock;
        std::memset(p + used, 0, padded - used);
        // Has to be raised before flush, which subtracts the padded length; otherwise the
        // remainder would turn negative and become a huge size for memmove.
        used = padded;
        if (!flush(padded))
            return false;
    }
    return true;
}

bool clsCrypRijndael::decryptStream(QIODevice &in, qint64 size, QIODevice &out)
{
    if (size == 0)
        return false; // nothing to read the count from
    if (size % kBlock != 0)
        return true; // does not decipher: an empty output file

    QByteArray buffer(kChunk, Qt::Uninitialized);
    auto *b = reinterpret_cast<quint8 *>(buffer.data());
    QByteArray text(kChunk / 2 + 1, Qt::Uninitialized); // the characters of one chunk
    qint64 left = 0; // data bytes still to take
    int carry = -1;  // the low byte of a character split between chunks
    for (qint64 done = 0; done < size;) {
        const qint64 chunk = qMin(kChunk, size - done);
        if (CipherFile::readFully(in, buffer.data(), chunk) != chunk)
            return false;
        for (qint64 o = 0; o < chunk; o += kBlock)
            m_block.decrypt(b + o);
        qint64 from = 0;
        // Only the first block carries the count, so data starts at byte 4 there and at byte 0 in
        // later chunks.
        if (done == 0) {
            left = qFromLittleEndian<qint32>(b);
            if (left <= 0 || left > size - 4)
                return true; // does not decipher: an empty output file
            from = 4;
        }
        // Once the count is used up this is 0, so the padding is deciphered but never written.
        const qint64 take = qMin(chunk - from, left);
        auto *t = reinterpret_cast<quint8 *>(text.data());
        qsizetype used = 0;
        for (qint64 i = from; i < from + take; ++i) {
            // Bytes pair up low byte first. With an odd count the last byte stays in `carry` and
            // is dropped.
            if (carry < 0) {
                carry = b[i];
                continue;
            }
            const auto c = static_cast<char16_t>(carry | b[i] << 8);
            // Below 0x80 and from 0xA0 to 0xFF a Windows-1252 byte equals its code point, so only
            // other characters need the lookup, such as U+20AC, whose byte is 0x80.
            t[used++] = c < 0x80 || (c >= 0xA0 && c <= 0xFF) ? static_cast<quint8>(c)
                                                             : Ansi::byteOf(QChar(c));
            carry = -1;
        }
        left -= take;
        if (used > 0 && out.write(text.constData(), used) != used)
            return false;
        done += chunk;
    }
    return true;
}

} // namespace wk
