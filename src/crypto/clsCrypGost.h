#pragma once

#include "crypto/FramedBlockCipher.h"

#include <array>

namespace wk {

// A 64-bit block cipher on the round structure of GOST 28147-89 (32 rounds,
// eight 32-bit key words, eight 4-bit S-boxes, addition modulo 2^32, rotation
// by 11), in the shared framed buffer. It departs from the published
// algorithm on purpose and reads only its own cipher text: its own S-box set,
// block halves read high byte first while key words are formed low byte
// first, a substitution that reverses the byte order of the word, and no
// exchange of the halves after the last round.
//
// The key is the key text's bytes repeated to 32 bytes (only the first 32
// count). Setting an empty key text over a non-empty one fails with
// CipherError::kDivisionByZero and keeps the key; a new instance uses the
// all-zero key words.
class clsCrypGost : public FramedBlockCipher
{
    Q_OBJECT

public:
    explicit clsCrypGost(QObject *parent = nullptr);
    ~clsCrypGost() override;

    int blockSize() const override { return 8; }
    void EncryptBlock(quint8 *block) override;
    void DecryptBlock(quint8 *block) override;

    // The class's S-boxes S0 to S7, each a permutation of 0 to 15.
    static const quint8 kSBoxes[8][16];

protected:
    void applyKey(const QByteArray &keyBytes) override;
    bool decryptsEmptyTextAtOnce() const override { return true; }

private:
    quint32 f(quint32 x, quint32 k) const;

    std::array<quint32, 8> m_k{};
    // The S-boxes merged in pairs: S7/S6, S5/S4, S3/S2 and S1/S0.
    quint8 m_t76[256];
    quint8 m_t54[256];
    quint8 m_t32[256];
    quint8 m_t10[256];
};

} // namespace wk
