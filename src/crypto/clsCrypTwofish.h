#pragma once

#include "crypto/FramedBlockCipher.h"

namespace wk {

// Twofish as published (128-bit block, 16 rounds, keys of 128, 192 and 256
// bits) plus a 64-bit key size of the class's own, in the shared framed
// buffer with 16-byte blocks; words are read low byte first.
//
// The key size follows the key text's length in bits (8 per character, or
// MinKeyLength when that is larger): above 192 bits 256, above 128 bits 192,
// above 64 bits 128, else 64 (the key schedule run with one 64-bit word, not
// the published zero-filled 128-bit key); the bytes are filled with zeros or
// cut to the size. Every Key call builds the key state anew. Before the first
// key, EncryptByte fails with CipherError::kSubscriptOutOfRange and
// DecryptByte leaves its buffer as it was.
class clsCrypTwofish : public FramedBlockCipher
{
    Q_OBJECT

public:
    explicit clsCrypTwofish(QObject *parent = nullptr);
    ~clsCrypTwofish() override;

    void Key(const QString &New_Value) override;
    void Key(int MinKeyLength, const QString &New_Value);

    int blockSize() const override { return 16; }
    void EncryptBlock(quint8 *block) override;
    void DecryptBlock(quint8 *block) override;

protected:
    void applyKey(const QByteArray &keyBytes) override;
    bool keyReady() const override { return m_hasKey; }

private:
    quint32 g(quint32 x) const
    {
        return m_s[0][x & 0xFF] ^ m_s[1][(x >> 8) & 0xFF] ^ m_s[2][(x >> 16) & 0xFF]
            ^ m_s[3][x >> 24];
    }

    bool m_hasKey = false;
    quint32 m_k[40] = {};
    quint32 m_s[4][256] = {};
};

} // namespace wk
