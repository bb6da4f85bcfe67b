/*
 * Turns the error state of a recordset or connection into an exception that carries its own copy
 * of the cause.
 */
#include "data/DatabaseError.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

DatabaseError::DatabaseError(const ErrorInfo &error)
    : std::runtime_error(QStringLiteral("%1: %2").arg(error.number()).arg(error.description()).toStdString())
    , m_error(error)
{
}

DatabaseError DatabaseError::of(const Recordset *rs, const Connection *conn)
{
    ErrorInfo error = rs ? rs->lastError() : ErrorInfo();
    if (!error && conn)
        error = conn->lastError();
    // Neither object recorded an error, yet the exception must still carry a number and text.
    if (!error)
        error = ErrorInfo::objectClosed();
    return DatabaseError(error);
}

void DatabaseError::raise(const Recordset *rs, const Connection *conn)
{
    throw of(rs, conn);
}

} // namespace wk
