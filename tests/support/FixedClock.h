#pragma once

#include "common/Clock.h"

#include <QDateTime>

namespace wk::test {

// The program's Clock fixed at a moment while the object lives.
class FixedClock
{
public:
    explicit FixedClock(const QDateTime &moment) { Clock::setFixed(moment); }
    ~FixedClock() { Clock::clearFixed(); }
    FixedClock(const FixedClock &) = delete;
    FixedClock &operator=(const FixedClock &) = delete;
};

} // namespace wk::test
