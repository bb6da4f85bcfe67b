#pragma once

#include "crypto/BlowfishCore.h"
#include "crypto/FramedBlockCipher.h"

namespace wk {

// The stored-password cipher: the program's Blowfish (BlowfishCore) in the
// shared framed buffer with 8-byte blocks, each block's halves read high byte
// first. Its upper-case hexadecimal text is the stored form of the SQL
// passwords of the server list and of the contents queued for the
// data-exchange service, read by the family's other programs: 32 digits for
// up to 4 bytes and 16 more for every further 8 bytes or part of them.
//
// Deciphering never fails: a text that does not check out (a wrong key, a
// damaged text) comes back deciphered as far as whole blocks go, header and
// padding included. The file operations refuse an empty input file.
class clsCrypBlowfish : public FramedBlockCipher
{
    Q_OBJECT

public:
    explicit clsCrypBlowfish(QObject *parent = nullptr);
    ~clsCrypBlowfish() override;

    // An empty text, or the text last applied, changes nothing. Another text
    // rebuilds the tables from the initial ones, so the result depends on the
    // key text alone.
    void Key(const QString &New_Value) override;

    int blockSize() const override { return 8; }
    void EncryptBlock(quint8 *block) override;
    void DecryptBlock(quint8 *block) override;

    const BlowfishCore &core() const { return m_core; }

protected:
    void applyKey(const QByteArray &keyBytes) override;
    bool lenientFrame() const override { return true; }
    bool encryptStream(QIODevice &in, qint64 size, QIODevice &out) override;
    bool decryptStream(QIODevice &in, qint64 size, QIODevice &out) override;

private:
    BlowfishCore m_core;
};

} // namespace wk
