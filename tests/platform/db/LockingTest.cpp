/*
 * Shows that numbers taken under a row lock stay consecutive while several connections compete for
 * them. The fixture makes a one-row lock table and an empty number table, and takeNumber() updates
 * the first before it reads the highest number of the second, all in one transaction. Two tests
 * hold the lock on the fixture's connection while a second connection times out or waits for it;
 * the third lets four threads number at once. Worker threads work on connections of their own and
 * hand their results back through atomics.
 */
#include "support/DbTestEnv.h"

#include "platform/db/Connection.h"

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

namespace wk {
namespace {

// Numbering as the program does it: the update of the one-row LockCli holds
// the lock until the commit, then the highest number plus one is taken.
bool takeNumber(Connection &c, qint64 *number)
{
    // A failed begin leaves nothing to roll back, so it returns at once; after this point the way
    // out is a commit or a rollback.
    if (!c.beginTrans())
        return false;
    // The update has to come before the SELECT: two transactions that both read a maximum of 4
    // first would both insert 5.
    bool ok = c.execute(QStringLiteral("UPDATE LockCli SET Tmp = 1"));
    QVariant next;
    if (ok) {
        // MAX over an empty table is NULL, which COALESCE turns into 0, so the first number is 1.
        next = c.scalar(QStringLiteral("SELECT COALESCE(MAX(Numero), 0) + 1 FROM Numeracao"));
        ok = next.isValid() && c.execute(QStringLiteral("INSERT INTO Numeracao (Numero) VALUES (?)"), {next});
    }
    if (!ok) {
        // Keep the error across the rollback, so that the caller reads why the numbering failed
        // and not what the rollback left behind.
        const ErrorInfo failure = c.lastError();
        c.rollbackTrans();
        c.setError(failure);
        return false;
    }
    *number = next.toLongLong();
    // The number is already written out here, so it counts only when the commit succeeds and this
    // returns true.
    return c.commitTrans();
}

class LockingTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp() only returns from that function, so it has
        // to be checked before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        TableSpec lock{QStringLiteral("LockCli"), {DbTestEnv::column(QStringLiteral("Tmp"), ColumnType::Integer)}, {}};
        TableSpec numbers{QStringLiteral("Numeracao"), {DbTestEnv::column(QStringLiteral("Numero"), ColumnType::BigInt)}, {}};
        createTables({lock, numbers});
        // This row is what the tests lock: an UPDATE that matches no row would hold no row lock in
        // PostgreSQL.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO LockCli (Tmp) VALUES (0)")));
    }

    // Runs `work` on a new connection of its own in another thread.
    template<typename Work>
    std::unique_ptr<QThread> inThread(Work work, int commandTimeout = Connection::kDefaultCommandTimeout)
    {
        // Read on the calling thread and captured by value, so the new thread does not reach into
        // the fixture. What `work` captures by reference must outlive the thread.
        const QString server = this->server(), database = this->database(), login = adminLogin(),
                      password = adminPassword();
        std::unique_ptr<QThread> thread(QThread::create([=] {
            Connection c;
            // If the connection does not open, `work` is not run and nothing is reported here; the
            // test has to notice it by its results.
            if (c.open(server, database, login, password, QString(), commandTimeout))
                work(c);
        }));
        thread->start();
        return thread;
    }

    // Whether some session of this database waits for a lock. PostgreSQL
    // shows it; SQLite waits inside the client and shows nothing.
    bool someoneWaits()
    {
        if (!isPostgres())
            return true;
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity"
                                          " WHERE datname = current_database() AND wait_event_type = 'Lock'"))
                   .toLongLong()
            > 0;
    }
};

TEST_P(LockingTest, WaiterTimesOutWhileTheLockIsHeld)
{
    ASSERT_TRUE(db().beginTrans());
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE LockCli SET Tmp = 1")));

    Connection other;
    ASSERT_TRUE(openConnection(other, 1));
    // Either statement may be the one that runs into the lock, so both count as the refused
    // attempt.
    const bool got = other.beginTrans() && other.execute(QStringLiteral("UPDATE LockCli SET Tmp = 2"));
    EXPECT_FALSE(got);
    EXPECT_EQ(other.lastError().number(), ErrorInfo::kProviderTimeout) << other.lastError().description().toStdString();
    // The begin itself may have failed, and then there is no transaction to roll back.
    if (other.inTransaction())
        other.rollbackTrans();

    // With the lock released, the connection that timed out must be usable again. The first
    // transaction inserted no number, so the other one gets 1.
    ASSERT_TRUE(db().commitTrans());
    qint64 number = 0;
    ASSERT_TRUE(takeNumber(other, &number)) << other.lastError().description().toStdString();
    EXPECT_EQ(number, 1);
}

TEST_P(LockingTest, SecondWaitsForTheFirstAndNumbersAfterIt)
{
    ASSERT_TRUE(db().beginTrans());
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE LockCli SET Tmp = 1")));
    // The steps of takeNumber() done by hand, so that the transaction stays open with number 1
    // inserted but not committed.
    const qint64 first = db().scalar(QStringLiteral("SELECT COALESCE(MAX(Numero), 0) + 1 FROM Numeracao")).toLongLong();
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Numeracao (Numero) VALUES (?)"), {first}));

    QSemaphore starting;
    std::atomic<bool> done{false};
    std::atomic<qint64> second{0};
    auto thread = inThread([&](Connection &c) {
        starting.release();
        qint64 n = 0;
        if (takeNumber(c, &n))
            second = n;
        done = true;
    });
    // Wait until the thread has its connection, so that the time limit below covers the wait for
    // the lock and not the opening.
    starting.acquire();
    ASSERT_TRUE(QTest::qWaitFor([&] { return someoneWaits(); }, 10000));
    EXPECT_FALSE(done); // still held back by the first transaction
    ASSERT_TRUE(db().commitTrans());
    // The thread must have ended before `second` is read. It took its maximum after the commit,
    // saw 1 and so inserted 2.
    ASSERT_TRUE(thread->wait(30000));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second.load(), 2);
}

TEST_P(LockingTest, ConcurrentNumberingGivesConsecutiveNumbers)
{
    constexpr int kWorkers = 4;
    constexpr int kEach = 10;
    std::atomic<int> failures{0};
    std::vector<std::unique_ptr<QThread>> threads;
    for (int w = 0; w < kWorkers; ++w) {
        threads.push_back(inThread([&](Connection &c) {
            for (int i = 0; i < kEach; ++i) {
                qint64 n = 0;
                if (!takeNumber(c, &n))
                    ++failures;
            }
        }));
    }
    for (auto &t : threads)
        ASSERT_TRUE(t->wait(60000));
    EXPECT_EQ(failures.load(), 0);
    // Three checks together prove the numbers 1 to 40: forty rows, forty different values and a
    // highest of 40, with 1 as the lowest that can be taken. The row count also catches a worker
    // whose connection did not open, as that one adds nothing to `failures`.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Numeracao")).toLongLong(), kWorkers * kEach);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(DISTINCT Numero) FROM Numeracao")).toLongLong(), kWorkers * kEach);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT MAX(Numero) FROM Numeracao")).toLongLong(), kWorkers * kEach);
}

WK_DB_ENGINES(LockingTest);

} // namespace
} // namespace wk
