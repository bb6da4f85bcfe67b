// The server catalogue's company-database utilities (detach, reattach,
// import, statistics), on both engines.
#include "platform/db/ServerCatalog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "support/DbTestEnv.h"

namespace wk {

namespace {

// The bound of 36 has to match the alphabet, 26 letters plus 10 digits: `bounded(36)` yields 0 to
// 35, so the terminating null at index 36 is never picked. Two calls can return the same code, and
// newName() is what catches that.
QString randomCode()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString code;
    for (int i = 0; i < 4; ++i)
        code += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(36)]);
    return code;
}

// The server of the row (a temporary embedded server, or the PostgreSQL test
// cluster), its catalogue open with the administering login. The program's
// data folder (where PostgreSQL dumps go) is a temporary one. Company
// databases a test makes are dropped after it.
class ServerCatalogUtilitiesTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp() only returns from that function, so it has
        // to be looked for here before the server is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // qgetenv() gives a null array for an unset variable and an empty one for a variable set
        // to nothing. TearDown() tells the two apart with isNull(), so the old value must be read
        // before it is overwritten.
        m_oldDataHome = qgetenv("XDG_DATA_HOME");
        ASSERT_TRUE(m_dataHome.isValid());
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_dataHome.path()));
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()))
            << qPrintable(catalog.lastError().description());
    }

    // The catalogue is closed before the databases are dropped, and the base class goes last
    // because the drops still need its server and login.
    void TearDown() override
    {
        catalog.close();
        if (isPostgres() && !m_databases.isEmpty()) {
            Connection admin;
            // The drops run from the `postgres` database, since PostgreSQL does not let a session
            // drop the database it is connected to. IF EXISTS covers names that were handed out
            // but never created, or that were left detached; FORCE ends sessions a failed test
            // left open.
            if (admin.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword())) {
                for (const QString &db : std::as_const(m_databases))
                    admin.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(db.toLower()));
            }
        }
        if (m_oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_oldDataHome);
        DbTestEnv::TearDown();
    }

    // A database name no other test process uses, dropped after the test.
    QString newName()
    {
        // Both checks are needed: a detached database is no longer found by the catalogue, but its
        // name is still in m_databases. The name is recorded before any database exists, so one
        // that is only half created is dropped too.
        for (;;) {
            const QString name = ServerCatalog::companyDatabaseName(randomCode());
            if (!catalog.findDatabase(name) && !m_databases.contains(name)) {
                m_databases << name;
                return name;
            }
        }
    }

    // A new company database holding `rows` rows in Notas.
    QString createCompany(int rows = 3)
    {
        // createCompanyDatabase() takes the code and not the full name, so the last four
        // characters, the ones randomCode() made, are cut off again: `KelmGest0001` would give
        // `0001`.
        const QString name = newName();
        EXPECT_TRUE(catalog.createCompanyDatabase(name.right(4))) << qPrintable(catalog.lastError().description());
        Connection company;
        // EXPECT is used throughout because ASSERT contains a plain return, which does not compile
        // in a function that returns a value.
        EXPECT_TRUE(company.open(server(), name, adminLogin(), adminPassword()))
            << qPrintable(company.lastError().description());
        EXPECT_TRUE(company.execute(QStringLiteral("CREATE TABLE Notas (Texto TEXT)")));
        // The text mixes an apostrophe, a percent sign and Greek letters, so every dump or copy
        // has to carry characters that need quoting or encoding. It is bound as a parameter, and
        // the tests then compare the number of rows, not the text.
        for (int i = 0; i < rows; ++i)
            EXPECT_TRUE(company.execute(QStringLiteral("INSERT INTO Notas (Texto) VALUES (?)"),
                                        {QStringLiteral("O'Neil 50% Ωμέγα %1").arg(i)}));
        return name;
    }

    // The rows of Notas in database `name` on `serverText`; -1 when it does not open.
    int rowsOf(const QString &name, const QString &serverText = {})
    {
        // An empty `serverText` means the fixture's own server. The result -1 keeps "cannot be
        // opened" apart from 0, an empty table, and the tests rely on that to show that a database
        // is gone.
        Connection company;
        if (!company.open(serverText.isEmpty() ? server() : serverText, name, adminLogin(), adminPassword()))
            return -1;
        return company.scalar(QStringLiteral("SELECT COUNT(*) FROM Notas")).toInt();
    }

    // The file a detach of `name` leaves in detachedFolder().
    QString detachedFile(const QString &name)
    {
        // The two engines differ in case as well as in suffix: `KelmGest0001` becomes
        // `kelmgest0001.dump` on PostgreSQL and `KelmGest0001.sqlite` on the embedded engine.
        return catalog.detachedFolder() + QLatin1Char('/')
            + (isPostgres() ? name.toLower() + QStringLiteral(".dump") : name + QStringLiteral(".sqlite"));
    }

    ServerCatalog catalog;

