// The start routine and its command line, the registry stand-in, and the
// number parsing and rounding routines of MainMod.
#include "common/Session.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/SettingsStore.h"
#include "platform/SingleInstance.h"
#include "platform/db/Recordset.h"
#include "startup/MainMod.h"
#include "startup/cRegistry.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace wk {
namespace {

// Amounts are written as text because a value such as 1.135 has no exact binary form as a double.
Money m(const char *text)
{
    return Money::fromText(QString::fromLatin1(text));
}

// Builds the name from the running program's own version, so the tests hold when the version
// changes.
QString markerName()
{
    return MainMod::MarcaVersao(ProgramInfo::fileName(), ProgramInfo::major(), ProgramInfo::minor(),
                                ProgramInfo::revision());
}

// Runs the start routine against temporary folders, one for the marker file and one for the
// instance lock. The session and the stored international settings are shared state outside the
// fixture, so SetUp clears both.
class StartRoutine : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(lockFolder.isValid());
        Session::reset();
        // Settings outlast a test. A sDecimal left by an earlier one would spoil the check that a
        // refused start wrote nothing.
        SettingsStore::removeSection(SettingsStore::kProgramArea, MainMod::kInternationalKey);
        // The company selection as the session area installs it: a window.
        MainMod::setCompanySelection([] {
            // The window has no parent and nobody keeps the pointer. TearDown and the tests find
            // it again by its object name.
            auto *selection = new QWidget;
            selection->setObjectName(QStringLiteral("frmSelEmpresa"));
            selection->setWindowTitle(ProgramInfo::title());
            selection->show();
        });
    }
    void TearDown() override
    {
        // topLevelWidgets() returns its own list, so deleting a window inside the loop does not
        // disturb the iteration.
        for (QWidget *window : QApplication::topLevelWidgets())
            if (window->objectName() == QLatin1String("frmSelEmpresa"))
                delete window;
        Session::reset();
    }
    QStringList files() const { return QDir(folder.path()).entryList(QDir::Files); }
    // A value that was not stored reads as an empty text, which the tests use as the sign that
    // Main did not get that far.
    QString international(const QString &name) const
    {
        return cRegistry().GetString(cRegistry::HKEY_CURRENT_USER_, MainMod::kInternationalKey, name);
    }

    QTemporaryDir folder;     // the program's folder
    QTemporaryDir lockFolder; // where the instance lock lives
};

// The widths are 2, 2 and 3 digits, so 3, 5 and 12 become 03, 05 and 012. They are minimums: 123,
// 4 and 1234 give 123, 04 and 1234, with nothing cut off.
TEST(MarcaVersao, ZeroFillsEachNumberToItsWidth)
{
    EXPECT_EQ(MainMod::MarcaVersao("WKelmNavlor", 3, 5, 12), QStringLiteral("WKelmNavlor0305012.txt"));
    EXPECT_EQ(MainMod::MarcaVersao("WKelmNavlor", 10, 20, 5), QStringLiteral("WKelmNavlor1020005.txt"));
    EXPECT_EQ(MainMod::MarcaVersao("WKelmNavlor", 123, 4, 1234), QStringLiteral("WKelmNavlor123041234.txt"));
}

TEST_F(StartRoutine, VersionMarkerCommandInAnyCase)
{
    for (const QString &command : {QStringLiteral("<@>ACT_CHK"), QStringLiteral("<@>act_chk"),
                                   QStringLiteral("   <@>ACT_CHK   ")}) {
        // Removes the marker of the round before, so that the file found below was written by this
        // call.
        QDir(folder.path()).remove(markerName());
        EXPECT_TRUE(MainMod::TrataLinhaComando(command, folder.path())) << command.toStdString();
        EXPECT_EQ(files(), QStringList{markerName()}) << command.toStdString();
        // The marker carries its information in the name alone.
        EXPECT_EQ(QFileInfo(folder.filePath(markerName())).size(), 0);
    }
}

