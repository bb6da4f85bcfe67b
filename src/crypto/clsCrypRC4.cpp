/*
 * XORs data with a keystream drawn from a permutation of the 256 byte values. applyKey shuffles
 * m_s, and each operation works on a copy of it in a Stream, so m_s stays as the key left it. The
 * chunks of a file share one Stream and therefore give the same bytes as a single pass.
 */
#include "crypto/clsCrypRC4.h"

#include "crypto/CipherError.h"
#include "crypto/CipherFile.h"
#include "crypto/CipherProgress.h"
#include "platform/Ansi.h"

#include <QIODevice>

#include <utility>

namespace wk {

clsCrypRC4::clsCrypRC4(QObject *parent)
    : ByteCipher(parent)
{
    resetPermutation();
}

clsCrypRC4::~clsCrypRC4() = default;

void clsCrypRC4::resetPermutation()
{
    for (int i = 0; i < 256; ++i)
        m_s[i] = static_cast<quint8>(i);
}

void clsCrypRC4::Key(const QString &New_Value)
{
    if (New_Value == keyText())
        return;
    setKeyText(New_Value);
    applyKey(Ansi::fromUnicode(New_Value));
}

void clsCrypRC4::applyKey(const QByteArray &keyBytes)
{
    // The reset comes before the check for an empty key, so a failing call does not leave the
    // previous key's permutation in force.
    resetPermutation();
    const qsizetype n = keyBytes.size();
    if (n == 0)
        throw CipherError(CipherError::kDivisionByZero, QStringLiteral("Division by zero"));
    quint8 j = 0;
    for (int i = 0; i < 256; ++i) {
        // The sum wraps modulo 256. With a key starting with byte 65, the first step gives j = 0 +
        // 0 + 65 and swaps entries 0 and 65.
        j = static_cast<quint8>(j + m_s[i] + static_cast<quint8>(keyBytes.at(i % n)));
        std::swap(m_s[i], m_s[j]);
    }
}

clsCrypRC4::Stream clsCrypRC4::startStream() const
{
    Stream stream;
    stream.t = m_s;
    return stream;
}

void clsCrypRC4::crypt(Stream &stream, quint8 *data, qint64 length, qint64 offset,
                       CipherProgress &progress)
{
    // The indices are worked on as locals and stored back at the end, so that the next chunk goes
    // on where this one stopped.
    auto &t = stream.t;
    quint8 i = stream.i;
    quint8 j = stream.j;
    int percent = 0;
    for (qint64 k = 0; k < length; ++k) {
        i = static_cast<quint8>(i + 1);
        j = static_cast<quint8>(j + t[i]);
        std::swap(t[i], t[j]);
        data[k] ^= t[static_cast<quint8>(t[i] + t[j])];
        if (progress.step(offset + k, percent))
            emit Progress(percent);
    }
    stream.i = i;
    stream.j = j;
}

void clsCrypRC4::EncryptByte(QByteArray &byteArray, const QString &key)
{
    // The key has to be settled before startStream, which copies the permutation.
    useKeyArgument(key);
    Stream stream = startStream();
    CipherProgress progress(byteArray.size());
    crypt(stream, reinterpret_cast<quint8 *>(byteArray.data()), byteArray.size(), 0, progress);
    emit Progress(100);
}

void clsCrypRC4::DecryptByte(QByteArray &byteArray, const QString &key)
{
    EncryptByte(byteArray, key);
}

bool clsCrypRC4::encryptStream(QIODevice &in, qint64 size, QIODevice &out)
{
    QByteArray buffer(kChunk, Qt::Uninitialized);
    Stream stream = startStream();
    CipherProgress progress(size);
    // A size of zero skips the loop and succeeds with nothing written.
    for (qint64 done = 0; done < size;) {
        const qint64 chunk = qMin(kChunk, size - done);
        if (CipherFile::readFully(in, buffer.data(), chunk) != chunk)
            return false;
        crypt(stream, reinterpret_cast<quint8 *>(buffer.data()), chunk, done, progress);
        if (out.write(buffer.constData(), chunk) != chunk)
            return false;
        done += chunk;
    }
    emit Progress(100);
    return true;
}

bool clsCrypRC4::decryptStream(QIODevice &in, qint64 size, QIODevice &out)
{
    return encryptStream(in, size, out);
}

} // namespace wk
