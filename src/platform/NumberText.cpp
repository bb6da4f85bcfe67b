#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <system_error>

namespace wk {

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}


// The text without blanks and grouping commas, when it is
// [sign]digits[.digits] with the whole part either ungrouped or grouped in
// threes; nothing otherwise.
std::optional<QString> plainNumber(const QString &input)
{
    const QString text = input.trimmed();
    qsizetype i = 0;
    const qsizetype n = text.size();
    QString plain;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        plain += text[i++];
    int digits = 0;
    int group = 0;      // digits since the last comma
    bool hasComma = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if (isAsciiDigit(c)) {
            plain += c;
            ++digits;
            ++group;
        } else if (c == u',') {
            // The first group takes 1 to 3 digits, every later one exactly 3.
            if (group == 0 || group > 3 || (hasComma && group != 3))
                return std::nullopt;
            hasComma = true;
            group = 0;
        } else {
            break;
        }
    }
    if (hasComma && group != 3)
        return std::nullopt;
    if (i < n && text[i] == u'.') {
        plain += text[i++];
        for (; i < n && isAsciiDigit(text[i]); ++i, ++digits)
            plain += text[i];
    }
    if (i != n || digits == 0)
        return std::nullopt;
    return plain;
}

// Rounds the digits of a plain decimal text (no sign) half away from zero to
// `decimals` places, padding with zeros as needed.
QString roundedDecimalText(const std::string &digits, int decimals)
{
    const auto dot = digits.find('.');
    std::string whole = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    bool carry = false;
    if (frac.size() > std::size_t(decimals)) {
        carry = frac[decimals] >= '5';
        frac.resize(decimals);
    }
    frac.append(decimals - frac.size(), '0');
    std::string number = whole + frac;
    for (auto it = number.rbegin(); carry && it != number.rend(); ++it) {
        if (*it == '9') {
            *it = '0';
        } else {
            ++*it;
            carry = false;
        }
    }
    if (carry)
        number.insert(number.begin(), '1');
    const std::size_t wholeLength = number.size() - decimals;
    QString text = QString::fromLatin1(number.data(), qsizetype(wholeLength));
    if (decimals > 0)
        text += u'.' + QString::fromLatin1(number.data() + wholeLength, decimals);
    return text;
}

} // namespace

QString NumberText::format(Money value, int decimals, bool grouping)
{
    const QString plain = value.toString(decimals < 0 ? 0 : decimals);
    return grouping ? groupDigits(plain) : plain;
}

QString NumberText::format(double value, int decimals, bool grouping)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-inf") : QStringLiteral("inf");
    if (decimals < 0)
        decimals = 0;
    // The shortest text that reads back as the same double is the decimal
    // value rounded here; it is written without exponent.
    char buffer[400];
    const auto res = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                   std::chars_format::fixed);
    if (res.ec != std::errc())
        return QString();
    QString plain = roundedDecimalText(std::string(buffer, res.ptr), decimals);
    // A value that rounds to zero is shown without a sign.
    const bool allZero = std::all_of(plain.cbegin(), plain.cend(),
                                     [](QChar c) { return c == u'0' || c == u'.'; });
    if (value < 0 && !allZero)
        plain.prepend(u'-');
    return grouping ? groupDigits(plain) : plain;
}

double NumberText::parse(const QString &text, bool *ok)
{
    const std::optional<QString> plain = plainNumber(text);
    double result = 0;
    bool valid = false;
    if (plain) {
        QByteArray bytes = plain->toLatin1();
        if (bytes.startsWith('+'))
            bytes.remove(0, 1);
        const auto res = std::from_chars(bytes.constData(), bytes.constData() + bytes.size(), result);
        valid = res.ec == std::errc() && res.ptr == bytes.constData() + bytes.size();
        if (!valid)
            result = 0;
    }
    if (ok)
        *ok = valid;
    return result;
}

std::optional<Money> NumberText::parseMoney(const QString &text)
{
    const std::optional<QString> plain = plainNumber(text);
    if (!plain)
        return std::nullopt;
    return Money::parse(*plain);
}

QString NumberText::groupDigits(const QString &plain, const QString &separator)
{
    if (separator.isEmpty())
        return plain;
    const qsizetype start = plain.startsWith(u'-') ? 1 : 0;
    qsizetype end = plain.indexOf(u'.');
    if (end < 0)
        end = plain.size();
    QString text = plain;
    for (qsizetype pos = end - 3; pos > start; pos -= 3)
        text.insert(pos, separator);
    return text;
}

} // namespace wk
