/*
 * Pins down how dates move between the stored form (2024-03-07), the screen form (07-03-2024) and
 * Qt's date types. Text that doesn't fit its form exactly, or names a day that doesn't exist, must
 * give an empty string or an invalid value instead of a nearby date. Date-times have a stored form
 * with a blank and a signature form with a "T", and the reader accepts both.
 */
#include "platform/DateText.h"

#include <gtest/gtest.h>

namespace wk {

TEST(DateText, ConvertsBetweenStoredAndScreenDates)
{
    // screen is empty where the stored text is no valid date.
    struct Row { const char *name; const char *stored; const char *screen; };
    // 2024 is a leap year and 2023 isn't, so 29 February is accepted in one row and refused in the
    // other.
    const Row rows[] = {
        {"plain", "2024-03-07", "07-03-2024"},
        {"leap day", "2024-02-29", "29-02-2024"},
        {"early year", "0999-12-31", "31-12-0999"},
        {"no leap day", "2023-02-29", ""},
        {"month 13", "2024-13-01", ""},
        {"day zero", "2024-01-00", ""},
        {"short month", "2024-1-05", ""},
        {"screen form", "05-03-2024", ""},
        {"slashes", "2024/03/07", ""},
        {"with time", "2024-03-07 10:00:00", ""},
        {"empty", "", ""},
    };
    for (const Row &r : rows) {
        const QString stored = QString::fromLatin1(r.stored);
        const QString screen = QString::fromLatin1(r.screen);
        // An empty and a null QString compare equal, so a refused date may come back as either.
        EXPECT_EQ(DateText::storageToScreen(stored), screen) << r.name;
        EXPECT_EQ(DateText::fromStorage(stored).isValid(), !screen.isEmpty()) << r.name;
        // The way back is checked for valid rows only: every refused text gives the same empty
        // result, from which the stored text can't be recovered.
        if (!screen.isEmpty()) {
            EXPECT_EQ(DateText::screenToStorage(screen), stored) << r.name;
            EXPECT_EQ(DateText::fromScreen(screen), DateText::fromStorage(stored)) << r.name;
            EXPECT_EQ(DateText::toStorage(DateText::fromScreen(screen)), stored) << r.name;
            EXPECT_EQ(DateText::toScreen(DateText::fromStorage(stored)), screen) << r.name;
        }
    }
}

TEST(DateText, RefusesScreenTextThatIsNotDayMonthYear)
{
    // "31-04-2024" has the right shape and fails only because April has 30 days.
    for (const char *text : {"2024-03-07", "7-3-2024", "07/03/2024", "31-04-2024", "07-03-24", "", "ab-cd-efgh"})
        EXPECT_EQ(DateText::screenToStorage(QString::fromLatin1(text)), QString()) << text;
    EXPECT_EQ(DateText::screenToStorage(QStringLiteral(" 07-03-2024 ")), QStringLiteral("2024-03-07"));
    EXPECT_EQ(DateText::toStorage(QDate()), QString());
    EXPECT_EQ(DateText::toScreen(QDate()), QString());
}

TEST(DateText, WritesDateTimesInWholeSeconds)
{
    // With 999 milliseconds, rounding would give 14:05:10; the expected 14:05:09 requires the
    // fraction to be cut off.
    const QDateTime late(QDate(2024, 3, 7), QTime(14, 5, 9, 999));
    EXPECT_EQ(DateText::toStorage(late), QStringLiteral("2024-03-07 14:05:09"));
    EXPECT_EQ(DateText::toSignature(late), QStringLiteral("2024-03-07T14:05:09"));
    EXPECT_EQ(DateText::toStorage(QDateTime()), QString());
    EXPECT_EQ(DateText::toSignature(QDateTime()), QString());
}

TEST(DateText, ReadsStoredDateTimes)
{
    // QDateTime compares milliseconds too, so the row ending in .987654 equals this value only if
    // its fraction is dropped.
    const QDateTime expected(QDate(2024, 3, 7), QTime(14, 5, 9));
    struct Row { const char *name; const char *text; bool valid; };
    const Row rows[] = {
        {"stored form", "2024-03-07 14:05:09", true},
        {"signed form", "2024-03-07T14:05:09", true},
        {"fraction dropped", "2024-03-07 14:05:09.987654", true},
        {"blanks around", " 2024-03-07 14:05:09 ", true},
        {"date only", "2024-03-07", false},
        {"no seconds", "2024-03-07 14:05", false},
        {"hour 25", "2024-03-07 25:05:09", false},
        {"day that does not exist", "2024-02-30 14:05:09", false},
        {"mark without fraction", "2024-03-07 14:05:09.", false},
        {"trailing text", "2024-03-07 14:05:09x", false},
        {"screen date", "07-03-2024 14:05:09", false},
    };
    for (const Row &r : rows) {
        const QDateTime dt = DateText::fromStorageDateTime(QString::fromLatin1(r.text));
        EXPECT_EQ(dt.isValid(), r.valid) << r.name;
        if (r.valid) {
            EXPECT_EQ(dt, expected) << r.name;
        }
    }
}

} // namespace wk
