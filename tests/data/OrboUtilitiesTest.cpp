// Orbo's text, number and date utilities; today is fixed at 15 December 2026.
#include "common/Clock.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Keeps the clock at one known day and the session freshly reset around each test.
// Data_Defeito_edat needs the fixed day, because it fills blank parts from it and returns it when
// the parts make no date.
class OrboUtilities : public ::testing::Test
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

TEST_F(OrboUtilities, TiraEnterKeepsLength)
{
    // Carriage return and line feed each become one blank, so the four characters stay four.
    EXPECT_EQ(Orbo::Tira_Enter_Texto_str(QStringLiteral("a\r\nb")), QStringLiteral("a  b"));
    EXPECT_EQ(Orbo::Tira_Enter_Texto_str(QString()), QString());
}

TEST_F(OrboUtilities, FormataHora)
{
    // Without a colon the first two characters are the hour and the next two the minutes, so "930"
    // reads as hour 93 and falls back to 00:00. Minute 60 is carried into the hour: 23:60 gives
    // 24:00. The day ends at 24:00 exactly, so 24:30 is refused while 24:00 is kept.
    const struct
    {
        const char *name;
        QString in;
        QString out;
        // The caller's text after the call. It differs from the input only in the two rows with
        // minute 60, where the carried time is written back; a refused or merely reformatted time
        // leaves it alone.
        QString writtenBack;
    } rows[] = {
        {"with colon", "9:30", "09:30", "9:30"},
        {"four digits", "0930", "09:30", "0930"},
        {"three digits read as hour 93", "930", "00:00", "930"},
        {"single digits padded", "1:5", "01:05", "1:5"},
        {"letter between", "8h30", "08:30", "8h30"},
        {"three minute digits cut", "12345", "12:34", "12345"},
        {"seconds ignored", "08:30:15", "08:30", "08:30:15"},
        {"empty", "", "00:00", ""},
        {"minute 60 is the next hour", "23:60", "24:00", "24:00"},
        {"minute 60 without colon", "0960", "10:00", "10:00"},
        {"hour 25", "25:00", "00:00", "25:00"},
        {"minutes 99", "10:99", "00:00", "10:99"},
        {"end of day", "24:00", "24:00", "24:00"},
        {"past the end of day", "24:30", "00:00", "24:30"},
    };
    for (const auto &row : rows) {
        // The function may change its argument, so it gets a copy and the row keeps the input.
        QString value = row.in;
        EXPECT_EQ(Orbo::FormataHora(value), row.out) << row.name;
        EXPECT_EQ(value, row.writtenBack) << row.name;
    }
}

TEST_F(OrboUtilities, DigitsAndLetters)
{
    // The last character is an Arabic-Indic three, which QChar::isDigit would accept; the result
    // must leave it out.
    EXPECT_EQ(Orbo::Tira_Letras_dos_Numeros(QStringLiteral("PT-12 a3٣")), QStringLiteral("123"))
        << "only 0 to 9 count as digits";

    // A text that starts as a number is not cut and gives an empty result, also with a sign or a
    // decimal mark, as in "-1AB" and "1.AB". A single digit followed by a letter is no such start,
    // so "1AB" loses two characters and gives "B".
    const struct
    {
        const char *name;
        QString in;
        QString out;
        // The caller's text after the call: trimmed of outer blanks, but still with its first two
        // characters.
        QString writtenBack;
    } rows[] = {
        {"prefix cut, text trimmed", "  PT123  ", "123", "PT123"},
        {"number at the start", "12345", "", "12345"},
        {"negative number at the start", "-1AB", "", "-1AB"},
        {"decimal mark after a digit", "1.AB", "", "1.AB"},
        {"two letters only", "AB", "", "AB"},
        {"digit then letter", "1AB", "B", "1AB"},
    };
    for (const auto &row : rows) {
        QString value = row.in;
        EXPECT_EQ(Orbo::Tira_Primeiras_DUAS_Letras(value), row.out) << row.name;
        EXPECT_EQ(value, row.writtenBack) << row.name;
    }
}