private:
    QTemporaryDir m_dataHome;
    QByteArray m_oldDataHome;
    // Names handed out by newName(). None is taken out during a test, so a name stays reserved
    // while its database is detached.
    QStringList m_databases;
};

TEST_P(ServerCatalogUtilitiesTest, DetachIsRefusedWhileInUseAndReattachBringsTheRowsBack)
{
    const QString name = createCompany(3);
    {
        // The inner block bounds the life of this session: it must be open for the refused detach
        // and gone before the one that has to succeed.
        Connection other;
        ASSERT_TRUE(other.open(server(), name, adminLogin(), adminPassword()));
        // Running a query matters here, because SQLite does not read the database file until the
        // first statement needs it.
        ASSERT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM Notas")).toInt(), 3);

        // A refused detach must change nothing: the database stays in the catalogue and no file
        // appears in the detached folder.
        EXPECT_FALSE(catalog.detachDatabase(name));
        EXPECT_EQ(catalog.lastError().number(), ErrorInfo::kDatabaseInUse)
            << qPrintable(catalog.lastError().description());
        EXPECT_TRUE(catalog.findDatabase(name));
        EXPECT_FALSE(QFileInfo::exists(detachedFile(name)));
        // The session that held it goes on.
        EXPECT_TRUE(other.execute(QStringLiteral("INSERT INTO Notas (Texto) VALUES ('quarta')")));
    }

    ASSERT_TRUE(catalog.detachDatabase(name)) << qPrintable(catalog.lastError().description());
    EXPECT_FALSE(catalog.findDatabase(name));
    // The comparison ignores case because PostgreSQL may list the name in lower case.
    for (const ServerCatalog::DatabaseInfo &d : catalog.companyDatabases())
        EXPECT_NE(d.name.compare(name, Qt::CaseInsensitive), 0);
    const QFileInfo file(detachedFile(name));
    ASSERT_TRUE(file.exists()) << qPrintable(file.filePath());
    // In QFileDevice::Permissions the mask 0x0077 covers the group and other bits. A file of mode
    // 0600 reads as 0x6600 and leaves 0, while 0644 reads as 0x6644 and leaves 0x44, which fails.
    EXPECT_EQ(file.permissions() & 0x0077, QFileDevice::Permissions()) << qPrintable(file.filePath());
    EXPECT_EQ(QFileInfo(catalog.detachedFolder()).permissions() & 0x0077, QFileDevice::Permissions());
    EXPECT_EQ(rowsOf(name), -1);
    EXPECT_FALSE(catalog.detachDatabase(name));

    ASSERT_TRUE(catalog.reattachDatabase(name)) << qPrintable(catalog.lastError().description());
    EXPECT_TRUE(catalog.findDatabase(name));
    // Three rows from createCompany() plus the one the other session inserted after the refused
    // detach.
    EXPECT_EQ(rowsOf(name), 4);
    // With the database attached again there is nothing to reattach; the unchanged count of 4
    // shows that the live database was not replaced.
    EXPECT_FALSE(catalog.reattachDatabase(name));
    EXPECT_EQ(rowsOf(name), 4);
}

