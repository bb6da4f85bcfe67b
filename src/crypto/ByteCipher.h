#pragma once

#include "crypto/clsCrypBase.h"

#include <QByteArray>

class QIODevice;

namespace wk {

// A cipher class with the whole common interface: the write-only key, byte
// arrays worked in place, texts through the Windows-1252 code page (optionally
// as hexadecimal text) and whole files. The file operations stream the input
// in blocks and never hold a whole file in memory; they report every failure
// as false and leave an existing output file untouched unless they succeed.
class ByteCipher : public clsCrypBase
{
    Q_OBJECT

public:
    explicit ByteCipher(QObject *parent = nullptr);
    ~ByteCipher() override;

    // Applies a key text. By default the same text as the one last applied
    // does nothing; the classes say where they differ.
    virtual void Key(const QString &New_Value);

    // Enciphers or deciphers `byteArray` in place; a non-empty `key` is applied
    // first through Key, an empty one keeps the key in force.
    virtual void EncryptByte(QByteArray &byteArray, const QString &key = {}) = 0;
    virtual void DecryptByte(QByteArray &byteArray, const QString &key = {}) = 0;

    QString EncryptString(const QString &Text, const QString &key = {},
                          bool OutputInHex = false) override;
    QString DecryptString(const QString &Text, const QString &key = {},
                          bool IsTextInHex = false) override;

    // Enciphers (deciphers) `InFile` into `OutFile`: false when `InFile` is
    // missing, when `OutFile` exists and `Overwrite` is false, or on any
    // failure; true when `OutFile` holds exactly the result.
    bool EncryptFile(const QString &InFile, const QString &OutFile, bool Overwrite,
                     const QString &key = {});
    bool DecryptFile(const QString &InFile, const QString &OutFile, bool Overwrite,
                     const QString &key = {});

protected:
    static constexpr qint64 kChunk = 64 * 1024; // a multiple of every block size

    // Builds the key state from the key text's Windows-1252 bytes.
    virtual void applyKey(const QByteArray &keyBytes) = 0;
    // The stream forms of EncryptByte and DecryptByte over `size` input bytes.
    virtual bool encryptStream(QIODevice &in, qint64 size, QIODevice &out) = 0;
    virtual bool decryptStream(QIODevice &in, qint64 size, QIODevice &out) = 0;
    // Classes whose DecryptString gives an empty text at once for an empty
    // text, before any key is applied.
    virtual bool decryptsEmptyTextAtOnce() const { return false; }

    void useKeyArgument(const QString &key);
    const QString &keyText() const { return m_keyText; }
    void setKeyText(const QString &text) { m_keyText = text; }

private:
    bool runFile(const QString &inFile, const QString &outFile, bool overwrite,
                 const QString &key, bool encrypt);

    QString m_keyText;
};

} // namespace wk
