/*
 * Enciphers and deciphers 8-byte blocks in place with the four key words that applyKey leaves in
 * m_k. The block methods only read m_k, so one key serves any number of blocks. DecryptBlock runs
 * the rounds of EncryptBlock backwards, and both rely on unsigned arithmetic wrapping at 2^32.
 */
#include "crypto/clsCrypTEA.h"

#include "platform/Ansi.h"

#include <QtEndian>

namespace wk {

namespace {

constexpr quint32 kDelta = 0x9E3779B9u;

} // namespace

clsCrypTEA::clsCrypTEA(QObject *parent)
    : FramedBlockCipher(QStringLiteral("Incorrect size descriptor in TEA decryption"), parent)
{
}

clsCrypTEA::~clsCrypTEA() = default;

void clsCrypTEA::Key(const QString &New_Value)
{
    applyKey(Ansi::fromUnicode(New_Value));
}

void clsCrypTEA::applyKey(const QByteArray &keyBytes)
{
    quint8 bytes[16] = {};
    for (qsizetype i = 0; i < qMin<qsizetype>(16, keyBytes.size()); ++i)
        bytes[i] = static_cast<quint8>(keyBytes.at(i));
    for (int j = 0; j < 4; ++j)
        m_k[j] = qFromBigEndian<quint32>(bytes + 4 * j);
}

void clsCrypTEA::EncryptBlock(quint8 *block)
{
    quint32 y = qFromBigEndian<quint32>(block);
    quint32 z = qFromBigEndian<quint32>(block + 4);
    quint32 sum = 0;
    for (int n = 0; n < 32; ++n) {
        sum += kDelta;
        y += ((z << 4) + m_k[0]) ^ (z + sum) ^ ((z >> 5) + m_k[1]);
        // Mixes in the y changed just above, which is why deciphering has to undo z before y.
        z += ((y << 4) + m_k[2]) ^ (y + sum) ^ ((y >> 5) + m_k[3]);
    }
    qToBigEndian(y, block);
    qToBigEndian(z, block + 4);
}

void clsCrypTEA::DecryptBlock(quint8 *block)
{
    quint32 y = qFromBigEndian<quint32>(block);
    quint32 z = qFromBigEndian<quint32>(block + 4);
    // The sum after 32 additions of kDelta: 0x9E3779B9 * 32 = 0x13C6EF3720, cut to 32 bits.
    quint32 sum = 0xC6EF3720u;
    for (int n = 0; n < 32; ++n) {
        z -= ((y << 4) + m_k[2]) ^ (y + sum) ^ ((y >> 5) + m_k[3]);
        y -= ((z << 4) + m_k[0]) ^ (z + sum) ^ ((z >> 5) + m_k[1]);
        sum -= kDelta;
    }
    qToBigEndian(y, block);
    qToBigEndian(z, block + 4);
}

} // namespace wk
