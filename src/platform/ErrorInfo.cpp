#include "platform/ErrorInfo.h"

#include <QSqlError>

#include <utility>

namespace wk {

namespace {

bool isPostgresAuthentication(const QString &code, const QString &text)
{
    // SQLSTATE class 28: invalid authorization (28000) and wrong password (28P01).
    if (code.startsWith(QLatin1String("28")))
        return true;
    // A refused connection reaches QPSQL without a SQLSTATE, only libpq's text.
    return code.isEmpty()
        && (text.contains(QLatin1String("authentication failed"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("no password supplied"), Qt::CaseInsensitive));
}

long fromSqlState(const QString &code, QSqlError::ErrorType type, const QString &text)
{
    if (isPostgresAuthentication(code, text))
        return ErrorInfo::kProviderLoginFailed;
    if (code == QLatin1String("42P01")) // undefined table or view
        return ErrorInfo::kProviderNoObject;
    if (code == QLatin1String("57014") // statement time-out (query cancelled)
        || code == QLatin1String("55P03")) // lock wait time-out
        return ErrorInfo::kProviderTimeout;
    if (code.startsWith(QLatin1String("23"))) // integrity constraint violation
        return ErrorInfo::kProviderIntegrity;
    if (code.startsWith(QLatin1String("08")) // connection exception
        || code == QLatin1String("3D000") // database does not exist
        || code.startsWith(QLatin1String("57P"))) // server shut down or not accepting
        return ErrorInfo::kProviderUnspecified;
    if (type == QSqlError::ConnectionError)
        return ErrorInfo::kProviderUnspecified;
    return ErrorInfo::kProviderSyntax;
}

long fromSqliteCode(int code, QSqlError::ErrorType type, const QString &text)
{
    switch (code & 0xFF) { // extended result codes keep the primary code in the low byte
    case 1: // SQLITE_ERROR
        if (text.contains(QLatin1String("no such table"), Qt::CaseInsensitive)
            || text.contains(QLatin1String("no such view"), Qt::CaseInsensitive))
            return ErrorInfo::kProviderNoObject;
        break;
    case 5: // SQLITE_BUSY
    case 6: // SQLITE_LOCKED
        return ErrorInfo::kProviderTimeout;
    case 19: // SQLITE_CONSTRAINT
        return ErrorInfo::kProviderIntegrity;
    case 23: // SQLITE_AUTH
        return ErrorInfo::kProviderLoginFailed;
    case 14: // SQLITE_CANTOPEN
    case 26: // SQLITE_NOTADB
        return ErrorInfo::kProviderUnspecified;
    default:
        break;
    }
    if (type == QSqlError::ConnectionError)
        return ErrorInfo::kProviderUnspecified;
    return ErrorInfo::kProviderSyntax;
}

} // namespace

ErrorInfo::ErrorInfo(long number, QString description, QString source)
    : m_number(number)
    , m_description(std::move(description))
    , m_source(std::move(source))
{
}

ErrorInfo ErrorInfo::fromSqlError(const QSqlError &error)
{
    if (error.type() == QSqlError::NoError)
        return {};

    QString text = error.databaseText();
    if (text.isEmpty())
        text = error.driverText();
    const QString code = error.nativeErrorCode().trimmed();

    // SQLite's result codes are plain numbers; PostgreSQL's SQLSTATEs are
    // five characters and never all digits with fewer than five.
    bool numeric = false;
    const int sqliteCode = code.toInt(&numeric);
    const long number = numeric && code.size() < 5 ? fromSqliteCode(sqliteCode, error.type(), text)
                                                   : fromSqlState(code, error.type(), text);
    return ErrorInfo(number, text);
}

} // namespace wk
