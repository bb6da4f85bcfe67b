/*
 * Runs Twofish on 16-byte blocks in place, with most of the work moved into tables. The fixed
 * tables are built once and shared by all instances; applyKey combines them with the key into the
 * 40 subkeys of m_k and the four lookup tables of m_s. After that a round needs only g, which is
 * four lookups, plus additions and rotations. A key must therefore be applied before any block,
 * and m_hasKey records that it was.
 */
#include "crypto/clsCrypTwofish.h"

#include "platform/Ansi.h"

#include <QtEndian>

namespace wk {

namespace {

// n must be 1 to 31: with 0 the other shift would be by 32 bits, which is undefined for a 32-bit
// value.
quint32 rotl(quint32 x, int n)
{
    return (x << n) | (x >> (32 - n));
}

quint32 rotr(quint32 x, int n)
{
    return (x >> n) | (x << (32 - n));
}

// Product in GF(2^8) modulo the given polynomial.
quint8 multiply(quint8 a, quint8 b, unsigned polynomial)
{
    unsigned x = a;
    unsigned product = 0;
    // Shift-and-add multiplication without carries. Whenever x reaches bit 8 the polynomial, which
    // has that bit set, brings it back under 256: 0x80 times 2 modulo 0x169 gives 0x100 ^ 0x169 =
    // 0x69.
    while (b) {
        if (b & 1)
            product ^= x;
        x <<= 1;
        if (x & 0x100)
            x ^= polynomial;
        b >>= 1;
    }
    return static_cast<quint8>(product);
}

// The key-independent part of the cipher: the two byte permutations, and for each byte position a
// table that joins the last permutation with that position's MDS matrix column.
struct Tables
{
    quint8 q[2][256];
    quint32 mds[4][256];

