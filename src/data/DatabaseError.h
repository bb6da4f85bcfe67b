#pragma once

#include "platform/ErrorInfo.h"

#include <stdexcept>

namespace wk {

// A database failure that a routine leaves to its caller (the server-time
// routines, the next code of a table). Carries the number and description the
// error box shows.
class DatabaseError : public std::runtime_error
{
public:
    explicit DatabaseError(const ErrorInfo &error);

    const ErrorInfo &error() const { return m_error; }

private:
    ErrorInfo m_error;
};

} // namespace wk
