/*
 * Fits the Blowfish core to the shared framed buffer by converting each 8-byte block to the two
 * 32-bit halves the core works on, and back.
 */
#include "crypto/clsCrypBlowfish.h"

#include <QtEndian>

namespace wk {

clsCrypBlowfish::clsCrypBlowfish(QObject *parent)
    : FramedBlockCipher(QString(), parent)
{
}

clsCrypBlowfish::~clsCrypBlowfish() = default;

void clsCrypBlowfish::Key(const QString &New_Value)
{
    // Returning before the base method runs keeps the key already in force.
    if (New_Value.isEmpty())
        return;
    FramedBlockCipher::Key(New_Value);
}

void clsCrypBlowfish::applyKey(const QByteArray &keyBytes)
{
    // Blowfish's key schedule changes its tables in place, so without the reset the previous key
    // would still show in the new one.
    m_core.reset();
    m_core.setKey(keyBytes);
}

void clsCrypBlowfish::EncryptBlock(quint8 *block)
{
    quint32 left = qFromBigEndian<quint32>(block);
    quint32 right = qFromBigEndian<quint32>(block + 4);
    m_core.encrypt(left, right);
    qToBigEndian(left, block);
    qToBigEndian(right, block + 4);
}

void clsCrypBlowfish::DecryptBlock(quint8 *block)
{
    quint32 left = qFromBigEndian<quint32>(block);
    quint32 right = qFromBigEndian<quint32>(block + 4);
    m_core.decrypt(left, right);
    qToBigEndian(left, block);
    qToBigEndian(right, block + 4);
}

bool clsCrypBlowfish::encryptStream(QIODevice &in, qint64 size, QIODevice &out)
{
    // An empty input ends with false before the base code runs.
    return size > 0 && FramedBlockCipher::encryptStream(in, size, out);
}

bool clsCrypBlowfish::decryptStream(QIODevice &in, qint64 size, QIODevice &out)
{
    return size > 0 && FramedBlockCipher::decryptStream(in, size, out);
}

} // namespace wk
