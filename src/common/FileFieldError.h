#pragma once

#include "platform/ErrorInfo.h"

#include <stdexcept>

namespace wk {

// A failure while a file moves between the disk and a database field (a file
// that cannot be opened, a field that cannot be read or set), left to the
// caller. Carries the number and description the error box shows.
class FileFieldError : public std::runtime_error
{
public:
    explicit FileFieldError(const ErrorInfo &error);

    const ErrorInfo &error() const { return m_error; }

private:
    ErrorInfo m_error;
};

} // namespace wk