    Tables()
    {
        // The fixed permutations q0 and q1 from their four 4-bit tables each.
        static constexpr quint8 t[2][4][16] = {
            {{0x8, 0x1, 0x7, 0xD, 0x6, 0xF, 0x3, 0x2, 0x0, 0xB, 0x5, 0x9, 0xE, 0xC, 0xA, 0x4},
             {0xE, 0xC, 0xB, 0x8, 0x1, 0x2, 0x3, 0x5, 0xF, 0x4, 0xA, 0x6, 0x7, 0x0, 0x9, 0xD},
             {0xB, 0xA, 0x5, 0xE, 0x6, 0xD, 0x9, 0x0, 0xC, 0x8, 0xF, 0x3, 0x2, 0x4, 0x7, 0x1},
             {0xD, 0x7, 0xF, 0x4, 0x1, 0x2, 0x6, 0xE, 0x9, 0xB, 0x3, 0x0, 0x8, 0x5, 0xC, 0xA}},
            {{0x2, 0x8, 0xB, 0xD, 0xF, 0x7, 0x6, 0xE, 0x3, 0x1, 0x9, 0x4, 0x0, 0xA, 0xC, 0x5},
             {0x1, 0xE, 0x2, 0xB, 0x4, 0xC, 0x3, 0x7, 0x6, 0xD, 0xA, 0x5, 0xF, 0x9, 0x0, 0x8},
             {0x4, 0xC, 0x7, 0x5, 0x1, 0x6, 0x9, 0xA, 0x0, 0xE, 0xD, 0x8, 0x2, 0xB, 0x3, 0xF},
             {0xB, 0x9, 0x5, 0x1, 0xC, 0x3, 0xD, 0xE, 0x6, 0x4, 0x7, 0xF, 0x2, 0x0, 0x8, 0xA}},
        };
        const auto ror4 = [](unsigned x) { return ((x >> 1) | (x << 3)) & 15; };
        for (int p = 0; p < 2; ++p) {
            for (unsigned x = 0; x < 256; ++x) {
                const unsigned a0 = x >> 4, b0 = x & 15;
                const unsigned a1 = a0 ^ b0, b1 = a0 ^ ror4(b0) ^ ((8 * a0) & 15);
                const unsigned a2 = t[p][0][a1], b2 = t[p][1][b1];
                const unsigned a3 = a2 ^ b2, b3 = a2 ^ ror4(b2) ^ ((8 * a2) & 15);
                // The halves change places here, b3 giving the high digit. For q0 of 0: a2 = 8 and
                // b2 = 0xE, so a3 = 6 and b3 = 8 ^ 7 = 0xF, and the result is 0xA9.
                q[p][x] = static_cast<quint8>(16 * t[p][3][b3] + t[p][2][a3]);
            }
        }
        static constexpr quint8 m[4][4] = {
            {0x01, 0xEF, 0x5B, 0x5B},
            {0x5B, 0xEF, 0xEF, 0x01},
            {0xEF, 0x5B, 0x01, 0xEF},
            {0xEF, 0x01, 0xEF, 0x5B},
        };
        static constexpr int outer[4] = {1, 0, 1, 0}; // q1, q0, q1, q0
        for (int c = 0; c < 4; ++c) {
            for (int x = 0; x < 256; ++x) {
                const quint8 y = q[outer[c]][x];
                quint32 word = 0;
                for (int r = 0; r < 4; ++r)
                    word |= quint32(multiply(m[r][c], y, 0x169)) << (8 * r);
                mds[c][x] = word;
            }
        }
    }
};

// The local static is built by the first call and is only read afterwards, so instances can share
// it.
const Tables &tables()
{
    static const Tables t;
    return t;
}

// The q permutation of each stage of h, by byte position: the stage of the
// fourth list word, the third, the second and the first.
constexpr int kStageQ[4][4] = {
    {0, 0, 1, 1}, // first word
    {0, 1, 0, 1}, // second
    {1, 1, 0, 0}, // third
    {1, 0, 0, 1}, // fourth
};

// The byte at position j of X through the stages of h with the list L of k
// words, ending with its MDS column.
quint32 hByte(const Tables &t, int j, quint8 y, const quint32 *list, int k)
{
    // Counting down from k - 1 lets shorter keys skip the earlier stages: k = 2 runs only the
    // stages of list[1] and list[0], and k = 1 only that of list[0].
    for (int stage = k - 1; stage >= 0; --stage)
        y = t.q[kStageQ[stage][j]][y] ^ static_cast<quint8>(list[stage] >> (8 * j));
    return t.mds[j][y];
}

// The four byte positions do not influence each other until this XOR, which is what allows
// applyKey to tabulate them separately in m_s.
quint32 h(const Tables &t, quint32 x, const quint32 *list, int k)
{
    quint32 result = 0;
    for (int j = 0; j < 4; ++j)
        result ^= hByte(t, j, static_cast<quint8>(x >> (8 * j)), list, k);
    return result;
}

} // namespace

clsCrypTwofish::clsCrypTwofish(QObject *parent)
    : FramedBlockCipher(QStringLiteral("Incorrect size descriptor in Twofish decryption"), parent)
{
    // Builds the shared tables now rather than during the first key.
    tables();
}

clsCrypTwofish::~clsCrypTwofish() = default;

void clsCrypTwofish::Key(const QString &New_Value)
{
    Key(0, New_Value);
}

// Brings the key to 8, 16, 24 or 32 bytes, the lengths applyKey can divide into 64-bit parts. Ten
// characters are 80 bits and give 16 bytes, the last six zero; with a MinKeyLength of 192 they
// give 24.
void clsCrypTwofish::Key(int MinKeyLength, const QString &New_Value)
{
    QByteArray bytes = Ansi::fromUnicode(New_Value);
    qint64 bits = 8 * qint64(New_Value.size());
    if (bits < MinKeyLength) {
        bytes.truncate(MinKeyLength / 8);
        bytes.append(QByteArray(MinKeyLength / 8 - bytes.size(), '\0'));
        bits = MinKeyLength;
    }
    const int size = bits > 192 ? 32 : bits > 128 ? 24 : bits > 64 ? 16 : 8;
    bytes.truncate(size);
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    applyKey(bytes);
}

// keyBytes must be a multiple of 8 bytes and at most 32, since the word lists hold four entries.
// Key guarantees both.
void clsCrypTwofish::applyKey(const QByteArray &keyBytes)
{
    static constexpr quint8 rs[4][8] = {
        {0x01, 0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E},
        {0xA4, 0x56, 0x82, 0xF3, 0x1E, 0xC6, 0x68, 0xE5},
        {0x02, 0xA1, 0xFC, 0xC1, 0x47, 0xAE, 0x3D, 0x19},
        {0xA4, 0x55, 0x87, 0x5A, 0x58, 0xDB, 0x9E, 0x03},
    };
    const Tables &t = tables();
    const auto *key = reinterpret_cast<const quint8 *>(keyBytes.constData());
    const int k = static_cast<int>(keyBytes.size() / 8);
    quint32 even[4], odd[4], sList[4];
    for (int i = 0; i < k; ++i) {
        even[i] = qFromLittleEndian<quint32>(key + 8 * i);
        odd[i] = qFromLittleEndian<quint32>(key + 8 * i + 4);
        quint32 s = 0;
        for (int r = 0; r < 4; ++r) {
            quint8 byte = 0;
            for (int j = 0; j < 8; ++j)
                byte ^= multiply(rs[r][j], key[8 * i + j], 0x14D);
            s |= quint32(byte) << (8 * r);
        }
        sList[k - 1 - i] = s; // the word of the last 8 key bytes first
    }
    constexpr quint32 rho = 0x01010101u;
    for (int i = 0; i < 20; ++i) {
        // Multiplying by rho repeats the number in all four bytes: i = 3 gives 0x06060606 for a
        // and 0x07070707 for b. The numbers end at 39, so no byte carries into the next.
        const quint32 a = h(t, 2 * i * rho, even, k);
        const quint32 b = rotl(h(t, (2 * i + 1) * rho, odd, k), 8);
        m_k[2 * i] = a + b;
        m_k[2 * i + 1] = rotl(a + 2 * b, 9);
    }
    // Works out h with the sList words for every possible byte at each position, so that g needs
    // no key list.
    for (int j = 0; j < 4; ++j)
        for (int x = 0; x < 256; ++x)
            m_s[j][x] = hByte(t, j, static_cast<quint8>(x), sList, k);
    m_hasKey = true;
}

// m_k[0] to m_k[3] are mixed in before the rounds, m_k[4] to m_k[7] after them, and round r uses
// m_k[2r + 8] and m_k[2r + 9], ending at m_k[39].
void clsCrypTwofish::EncryptBlock(quint8 *block)
{
    quint32 r[4];
    for (int i = 0; i < 4; ++i)
        r[i] = qFromLittleEndian<quint32>(block + 4 * i) ^ m_k[i];
    for (int round = 0; round < 16; ++round) {
        const quint32 t0 = g(r[0]);
        const quint32 t1 = g(rotl(r[1], 8));
        const quint32 f0 = t0 + t1 + m_k[2 * round + 8];
        const quint32 f1 = t0 + 2 * t1 + m_k[2 * round + 9];
        const quint32 n2 = rotr(r[2] ^ f0, 1);
        const quint32 n3 = rotl(r[3], 1) ^ f1;
        r[2] = r[0];
        r[3] = r[1];
        r[0] = n2;
        r[1] = n3;
    }
    // The offset of 2 takes back the exchange of halves made by the last round.
    for (int i = 0; i < 4; ++i)
        qToLittleEndian(r[(i + 2) % 4] ^ m_k[i + 4], block + 4 * i);
}

void clsCrypTwofish::DecryptBlock(quint8 *block)
{
    quint32 r[4];
    for (int i = 0; i < 4; ++i)
        r[(i + 2) % 4] = qFromLittleEndian<quint32>(block + 4 * i) ^ m_k[i + 4];
    for (int round = 15; round >= 0; --round) {
        // r[2] and r[3] hold what r[0] and r[1] were before this round when enciphering, so f0 and
        // f1 come out the same. The rotations are then undone in reverse order around the XOR.
        const quint32 t0 = g(r[2]);
        const quint32 t1 = g(rotl(r[3], 8));
        const quint32 f0 = t0 + t1 + m_k[2 * round + 8];
        const quint32 f1 = t0 + 2 * t1 + m_k[2 * round + 9];
        const quint32 o2 = rotl(r[0], 1) ^ f0;
        const quint32 o3 = rotr(r[1] ^ f1, 1);
        r[0] = r[2];
        r[1] = r[3];
        r[2] = o2;
        r[3] = o3;
    }
    for (int i = 0; i < 4; ++i)
        qToLittleEndian(r[i] ^ m_k[i], block + 4 * i);
}

} // namespace wk
