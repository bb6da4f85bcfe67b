#pragma once

#include "platform/Money.h"

namespace wk {

// Percentages of amounts, each worked out exactly and rounded once, half to
// even, to the amount's four decimals. A result outside the amount range, or
// a rate of -100 where it divides, throws MoneyOverflow.
class Percentagem
{
public:
    // valor x taxa / 100 (23 % of 30.38 gives 6.9874).
    static Money de(Money valor, Money taxa);
    // valor / (1 + taxa / 100): the value without the rate (123 at 23 % gives 100).
    static Money semTaxa(Money valor, Money taxa);
    // valor x (1 + taxa / 100): the value raised by the rate (9.99 at 10 % gives 10.989).
    static Money comTaxa(Money valor, Money taxa);
};

} // namespace wk
