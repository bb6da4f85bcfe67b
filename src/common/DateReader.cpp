/*
 * Turns date texts into QDate values and back into the "dd-mmm-yyyy" form. read() tries the stored
 * form first, then strips any time part, splits the rest and decides by the first part's length
 * whether the year or the day leads. readDayFirst() skips those steps and shares only the
 * day-first parsing. Failure travels as -1 or 0 from the number and name helpers and ends as an
 * invalid QDate. No state is kept between calls.
 */
#include "common/DateReader.h"

#include "platform/DateText.h"

#include <QStringList>

namespace wk {

namespace {

const char *const kAbbreviations[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                        "jul", "ago", "set", "out", "nov", "dez"};

// Both tables are in calendar order and lower case, because monthOfName() returns the index plus
// one and compares them with lower-cased input.
const char16_t *const kNames[12] = {u"janeiro", u"fevereiro", u"março", u"abril",
                                    u"maio", u"junho", u"julho", u"agosto",
                                    u"setembro", u"outubro", u"novembro", u"dezembro"};

bool allDigits(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A day or month number of one or two digits, or -1.
int smallNumber(const QString &text)
{
    if (!allDigits(text) || text.size() > 2)
        return -1;
    return text.toInt();
}

// A year of 1 to 4 digits with the two-digit window; -1 when not a year.
int yearOf(const QString &text)
{
    if (!allDigits(text) || text.size() > 4)
        return -1;
    const int value = text.toInt();
    if (text.size() <= 2)
        return DateReader::windowedYear(value);
    // A three-digit text such as "011" has the value 11 and is refused; it gets no century window.
    return value >= 100 ? value : -1;
}

QDate dayFirst(const QStringList &parts)
{
    const int day = smallNumber(parts.at(0));
    int month = smallNumber(parts.at(1));
    // An unknown name gives 0, so the month < 1 test below catches it as well as a number such as
    // "0".
    if (month < 0)
        month = DateReader::monthOfName(parts.at(1));
    const int year = yearOf(parts.at(2));
    if (day < 1 || month < 1 || year < 0)
        return {};
    // An impossible day such as 31 February is not caught above; QDate itself comes out invalid
    // for it.
    return QDate(year, month, day);
}

} // namespace

QDate DateReader::read(const QString &input)
{
    // The stored form "yyyy-mm-dd", the commonest, read without splitting it
    // (a year under 100 is no year here).
    if (input.size() == 10) {
        const QDate stored = DateText::fromStorage(input);
        if (stored.isValid())
            return stored.year() >= 100 ? stored : QDate();
    }
    QString text = input.trimmed();
    const qsizetype blank = text.indexOf(u' ');
    if (blank >= 0)
        text = text.left(blank);
    // "yyyy-mm-ddThh:mm:ss": the date part only.
    if (text.size() > 10 && text.at(10) == u'T')
        text = text.left(10);
    // A "/" anywhere wins, so a mixed text such as "12/mar-2011" splits into two parts and is
    // refused.
    const QChar separator = text.contains(u'/') ? u'/' : u'-';
    const QStringList parts = text.split(separator);
    if (parts.size() != 3)
        return {};
    // Three or more characters in front can only be a year: "2011-3-5" is read here, while
    // "11-03-05" goes to dayFirst() as 11 March 2005.
    if (parts.at(0).size() >= 3) {
        if (separator != u'-')
            return {};
        const int year = yearOf(parts.at(0));
        const int month = smallNumber(parts.at(1));
        const int day = smallNumber(parts.at(2));
        if (year < 0 || month < 1 || day < 1)
            return {};
        return QDate(year, month, day);
    }
    return dayFirst(parts);
}

QDate DateReader::readDayFirst(const QString &input)
{
    // No time part is cut off here: "05-03-2011 10:00" leaves "2011 10:00" as the year, which
    // yearOf() refuses.
    const QStringList parts = input.trimmed().split(u'-');
    if (parts.size() != 3)
        return {};
    return dayFirst(parts);
}

QString DateReader::toShortMonthText(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(monthAbbreviation(date.month()))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString DateReader::monthAbbreviation(int month)
{
    if (month < 1 || month > 12)
        return {};
    return QString::fromLatin1(kAbbreviations[month - 1]);
}

int DateReader::monthOfName(const QString &name)
{
    const QString lower = name.toLower();
    for (int i = 0; i < 12; ++i) {
        if (lower == QLatin1String(kAbbreviations[i]) || lower == QString::fromUtf16(kNames[i]))
            return i + 1;
    }
    return 0;
}

int DateReader::windowedYear(int twoDigitYear)
{
    return twoDigitYear < 30 ? 2000 + twoDigitYear : 1900 + twoDigitYear;
}

} // namespace wk
