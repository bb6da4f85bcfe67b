#pragma once

#include "platform/PointerGuard.h"

namespace wk {

// The hourglass pointer for the lifetime of the guard. Guards nest: each one
// puts back the pointer that was showing when it was made.
class WaitCursor : public PointerGuard
{
public:
    WaitCursor() : PointerGuard(Qt::WaitCursor) {}
};

} // namespace wk
