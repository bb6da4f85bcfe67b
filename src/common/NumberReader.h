#pragma once

#include "platform/Money.h"

#include <QString>

#include <optional>

namespace wk {

// Reads the number at the start of a text the lenient way the input controls
// and the number parser need: blanks are skipped wherever they stand, then an
// optional sign, digits with at most one "." and, where allowed, an exponent
// ("1.5E3"), taken up to the first character that cannot continue the
// number. A text without digits reads as 0. The decimal mark is always ".".
class NumberReader
{
public:
    // The number part in plain form ("-12.5", "3E2", "0" when there are no
    // digits).
    static QString numberPart(const QString &text, bool allowExponent);
    // As a double; beyond the range of a double gives 0.
    static double toDouble(const QString &text, bool allowExponent = true);
    // Exactly, as an amount (decimals past the fourth rounded half to even);
    // nothing when the number lies outside the amount range. No exponent.
    static std::optional<Money> toMoney(const QString &text);
};

} // namespace wk