TEST_F(StartRoutine, AnExistingMarkerIsEmptied)
{
    QFile old(folder.filePath(markerName()));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old contents");
    old.close();
    EXPECT_TRUE(MainMod::TrataLinhaComando(QStringLiteral("<@>ACT_CHK"), folder.path()));
    EXPECT_EQ(QFileInfo(folder.filePath(markerName())).size(), 0);
}

// The separator <@> opens the line and divides its fields: the command, the server, a number, the
// login and the password. Further fields are accepted and change nothing checked here. The result
// says whether the line was a command line at all, not whether the command was known.
TEST_F(StartRoutine, CommandFields)
{
    EXPECT_TRUE(MainMod::TrataLinhaComando(
        QStringLiteral("<@>OTHER<@>srv01<@>12.6<@>sa<@>segredo<@>x<@>y"), folder.path()));
    EXPECT_TRUE(files().isEmpty()) << "another command writes nothing";
    const Session &session = Session::instance();
    EXPECT_EQ(session.strServidorSQL, QStringLiteral("srv01"));
    EXPECT_EQ(session.strLoginSQL, QStringLiteral("sa"));
    EXPECT_EQ(session.strPasswordSQL, QString()) << "a password on the command line is never kept";

    // An empty command followed by another field still counts as a command line. The separator
    // alone does not get this far and throws, as the next test shows.
    EXPECT_TRUE(MainMod::TrataLinhaComando(QStringLiteral("<@><@>x"), folder.path()));
    EXPECT_TRUE(files().isEmpty());

    // Text without the leading separator is no command, and Main goes on to a normal start with
    // it.
    EXPECT_FALSE(MainMod::TrataLinhaComando(QStringLiteral("C:\\Empresas"), folder.path()));
    EXPECT_FALSE(MainMod::TrataLinhaComando(QString(), folder.path()));
}

// The number field must be numeric and within range: abc and 40000 both throw. That no marker
// exists afterwards shows that the fields are checked before the command writes its file.
TEST_F(StartRoutine, FailingCommandsThrow)
{
    for (const QString &command :
         {QStringLiteral("<@>"), QStringLiteral("<@>ACT_CHK<@>server<@>abc"),
          QStringLiteral("<@>ACT_CHK<@>server<@>40000")}) {
        EXPECT_THROW(MainMod::TrataLinhaComando(command, folder.path()), std::runtime_error)
            << command.toStdString();
        EXPECT_TRUE(files().isEmpty()) << command.toStdString();
    }
    // Here the command itself is valid, but the marker cannot be created in a folder that does not
    // exist.
    EXPECT_THROW(MainMod::TrataLinhaComando(QStringLiteral("<@>ACT_CHK"), folder.filePath("missing")),
                 std::runtime_error);
}

TEST_F(StartRoutine, MainOpensTheCompanySelection)
{
    // The lock lies in the test's own folder, so a copy of the program running elsewhere cannot
    // decide the result.
    SingleInstance instance(QStringLiteral("WKelmNavlorTest"), lockFolder.path());
    // Starts from a decimal comma, so that the point read below can only come from Main.
    cRegistry().SaveString(cRegistry::HKEY_CURRENT_USER_, MainMod::kInternationalKey, QStringLiteral("sDecimal"),
                           QStringLiteral(","));
    ScriptedDialogHost dialogs;
    EXPECT_TRUE(MainMod::Main(QStringLiteral("C:\\Empresas"), folder.path(), instance));
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_EQ(international(QStringLiteral("sDecimal")), QStringLiteral("."));
    EXPECT_EQ(international(QStringLiteral("sThousand")), QStringLiteral(","));
    EXPECT_EQ(Session::instance().strSimboloPesquisa, QStringLiteral("%"));
    QWidget *selection = nullptr;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String("frmSelEmpresa"))
            selection = window;
    ASSERT_NE(selection, nullptr);
    EXPECT_TRUE(selection->isVisible());
    EXPECT_EQ(selection->windowTitle(), ProgramInfo::title());
}