TEST_F(OrboUtilities, ConverteHoraMinutos)
{
    // The result is hours times 60 plus minutes: "08:30" gives 8 * 60 + 30 = 510. In "8:30" the
    // hour is read from "8:", which is no number and counts 0, so only the 30 minutes remain. In
    // "10:5x" the 5 is still read, giving 600 + 5.
    const struct
    {
        const char *name;
        QString in;
        long out;
    } rows[] = {
        {"with colon", "08:30", 510},
        {"without colon", "0830", 510},
        {"hour that is no number counts 0", "8:30", 30},
        {"empty", "", 0},
        {"minutes read from their start", "10:5x", 605},
        {"end of day", "24:00", 1440},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Orbo::ConverteHora_Minutos(row.in), row.out) << row.name;
}

TEST_F(OrboUtilities, DataDefeitoFromParts)
{
    // Months below 1 count back from the given year: month 0 of 2024 is December 2023 and month -1
    // is November 2023.
    const struct
    {
        const char *name;
        QString day, month, year;
        QString out;
        // The caller's parts after the call. Filled or shifted parts are written back, but the
        // zero padding of the date is not, and when the parts make no date they stay as given
        // although the result is today.
        QString dayAfter, monthAfter, yearAfter;
    } rows[] = {
        {"month 0 is December before", "15", "0", "2024", "15-12-2023", "15", "12", "2023"},
        {"month -1 is November before", "15", "-1", "2024", "15-11-2023", "15", "11", "2023"},
        {"padding stays in the date", "5", "3", "2024", "05-03-2024", "5", "3", "2024"},
        {"blank parts from today", "", " ", "", "15-12-2026", "15", "12", "2026"},
        {"no such day gives today", "31", "02", "2024", "15-12-2026", "31", "02", "2024"},
    };
    for (const auto &row : rows) {
        QString day = row.day, month = row.month, year = row.year;
        EXPECT_EQ(Orbo::Data_Defeito_edat(day, month, year), row.out) << row.name;
        // The bars keep the parts apart, so "1" and "12" cannot pass for "11" and "2".
        EXPECT_EQ(day + u'|' + month + u'|' + year, row.dayAfter + u'|' + row.monthAfter + u'|' + row.yearAfter)
            << row.name;
    }
    EXPECT_EQ(Session::instance().strSeparadorData, QStringLiteral("-"));
}

TEST_F(OrboUtilities, DataAdicionaMes)
{
    // The day of the given date does not count, because the result is the last day of the month
    // reached: two months after 10-11-2024 is 31-01-2025, and 0 months gives the end of the same
    // month. Both the displayed and the stored date order are read; a text that is no date, such
    // as 31 April, gives an empty result.
    const struct
    {
        const char *name;
        int months;
        QString date;
        QString out;
    } rows[] = {
        {"into a leap February", 1, "15-01-2024", "29-02-2024"},
        {"into a plain February", 1, "15-01-2023", "28-02-2023"},
        {"across the year", 2, "10-11-2024", "31-01-2025"},
        {"same month", 0, "10-04-2024", "30-04-2024"},
        {"stored form", 1, "2024-03-31", "30-04-2024"},
        {"backwards into the year before", -2, "10-01-2024", "30-11-2023"},
        {"empty", 1, "", ""},
        {"no date", 1, "31-04-2024", ""},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Orbo::Data_AdicionaMes(row.months, row.date), row.out) << row.name;
}

