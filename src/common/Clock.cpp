/*
 * Answers from one shared moment while that is valid and from the system clock otherwise, so
 * passing an invalid moment to setFixed also releases the clock.
 */
#include "common/Clock.h"

namespace wk {

namespace {

QDateTime &fixedMoment()
{
    static QDateTime moment;
    return moment;
}

} // namespace

QDate Clock::today()
{
    return now().date();
}

QDateTime Clock::now()
{
    return fixedMoment().isValid() ? fixedMoment() : QDateTime::currentDateTime();
}

void Clock::setFixed(const QDateTime &moment)
{
    fixedMoment() = moment;
}

void Clock::clearFixed()
{
    fixedMoment() = QDateTime();
}

} // namespace wk
