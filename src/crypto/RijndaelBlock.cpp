/*
 * Computes the Rijndael lookup tables once by field arithmetic, then uses them to expand keys and
 * process blocks. setKey fills m_ek for enciphering and m_dk for deciphering, and has to run
 * before encrypt or decrypt, which pick the run instantiation for the block width. Because m_dk is
 * stored in reverse round order and already transformed, run has the same shape both ways and
 * differs in its tables, its shift direction and the schedule it is given.
 */
#include "crypto/RijndaelBlock.h"

#include <QtEndian>

#include <algorithm>

namespace wk {

namespace {

quint8 times2(quint8 a)
{
    // Doubling in the field: when the top bit is shifted out, 0x1B folds it back, so 0x80 becomes
    // 0x1B.
    return static_cast<quint8>((a << 1) ^ ((a & 0x80) ? 0x1B : 0));
}

// Product in GF(2^8) modulo x^8 + x^4 + x^3 + x + 1.
quint8 multiply(quint8 a, quint8 b)
{
    quint8 product = 0;
    while (b) {
        // Adds, by exclusive or, the doubled copies of a that match the set bits of b: 2 times 3
        // is 2 ^ 4 = 6.
        if (b & 1)
            product ^= a;
        a = times2(a);
        b >>= 1;
    }
    return product;
}

quint32 rotl(quint32 x, int n)
{
    return (x << n) | (x >> (32 - n));
}

struct Tables
{
    quint8 sbox[256];
    quint8 inverse[256];
    quint32 forward[256]; // 2S, S, S, 3S from row 0 to row 3
    quint32 backward[256]; // 0E.S', 09.S', 0D.S', 0B.S' for S' the inverse S-box
    quint8 rcon[30];

