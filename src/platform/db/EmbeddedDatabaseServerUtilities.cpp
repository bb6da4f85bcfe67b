// EmbeddedDatabaseServer: the company-database utilities. A database is one
// file; detaching moves it into the server folder's "Desanexadas/" while
// holding an exclusive lock on it, reopening moves it back, importing copies
// it (with its write-ahead log) in under a temporary name. No file that
// exists is ever replaced.
#include "platform/db/EmbeddedDatabaseServer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <sqlite3.h>

#include "platform/PrivateFiles.h"
#include "platform/db/EmbeddedServer.h"

namespace wk {

namespace {

const QString kSource = QStringLiteral("ServerCatalog");
const QString kDetachedFolder = QStringLiteral("Desanexadas");
const QString kWalSuffix = QStringLiteral("-wal");

ErrorInfo failed(const QString &text)
{
    return ErrorInfo(ErrorInfo::kProviderUnspecified, text, kSource);
}

ErrorInfo inUse(const QString &name)
{
    return ErrorInfo(ErrorInfo::kDatabaseInUse,
                     QStringLiteral("cannot detach the database \"%1\" because it is currently in use").arg(name),
                     kSource);
}

// One sqlite3 handle on a file, closed with the object.
class SqliteFile
{
public:
    explicit SqliteFile(const QString &path, int busyMilliseconds)
    {
        const QByteArray native = QFile::encodeName(path);
        m_rc = sqlite3_open_v2(native.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        if (m_rc == SQLITE_OK)
            sqlite3_busy_timeout(m_db, busyMilliseconds);
    }
    ~SqliteFile() { sqlite3_close_v2(m_db); }
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    bool isOpen() const { return m_rc == SQLITE_OK; }
    // Runs the statement; the first column of its last row goes to `result`.
    bool run(const char *sql, QString *result = nullptr)
    {
        sqlite3_stmt *stmt = nullptr;
        m_rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        if (m_rc != SQLITE_OK)
            return false;
        while ((m_rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (result)
                *result = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0)));
        }
        sqlite3_finalize(stmt);
        if (m_rc == SQLITE_DONE)
            m_rc = SQLITE_OK;
        return m_rc == SQLITE_OK;
    }
    // Another connection holds the file.
    bool isBusy() const { return (m_rc & 0xff) == SQLITE_BUSY || (m_rc & 0xff) == SQLITE_LOCKED; }
    QString message() const
    {
        return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(m_rc));
    }

private:
    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_OK;
};

// The file of `name` in `folder`, in any case; empty when there is none.
QString fileIn(const QString &folder, const QString &fileName)
{
    const QDir dir(folder);
    for (const QString &entry : dir.entryList(QDir::Files | QDir::Hidden)) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    }
    return {};
}

// A database file begins with SQLite's header text.
bool isDatabaseFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    static const QByteArray header("SQLite format 3", 16); // with its final NUL
    return file.read(header.size()) == header;
}

} // namespace

QString EmbeddedDatabaseServer::programDatabaseName() const
{
    return EmbeddedServer::kMasterFileName;
}

QString EmbeddedDatabaseServer::detachedFolder() const
{
    return QDir::cleanPath(address().folder() + QLatin1Char('/') + kDetachedFolder);
}

ErrorInfo EmbeddedDatabaseServer::detachDatabase(const QString &name)
{
    if (!administers())
        return failed(QStringLiteral("permission denied to detach database"));
    const EmbeddedServer embedded(address().folder());
    const QString path = embedded.databasePath(name);
    if (path.isEmpty() || path == embedded.masterPath())
        return failed(QStringLiteral("database \"%1\" does not exist").arg(name));
    const QString stored = QFileInfo(path).fileName();
    const QString folder = detachedFolder();
    if (!fileIn(folder, stored).isEmpty())
        return failed(QStringLiteral("a detached database \"%1\" exists already in \"%2\"").arg(name, folder));
    if (!PrivateFiles::makeFolder(folder))
        return failed(QStringLiteral("cannot create the folder \"%1\"").arg(folder));

    // The lock first (refused while any other connection has the file open),
    // kept to the end; then the file leaves write-ahead-log mode, so that it
    // is one file, and moves while still locked.
    SqliteFile file(path, 0);
    QString mode;
    if (!file.isOpen() || !file.run("PRAGMA locking_mode = EXCLUSIVE") || !file.run("BEGIN EXCLUSIVE")
        || !file.run("COMMIT") || !file.run("PRAGMA journal_mode = DELETE", &mode)) {
        if (file.isBusy())
            return inUse(name);
        return failed(file.message());
    }
    if (mode.compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0)
        return inUse(name);
    if (!QFile::rename(path, folder + QLatin1Char('/') + stored))
        return failed(QStringLiteral("cannot move \"%1\" into \"%2\"").arg(path, folder));
    return {};
}

