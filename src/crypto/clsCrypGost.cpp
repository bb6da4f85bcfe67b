/*
 * Runs 8-byte blocks in place through 32 rounds built on f, which adds a key word, substitutes
 * bytes and rotates. The constructor merges the S-boxes into the byte tables f reads, and applyKey
 * fills the eight key words. Enciphering takes the words three times upward and once downward,
 * deciphering once upward and three times downward.
 */
#include "crypto/clsCrypGost.h"

#include "crypto/CipherError.h"

#include <QtEndian>

namespace wk {

// The S-box set of the GOST R 34.11-94 test parameters.
const quint8 clsCrypGost::kSBoxes[8][16] = {
    {4, 10, 9, 2, 13, 8, 0, 14, 6, 11, 1, 12, 7, 15, 5, 3},
    {14, 11, 4, 12, 6, 13, 15, 10, 2, 3, 8, 1, 0, 7, 5, 9},
    {5, 8, 1, 13, 10, 3, 4, 2, 14, 15, 12, 7, 6, 0, 9, 11},
    {7, 13, 10, 1, 0, 8, 9, 15, 14, 4, 6, 12, 11, 2, 5, 3},
    {6, 12, 7, 1, 5, 15, 13, 8, 4, 10, 9, 14, 0, 3, 11, 2},
    {4, 11, 10, 0, 7, 2, 1, 13, 3, 6, 8, 5, 9, 12, 15, 14},
    {13, 11, 4, 1, 3, 15, 5, 9, 0, 10, 14, 7, 6, 8, 2, 12},
    {1, 15, 13, 0, 5, 7, 10, 4, 9, 2, 3, 14, 6, 11, 8, 12},
};

clsCrypGost::clsCrypGost(QObject *parent)
    : FramedBlockCipher(QStringLiteral("Incorrect size descriptor in Gost decryption"), parent)
{
    const auto &s = kSBoxes;
    for (int v = 0; v < 256; ++v) {
        // The high four bits of the index go through the odd-numbered box, the low four through
        // the even one: m_t10[0x12] joins s[1][1] = 11 and s[0][2] = 9 to 0xB9.
        m_t76[v] = static_cast<quint8>(s[7][v >> 4] << 4 | s[6][v & 15]);
        m_t54[v] = static_cast<quint8>(s[5][v >> 4] << 4 | s[4][v & 15]);
        m_t32[v] = static_cast<quint8>(s[3][v >> 4] << 4 | s[2][v & 15]);
        m_t10[v] = static_cast<quint8>(s[1][v >> 4] << 4 | s[0][v & 15]);
    }
}

clsCrypGost::~clsCrypGost() = default;

void clsCrypGost::applyKey(const QByteArray &keyBytes)
{
    const qsizetype n = keyBytes.size();
    // The loop below takes positions modulo n, so zero has to stop here, before any key word is
    // overwritten.
    if (n == 0)
        throw CipherError(CipherError::kDivisionByZero, QStringLiteral("Division by zero"));
    for (int j = 0; j < 8; ++j) {
        quint32 word = 0;
        // A 3-byte key gives word 0 the bytes 0, 1, 2, 0 and word 1 the bytes 1, 2, 0, 1, lowest
        // byte first.
        for (int b = 3; b >= 0; --b)
            word = (word << 8) | static_cast<quint8>(keyBytes.at((4 * j + b) % n));
        m_k[j] = word;
    }
}

quint32 clsCrypGost::f(quint32 x, quint32 k) const
{
    const quint32 s = x + k;
    // The top byte of the sum becomes the lowest byte of z and the bottom byte the highest;
    // another order would leave existing cipher text unreadable.
    const quint32 z = quint32(m_t10[s >> 24]) | quint32(m_t32[(s >> 16) & 0xFF]) << 8
        | quint32(m_t54[(s >> 8) & 0xFF]) << 16 | quint32(m_t76[s & 0xFF]) << 24;
    return (z << 11) | (z >> 21);
}

void clsCrypGost::EncryptBlock(quint8 *block)
{
    quint32 l = qFromBigEndian<quint32>(block);
    quint32 r = qFromBigEndian<quint32>(block + 4);
    for (int pass = 0; pass < 3; ++pass) {
        for (int j = 0; j < 8; j += 2) {
            r ^= f(l, m_k[j]);
            l ^= f(r, m_k[j + 1]);
        }
    }
    for (int j = 7; j > 0; j -= 2) {
        r ^= f(l, m_k[j]);
        l ^= f(r, m_k[j - 1]);
    }
    qToBigEndian(l, block);
    qToBigEndian(r, block + 4);
}

void clsCrypGost::DecryptBlock(quint8 *block)
{
    // q takes up the l that EncryptBlock wrote and p its r. The last step there was l ^= f(r,
    // m_k[0]), so repeating that XOR first cancels it.
    quint32 q = qFromBigEndian<quint32>(block);
    quint32 p = qFromBigEndian<quint32>(block + 4);
    for (int j = 0; j < 8; j += 2) {
        q ^= f(p, m_k[j]);
        p ^= f(q, m_k[j + 1]);
    }
    for (int pass = 0; pass < 3; ++pass) {
        for (int j = 7; j > 0; j -= 2) {
            q ^= f(p, m_k[j]);
            p ^= f(q, m_k[j - 1]);
        }
    }
    qToBigEndian(q, block);
    qToBigEndian(p, block + 4);
}

} // namespace wk
