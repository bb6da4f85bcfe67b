#include "platform/Money.h"

#include <QVarLengthArray>

#include "platform/MoneyOverflow.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace wk {

namespace {

using Wide = __int128;

constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

constexpr std::int64_t kPow10[] = {1, 10, 100, 1000, 10000};

// Known to QVariant and queued connections by name from the start.
[[maybe_unused]] const int kMoneyMetaType = qRegisterMetaType<Money>();

std::int64_t checked(Wide value, const char *what)
{
    if (value < Wide(kMin) || value > Wide(kMax))
        throw MoneyOverflow(std::string("Money overflow in ") + what);
    return static_cast<std::int64_t>(value);
}

// num / den brought to a whole number by `mode`; den is never zero.
Wide divideRounded(Wide num, Wide den, Money::Rounding mode)
{
    Wide q = num / den; // truncated toward zero
    const Wide r = num % den;
    if (r == 0)
        return q;
    const bool negative = (num < 0) != (den < 0);
    const Wide away = negative ? -1 : 1;
    const Wide twiceRest = (r < 0 ? -r : r) * 2;
    const Wide absDen = den < 0 ? -den : den;
    switch (mode) {
    case Money::Rounding::TowardZero:
        return q;
    case Money::Rounding::Down:
        return negative ? q - 1 : q;
    case Money::Rounding::Up:
        return negative ? q : q + 1;
    case Money::Rounding::HalfAwayFromZero:
        return twiceRest >= absDen ? q + away : q;
    case Money::Rounding::HalfEven:
        if (twiceRest > absDen || (twiceRest == absDen && q % 2 != 0))
            return q + away;
        return q;
    }
    return q;
}

// The usual amount, read in 64 bits: [sign]digits[.digits] with no blanks
// and at most 14 whole digits (a stored NUMERIC(19,4) and what the user
// types), so no step can leave the range. Decimals past the fourth are
// rounded half to even, as below. False when the text is not of this shape
// (blanks, more whole digits, anything else): the general reading decides.
bool parseShort(QStringView text, std::int64_t *raw)
{
    constexpr int kShortDigits = 14;
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    bool negative = false;
    if (p != end && (*p == u'-' || *p == u'+')) {
        negative = *p == u'-';
        ++p;
    }
    const char16_t *const whole = p;
    std::int64_t units = 0;
    while (p != end && *p >= u'0' && *p <= u'9')
        units = units * 10 + (*p++ - u'0');
    const auto wholeDigits = p - whole;
    if (wholeDigits > kShortDigits)
        return false;
    std::int64_t frac = 0;
    int fracDigits = 0;
    int firstDropped = -1;
    bool droppedNonZero = false;
    if (p != end && *p == u'.') {
        ++p;
        for (; p != end && *p >= u'0' && *p <= u'9'; ++p, ++fracDigits) {
            const int d = *p - u'0';
            if (fracDigits < Money::kDecimals)
                frac = frac * 10 + d;
            else if (fracDigits == Money::kDecimals)
                firstDropped = d;
            else
                droppedNonZero = droppedNonZero || d != 0;
        }
    }
    if (p != end || wholeDigits + fracDigits == 0)
        return false;
    for (int k = fracDigits; k < Money::kDecimals; ++k)
        frac *= 10;
    std::int64_t magnitude = units * Money::kScale + frac;
    if (firstDropped > 5 || (firstDropped == 5 && (droppedNonZero || magnitude % 2 != 0)))
        ++magnitude;
    *raw = negative ? -magnitude : magnitude;
    return true;
}

// Reads [blanks][sign]digits[.digits][blanks]; at least one digit in all.
// Decimals past the fourth are rounded half to even. Nothing when the text
// is no such number or leaves the range.
std::optional<std::int64_t> parseRaw(QStringView text)
{
    if (std::int64_t raw = 0; parseShort(text, &raw))
        return raw;
    text = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Limit on the magnitude: one more for the negative end of the range.
    const Wide limit = negative ? -Wide(kMin) : Wide(kMax);
    Wide units = 0;
    int digits = 0;
    for (; i < n && text[i].isDigit() && text[i].unicode() < 128; ++i, ++digits) {
        units = units * 10 + (text[i].unicode() - u'0');
        if (units * Money::kScale > limit)
            return std::nullopt;
    }
    Wide frac = 0;
    int fracDigits = 0;
    int firstDropped = -1;     // the fifth decimal, if any
    bool droppedNonZero = false; // any nonzero decimal after the fifth
    if (i < n && text[i] == u'.') {
        ++i;
        for (; i < n && text[i].isDigit() && text[i].unicode() < 128; ++i, ++digits) {
            const int d = text[i].unicode() - u'0';
            if (fracDigits < Money::kDecimals)
                frac = frac * 10 + d;
            else if (fracDigits == Money::kDecimals)
                firstDropped = d;
            else if (d != 0)
                droppedNonZero = true;
            ++fracDigits;
        }
    }
    if (i != n || digits == 0)
        return std::nullopt;
    for (int k = fracDigits; k < Money::kDecimals; ++k)
        frac *= 10;
    Wide magnitude = units * Money::kScale + frac;
    if (firstDropped > 5 || (firstDropped == 5 && (droppedNonZero || magnitude % 2 != 0)))
        ++magnitude;
    if (magnitude > limit)
        return std::nullopt;
    return static_cast<std::int64_t>(negative ? -magnitude : magnitude);
}

} // namespace

