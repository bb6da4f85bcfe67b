#pragma once

#include <QtGlobal>

namespace wk {

// The Rijndael block cipher as published in its AES proposal, for blocks and
// keys of 4, 6 or 8 words of 32 bits (Nr = max(Nb, Nk) + 6 rounds). Bytes go
// into the state column by column (byte 4c + r is row r of column c), each
// column held as a word with row 0 in its low byte; a round works whole
// columns through 256-word tables. ShiftRows moves rows 1 to 3 left by 1, 2
// and 3 columns, or by 1, 3 and 4 for 8 columns.
class RijndaelBlock
{
public:
    RijndaelBlock(int blockWords, int keyWords);

    int blockBytes() const { return 4 * m_nb; }
    int keyBytes() const { return 4 * m_nk; }

    // `key` holds keyBytes() bytes.
    void setKey(const quint8 *key);
    // One block of blockBytes() bytes, in place.
    void encrypt(quint8 *block) const;
    void decrypt(quint8 *block) const;

private:
    template <int NB, bool Forward>
    static void run(quint8 *block, const quint32 *keys, int rounds);

    int m_nb;
    int m_nk;
    int m_nr;
    quint32 m_ek[120];
    quint32 m_dk[120];
};

} // namespace wk
