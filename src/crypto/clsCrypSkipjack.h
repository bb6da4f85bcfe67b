#pragma once

#include "crypto/FramedBlockCipher.h"

#include <array>

namespace wk {

// Skipjack as published by NIST (version 2.0, 1998) in the shared framed
// buffer with 8-byte blocks. Step k of the 32 uses key bytes 4k to 4k+3 of
// 128 key bytes, which are the key text's bytes repeated: a 10-character key
// text is the published 80-bit key, and only the first 128 bytes count. An
// empty key text, like the one last set, changes nothing; before any key the
// key bytes are zero.
class clsCrypSkipjack : public FramedBlockCipher
{
    Q_OBJECT

public:
    explicit clsCrypSkipjack(QObject *parent = nullptr);
    ~clsCrypSkipjack() override;

    void Key(const QString &New_Value) override;

    int blockSize() const override { return 8; }
    void EncryptBlock(quint8 *block) override;
    void DecryptBlock(quint8 *block) override;

protected:
    void applyKey(const QByteArray &keyBytes) override;

private:
    quint16 g(int step, quint16 w) const;
    quint16 gInverse(int step, quint16 w) const;

    std::array<quint8, 128> m_key{};
};

} // namespace wk