Money Money::fromUnits(std::int64_t units)
{
    return fromRaw(checked(Wide(units) * kScale, "fromUnits"));
}

std::optional<Money> Money::parse(const QString &text)
{
    return parse(QStringView(text));
}

std::optional<Money> Money::parse(QStringView text)
{
    if (auto raw = parseRaw(text))
        return fromRaw(*raw);
    return std::nullopt;
}

Money Money::fromText(const QString &text)
{
    return parse(text).value_or(Money());
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw MoneyOverflow("Money::fromDouble: not a finite number");
    // Anything this large is out of range; it also keeps the text below short.
    if (std::fabs(value) >= 1e16)
        throw MoneyOverflow("Money overflow in fromDouble");
    // The shortest decimal text that reads back as the same double: the value
    // the user typed or the calculation meant, not its binary approximation.
    char buffer[400];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        throw MoneyOverflow("Money::fromDouble: cannot convert");
    const QString text = QString::fromLatin1(buffer, res.ptr - buffer);
    if (auto raw = parseRaw(text))
        return fromRaw(*raw);
    throw MoneyOverflow("Money overflow in fromDouble");
}

double Money::toDouble() const
{
    constexpr std::int64_t kExact = std::int64_t(1) << 53;
    if (m_raw > -kExact && m_raw < kExact)
        return double(m_raw) / double(kScale); // one correctly rounded division
    const QByteArray text = toString().toLatin1();
    double result = 0;
    std::from_chars(text.constData(), text.constData() + text.size(), result);
    return result;
}

QString Money::toString() const
{
    return toString(decimalPlaces());
}

QString Money::toString(int decimals) const
{
    if (decimals < 0)
        decimals = 0;
    const int shown = decimals < kDecimals ? decimals : kDecimals;
    const std::int64_t unit = kPow10[kDecimals - shown];
    // Rounded in wide arithmetic: text is always possible, even at the ends of the range.
    const Wide scaled = divideRounded(m_raw, unit, Rounding::HalfAwayFromZero);
    const Wide magnitude = scaled < 0 ? -scaled : scaled;
    const std::int64_t units = static_cast<std::int64_t>(magnitude / kPow10[shown]);
    const std::int64_t frac = static_cast<std::int64_t>(magnitude % kPow10[shown]);
    // Written from the right: the zeros past the stored places, the
    // decimals, the mark, the units, the sign.
    QVarLengthArray<char, 64> text(2 + 20 + decimals);
    char *const end = text.data() + text.size();
    char *p = end;
    if (decimals > 0) {
        for (int k = shown; k < decimals; ++k)
            *--p = '0';
        std::int64_t f = frac;
        for (int k = 0; k < shown; ++k) {
            *--p = char('0' + f % 10);
            f /= 10;
        }
        *--p = '.';
    }
    std::int64_t u = units;
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (scaled < 0)
        *--p = '-';
    return QString::fromLatin1(p, end - p);
}

Money Money::rounded(int decimals, Rounding mode) const
{
    if (decimals >= kDecimals)
        return *this;
    if (decimals < 0)
        decimals = 0;
    const std::int64_t unit = kPow10[kDecimals - decimals];
    const Wide whole = divideRounded(m_raw, unit, mode);
    return fromRaw(checked(whole * unit, "rounded"));
}

int Money::decimalPlaces() const
{
    std::int64_t frac = m_raw % kScale;
    if (frac == 0)
        return 0;
    int places = kDecimals;
    while (frac % 10 == 0) {
        frac /= 10;
        --places;
    }
    return places;
}

Money Money::abs() const
{
    return m_raw < 0 ? -*this : *this;
}

Money Money::operator-() const
{
    return fromRaw(checked(-Wide(m_raw), "negation"));
}

Money Money::operator+(Money other) const
{
    return fromRaw(checked(Wide(m_raw) + other.m_raw, "addition"));
}

Money Money::operator-(Money other) const
{
    return fromRaw(checked(Wide(m_raw) - other.m_raw, "subtraction"));
}

Money Money::operator*(Money other) const
{
    const Wide product = Wide(m_raw) * other.m_raw;
    return fromRaw(checked(divideRounded(product, kScale, Rounding::HalfEven), "multiplication"));
}

Money Money::operator*(std::int64_t factor) const
{
    return fromRaw(checked(Wide(m_raw) * factor, "multiplication"));
}

Money Money::operator/(Money other) const
{
    if (other.m_raw == 0)
        throw MoneyOverflow("Money division by zero");
    const Wide scaled = Wide(m_raw) * kScale;
    return fromRaw(checked(divideRounded(scaled, other.m_raw, Rounding::HalfEven), "division"));
}

Money Money::operator/(std::int64_t divisor) const
{
    if (divisor == 0)
        throw MoneyOverflow("Money division by zero");
    return fromRaw(checked(divideRounded(m_raw, divisor, Rounding::HalfEven), "division"));
}

} // namespace wk
