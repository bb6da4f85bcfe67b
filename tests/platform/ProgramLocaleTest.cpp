#include "platform/ProgramLocale.h"

#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

namespace wk {

// Starts the way the program does on a Portuguese desktop: a comma locale in
// the C library (as QApplication sets it from the environment) and in Qt.
TEST(ProgramLocale, NumbersUseDotAfterApplyWhateverTheDesktopSays)
{
    const bool commaLocale = std::setlocale(LC_NUMERIC, "pt_PT.UTF-8") != nullptr;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Portugal));
    const QString systemBefore = QLocale::system().name();

    ProgramLocale::apply();

    const QLocale locale;
    EXPECT_EQ(locale.decimalPoint(), QStringLiteral("."));
    EXPECT_EQ(locale.groupSeparator(), QStringLiteral(","));
    EXPECT_EQ(locale.toString(1234.5, 'f', 2), QStringLiteral("1234.50"));
    bool ok = false;
    EXPECT_EQ(locale.toDouble(QStringLiteral("1234.5"), &ok), 1234.5);
    EXPECT_TRUE(ok);
    EXPECT_EQ(QString::number(1234.5), QStringLiteral("1234.5"));
    EXPECT_EQ(QLocale::system().name(), systemBefore);

    EXPECT_EQ(std::strtod("1.5", nullptr), 1.5);
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%.2f", 1.5);
    EXPECT_STREQ(buffer, "1.50");
    if (!commaLocale)
        GTEST_SKIP() << "pt_PT.UTF-8 is not installed; the C library checks ran under the C locale";
}

} // namespace wk
