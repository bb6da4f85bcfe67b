// Periodicities (periods between two dates, the days of one period) and the
// path helpers, with the folder made in a scratch folder.
#include "data/Orbo.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace wk {
namespace {

// The list is compared whole, so the order of the pairs, the accents and the semicolon after the
// last pair all count.
TEST(OrboPeriodos, ListsTheEightPeriodicities)
{
    EXPECT_EQ(Orbo::Periodicidade_Lista(),
              QStringLiteral("DIA:Diário;SEMANA:Semanal;QUINZE:Quinzenal;MES:Mensal;TRIMESTRE:Trimestral;"
                             "QUADRIMESTRE:Quadrimestral;SEMESTRE:Semestral;ANO:Anual;"));
}

TEST(OrboPeriodos, CountsThePeriodsBetweenTwoDates)
{
    struct Caso
    {
        const char *nome;
        const char *codigo;
        const char *inicial;
        const char *final_;
        long periodos;
    };
    // The units count in different ways. DIA and MES add 1 to the difference: 15 January to 1
    // March 2024 is 46 days, giving 47. SEMANA counts Sundays, and a Sunday at both ends counts
    // once. ANO subtracts the year numbers, so one day over the new year gives 1. The others
    // divide and round halves to the even number: three Sundays make 1.5 fortnights, giving 2, and
    // five make 2.5, also giving 2. With the final date earlier the difference is negative: -9
    // days plus 1 is -8.
    const Caso casos[] = {
        {"days + 1", "DIA", "2024-01-15", "01-03-2024", 47},
        {"months + 1", "MES", "15-01-2024", "01-03-2024", 3},
        {"2 months / 3", "TRIMESTRE", "15-01-2024", "01-03-2024", 1},
        {"years", "ANO", "15-01-2024", "01-03-2024", 0},
        {"years across the new year", "ANO", "31-12-2023", "01-01-2024", 1},
        {"Sundays from a Monday", "SEMANA", "01-01-2024", "22-01-2024", 3},
        {"1.5 fortnights round to 2", "QUINZE", "01-01-2024", "22-01-2024", 2},
        {"2.5 fortnights round to 2", "QUINZE", "07-01-2024", "11-02-2024", 2},
        {"Sunday to Sunday", "SEMANA", "07-01-2024", "14-01-2024", 1},
        {"2 months / 4 rounds to 0", "QUADRIMESTRE", "01-01-2024", "01-03-2024", 0},
        {"6 months / 4 rounds to 2", "QUADRIMESTRE", "01-01-2024", "01-07-2024", 2},
        {"9 months / 6 rounds to 2", "SEMESTRE", "01-01-2024", "01-10-2024", 2},
        {"same date, days", "DIA", "10-05-2024", "10-05-2024", 1},
        {"same date, months", "MES", "10-05-2024", "10-05-2024", 1},
        {"same date, weeks", "SEMANA", "10-05-2024", "10-05-2024", 0},
        {"same date, years", "ANO", "10-05-2024", "10-05-2024", 0},
        {"lower case", "dia", "10-05-2024", "12-05-2024", 3},
        {"final date earlier, days", "DIA", "10-01-2024", "01-01-2024", -8},
        {"final date earlier, weeks", "SEMANA", "22-01-2024", "01-01-2024", -3},
        {"final date earlier, -1.5 fortnights", "QUINZE", "22-01-2024", "01-01-2024", -2},
        {"blank initial date", "DIA", "  ", "01-01-2024", 0},
        {"blank final date", "MES", "01-01-2024", "", 0},
        {"unknown code", "HORA", "01-01-2024", "02-01-2024", 0},
        {"code not trimmed", "DIA ", "01-01-2024", "02-01-2024", 0},
        {"unknown code, no date read", "Ωμέγα", "x", "y", 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Dates come as day-month-year or year-month-day, even mixed in one call as in the first
        // row. The code may be in lower case but is not trimmed, so "DIA " is unknown and gives 0.
        // The code is checked before the dates are read, or "x" and "y" would raise.
        EXPECT_EQ(Orbo::Periodicidade_Dias(QString::fromUtf8(caso.codigo), QString::fromLatin1(caso.inicial),
                                           QString::fromLatin1(caso.final_)),
                  caso.periodos);
    }
    // A blank date gives 0, but a date that does not exist, such as 30 February, raises instead of
    // being moved to a nearby day.
    EXPECT_THROW(Orbo::Periodicidade_Dias(QStringLiteral("DIA"), QStringLiteral("30-02-2024"),
                                          QStringLiteral("01-03-2024")),
                 std::invalid_argument);
}

TEST(OrboPeriodos, GivesTheDaysOfOnePeriod)
{
    struct Caso
    {
        const char *nome;
        const char *codigo;
        const char *data;
        long dias;
    };
    // With a date, the period is added to it and the days in between are counted. The day is cut
    // to the end of a shorter month: 31 January 2024 plus a month is 29 February, 29 days; 31
    // October plus four months is 28 February 2025, 30 + 31 + 31 + 28 = 120. Without a date the
    // code alone gives a fixed length, which need not agree with the dated one: a fortnight is 14
    // days from a date and 15 without.
    const Caso casos[] = {
        {"a month from 31 January in a leap year", "MES", "31-01-2024", 29},
        {"a month from 15 March", "MES", "15-03-2024", 31},
        {"a year over a 29 February", "ANO", "01-03-2023", 366},
        {"a year from 29 February", "ANO", "2024-02-29", 365},
        {"a fortnight", "QUINZE", "31-12-2025", 14},
        {"a week", "semana", "01-01-2024", 7},
        {"a day", "DIA", "28-02-2023", 1},
        {"a quarter", "TRIMESTRE", "01-01-2024", 91},
        {"four months", "QUADRIMESTRE", "31-10-2024", 120},
        {"half a year, to the last day of February", "SEMESTRE", "31-08-2024", 181},
        {"no date: a year", "ANO", "", 364},
        {"no date: a fortnight", "QUINZE", " ", 15},
        {"no date: a month", "MES", "", 30},
        {"no date: half a year", "SEMESTRE", "", 182},
        {"no date: unknown code", "HORA", "", 0},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(Orbo::Periodicidade_Salta_Dias_por_Tipo_Peiodicidade(QString::fromLatin1(caso.codigo),
                                                                       QString::fromLatin1(caso.data)),
                  caso.dias);
    }
    // An unknown code raises once there is a date to add to, while the table's last row shows it
    // giving 0 when the date is blank.
    EXPECT_THROW(Orbo::Periodicidade_Salta_Dias_por_Tipo_Peiodicidade(QStringLiteral("HORA"),
                                                                      QStringLiteral("01-01-2024")),
                 std::invalid_argument);
    EXPECT_THROW(Orbo::Periodicidade_Salta_Dias_por_Tipo_Peiodicidade(QStringLiteral("MES"),
                                                                      QStringLiteral("50%")),
                 std::invalid_argument);
}

TEST(OrboCaminhos, CreatesAFolderOnlyOnce)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    // Quotes, spaces and the percent sign must reach the file system as they stand.
    const QString nova = raiz.filePath(QStringLiteral("Empresa \"O'Neil\" 50%"));
    EXPECT_TRUE(Orbo::Cria_Directorio(nova));
    EXPECT_TRUE(QDir(nova).exists());
    // False means that nothing was created, not that the folder is missing, so a caller cannot
    // take it alone as an error.
    EXPECT_FALSE(Orbo::Cria_Directorio(nova)) << "it exists now";

    QFile ficheiro(raiz.filePath(QStringLiteral("ficheiro")));
    ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
    ficheiro.close();
    EXPECT_FALSE(Orbo::Cria_Directorio(ficheiro.fileName())) << "a file of that name";
    EXPECT_FALSE(Orbo::Cria_Directorio(raiz.filePath(QStringLiteral("falta/nova")))) << "one level only";
    EXPECT_FALSE(QDir(raiz.filePath(QStringLiteral("falta"))).exists());
    EXPECT_FALSE(Orbo::Cria_Directorio(QStringLiteral("   ")));
    EXPECT_TRUE(Orbo::Cria_Directorio(raiz.filePath(QStringLiteral("Ωμέγα"))));
}

TEST(OrboCaminhos, SplitsPaths)
{
    const QString longo = QString(10000, u'a');
    struct Caso
    {
        const char *nome;
        QString caminho;
        QString separador;
        QString ficheiro, actual, completo;
    };
    // Directorio_Actual gives what follows the last separator, Directorio_Completo what comes up
    // to and including it. Without a match the first gives the whole path and the second nothing.
    // A separator of two characters or none matches nowhere, even in "/a//b". A blank path gives
    // empty text from both.
    const Caso casos[] = {
        {"a file's full path", QStringLiteral("/srv/dados/Empresa 0001/f.txt"), QStringLiteral("/"),
         QStringLiteral("f.txt"), QStringLiteral("f.txt"), QStringLiteral("/srv/dados/Empresa 0001/")},
        {"a folder's path", QStringLiteral("/srv/dados/Empresas"), QStringLiteral("/"), QStringLiteral("Empresas"),
         QStringLiteral("Empresas"), QStringLiteral("/srv/dados/")},
        {"ending with the separator", QStringLiteral("/srv/dados/"), QStringLiteral("/"), QString(), QString(),
         QStringLiteral("/srv/dados/")},
        {"a bare name", QStringLiteral("f.txt"), QStringLiteral("/"), QStringLiteral("f.txt"),
         QStringLiteral("f.txt"), QString()},
        {"a backslash is no separator here", QStringLiteral("C:\\a\\b.txt"), QStringLiteral("/"),
         QStringLiteral("C:\\a\\b.txt"), QStringLiteral("C:\\a\\b.txt"), QString()},
        {"another separator", QStringLiteral("C:\\a\\b.txt"), QStringLiteral("\\"), QStringLiteral("C:\\a\\b.txt"),
         QStringLiteral("b.txt"), QStringLiteral("C:\\a\\")},
        {"a two-character separator", QStringLiteral("/a//b"), QStringLiteral("//"), QStringLiteral("b"),
         QStringLiteral("/a//b"), QString()},
        {"an empty separator", QStringLiteral("/a/b"), QString(), QStringLiteral("b"), QStringLiteral("/a/b"),
         QString()},
        {"10,000 characters", QStringLiteral("/x/") + longo, QStringLiteral("/"), longo, longo,
         QStringLiteral("/x/")},
        {"blank", QStringLiteral("  "), QStringLiteral("/"), QStringLiteral("  "), QString(), QString()},
        {"empty", QString(), QStringLiteral("/"), QString(), QString(), QString()},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // This one takes no separator and splits at "/" whatever the row's separator is, so
        // C:\a\b.txt comes back whole. It also returns a blank path as it stands, unlike the other
        // two.
        EXPECT_EQ(Orbo::Nome_do_Ficheiro_str(caso.caminho), caso.ficheiro);
        EXPECT_EQ(Orbo::Directorio_Actual(caso.caminho, caso.separador), caso.actual);
        EXPECT_EQ(Orbo::Directorio_Completo(caso.caminho, caso.separador), caso.completo);
    }
    // The separator is "/" unless given.
    EXPECT_EQ(Orbo::Directorio_Actual(QStringLiteral("/tmp/Ωμέγα")), QStringLiteral("Ωμέγα"));
    EXPECT_EQ(Orbo::Directorio_Completo(QStringLiteral("/tmp/Ωμέγα")), QStringLiteral("/tmp/"));
}

} // namespace
} // namespace wk
