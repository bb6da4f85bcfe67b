#pragma once

#include <Qt>

namespace wk {

// Shows a mouse pointer for the lifetime of the guard (the arrow before a
// message, the hourglass during long work). Guards nest: each one puts back
// the pointer that was showing when it was made. Without a GUI application
// (the administration commands) it does nothing.
class PointerGuard
{
public:
    explicit PointerGuard(Qt::CursorShape shape);
    ~PointerGuard();
    PointerGuard(const PointerGuard &) = delete;
    PointerGuard &operator=(const PointerGuard &) = delete;

private:
    bool m_set = false;
};

} // namespace wk
