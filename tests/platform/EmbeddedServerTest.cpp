/*
 * Exercises a database server that is just a folder: a master file holds the logins, and each
 * database is an SQLite file beside it. The tests work in temporary folders and follow a login
 * from its stored password hash through authentication to opening a Connection or the
 * ServerCatalog. They also cover naming rules, the file permissions the server has to set by
 * itself, and the "WIN" way in, which depends on who owns the folder. create() has to come before
 * logins and databases, since without the folder there is no server.
 */
#include "platform/db/EmbeddedServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <functional>

#include "platform/db/Connection.h"
#include "platform/db/PasswordHash.h"
#include "platform/db/ServerCatalog.h"

#include <sys/stat.h>
#include <unistd.h>

namespace wk {

namespace {

// An embedded server in a temporary folder with one administering login.
class EmbeddedServerTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can rely on a created
    // server with the login "Admin".
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_FALSE(server.create().isError());
        ASSERT_FALSE(server.createLogin(QStringLiteral("Admin"), QStringLiteral("s3gr3d0"), true).isError());
    }

    // The order of these members matters: folder is built from m_dir and server from folder. They
    // are destroyed in reverse, so the server object is gone before the temporary folder is
    // removed.
    QTemporaryDir m_dir;
    QString folder = m_dir.path() + QStringLiteral("/servidor");
    EmbeddedServer server{folder};
};

// The permission bits of a file or folder; -1 when it cannot be read.
int modeOf(const QString &path)
{
    struct stat info {};
    // lstat looks at the entry itself, so a symbolic link would report its own mode and not that
    // of its target.
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    // st_mode also holds the file type. The mask keeps only the permission and special bits, so
    // 0100600 for a plain file comes out as 0600.
    return int(info.st_mode & 07777);
}

// Runs with the umask a desktop session usually has, which would leave new
// files readable by everyone.
class EmbeddedServerFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // umask returns the value it replaces, which TearDown puts back because the mask belongs
        // to the whole process. With 022, a file requested as 0666 ends up as 0644 and a folder
        // requested as 0777 as 0755, so anything tighter has to come from the server code. Tests
        // must therefore call create() in their body, after this has run.
        m_previousUmask = ::umask(022);
    }
    void TearDown() override { ::umask(m_previousUmask); }

    QTemporaryDir m_dir;
    QString folder = m_dir.path() + QStringLiteral("/servidor");
    mode_t m_previousUmask = 0;
};

TEST(PasswordHash, MatchesOnlyItsPasswordAndSaltsEachHash)
{
    // The same password and the same count on both lines, so any difference between a and b comes
    // from the salt. The count of 1000 is far below the default checked at the end and keeps each
    // derivation short.
    const PasswordHash a = PasswordHash::make(QStringLiteral("Ação-1"), 1000);
    const PasswordHash b = PasswordHash::make(QStringLiteral("Ação-1"), 1000);
    ASSERT_TRUE(a.isValid());
    EXPECT_TRUE(a.matches(QStringLiteral("Ação-1")));
    // Only the case of the first letter differs: passwords are compared exactly, while login names
    // are not.
    EXPECT_FALSE(a.matches(QStringLiteral("ação-1")));
    EXPECT_FALSE(a.matches(QString()));
    EXPECT_NE(a.salt(), b.salt());
    EXPECT_NE(a.hash(), b.hash());
    EXPECT_GE(PasswordHash::kDefaultIterations, 100000);
}

