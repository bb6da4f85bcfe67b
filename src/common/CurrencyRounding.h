#pragma once

#include "platform/Money.h"

namespace wk {

// The four rounding modes of amounts: 1 to the nearest (a value exactly
// halfway goes to the greater neighbour, also below zero: -2.5 gives -2),
// 2 down, 3 up, 4 unchanged; any other mode rounds down. A value with no more
// decimals than asked comes back unchanged in every mode. Exact to the
// amount's four decimals; a result outside the amount range gives 0.
class CurrencyRounding
{
public:
    static Money round(Money value, long decimals, long mode);
};

} // namespace wk
