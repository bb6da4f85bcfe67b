#pragma once

#include "platform/Money.h"

#include <cstdint>

namespace wk::bench {

// The quotient num / den (den > 0) of an exact wide product, rounded half to
// even into ten-thousandths, as the program's amounts round: the raw side
// works its amounts out inline with it, beside the program's routines.
inline Money arredondado(__int128 num, __int128 den)
{
    __int128 q = num / den;
    const __int128 r = num % den;
    const __int128 dobro = (r < 0 ? -r : r) * 2;
    if (dobro > den || (dobro == den && q % 2 != 0))
        q += num < 0 ? -1 : 1;
    return Money::fromRaw(static_cast<std::int64_t>(q));
}

} // namespace wk::bench
