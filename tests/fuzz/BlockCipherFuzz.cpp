// The deciphering of the block-cipher classes: the framed ones (Blowfish,
// DES, GOST, Skipjack, TEA, Twofish) over byte arrays, texts and files,
// Rijndael over texts and files, Serpent over texts. The first byte chooses
// the class, the form and the key; the rest is the cipher text.
//
// Besides not crashing: a framed class fails only with its size error; what
// it accepts is the count the frame holds and enciphers back to the same
// length; a file gives exactly what the byte array gives, or fails, leaving
// an output file that was there as it was and nothing else behind. The last
// form takes the rest as the plain text instead, which must come back as
// itself.
#include "FuzzCheck.h"

#include "crypto/CipherError.h"
#include "crypto/clsCrypBlowfish.h"
#include "crypto/clsCrypDES.h"
#include "crypto/clsCrypGost.h"
#include "crypto/clsCrypRijndael.h"
#include "crypto/clsCrypSerpent.h"
#include "crypto/clsCrypSkipjack.h"
#include "crypto/clsCrypTEA.h"
#include "crypto/clsCrypTwofish.h"
#include "crypto/HexText.h"
#include "platform/Ansi.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <optional>

using namespace wk;

namespace {

enum Form { kBytes, kHexText, kText, kFile, kPlain, kForms };

const QString &key(int i)
{
    // The seeds' key, another, one long enough for Twofish's largest key, and
    // none (the new instance's own state).
    static const QString keys[] = {QStringLiteral("chave"), QStringLiteral("errada"),
                                   QStringLiteral("uma chave comprida de mais de trinta e dois caracteres"),
                                   QString()};
    return keys[i % 4];
}

std::unique_ptr<FramedBlockCipher> framed(int kind)
{
    switch (kind) {
    case 0: return std::make_unique<clsCrypBlowfish>();
    case 1: return std::make_unique<clsCrypDES>();
    case 2: return std::make_unique<clsCrypGost>();
    case 3: return std::make_unique<clsCrypSkipjack>();
    case 4: return std::make_unique<clsCrypTEA>();
    case 5: return std::make_unique<clsCrypTwofish>();
    default: return nullptr;
    }
}
constexpr int kKinds = 8; // the six framed classes, Rijndael, Serpent

QDir &folder()
{
    static QTemporaryDir dir;
    static QDir d(dir.path());
    return d;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

bool writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The folder holds exactly these names (no temporary file left behind).
bool holdsOnly(const QStringList &names)
{
    QStringList wanted = names;
    wanted.sort();
    return folder().entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name) == wanted;
}

// Runs a file operation from `in` to "out", half of the time over an
// existing "out": the output's bytes, or none when it failed, in which case
// an existing "out" must be as it was and no other file may be left.
template<typename Run>
std::optional<QByteArray> overFile(const QByteArray &in, bool existing, Run run)
{
    const QString inPath = folder().filePath(QStringLiteral("in"));
    const QString outPath = folder().filePath(QStringLiteral("out"));
    QFile::remove(outPath);
    WK_FUZZ_CHECK(writeAll(inPath, in));
    static const QByteArray kOld("the output file that was there");
    if (existing)
        WK_FUZZ_CHECK(writeAll(outPath, kOld));
    const bool done = run(inPath, outPath, existing);
    std::optional<QByteArray> result;
    if (done)
        result = readAll(outPath);
    else if (existing)
        WK_FUZZ_CHECK(readAll(outPath) == kOld);
    WK_FUZZ_CHECK(holdsOnly(done || existing ? QStringList{QStringLiteral("in"), QStringLiteral("out")}
                                             : QStringList{QStringLiteral("in")}));
    QFile::remove(outPath);
    return result;
}

// DecryptByte's answer, or none when it fails (only ever with the size error,
// and only in a class that has one).
std::optional<QByteArray> decryptBytes(int kind, QByteArray bytes, const QString &k)
{
    try {
        framed(kind)->DecryptByte(bytes, k);
    } catch (const CipherError &e) {
        WK_FUZZ_CHECK(kind != 0 && e.number() == CipherError::kSizeDescriptor);
        return std::nullopt;
    }
    return bytes;
}

void cipherTextIntoFramed(int kind, Form form, const QString &k, const QByteArray &input, bool existing)
{
    const auto probe = framed(kind);
    const bool keyed = kind != 5 || !k.isEmpty(); // Twofish deciphers nothing without a key

    if (form == kHexText || form == kText) {
        const QString text = form == kHexText ? fuzz::text(reinterpret_cast<const std::uint8_t *>(input.constData()),
                                                           static_cast<std::size_t>(input.size()))
                                              : Ansi::toUnicode(input);
        QString plain;
        try {
            plain = framed(kind)->DecryptString(text, k, form == kHexText);
        } catch (const CipherError &e) {
            WK_FUZZ_CHECK(kind != 0 && e.number() == CipherError::kSizeDescriptor);
            return;
        }
        if (keyed && !plain.isEmpty()) {
            const QString again = framed(kind)->EncryptString(plain, k, form == kHexText);
            WK_FUZZ_CHECK(framed(kind)->DecryptString(again, k, form == kHexText) == plain);
        }
        return;
    }

    const std::optional<QByteArray> plain = decryptBytes(kind, input, k);
    const qsizetype length = input.size();
    if (plain && keyed && kind != 0 && length >= 12) {
        // Accepted: the count of a frame of this very length.
        WK_FUZZ_CHECK(probe->framedLength(plain->size()) == length);
        QByteArray again = *plain;
        framed(kind)->EncryptByte(again, k);
        WK_FUZZ_CHECK(again.size() == length);
        WK_FUZZ_CHECK(decryptBytes(kind, again, k) == plain);
    }
    if (plain && (!keyed || length < 12))
        WK_FUZZ_CHECK(plain->size() == length);

    if (form == kFile) {
        const auto file = overFile(input, existing, [&](const QString &in, const QString &out, bool overwrite) {
            return framed(kind)->DecryptFile(in, out, overwrite, k);
        });
        if (kind == 0 && length == 0)
            WK_FUZZ_CHECK(!file); // Blowfish refuses an empty file
        else
            WK_FUZZ_CHECK(file == plain);
    }
}

void plainIntoFramed(int kind, const QString &k, const QByteArray &plain, bool existing)
{
    if (kind == 5 && k.isEmpty())
        return; // Twofish enciphers nothing without a key
    QByteArray bytes = plain;
    framed(kind)->EncryptByte(bytes, k);
    WK_FUZZ_CHECK(bytes.size() == framed(kind)->framedLength(plain.size()));
    WK_FUZZ_CHECK(decryptBytes(kind, bytes, k) == plain);

    const auto cipher = overFile(plain, existing, [&](const QString &in, const QString &out, bool overwrite) {
        return framed(kind)->EncryptFile(in, out, overwrite, k);
    });
    if (kind == 0 && plain.isEmpty()) {
        WK_FUZZ_CHECK(!cipher);
        return;
    }
    WK_FUZZ_CHECK(cipher && cipher->size() == bytes.size());
    WK_FUZZ_CHECK(decryptBytes(kind, *cipher, k) == plain);
    const auto back = overFile(*cipher, existing, [&](const QString &in, const QString &out, bool overwrite) {
        return framed(kind)->DecryptFile(in, out, overwrite, k);
    });
    WK_FUZZ_CHECK(back == plain);
}

void rijndael(Form form, const QString &k, const QByteArray &input, bool existing)
{
    clsCrypRijndael cipher;
    if (form == kPlain) {
        const QString text = Ansi::toUnicode(input);
        const QString hex = cipher.EncryptString(text, k, true);
        WK_FUZZ_CHECK(cipher.DecryptString(hex, k, true) == text);
        const auto encrypted = overFile(input, existing, [&](const QString &in, const QString &out, bool overwrite) {
            return cipher.EncryptFile(in, out, overwrite, k);
        });
        WK_FUZZ_CHECK(encrypted && HexText::fromBytes(*encrypted) == hex);
        if (input.isEmpty())
            return; // an empty text's cipher holds no character to give back
        const auto back = overFile(*encrypted, existing, [&](const QString &in, const QString &out, bool overwrite) {
            return cipher.DecryptFile(in, out, overwrite, k);
        });
        WK_FUZZ_CHECK(back == input);
        return;
    }

    const QString text = form == kHexText ? fuzz::text(reinterpret_cast<const std::uint8_t *>(input.constData()),
                                                       static_cast<std::size_t>(input.size()))
                                          : Ansi::toUnicode(input);
    std::optional<QString> plain;
    try {
        plain = cipher.DecryptString(text, k, form == kHexText);
    } catch (const CipherError &e) {
        WK_FUZZ_CHECK(e.number() == CipherError::kSubscriptOutOfRange || e.number() == CipherError::kTypeMismatch);
    }
    if (plain && !plain->isEmpty())
        WK_FUZZ_CHECK(cipher.DecryptString(cipher.EncryptString(*plain, k, true), k, true) == *plain);

    if (form == kFile || form == kBytes) {
        // A file's bytes go through the text form, one Windows-1252
        // character each.
        const auto file = overFile(input, existing, [&](const QString &in, const QString &out, bool overwrite) {
            return cipher.DecryptFile(in, out, overwrite, k);
        });
        if (input.isEmpty())
            WK_FUZZ_CHECK(!file);
        else
            WK_FUZZ_CHECK(plain && file == Ansi::fromUnicode(*plain));
    }
}

void serpent(Form form, const QString &k, const QByteArray &input)
{
    clsCrypSerpent cipher;
    if (form == kPlain) {
        // The padding comes back as characters of code 0.
        const QString text = Ansi::toUnicode(input);
        const QString back = cipher.DecryptString(cipher.EncryptString(text, k, true), k, true);
        WK_FUZZ_CHECK(back.left(text.size()) == text);
        WK_FUZZ_CHECK(back.size() == (text.isEmpty() ? 16 : (text.size() + 15) / 16 * 16));
        return;
    }
    const bool hex = form == kHexText;
    const QString text = hex ? fuzz::text(reinterpret_cast<const std::uint8_t *>(input.constData()),
                                          static_cast<std::size_t>(input.size()))
                             : Ansi::toUnicode(input);
    const QString plain = cipher.DecryptString(text, k, hex);
    WK_FUZZ_CHECK(plain.size() == (hex ? HexText::toBytes(text).size() : input.size()));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    folder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0 || size > 16384)
        return 0;
    const int kind = data[0] % kKinds;
    const auto form = static_cast<Form>(data[0] / kKinds % kForms);
    const QString &k = key(data[0] / (kKinds * kForms));
    const bool existing = (data[0] & 0x80) != 0;
    const QByteArray input = fuzz::bytes(data + 1, size - 1);

    if (kind == 6)
        rijndael(form, k, input, existing);
    else if (kind == 7)
        serpent(form, k, input);
    else if (form == kPlain)
        plainIntoFramed(kind, k, input, existing);
    else
        cipherTextIntoFramed(kind, form, k, input, existing);
    return 0;
}
