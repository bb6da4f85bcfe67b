/*
 * Works out percentages on the raw integers of the amounts: each public method forms one exact
 * fraction in 128 bits and passes it to a single shared division, which rounds and checks the
 * range.
 */
#include "data/Percentagem.h"

#include "platform/MoneyOverflow.h"

#include <cstdint>
#include <limits>

namespace wk {

namespace {

using Wide = __int128;

// The hundred percent in ten-thousandths.
constexpr Wide kCem = Wide(100) * Money::kScale;

// num / den rounded half to even into an amount's ten-thousandths.
Money dividido(Wide num, Wide den)
{
    if (den == 0)
        throw MoneyOverflow("Percentagem: division by zero");
    // The half test below needs a positive divisor; semTaxa passes a negative one for a rate below
    // -100.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    Wide q = num / den;
    const Wide r = num % den;
    const Wide twice = (r < 0 ? -r : r) * 2;
    // The quotient was cut towards zero, so it moves away from zero: 5/2 stays 2 (even), 7/2 goes
    // from 3 to 4.
    if (twice > den || (twice == den && q % 2 != 0))
        q += num < 0 ? -1 : 1;
    if (q < Wide(std::numeric_limits<std::int64_t>::min()) || q > Wide(std::numeric_limits<std::int64_t>::max()))
        throw MoneyOverflow("Percentagem: out of range");
    return Money::fromRaw(static_cast<std::int64_t>(q));
}

} // namespace

Money Percentagem::de(Money valor, Money taxa)
{
    return dividido(Wide(valor.raw()) * taxa.raw(), kCem);
}

Money Percentagem::semTaxa(Money valor, Money taxa)
{
    return dividido(Wide(valor.raw()) * kCem, kCem + taxa.raw());
}

Money Percentagem::comTaxa(Money valor, Money taxa)
{
    return dividido(Wide(valor.raw()) * (kCem + taxa.raw()), kCem);
}

} // namespace wk
