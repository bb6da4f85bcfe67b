/*
 * Runs the 32-round Serpent cipher on 16-byte blocks, applying its S-boxes to 32 bit positions of
 * four words at a time. setKey derives the 33 subkeys that encrypt uses in order and decrypt in
 * reverse, so it has to come first. load and store hold the words in reversed order, and setKey
 * reads the key words the same way round.
 */
#include "crypto/SerpentBlock.h"

#include <QtEndian>

#include <cstring>

namespace wk {

namespace {

constexpr quint8 kS[8][16] = {
    {3, 8, 15, 1, 10, 6, 5, 11, 14, 13, 4, 2, 7, 0, 9, 12},
    {15, 12, 2, 7, 9, 0, 5, 10, 1, 11, 14, 8, 6, 13, 3, 4},
    {8, 6, 7, 9, 3, 12, 10, 15, 13, 1, 14, 4, 0, 11, 5, 2},
    {0, 15, 11, 8, 12, 9, 6, 3, 13, 1, 2, 4, 10, 7, 5, 14},
    {1, 15, 8, 3, 12, 0, 11, 6, 2, 5, 4, 10, 9, 14, 7, 13},
    {15, 5, 2, 11, 4, 10, 9, 12, 0, 3, 14, 8, 13, 6, 7, 1},
    {7, 2, 12, 5, 8, 4, 6, 11, 14, 9, 1, 15, 13, 3, 10, 0},
    {1, 13, 15, 0, 14, 8, 2, 11, 7, 4, 12, 10, 9, 3, 5, 6},
};

struct Inverse
{
    quint8 s[8][16];
    Inverse()
    {
        // Turns each box around: kS[0][0] is 3, so s[0][3] is 0.
        for (int b = 0; b < 8; ++b)
            for (int x = 0; x < 16; ++x)
                s[b][kS[b][x]] = static_cast<quint8>(x);
    }
};

const Inverse &inverse()
{
    static const Inverse inv;
    return inv;
}

quint32 rotl(quint32 x, int n)
{
    return (x << n) | (x >> (32 - n));
}

quint32 rotr(quint32 x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// One 4-bit S-box at every bit position: bit i of x[0] is the least
// significant input bit, bit i of x[3] the most significant, and output bit j
// goes to bit i of x[j].
void substitute(const quint8 *box, quint32 *x)
{
    quint32 y[4] = {0, 0, 0, 0};
    for (int i = 0; i < 32; ++i) {
        // Collects one input bit from each word. If only x[0] has bit i set, in is 1; box 0 turns
        // that into 8, so only y[3] gets bit i.
        const unsigned in = ((x[0] >> i) & 1) | ((x[1] >> i) & 1) << 1 | ((x[2] >> i) & 1) << 2
            | ((x[3] >> i) & 1) << 3;
        const unsigned out = box[in];
        for (int j = 0; j < 4; ++j)
            y[j] |= quint32((out >> j) & 1) << i;
    }
    std::memcpy(x, y, sizeof y);
}

void linear(quint32 *x)
{
    x[0] = rotl(x[0], 13);
    x[2] = rotl(x[2], 3);
    x[3] ^= x[2] ^ (x[0] << 3);
    x[1] ^= x[0] ^ x[2];
    x[3] = rotl(x[3], 7);
    x[1] = rotl(x[1], 1);
    x[0] ^= x[1] ^ x[3];
    x[2] ^= x[3] ^ (x[1] << 7);
    x[0] = rotl(x[0], 5);
    x[2] = rotl(x[2], 22);
}

void inverseLinear(quint32 *x)
{
    // Undoes linear step by step from its last line to its first. The order matters, because each
    // exclusive or needs the other words exactly as they were when linear applied it.
    x[2] = rotr(x[2], 22);
    x[0] = rotr(x[0], 5);
    x[2] ^= x[3] ^ (x[1] << 7);
    x[0] ^= x[1] ^ x[3];
    x[3] = rotr(x[3], 7);
    x[1] = rotr(x[1], 1);
    x[3] ^= x[2] ^ (x[0] << 3);
    x[1] ^= x[0] ^ x[2];
    x[2] = rotr(x[2], 3);
    x[0] = rotr(x[0], 13);
}

void load(const quint8 *in, quint32 *x)
{
    // The first four bytes go to x[3] and the last four to x[0], while the bytes within a word are
    // little-endian. store mirrors this.
    for (int g = 0; g < 4; ++g)
        x[3 - g] = qFromLittleEndian<quint32>(in + 4 * g);
}

void store(const quint32 *x, quint8 *out)
{
    for (int g = 0; g < 4; ++g)
        qToLittleEndian(x[3 - g], out + 4 * g);
}

} // namespace

SerpentBlock::SerpentBlock()
{
    std::memset(m_subkeys, 0, sizeof m_subkeys);
    inverse();
}

void SerpentBlock::setKey(const quint8 *key32)
{
    // Eight key words followed by 132 derived ones, four for each of the 33 subkeys.
    quint32 w[140];
    for (int i = 0; i < 8; ++i)
        w[i] = qFromLittleEndian<quint32>(key32 + 4 * (7 - i));
    // Each new word depends on the ones 8, 5, 3 and 1 places before it, so the loop has to run
    // upwards.
    for (int j = 0; j < 132; ++j)
        w[j + 8] = rotl(w[j] ^ w[j + 3] ^ w[j + 5] ^ w[j + 7] ^ 0x9E3779B9u ^ quint32(j), 11);
    for (int k = 0; k < 33; ++k) {
        quint32 x[4] = {w[8 + 4 * k], w[9 + 4 * k], w[10 + 4 * k], w[11 + 4 * k]};
        // The boxes are taken in falling order, 3, 2, 1, 0, 7 and so on. Adding 32 keeps the index
        // from going negative up to k = 32, which gives box 3 again.
        substitute(kS[(3 - k + 32) % 8], x);
        std::memcpy(m_subkeys[k], x, sizeof x);
    }
}

void SerpentBlock::encrypt(const quint8 *in16, quint8 *out16) const
{
    quint32 x[4];
    load(in16, x);
    for (int r = 0; r < 32; ++r) {
        for (int i = 0; i < 4; ++i)
            x[i] ^= m_subkeys[r][i];
        substitute(kS[r % 8], x);
        // The last round leaves out the linear step; the 33rd subkey is mixed in after the loop
        // instead.
        if (r < 31)
            linear(x);
    }
    for (int i = 0; i < 4; ++i)
        x[i] ^= m_subkeys[32][i];
    store(x, out16);
}

void SerpentBlock::decrypt(const quint8 *in16, quint8 *out16) const
{
    const Inverse &inv = inverse();
    quint32 x[4];
    load(in16, x);
    for (int i = 0; i < 4; ++i)
        x[i] ^= m_subkeys[32][i];
    for (int r = 31; r >= 0; --r) {
        // Round 31 had no linear step to undo. In each round the steps run opposite to encrypt:
        // linear step, S-box, then subkey.
        if (r < 31)
            inverseLinear(x);
        substitute(inv.s[r % 8], x);
        for (int i = 0; i < 4; ++i)
            x[i] ^= m_subkeys[r][i];
    }
    store(x, out16);
}

} // namespace wk