// Two SingleInstance objects with the same name and folder stand for two running copies. The first
// holds the lock through the whole test.
TEST_F(StartRoutine, MainRefusesASecondInstanceButAnswersCommands)
{
    SingleInstance running(QStringLiteral("WKelmNavlorTest"), lockFolder.path());
    ASSERT_TRUE(running.tryAcquire());
    SingleInstance second(QStringLiteral("WKelmNavlorTest"), lockFolder.path());
    ScriptedDialogHost dialogs;
    // The command is carried out before the instance check, so the marker appears although the
    // lock is taken. Main still returns false, as it does whenever it opens no company selection
    // here.
    EXPECT_FALSE(MainMod::Main(QStringLiteral("<@>ACT_CHK"), folder.path(), second));
    EXPECT_EQ(files(), QStringList{markerName()});
    EXPECT_TRUE(dialogs.shown().isEmpty());

    // The expectation is added only now, because the command run above must show no dialog.
    dialogs.expectMessage(MainMod::kInstanceRefused, MessageAnswer::Ok);
    EXPECT_FALSE(MainMod::Main(QString(), folder.path(), second));
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    // value(0) gives a default entry when no dialog was shown, where first() would not be allowed.
    EXPECT_EQ(dialogs.shown().value(0).icon, MessageIcon::Critical);
    EXPECT_EQ(international(QStringLiteral("sDecimal")), QString()) << "nothing else ran";
}

// An exception from TrataLinhaComando does not leave Main. It becomes one message with the fixed
// opening, a carriage return and the reason, and Main returns false.
TEST_F(StartRoutine, MainReportsAFailingCommand)
{
    SingleInstance instance(QStringLiteral("WKelmNavlorTest"), lockFolder.path());
    ScriptedDialogHost dialogs;
    // No text is given because the reason is not fixed. The parts that are known are checked
    // below.
    dialogs.expectMessage(MessageAnswer::Ok);
    EXPECT_FALSE(MainMod::Main(QStringLiteral("<@>ACT_CHK<@>server<@>abc"), folder.path(), instance));
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.shown().at(0).text.startsWith(MainMod::kStartFailed + QChar(13)));
    // The 1 counts the carriage return, so anything longer must contain a reason.
    EXPECT_GT(dialogs.shown().at(0).text.size(), MainMod::kStartFailed.size() + 1) << "with the reason";
    EXPECT_TRUE(files().isEmpty());
}

// Values saved through cRegistry land in SettingsStore under the program's area, with the key as
// section. Code that uses SettingsStore directly therefore sees the same values.
TEST(cRegistry, StringValuesInTheProgramsOwnSettings)
{
    const cRegistry registry;
    const QString key = QStringLiteral("control panel\\test");
    EXPECT_EQ(registry.GetString(cRegistry::HKEY_CURRENT_USER_, key, QStringLiteral("sValor")), QString());
    registry.SaveString(cRegistry::HKEY_CURRENT_USER_, key, QStringLiteral("sValor"), QStringLiteral("abc"));
    EXPECT_EQ(registry.GetString(cRegistry::HKEY_CURRENT_USER_, key, QStringLiteral("sValor")),
              QStringLiteral("abc"));
    EXPECT_EQ(SettingsStore::value(SettingsStore::kProgramArea, key, QStringLiteral("sValor")),
              QStringLiteral("abc"));
    // A text with a NUL character inside comes back only up to that character.
    registry.SaveString(cRegistry::HKEY_CURRENT_USER_, key, QStringLiteral("sNul"),
                        QStringLiteral("antes") + QChar(u'\0') + QStringLiteral("depois"));
    EXPECT_EQ(registry.GetString(cRegistry::HKEY_CURRENT_USER_, key, QStringLiteral("sNul")),
              QStringLiteral("antes"));
}