TEST_P(ServerCatalogUtilitiesTest, ImportsADetachedCompanyFromAFolderWithSpacesAndQuotes)
{
    const QString source = createCompany(5);
    // Detaching is how the test gets a file to import. The file is copied later and not moved, so
    // `source` stays detached on the first server, which the last block needs.
    ASSERT_TRUE(catalog.detachDatabase(source)) << qPrintable(catalog.lastError().description());

    // What an import reads: the detached file, under the name it is imported as,
    // in a folder whose name has spaces and quotes.
    QTemporaryDir work;
    const QString folder = work.path() + QStringLiteral("/pasta com espaços 'e' \"aspas\"");
    ASSERT_TRUE(QDir().mkpath(folder));

    // The embedded import goes onto a second server under the same name; the
    // PostgreSQL one onto the same server under a second name.
    QString target = source;
    QString targetServer = server();
    QTemporaryDir secondServer;
    ServerCatalog second;
    ServerCatalog *importer = &catalog;
    if (isPostgres()) {
        target = newName();
        ASSERT_TRUE(QFile::copy(detachedFile(source), folder + QLatin1Char('/') + target.toLower() + ".dump"));
    } else {
        // A false result is the success case here: the next line opens the second server with the
        // login just created.
        ASSERT_FALSE(EmbeddedServer(secondServer.path()).createLogin(adminLogin(), adminPassword(), true));
        ASSERT_TRUE(second.open(secondServer.path(), adminLogin(), adminPassword()));
        importer = &second;
        targetServer = secondServer.path();
        ASSERT_TRUE(QFile::copy(detachedFile(source), folder + QLatin1Char('/') + target + ".sqlite"));
    }

    const QStringList files = importer->importFiles(target, folder);
    ASSERT_EQ(files.size(), 1);
    QStringList copied;
    // The callback is given the name of each file taken, and the list it builds must equal what
    // importFiles() announced, in the same order.
    ASSERT_TRUE(importer->importDatabase(target, folder, [&](const QString &file) { copied << file; }))
        << qPrintable(importer->lastError().description());
    EXPECT_EQ(copied, files);
    EXPECT_TRUE(importer->findDatabase(target));
    EXPECT_EQ(rowsOf(target, targetServer), 5);
    EXPECT_TRUE(importer->updateStatistics(target)) << qPrintable(importer->lastError().description());
    if (!isPostgres()) {
        const QFileInfo imported(EmbeddedServer(secondServer.path()).databasePath(target));
        EXPECT_EQ(imported.permissions() & 0x0077, QFileDevice::Permissions());
        // Nothing but the database was left in the server folder.
        QStringList left = QDir(secondServer.path()).entryList(QDir::Files | QDir::Hidden);
        // The expected list is in plain code-unit order, so the listing is sorted the same way and
        // does not depend on how QDir orders names. Hidden files are listed too, so a leftover
        // temporary file would show.
        left.sort();
        EXPECT_EQ(left, (QStringList{target + ".sqlite", EmbeddedServer::kMasterFileName}));
    }

    // A second import of the same name replaces nothing.
    {
        // The extra row marks the imported database: 5 + 1 = 6 must still be there after the
        // refused import, while a replaced database would count 5 again.
        Connection company;
        ASSERT_TRUE(company.open(targetServer, target, adminLogin(), adminPassword()));
        ASSERT_TRUE(company.execute(QStringLiteral("INSERT INTO Notas (Texto) VALUES ('depois')")));
    }
    EXPECT_FALSE(importer->importDatabase(target, folder));
    EXPECT_NE(importer->lastError().number(), 0);
    EXPECT_EQ(rowsOf(target, targetServer), 6);

    // Nor does an import of a name the server keeps detached.
    if (isPostgres()) {
        // `source` has been detached since the start of the test. After the refused import, the
        // reattach shows that the detached copy still holds its 5 rows.
        ASSERT_TRUE(QFile::copy(detachedFile(source), folder + QLatin1Char('/') + source.toLower() + ".dump"));
        EXPECT_FALSE(catalog.importDatabase(source, folder));
        ASSERT_TRUE(catalog.reattachDatabase(source)) << qPrintable(catalog.lastError().description());
        EXPECT_EQ(rowsOf(source), 5);
    }
}

