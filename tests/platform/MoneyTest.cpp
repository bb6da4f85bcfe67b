/*
 * Tests a decimal amount kept as a 64-bit count of ten-thousandths, so 1234.5678 has the raw value
 * 12345678. The cases cover arithmetic, rounding, range errors, reading and writing text,
 * conversion from and to double, and storage in a QVariant. Many are tables whose amounts are
 * written as text and read by a helper that itself relies on parsing. The parsing tests compare
 * with raw integers instead, so when they fail, look there before trusting failures elsewhere.
 */
#include "platform/Money.h"
#include "platform/MoneyOverflow.h"

#include <QMetaType>
#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace wk {

namespace {

using R = Money::Rounding;

// As amounts the limits are 922337203685477.5807 and -922337203685477.5808. The negative side
// reaches one step further, so the smallest value has no positive counterpart.
constexpr std::int64_t kMaxRaw = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinRaw = std::numeric_limits<std::int64_t>::min();

// Reads an amount for the tables. On bad text it records a failure and returns zero, so the test
// goes on; ASSERT_TRUE could not be used here because it needs a function returning void.
Money m(const char *text)
{
    const auto value = Money::parse(QString::fromLatin1(text));
    EXPECT_TRUE(value.has_value()) << text;
    return value.value_or(Money());
}

} // namespace

TEST(Money, SumsOfDecimalFractionsAreExact)
{
    // In raw values this is 1000 + 2000 = 3000, whereas the same sum in doubles gives
    // 0.30000000000000004.
    EXPECT_EQ(m("0.1") + m("0.2"), m("0.3"));
    // Ten raw steps of 1000 must land exactly on 10000; an error carried over from the double 0.1
    // would add up here.
    Money sum;
    for (int i = 0; i < 10; ++i)
        sum += Money::fromDouble(0.1);
    EXPECT_EQ(sum, Money(1));
    EXPECT_EQ(m("1") - m("0.9") - m("0.1"), Money());
}

