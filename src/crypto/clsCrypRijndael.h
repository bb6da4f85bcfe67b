#pragma once

#include "crypto/RijndaelBlock.h"
#include "crypto/clsCrypBase.h"

#include <QByteArray>

class QIODevice;

namespace wk {

// Rijndael with a 256-bit block and a 256-bit key (14 rounds) - not AES, whose
// block is 128 bits. It offers only the string and file operations and no
// Progress; every call brings its own key.
//
// The key is the first 32 bytes of the UTF-16LE form of the key text (its
// first 16 characters), filled with zero bytes. A text's data are its UTF-16LE
// bytes, framed as their count (32-bit little-endian) followed by the data and
// zero bytes up to a multiple of 32, each 32-byte block enciphered on its own
// (no random words, no chaining): the same text and key always give the same
// cipher text.
class clsCrypRijndael : public clsCrypBase
{
    Q_OBJECT

public:
    explicit clsCrypRijndael(QObject *parent = nullptr);
    ~clsCrypRijndael() override;

    QString EncryptString(const QString &Text, const QString &key = {},
                          bool OutputInHex = false) override;
    // Fails with CipherError::kSubscriptOutOfRange for an empty text or an odd
    // number of hexadecimal digits, and kTypeMismatch for a pair that is not two
    // hexadecimal digits. Cipher text that is not whole blocks, or whose
    // deciphered count is out of range (a wrong key, mostly), gives "".
    QString DecryptString(const QString &Text, const QString &key = {},
                          bool IsTextInHex = false) override;

    // The file's bytes, each taken as its Windows-1252 character, go through
    // the string form; the cipher file is 2 x size + 4 bytes rounded up to a
    // multiple of 32. Deciphering an empty file fails; a file that does not
    // decipher gives an empty output file and true. Both stream in blocks.
    bool EncryptFile(const QString &InFile, const QString &OutFile, bool Overwrite,
                     const QString &key = {});
    bool DecryptFile(const QString &InFile, const QString &OutFile, bool Overwrite,
                     const QString &key = {});

private:
    void setKey(const QString &key);
    QByteArray encryptBuffer(const QByteArray &data) const;
    QByteArray decryptBuffer(QByteArray cipher) const;
    bool encryptStream(QIODevice &in, qint64 size, QIODevice &out);
    bool decryptStream(QIODevice &in, qint64 size, QIODevice &out);

    RijndaelBlock m_block;
};

} // namespace wk
