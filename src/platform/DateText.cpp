/*
 * Writes and reads fixed-width date texts. Readers trim the text, check its length and separators,
 * take the numbers by position through digitsAt, and leave it to QDate and QTime to refuse days or
 * times that do not exist. Failure travels as an invalid date or an empty text, so the converters
 * between forms simply chain a reader and a writer without checks of their own.
 */
#include "platform/DateText.h"

#include <QTime>

namespace wk {

namespace {

// The number written by `count` ASCII digits at `pos`, or -1.
int digitsAt(QStringView text, qsizetype pos, int count)
{
    // Refuses a field that would run past the end before any character is read; -1 cannot be
    // confused with a field of zeros, which gives 0.
    if (pos + count > text.size())
        return -1;
    int value = 0;
    for (int k = 0; k < count; ++k) {
        const QChar c = text[pos + k];
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

// "yyyy-mm-dd" at the start of text (the rest is the caller's business).
QDate storageDateAt(QStringView text)
{
    // The length test comes first because the separator tests index the text directly.
    if (text.size() < 10 || text[4] != u'-' || text[7] != u'-')
        return QDate();
    const int y = digitsAt(text, 0, 4);
    const int m = digitsAt(text, 5, 2);
    const int d = digitsAt(text, 8, 2);
    // Year 0000 is refused here; month or day 00 passes and is refused by QDate.
    if (y < 1 || m < 0 || d < 0)
        return QDate();
    return QDate(y, m, d); // invalid when the day or month does not exist
}

QString dateTimeText(const QDateTime &dateTime, QChar separator)
{
    if (!dateTime.isValid())
        return QString();
    const QTime t = dateTime.time();
    return DateText::toStorage(dateTime.date()) + separator + twoDigits(t.hour()) + u':'
        + twoDigits(t.minute()) + u':' + twoDigits(t.second());
}

} // namespace

QString DateText::toStorage(const QDate &date)
{
    // The year range keeps y / 1000 to a single digit, which the fixed ten-character array relies
    // on.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return QString();
    const int d = date.day();
    const int m = date.month();
    const int y = date.year();
    // Each digit is cut out by division: 2024 gives 2, then 20 % 10 = 0, 202 % 10 = 2 and 4. The
    // array has no terminator, so its length is passed on.
    const char text[10] = {char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10), char('0' + y % 10),
                           '-', char('0' + m / 10), char('0' + m % 10), '-', char('0' + d / 10), char('0' + d % 10)};
    return QString::fromLatin1(text, 10);
}

QString DateText::toScreen(const QDate &date)
{
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return QString();
    const int d = date.day();
    const int m = date.month();
    const int y = date.year();
    const char text[10] = {char('0' + d / 10), char('0' + d % 10), '-', char('0' + m / 10), char('0' + m % 10), '-',
                           char('0' + y / 1000), char('0' + y / 100 % 10), char('0' + y / 10 % 10),
                           char('0' + y % 10)};
    return QString::fromLatin1(text, 10);
}

QDate DateText::fromStorage(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    // storageDateAt ignores what follows the tenth character, so the exact length is required
    // here.
    return t.size() == 10 ? storageDateAt(t) : QDate();
}

QDate DateText::fromScreen(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    if (t.size() != 10 || t[2] != u'-' || t[5] != u'-')
        return QDate();
    const int d = digitsAt(t, 0, 2);
    const int m = digitsAt(t, 3, 2);
    const int y = digitsAt(t, 6, 4);
    if (y < 1 || m < 0 || d < 0)
        return QDate();
    return QDate(y, m, d);
}

QString DateText::storageToScreen(const QString &text)
{
    return toScreen(fromStorage(text));
}

QString DateText::screenToStorage(const QString &text)
{
    return toStorage(fromScreen(text));
}

QString DateText::toStorage(const QDateTime &dateTime)
{
    return dateTimeText(dateTime, u' ');
}

QString DateText::toSignature(const QDateTime &dateTime)
{
    return dateTimeText(dateTime, u'T');
}

QDateTime DateText::fromStorageDateTime(const QString &text)
{
    const QStringView t = QStringView(text).trimmed();
    // 19 is the length of "yyyy-mm-dd hh:mm:ss"; testing it first makes the fixed positions below
    // valid.
    if (t.size() < 19 || (t[10] != u' ' && t[10] != u'T') || t[13] != u':' || t[16] != u':')
        return QDateTime();
    const QDate date = storageDateAt(t);
    const int h = digitsAt(t, 11, 2);
    const int mi = digitsAt(t, 14, 2);
    const int s = digitsAt(t, 17, 2);
    if (!date.isValid() || h < 0 || mi < 0 || s < 0)
        return QDateTime();
    if (t.size() > 19) {
        // A fraction of a second: "." and at least one digit, then nothing else.
        if (t[19] != u'.' || t.size() == 20)
            return QDateTime();
        // The digits are checked but never used: "14:05:09.987" reads as 14:05:09.
        for (qsizetype k = 20; k < t.size(); ++k) {
            if (t[k] < u'0' || t[k] > u'9')
                return QDateTime();
        }
    }
    // Two digits can still be out of range: hour 24 or minute 60 gets this far and makes the time
    // invalid.
    const QTime time(h, mi, s);
    if (!time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

} // namespace wk
