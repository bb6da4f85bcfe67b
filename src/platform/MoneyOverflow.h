#pragma once

#include <stdexcept>
#include <string>

namespace wk {

// Thrown by Money when a result leaves the range of the type, when a value
// cannot be represented at all (NaN, infinity) or on division by zero.
class MoneyOverflow : public std::overflow_error
{
public:
    explicit MoneyOverflow(const std::string &what) : std::overflow_error(what) {}
};

} // namespace wk
