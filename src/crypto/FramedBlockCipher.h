#pragma once

#include "crypto/ByteCipher.h"

#include <array>

namespace wk {

class CipherProgress;

// A block cipher in the framed buffer the block-cipher classes share: two
// random 32-bit words, the data's byte count (32-bit little-endian, at
// offset 8), the data from offset 12 and zero bytes up to a whole number of
// blocks, enciphered in cipher-block chaining with an all-zero initial vector.
// A subclass supplies the block size, the block function and the key state.
//
// On the way back the byte count must leave 0 to (block size - 1) fill bytes
// in a buffer of whole blocks; otherwise DecryptByte fails with
// CipherError::kSizeDescriptor and the class's text, leaving the buffer
// deciphered at full length (whole blocks only; a trailing part block is left
// as it was). A buffer shorter than 12 bytes holds no count and comes back
// deciphered and uncut.
class FramedBlockCipher : public ByteCipher
{
    Q_OBJECT

public:
    ~FramedBlockCipher() override;

    void EncryptByte(QByteArray &byteArray, const QString &key = {}) override;
    void DecryptByte(QByteArray &byteArray, const QString &key = {}) override;

    virtual int blockSize() const = 0;
    // One block in place, electronic-codebook form, with the key in force.
    virtual void EncryptBlock(quint8 *block) = 0;
    virtual void DecryptBlock(quint8 *block) = 0;

    // The framed length of n data bytes: 12 + n rounded up to a whole block.
    qint64 framedLength(qint64 n) const;

protected:
    FramedBlockCipher(QString sizeErrorText, QObject *parent = nullptr);

    // False while the class has no usable key: EncryptByte then fails after
    // framing, and DecryptByte leaves the buffer as it was.
    virtual bool keyReady() const { return true; }
    // A frame that does not check out is left deciphered and uncut, with no
    // error (the stored-password cipher), instead of failing.
    virtual bool lenientFrame() const { return false; }

    bool encryptStream(QIODevice &in, qint64 size, QIODevice &out) override;
    bool decryptStream(QIODevice &in, qint64 size, QIODevice &out) override;

private:
    using Chain = std::array<quint8, 16>;

    void encryptBlocks(quint8 *data, qint64 length, qint64 offset, Chain &chain,
                       CipherProgress &progress);
    void decryptBlocks(quint8 *data, qint64 length, qint64 offset, Chain &chain,
                       CipherProgress &progress);
    void writeHeader(quint8 *header, qint64 count) const;
    bool frameAccepted(qint64 length, qint64 count) const;
    [[noreturn]] void throwSizeError() const;

    QString m_sizeErrorText;
};

} // namespace wk
