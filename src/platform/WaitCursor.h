#pragma once

namespace wk {

// The hourglass pointer for the lifetime of the guard. Guards nest: each one
// puts back the pointer that was showing when it was made.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace wk