// The embedded engine alone: its databases are files, and a file may come
// with a log beside it (a PostgreSQL dump has none).
class ServerCatalogUtilitiesEmbeddedTest : public ServerCatalogUtilitiesTest
{
};

TEST_P(ServerCatalogUtilitiesEmbeddedTest, ImportTakesTheWriteAheadLogAlong)
{
    // A database whose last rows are still only in its log, as a server that
    // was not shut down leaves it.
    QTemporaryDir work;
    const QString name = newName();
    const QString file = work.path() + QLatin1Char('/') + name + ".sqlite";
    Connection writer;
    ASSERT_TRUE(writer.openEmbeddedFile(file, true)) << qPrintable(writer.lastError().description());
    ASSERT_TRUE(writer.execute(QStringLiteral("PRAGMA journal_mode = WAL")));
    // With automatic checkpoints off, committed rows stay in the `-wal` file. Closing the last
    // connection would also checkpoint and delete that file, so `writer` stays open until the
    // import has finished.
    ASSERT_TRUE(writer.execute(QStringLiteral("PRAGMA wal_autocheckpoint = 0")));
    ASSERT_TRUE(writer.execute(QStringLiteral("CREATE TABLE Notas (Texto TEXT)")));
    for (int i = 0; i < 7; ++i)
        ASSERT_TRUE(writer.execute(QStringLiteral("INSERT INTO Notas (Texto) VALUES ('x')")));
    ASSERT_TRUE(QFileInfo::exists(file + "-wal"));

    EXPECT_EQ(catalog.importFiles(name, work.path()), (QStringList{name + ".sqlite", name + ".sqlite-wal"}));
    QStringList copied;
    ASSERT_TRUE(catalog.importDatabase(name, work.path(), [&](const QString &f) { copied << f; }))
        << qPrintable(catalog.lastError().description());
    writer.close();
    EXPECT_EQ(copied, (QStringList{name + ".sqlite", name + ".sqlite-wal"}));
    // The table and its 7 rows were written while the log was on, so a copy of the main file alone
    // would not give this count.
    EXPECT_EQ(rowsOf(name), 7);
}

