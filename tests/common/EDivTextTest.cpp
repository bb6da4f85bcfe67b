// EDiv's code padding, date text and number text, and the amount box's
// fixed-width formatter.
#include "common/EDiv.h"
#include "common/FuncCtrl.h"
#include "common/Session.h"
#include "platform/MoneyOverflow.h"
#include "platform/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace wk {
namespace {

// Amounts are written as text so that they are exact. As a double, 2.675 lies slightly below the
// half, and the rounding cases would no longer test a half.
Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

// The number formatters take their default separators from the session, and one case clears the
// decimal mark. Resetting on both sides keeps that from reaching other tests, whatever order they
// run in.
class EDivText : public ::testing::Test
{
protected:
    void SetUp() override { Session::reset(); }
    void TearDown() override { Session::reset(); }
};

TEST_F(EDivText, ZerarPadsAndNeverCuts)
{
    // Width and fill go both ways: Zerar raises the width to the length of a longer text instead
    // of cutting it, and writes "0" into an empty fill. The text is trimmed before it is measured,
    // so " 7 " in 3 gives 007.
    const struct
    {
        const char *name;
        QString text;
        int width;
        QString fill;
        bool left;
        QString expected;
        int widthAfter;
    } rows[] = {
        {"zeros on the left", "12", 5, "", true, "00012", 5},
        {"fill on the right, first character only", "AB", 4, "*#", false, "AB**", 4},
        {"trimmed first", " 7 ", 3, "", true, "007", 3},
        {"longer text raises the width", "123456", 4, "", true, "123456", 6},
        {"empty text is all fill", "", 5, "", true, "00000", 5},
        {"letters stay as typed", "ab", 3, "", true, "0ab", 3},
    };
    for (const auto &row : rows) {
        // Copies, since Zerar writes into both arguments and the table rows are const.
        int width = row.width;
        QString fill = row.fill;
        EXPECT_EQ(EDiv::Zerar(row.text, width, fill, row.left), row.expected) << row.name;
        EXPECT_EQ(width, row.widthAfter) << row.name;
        EXPECT_FALSE(fill.isEmpty()) << row.name << ": an empty fill becomes \"0\" for the caller";
    }
    // The short form takes a constant width, and pads with zeros on the left.
    EXPECT_EQ(EDiv::Zerar(QStringLiteral("9"), 3), QStringLiteral("009"));
}

TEST_F(EDivText, DatesPassBetweenScreenAndStorage)
{
    // Both functions accept either form, so applying one twice does no harm. With slashes the day
    // comes first: 5/3/2024 is 5 March. Text that is no real date comes back as it was, so a
    // caller cannot take the result for a date without checking it.
    const struct
    {
        const char *name;
        QString text;
        QString screen;
        QString storage;
    } rows[] = {
        {"screen form", "05-03-2024", "05-03-2024", "2024-03-05"},
        {"storage form", "2024-03-05", "05-03-2024", "2024-03-05"},
        {"slashes, one-digit parts", "5/3/2024", "05-03-2024", "2024-03-05"},
        {"time part ignored", "2024-03-05 14:30:00", "05-03-2024", "2024-03-05"},
        {"month abbreviation", "12-mar-2011", "12-03-2011", "2011-03-12"},
        {"empty", "", "", ""},
        {"no date: unchanged", "abc", "abc", "abc"},
        {"impossible day: unchanged", "31-02-2024", "31-02-2024", "31-02-2024"},
    };
    for (const auto &row : rows) {
        EXPECT_EQ(EDiv::GData(row.text), row.screen) << row.name;
        EXPECT_EQ(EDiv::PData(row.text), row.storage) << row.name;
    }
}

TEST_F(EDivText, FDNumFillsFixedWidthFields)
{
    // The width is a code, not a number of characters: 1 is 8, 2 is 14 and 3 is 18, and any other
    // code gives an empty text. Alignment 1 is left and 2 is right. A text that is too long loses
    // its end even when aligned right: 123,456,789.12 in 8 becomes "123,456,".
    const struct
    {
        const char *name;
        const char *amount;
        int decimals;
        int align;
        int width;
        QString thousands;
        QString mark;
        QString expected;
    } rows[] = {
        {"right in 18", "1234.5", 2, 2, 3, ",", ".", QString(10, u' ') + "1,234.50"},
        {"left in 8, no grouping", "1234.5", 2, 1, 1, "", ".", "1234.50 "},
        {"too long keeps the left", "123456789.12", 2, 2, 1, ",", ".", "123,456,"},
        {"negative right in 14", "-1234.5", 2, 2, 2, ",", ".", QString(5, u' ') + "-1,234.50"},
        {"no decimals ends with the mark", "1234", 0, 1, 1, "", ".", "1234.   "},
        {"rounded half away from zero", "1234567.891", 2, 1, 3, ",", ".", "1,234,567.89      "},
        {"other separators", "1234.5", 2, 1, 2, ".", ",", "1.234,50      "},
        {"unknown width code", "1", 2, 1, 4, ",", ".", ""},
    };
    for (const auto &row : rows) {
        // Taken by reference, as the function may correct the number of decimals.
        int decimals = row.decimals;
        EXPECT_EQ(EDiv::FDNum(m(row.amount), decimals, row.align, row.width, row.thousands, row.mark),
                  row.expected)
            << row.name;
    }
}

TEST_F(EDivText, FDNumWritesItsDefaultsBack)
{
    // Each argument starts outside what the function accepts, or unset, and comes back as the
    // value really used: 9 decimals become 6, alignment 0 becomes left, and width code 0 becomes
    // 3, which is 18 characters.
    int decimals = 9;
    int align = 0;
    int width = 0;
    QString thousands = QStringLiteral(" ");
    QString mark;
    const QString text = EDiv::FDNum(m("1.5"), decimals, align, width, thousands, mark);
    EXPECT_EQ(decimals, 6);
    EXPECT_EQ(align, 1);
    EXPECT_EQ(width, 3);
    EXPECT_EQ(thousands, QString()) << "the session's thousands separator, which is empty";
    EXPECT_EQ(mark, QStringLiteral("."));
    EXPECT_EQ(text, QStringLiteral("1.500000").leftJustified(18));

    // A negative count is raised to 0. The amount is then rounded to 8, and the decimal mark is
    // still written after it.
    int negative = -1;
    EXPECT_EQ(EDiv::FDNum(m("7.6"), negative, 1, 1), QStringLiteral("8.      "));
    EXPECT_EQ(negative, 0);
}

TEST_F(EDivText, FDNumNeverWritesAStandInDecimalMark)
{
    // Before any other amount has been formatted the decimal mark is already ".".
    EXPECT_EQ(EDiv::FDNum(m("1234.5"), 2, 1, 1), QStringLiteral("1234.50 "));
    // Only a session without any mark falls back to "$".
    Session::instance().strSeparadorDecimal.clear();
    EXPECT_EQ(EDiv::FDNum(m("1234.5"), 2, 1, 1), QStringLiteral("1234$50 "));
}

TEST_F(EDivText, FDNumSegHasItsOwnDefaults)
{
    // This variant does not follow the session, where grouping is empty and the mark is ".": it
    // groups with "," and writes "$". Nine decimals are asked for and four appear.
    EXPECT_EQ(EDiv::FDNum_SEG(m("1234.56789"), 9, 1, 3), QStringLiteral("1,234$5679").leftJustified(18));
    // Unlike FDNum, codes of 0 are not replaced. Width 0 gives an empty text, and alignment 0
    // gives the full width in blanks without the number.
    EXPECT_EQ(EDiv::FDNum_SEG(m("1"), 2, 1, 0), QString()) << "no default width";
    EXPECT_EQ(EDiv::FDNum_SEG(m("1"), 2, 0, 1), QString(8, u' ')) << "no default alignment";
}

TEST_F(EDivText, CurToSqlIsAPlainLiteral)
{
    // The literal has to be readable by SQL whatever the session's separators are: a point for
    // decimals, no grouping, no zeros added after the fraction and no exponent for 1000000.
    EXPECT_EQ(EDiv::CurToSQL(m("1234.5")), QStringLiteral("1234.5"));
    EXPECT_EQ(EDiv::CurToSQL(m("-0.25")), QStringLiteral("-0.25"));
    EXPECT_EQ(EDiv::CurToSQL(m("12")), QStringLiteral("12"));
    EXPECT_EQ(EDiv::CurToSQL(m("0")), QStringLiteral("0"));
    EXPECT_EQ(EDiv::CurToSQL(m("1000000")), QStringLiteral("1000000"));
}

TEST_F(EDivText, ArredondaRoundsHalfAwayFromZero)
{
    EXPECT_EQ(EDiv::Arredonda(m("2.675"), 2), m("2.68"));
    EXPECT_EQ(EDiv::Arredonda(m("-2.675"), 2), m("-2.68"));
    EXPECT_EQ(EDiv::Arredonda(m("0.5"), 0), m("1"));
    // Rounding up past the largest amount reaches the caller.
    const Money largest = Money::fromRaw(std::numeric_limits<std::int64_t>::max());
    EXPECT_THROW(EDiv::Arredonda(largest, 0), MoneyOverflow);
    EXPECT_THROW(EDiv::ArredondaDez(largest, 1), MoneyOverflow);

    // The host has to exist before the call, because it answers the message that five decimals
    // bring up. The expected text is matched as written, with its two blanks before "entre". The
    // result is then a zero amount, not the unrounded one.
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("O Número de casas Decimais tem que ser  entre (0 e 4)"),
                          MessageAnswer::Ok);
    EXPECT_EQ(EDiv::Arredonda(m("2.675"), 5), Money());
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_F(EDivText, ArredondaDezGoesToTens)
{
    // With 0 or -1 the units are cut off towards zero: 1234 gives 1230 and -1234 gives -1230. With
    // 1 the result is a further ten away from zero, even for an exact ten: 1230 becomes 1240, and
    // -1234 becomes -1240.
    const struct
    {
        const char *amount;
        int upDown;
        const char *expected;
    } rows[] = {
        {"1234", 0, "1230"}, {"-1234", 0, "-1230"}, {"7", 0, "0"},     {"5", -1, "0"},
        {"1234", 1, "1240"}, {"1230", 1, "1240"},   {"1294", 1, "1300"}, {"7", 1, "10"},
        {"-1234", 1, "-1240"}, {"1234.5", 0, "1230"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(EDiv::ArredondaDez(m(row.amount), row.upDown), m(row.expected))
            << row.amount << " " << row.upDown;
}

TEST_F(EDivText, MonthAndWeekdayNames)
{
    // The second argument selects the full name, and without it the short one is returned. Months
    // and weekdays count from 1, with Sunday as day 1. A number out of range is put into the text
    // that comes back.
    EXPECT_EQ(EDiv::Meses(3, true), QStringLiteral("Março"));
    EXPECT_EQ(EDiv::Meses(12), QStringLiteral("Dez"));
    EXPECT_EQ(EDiv::Meses(13), QStringLiteral("13 - Não Defenido"));
    EXPECT_EQ(EDiv::Meses(0), QStringLiteral("0 - Não Defenido"));
    EXPECT_EQ(EDiv::Dias(1, true), QStringLiteral("Domingo"));
    EXPECT_EQ(EDiv::Dias(7), QStringLiteral("Sáb"));
    EXPECT_EQ(EDiv::Dias(8), QStringLiteral("8 - Não Defenido"));
    EXPECT_EQ(EDiv::instance().MesesStr(2), QStringLiteral("Fevereiro"));
    // MesesStr has no text for a bad number and throws instead, so its callers must check the
    // range first.
    EXPECT_THROW(EDiv::instance().MesesStr(13), std::out_of_range);
}

TEST_F(EDivText, SingleValueConversions)
{
    // Hours times 60 plus minutes: 14:30 is 870. A date in front and the seconds are ignored, so
    // 08:05:59 is 485.
    EXPECT_EQ(EDiv::DataToMinutes(QStringLiteral("14:30")), 870);
    EXPECT_EQ(EDiv::DataToMinutes(QStringLiteral("2024-03-05 08:05:59")), 485);
    EXPECT_EQ(EDiv::DataToMinutes(QDateTime(QDate(2024, 3, 5), QTime(23, 59))), 1439);
    EXPECT_THROW(EDiv::DataToMinutes(QVariant()), std::invalid_argument);

    EXPECT_EQ(EDiv::BoolToInt(true), 1);
    EXPECT_TRUE(EDiv::IntToBool(1));
    EXPECT_FALSE(EDiv::IntToBool(0));
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Esta Função só deve ser utilizada com valores de 1 e 0"),
                          MessageAnswer::Ok);
    // Any number other than 0 and 1 brings up the message and then counts as false.
    EXPECT_FALSE(EDiv::IntToBool(2));
    EXPECT_TRUE(dialogs.failures().isEmpty());

    // Only a null value is replaced. An empty string is a value of its own and passes through
    // unchanged.
    const QVariant null(QMetaType::fromType<QString>());
    EXPECT_EQ(EDiv::IsNulo(null, 5), QVariant(5));
    EXPECT_EQ(EDiv::IsNulo(QString(""), 5), QVariant(QString("")));
}

TEST_F(EDivText, FormataValorFixo)
{
    // The text is 30 characters long whatever the amount. With no decimals the mark is still
    // written, and an empty mark becomes a blank, which trimming removes here: 1234.6 gives
    // "1,235". Only the first character of each separator counts.
    const struct
    {
        const char *name;
        const char *amount;
        int align;
        int decimals;
        QString mark;
        QString thousands;
        QString trimmed;
    } rows[] = {
        {"defaults", "1234.5", 1, 2, ".", ",", "1,234.50"},
        {"zero", "0", 2, 2, ".", ",", "0.00"},
        {"negative", "-12.3", 1, 2, ".", ",", "-12.30"},
        {"no decimals keeps the mark", "1234", 1, 0, ".", ",", "1,234."},
        {"empty mark is a blank", "1234.6", 1, 0, "", ",", "1,235"},
        {"first characters only", "1234.5", 1, 1, ",;", ".;", "1.234,5"},
    };
    for (const auto &row : rows) {
        const QString text = FuncCtrl::FormataValorFixo(m(row.amount), row.align, row.decimals, row.mark,
                                                        row.thousands);
        EXPECT_EQ(text.size(), 30) << row.name;
        EXPECT_EQ(text.trimmed(), row.trimmed) << row.name;
    }
    // The table compares trimmed text and so cannot see the alignment; this line checks that
    // alignment 2 puts the number against the right edge.
    EXPECT_TRUE(FuncCtrl::FormataValorFixo(m("5"), 2, 0, ".", ",").endsWith(QStringLiteral("5.")));
}

} // namespace
} // namespace wk
