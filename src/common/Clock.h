#pragma once

#include <QDate>
#include <QDateTime>

namespace wk {

// Today's date and the present time as the program sees them. Tests fix the
// clock so that date completion ("typed 5 means the 5th of this month") has
// a known answer.
class Clock
{
public:
    static QDate today();
    static QDateTime now();

    // Fixes the clock at `moment` until clearFixed().
    static void setFixed(const QDateTime &moment);
    static void clearFixed();
};

} // namespace wk
