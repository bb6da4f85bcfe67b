#pragma once

#include "platform/ErrorInfo.h"

#include <stdexcept>

namespace wk {

class Connection;
class Recordset;

// A database failure that a routine leaves to its caller (the server-time
// routines, the next code of a table). Carries the number and description the
// error box shows.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const ErrorInfo &error);

    // The failure of a read: the recordset's error, else the connection's,
    // else "object closed". Either may be null.
    static DatabaseError of(const Recordset *rs, const Connection *conn);
    static DatabaseError of(const Recordset &rs, const Connection &conn) { return of(&rs, &conn); }

    // The same, thrown.
    [[noreturn]] static void raise(const Recordset *rs, const Connection *conn);
    [[noreturn]] static void raise(const Recordset &rs, const Connection &conn) { raise(&rs, &conn); }

    const ErrorInfo &error() const { return m_error; }

private:
    ErrorInfo m_error;
};

} // namespace wk
