#include "common/CurrencyRounding.h"

#include "platform/MoneyOverflow.h"

namespace wk {

Money CurrencyRounding::round(Money value, long decimals, long mode)
{
    if (mode == 4)
        return value;
    // A negative count is taken as 0.
    const int places = decimals < 0 ? 0 : (decimals > Money::kDecimals ? Money::kDecimals : int(decimals));
    // Decimal places of the fraction above the whole number below the value:
    // the same as the value's own.
    const int needed = value.decimalPlaces();
    if (needed <= places)
        return value;
    try {
        switch (mode) {
        case 1: {
            // The fraction counted upwards from the whole number below.
            std::int64_t fraction = value.raw() % Money::kScale;
            if (fraction < 0)
                fraction += Money::kScale;
            Money nudged = value;
            if (places == 0 && fraction == Money::kScale / 2)
                nudged = value + Money::fromRaw(100); // 0.01
            else if (places >= 1) {
                // The last of the fraction's significant decimal digits.
                std::int64_t digits = fraction;
                while (digits != 0 && digits % 10 == 0)
                    digits /= 10;
                if (digits % 10 == 5)
                    nudged = value + Money::fromRaw(1); // 0.0001
            }
            return nudged.rounded(places, Money::Rounding::HalfEven);
        }
        case 3:
            return value.rounded(places, Money::Rounding::Up);
        default:
            return value.rounded(places, Money::Rounding::Down);
        }
    } catch (const MoneyOverflow &) {
        return Money();
    }
}

} // namespace wk
