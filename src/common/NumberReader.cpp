#include "common/NumberReader.h"

#include <charconv>
#include <cmath>
#include <string>
#include <system_error>

namespace wk {

namespace {

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

} // namespace

QString NumberReader::numberPart(const QString &input, bool allowExponent)
{
    QString text;
    text.reserve(input.size());
    for (QChar c : input)
        if (c != u' ')
            text += c;

    qsizetype i = 0;
    const qsizetype n = text.size();
    QString out;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        if (text[i] == u'-')
            out += u'-';
        // A plus sign is skipped but not copied, because std::from_chars rejects a leading one.
        ++i;
    }
    int digits = 0;
    for (; i < n && isDigit(text[i]); ++i, ++digits)
        out += text[i];
    if (i < n && text[i] == u'.') {
        QString decimals;
        qsizetype j = i + 1;
        for (; j < n && isDigit(text[j]); ++j, ++digits)
            decimals += text[j];
        // A mark with no digits after it is dropped: "5." gives "5", while ".5" stays ".5".
        if (!decimals.isEmpty())
            out += u'.' + decimals;
        i = j;
    }
    if (digits == 0)
        return QStringLiteral("0");
    // D is accepted as an exponent letter and written as E, so "1.5D3" gives "1.5E3". A letter
    // without digits after it is ignored: "2E" gives "2".
    if (allowExponent && i < n && (text[i] == u'E' || text[i] == u'e' || text[i] == u'D' || text[i] == u'd')) {
        qsizetype j = i + 1;
        QString exponent;
        if (j < n && (text[j] == u'-' || text[j] == u'+'))
            exponent += text[j++];
        QString expDigits;
        for (; j < n && isDigit(text[j]); ++j)
            expDigits += text[j];
        if (!expDigits.isEmpty())
            out += u'E' + exponent + expDigits;
    }
    return out;
}

double NumberReader::toDouble(const QString &text, bool allowExponent)
{
    const std::string part = numberPart(text, allowExponent).toStdString();
    double value = 0;
    // from_chars ignores the locale, which keeps "." as the decimal mark everywhere.
    const auto res = std::from_chars(part.data(), part.data() + part.size(), value);
    if (res.ec != std::errc() || !std::isfinite(value))
        return 0;
    return value;
}

std::optional<Money> NumberReader::toMoney(const QString &text)
{
    return Money::parse(numberPart(text, false));
}

} // namespace wk
