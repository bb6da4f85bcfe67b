#pragma once

#include <QString>

class QTextStream;

namespace wk {

class AdminOptions;
class Connection;
class DatabaseServer;
class ServerAddress;
class ServerCatalog;

// How the administration commands reach a server and its companies: with
// the administering login of their options (--server, --login) and its
// password. Each false return has its cause written to `err`.
class AdminServerAccess
{
public:
    // Sets up `host`, the server at `address`, when it does not exist yet
    // (an embedded server's folder).
    static bool setUpServer(DatabaseServer &host, const ServerAddress &address, QTextStream &err);

    // Opens the catalogue of the server; a server that does not exist yet is
    // set up first (setUpServer).
    static bool openCatalog(ServerCatalog &catalog, const AdminOptions &options, const QString &adminPassword,
                            QTextStream &err);

    // Opens `database` of the server; the cause of a failure is the
    // connection's lastError().
    static bool openDatabase(Connection &connection, const AdminOptions &options, const QString &adminPassword,
                             const QString &database);

    // "A empresa %1 não existe no servidor." of `database`.
    static QString missingCompanyText(const QString &database);
    // Whether the catalogue holds the company `database`.
    static bool findCompany(ServerCatalog &catalog, const QString &database, QTextStream &err);

    // Opens the company `database` and reads the version it was brought to
    // (one that cannot be read counts as none), and how it stands to the
    // program's version in `order` (below 0 older, 0 the same, above 0
    // newer). False when it cannot be opened (`openFailure`: %1 the
    // database, %2 the cause; a file that is no database is said to be one),
    // cannot be read (a file that is no database, which opens) or has no
    // version.
    static bool openWithVersion(Connection &connection, const AdminOptions &options, const QString &adminPassword,
                                const QString &database, const QString &openFailure, QString *version, int *order,
                                QTextStream &err);

    // The catalogue opened, the company `database` found on it and opened
    // with its version (openWithVersion).
    static bool openCompany(ServerCatalog &catalog, Connection &connection, const AdminOptions &options,
                            const QString &adminPassword, const QString &database, QString *version, int *order,
                            QTextStream &err);

    // openCompany, of a company at the program's version only.
    static bool openCompanyAtVersion(ServerCatalog &catalog, Connection &connection, const AdminOptions &options,
                                     const QString &adminPassword, const QString &database, QTextStream &err);
};

} // namespace wk