    Tables()
    {
        // Powers of 3 run through every non-zero element, which gives the
        // logarithms for the multiplicative inverse.
        quint8 antilog[256];
        quint8 log[256] = {};
        quint8 x = 1;
        for (int i = 0; i < 255; ++i) {
            antilog[i] = x;
            log[x] = static_cast<quint8>(i);
            // x ^ times2(x) is x times 3, the next power of the generator.
            x = static_cast<quint8>(x ^ times2(x));
        }
        for (int v = 0; v < 256; ++v) {
            // The inverse of 3^n is 3^(255 - n). The remainder handles v = 1, whose logarithm 0
            // would otherwise index entry 255, past the filled ones; 0 has no inverse and maps to
            // itself.
            const quint8 inv = v == 0 ? 0 : antilog[(255 - log[v]) % 255];
            quint8 s = inv;
            quint8 r = inv;
            // The affine step: the inverse is combined with its rotations by 1 to 4 bits, then
            // with 0x63. For v = 1 that is 0x1F ^ 0x63 = 0x7C.
            for (int k = 0; k < 4; ++k) {
                r = static_cast<quint8>((r << 1) | (r >> 7));
                s ^= r;
            }
            sbox[v] = static_cast<quint8>(s ^ 0x63);
        }
        for (int v = 0; v < 256; ++v)
            inverse[sbox[v]] = static_cast<quint8>(v);
        for (int v = 0; v < 256; ++v) {
            const quint8 s = sbox[v];
            // Each word joins the S-box with one column of the mixing matrix. It is the row 0
            // contribution; the other rows use the same word rotated by 8, 16 or 24 bits, so one
            // table serves all four.
            forward[v] = quint32(times2(s)) | quint32(s) << 8 | quint32(s) << 16
                | quint32(times2(s) ^ s) << 24;
            const quint8 t = inverse[v];
            backward[v] = quint32(multiply(t, 0x0E)) | quint32(multiply(t, 0x09)) << 8
                | quint32(multiply(t, 0x0D)) << 16 | quint32(multiply(t, 0x0B)) << 24;
        }
        quint8 c = 1;
        for (quint8 &r : rcon) {
            r = c;
            c = times2(c);
        }
    }
};

const Tables &tables()
{
    // A function-local static is built once, on first use, even when several threads arrive
    // together.
    static const Tables t;
    return t;
}

quint8 byteOf(quint32 word, int row)
{
    return static_cast<quint8>(word >> (8 * row));
}

quint32 subWord(const Tables &t, quint32 w)
{
    return quint32(t.sbox[byteOf(w, 0)]) | quint32(t.sbox[byteOf(w, 1)]) << 8
        | quint32(t.sbox[byteOf(w, 2)]) << 16 | quint32(t.sbox[byteOf(w, 3)]) << 24;
}

// InvMixColumns of one column.
quint32 invMix(const Tables &t, quint32 w)
{
    // The backward table already includes the inverse S-box, so passing each byte through sbox
    // first cancels it and leaves just the column mixing.
    return t.backward[t.sbox[byteOf(w, 0)]] ^ rotl(t.backward[t.sbox[byteOf(w, 1)]], 8)
        ^ rotl(t.backward[t.sbox[byteOf(w, 2)]], 16) ^ rotl(t.backward[t.sbox[byteOf(w, 3)]], 24);
}

} // namespace

RijndaelBlock::RijndaelBlock(int blockWords, int keyWords)
    : m_nb(blockWords)
    , m_nk(keyWords)
    , m_nr(std::max(blockWords, keyWords) + 6)
{
    Q_ASSERT(m_nb == 4 || m_nb == 6 || m_nb == 8);
    Q_ASSERT(m_nk == 4 || m_nk == 6 || m_nk == 8);
    std::fill(std::begin(m_ek), std::end(m_ek), 0u);
    std::fill(std::begin(m_dk), std::end(m_dk), 0u);
    tables();
}

void RijndaelBlock::setKey(const quint8 *key)
{
    const Tables &t = tables();
    // At most 8 * 15 = 120 words, the full size of both schedule arrays.
    const int total = m_nb * (m_nr + 1);
    for (int i = 0; i < m_nk; ++i)
        m_ek[i] = qFromLittleEndian<quint32>(key + 4 * i);
    for (int i = m_nk; i < total; ++i) {
        quint32 w = m_ek[i - 1];
        // With row 0 in the low byte, rotating the word right by 8 bits moves each byte up one
        // row, and the round constant lands in row 0.
        if (i % m_nk == 0)
            w = subWord(t, (w >> 8) | (w << 24)) ^ t.rcon[i / m_nk - 1];
        else if (m_nk > 6 && i % m_nk == 4)
            w = subWord(t, w);
        m_ek[i] = m_ek[i - m_nk] ^ w;
    }
    // The deciphering schedule is the enciphering one in reverse round order. The first and last
    // round keys are copied as they are; the inner ones go through invMix, because the backward
    // table mixes a column before the key is added.
    for (int j = 0; j < m_nb; ++j) {
        m_dk[j] = m_ek[m_nr * m_nb + j];
        m_dk[m_nr * m_nb + j] = m_ek[j];
    }
    for (int r = 1; r < m_nr; ++r) {
        for (int j = 0; j < m_nb; ++j)
            m_dk[r * m_nb + j] = invMix(t, m_ek[(m_nr - r) * m_nb + j]);
    }
}

// One block with Nb fixed at compile time, so the column indices of the rounds
// are constants: forwards each new column j takes row r from column j + shift
// of r, backwards from column j - shift.
template <int NB, bool Forward>
void RijndaelBlock::run(quint8 *block, const quint32 *keys, int rounds)
{
    const Tables &t = tables();
    const quint32 *table = Forward ? t.forward : t.backward;
    const quint8 *box = Forward ? t.sbox : t.inverse;
    constexpr int s2 = NB == 8 ? 3 : 2;
    constexpr int s3 = NB == 8 ? 4 : 3;
    // Adding NB keeps the operand from going negative: for 4 columns, column 0 with shift 1 reads
    // column 1 forwards and column 3 backwards.
    const auto col = [](int j, int shift) { return Forward ? (j + shift) % NB : (j + NB - shift) % NB; };

    quint32 s[NB];
    quint32 n[NB];
    for (int j = 0; j < NB; ++j)
        s[j] = qFromLittleEndian<quint32>(block + 4 * j) ^ keys[j];
    for (int r = 1; r < rounds; ++r) {
        const quint32 *k = keys + r * NB;
        // Results go to n because later columns still need the old values in s.
        for (int j = 0; j < NB; ++j) {
            n[j] = k[j] ^ table[byteOf(s[j], 0)] ^ rotl(table[byteOf(s[col(j, 1)], 1)], 8)
                ^ rotl(table[byteOf(s[col(j, s2)], 2)], 16) ^ rotl(table[byteOf(s[col(j, s3)], 3)], 24);
        }
        for (int j = 0; j < NB; ++j)
            s[j] = n[j];
    }
    // The last round has no column mixing, so it takes plain S-box bytes instead of table words.
    const quint32 *k = keys + rounds * NB;
    for (int j = 0; j < NB; ++j) {
        const quint32 w = quint32(box[byteOf(s[j], 0)]) | quint32(box[byteOf(s[col(j, 1)], 1)]) << 8
            | quint32(box[byteOf(s[col(j, s2)], 2)]) << 16 | quint32(box[byteOf(s[col(j, s3)], 3)]) << 24;
        qToLittleEndian(w ^ k[j], block + 4 * j);
    }
}

void RijndaelBlock::encrypt(quint8 *block) const
{
    switch (m_nb) {
    case 4: run<4, true>(block, m_ek, m_nr); break;
    case 6: run<6, true>(block, m_ek, m_nr); break;
    default: run<8, true>(block, m_ek, m_nr); break;
    }
}

void RijndaelBlock::decrypt(quint8 *block) const
{
    switch (m_nb) {
    case 4: run<4, false>(block, m_dk, m_nr); break;
    case 6: run<6, false>(block, m_dk, m_nr); break;
    default: run<8, false>(block, m_dk, m_nr); break;
    }
}

} // namespace wk
