// The file operations of every class that has them: streamed round trips up to
// a few megabytes, and the rules for missing, existing and shared files.
#include "CipherTestKit.h"

#include "crypto/clsCrypBlowfish.h"
#include "crypto/clsCrypDES.h"
#include "crypto/clsCrypGost.h"
#include "crypto/clsCrypRC4.h"
#include "crypto/clsCrypRijndael.h"
#include "crypto/clsCrypSkipjack.h"
#include "crypto/clsCrypTEA.h"
#include "crypto/clsCrypTwofish.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace wk {
namespace {

using testkit::randomBytes;
using testkit::readFile;
using testkit::writeFile;

using FileOp = std::function<bool(const QString &, const QString &, bool, const QString &)>;

// Runs one set of file tests over eight cipher classes by hiding each class behind plain
// functions. kinds() lists the classes, the fixture makes a new cipher for each test and binds its
// EncryptFile and DecryptFile, and the tests call those on paths in a temporary directory. The
// expected cipher length comes from the same list. The bound functions hold a bare pointer, so the
// object has to outlive their use.
struct FileKind
{
    // Becomes part of the test name, so it must be unique and hold only letters, digits or
    // underscores.
    const char *name;
    std::function<std::shared_ptr<QObject>()> make;
    std::function<FileOp(QObject *)> encrypt;
    std::function<FileOp(QObject *)> decrypt;
    bool emptyFileWorks;
    // The cipher file's length for an input of n bytes.
    std::function<qint64(qint64)> cipherLength;
};

// The template is what remembers the class: the cast from QObject is valid only for an object that
// came from the make function of the same kind.
template <typename C>
FileKind byteCipherKind(const char *name, bool emptyFileWorks, std::function<qint64(qint64)> length)
{
    return {name, [] { return std::make_shared<C>(); },
            [](QObject *o) {
                return FileOp([o](const QString &i, const QString &f, bool w, const QString &k) {
                    return static_cast<C *>(o)->EncryptFile(i, f, w, k);
                });
            },
            [](QObject *o) {
                return FileOp([o](const QString &i, const QString &f, bool w, const QString &k) {
                    return static_cast<C *>(o)->DecryptFile(i, f, w, k);
                });
            },
            emptyFileWorks, std::move(length)};
}

// Rounds header plus data up to whole blocks; the division must come before the multiplication
// because it drops the remainder. With b = 8, n = 5 gives 24 / 8 * 8 = 24 and n = 0 gives 19 / 8 *
// 8 = 16.
qint64 framed(qint64 n, int b)
{
    return (12 + n + b - 1) / b * b;
}

// Rijndael counts each input byte twice and adds four: 14 bytes fill 32 exactly, 15 need 64. RC4
// adds nothing.
std::vector<FileKind> kinds()
{
    return {
        byteCipherKind<clsCrypBlowfish>("Blowfish", false, [](qint64 n) { return framed(n, 8); }),
        byteCipherKind<clsCrypDES>("DES", true, [](qint64 n) { return framed(n, 8); }),
        byteCipherKind<clsCrypGost>("GOST", true, [](qint64 n) { return framed(n, 8); }),
        byteCipherKind<clsCrypRC4>("RC4", true, [](qint64 n) { return n; }),
        byteCipherKind<clsCrypRijndael>("Rijndael", true,
                                        [](qint64 n) { return (2 * n + 4 + 31) / 32 * 32; }),
        byteCipherKind<clsCrypSkipjack>("Skipjack", true, [](qint64 n) { return framed(n, 8); }),
        byteCipherKind<clsCrypTEA>("TEA", true, [](qint64 n) { return framed(n, 8); }),
        byteCipherKind<clsCrypTwofish>("Twofish", true, [](qint64 n) { return framed(n, 16); }),
    };
}

class CipherFile : public ::testing::TestWithParam<FileKind>
{
protected:
    void SetUp() override
    {
        // A failure here makes the test body be skipped, so no test runs with unbound functions.
        ASSERT_TRUE(dir.isValid());
        object = GetParam().make();
        encrypt = GetParam().encrypt(object.get());
        decrypt = GetParam().decrypt(object.get());
    }
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    std::shared_ptr<QObject> object;
    FileOp encrypt;
    FileOp decrypt;
    const QString key = QStringLiteral("chave-ficheiro");
};

INSTANTIATE_TEST_SUITE_P(Classes, CipherFile, ::testing::ValuesIn(kinds()),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_P(CipherFile, RoundTripsFromOneByteToSeveralMegabytes)
{
    // One byte, a chunk's worth exactly and a few megabytes that end mid-chunk.
    for (qint64 n : {qint64(1), qint64(64 * 1024), qint64(3 * 1024 * 1024 + 5)}) {
        const QByteArray plain = randomBytes(n, static_cast<quint32>(n));
        ASSERT_TRUE(writeFile(path("plain"), plain));
        // Overwriting is on because each length reuses the same three file names.
        ASSERT_TRUE(encrypt(path("plain"), path("cipher"), true, key)) << n;
        EXPECT_EQ(QFileInfo(path("cipher")).size(), GetParam().cipherLength(n)) << n;
        ASSERT_TRUE(decrypt(path("cipher"), path("back"), true, key)) << n;
        // Compared as a plain truth value so that a failure does not print megabytes.
        EXPECT_TRUE(readFile(path("back")) == plain) << n;
    }
}

TEST_P(CipherFile, EmptyInputFile)
{
    ASSERT_TRUE(writeFile(path("empty"), QByteArray()));
    // Overwriting can stay off because the directory is new for each test.
    const bool encrypted = encrypt(path("empty"), path("cipher"), false, key);
    EXPECT_EQ(encrypted, GetParam().emptyFileWorks);
    EXPECT_EQ(QFileInfo::exists(path("cipher")), encrypted);
    if (encrypted) {
        EXPECT_EQ(QFileInfo(path("cipher")).size(), GetParam().cipherLength(0));
        ASSERT_TRUE(decrypt(path("cipher"), path("back"), false, key));
        EXPECT_EQ(QFileInfo(path("back")).size(), 0);
    }
}

TEST_P(CipherFile, MissingInputWritesNothing)
{
    // Overwriting is allowed, so the missing input is the only ground for refusal.
    EXPECT_FALSE(encrypt(path("missing"), path("cipher"), true, key));
    EXPECT_FALSE(decrypt(path("missing"), path("cipher"), true, key));
    EXPECT_FALSE(QFileInfo::exists(path("cipher")));
}

TEST_P(CipherFile, ExistingOutputIsKeptUnlessOverwriteIsAsked)
{
    const QByteArray plain = randomBytes(100, 5);
    // The largest result is Rijndael's, (2 * 100 + 4 + 31) / 32 * 32 = 224 bytes, so a tail of the
    // old 5000 bytes left behind would show in the length.
    const QByteArray old = randomBytes(5000, 6); // longer than any result
    ASSERT_TRUE(writeFile(path("plain"), plain));
    ASSERT_TRUE(writeFile(path("out"), old));

    EXPECT_FALSE(encrypt(path("plain"), path("out"), false, key));
    EXPECT_EQ(readFile(path("out")), old);
    EXPECT_EQ(readFile(path("plain")), plain);

    ASSERT_TRUE(encrypt(path("plain"), path("out"), true, key));
    EXPECT_EQ(QFileInfo(path("out")).size(), GetParam().cipherLength(100));
    ASSERT_TRUE(writeFile(path("back"), old));
    ASSERT_TRUE(decrypt(path("out"), path("back"), true, key));
    EXPECT_EQ(readFile(path("back")), plain) << "exactly the result, whatever was there";
}

TEST_P(CipherFile, InputAndOutputMayBeTheSameFile)
{
    // 70000 bytes exceed a 64 KiB chunk, so output written over input that had not yet been read
    // would spoil the rest and fail the comparison.
    const QByteArray plain = randomBytes(70000, 8);
    ASSERT_TRUE(writeFile(path("same"), plain));
    ASSERT_TRUE(encrypt(path("same"), path("same"), true, key));
    EXPECT_EQ(QFileInfo(path("same")).size(), GetParam().cipherLength(plain.size()));
    ASSERT_TRUE(decrypt(path("same"), path("same"), true, key));
    EXPECT_TRUE(readFile(path("same")) == plain);
}

} // namespace
} // namespace wk
