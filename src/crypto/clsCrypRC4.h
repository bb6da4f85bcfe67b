#pragma once

#include "crypto/ByteCipher.h"

#include <array>

namespace wk {

class CipherProgress;

// RC4 with the published key schedule and output generator, the key bytes
// being the key text's (only the first 256 count). No header, padding or
// chaining: the output has the length of the input, deciphering is the same
// operation as enciphering, and every call starts the keystream afresh.
//
// Setting an empty key text over a non-empty one fails with
// CipherError::kDivisionByZero; until a key is set again, as on a new
// instance, the permutation is the identity.
class clsCrypRC4 : public ByteCipher
{
    Q_OBJECT

public:
    explicit clsCrypRC4(QObject *parent = nullptr);
    ~clsCrypRC4() override;

    void Key(const QString &New_Value) override;
    void EncryptByte(QByteArray &byteArray, const QString &key = {}) override;
    void DecryptByte(QByteArray &byteArray, const QString &key = {}) override;

protected:
    void applyKey(const QByteArray &keyBytes) override;
    bool decryptsEmptyTextAtOnce() const override { return true; }
    bool encryptStream(QIODevice &in, qint64 size, QIODevice &out) override;
    bool decryptStream(QIODevice &in, qint64 size, QIODevice &out) override;

private:
    struct Stream
    {
        std::array<quint8, 256> t;
        quint8 i = 0;
        quint8 j = 0;
    };

    Stream startStream() const;
    // XORs `length` bytes with the keystream; `offset` counts from the start
    // of the whole array or file, for Progress.
    void crypt(Stream &stream, quint8 *data, qint64 length, qint64 offset, CipherProgress &progress);
    void resetPermutation();

    std::array<quint8, 256> m_s{};
};

} // namespace wk
