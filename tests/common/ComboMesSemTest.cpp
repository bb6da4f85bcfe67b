// The month and weekday drop-downs; today is fixed at Tuesday 15 December
// 2026.
#include "common/Clock.h"
#include "common/ComboMes.h"
#include "common/ComboSem.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>

namespace wk {
namespace {

// Fixes the clock for tests of two drop-downs that turn numbers into captions and back and fall
// back on today when no setting is stored. The fixed time is shared by the whole process, so
// TearDown must clear it or later suites would see December 2026.
class ComboMesSem : public ::testing::Test
{
protected:
    void SetUp() override { Clock::setFixed(QDateTime(QDate(2026, 12, 15), QTime(10, 0))); }
    void TearDown() override { Clock::clearFixed(); }
};

TEST_F(ComboMesSem, NumberSelectsItsLine)
{
    const struct
    {
        const char *name;
        QVariant written;
        QString caption;
        int read;
    } months[] = {
        {"first", 1, "Janeiro", 1},
        {"last", 12, "Dezembro", 12},
        {"numeric text", QStringLiteral("3"), "Março", 3},
        {"half rounds to even up", 2.5, "Março", 3},
        {"half rounds to even down", 1.5, "Janeiro", 1},
        {"above", 13, "Janeiro", 1},
        {"negative", -1, "Janeiro", 1},
        {"zero", 0, "Janeiro", 1},
        {"empty text", QString(), "Janeiro", 1},
        {"null", QVariant(), "Janeiro", 1},
        {"no number", QStringLiteral("Março"), "Janeiro", 1},
    };
    for (const auto &row : months) {
        ComboMes box;
        // Starting from December separates falling back to January from leaving the old selection
        // in place.
        box.setMes(12);
        box.setMes(row.written);
        EXPECT_EQ(box.DMes().toString(), row.caption) << row.name;
        EXPECT_EQ(box.Mes(), QVariant(row.read)) << row.name;
    }
    for (const HostileInput &input : hostileInputs()) {
        ComboMes box;
        box.setMes(input.text);
        EXPECT_EQ(box.Mes(), QVariant(1)) << input.name;
    }

    ComboSem week;
    // Weekdays count from Sunday as 1 to Saturday as 7. Past the end the box goes back to 1, as
    // the month box does.
    week.setDia(7);
    EXPECT_EQ(week.dsemana().toString(), QStringLiteral("Sábado"));
    EXPECT_EQ(week.Dia(), QVariant(7));
    week.setDia(QStringLiteral("1"));
    EXPECT_EQ(week.dsemana().toString(), QStringLiteral("Domingo"));
    week.setDia(8);
    EXPECT_EQ(week.Dia(), QVariant(1));
}

TEST_F(ComboMesSem, ListsAndEmptyReads)
{
    ComboMes months;
    QStringList lines;
    // The order matters as much as the wording, because a line's position plus one is the number
    // read and written.
    for (int i = 0; i < months.Combo1->count(); ++i)
        lines << months.Combo1->itemText(i);
    EXPECT_EQ(lines, (QStringList{"Janeiro", "Fevereiro", "Março", "Abril", "Maio", "Junho", "Julho", "Agosto",
                                  "Setembro", "Outubro", "Novembro", "Dezembro"}));
    EXPECT_FALSE(months.Mes().isValid()) << "nothing selected before the settings are read";
    EXPECT_FALSE(months.DMes().isValid());
    EXPECT_TRUE(months.Fonte().bold());

    ComboSem week;
    lines.clear();
    for (int i = 0; i < week.Combo1->count(); ++i)
        lines << week.Combo1->itemText(i);
    EXPECT_EQ(lines, (QStringList{"Domingo", "Segunda-Feira", "Terça-Feira", "Quarta-Feira", "Quinta-Feira",
                                  "Sexta-Feira", "Sábado"}));
    EXPECT_FALSE(week.Dia().isValid());

    months.setMes(4);
    // The caption can be assigned without an error, but April stays selected.
    months.setDMes(QStringLiteral("Maio"));
    EXPECT_EQ(months.DMes().toString(), QStringLiteral("Abril")) << "writing the caption changes nothing";
}

TEST_F(ComboMesSem, StoredSettingsDefaultToToday)
{
    ComboMes months;
    months.ReadProperties({});
    EXPECT_EQ(months.Mes(), QVariant(12));
    EXPECT_EQ(months.ForeCor(), 0);
    EXPECT_EQ(months.BackCor(), 16777215);
    // A value equal to its default is left out, so a box saved with today's month follows the date
    // when read again. The font is written even here.
    EXPECT_EQ(months.WriteProperties().keys(), QStringList{"fonte"}) << "today's month is not written";

    ComboSem week;
    week.ReadProperties({});
    EXPECT_EQ(week.dsemana().toString(), QStringLiteral("Terça-Feira"));
    EXPECT_EQ(week.Dia(), QVariant(3));

    // The keys match whatever their case: "DIA" and "forecor" are found here and written back
    // below as "Dia" and "ForeCor".
    week.ReadProperties({{"DIA", 1}, {"forecor", 255}, {"ACESSO", false}, {"enabled", true}});
    EXPECT_EQ(week.dsemana().toString(), QStringLiteral("Domingo"));
    EXPECT_TRUE(week.isEnabled()) << "Enabled is applied after Acesso";
    const QVariantMap written = week.WriteProperties();
    EXPECT_EQ(written.keys(), (QStringList{"Dia", "ForeCor", "fonte"}));
    // Sunday is written because it differs from the fixed Tuesday, 3.
    EXPECT_EQ(written.value("Dia"), QVariant(1));

    // Stored on another day, the weekday of that day.
    Clock::setFixed(QDateTime(QDate(2026, 12, 18), QTime(10, 0)));
    // A new box is read after the clock moved; 18 December 2026 is a Friday.
    ComboSem later;
    later.ReadProperties({});
    EXPECT_EQ(later.dsemana().toString(), QStringLiteral("Sexta-Feira"));
    later.setAcesso(false);
    EXPECT_FALSE(later.isEnabled());
}

TEST_F(ComboMesSem, KeyPressReachesTheHostWhoMayChangeIt)
{
    ComboMes box;
    box.ReadProperties({{"Mes", 1}});
    box.show();
    QList<int> codes;
    // The code arrives by reference in a direct call, so the host's change is seen before the box
    // acts on the key. Setting 0 swallows it; the code is recorded first, which is why 'd' still
    // appears in the list.
    QObject::connect(&box, &ComboMes::KeyPress, &box, [&codes](int &KeyAscii) {
        codes << KeyAscii;
        if (KeyAscii == 'd')
            KeyAscii = 0;
    });
    QTest::keyClick(box.Combo1, Qt::Key_D);
    EXPECT_EQ(box.DMes().toString(), QStringLiteral("Janeiro")) << "a swallowed key selects nothing";
    // From Janeiro the search for "m" meets Março before Maio.
    QTest::keyClick(box.Combo1, Qt::Key_M);
    EXPECT_EQ(box.DMes().toString(), QStringLiteral("Março")) << "an untouched key works the list";
    EXPECT_EQ(codes, (QList<int>{'d', 'm'}));
}

} // namespace
} // namespace wk
