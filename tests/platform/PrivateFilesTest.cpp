/*
 * Checks that the temporary folder is the user's own, named with the effective user id, open to
 * nobody else, and refused with an empty path when something else sits in its place. Before a test
 * the fixture points TMPDIR at a fresh folder, so expectedPath() and the code under test look in
 * the same spot.
 */
#include "platform/PrivateFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace wk {

namespace {

mode_t modeOf(const QString &path)
{
    struct stat info {};
    // lstat does not follow a link, so a link would show its own mode. A failure gives 0, which
    // cannot pass for 0700.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode & 07777;
}

// The temporary folder is made under $TMPDIR, which each test points at a
// folder of its own.
class PrivateTemporaryFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_system.isValid());
        m_previous = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_system.path()));
    }
    void TearDown() override { qputenv("TMPDIR", m_previous); }

    QString expectedPath() const
    {
        return QDir(m_system.path()).filePath(QStringLiteral("WKelmNavlor-") + QString::number(::geteuid()));
    }

    QTemporaryDir m_system;
    QByteArray m_previous;
};

TEST_F(PrivateTemporaryFolderTest, IsTheUsersOwnFolderMadePrivate)
{
    const QString folder = PrivateFiles::temporaryFolder();
    EXPECT_EQ(folder, expectedPath());
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(PrivateFiles::temporaryFolder(), folder) << "the same folder the second time";
}

TEST_F(PrivateTemporaryFolderTest, AnOlderWiderFolderIsNarrowed)
{
    ASSERT_TRUE(QDir().mkpath(expectedPath()));
    // Set with chmod because the umask limits the mode mkpath gives but has no effect on chmod.
    ASSERT_EQ(::chmod(QFile::encodeName(expectedPath()).constData(), 0777), 0);
    EXPECT_EQ(PrivateFiles::temporaryFolder(), expectedPath());
    EXPECT_EQ(modeOf(expectedPath()), 0700u);
}

TEST_F(PrivateTemporaryFolderTest, ALinkOrAFileInItsPlaceIsRefused)
{
    QTemporaryDir elsewhere;
    // The link leads to a real folder, so a check that followed it would accept it.
    ASSERT_TRUE(QFile::link(elsewhere.path(), expectedPath()));
    EXPECT_TRUE(PrivateFiles::temporaryFolder().isEmpty());
    ASSERT_TRUE(QFile::remove(expectedPath()));

    QFile plain(expectedPath());
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_TRUE(PrivateFiles::temporaryFolder().isEmpty());
}

} // namespace

} // namespace wk
