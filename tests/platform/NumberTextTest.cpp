/*
 * Checks that amounts and doubles turn into text with a decimal dot and optional comma groups, and
 * that such text is read back or refused. The table tests first put a comma-decimal locale in
 * place, so code that asked Qt or the C library for its separators would fail. Expected amounts go
 * through money(), which calls Money::parse directly, so the parsed result is not compared with
 * itself. The last test checks the ends of the amount range, where a double can still hold what an
 * amount cannot.
 */
#include "platform/NumberText.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

namespace wk {

namespace {

// Puts a comma-decimal locale in Qt's default and, when installed, in the C
// library for the life of a test, to show the number text ignores both.
class CommaLocale
{
public:
    CommaLocale()
        : m_saved(QLocale()), m_savedNumeric(std::setlocale(LC_NUMERIC, nullptr))
    {
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
        // Where pt_PT.UTF-8 is not installed, setlocale returns null and leaves the C locale as it
        // was; the tests then run with the comma in Qt's default alone.
        std::setlocale(LC_NUMERIC, "pt_PT.UTF-8");
    }
    ~CommaLocale()
    {
        QLocale::setDefault(m_saved);
        std::setlocale(LC_NUMERIC, m_savedNumeric.c_str());
    }

private:
    QLocale m_saved;
    // Held as a copy, because the string setlocale returns may be overwritten by the next
    // setlocale call.
    std::string m_savedNumeric;
};

// The result is unwrapped without a check, so the text must be one that Money::parse accepts.
Money money(const char *text)
{
    return Money::parse(QString::fromLatin1(text)).value();
}

} // namespace

TEST(NumberText, FormatsAmounts)
{
    CommaLocale commaLocale;
    struct Row { const char *name; const char *value; int decimals; bool grouping; const char *expected; };
    // Rounding has to come before grouping: 999.995 at two decimals becomes 1000.00, which then
    // needs a comma the unrounded digits did not. The sign is also settled after rounding, so
    // -0.001 gives 0.00.
    const Row rows[] = {
        {"grouped", "1234.5", 2, true, "1,234.50"},
        {"ungrouped", "1234.5", 2, false, "1234.50"},
        {"millions negative", "-1234567.891", 2, true, "-1,234,567.89"},
        {"exactly three digits", "999", 0, true, "999"},
        {"six digits", "123456", 1, true, "123,456.0"},
        {"half away from zero", "2.675", 2, true, "2.68"},
        {"negative half away", "-2.675", 2, true, "-2.68"},
        {"carry adds a group", "999.995", 2, true, "1,000.00"},
        {"tiny negative is zero", "-0.001", 2, true, "0.00"},
        {"largest", "922337203685477.5807", 4, true, "922,337,203,685,477.5807"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(NumberText::format(money(r.value), r.decimals, r.grouping), QString::fromLatin1(r.expected))
            << r.name;
}

TEST(NumberText, FormatsDoublesByTheirDecimalValue)
{
    CommaLocale commaLocale;
    struct Row { const char *name; double value; int decimals; bool grouping; const char *expected; };
    // The double written 2.675 is really slightly less than that, so rounding its binary value
    // would give 2.67. Expecting 2.68 means the shortest decimal form is what gets rounded, half
    // away from zero. 1e20 is far above the largest amount, so doubles cannot be formatted by way
    // of Money.
    const Row rows[] = {
        {"binary just below half", 2.675, 2, false, "2.68"},
        {"negative", -2.675, 2, false, "-2.68"},
        {"another below half", 1.005, 2, false, "1.01"},
        {"half to units", 0.5, 0, false, "1"},
        {"grouped", 1234.5, 2, true, "1,234.50"},
        {"carry through nines", 9999.995, 2, true, "10,000.00"},
        {"below half", 1.2349, 2, false, "1.23"},
        {"more decimals than the value", 0.1, 6, false, "0.100000"},
        {"beyond the amount range", 1e20, 0, true, "100,000,000,000,000,000,000"},
        {"rounded to zero has no sign", -0.004, 2, false, "0.00"},
        {"negative zero", -0.0, 1, false, "0.0"},
        {"not a number", std::nan(""), 2, false, "nan"},
        {"infinity", -std::numeric_limits<double>::infinity(), 2, false, "-inf"},
    };
    for (const Row &r : rows)
        EXPECT_EQ(NumberText::format(r.value, r.decimals, r.grouping), QString::fromLatin1(r.expected))
            << r.name;
}

TEST(NumberText, ParsesGroupedText)
{
    CommaLocale commaLocale;
    // amount is null for text that must be refused.
    struct Row { const char *name; const char *text; const char *amount; double value; };
    // An amount keeps four decimals, so 1.00005 is 1.0000 as money while the double keeps the
    // fifth. Refused rows expect 0 from parse.
    const Row rows[] = {
        {"grouped", "1,234.56", "1234.56", 1234.56},
        {"ungrouped", "1234.56", "1234.56", 1234.56},
        {"several groups negative", "-1,234,567.5", "-1234567.5", -1234567.5},
        {"blanks and plus", " +12 ", "12", 12},
        {"fraction only", ".5", "0.5", 0.5},
        {"five decimals", "1.00005", "1.0000", 1.00005},
        {"decimal comma", "1,5", nullptr, 0},
        {"short group", "12,34", nullptr, 0},
        {"long group", "1,2345", nullptr, 0},
        {"long first group", "1234,567", nullptr, 0},
        {"leading comma", ",123", nullptr, 0},
        {"trailing comma", "1,234,", nullptr, 0},
        {"comma in decimals", "1.234,5", nullptr, 0},
        {"portuguese form", "1.234,56", nullptr, 0},
        {"exponent", "1e3", nullptr, 0},
        {"empty", "", nullptr, 0},
        {"letters", "12abc", nullptr, 0},
    };
    for (const Row &r : rows) {
        const QString text = QString::fromLatin1(r.text);
        // Starts as the opposite of what is expected, so a parse that leaves the flag untouched
        // fails the check below.
        bool ok = !r.amount;
        EXPECT_EQ(NumberText::parse(text, &ok), r.value) << r.name;
        EXPECT_EQ(ok, r.amount != nullptr) << r.name;
        const std::optional<Money> amount = NumberText::parseMoney(text);
        ASSERT_EQ(amount.has_value(), r.amount != nullptr) << r.name;
        if (amount) {
            EXPECT_EQ(*amount, money(r.amount)) << r.name;
        }
    }
}

TEST(NumberText, ParseMoneyRefusesAmountsOutOfRange)
{
    // The lower end lies one ten-thousandth further from zero than the upper one, so a parser that
    // reads the digits as positive and then negates them would overflow here.
    EXPECT_EQ(NumberText::parseMoney(QStringLiteral("-922,337,203,685,477.5808")),
              Money::fromRaw(std::numeric_limits<std::int64_t>::min()));
    // Just above the largest amount, 922,337,203,685,477.5807. As a double the number is below 2
    // to the power 53 and therefore exact, so the equality check on parse holds.
    EXPECT_FALSE(NumberText::parseMoney(QStringLiteral("922,337,203,685,478")).has_value());
    bool ok = false;
    EXPECT_EQ(NumberText::parse(QStringLiteral("922,337,203,685,478"), &ok), 922337203685478.0);
    EXPECT_TRUE(ok);
}

} // namespace wk