TEST(Money, RoundsInEveryMode)
{
    struct Row { const char *name; const char *value; int decimals; R mode; const char *expected; };
    // Rounding to 2 decimals works in raw steps of 100. 1234.565 is raw 12345650, whose remainder
    // 50 is an exact tie: half even keeps 1234.56 because 6 is even, while 1234.5651 leaves 51 and
    // goes up. Down and Up follow the number line, not the magnitude, so -1.231 goes down to -1.24
    // and -1.239 goes up to -1.23.
    const Row rows[] = {
        {"half away up", "1234.565", 2, R::HalfAwayFromZero, "1234.57"},
        {"half even down", "1234.565", 2, R::HalfEven, "1234.56"},
        {"half even up", "1234.575", 2, R::HalfEven, "1234.58"},
        {"half even above half", "1234.5651", 2, R::HalfEven, "1234.57"},
        {"toward zero", "1.239", 2, R::TowardZero, "1.23"},
        {"down", "1.231", 2, R::Down, "1.23"},
        {"up", "1.231", 2, R::Up, "1.24"},
        {"neg half away", "-1.125", 2, R::HalfAwayFromZero, "-1.13"},
        {"neg half even", "-1.125", 2, R::HalfEven, "-1.12"},
        {"neg half even odd", "-1.135", 2, R::HalfEven, "-1.14"},
        {"neg toward zero", "-1.239", 2, R::TowardZero, "-1.23"},
        {"neg down", "-1.231", 2, R::Down, "-1.24"},
        {"neg up", "-1.239", 2, R::Up, "-1.23"},
        {"neg below half", "-1.1249", 2, R::HalfAwayFromZero, "-1.12"},
        {"to units half even", "2.5", 0, R::HalfEven, "2"},
        {"to units half away", "2.5", 0, R::HalfAwayFromZero, "3"},
        {"neg to units half even", "-3.5", 0, R::HalfEven, "-4"},
        {"small neg up to zero", "-0.0001", 0, R::Up, "0"},
        {"small neg down", "-0.0001", 0, R::Down, "-1"},
        {"already round", "-7.5", 1, R::Up, "-7.5"},
        {"four decimals unchanged", "1.2345", 4, R::TowardZero, "1.2345"},
        {"carry into units", "9.995", 2, R::HalfAwayFromZero, "10"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(m(r.value).rounded(r.decimals, r.mode), m(r.expected)) << r.name;
}

TEST(Money, ProductsAndQuotientsRoundHalfEvenToFourDecimals)
{
    // The results are computed while the table is being built, so an exception from one of them
    // ends the test before a row is compared.
    struct Row { const char *name; Money result; const char *expected; };
    // A product is raw a times raw b over 10000: 0.0003 * 0.5 gives 3 * 5000 / 10000 = 1.5, which
    // goes to the even 2. A quotient is raw a times 10000 over raw b: 0.0001 / 2 gives 10000 /
    // 20000 = 0.5, which goes to 0. In the large product the raw factors multiply to 10^20, beyond
    // 64 bits, although the result fits, so the range may be checked only after scaling back.
    const Row rows[] = {
        {"exact product", m("12.5") * m("3"), "37.5"},
        {"product half to even down", m("0.0001") * m("0.5"), "0"},
        {"product half to even up", m("0.0003") * m("0.5"), "0.0002"},
        {"product above half", m("1.2345") * m("1.0001"), "1.2346"}, // 1.23462345
        {"negative product half", m("-0.0003") * m("0.5"), "-0.0002"},
        {"large exact product", m("1000000000") * m("1000"), "1000000000000"},
        {"product by integer", m("0.0001") * std::int64_t(7), "0.0007"},
        {"one third", m("1") / m("3"), "0.3333"},
        {"two thirds", m("2") / m("3"), "0.6667"},
        {"negative quotient", m("-2") / m("3"), "-0.6667"},
        {"quotient half to even down", m("0.0001") / m("2"), "0"},
        {"quotient half to even up", m("0.0003") / m("2"), "0.0002"},
        {"quotient by negative", m("1") / m("-8"), "-0.125"},
        {"integer divisor", m("10") / std::int64_t(4), "2.5"},
        {"integer divisor half even", m("0.0005") / std::int64_t(2), "0.0002"},
        {"rate conversion", m("100") / m("200.482"), "0.4988"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(r.result, m(r.expected)) << r.name;
}

TEST(Money, ResultsOutOfRangeThrow)
{
    const Money max = Money::fromRaw(kMaxRaw);
    const Money min = Money::fromRaw(kMinRaw);
    EXPECT_THROW(max + Money::fromRaw(1), MoneyOverflow);
    EXPECT_THROW(min - Money::fromRaw(1), MoneyOverflow);
    // Negating the smallest raw value would need 2^63, one more than the largest; abs() and
    // division by -1 meet the same limit.
    EXPECT_THROW(-min, MoneyOverflow);
    EXPECT_THROW(min.abs(), MoneyOverflow);
    EXPECT_THROW(max * m("1.0001"), MoneyOverflow);
    EXPECT_THROW(max * std::int64_t(2), MoneyOverflow);
    EXPECT_THROW(max / m("0.5"), MoneyOverflow);
    EXPECT_THROW(min / std::int64_t(-1), MoneyOverflow);
    // Rounding up would give 922337203685478, which is already out of range as whole units, as the
    // next line shows.
    EXPECT_THROW(max.rounded(0, R::Up), MoneyOverflow);
    EXPECT_THROW(Money::fromUnits(922337203685478), MoneyOverflow);
    // Division by zero is reported with the same exception as a result out of range, for both
    // kinds of divisor.
    EXPECT_THROW(m("1") / Money(), MoneyOverflow);
    EXPECT_THROW(m("1") / std::int64_t(0), MoneyOverflow);
    EXPECT_THROW(Money::fromDouble(1e16), MoneyOverflow);
    // NaN compares false with any bound, so a test for "too large or too small" alone would let it
    // through.
    EXPECT_THROW(Money::fromDouble(std::nan("")), MoneyOverflow);
    EXPECT_THROW(Money::fromDouble(-std::numeric_limits<double>::infinity()), MoneyOverflow);
    // Code that catches std::overflow_error also catches this exception.
    static_assert(std::is_base_of_v<std::overflow_error, MoneyOverflow>);

    // The ends of the range themselves are fine.
    EXPECT_EQ((max - Money::fromRaw(1)) + Money::fromRaw(1), max);
    EXPECT_EQ(-max, Money::fromRaw(kMinRaw + 1));
    // The largest whole amount: 922337203685477 * 10000 still fits, while one unit more does not.
    EXPECT_EQ(Money::fromUnits(922337203685477).raw(), 9223372036854770000);
}

TEST(Money, ParsesOnlyPlainDecimalText)
{
    struct Row { const char *name; const char *text; std::optional<std::int64_t> raw; };
    // Digits after the fourth decimal are rounded half to even, and all of them count: 0.00005 is
    // a tie and gives 0, but 0.000050001 is above it and gives 1. The range applies after
    // rounding, so 922337203685477.58075, a tie between raw endings 5807 and 5808, goes to the
    // even 5808 and is refused. The same digits 5808 are accepted with a minus sign.
    const Row rows[] = {
        {"four decimals", "1234.5678", 12345678},
        {"negative fraction", "-0.1", -1000},
        {"plus sign", "+3", 30000},
        {"blanks around", " 12 ", 120000},
        {"leading zeros", "0007.50", 75000},
        {"no whole part", ".5", 5000},
        {"no decimals after mark", "5.", 50000},
        {"fifth decimal half to even down", "0.00005", 0},
        {"fifth decimal half to even up", "0.00015", 2},
        {"beyond half", "0.000050001", 1},
        {"negative half to even", "-0.00015", -2},
        {"largest", "922337203685477.5807", kMaxRaw},
        {"smallest", "-922337203685477.5808", kMinRaw},
        {"empty", "", std::nullopt},
        {"blank", "   ", std::nullopt},
        {"grouping comma", "1,234.5", std::nullopt},
        {"decimal comma", "1,5", std::nullopt},
        {"two marks", "1.2.3", std::nullopt},
        {"letters", "abc", std::nullopt},
        {"trailing letter", "12a", std::nullopt},
        {"two signs", "+-1", std::nullopt},
        {"blank after sign", "- 1", std::nullopt},
        {"inner blank", "1 2", std::nullopt},
        {"exponent", "1e3", std::nullopt},
        {"mark only", ".", std::nullopt},
        {"sign only", "-", std::nullopt},
        {"above range", "922337203685477.5808", std::nullopt},
        {"rounds out of range", "922337203685477.58075", std::nullopt},
        {"far above range", "99999999999999999999999999", std::nullopt},
    };
    for (const Row &r : rows) {
        const auto value = Money::parse(QString::fromLatin1(r.text));
        // Must stop the test on a mismatch, since r.raw is dereferenced below whenever a value was
        // read.
        ASSERT_EQ(value.has_value(), r.raw.has_value()) << r.name;
        if (value) {
            EXPECT_EQ(value->raw(), *r.raw) << r.name;
        }
    }
    // These are Arabic-Indic digits, which Unicode-aware checks such as QChar::isDigit accept, so
    // the reader has to limit itself to 0 to 9.
    EXPECT_FALSE(Money::parse(QString::fromUtf16(u"\u0661\u0662")).has_value()) << "non-ASCII digits";
    // Unlike parse, fromText turns unreadable text into zero, so its result cannot tell "x" from
    // "0".
    EXPECT_EQ(Money::fromText(QStringLiteral("x")), Money());
    EXPECT_EQ(Money::fromText(QStringLiteral("2.5")), m("2.5"));
}

// The usual amounts (sign, up to 14 whole digits, a mark, decimals, no
// blanks) are read in one step; each reads as the same text with blanks
// around it, which takes the general reading, and from a view of a longer
// text.
TEST(Money, ReadsTheUsualAmountsAsTheGeneralReadingDoes)
{
    struct Row { const char *name; const char *text; std::optional<std::int64_t> raw; };
    // With 14 whole digits the raw value cannot overflow: even 99999999999999.99995, which rounds
    // up, gives 10^18, well below the limit of about 9.22 * 10^18. From 15 digits on it can, as
    // the rows at the range ends show. Trailing zeros leave a tie a tie, so 2.00005000 gives
    // 20000, while 2.000050000001 gives 20001.
    const Row rows[] = {
        {"stored form", "1234.5000", 12345000},
        {"negative stored form", "-1234.5000", -12345000},
        {"negative fraction", "-0.0001", -1},
        {"zero", "0.0000", 0},
        {"negative zero", "-0", 0},
        {"no decimals", "1000000", 10000000000},
        {"negative no decimals", "-42", -420000},
        {"plus sign", "+7.25", 72500},
        {"mark without decimals", "12.", 120000},
        {"decimals without units", ".0625", 625},
        {"many decimals, half to even down", "2.00005000", 20000},
        {"many decimals, half to even up", "2.00015", 20002},
        {"many decimals, above half", "2.000050000001", 20001},
        {"many decimals, below half", "2.00004999999999", 20000},
        {"negative many decimals, half to even up", "-2.00015", -20002},
        {"negative many decimals, above half", "-0.33333333333333333333", -3333},
        {"many decimals carry", "9.99995", 100000},
        {"largest of 14 digits", "99999999999999.9999", 999999999999999999},
        {"smallest of 14 digits", "-99999999999999.9999", -999999999999999999},
        {"14 digits rounding up", "99999999999999.99995", 1000000000000000000},
        {"15 digits", "100000000000000.0001", 1000000000000000001},
        {"largest", "922337203685477.5807", kMaxRaw},
        {"smallest", "-922337203685477.5808", kMinRaw},
        {"above range", "922337203685477.5808", std::nullopt},
        {"sign only", "-", std::nullopt},
        {"mark only", ".", std::nullopt},
        {"sign and mark", "-.", std::nullopt},
        {"two marks", "1.2.3", std::nullopt},
        {"letter after decimals", "1.25x", std::nullopt},
        {"exponent", "1.5e3", std::nullopt},
        {"decimal comma", "1,5", std::nullopt},
    };
    for (const Row &r : rows) {
        const QString text = QString::fromLatin1(r.text);
        for (const QString &written : {text, QStringLiteral("  %1 ").arg(text)}) {
            const auto value = Money::parse(written);
            ASSERT_EQ(value.has_value(), r.raw.has_value()) << r.name << " '" << written.toStdString() << "'";
            if (value) {
                EXPECT_EQ(value->raw(), *r.raw) << r.name << " '" << written.toStdString() << "'";
            }
        }
        // The view ends just before a bracket, so a reader that ran past the view's length would
        // meet a wrong character. The string has to outlive the view, which does not own its text.
        const QString longer = QStringLiteral("[%1]").arg(text);
        const auto inView = Money::parse(QStringView(longer).mid(1, text.size()));
        ASSERT_EQ(inView.has_value(), r.raw.has_value()) << r.name << " in a view";
        if (inView) {
            EXPECT_EQ(inView->raw(), *r.raw) << r.name << " in a view";
        }
    }
}

TEST(Money, FromDoubleTakesTheShortestDecimalOfTheDouble)
{
    struct Row { const char *name; double value; std::int64_t raw; };
    // 0.00005 and 0.00015 have no exact binary form, yet must be treated as true decimal ties,
    // giving 0 and 2. 1234.565 must become raw 12345650, so that a later rounding to 2 decimals
    // still sees an exact half. The sum 0.1 + 0.2 loses its stray last digit in the rounding to
    // four decimals.
    const Row rows[] = {
        {"tenth", 0.1, 1000},
        {"below .565 in binary", 1234.565, 12345650},
        {"below .675 in binary", 2.675, 26750},
        {"half to even down", 0.00005, 0},
        {"half to even up", 0.00015, 2},
        {"negative half to even", -0.00015, -2},
        {"sum of doubles", 0.1 + 0.2, 3000}, // 0.30000000000000004
        {"negative zero", -0.0, 0},
        {"tiny", 1e-300, 0},
        {"large", 123456789012.3456, 1234567890123456},
    };
    for (const Row &r : rows)
        EXPECT_EQ(Money::fromDouble(r.value).raw(), r.raw) << r.name;
}

TEST(Money, WritesText)
{
    struct Row { const char *name; Money value; int decimals; const char *expected; };
    // Fixed decimals round half away from zero, unlike parsing and arithmetic, which use half
    // even. The sign is settled after rounding, so -0.001 gives 0.00 without a minus. The largest
    // value written without decimals is 922337203685478, which is no valid amount, so the text
    // cannot come from rounding to another amount first.
    const Row rows[] = {
        {"minimal", m("1234.5"), -1, "1234.5"},
        {"minimal tiny negative", m("-0.0001"), -1, "-0.0001"},
        {"minimal zero", Money(), -1, "0"},
        {"minimal whole", m("-42.000"), -1, "-42"},
        {"fixed pads", m("1234.5"), 2, "1234.50"},
        {"fixed rounds half away", m("1234.565"), 2, "1234.57"},
        {"fixed rounds negative half away", m("-1234.565"), 2, "-1234.57"},
        {"rounded to zero has no sign", m("-0.001"), 2, "0.00"},
        {"no decimals", m("2.5"), 0, "3"},
        {"beyond four decimals", m("1.5"), 6, "1.500000"},
        {"largest, rounded up", Money::fromRaw(kMaxRaw), 0, "922337203685478"},
        {"smallest", Money::fromRaw(kMinRaw), -1, "-922337203685477.5808"},
    };
    for (const Row &r : rows) {
        // A decimals value of -1 marks the rows that call toString() without an argument, which
        // writes no more decimals than needed.
        const QString text = r.decimals < 0 ? r.value.toString() : r.value.toString(r.decimals);
        EXPECT_EQ(text, QString::fromLatin1(r.expected)) << r.name;
    }
}

TEST(Money, DecimalPlacesAndDouble)
{
    EXPECT_EQ(m("12").decimalPlaces(), 0);
    EXPECT_EQ(m("-1.5").decimalPlaces(), 1);
    // Trailing zeros do not count: raw 12300 is 1.23, and how the text was written is not kept.
    EXPECT_EQ(m("1.2300").decimalPlaces(), 2);
    EXPECT_EQ(m("0.0001").decimalPlaces(), 4);

    EXPECT_EQ(m("0.1").toDouble(), 0.1);
    EXPECT_EQ(m("-1234.5678").toDouble(), -1234.5678);
    EXPECT_EQ(Money::fromRaw(kMaxRaw).toDouble(), 922337203685477.5807);
}

TEST(Money, TravelsInQVariant)
{
    const QVariant v = QVariant::fromValue(m("12.34"));
    EXPECT_EQ(v.value<Money>(), m("12.34"));
    // Both texts give raw 123400, so the variants are equal by value.
    EXPECT_EQ(v, QVariant::fromValue(m("12.340")));
    // Lookup by name finds registered types, and the name has to include the namespace.
    EXPECT_EQ(QMetaType::fromName("wk::Money"), QMetaType::fromType<Money>());
}

} // namespace wk
