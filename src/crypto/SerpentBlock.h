#pragma once

#include <QtGlobal>

namespace wk {

// The Serpent block cipher (128-bit block, 32 rounds) with a 256-bit key, in
// the bitslice form of its published description, in the byte layout of the
// program's Serpent class: block bytes 4g to 4g+3, read low byte first, are
// the word X(3-g), and key bytes 4g to 4g+3 the key word k(7-g). Against the
// NESSIE test-vector convention the 4-byte groups of key, block and result
// stand in reverse order. The published padding of short keys is never
// applied: the key is always 32 bytes.
class SerpentBlock
{
public:
    SerpentBlock();

    void setKey(const quint8 *key32);
    void encrypt(const quint8 *in16, quint8 *out16) const;
    void decrypt(const quint8 *in16, quint8 *out16) const;

private:
    quint32 m_subkeys[33][4];
};

} // namespace wk