TEST_P(ServerCatalogUtilitiesTest, HostileNamesAreRefusedBeforeAnythingRuns)
{
    const QString company = createCompany(2);
    QTemporaryDir work;
    const QStringList before = QDir(catalog.address().folder()).entryList(QDir::AllEntries | QDir::Hidden);
    // The names try an SQL tail, path steps, a leading space, both kinds of quote, an empty name
    // and a dot. Three of them contain the name of a real company, so a check that trimmed or cut
    // the name could reach its data.
    const QString hostile[] = {company + QStringLiteral("; drop"), QStringLiteral("../x"),
                               QStringLiteral("x/../../") + company, QStringLiteral(" ") + company,
                               QStringLiteral("KelmGest'0001"), QStringLiteral("KelmGest\"0001"), QString(),
                               QStringLiteral("a.b")};
    for (const QString &name : hostile) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(catalog.detachDatabase(name));
        // The error number is checked after each call to show that the name itself was refused. An
        // import from this empty folder would fail anyway, but as kFileNotFound.
        EXPECT_EQ(catalog.lastError().number(), ErrorInfo::kProviderSyntax);
        EXPECT_FALSE(catalog.reattachDatabase(name));
        EXPECT_EQ(catalog.lastError().number(), ErrorInfo::kProviderSyntax);
        EXPECT_TRUE(catalog.importFiles(name, work.path()).isEmpty());
        EXPECT_EQ(catalog.lastError().number(), ErrorInfo::kProviderSyntax);
        EXPECT_FALSE(catalog.importDatabase(name, work.path()));
        EXPECT_EQ(catalog.lastError().number(), ErrorInfo::kProviderSyntax);
        EXPECT_FALSE(catalog.updateStatistics(name));
        EXPECT_EQ(catalog.lastError().number(), ErrorInfo::kProviderSyntax);
    }
    EXPECT_EQ(rowsOf(company), 2);
    if (!isPostgres()) {
        EXPECT_EQ(QDir(catalog.address().folder()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }
}

TEST_P(ServerCatalogUtilitiesTest, AFailedImportLeavesNothingBehind)
{
    QTemporaryDir work;
    // The name is only reserved; no database is created under it, so whatever findDatabase() found
    // at the end would come from the import.
    const QString name = newName();
    const QString suffix = isPostgres() ? QStringLiteral(".dump") : QStringLiteral(".sqlite");
    const QString data = isPostgres() ? name.toLower() : name;

    // No file: nothing to import.
    EXPECT_TRUE(catalog.importFiles(name, work.path()).isEmpty());
    EXPECT_FALSE(catalog.importDatabase(name, work.path()));
    EXPECT_EQ(catalog.lastError().number(), ErrorInfo::kFileNotFound);

    // A file that holds no database.
    QFile junk(work.path() + QLatin1Char('/') + data + suffix);
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // 4096 bytes of `x` have neither the header of an SQLite file nor that of a PostgreSQL dump,
    // so the file is found but cannot be used.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    const QStringList before = QDir(catalog.address().folder()).entryList(QDir::AllEntries | QDir::Hidden);
    EXPECT_FALSE(catalog.importDatabase(name, work.path()));
    EXPECT_NE(catalog.lastError().number(), 0);
    EXPECT_FALSE(catalog.findDatabase(name));
    EXPECT_EQ(rowsOf(name), -1);
    if (!isPostgres()) {
        // An equal listing, hidden entries included, rules out a partly copied database or a
        // temporary file in the server folder.
        EXPECT_EQ(QDir(catalog.address().folder()).entryList(QDir::AllEntries | QDir::Hidden), before);
    }
}

TEST_P(ServerCatalogUtilitiesTest, UtilitiesNeedAnOpenCatalogue)
{
    // This catalogue was never opened. The names passed to it are well formed, so the refusal
    // comes from the closed state and not from the name check.
    ServerCatalog closed;
    EXPECT_FALSE(closed.detachDatabase(QStringLiteral("KelmGest0001")));
    EXPECT_EQ(closed.lastError().number(), ErrorInfo::kObjectClosed);
    EXPECT_FALSE(closed.reattachDatabase(QStringLiteral("KelmGest0001")));
    EXPECT_FALSE(closed.importDatabase(QStringLiteral("KelmGest0001"), QStringLiteral("/tmp")));
    EXPECT_FALSE(closed.updateStatistics(QStringLiteral("KelmGest0001")));
    EXPECT_TRUE(closed.detachedFolder().isEmpty());
}

WK_DB_ENGINES(ServerCatalogUtilitiesTest);
// The embedded suite gets only the SQLite parameter. GoogleTest ties a TEST_P to the suite it
// names, so the tests of the base fixture are not run a second time here.
INSTANTIATE_TEST_SUITE_P(Engines, ServerCatalogUtilitiesEmbeddedTest, ::testing::Values(::wk::DbTestEnv::sqlite()),
                         ::wk::DbTestEnv::paramName);

} // namespace

} // namespace wk
