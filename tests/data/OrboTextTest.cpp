// Orbo's number and date text; today is fixed at 15 December 2026.
#include "common/Clock.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace wk {
namespace {

// Resets Session and pins Clock before each test and undoes both afterwards, so the expected texts
// depend neither on the day of the run nor on what an earlier test left in the session.
class OrboText : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Session::reset();
        Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    }
    void TearDown() override
    {
        Clock::clearFixed();
        Session::reset();
    }
};

TEST_F(OrboText, FormataTextoValor)
{
    // No row expects a thousands separator, not even the first, which passes grouping as true.
    // Zero decimals drop the decimal mark, while the counts 11 and -1 keep it with no digits after
    // it. The row -2.675 expects -2.68 although the nearest double lies just short of the half, so
    // rounding has to work on the decimal value, not on the binary one.
    const struct
    {
        const char *name;
        QVariant value;
        long decimals;
        bool grouping;
        QString expected;
    } rows[] = {
        {"rounded, no grouping", 1234.567, 2, true, "1234.57"},
        {"no decimals drops the mark", 1234.4, 0, false, "1234"},
        {"number text", QStringLiteral("12.3"), 3, false, "12.300"},
        {"no number is 0", QStringLiteral("abc"), 2, false, "0.00"},
        {"empty text is 0", QString(), 2, false, "0.00"},
        {"count above 10 keeps the mark", 7, 11, false, "7."},
        {"negative count keeps the mark", 7, -1, false, "7."},
        {"rounds to zero", 0.004, 2, false, "0.00"},
        {"negative rounding to zero has no sign", -0.004, 2, false, "0.00"},
        {"negative", -2.675, 2, false, "-2.68"},
        {"ten decimals", 1.5, 10, false, "1.5000000000"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Orbo::Formata_Texto_Valor(row.value, row.decimals, row.grouping), row.expected) << row.name;

    // A box can be given in place of a value; its text is then what gets formatted.
    QLineEdit box(QStringLiteral("5.5"));
    EXPECT_EQ(Orbo::Formata_Texto_Valor(&box, 1, false), QStringLiteral("5.5"));
}

TEST_F(OrboText, FormatValoresStr)
{
    // The third argument is the decimal mark and the fourth the thousands mark; an empty fourth
    // leaves the digits ungrouped.
    EXPECT_EQ(Orbo::FormatValores_str(1234567.891, 2, ".", ","), QStringLiteral("1,234,567.89"));
    EXPECT_EQ(Orbo::FormatValores_str(1234567.891, 2, ".", ""), QStringLiteral("1234567.89"));
    EXPECT_EQ(Orbo::FormatValores_str(5, 7, ".", ","), QStringLiteral("5."));
    EXPECT_EQ(Orbo::FormatValores_str(-1234.5, 1, ",", "."), QStringLiteral("-1.234,5"));
}

TEST_F(OrboText, FormataTextoDataCompletesFromToday)
{
    // The number of digits decides what was typed: one or two are the day, four add the month, six
    // a two-digit year (99 becomes 2099) and eight the full year. Parts not typed come from today.
    // Three digits, like "--", give today's date, and an empty box stays empty.
    const struct
    {
        QString typed;
        QString expected;
    } rows[] = {
        {"--", "15-12-2026"},       {"5", "05-12-2026"},         {"07", "07-12-2026"},
        {"0703", "07-03-2026"},     {"070399", "07-03-2099"},    {"07031999", "07-03-1999"},
        {"07.03.1999", "07-03-1999"}, {"123", "15-12-2026"},     {"", ""},
    };
    ScriptedDialogHost dialogs;
    for (const auto &row : rows) {
        QLineEdit box(row.typed);
        EXPECT_EQ(Orbo::Formata_Texto_Data(&box), row.expected) << row.typed.toStdString();
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(Session::instance().strSeparadorData, QStringLiteral("-"));
}

TEST_F(OrboText, FormataTextoDataRefusesAnInvalidDate)
{
    ScriptedDialogHost dialogs;
    // The first text reads as 31 February, the second has letters where the day belongs.
    for (const QString &typed : {QStringLiteral("3102"), QStringLiteral("ab03")}) {
        // Scripted before the call, because the message is shown and answered while
        // Formata_Texto_Data runs.
        dialogs.expectMessage(QStringLiteral("Data Inválida!"), MessageAnswer::Ok);
        QLineEdit box(typed);
        EXPECT_EQ(Orbo::Formata_Texto_Data(&box), QString()) << typed.toStdString();
        EXPECT_EQ(box.text(), QString()) << typed.toStdString();
    }
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(dialogs.shown().value(0).icon, MessageIcon::Critical);
}

TEST_F(OrboText, AcertaDecimais)
{
    const struct
    {
        QString in;
        QString out;
    } rows[] = {
        {"1234", "1234.000000"}, {"3.14159", "3.141590"}, {"12.5", "12.500000"}, {"0.1234567", "0.1234567"},
        {"-12", "-120000"},
    };
    for (const auto &row : rows) {
        // AcertaDecimais changes the text it is given, so each row works on a copy and checks both
        // the result and that copy.
        QString value = row.in;
        EXPECT_EQ(Orbo::AcertaDecimais(value), row.out) << row.in.toStdString();
        EXPECT_EQ(value, row.out) << row.in.toStdString() << ": left in the caller's text";
    }
}

TEST_F(OrboText, DataDefeitoFillsBlankParts)
{
    QString day, month, year;
    EXPECT_EQ(Orbo::Data_Defeito_edat(day, month, year), QStringLiteral("15-12-2026"));
    EXPECT_EQ(day + month + year, QStringLiteral("15122026"));

    // The year steps back together with the month: month 0 of 2026 gives December 2025.
    day = QStringLiteral("3");
    month = QStringLiteral("0");
    year = QStringLiteral("2026");
    EXPECT_EQ(Orbo::Data_Defeito_edat(day, month, year), QStringLiteral("03-12-2025"))
        << "month 0 is December of the year before";

    // The blank year is filled from today, but 31 February exists in no year, so the whole date
    // falls back to today.
    day = QStringLiteral("31");
    month = QStringLiteral("02");
    year.clear();
    EXPECT_EQ(Orbo::Data_Defeito_edat(day, month, year), QStringLiteral("15-12-2026")) << "no date: today";
}

} // namespace
} // namespace wk