// Stored hashes are PBKDF2-HMAC-SHA256: published vectors (RFC 7914's and the
// common ones), an empty password and one longer than SHA-256's block.
TEST(PasswordHash, DerivesStandardPbkdf2HmacSha256)
{
    struct Case
    {
        const char *name;
        QString password;
        QByteArray salt;
        int iterations;
        QByteArray hashHex;
    };
    // HMAC first hashes a key longer than its block, so the last row goes through a step that the
    // shorter passwords never reach.
    const Case cases[] = {
        {"one iteration", QStringLiteral("password"), "salt", 1,
         "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"two iterations", QStringLiteral("password"), "salt", 2,
         "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"4096 iterations", QStringLiteral("password"), "salt", 4096,
         "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        {"RFC 7914, 80000 iterations", QStringLiteral("Password"), "NaCl", 80000,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"},
        {"empty password", QString(), "0123456789abcdef", 3,
         "0f518ed70e06ba53aedb398b94653bb8326082940164ac938f46c650e91ef2bd"},
        {"password longer than a block, accented",
         QStringLiteral("Palavra-passe de setenta e tal bytes, mais do que um bloco do SHA-256: ação"), "sal",
         1000, "ebc2b3f50cb366499c34df1ce78d368d750e45886b4aa8b5119f701bb1d35465"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Built from salt, hash and count as they would be read back from storage; make() would
        // pick a salt of its own and could never meet a fixed vector.
        const PasswordHash stored(c.salt, QByteArray::fromHex(c.hashHex), c.iterations);
        EXPECT_TRUE(stored.matches(c.password));
        // One more character must be enough to fail, even for the empty password, which becomes
        // "x".
        EXPECT_FALSE(stored.matches(c.password + u'x'));
        // The same hash with a salt one byte longer: the right password must no longer match.
        const PasswordHash otherSalt(c.salt + 'x', QByteArray::fromHex(c.hashHex), c.iterations);
        EXPECT_FALSE(otherSalt.matches(c.password));
    }
}

TEST_F(EmbeddedServerTest, ChecksSqlLoginsAndLetsTheSystemAccountInWithoutPassword)
{
    struct Case
    {
        const char *name;
        QString login, password, authType;
        bool accepted;
    };
    // Login names ignore case and a trailing blank, and an empty authentication type is treated as
    // an SQL login. An unknown type is refused even with the right password.
    const Case cases[] = {
        {"right password", QStringLiteral("Admin"), QStringLiteral("s3gr3d0"), QStringLiteral("SQL"), true},
        {"login in other case, blank after it", QStringLiteral("admin "), QStringLiteral("s3gr3d0"), QString(), true},
        {"wrong password", QStringLiteral("Admin"), QStringLiteral("S3GR3D0"), QStringLiteral("SQL"), false},
        {"empty password", QStringLiteral("Admin"), QString(), QStringLiteral("SQL"), false},
        {"unknown login", QStringLiteral("Outro"), QStringLiteral("s3gr3d0"), QStringLiteral("sql"), false},
        {"unknown authentication type", QStringLiteral("Admin"), QStringLiteral("s3gr3d0"), QStringLiteral("NTLM"), false},
        {"system account", QString(), QString(), QStringLiteral("Win"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ErrorInfo e = server.authenticate(c.login, c.password, c.authType);
        EXPECT_EQ(!e.isError(), c.accepted) << qPrintable(e.description());
        if (!c.accepted) {
            // Each refusal has the same error number, whatever the reason, so a caller can't
            // branch on which part was wrong.
            EXPECT_EQ(e.number(), ErrorInfo::kProviderLoginFailed);
        }
    }
    // A wrong password and an unknown login read alike.
    EXPECT_EQ(server.authenticate(QStringLiteral("Outro"), QStringLiteral("x"), {}).description(),
              QStringLiteral("password authentication failed for user \"Outro\""));
}

TEST_F(EmbeddedServerTest, ALoginsPasswordIsDerivedOncePerProcessUntilItChanges)
{
    // A second server with the same login and password is a login of its own.
    EmbeddedServer other(m_dir.path() + QStringLiteral("/outro"));
    ASSERT_FALSE(other.create().isError());
    ASSERT_FALSE(other.createLogin(QStringLiteral("Admin"), QStringLiteral("s3gr3d0"), true).isError());
    // Needed by the step that opens a Connection; the catalogue itself needs no database.
    ASSERT_FALSE(server.createDatabase(QStringLiteral("KelmGest0001")).isError());

    struct Step
    {
        const char *name;
        std::function<bool()> run; // accepted
        bool accepted;
        // How many times the step may run the costly key derivation. 0 means that the answer came
        // from what the process already knows.
        int derivations;
    };
    // Returns a function instead of a result, so nothing is authenticated while the table is being
    // built. The server is held by reference and must outlive the steps; login and password are
    // copied.
    const auto check = [](const EmbeddedServer &s, const QString &login, const QString &password) {
        return [&s, login, password] { return !s.authenticate(login, password, QStringLiteral("SQL")).isError(); };
    };
    const QString right = QStringLiteral("s3gr3d0");
    // The steps depend on their order, as each one starts from what the earlier ones left in the
    // process. The right password costs 1 derivation and then 0. A wrong one costs 1 and doesn't
    // displace the right one. Changing the password costs 1 for the new hash, even when the text
    // is the same, and the next check costs 1 again because the remembered result belonged to the
    // old hash.
    const Step steps[] = {
        {"first check", check(server, QStringLiteral("Admin"), right), true, 1},
        {"again, login in other case", check(server, QStringLiteral("admin "), right), true, 0},
        {"the catalogue, then a database",
         [&] {
             ServerCatalog catalog;
             Connection conn;
             return catalog.open(folder, QStringLiteral("Admin"), right, QStringLiteral("SQL"))
                 && conn.open(folder, QStringLiteral("KelmGest0001"), QStringLiteral("Admin"), right);
         },
         true, 0},
        {"wrong password", check(server, QStringLiteral("Admin"), QStringLiteral("S3GR3D0")), false, 1},
        {"right again after a wrong one", check(server, QStringLiteral("Admin"), right), true, 0},
        {"another server", check(other, QStringLiteral("Admin"), right), true, 1},
        {"password changed (to the same text)",
         [&] { return !server.changePassword(QStringLiteral("Admin"), right).isError(); }, true, 1},
        {"first check of the new hash", check(server, QStringLiteral("Admin"), right), true, 1},
        {"then known again", check(server, QStringLiteral("Admin"), right), true, 0},
        {"password changed", [&] { return !server.changePassword(QStringLiteral("Admin"), QStringLiteral("nova")).isError(); },
         true, 1},
        {"the old password", check(server, QStringLiteral("Admin"), right), false, 1},
        {"the new password", check(server, QStringLiteral("Admin"), QStringLiteral("nova")), true, 1},
        {"login removed", [&] { return !server.dropLogin(QStringLiteral("Admin")).isError(); }, true, 0},
        {"a removed login", check(server, QStringLiteral("Admin"), QStringLiteral("nova")), false, 0},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        // The counter runs on for the whole process and already includes the logins made above, so
        // only the difference across the step means anything.
        const int before = PasswordHash::derivations();
        EXPECT_EQ(step.run(), step.accepted);
        EXPECT_EQ(PasswordHash::derivations() - before, step.derivations);
    }
}

TEST_F(EmbeddedServerTest, MissingFolderIsNoServer)
{
    const EmbeddedServer none(m_dir.path() + QStringLiteral("/nada"));
    for (const QString &auth : {QStringLiteral("SQL"), QStringLiteral("WIN")}) {
        const ErrorInfo e = none.authenticate(QStringLiteral("Admin"), QStringLiteral("s3gr3d0"), auth);
        // Not the number for a refused login: a caller can tell that there is no server here from
        // a password that is wrong.
        EXPECT_EQ(e.number(), ErrorInfo::kProviderUnspecified);
    }
    // Asking must not create the folder, or a mistyped path would turn into an empty server.
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/nada")));
}

TEST_F(EmbeddedServerTest, KeepsOnlySaltedHashesWithOwnerOnlyAccess)
{
    // A long, distinctive password, so that finding it in the file couldn't be a coincidence.
    ASSERT_FALSE(server.createLogin(QStringLiteral("Supervisor"), QStringLiteral("SenhaMuitoClara"), true).isError());
    QFile master(server.masterPath());
    ASSERT_TRUE(master.open(QIODevice::ReadOnly));
    // Searches the raw file and not the result of a query, so the password would be found wherever
    // in the file it had been written.
    const QByteArray bytes = master.readAll();
    EXPECT_FALSE(bytes.contains("SenhaMuitoClara"));
    // Also looks for the password written as hexadecimal text, which the plain search would miss.
    EXPECT_FALSE(bytes.contains(QStringLiteral("SenhaMuitoClara").toUtf8().toHex()));
    EXPECT_EQ(QFileInfo(server.masterPath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
}

TEST_F(EmbeddedServerTest, LoginsAreUniqueWithoutRegardToCaseAndPasswordsChange)
{
    // Three refusals: a name that differs from "Admin" only in case, a name with a blank in it,
    // and an empty password. The list of two logins below shows that none of them left anything
    // behind.
    EXPECT_TRUE(server.createLogin(QStringLiteral("ADMIN"), QStringLiteral("x"), false).isError());
    EXPECT_TRUE(server.createLogin(QStringLiteral("nome com espaço"), QStringLiteral("x"), false).isError());
    EXPECT_TRUE(server.createLogin(QStringLiteral("Pedro"), QString(), false).isError());
    ASSERT_FALSE(server.createLogin(QStringLiteral("Pedro"), QStringLiteral("velha"), false).isError());

    const QList<EmbeddedServer::Login> logins = server.logins();
    ASSERT_EQ(logins.size(), 2);
    EXPECT_EQ(logins[0].name, QStringLiteral("Admin"));
    EXPECT_TRUE(logins[0].administers);
    EXPECT_EQ(logins[1].name, QStringLiteral("Pedro"));
    EXPECT_FALSE(logins[1].administers);
    EXPECT_TRUE(logins[1].created.isValid());
    EXPECT_TRUE(server.hasLogin(QStringLiteral("pedro")));
    EXPECT_TRUE(server.mayAdminister(QStringLiteral("admin"), QStringLiteral("SQL")));
    EXPECT_FALSE(server.mayAdminister(QStringLiteral("Pedro"), QStringLiteral("SQL")));
    // No login name is given: with "WIN" it is the system account that counts, and here it owns
    // the folder.
    EXPECT_TRUE(server.mayAdminister(QString(), QStringLiteral("WIN")));

    // The name is found in another case, and the change replaces the password: the old one stops
    // working and only the new one is accepted.
    ASSERT_FALSE(server.changePassword(QStringLiteral("PEDRO"), QStringLiteral("nova")).isError());
    EXPECT_TRUE(server.authenticate(QStringLiteral("Pedro"), QStringLiteral("velha"), {}).isError());
    EXPECT_FALSE(server.authenticate(QStringLiteral("Pedro"), QStringLiteral("nova"), {}).isError());
    EXPECT_TRUE(server.changePassword(QStringLiteral("Ninguem"), QStringLiteral("nova")).isError());
}

TEST_F(EmbeddedServerTest, DatabasesAreFilesFoundWithoutRegardToCaseAndNeverMadeByLookingThemUp)
{
    // An empty path means that there is no such database. Opening a missing SQLite file would
    // normally create it, so the lookup must leave the folder untouched.
    EXPECT_TRUE(server.databasePath(QStringLiteral("KelmGest0001")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/KelmGest0001.sqlite")));

    ASSERT_FALSE(server.createDatabase(QStringLiteral("KelmGest0001")).isError());
    // Refused although a case-sensitive file system could hold both files; otherwise a lookup that
    // ignores case would have two candidates.
    EXPECT_TRUE(server.createDatabase(QStringLiteral("kelmgest0001")).isError());
    const QString path = server.databasePath(QStringLiteral("KELMGEST0001"));
    // The path keeps the spelling used at creation, not that of the lookup.
    EXPECT_EQ(path, QFileInfo(folder + QStringLiteral("/KelmGest0001.sqlite")).absoluteFilePath());
    EXPECT_EQ(server.databasePath(QStringLiteral("Master")), server.masterPath());

    // A created database is a real SQLite database of one page.
    const QList<EmbeddedServer::Database> dbs = server.databases();
    // Only the created database is listed; the master file isn't one of them, although
    // databasePath finds it by name.
    ASSERT_EQ(dbs.size(), 1);
    EXPECT_EQ(dbs[0].name, QStringLiteral("KelmGest0001"));
    EXPECT_FALSE(dbs[0].readOnly);
    EXPECT_EQ(dbs[0].pages, 1);

    // Takes the write permission from everyone. For root an access check would still call the file
    // writable, so the flag has to follow the permission bits.
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(server.databases()[0].readOnly);
}

TEST_F(EmbeddedServerTest, RefusesDatabaseNamesThatAreNotPlainFileNames)
{
    for (const QString &name : {QStringLiteral("../fora"), QStringLiteral("a/b"), QStringLiteral("master"),
                                QStringLiteral(""), QStringLiteral("x.sqlite")}) {
        SCOPED_TRACE(qPrintable(name));
        EXPECT_TRUE(server.createDatabase(name).isError());
        // "master" is reserved: it can't be created, but it does lead to the server's own file.
        // The other names must lead nowhere.
        EXPECT_TRUE(server.databasePath(name).isEmpty() || name == QStringLiteral("master"));
    }
    // Joined to the folder without a check, "../fora" would have ended up here, next to the server
    // folder.
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + QStringLiteral("/fora.sqlite")));
}

TEST_F(EmbeddedServerFilesTest, NewServerFolderAndEveryFileInItArePrivateToTheOwner)
{
    EmbeddedServer server(folder);
    ASSERT_FALSE(server.create().isError());
    ASSERT_FALSE(server.createLogin(QStringLiteral("Admin"), QStringLiteral("s3gr3d0"), true).isError());
    ASSERT_FALSE(server.createDatabase(QStringLiteral("KelmGest0001")).isError());
    {
        // A connection in WAL mode adds the log and shared-memory files.
        Connection c;
        ASSERT_TRUE(c.open(folder, QStringLiteral("KelmGest0001"), QStringLiteral("Admin"), QStringLiteral("s3gr3d0")))
            << qPrintable(c.lastError().description());
        // Writing makes SQLite create its log. The modes are checked while the connection is open,
        // because SQLite normally removes these extra files when the last connection closes.
        ASSERT_TRUE(c.execute(QStringLiteral("CREATE TABLE Notas (Texto TEXT)")));
        ASSERT_TRUE(c.execute(QStringLiteral("INSERT INTO Notas VALUES ('a')")));

        EXPECT_EQ(modeOf(folder), 0700);
        // Goes by what is really in the folder, so a file added later to the server is held to the
        // same rule without a change here.
        const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        EXPECT_TRUE(files.contains(QStringLiteral("master")));
        EXPECT_TRUE(files.contains(QStringLiteral("KelmGest0001.sqlite-wal")));
        for (const QString &file : files) {
            SCOPED_TRACE(file.toStdString());
            EXPECT_EQ(modeOf(folder + QLatin1Char('/') + file), 0600);
        }
    }
    // The umask of the process is as it was.
    const mode_t now = ::umask(022);
    // The call above can only read the mask by setting it, so it sets the value expected; what it
    // returns is the mask the server code left behind.
    EXPECT_EQ(now, mode_t(022));
}

TEST_F(EmbeddedServerFilesTest, AWiderFolderIsNarrowedWhenItsOwnerOpensIt)
{
    EmbeddedServer server(folder);
    ASSERT_FALSE(server.create().isError());
    ASSERT_FALSE(server.createDatabase(QStringLiteral("KelmGest0001")).isError());
    const QString database = folder + QStringLiteral("/KelmGest0001.sqlite");

    struct Case
    {
        const char *name;
        std::function<bool()> open;
    };
    const Case cases[] = {
        {"connection", [&] {
             Connection c;
             return c.open(folder, QStringLiteral("KelmGest0001"), QString(), QString(), QStringLiteral("WIN"));
         }},
        {"catalogue", [&] { return ServerCatalog().open(folder, QString(), QString(), QStringLiteral("WIN")); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Widened again for each case, since the case before has already narrowed everything and
        // the next would otherwise pass without doing anything.
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(database).constData(), 0644), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(server.masterPath()).constData(), 0664), 0);
        EXPECT_TRUE(c.open());
        EXPECT_EQ(modeOf(folder), 0700);
        // Both files are checked in both cases: opening the catalogue must narrow the database
        // file too, and opening a database must narrow master.
        EXPECT_EQ(modeOf(database), 0600);
        EXPECT_EQ(modeOf(server.masterPath()), 0600);
    }
}

// Only the account that owns the server's folder comes in as "WIN". The
// tests run as root, which may give the folder to another account.
TEST_F(EmbeddedServerTest, SystemAccountThatDoesNotOwnTheFolderIsRefused)
{
    ASSERT_FALSE(server.createDatabase(QStringLiteral("KelmGest0001")).isError());
    EXPECT_TRUE(server.isOwnedByThisAccount());
    // The check that the creator owns the folder has already run at this point; only the part that
    // changes the owner is skipped.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving the folder to another account needs root";
    // Any user number other than root's own 0 would do. The -1 leaves the group as it is.
    ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), 4242, uid_t(-1)), 0);
    // The same object said true a moment ago, so ownership has to be looked up on each call and
    // not remembered from creation.
    EXPECT_FALSE(server.isOwnedByThisAccount());

    const ErrorInfo refused = server.authenticate(QString(), QString(), QStringLiteral("WIN"));
    EXPECT_EQ(refused.number(), ErrorInfo::kProviderLoginFailed);
    // No login was given, so the message names the account that the process runs under.
    EXPECT_EQ(refused.description(),
              QStringLiteral("password authentication failed for user \"%1\"").arg(EmbeddedServer::osAccount()));
    EXPECT_FALSE(server.mayAdminister(QString(), QStringLiteral("WIN")));

    // The same object is opened again at the end with an SQL login, so a refused open must leave
    // it usable.
    Connection c;
    EXPECT_FALSE(c.open(folder, QStringLiteral("KelmGest0001"), QString(), QString(), QStringLiteral("WIN")));
    EXPECT_EQ(c.lastError().number(), ErrorInfo::kProviderLoginFailed);
    ServerCatalog catalog;
    EXPECT_FALSE(catalog.open(folder, QString(), QString(), QStringLiteral("WIN")));
    EXPECT_EQ(catalog.lastError().number(), ErrorInfo::kProviderLoginFailed);
    // SQL logins still come in.
    EXPECT_TRUE(c.open(folder, QStringLiteral("KelmGest0001"), QStringLiteral("Admin"), QStringLiteral("s3gr3d0")))
        << qPrintable(c.lastError().description());
}

} // namespace

} // namespace wk
