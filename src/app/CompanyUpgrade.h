#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace wk {

class Connection;

// Brings existing company databases to the program's version (the version
// text Actualiza.Versao records, CompanySchema::versionText). In one
// transaction per company:
//  1. the declared tables, columns and indexes the database lacks are created
//     (CompanySchema::tables()), then the declared views it lacks
//     (CompanySchema::views(); a view it has is left as it is);
//  2. the starting rows go into each declared table that has no row at all,
//     with the company's name and year read from its own ParamGeral;
//  3. the numbered steps (CompanyUpgradeSteps) newer than the company's
//     version run in number order;
//  4. Actualiza.Versao is raised to the program's version.
// A company already at the program's version gets step 1 alone, with the
// starting rows of the tables it puts back (a table or view dropped by hand):
// Completed, naming what went back, or Current when it lacked nothing.
// A failure anywhere rolls everything back: the company stays as it was. A
// company converted by a newer program, or whose version cannot be read, is
// never touched; one whose tables another workstation holds locked is not
// waited on (kLockTimeoutMilliseconds) and fails.
class CompanyUpgrade
{
public:
    enum class Outcome {
        Upgraded,   // brought to the program's version
        Current,    // already at the program's version: nothing done
        Completed,  // at the program's version, what it lacked of the schema put back (detail: what)
        Newer,      // converted by a newer program: not touched
        NoVersion,  // no readable version in Actualiza: not touched
        Failed,     // the upgrade failed and was rolled back (or never began)
        ServerSkipped, // a server whose login does not administer it
    };

    struct Report
    {
        QString server;
        QString database; // empty for a report on a whole server
        Outcome outcome = Outcome::Failed;
        QString detail;   // the cause of a failure or of a skip
    };

    // A server and the credentials to use there (the password in the clear).
    struct Server
    {
        QString server;
        QString login;
        QString password;
        QString authType; // "SQL" or "WIN"
    };

    static constexpr int kLockTimeoutMilliseconds = 2000;

    // The version Actualiza records (empty when there is none); false when it
    // cannot be read, with the cause in connection.lastError().
    static bool storedVersion(Connection &connection, QString *version);

    // Upgrades the company database `connection` is open on (no transaction
    // open); the connection keeps the short lock time-out afterwards.
    static Report upgrade(Connection &connection);
    // Opens the company database `database` of the server and upgrades it.
    static Report upgrade(const Server &server, const QString &database);
    // The company databases of a server, in name order; false with the
    // server's report in *failure when it cannot be read.
    static bool companies(const Server &server, QStringList *databases, Report *failure);
    // The server's own databases beside the companies (the program
    // database, the exchange's), where it has them, in the program's form of
    // rights (ServerCatalog::prepareTables), with the declared tables they
    // lack. A failure is appended to *reports, naming the database.
    static void secureServerDatabases(const Server &server, QList<Report> *reports);

    // The summary of a run in Portuguese: how many companies were upgraded,
    // were already current and failed, each failure and each company or
    // server left alone named with its cause, each completed one with what
    // was put back.
    static QString summary(const QList<Report> &reports);
};

} // namespace wk
