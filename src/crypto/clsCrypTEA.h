#pragma once

#include "crypto/FramedBlockCipher.h"

#include <array>

namespace wk {

// TEA, the Tiny Encryption Algorithm of Wheeler and Needham, unchanged, in the
// shared framed buffer with 8-byte blocks (two words, high byte first). The
// key words are the first 16 bytes of the key text, filled with zero bytes,
// each word high byte first. Key builds them anew on every call, without
// comparing texts; the empty text gives the all-zero key of a new instance.
class clsCrypTEA : public FramedBlockCipher
{
    Q_OBJECT

public:
    explicit clsCrypTEA(QObject *parent = nullptr);
    ~clsCrypTEA() override;

    void Key(const QString &New_Value) override;

    int blockSize() const override { return 8; }
    void EncryptBlock(quint8 *block) override;
    void DecryptBlock(quint8 *block) override;

protected:
    void applyKey(const QByteArray &keyBytes) override;

private:
    std::array<quint32, 4> m_k{};
};

} // namespace wk