TEST_F(OrboUtilities, ContaLetras)
{
    // The count ignores case, and the letter itself comes back in upper case in the caller's
    // variable.
    QString letter = QStringLiteral("a");
    EXPECT_EQ(Orbo::ContaLetras_lng(QStringLiteral("Banana"), letter), 3);
    EXPECT_EQ(letter, QStringLiteral("A"));

    letter = QStringLiteral("ç");
    EXPECT_EQ(Orbo::ContaLetras_lng(QStringLiteral("Çaçá"), letter), 2) << "accented letters in any case";

    // The text does hold two blanks, yet a blank letter counts nothing.
    letter = QStringLiteral("  ");
    EXPECT_EQ(Orbo::ContaLetras_lng(QStringLiteral("a  b"), letter), 0);
    EXPECT_EQ(letter, QStringLiteral("  ")) << "a blank letter is left as it is";

    // Only a single letter is counted: "an" occurs twice in Banana but gives 0, though it is still
    // put in upper case.
    letter = QStringLiteral("an");
    EXPECT_EQ(Orbo::ContaLetras_lng(QStringLiteral("Banana"), letter), 0);
    EXPECT_EQ(letter, QStringLiteral("AN"));
}

TEST_F(OrboUtilities, DiasSemana)
{
    // 15 December 2024 is a Sunday.
    EXPECT_EQ(Orbo::Dias_Semana_str(QStringLiteral("15-12-2024")), QStringLiteral("DOM"));
    // The second argument asks for the full name instead of the three-letter one.
    EXPECT_EQ(Orbo::Dias_Semana_str(QStringLiteral("15-12-2024"), true), QStringLiteral("Domingo"));
    EXPECT_EQ(Orbo::Dias_Semana_str(QStringLiteral("2024-12-16")), QStringLiteral("SEG"));
    EXPECT_EQ(Orbo::Dias_Semana_str(QStringLiteral("17-12-2024"), true), QStringLiteral("Terça-feira"));
    EXPECT_EQ(Orbo::Dias_Semana_str(QStringLiteral("21-12-2024"), true), QStringLiteral("Sábado"));
    // A day that does not exist gives an empty name, not an error.
    EXPECT_EQ(Orbo::Dias_Semana_str(QStringLiteral("32-12-2024")), QString());
}

TEST_F(OrboUtilities, GerarTextoPrintDatas)
{
    // A date of blanks only counts as not given, just like an empty one. The wording depends on
    // which ends are given, and with neither the text is empty, without the leading blank of the
    // other three.
    const QString a = QStringLiteral("01-01-2024"), b = QStringLiteral("31-01-2024"), blank = QStringLiteral("  ");
    EXPECT_EQ(Orbo::Gerar_Texto_Print_Datas(a, b), QStringLiteral(" entre 01-01-2024 e 31-01-2024"));
    EXPECT_EQ(Orbo::Gerar_Texto_Print_Datas(blank, b), QStringLiteral(" até 31-01-2024"));
    EXPECT_EQ(Orbo::Gerar_Texto_Print_Datas(a, QString()), QStringLiteral(" a partir de 01-01-2024"));
    EXPECT_EQ(Orbo::Gerar_Texto_Print_Datas(blank, QString()), QString());
}

TEST_F(OrboUtilities, InverteTexto)
{
    EXPECT_EQ(Orbo::Inverte_Texto(QStringLiteral("abc")), QStringLiteral("cba"));
    // The emoji takes two QChars in a QString, so reversing QChar by QChar would swap its halves
    // and break it.
    EXPECT_EQ(Orbo::Inverte_Texto(QStringLiteral("a😀b")), QStringLiteral("b😀a"))
        << "a character outside the basic plane stays whole";
}

