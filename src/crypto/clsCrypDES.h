#pragma once

#include "crypto/FramedBlockCipher.h"

#include <array>

namespace wk {

// DES as FIPS 46-3 defines it, in the shared framed buffer with 8-byte
// blocks. The key is the first eight bytes of the key text, filled up with
// zero bytes; the lowest bit of each byte (the parity bit) plays no part. A
// new instance, and the empty key text, use the key of eight zero bytes.
class clsCrypDES : public FramedBlockCipher
{
    Q_OBJECT

public:
    explicit clsCrypDES(QObject *parent = nullptr);
    ~clsCrypDES() override;

    int blockSize() const override { return 8; }
    void EncryptBlock(quint8 *block) override;
    void DecryptBlock(quint8 *block) override;

protected:
    void applyKey(const QByteArray &keyBytes) override;

private:
    void crypt(quint8 *block, bool decrypt) const;

    // Per round, the 48 subkey bits as eight 6-bit groups, one per S-box.
    std::array<std::array<quint8, 8>, 16> m_subkeys{};
};

} // namespace wk
