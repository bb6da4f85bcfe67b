#pragma once

#include "platform/Money.h"

#include <QString>

#include <optional>

namespace wk {

// The program's number text: "." is the decimal mark and "," the thousands
// separator, always, whatever the desktop's regional settings say.
class NumberText
{
public:
    // "1,234.50" (grouping) or "1234.50"; rounded half away from zero.
    static QString format(Money value, int decimals, bool grouping);
    // The same for a double, rounded half away from zero on the decimal value
    // the double stands for (2.675 gives "2.68"). NaN and infinities give "nan",
    // "inf" and "-inf".
    static QString format(double value, int decimals, bool grouping);

    // Puts `separator` between groups of three digits of the whole part of a
    // plain number text ("-1234567.5" -> "-1,234,567.5" with ",").
    static QString groupDigits(const QString &plain, const QString &separator = QStringLiteral(","));

    // Reads "1234.56", "-1,234.56", " +12 ". Commas must group the whole part
    // in threes ("1,5" is refused, not read as 15). Invalid text gives 0 with
    // *ok set to false.
    static double parse(const QString &text, bool *ok = nullptr);
    // The same grammar read exactly into an amount; nothing for invalid text
    // or an amount out of range.
    static std::optional<Money> parseMoney(const QString &text);
};

} // namespace wk
