#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace wk {

// The Blowfish block function and key schedule of the stored-password cipher:
// 16 rounds over the P-array and four S-boxes filled from the hexadecimal
// digits of pi. It departs from the published cipher in two fixed ways:
//  - the 1024 S-box words are placed in an arrangement of the program's own
//    (word w of the sequence goes to box w mod 4, entry w div 4), which every
//    program reading the stored texts must share;
//  - each key word is built with a running OR of its key bytes:
//    k0 * 2^24 + (k0|k1) * 2^16 + (k0|k1|k2) * 2^8 + (k0|k1|k2|k3).
// The published arrangement can be chosen instead, which the tests use to
// check the rest against the published cipher.
class BlowfishCore
{
public:
    enum class SBoxOrder { Program, Published };

    explicit BlowfishCore(SBoxOrder order = SBoxOrder::Program);

    // Back to the initial tables.
    void reset();
    // Runs the key schedule over the tables as they stand; the first 72 key
    // bytes count, taken round again when the key is shorter. An empty key
    // leaves the tables alone.
    void setKey(const QByteArray &key);

    void encrypt(quint32 &left, quint32 &right) const;
    void decrypt(quint32 &left, quint32 &right) const;

    const quint32 *pArray() const { return m_p; }
    const quint32 *sBox(int box) const { return m_s[box]; }

    // The first 18 and the next 1024 words of the fraction digits of pi.
    static const quint32 kPiP[18];
    static const quint32 kPiS[1024];

private:
    quint32 f(quint32 x) const
    {
        return ((m_s[0][x >> 24] + m_s[1][(x >> 16) & 0xFF]) ^ m_s[2][(x >> 8) & 0xFF])
            + m_s[3][x & 0xFF];
    }

    SBoxOrder m_order;
    quint32 m_p[18];
    quint32 m_s[4][256];
};

} // namespace wk
