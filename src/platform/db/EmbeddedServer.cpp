/*
 * Treats a folder as a small database server: it finds, creates and removes SQLite files, and
 * keeps logins in the master file. SQLite work goes through withFile, which gives the caller's
 * function a connection that lives for that one call. Changes to logins pass through openMaster,
 * which makes the file and table when missing, or changeLoginRow, which expects them to exist.
 * Both turn a non-empty error text into an ErrorInfo, and a default ErrorInfo means success. The
 * object holds just the folder's path, so each call sees the disk as it is at that moment.
 */
#include "platform/db/EmbeddedServer.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

#include "platform/PrivateFiles.h"
#include "platform/ProgramInfo.h"
#include "platform/db/CheckedLogins.h"
#include "platform/db/PasswordHash.h"

namespace wk {

// It has no suffix, so the "*.sqlite" filter in databases() does not list the logins file as a
// database.
const QString EmbeddedServer::kMasterFileName = QStringLiteral("master");
const QString EmbeddedServer::kDatabaseSuffix = QStringLiteral(".sqlite");

namespace {

// Marks the program's own database files ("WKNV").
constexpr int kApplicationId = 0x574B4E56;

const QString kSource = QStringLiteral("EmbeddedServer");

bool isWin(const QString &authType)
{
    return authType.trimmed().compare(QLatin1String("WIN"), Qt::CaseInsensitive) == 0;
}

// An empty type counts as SQL, so a caller that names no type gets the password check; " sql " is
// accepted too, as blanks and case are ignored.
bool isSql(const QString &authType)
{
    const QString t = authType.trimmed();
    return t.isEmpty() || t.compare(QLatin1String("SQL"), Qt::CaseInsensitive) == 0;
}

// An unknown name, a malformed name and a wrong password all end in this same text, so the answer
// does not tell which of them it was.
ErrorInfo loginFailed(const QString &login)
{
    return ErrorInfo(ErrorInfo::kProviderLoginFailed,
                     QStringLiteral("password authentication failed for user \"%1\"").arg(login),
                     kSource);
}

ErrorInfo statementFailed(const QString &text)
{
    return ErrorInfo(ErrorInfo::kProviderSyntax, text, kSource);
}

// With no dot or slash allowed, a name joined to the folder's path cannot lead out of the folder.
bool isPlainDatabaseName(const QString &name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_]{1,64}$"));
    return re.match(name).hasMatch();
}

// Runs `work` on a private connection to the SQLite file `path`; the
// connection is removed afterwards. A read-only opening never creates the file.
template<typename Work>
auto withFile(const QString &path, bool readOnly, Work work) -> decltype(work(std::declval<QSqlDatabase &>()))
{
    // Qt keeps connections in one table for the whole process, and adding a name already there
    // replaces that connection. A fresh UUID lets several threads, or nested calls, work on the
    // same file at once.
    const QString name = QStringLiteral("wk-embedded-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    using Result = decltype(work(std::declval<QSqlDatabase &>()));
    // Declared outside the inner block so that it outlives the connection. The result type must
    // have a default constructor.
    Result result{};
    {
        // removeDatabase needs every handle and query of the connection gone, so `db` lives in
        // this inner block. `work` must not return or keep a query made on it.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // The timeout is in milliseconds: a statement that meets another connection's lock retries
        // for up to 10 seconds before it fails as busy.
        db.setConnectOptions(readOnly ? QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=10000")
                                      : QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        // `work` opens the connection itself, so each caller turns a failed opening into a value
        // of its own result type.
        result = work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

// NOCASE on the key makes both its uniqueness and "WHERE Nome = ?" ignore ASCII case: with "Ana"
// stored, "ANA" finds that row and cannot be inserted beside it. IF NOT EXISTS lets openMaster run
// this at every opening.
const char *const kCreateLogins =
    "CREATE TABLE IF NOT EXISTS Logins ("
    " Nome TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
    " Sal BLOB NOT NULL,"
    " Hash BLOB NOT NULL,"
    " Iteracoes INTEGER NOT NULL,"
    " Administra INTEGER NOT NULL DEFAULT 0,"
    " Criado TEXT NOT NULL)";

} // namespace

// Cleaning the path drops doubled and trailing slashes, so "/srv/x/" and "/srv/x" give the same
// masterPath(), the text under which CheckedLogins is asked about a login.
EmbeddedServer::EmbeddedServer(const QString &folder)
    : m_folder(QDir::cleanPath(folder))
{
}

QString EmbeddedServer::defaultFolder()
{
    const QString fromEnv = qEnvironmentVariable("WK_EMBEDDED_ROOT");
    if (!fromEnv.isEmpty())
        return QDir::cleanPath(fromEnv);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                           + QLatin1Char('/') + ProgramInfo::fileName() + QStringLiteral("/Servidor"));
}

QString EmbeddedServer::osAccount()
{
    // Uses the effective user, as isOwnedByThisAccount does, so the name reported belongs to the
    // account whose ownership is tested. USER serves only when the account has no entry.
    if (const passwd *pw = ::getpwuid(::geteuid()); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return qEnvironmentVariable("USER");
}

bool EmbeddedServer::isValidLoginName(const QString &login)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.@\\-]{0,62}$"));
    return re.match(login).hasMatch();
}

QString EmbeddedServer::masterPath() const
{
    return m_folder + QLatin1Char('/') + kMasterFileName;
}

bool EmbeddedServer::exists() const
{
    return QFileInfo(m_folder).isDir();
}

bool EmbeddedServer::isOwnedByThisAccount() const
{
    // stat follows a symbolic link, so for a linked folder the owner tested is that of the target.
    struct stat info {};
    if (::stat(QFile::encodeName(m_folder).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    return info.st_uid == ::geteuid();
}

bool EmbeddedServer::narrowToOwner() const
{
    return PrivateFiles::narrowFolder(m_folder);
}

ErrorInfo EmbeddedServer::authenticate(const QString &login, const QString &password,
                                       const QString &authType) const
{
    if (!exists())
        return ErrorInfo(ErrorInfo::kProviderUnspecified,
                         QStringLiteral("the server \"%1\" does not exist or access is denied").arg(m_folder),
                         kSource);
    // Decided before the login is looked at: with "WIN" the given login and password play no part,
    // and a refusal names the operating-system account.
    if (isWin(authType)) {
        // Only the operating-system account that owns the server's folder.
        if (!isOwnedByThisAccount())
            return loginFailed(osAccount());
        return {};
    }
    const QString name = login.trimmed();
    if (!isSql(authType))
        return ErrorInfo(ErrorInfo::kProviderLoginFailed,
                         QStringLiteral("authentication type \"%1\" is not supported").arg(authType.trimmed()),
                         kSource);
    if (!isValidLoginName(name) || !QFileInfo::exists(masterPath()))
        return loginFailed(name);

    // One check of a login at a time: a connection opened while another
    // thread checks it (LoginCheckAhead) waits, then finds it known.
    const auto turn = CheckedLogins::turn(masterPath(), name);
    // The row is read at every call, even for a password already known, so the comparison uses
    // what the file holds now. A file that does not open or a missing row gives a default
    // PasswordHash, which has no salt and so matches no password.
    const PasswordHash stored = withFile(masterPath(), true, [&](QSqlDatabase &db) {
        if (!db.open())
            return PasswordHash();
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT Sal, Hash, Iteracoes FROM Logins WHERE Nome = ?"));
        q.addBindValue(name);
        if (!q.exec() || !q.next())
            return PasswordHash();
        return PasswordHash(q.value(0).toByteArray(), q.value(1).toByteArray(), q.value(2).toInt());
    });
    // One key derivation per login and password in a process: a password
    // this process has checked against the same stored hash is known.
    if (CheckedLogins::isKnown(masterPath(), name, stored, password))
        return {};
    if (!stored.matches(password))
        return loginFailed(name);
    // Reached only after a match, so a wrong password is never remembered.
    CheckedLogins::remember(masterPath(), name, stored, password);
    return {};
}

// Reads the stored flag without asking for a password, so the caller must have authenticated the
// login first. A missing file, a failed opening or an unknown login all answer false.
bool EmbeddedServer::mayAdminister(const QString &login, const QString &authType) const
{
    if (isWin(authType))
        return isOwnedByThisAccount();
    if (!isSql(authType) || !QFileInfo::exists(masterPath()))
        return false;
    const QString name = login.trimmed();
    return withFile(masterPath(), true, [&](QSqlDatabase &db) {
        if (!db.open())
            return false;
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT Administra FROM Logins WHERE Nome = ?"));
        q.addBindValue(name);
        return q.exec() && q.next() && q.value(0).toInt() != 0;
    });
}

ErrorInfo EmbeddedServer::checkDatabaseFile(const QString &path)
{
    // QFileInfo gives size 0 for a missing file, so a path with no file is reported as empty too.
    // A database file of 0 bytes passes when its "-wal" holds data, since its content may still be
    // there.
    if (QFileInfo(path).size() > 0 || QFileInfo(path + QStringLiteral("-wal")).size() > 0)
        return {};
    return ErrorInfo(ErrorInfo::kNotADatabase, QStringLiteral("file is empty"), kSource);
}

// Returns the path found in the listing and not one built from the argument: "kelmgest0001" finds
// "KelmGest0001.sqlite" even where the file system tells case apart. Should two files differ only
// in case, the first in the listing wins.
QString EmbeddedServer::databasePath(const QString &database) const
{
    const QString name = database.trimmed();
    if (name.compare(kMasterFileName, Qt::CaseInsensitive) == 0)
        return QFileInfo::exists(masterPath()) ? masterPath() : QString();
    if (!isPlainDatabaseName(name))
        return {};
    for (const Database &d : databases()) {
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return d.path;
    }
    return {};
}

QList<EmbeddedServer::Database> EmbeddedServer::databases() const
{
    QList<Database> result;
    const QDir dir(m_folder);
    // The pattern leaves out "-wal" and "-shm" files, which end differently. Unreadable files are
    // left out as well, so databasePath treats them as not there.
    const QFileInfoList files = dir.entryInfoList(
        {QLatin1Char('*') + kDatabaseSuffix}, QDir::Files | QDir::Readable | QDir::Hidden, QDir::Name);
    for (const QFileInfo &file : files) {
        // Qt matches the pattern without regard to case, and cutting by length also strips
        // ".SQLITE". A file named just ".sqlite" leaves an empty name, which the next test
        // rejects.
        const QString name = file.fileName().chopped(kDatabaseSuffix.size());
        if (!isPlainDatabaseName(name))
            continue;
        Database d;
        d.name = name;
        d.path = file.absoluteFilePath();
        const QFileDevice::Permissions anyWrite =
            QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
        // For root isWritable() is true whatever the mode, so the mode bits are looked at as well:
        // a file of mode 0444 counts as read-only for every account.
        d.readOnly = !file.isWritable() || !(file.permissions() & anyWrite);
        // Data and write-ahead log together, in pages of 8 KB, as a server
        // reports its files.
        const qint64 bytes = file.size() + QFileInfo(d.path + QStringLiteral("-wal")).size();
        // Rounds up to whole pages: 0 bytes give 0, 1 to 8192 give 1, and 8193 give 2. A missing
        // log adds 0.
        d.pages = (bytes + 8191) / 8192;
        result.append(d);
    }
    return result;
}

ErrorInfo EmbeddedServer::createDatabase(const QString &database)
{
    const QString name = database.trimmed();
    if (!isPlainDatabaseName(name) || name.compare(kMasterFileName, Qt::CaseInsensitive) == 0)
        return statementFailed(QStringLiteral("invalid database name \"%1\"").arg(name));
    if (!PrivateFiles::makeFolder(m_folder))
        return ErrorInfo(ErrorInfo::kPathNotFound,
                         QStringLiteral("cannot create the server folder \"%1\"").arg(m_folder), kSource);
    // This finds a name that differs only in case, which the exclusive creation below would miss
    // on a case-sensitive file system.
    if (!databasePath(name).isEmpty())
        return statementFailed(QStringLiteral("database \"%1\" already exists").arg(name));

    const QString path = m_folder + QLatin1Char('/') + name + kDatabaseSuffix;
    // The file, and the journal SQLite makes beside it, are private from the
    // start; later journals take the database file's mode.
    const PrivateFiles::Umask privateFiles;
    QFile file(path);
    // NewOnly fails if the file exists, so when another process makes it after the test above,
    // that file is neither opened nor cut short.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return statementFailed(QStringLiteral("database \"%1\" already exists").arg(name));
    // Closed before SQLite opens the file, because closing a descriptor later would drop the locks
    // of this process's connections on it.
    file.close();

    // Write the file's header so that it is a database of its own from the start.
    const QString failure = withFile(path, false, [](QSqlDatabase &db) {
        if (!db.open())
            return db.lastError().text();
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA application_id = %1").arg(kApplicationId)))
            return q.lastError().text();
        return QString();
    });
    // The file was made by this very call, so removing it loses no data and leaves the name free
    // for another try.
    if (!failure.isEmpty()) {
        QFile::remove(path);
        return statementFailed(failure);
    }
    return {};
}

ErrorInfo EmbeddedServer::create()
{
    if (!PrivateFiles::makeFolder(m_folder))
        return ErrorInfo(ErrorInfo::kPathNotFound,
                         QStringLiteral("cannot create the server folder \"%1\"").arg(m_folder), kSource);
    // Nothing is left for `work` to do: openMaster itself makes the file and the table, and keeps
    // a table that is already there.
    return openMaster([](QSqlDatabase &) { return QString(); });
}

// A missing file, one that cannot be opened and one without logins all give an empty list;
// hasLogin then answers false for them.
QList<EmbeddedServer::Login> EmbeddedServer::logins() const
{
    if (!QFileInfo::exists(masterPath()))
        return {};
    return withFile(masterPath(), true, [](QSqlDatabase &db) {
        QList<Login> result;
        if (!db.open())
            return result;
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("SELECT Nome, Administra, Criado FROM Logins ORDER BY Nome")))
            return result;
        while (q.next()) {
            Login l;
            l.name = q.value(0).toString();
            l.administers = q.value(1).toInt() != 0;
            l.created = QDateTime::fromString(q.value(2).toString(), Qt::ISODate);
            result.append(l);
        }
        return result;
    });
}

bool EmbeddedServer::hasLogin(const QString &login) const
{
    const QString name = login.trimmed();
    for (const Login &l : logins()) {
        if (l.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

ErrorInfo EmbeddedServer::createLogin(const QString &login, const QString &password, bool administers)
{
    const QString name = login.trimmed();
    if (!isValidLoginName(name))
        return statementFailed(QStringLiteral("invalid login name \"%1\"").arg(name));
    if (password.isEmpty())
        return statementFailed(QStringLiteral("a login needs a password"));
    if (!PrivateFiles::makeFolder(m_folder))
        return ErrorInfo(ErrorInfo::kPathNotFound,
                         QStringLiteral("cannot create the server folder \"%1\"").arg(m_folder), kSource);
    // The slow key derivation runs before the file is opened, so no connection waits on it, and a
    // failure here leaves the logins untouched.
    const PasswordHash hash = PasswordHash::make(password);
    if (!hash.isValid())
        return statementFailed(QStringLiteral("no random data for the password's salt"));

    return openMaster([&](QSqlDatabase &db) -> QString {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("INSERT INTO Logins (Nome, Sal, Hash, Iteracoes, Administra, Criado)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"));
        q.addBindValue(name);
        q.addBindValue(hash.salt());
        q.addBindValue(hash.hash());
        q.addBindValue(hash.iterations());
        q.addBindValue(administers ? 1 : 0);
        q.addBindValue(QDateTime::currentDateTime().toString(Qt::ISODate));
        // Uniqueness is left to the primary key, so two processes adding one name cannot both
        // succeed. Only after a failure is the row looked up, to tell a taken name from other
        // errors, whose own text is returned.
        if (!q.exec()) {
            const QString error = q.lastError().text();
            QSqlQuery existing(db);
            existing.prepare(QStringLiteral("SELECT 1 FROM Logins WHERE Nome = ?"));
            existing.addBindValue(name);
            if (existing.exec() && existing.next())
                return QStringLiteral("role \"%1\" already exists").arg(name);
            return error;
        }
        return QString();
    });
}

// The folder must exist already, since SQLite creates a file but not its directory; create and
// createLogin make it first. `work` runs once the table is sure to be there.
ErrorInfo EmbeddedServer::openMaster(const std::function<QString(QSqlDatabase &)> &work)
{
    // The logins' hashes are for the server's owner only, from the moment the
    // file exists.
    const PrivateFiles::Umask privateFiles;
    const QString failure = withFile(masterPath(), false, [&](QSqlDatabase &db) -> QString {
        if (!db.open())
            return db.lastError().text();
        QSqlQuery q(db);
        if (!q.exec(QString::fromLatin1(kCreateLogins)))
            return q.lastError().text();
        return work(db);
    });
    if (!failure.isEmpty())
        return statementFailed(failure);
    return {};
}

ErrorInfo EmbeddedServer::changePassword(const QString &login, const QString &newPassword)
{
    const QString name = login.trimmed();
    if (newPassword.isEmpty())
        return statementFailed(QStringLiteral("a login needs a password"));
    // The file is tested first because the writable opening in changeLoginRow would otherwise
    // create an empty one.
    if (!isValidLoginName(name) || !QFileInfo::exists(masterPath()))
        return statementFailed(QStringLiteral("role \"%1\" does not exist").arg(name));
    const PasswordHash hash = PasswordHash::make(newPassword);
    if (!hash.isValid())
        return statementFailed(QStringLiteral("no random data for the password's salt"));
    return changeLoginRow(name, QStringLiteral("UPDATE Logins SET Sal = ?, Hash = ?, Iteracoes = ? WHERE Nome = ?"),
                          {hash.salt(), hash.hash(), hash.iterations(), name});
}

ErrorInfo EmbeddedServer::dropDatabase(const QString &database)
{
    const QString path = databasePath(database);
    // The master file is refused as if it did not exist, so the logins cannot be dropped as a
    // database.
    if (path.isEmpty() || path == masterPath())
        return statementFailed(QStringLiteral("database \"%1\" does not exist").arg(database.trimmed()));
    // A journal left behind could be taken by SQLite for that of a new database with the same
    // name. The results are ignored, as these files are often not there.
    for (const QString &companion : {QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal")})
        QFile::remove(path + companion);
    if (!QFile::remove(path))
        return statementFailed(QStringLiteral("cannot remove the database file \"%1\"").arg(path));
    return {};
}

ErrorInfo EmbeddedServer::dropLogin(const QString &login)
{
    const QString name = login.trimmed();
    if (!isValidLoginName(name) || !QFileInfo::exists(masterPath()))
        return statementFailed(QStringLiteral("role \"%1\" does not exist").arg(name));
    return changeLoginRow(name, QStringLiteral("DELETE FROM Logins WHERE Nome = ?"), {name});
}

// `values` are bound in the order of the statement's placeholders. The table is not created here,
// so a master file without it gives SQLite's error.
ErrorInfo EmbeddedServer::changeLoginRow(const QString &name, const QString &sql, const QVariantList &values)
{
    const QString failure = withFile(masterPath(), false, [&](QSqlDatabase &db) -> QString {
        if (!db.open())
            return db.lastError().text();
        QSqlQuery q(db);
        q.prepare(sql);
        for (const QVariant &value : values)
            q.addBindValue(value);
        if (!q.exec())
            return q.lastError().text();
        // An UPDATE or DELETE that finds no row still succeeds in SQL, so the count is what
        // reveals an unknown login. The primary key keeps it from exceeding 1.
        if (q.numRowsAffected() != 1)
            return QStringLiteral("role \"%1\" does not exist").arg(name);
        return QString();
    });
    if (!failure.isEmpty())
        return statementFailed(failure);
    return {};
}

} // namespace wk