ErrorInfo EmbeddedDatabaseServer::reattachDatabase(const QString &name)
{
    if (!administers())
        return failed(QStringLiteral("permission denied to attach database"));
    const EmbeddedServer embedded(address().folder());
    if (!embedded.databasePath(name).isEmpty())
        return failed(QStringLiteral("database \"%1\" already exists").arg(name));
    const QString detached = fileIn(detachedFolder(), name + EmbeddedServer::kDatabaseSuffix);
    if (detached.isEmpty())
        return failed(QStringLiteral("no detached database \"%1\" in \"%2\"").arg(name, detachedFolder()));
    const QString target = address().folder() + QLatin1Char('/') + QFileInfo(detached).fileName();
    if (!fileIn(address().folder(), QFileInfo(detached).fileName() + kWalSuffix).isEmpty())
        return failed(QStringLiteral("a log file of \"%1\" is in the way").arg(name));
    // QFile::rename never replaces a file of the target's name.
    if (!QFile::rename(detached, target))
        return failed(QStringLiteral("cannot move \"%1\" back into \"%2\"").arg(detached, address().folder()));
    return {};
}

QStringList EmbeddedDatabaseServer::importFiles(const QString &name, const QString &folder) const
{
    const QString data = fileIn(folder, name + EmbeddedServer::kDatabaseSuffix);
    if (data.isEmpty())
        return {};
    QStringList files{QFileInfo(data).fileName()};
    const QString wal = data + kWalSuffix;
    if (QFileInfo(wal).isFile())
        files << QFileInfo(wal).fileName();
    return files;
}

ErrorInfo EmbeddedDatabaseServer::importDatabase(const QString &name, const QString &folder,
                                                 const std::function<void(const QString &file)> &copying)
{
    if (!administers())
        return failed(QStringLiteral("permission denied to create database"));
    const QStringList files = importFiles(name, folder);
    if (files.isEmpty())
        return ErrorInfo(ErrorInfo::kFileNotFound,
                         QStringLiteral("file \"%1\" not found in \"%2\"").arg(name + EmbeddedServer::kDatabaseSuffix, folder),
                         kSource);
    const QString server = address().folder();
    if (!PrivateFiles::makeFolder(server))
        return failed(QStringLiteral("cannot create the server folder \"%1\"").arg(server));
    // The server's own names: the database as given, its log beside it.
    const QString data = server + QLatin1Char('/') + name + EmbeddedServer::kDatabaseSuffix;
    const QStringList targets{data, data + kWalSuffix};
    for (const QString &target : targets) {
        if (!fileIn(server, QFileInfo(target).fileName()).isEmpty())
            return failed(QStringLiteral("\"%1\" exists already").arg(target));
    }

    // Copied under temporary names (no database's), then renamed in: the log
    // first, the database last, so that a database is listed only whole.
    QStringList made;
    const auto undo = [&made](const ErrorInfo &error) {
        for (const QString &file : made)
            QFile::remove(file);
        return error;
    };
    const QString tag = QUuid::createUuid().toString(QUuid::Id128);
    QStringList copies;
    for (qsizetype i = 0; i < files.size(); ++i) {
        if (copying)
            copying(files.at(i));
        const QString source = QDir(folder).filePath(files.at(i));
        const QString copy = server + QStringLiteral("/.importando-%1-%2").arg(tag).arg(i);
        if (!QFile::copy(source, copy))
            return undo(ErrorInfo(ErrorInfo::kPathFileAccess,
                                  QStringLiteral("cannot copy \"%1\" into \"%2\"").arg(source, server), kSource));
        made << copy;
        copies << copy;
        if (!QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return undo(failed(QStringLiteral("cannot make \"%1\" private").arg(copy)));
    }
    if (!isDatabaseFile(copies.first()))
        return undo(failed(QStringLiteral("\"%1\" is not a database file").arg(files.first())));
    for (qsizetype i = copies.size() - 1; i >= 0; --i) {
        if (!QFile::rename(copies.at(i), targets.at(i)))
            return undo(failed(QStringLiteral("\"%1\" exists already").arg(targets.at(i))));
        made.replace(made.indexOf(copies.at(i)), targets.at(i));
    }
    return {};
}

ErrorInfo EmbeddedDatabaseServer::updateStatistics(const QString &name)
{
    const EmbeddedServer embedded(address().folder());
    const QString path = embedded.databasePath(name);
    if (path.isEmpty() || path == embedded.masterPath())
        return failed(QStringLiteral("database \"%1\" does not exist").arg(name));
    SqliteFile file(path, 30000);
    if (!file.isOpen() || !file.run("ANALYZE"))
        return ErrorInfo(ErrorInfo::kProviderSyntax, file.message(), kSource);
    return {};
}

} // namespace wk
