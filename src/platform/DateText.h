#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace wk {

// The program's two date texts: "yyyy-mm-dd" as dates are stored and compared
// in the database, "dd-mm-yyyy" on screens; and the date-time texts
// "yyyy-mm-dd hh:mm:ss" (stored) and "yyyy-mm-ddThh:mm:ss" (signed documents).
// Date-times carry whole seconds; any fraction is dropped, never rounded.
class DateText
{
public:
    // "2024-03-07"; an invalid date gives an empty text.
    static QString toStorage(const QDate &date);
    // "07-03-2024"; an invalid date gives an empty text.
    static QString toScreen(const QDate &date);
    // Exactly "yyyy-mm-dd" (blanks around allowed); anything else gives an invalid date.
    static QDate fromStorage(const QString &text);
    // Exactly "dd-mm-yyyy" (blanks around allowed); anything else gives an invalid date.
    static QDate fromScreen(const QString &text);
    // Between the two forms; empty or invalid text gives an empty text.
    static QString storageToScreen(const QString &text);
    static QString screenToStorage(const QString &text);

    // "2024-03-07 14:05:09"; an invalid date-time gives an empty text.
    static QString toStorage(const QDateTime &dateTime);
    // "2024-03-07T14:05:09", the form the document signature carries.
    static QString toSignature(const QDateTime &dateTime);
    // Reads "yyyy-mm-dd hh:mm:ss" (also with "T" in place of the blank, and
    // with a fraction of a second, which is dropped) as local time; anything
    // else gives an invalid date-time.
    static QDateTime fromStorageDateTime(const QString &text);
};

} // namespace wk