TEST(TextoParaNumero, ReadsWithTheGivenSeparators)
{
    // "1.234,56" with a point for thousands and a comma for decimals gives 1234.56. Reading stops
    // at the first character that does not fit, so "12abc" gives 12 and "abc" gives 0. A blank
    // inside the number is skipped, and 1e999, too large for a double, gives 0 and not infinity.
    const struct
    {
        QString text;
        QString thousands;
        QString decimal;
        double expected;
    } rows[] = {
        {"1,234.56", ",", ".", 1234.56}, {"1.234,56", ".", ",", 1234.56}, {"  12,5  ", ".", ",", 12.5},
        {"", ",", ".", 0},               {"12abc", ",", ".", 12},         {"-3.5E2", ",", ".", -350},
        {"1 234", "", ".", 1234},        {"abc", ",", ".", 0},            {"1e999", ",", ".", 0},
    };
    for (const auto &row : rows)
        EXPECT_DOUBLE_EQ(MainMod::TextoParaNumero(row.text, row.thousands, row.decimal), row.expected)
            << row.text.toStdString();
}

TEST(ArredondaCur, FourModes)
{
    const struct
    {
        const char *value;
        long decimals;
        long mode;
        const char *expected;
    } rows[] = {
        // nearest
        {"2.5", 0, 1, "3"},      {"3.5", 0, 1, "4"},       {"2.45", 0, 1, "2"},     {"1.125", 2, 1, "1.13"},
        {"1.135", 2, 1, "1.14"}, {"1.1249", 2, 1, "1.12"}, {"1.2", 2, 1, "1.2"},    {"-2.5", 0, 1, "-2"},
        {"-1.125", 2, 1, "-1.12"},
        // down
        {"1.2399", 2, 2, "1.23"}, {"1.05", 1, 2, "1.0"},    {"7.9", 0, 2, "7"},      {"-1.25", 0, 2, "-2"},
        // up
        {"1.0512", 2, 3, "1.06"}, {"1.0012", 2, 3, "1.01"}, {"1.095", 2, 3, "1.10"}, {"1.999", 2, 3, "2.00"},
        {"7.1", 0, 3, "8"},       {"7.0", 0, 3, "7"},       {"-1.25", 0, 3, "-1"},
        // any other mode rounds down; mode 4 and whole numbers are unchanged
        {"1.0512", 2, 0, "1.05"}, {"1.0512", 2, 4, "1.0512"}, {"12", 0, 3, "12"},   {"-12", 2, 1, "-12"},
    };
    for (const auto &row : rows)
        EXPECT_EQ(MainMod::ArredondaCur(m(row.value), row.decimals, row.mode), m(row.expected))
            << row.value << " at " << row.decimals << " in mode " << row.mode;
    // The next whole amount above the largest raw value does not fit in 64 bits, so there is no
    // valid result to return.
    EXPECT_EQ(MainMod::ArredondaCur(Money::fromRaw(std::numeric_limits<std::int64_t>::max()), 0, 3), Money())
        << "out of range gives 0";
}

TEST(RecordsetVazio, OnlyARowlessResultIsEmpty)
{
    Recordset none = Recordset::fromRows({QStringLiteral("Codigo")}, {});
    EXPECT_TRUE(MainMod::RecordsetVazio(none));
    Recordset one = Recordset::fromRows({QStringLiteral("Codigo")}, {{QStringLiteral("001")}});
    EXPECT_FALSE(MainMod::RecordsetVazio(one));
    // Standing at the end is not the same as having no rows. A test based on isEOF() alone would
    // call this recordset empty.
    one.moveNext();
    ASSERT_TRUE(one.isEOF());
    EXPECT_FALSE(MainMod::RecordsetVazio(one)) << "read to its end, but not empty";
}

} // namespace
} // namespace wk
