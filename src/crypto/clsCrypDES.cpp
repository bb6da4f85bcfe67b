/*
 * Enciphers and deciphers 8-byte blocks with table-driven DES. applyKey spreads the key over
 * sixteen rounds of eight 6-bit groups, and crypt runs a block through those rounds, taking the
 * groups forward to encipher and backward to decipher. The S-boxes and the permutation that
 * follows them are merged into lookup tables, built once and shared by all instances. The
 * constructor applies an empty key, so the subkeys are set before a key text arrives.
 */
#include "crypto/clsCrypDES.h"

#include <QtEndian>

namespace wk {

namespace {

// The tables of FIPS 46-3, positions counted from 1 as published; bit 1 is the
// most significant bit of the first byte.
constexpr quint8 kIP[64] = {
    58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
    62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
    57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
    61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7,
};

// The inverse of kIP: kIP moves bit 58 to place 1, and entry 58 here is 1, which moves it back.
constexpr quint8 kFP[64] = {
    40, 8, 48, 16, 56, 24, 64, 32, 39, 7, 47, 15, 55, 23, 63, 31,
    38, 6, 46, 14, 54, 22, 62, 30, 37, 5, 45, 13, 53, 21, 61, 29,
    36, 4, 44, 12, 52, 20, 60, 28, 35, 3, 43, 11, 51, 19, 59, 27,
    34, 2, 42, 10, 50, 18, 58, 26, 33, 1, 41, 9,  49, 17, 57, 25,
};

constexpr quint8 kP[32] = {
    16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
    2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25,
};

// The first 28 entries fill the half C of the key schedule and the other 28 the half D.
constexpr quint8 kPC1[56] = {
    57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18,
    10, 2,  59, 51, 43, 35, 27, 19, 11, 3,  60, 52, 44, 36,
    63, 55, 47, 39, 31, 23, 15, 7,  62, 54, 46, 38, 30, 22,
    14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4,
};

// The first 24 entries pick from C (positions 1 to 28) and the last 24 from D (29 to 56), so
// S-boxes 0 to 3 get key bits from C only and 4 to 7 from D only.
constexpr quint8 kPC2[48] = {
    14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10,
    23, 19, 12, 4,  26, 8,  16, 7,  27, 20, 13, 2,
    41, 52, 31, 37, 47, 55, 30, 40, 51, 45, 33, 48,
    44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32,
};

// The shifts add up to 28, so C and D are back at their starting position after the last round.
constexpr quint8 kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};

constexpr quint8 kS[8][64] = {
    {14, 4,  13, 1,  2,  15, 11, 8,  3,  10, 6,  12, 5,  9,  0,  7,
     0,  15, 7,  4,  14, 2,  13, 1,  10, 6,  12, 11, 9,  5,  3,  8,
     4,  1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,  3,  10, 5,  0,
     15, 12, 8,  2,  4,  9,  1,  7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4,  9,  7,  2,  13, 12, 0,  5,  10,
     3,  13, 4,  7,  15, 2,  8,  14, 12, 0,  1,  10, 6,  9,  11, 5,
     0,  14, 7,  11, 10, 4,  13, 1,  5,  8,  12, 6,  9,  3,  2,  15,
     13, 8,  10, 1,  3,  15, 4,  2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6,  3,  15, 5,  1,  13, 12, 7,  11, 4,  2,  8,
     13, 7,  0,  9,  3,  4,  6,  10, 2,  8,  5,  14, 12, 11, 15, 1,
     13, 6,  4,  9,  8,  15, 3,  0,  11, 1,  2,  12, 5,  10, 14, 7,
     1,  10, 13, 0,  6,  9,  8,  7,  4,  15, 14, 3,  11, 5,  2,  12},
    {7,  13, 14, 3,  0,  6,  9,  10, 1,  2,  8,  5,  11, 12, 4,  15,
     13, 8,  11, 5,  6,  15, 0,  3,  4,  7,  2,  12, 1,  10, 14, 9,
     10, 6,  9,  0,  12, 11, 7,  13, 15, 1,  3,  14, 5,  2,  8,  4,
     3,  15, 0,  6,  10, 1,  13, 8,  9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4,  1,  7,  10, 11, 6,  8,  5,  3,  15, 13, 0,  14, 9,
     14, 11, 2,  12, 4,  7,  13, 1,  5,  0,  15, 10, 3,  9,  8,  6,
     4,  2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,  6,  3,  0,  14,
     11, 8,  12, 7,  1,  14, 2,  13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6,  8,  0,  13, 3,  4,  14, 7,  5,  11,
     10, 15, 4,  2,  7,  12, 9,  5,  6,  1,  13, 14, 0,  11, 3,  8,
     9,  14, 15, 5,  2,  8,  12, 3,  7,  0,  4,  10, 1,  13, 11, 6,
     4,  3,  2,  12, 9,  5,  15, 10, 11, 14, 1,  7,  6,  0,  8,  13},
    {4,  11, 2,  14, 15, 0,  8,  13, 3,  12, 9,  7,  5,  10, 6,  1,
     13, 0,  11, 7,  4,  9,  1,  10, 14, 3,  5,  12, 2,  15, 8,  6,
     1,  4,  11, 13, 12, 3,  7,  14, 10, 15, 6,  8,  0,  5,  9,  2,
     6,  11, 13, 8,  1,  4,  10, 7,  9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2,  8,  4,  6,  15, 11, 1,  10, 9,  3,  14, 5,  0,  12, 7,
     1,  15, 13, 8,  10, 3,  7,  4,  12, 5,  6,  11, 0,  14, 9,  2,
     7,  11, 4,  1,  9,  12, 14, 2,  0,  6,  10, 13, 15, 3,  5,  8,
     2,  1,  14, 7,  4,  10, 8,  13, 15, 12, 9,  0,  3,  5,  6,  11},
};

// Chooses `count` bits of `in` (a word of `width` bits, bit 1 the most
// significant) by the 1-based positions of `table`.
quint64 permute(quint64 in, int width, const quint8 *table, int count)
{
    // The bit chosen by the first table entry ends up highest in the result. With a width of 64,
    // position 1 means a shift by 63, the top bit.
    quint64 out = 0;
    for (int i = 0; i < count; ++i)
        out = (out << 1) | ((in >> (width - table[i])) & 1u);
    return out;
}

// The S-boxes and the permutation P merged: for S-box s and its 6-bit input
// (first expanded bit most significant), the 32-bit output of P given the
// S-box's four bits in their place and zeros elsewhere.
struct SpTables
{
    quint32 sp[8][64];

