#pragma once

#include <QDate>
#include <QString>

namespace wk {

// Reads the date texts that users type and that the program writes, in the
// program's own terms (never the desktop's regional settings): day, month
// and year in that order, the month by number, by its Portuguese name or by
// its three-letter abbreviation ("12-mar-2011"); or the stored form
// "yyyy-mm-dd". A year of one or two digits takes its century from the usual
// window (30 to 99 are 1930 to 1999, 00 to 29 are 2000 to 2029); a year
// written with three or four digits must lie between 100 and 9999.
class DateReader
{
public:
    // A day-first text with "-" or "/", or a year-first "yyyy-mm-dd"; a time
    // part after a blank (or after the "T" of "yyyy-mm-ddThh:mm:ss") is
    // ignored. Anything else gives an invalid date.
    static QDate read(const QString &text);
    // Only day, month and year in that order, separated by "-".
    static QDate readDayFirst(const QString &text);

    // The shown form "dd-mmm-yyyy" ("05-mar-2011"); an invalid date gives an
    // empty text.
    static QString toShortMonthText(const QDate &date);
    // The lower-case abbreviation of month 1 to 12 ("jan" ... "dez").
    static QString monthAbbreviation(int month);
    // 1 to 12 for a month's name or abbreviation (any case), else 0.
    static int monthOfName(const QString &name);
    static int windowedYear(int twoDigitYear);
};

} // namespace wk
