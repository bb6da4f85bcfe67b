#pragma once

#include "platform/ErrorInfo.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace wk {

class Connection;

// The stored procedures the program calls on a company database, as C++
// routines registered by name (compared without regard to case). A routine
// runs on the caller's connection, inside the caller's transaction, so it
// commits or rolls back with it. Areas register their procedures at start-up.
class StoredProcedures
{
public:
    // What a routine hands back: rows (when it returns a result set) and, on
    // failure, the error.
    struct Result
    {
        QStringList columns;
        QList<QVariantList> rows;
        ErrorInfo error;
    };
    // Returns false on failure with result->error set (or the connection's
    // lastError when left empty).
    using Routine = std::function<bool(Connection &connection, const QVariantList &params, Result *result)>;

    // Adds or replaces the routine of `name`.
    static void add(const QString &name, Routine routine);
    static void remove(const QString &name);
    static bool contains(const QString &name);
    static Routine find(const QString &name);
    static QStringList names();
};

} // namespace wk
