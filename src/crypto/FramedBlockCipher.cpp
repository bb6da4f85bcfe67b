/*
 * Wraps data in a frame with a random prefix and a byte count, then runs it through the subclass's
 * block function in cipher-block chaining. EncryptByte and DecryptByte work on a whole buffer,
 * while encryptStream and decryptStream do the same work a chunk at a time. Both forms share
 * encryptBlocks and decryptBlocks: the chain argument carries the last cipher block from one call
 * to the next, and the offset places a chunk within the total for progress reports. On the way
 * back, frameAccepted decides whether the deciphered count is used to cut the result.
 */
#include "crypto/FramedBlockCipher.h"

#include "crypto/CipherError.h"
#include "crypto/CipherFile.h"
#include "crypto/CipherProgress.h"

#include <QIODevice>
#include <QRandomGenerator>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>

namespace wk {

namespace {

// A header word: a random fraction in [0, 1) times 2147483647, rounded half
// to even, so 0 to 2147483647. Deciphering never reads it.
quint32 randomWord()
{
    const double f = QRandomGenerator::global()->generateDouble();
    return static_cast<quint32>(std::nearbyint(f * 2147483647.0));
}

} // namespace

FramedBlockCipher::FramedBlockCipher(QString sizeErrorText, QObject *parent)
    : ByteCipher(parent)
    , m_sizeErrorText(std::move(sizeErrorText))
{
}

FramedBlockCipher::~FramedBlockCipher() = default;

qint64 FramedBlockCipher::framedLength(qint64 n) const
{
    // Adding b - 1 before the division rounds up. With 16-byte blocks, 4 data bytes give 31 / 16 *
    // 16 = 16, and 5 give 32 / 16 * 16 = 32.
    const int b = blockSize();
    return (12 + n + b - 1) / b * b;
}

void FramedBlockCipher::writeHeader(quint8 *header, qint64 count) const
{
    qToLittleEndian<quint32>(randomWord(), header);
    qToLittleEndian<quint32>(randomWord(), header + 4);
    qToLittleEndian<qint32>(static_cast<qint32>(count), header + 8);
}

bool FramedBlockCipher::frameAccepted(qint64 length, qint64 count) const
{
    // Accepts just the counts that framedLength would turn into this length. For 32 bytes in
    // 16-byte blocks those are 5 to 20: 20 leaves the 12 header bytes and no fill, 5 leaves 27,
    // which is 12 plus 15 fill bytes.
    const int b = blockSize();
    return length >= 16 && length % b == 0 && count >= 0 && length - count >= 12
        && length - count <= 11 + b;
}

void FramedBlockCipher::throwSizeError() const
{
    throw CipherError(CipherError::kSizeDescriptor, m_sizeErrorText);
}

void FramedBlockCipher::encryptBlocks(quint8 *data, qint64 length, qint64 offset, Chain &chain,
                                      CipherProgress &progress)
{
    const int b = blockSize();
    int percent = 0;
    for (qint64 o = 0; o + b <= length; o += b) {
        quint8 *block = data + o;
        for (int i = 0; i < b; ++i)
            block[i] ^= chain[i];
        EncryptBlock(block);
        // The cipher block just made is mixed into the next block, and stays in chain for the next
        // call when a stream goes on with another chunk.
        std::memcpy(chain.data(), block, b);
        if (progress.step(offset + o, percent))
            emit Progress(percent);
    }
}

void FramedBlockCipher::decryptBlocks(quint8 *data, qint64 length, qint64 offset, Chain &chain,
                                      CipherProgress &progress)
{
    const int b = blockSize();
    int percent = 0;
    Chain saved;
    for (qint64 o = 0; o + b <= length; o += b) {
        quint8 *block = data + o;
        // DecryptBlock overwrites the cipher block in place, yet the following block needs it for
        // its chaining step, so a copy is taken first.
        std::memcpy(saved.data(), block, b);
        DecryptBlock(block);
        for (int i = 0; i < b; ++i)
            block[i] ^= chain[i];
        chain = saved;
        if (progress.step(offset + o, percent))
            emit Progress(percent);
    }
}

void FramedBlockCipher::EncryptByte(QByteArray &byteArray, const QString &key)
{
    useKeyArgument(key);
    const qint64 n = byteArray.size();
    // Keeps both the count and the rounded-up frame length within the signed 32-bit range of the
    // header field.
    if (n > std::numeric_limits<qint32>::max() - 12 - blockSize())
        throw CipherError(CipherError::kOverflow, QStringLiteral("Overflow"));
    const qint64 length = framedLength(n);
    byteArray.resize(length);
    auto *data = reinterpret_cast<quint8 *>(byteArray.data());
    // The ranges overlap, hence memmove. The shift has to come before writeHeader, which would
    // otherwise overwrite the first 12 data bytes.
    std::memmove(data + 12, data, n);
    std::memset(data + 12 + n, 0, length - 12 - n);
    writeHeader(data, n);
    if (!keyReady())
        throw CipherError(CipherError::kSubscriptOutOfRange, QStringLiteral("Subscript out of range"));

    Chain chain{};
    CipherProgress progress(length);
    encryptBlocks(data, length, 0, chain, progress);
    emit Progress(100);
}

void FramedBlockCipher::DecryptByte(QByteArray &byteArray, const QString &key)
{
    useKeyArgument(key);
    const qint64 length = byteArray.size();
    if (length == 0 || !keyReady())
        return;
    auto *data = reinterpret_cast<quint8 *>(byteArray.data());
    Chain chain{};
    CipherProgress progress(length);
    // Only whole blocks are deciphered: 37 bytes in 16-byte blocks give 32, and the last 5 stay as
    // they are.
    decryptBlocks(data, length - length % blockSize(), 0, chain, progress);
    if (length < 12)
        return;
    // The count is readable only now, after the first block or blocks have been deciphered. It is
    // read as signed, so a wrong key can yield a negative value, which frameAccepted rejects.
    const qint64 count = qFromLittleEndian<qint32>(data + 8);
    if (!frameAccepted(length, count)) {
        if (lenientFrame())
            return;
        throwSizeError();
    }
    std::memmove(data, data + 12, count);
    byteArray.resize(count);
    emit Progress(100);
}

bool FramedBlockCipher::encryptStream(QIODevice &in, qint64 size, QIODevice &out)
{
    if (size > std::numeric_limits<qint32>::max() - 12 - blockSize())
        return false;
    const qint64 length = framedLength(size);
    if (!keyReady())
        return false;

    // Since kChunk is a multiple of the block size and so is the framed length, every chunk, the
    // last one included, ends on a block boundary.
    QByteArray buffer(kChunk, Qt::Uninitialized);
    auto *data = reinterpret_cast<quint8 *>(buffer.data());
    Chain chain{};
    CipherProgress progress(length);
    qint64 left = size;
    for (qint64 done = 0; done < length;) {
        const qint64 chunk = qMin(kChunk, length - done);
        qint64 pos = 0;
        // The header takes the first 12 bytes of the first chunk, so that chunk reads at most
        // kChunk - 12 data bytes.
        if (done == 0) {
            writeHeader(data, size);
            pos = 12;
        }
        const qint64 want = qMin(chunk - pos, left);
        if (want > 0) {
            if (CipherFile::readFully(in, buffer.data() + pos, want) != want)
                return false;
            pos += want;
            left -= want;
        }
        // Clears what the data did not fill. This matters in the last chunk, where the buffer
        // still holds uninitialized or earlier bytes.
        std::memset(data + pos, 0, chunk - pos);
        encryptBlocks(data, chunk, done, chain, progress);
        if (out.write(buffer.constData(), chunk) != chunk)
            return false;
        done += chunk;
    }
    emit Progress(100);
    return true;
}

bool FramedBlockCipher::decryptStream(QIODevice &in, qint64 size, QIODevice &out)
{
    if (size == 0)
        return true;
    // Without a usable key the input passes through unchanged, matching DecryptByte, which leaves
    // its buffer alone.
    if (!keyReady())
        return CipherFile::copy(in, out, size);

    const qint64 whole = size - size % blockSize();
    QByteArray buffer(kChunk, Qt::Uninitialized);
    auto *data = reinterpret_cast<quint8 *>(buffer.data());
    Chain chain{};
    CipherProgress progress(size);
    bool cut = false;    // the frame checked out: write only the data bytes
    qint64 skip = 0;     // bytes of the current chunk before the data
    qint64 left = 0;     // data bytes still to write
    for (qint64 done = 0; done < size;) {
        const qint64 chunk = qMin(kChunk, size - done);
        if (CipherFile::readFully(in, buffer.data(), chunk) != chunk)
            return false;
        // Limits deciphering to the whole blocks of the input. With 65541 bytes and 16-byte
        // blocks, whole is 65536, so the second chunk of 5 bytes gets length 0 and is left as
        // read.
        decryptBlocks(data, qBound<qint64>(0, whole - done, chunk), done, chain, progress);
        // The frame is judged in the first chunk, before anything is written, because the count
        // lies within the first 12 bytes and the total size is already known.
        if (done == 0 && size >= 12) {
            const qint64 count = qFromLittleEndian<qint32>(data + 8);
            if (frameAccepted(size, count)) {
                cut = true;
                skip = 12;
                left = count;
            } else if (!lenientFrame()) {
                throwSizeError();
            }
        }
        const qint64 from = cut ? skip : 0;
        // With an accepted frame, left stops the output at the last data byte and drops the zero
        // fill; otherwise the chunk is written in full.
        const qint64 count = cut ? qMin(chunk - from, left) : chunk;
        if (count > 0 && out.write(buffer.constData() + from, count) != count)
            return false;
        if (cut) {
            left -= qMax<qint64>(count, 0);
            skip = 0;
        }
        done += chunk;
    }
    if (cut)
        emit Progress(100);
    return true;
}

} // namespace wk
