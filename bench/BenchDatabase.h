#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace wk {

// A throwaway database for a benchmark on one engine:
//  - "sqlite": an embedded server in a temporary folder with its own
//    administering login;
//  - "postgres": a database on the test cluster named by WK_TEST_PG_* (not
//    available when those are unset), made as the program makes a company's
//    (DatabaseServer::createDatabase: the owner's role, citext), dropped by
//    drop().
struct BenchDatabase
{
    QString name, server, database, login, password;
    std::unique_ptr<QTemporaryDir> folder;
    bool dropPostgres = false;

    // Creates the database; false when the engine is not available.
    bool createSqlite();
    bool createPostgres(const QString &databasePrefix);
    // Opens `connection` on it (PostgreSQL: with the citext extension).
    bool open(Connection &connection) const;
    void drop();
};

} // namespace wk
