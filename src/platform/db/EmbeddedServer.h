#pragma once

#include <functional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>
#include <QStringList>

#include "platform/ErrorInfo.h"

class QSqlDatabase;

namespace wk {

// The embedded server: a folder holding one SQLite file per database
// (`KelmGest0001.sqlite`, ...) and a `master` file (SQLite) with the server's
// logins. Passwords are kept as salted PBKDF2-SHA256 hashes only.
//
// The operating-system account that owns the folder administers the server:
// the calls below that change it (createLogin, changePassword,
// createDatabase) check no login; the catalogue (ServerCatalog) checks the
// rights of the login it was opened with. The folder is private to its owner
// (0700) and every file in it (0600) from the moment it is created.
class EmbeddedServer
{
public:
    // File name of the logins file inside the folder.
    static const QString kMasterFileName; // "master"
    // Extension of a database file.
    static const QString kDatabaseSuffix; // ".sqlite"

    struct Login
    {
        QString name;
        bool administers = false; // may create databases and logins
        QDateTime created;
    };

    struct Database
    {
        QString name;      // as stored (file name without extension)
        QString path;
        bool readOnly = false; // the file cannot be written
        qint64 pages = 0;      // size in SQLite pages
    };

    explicit EmbeddedServer(const QString &folder);

    // Default folder of "(local)": env WK_EMBEDDED_ROOT when set, else
    // "Servidor" under the user's application data folder.
    static QString defaultFolder();
    // Name of the operating-system account running the program.
    static QString osAccount();
    // Login names the server accepts: a letter, digit or "_", then letters,
    // digits, "_", ".", "@" or "-", at most 63 characters in all.
    static bool isValidLoginName(const QString &login);

    // Sets the server up where it is not yet: the folder and an empty
    // `master` file (no logins). Whoever runs it administers the server
    // through the operating-system account ("WIN"), and adds SQL logins with
    // createLogin. Leaves an existing server as it is.
    ErrorInfo create();

    QString folder() const { return m_folder; }
    QString masterPath() const;
    // The folder exists.
    bool exists() const;
    // The folder exists and belongs to the operating-system account running
    // the program.
    bool isOwnedByThisAccount() const;
    // Narrows a folder (and its files) made with wider modes to its owner;
    // true when it is private afterwards.
    bool narrowToOwner() const;

    // Checks a login. "SQL" (or empty): the login must exist in the `master`
    // file and the password must match; otherwise kProviderLoginFailed with
    // a description like PostgreSQL's. "WIN": the operating-system account,
    // no password, admitted only when it owns the folder (another account is
    // refused like a wrong password). A missing folder gives
    // kProviderUnspecified (no server).
    ErrorInfo authenticate(const QString &login, const QString &password,
                           const QString &authType) const;
    // Whether a login authenticated with `authType` may create databases and
    // logins. The operating-system account ("WIN") does when it owns the folder.
    bool mayAdminister(const QString &login, const QString &authType) const;

    // ErrorInfo::kNotADatabase ("file is empty") for a database file that is
    // empty without a write-ahead log beside it: SQLite would make a new
    // database of it. Only the sizes are looked at: a descriptor opened and
    // closed on a database file drops the locks this process's connections
    // hold on it. A file that is not empty is left to SQLite, which refuses
    // one that is no database ("file is not a database") without writing.
    static ErrorInfo checkDatabaseFile(const QString &path);

    // The existing file of `database` (name compared without regard to case);
    // empty when there is none. Never creates it.
    QString databasePath(const QString &database) const;
    QList<Database> databases() const;
    // Creates an empty database file (and the folder when missing). Fails when
    // a database of that name (in any case) exists or the name is not a plain
    // file name.
    ErrorInfo createDatabase(const QString &database);

    QList<Login> logins() const;
    bool hasLogin(const QString &login) const;
    // Adds a login (name unique without regard to case). Creates the folder
    // and the `master` file when missing.
    ErrorInfo createLogin(const QString &login, const QString &password, bool administers);
    ErrorInfo changePassword(const QString &login, const QString &newPassword);

    // Remove a database file (with its journal files) and a login: for
    // undoing what a failed administration command made.
    ErrorInfo dropDatabase(const QString &database);
    ErrorInfo dropLogin(const QString &login);

private:
    // Runs `work` on the `master` file, creating it (and its table) when
    // missing; `work` returns an error text or an empty one.
    ErrorInfo openMaster(const std::function<QString(QSqlDatabase &)> &work);
    // Runs one statement on the row of login `name` in an existing `master`
    // file (its last value bound is the name); a login without a row is an
    // error.
    ErrorInfo changeLoginRow(const QString &name, const QString &sql, const QVariantList &values);

    QString m_folder;
};

} // namespace wk
