#include "platform/ErrorInfo.h"

#include <QSqlError>

#include "platform/db/PostgresDialect.h"
#include "platform/db/SqliteDialect.h"

#include <utility>

namespace wk {

ErrorInfo::ErrorInfo(long number, QString description, QString source)
    : m_number(number)
    , m_description(std::move(description))
    , m_source(std::move(source))
{
}

ErrorInfo ErrorInfo::fromSqlError(const QSqlError &error)
{
    // Only for a failure whose connection is not at hand: the engine is told
    // by its code (SQLite's result codes are plain numbers, PostgreSQL's
    // SQLSTATEs five characters).
    bool numeric = false;
    const QString code = error.nativeErrorCode().trimmed();
    code.toInt(&numeric);
    if (numeric && code.size() < 5)
        return SqliteDialect().errorFrom(error);
    return PostgresDialect().errorFrom(error);
}

} // namespace wk
