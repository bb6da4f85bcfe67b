#pragma once

#include <QMetaType>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace wk {

// Fixed-point currency amount: a 64-bit count of ten-thousandths, the same
// range and precision as the Currency type the program's data was made with.
// Amounts never pass through binary floating point; arithmetic is exact and
// an operation whose result leaves the range throws MoneyOverflow.
class Money
{
public:
    static constexpr int kDecimals = 4;
    static constexpr std::int64_t kScale = 10000;

    // How a value is brought to fewer decimals.
    enum class Rounding {
        HalfAwayFromZero, // 1.125 -> 1.13, -1.125 -> -1.13
        HalfEven,         // 1.125 -> 1.12, 1.135 -> 1.14 (the implicit rounding of Currency)
        TowardZero,       // truncation: 1.239 -> 1.23, -1.239 -> -1.23
        Down,             // floor: -1.231 -> -1.24
        Up,               // ceiling: 1.231 -> 1.24
    };

    constexpr Money() = default;
    // A whole number of units.
    constexpr Money(int units) : m_raw(std::int64_t(units) * kScale) {}

    static constexpr Money fromRaw(std::int64_t tenThousandths) { Money m; m.m_raw = tenThousandths; return m; }
    static Money fromUnits(std::int64_t units);
    // Reads "1234.5678", "-0.1", "+3", " 12 " ("." as decimal mark, no grouping).
    // More than four decimals are rounded half to even, as Currency does.
    // Returns nothing for text that is not such a number or is out of range.
    static std::optional<Money> parse(const QString &text);
    static std::optional<Money> parse(QStringView text);
    // Like parse, but empty or invalid text gives 0.
    static Money fromText(const QString &text);
    // Nearest amount to a double, half to even (how Currency takes a Double).
    static Money fromDouble(double value);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const;
    // Plain text with "." and only the decimals needed: "1234.5", "-0.0001", "0".
    QString toString() const;
    // Text with exactly `decimals` decimals (0..4), "." as mark, no grouping;
    // the value is rounded half away from zero, as the Format function shows it.
    // More than four decimals are filled with zeros.
    QString toString(int decimals) const;

    Money rounded(int decimals, Rounding mode) const;
    // Decimal places the value needs (0..4), trailing zeros not counted.
    int decimalPlaces() const;
    constexpr bool isZero() const { return m_raw == 0; }
    constexpr bool isNegative() const { return m_raw < 0; }
    Money abs() const;

    Money operator-() const;
    Money operator+(Money other) const;
    Money operator-(Money other) const;
    // Exact product rounded half to even to four decimals.
    Money operator*(Money other) const;
    Money operator*(std::int64_t factor) const;
    // Quotient rounded half to even to four decimals; division by zero throws.
    Money operator/(Money other) const;
    Money operator/(std::int64_t divisor) const;
    Money &operator+=(Money other) { return *this = *this + other; }
    Money &operator-=(Money other) { return *this = *this - other; }

    constexpr auto operator<=>(const Money &) const = default;

private:
    std::int64_t m_raw = 0;
};

} // namespace wk

Q_DECLARE_METATYPE(wk::Money)