    SpTables()
    {
        for (int s = 0; s < 8; ++s) {
            for (int x = 0; x < 64; ++x) {
                // The two outer bits of x give the row and the four inner bits the column. For x =
                // 27 (binary 011011) that is row 1, column 13, where the first box holds 5.
                const int row = ((x >> 4) & 2) | (x & 1);
                const int column = (x >> 1) & 15;
                // Box 0 fills the top four bits and box 7 the lowest four, the order in which kP
                // counts its input.
                const quint64 out = quint64(kS[s][row * 16 + column]) << (28 - 4 * s);
                sp[s][x] = static_cast<quint32>(permute(out, 32, kP, 32));
            }
        }
    }
};

const SpTables &spTables()
{
    // C++ runs this initialisation once, even when several threads arrive together; afterwards the
    // tables are only read.
    static const SpTables tables;
    return tables;
}

quint32 rotateRight(quint32 x, int n)
{
    // The mask lets a negative count stand for a left rotation: -1 becomes 31. Zero is answered
    // apart because shifting a 32-bit value by 32 is undefined.
    n &= 31;
    return n == 0 ? x : (x >> n) | (x << (32 - n));
}

} // namespace

clsCrypDES::clsCrypDES(QObject *parent)
    : FramedBlockCipher(QStringLiteral("Incorrect size descriptor in DES decryption"), parent)
{
    // Builds the shared tables now, so that the first block does not have to.
    spTables();
    applyKey(QByteArray());
}

clsCrypDES::~clsCrypDES() = default;

void clsCrypDES::applyKey(const QByteArray &keyBytes)
{
    // The first key byte lands in the top eight bits, so that position 1 of kPC1 is its highest
    // bit.
    quint64 key = 0;
    for (int i = 0; i < 8; ++i) {
        const quint8 b = i < keyBytes.size() ? static_cast<quint8>(keyBytes.at(i)) : 0;
        key = (key << 8) | b;
    }
    const quint64 cd = permute(key, 64, kPC1, 56);
    quint32 c = static_cast<quint32>(cd >> 28) & 0x0FFFFFFF;
    quint32 d = static_cast<quint32>(cd) & 0x0FFFFFFF;
    for (int r = 0; r < 16; ++r) {
        // Each half rotates as a ring of 28 bits: the bit leaving at the top comes back at the
        // bottom through the shift by 27, and the mask clears what moved beyond bit 27.
        for (int k = 0; k < kShifts[r]; ++k) {
            c = ((c << 1) | (c >> 27)) & 0x0FFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0x0FFFFFFF;
        }
        const quint64 sub = permute((quint64(c) << 28) | d, 56, kPC2, 48);
        // Group 0 is the top six of the 48 bits (shift by 42) and group 7 the lowest six (shift by
        // 0).
        for (int s = 0; s < 8; ++s)
            m_subkeys[r][s] = static_cast<quint8>((sub >> (42 - 6 * s)) & 0x3F);
    }
}

void clsCrypDES::crypt(quint8 *block, bool decrypt) const
{
    const SpTables &t = spTables();
    const quint64 in = permute(qFromBigEndian<quint64>(block), 64, kIP, 64);
    quint32 left = static_cast<quint32>(in >> 32);
    quint32 right = static_cast<quint32>(in);
    for (int i = 0; i < 16; ++i) {
        // Deciphering differs only here: with the subkeys in reverse order the same rounds undo
        // each other, last one first.
        const auto &sub = m_subkeys[decrypt ? 15 - i : i];
        quint32 f = 0;
        for (int s = 0; s < 8; ++s) {
            // Expanded bits 6s+1 .. 6s+6 are bits 4s .. 4s+5 of the half,
            // bit 0 standing for bit 32.
            const quint32 group = rotateRight(right, 27 - 4 * s) & 0x3F;
            // For s = 0 the group is bit 32 followed by bits 1 to 5; for s = 7 the rotation count
            // is -1 and the group is bits 28 to 32 followed by bit 1. The eight table words have
            // no set bit in common, so XOR simply joins them.
            f ^= t.sp[s][group ^ sub[s]];
        }
        const quint32 next = left ^ f;
        left = right;
        right = next;
    }
    // The halves are joined in exchanged order, which cancels the swap of the last round. Without
    // it, running the rounds with reversed subkeys would not give the block back.
    const quint64 pre = (quint64(right) << 32) | left;
    qToBigEndian(permute(pre, 64, kFP, 64), block);
}

void clsCrypDES::EncryptBlock(quint8 *block)
{
    crypt(block, false);
}

void clsCrypDES::DecryptBlock(quint8 *block)
{
    crypt(block, true);
}

} // namespace wk