TEST_F(OrboUtilities, ValidarGData)
{
    // The step is added to the day until the date exists: 31-02-2023 with -1 passes 30 and 29 and
    // stops at 28. The three rows that end with their input can never reach a date this way, since
    // the step is 0, leads away from the month or meets month 13; the call must still return, with
    // the text unchanged.
    const struct
    {
        const char *name;
        QString date;
        int step;
        QString out;
    } rows[] = {
        {"April has 30 days", "31-04-2024", -1, "30-04-2024"},
        {"plain February", "31-02-2023", -1, "28-02-2023"},
        {"day zero forward", "00-05-2024", 1, "01-05-2024"},
        {"already valid", "15-05-2024", -1, "15-05-2024"},
        {"empty", "", -1, ""},
        {"zero step ends", "31-04-2024", 0, "31-04-2024"},
        {"step away from the month ends", "31-04-2024", 1, "31-04-2024"},
        {"no month ends", "10-13-2024", -1, "10-13-2024"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(Orbo::ValidarGData(row.date, row.step), row.out) << row.name;
}

TEST_F(OrboUtilities, ConversorDiv)
{
    // The list holds key,text pairs closed by semicolons, and the value is compared with the keys
    // as a number, so 1, true and a Money of 1 all find the same pair. In "1,S;2,N;" the empty
    // part after the last semicolon counts as key 0 with empty text, which is why 0 finds
    // something there.
    const struct
    {
        const char *name;
        QVariant value;
        QString list;
        // An invalid QVariant means that no key matched; a QString() means that a key matched and
        // its text is empty.
        QVariant out;
    } rows[] = {
        {"number 1", 1, "0,N;1,S;", QStringLiteral("S")},
        {"text 0", QStringLiteral("0"), "0,N;1,S;", QStringLiteral("N")},
        {"boolean true", true, "0,N;1,S;", QStringLiteral("S")},
        {"amount", QVariant::fromValue(Money::fromDouble(1.0)), "0,N;1,S;", QStringLiteral("S")},
        {"empty value counts 0", QVariant(), "0,N;1,S;", QStringLiteral("N")},
        {"no key 2", 2, "0,N;1,S;", QVariant()},
        {"not a whole key", 1.5, "0,N;1,S;", QVariant()},
        {"text that is no number", QStringLiteral("S"), "0,N;1,S;", QVariant()},
        {"0 meets the empty last part", 0, "1,S;2,N;", QString()},
        {"list without a separator", 7, "7,X", QStringLiteral("X")},
    };
    for (const auto &row : rows) {
        const QVariant result = Orbo::Conversor_Div(row.value, row.list);
        // Validity is checked apart from the text, because an invalid QVariant and an empty string
        // both turn into empty text.
        EXPECT_EQ(result.isValid(), row.out.isValid()) << row.name;
        EXPECT_EQ(result.toString(), row.out.toString()) << row.name;
    }
    EXPECT_EQ(Orbo::Conversor_Div(1).toString(), QStringLiteral("S")) << "the default list";
    // With the third argument true the result is a Short instead of text; here it is 0 for the key
    // whose text is S.
    const QVariant asValue = Orbo::Conversor_Div(1, QStringLiteral("0,N;1,S;"), true);
    EXPECT_EQ(asValue.typeId(), QMetaType::Short);
    EXPECT_EQ(asValue.toInt(), 0);
}

TEST_F(OrboUtilities, TiraAcentosMakesAFileName)
{
    // The ordinal sign and the colon become an underscore each, while blanks stay. The cleaned
    // title is both returned and left in the caller's variable.
    QString title = QStringLiteral("Relatório nº 5: Conceição");
    EXPECT_EQ(Orbo::TiraAcentos(title), QStringLiteral("Relatorio n_ 5_ Conceicao"));
    EXPECT_EQ(title, QStringLiteral("Relatorio n_ 5_ Conceicao"));

    // Each accented letter gives exactly one plain letter of the same case.
    QString all = QStringLiteral("ÃÁÀÂãáàâÈÉÊèéêÌÍìíÓÒÔÕóòôõÙÚùúÇç");
    EXPECT_EQ(Orbo::TiraAcentos(all), QStringLiteral("AAAAaaaaEEEeeeIIiiOOOOooooUUuuCc"));

    QString forbidden = QStringLiteral(".,|!#$%&/()=?«»{}[]@£§;:-ºª^~*+¨´€<>`\\\"");
    // Checks the length of the literal first, since the next line expects one underscore for each
    // of its characters.
    EXPECT_EQ(forbidden.size(), 39);
    EXPECT_EQ(Orbo::TiraAcentos(forbidden), QString(39, u'_'));

    QString kept = QStringLiteral("ÎÛüñ 'a'");
    EXPECT_EQ(Orbo::TiraAcentos(kept), QStringLiteral("ÎÛüñ 'a'")) << "letters outside the table, blanks and apostrophes stay";
}

} // namespace
} // namespace wk
