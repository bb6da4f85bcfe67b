#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace wk {

// A company made once per engine and test run, and copied for every test that
// needs one, instead of each test making its 188 tables and starting rows again.
// The copy is the company CompanySchema::create makes, on the server's own
// creation path: on the embedded server a copy of the database file, on
// PostgreSQL a database cloned from a template database.
//
// A template is named by a digest of what CompanySchema::create would run
// (every table's and view's statements in the engine's dialect, the starting
// rows, the version): a test that replaced the declarations, or a build with
// another schema, gets a template of its own. Embedded templates live in
// WK_TEST_TEMPLATE_DIR (./test.sh makes one for the run) or else in a folder of
// this account's under the temporary folder; PostgreSQL templates live on the
// test cluster, which ./test.sh makes for the run. Several test processes may
// ask for the same template at once: one makes it under a lock, the others wait.
class CompanyTemplate
{
public:
    // Replaces the embedded company database file `databaseFile` (closed, of a
    // server made by EmbeddedServer) by a copy of the template of `digest`.
    // The file keeps its private mode. False, with the cause in `error`, on
    // any failure.
    static bool copyEmbedded(const QString &digest, const QString &databaseFile, QString *error);

    // Makes the company database of `code` on the PostgreSQL server `server`
    // as a clone of the template of `digest`, owned and used as ServerCatalog
    // makes a company's. False, with the cause in `error`.
    static bool createPostgres(const QString &digest, const QString &server, const QString &adminLogin,
                               const QString &adminPassword, const QString &code, QString *error);

    // The digest naming the template of the engine of `dialect` (an open
    // connection's).
    static QString digest(const SqlDialect &dialect);
};

} // namespace wk
