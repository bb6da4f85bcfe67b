/*
 * Drives the `set-signing-key` administration command inside the test process and checks its exit
 * code, its two outputs and the key file it leaves. Each test starts without a key file, because
 * the fixture clears the stored setting and removes the default file before it runs. A key goes in
 * as text on the command's input and is read back with ChaveAssinatura::CarregaChave, so writing
 * and loading are checked together. Two different keys are used, which lets a test tell a replaced
 * key from a kept one.
 */
#include "AdminRun.h"
#include "certify/ChaveAssinatura.h"
#include "support/ChaveGerada.h"
#include "platform/SettingsStore.h"
#include "support/ChaveTeste.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace wk {
namespace {

using test::ChaveTeste;

// The second key is made on first use and kept, since a fresh key on each call could not be
// compared with the one written earlier.
const test::ChaveGerada &outra()
{
    static const test::ChaveGerada chave(1024);
    return chave;
}

AdminRun setSigningKey(const QByteArray &input, const QStringList &extra = {})
{
    return runAdmin(QStringList{QStringLiteral("set-signing-key")} + extra, QString::fromLatin1(input));
}

mode_t modeOf(const QString &path)
{
    // A failed stat gives 0, so a missing file fails the comparison with 0600. The mask drops the
    // file type and keeps the permission bits.
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// Neither output holds any part of either key, nor its first characters.
void expectNoKeyPart(const AdminRun &run)
{
    // Both keys are checked because a run may have one in the file and the other on its input.
    for (const ChaveRSA *key : {&ChaveTeste::chave(), &outra().partes()}) {
        for (int i = 0; i < ChaveRSA::kPartes; ++i) {
            const QString start = QString::fromLatin1(key->parte(i).left(8));
            EXPECT_FALSE(run.out.contains(start)) << "part " << i << " in the output";
            EXPECT_FALSE(run.err.contains(start)) << "part " << i << " in the error output";
        }
    }
}

void expectKey(const ChaveRSA &expected)
{
    const ChaveRSA read = ChaveAssinatura::CarregaChave();
    for (int i = 0; i < ChaveRSA::kPartes; ++i)
        EXPECT_TRUE(read.parte(i) == expected.parte(i)) << "part " << i; // compared, never printed
}

class AdminSigningKey : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The key file in force is the default one, beside the settings.
        SettingsStore::removeValue(SettingsStore::kProgramArea, ChaveAssinatura::kSeccao, ChaveAssinatura::kNome);
        m_path = QDir(SettingsStore::rootFolder()).filePath(QStringLiteral("assinatura.chave"));
        QFile::remove(m_path);
    }
    void TearDown() override { QFile::remove(m_path); }

    QString m_path;
};

} // namespace

TEST_F(AdminSigningKey, WritesTheEightLinesToAPrivateFile)
{
    QByteArray withCrLf = ChaveTeste::linhas();
    // Trailing blanks, CRLF ends and an extra empty line must not change the key read.
    withCrLf.replace("\n", "  \r\n");
    const AdminRun run = setSigningKey(withCrLf + "\n");
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("Chave de assinatura gravada em %1.\n").arg(m_path));
    EXPECT_TRUE(run.err.isEmpty());
    expectNoKeyPart(run);
    EXPECT_EQ(modeOf(m_path), 0600u);
    expectKey(ChaveTeste::chave());

    // An older file anyone can read is replaced by a private one.
    ASSERT_EQ(::chmod(QFile::encodeName(m_path).constData(), 0644), 0);
    const AdminRun again = setSigningKey(outra().linhas());
    ASSERT_EQ(again.code, 0) << again.err.toStdString();
    expectNoKeyPart(again);
    EXPECT_EQ(modeOf(m_path), 0600u);
    expectKey(outra().partes());
}

TEST_F(AdminSigningKey, RefusesWhatIsNotOneWholeKeyAndWritesNothing)
{
    const QList<QByteArray> good = ChaveTeste::linhas().split('\n');
    QList<QByteArray> mixed = good;
    // This line is good base64 but belongs to the other key, so the check that the parts fit
    // together is what refuses it.
    mixed[ChaveRSA::P] = outra().partes().parte(ChaveRSA::P);
    QList<QByteArray> notBase64 = good;
    notBase64[ChaveRSA::D] = "não;base64";
    struct Row
    {
        const char *name;
        QByteArray input;
        QStringList arguments;
        const char *error;
    };
    const Row rows[] = {
        {"seven lines", good.mid(0, 7).join('\n'), {}, "A chave de assinatura tem de ter 8 linhas e tem 7.\n"},
        {"nine lines", ChaveTeste::linhas() + good.first(), {}, "A chave de assinatura tem de ter 8 linhas e tem 9.\n"},
        {"no input", QByteArray(), {}, "A chave de assinatura tem de ter 8 linhas e tem 0.\n"},
        {"parts of two keys", mixed.join('\n'), {}, "As partes da chave de assinatura não são de uma mesma chave RSA.\n"},
        {"a line not base64", notBase64.join('\n'), {}, "A linha 8 da chave de assinatura não é texto base64.\n"},
        {"the key on the command line", ChaveTeste::linhas(), {QString::fromLatin1(good.first())},
         "Argumento inválido: a chave de assinatura é lida da entrada, em 8 linhas; o único argumento é "
         "--if-missing.\n"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const AdminRun run = setSigningKey(row.input, row.arguments);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.out.isEmpty());
        // Matching the start leaves the command free to write more after the message.
        EXPECT_TRUE(run.err.startsWith(QString::fromUtf8(row.error))) << run.err.toStdString();
        expectNoKeyPart(run);
        EXPECT_FALSE(QFile::exists(m_path));
    }
    // The wildcard and the hidden files also catch a partly written file left under a similar
    // name.
    EXPECT_EQ(QDir(SettingsStore::rootFolder()).entryList({QStringLiteral("*assinatura*")},
                                                          QDir::Files | QDir::Hidden),
              QStringList());
}

TEST_F(AdminSigningKey, IfMissingLeavesAnExistingKeyUnlessItIsRefused)
{
    const AdminRun made = setSigningKey(ChaveTeste::linhas(), {QStringLiteral("--if-missing")});
    ASSERT_EQ(made.code, 0) << made.err.toStdString();
    EXPECT_EQ(made.out, QStringLiteral("Chave de assinatura gravada em %1.\n").arg(m_path));

    // A kept key counts as success: exit code 0, although the key on the input was not stored.
    const AdminRun kept = setSigningKey(outra().linhas(), {QStringLiteral("--if-missing")});
    EXPECT_EQ(kept.code, 0) << kept.err.toStdString();
    EXPECT_EQ(kept.out, QStringLiteral("A chave de assinatura %1 já existe: não foi alterada.\n").arg(m_path));
    expectNoKeyPart(kept);
    expectKey(ChaveTeste::chave());

    // With --if-missing, a file others can read gives code 1, and it keeps its mode and is not
    // replaced.
    ASSERT_EQ(::chmod(QFile::encodeName(m_path).constData(), 0644), 0);
    const AdminRun refused = setSigningKey(outra().linhas(), {QStringLiteral("--if-missing")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("pode ser lida por outros utilizadores"))) << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(m_path));
    expectNoKeyPart(refused);
    EXPECT_EQ(modeOf(m_path), 0644u);
}

} // namespace wk
