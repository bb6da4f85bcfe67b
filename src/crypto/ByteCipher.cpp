/*
 * Builds text and file encryption on top of byte and stream operations. Strings become ANSI bytes,
 * are processed in place and are converted back, with hexadecimal as an option on the encrypted
 * side. Both file methods share runFile, which differs only in the stream call it makes.
 */
#include "crypto/ByteCipher.h"

#include "crypto/CipherError.h"
#include "crypto/CipherFile.h"
#include "crypto/HexText.h"
#include "platform/Ansi.h"

namespace wk {

ByteCipher::ByteCipher(QObject *parent)
    : clsCrypBase(parent)
{
}

ByteCipher::~ByteCipher() = default;

void ByteCipher::Key(const QString &New_Value)
{
    if (New_Value == m_keyText)
        return;
    applyKey(Ansi::fromUnicode(New_Value));
    // Stored only after applyKey has returned, so a key that throws is not remembered as the
    // current one.
    m_keyText = New_Value;
}

// An empty argument keeps the key set earlier.
void ByteCipher::useKeyArgument(const QString &key)
{
    if (!key.isEmpty())
        Key(key);
}

QString ByteCipher::EncryptString(const QString &Text, const QString &key, bool OutputInHex)
{
    QByteArray bytes = Ansi::fromUnicode(Text);
    EncryptByte(bytes, key);
    return OutputInHex ? HexText::fromBytes(bytes) : Ansi::toUnicode(bytes);
}

QString ByteCipher::DecryptString(const QString &Text, const QString &key, bool IsTextInHex)
{
    if (Text.isEmpty() && decryptsEmptyTextAtOnce())
        return {};
    QByteArray bytes = IsTextInHex ? HexText::toBytes(Text) : Ansi::fromUnicode(Text);
    DecryptByte(bytes, key);
    return Ansi::toUnicode(bytes);
}

bool ByteCipher::EncryptFile(const QString &InFile, const QString &OutFile, bool Overwrite,
                             const QString &key)
{
    return runFile(InFile, OutFile, Overwrite, key, true);
}

bool ByteCipher::DecryptFile(const QString &InFile, const QString &OutFile, bool Overwrite,
                             const QString &key)
{
    return runFile(InFile, OutFile, Overwrite, key, false);
}

bool ByteCipher::runFile(const QString &inFile, const QString &outFile, bool overwrite,
                         const QString &key, bool encrypt)
{
    CipherFile file;
    if (!file.open(inFile, outFile, overwrite))
        return false;
    try {
        // Runs after the files are open, so a failed open leaves the key unchanged.
        useKeyArgument(key);
        const bool done = encrypt
            ? encryptStream(file.input(), file.inputSize(), file.output())
            : decryptStream(file.input(), file.inputSize(), file.output());
        if (!done)
            return false;
    } catch (const CipherError &) {
        return false;
    }
    // Reached only when the stream call reported success; a false result or a CipherError returns
    // earlier, without a commit.
    return file.commit();
}

} // namespace wk
