/*
 * Checks a lock that admits one running instance, with real processes contending for it. The
 * fixture gives each test a temporary folder, and probe() starts a helper process on that folder
 * whose exit code tells whether it got the lock. Test and helper build the lock from the same
 * program name, so both compete for one file.
 */
#include "platform/ProgramInfo.h"
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

namespace wk {

namespace {

class SingleInstanceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Exit code of the probe process run against the test's lock folder.
    std::optional<int> probe(const QStringList &extra = {})
    {
        QProcess process;
        process.start(QStringLiteral(WK_SINGLE_INSTANCE_PROBE), QStringList{m_dir.path()} + extra);
        // A probe that cannot start, crashes or runs past 30 seconds gives no value, which equals
        // neither 0 nor 1 and so fails every comparison.
        if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
            return std::nullopt;
        return process.exitCode();
    }

    QString lockFile() const { return m_dir.filePath(ProgramInfo::fileName() + QStringLiteral(".lock")); }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(SingleInstanceTest, SecondProcessIsRefusedUntilTheFirstEnds)
{
    EXPECT_EQ(probe(), 0); // nobody holds it; the probe releases it on exit

    {
        SingleInstance first(ProgramInfo::fileName(), m_dir.path());
        EXPECT_FALSE(first.isAcquired());
        ASSERT_TRUE(first.tryAcquire());
        EXPECT_TRUE(first.isAcquired());
        EXPECT_TRUE(first.tryAcquire()); // asking again keeps it
        EXPECT_TRUE(QFile::exists(lockFile()));

        // Must run inside this scope: the destructor of first releases the lock and removes its
        // file.
        EXPECT_EQ(probe(), 1);
    }

    EXPECT_FALSE(QFile::exists(lockFile()));
    EXPECT_EQ(probe(), 0);
}

TEST_F(SingleInstanceTest, LongRunningInstanceKeepsItsLock)
{
    SingleInstance first(ProgramInfo::fileName(), m_dir.path());
    ASSERT_TRUE(first.tryAcquire());

    // As if this instance had been running for a day.
    QFile file(lockFile());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Backdating the file shows that age alone does not make a lock stale while its owner lives.
    ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    file.close();

    EXPECT_EQ(probe(), 1);
}

TEST_F(SingleInstanceTest, LockOfACrashedInstanceIsTakenOver)
{
    // Exit code 0 means the probe had the lock; std::_Exit then skipped the destructor that would
    // have released it.
    ASSERT_EQ(probe({QStringLiteral("--die-holding")}), 0);
    ASSERT_TRUE(QFile::exists(lockFile())); // left behind by the dead process

    SingleInstance next(ProgramInfo::fileName(), m_dir.path());
    EXPECT_TRUE(next.tryAcquire());
}

TEST_F(SingleInstanceTest, OtherProgramNamesDoNotCollide)
{
    SingleInstance navlor(ProgramInfo::fileName(), m_dir.path());
    SingleInstance other(QStringLiteral("WKelmGest"), m_dir.path());
    EXPECT_TRUE(navlor.tryAcquire());
    EXPECT_TRUE(other.tryAcquire());
}

} // namespace wk
