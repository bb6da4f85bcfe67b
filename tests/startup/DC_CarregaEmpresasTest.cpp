// The central company-server file "Config.cfg" and the group name of a login.
#include "platform/Ansi.h"
#include "platform/ScriptedDialogHost.h"
#include "startup/DC_CarregaEmpresas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

namespace wk {
namespace {

// Exercises the reader that takes five lines of "Config.cfg" into five strings of the caller, and
// the helper that cuts a text at a delimiter. Each test gets its own temporary folder, and a hook
// set through setFimPrograma counts how often the reader asks for the program to end. The tests
// keep four outcomes apart: values accepted, a message with the program going on, a message
// followed by the end hook, and an exception.
class DcCarregaEmpresas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        DC_CarregaEmpresas::setFimPrograma([this] { ++ends; });
    }
    // The hook holds the address of this fixture, so it is taken out while the fixture still
    // exists; a later call would otherwise write to a destroyed counter.
    void TearDown() override { DC_CarregaEmpresas::setFimPrograma({}); }

    // Replaces the whole file; Truncate keeps the tail of a longer earlier row from being read as
    // further lines.
    void write(const QString &text)
    {
        QFile file(QDir(folder.path()).filePath(QStringLiteral("Config.cfg")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The count is of encoded bytes, so a short write fails here and not later as a puzzling
        // parse result.
        ASSERT_EQ(file.write(Ansi::fromUnicode(text)), Ansi::fromUnicode(text).size());
    }
    // The five values, each starting as the caller's "antes".
    bool read(QStringList &values)
    {
        values = QStringList(5, QStringLiteral("antes"));
        // After the call, a value still reading "antes" is one the reader did not touch.
        return DC_CarregaEmpresas::LerFicheiroConfig_bln(values[0], values[1], values[2], values[3], values[4],
                                                          folder.path());
    }

    QTemporaryDir folder;
    // Runs on through a whole test without a reset, so expected counts are totals so far.
    int ends = 0;
};

// Lines come back untrimmed, as "central " and " sa" show, and the last line needs no line end:
// the third row stops right after "SQL".
TEST_F(DcCarregaEmpresas, ReadsTheFiveLinesAsTheyStand)
{
    const QString longPassword(10000, u'p');
    struct Row
    {
        const char *name;
        QString text;
        QStringList expected;
    };
    const Row rows[] = {
        {"CR LF, trailing blanks kept, further lines ignored",
         QStringLiteral("central \r\nGrupos\r\n sa\r\nO'Neil 50%\r\nSQL\r\nsexta linha\r\n"),
         {QStringLiteral("central "), QStringLiteral("Grupos"), QStringLiteral(" sa"), QStringLiteral("O'Neil 50%"),
          QStringLiteral("SQL")}},
        {"LF alone, as written here", QStringLiteral("srv\nGrupos\nana\npw\nWIN\n"),
         {QStringLiteral("srv"), QStringLiteral("Grupos"), QStringLiteral("ana"), QStringLiteral("pw"),
          QStringLiteral("WIN")}},
        {"Windows-1252 text and a long password",
         QStringLiteral("srv\r\nGestão \"A\"\r\nJoão\r\n") + longPassword + QStringLiteral("\r\nSQL"),
         {QStringLiteral("srv"), QStringLiteral("Gestão \"A\""), QStringLiteral("João"), longPassword,
          QStringLiteral("SQL")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        write(row.text);
        // No message is scripted, since a successful read has to be silent.
        ScriptedDialogHost dialogs;
        QStringList values;
        EXPECT_TRUE(read(values));
        EXPECT_EQ(values, row.expected);
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    EXPECT_EQ(ends, 0);
}

// An empty or blank value makes the answer false with one Critical message, but the lines that
// were read still reach the caller and the end hook is not called.
TEST_F(DcCarregaEmpresas, IncompleteFilesAreRefusedAndTheProgramGoesOn)
{
    struct Row
    {
        const char *name;
        QString text;
        QStringList expected;
    };
    const Row rows[] = {
        {"four lines: the fifth keeps the caller's value, still refused",
         QStringLiteral("srv\r\nbd\r\nana\r\npw"),
         {QStringLiteral("srv"), QStringLiteral("bd"), QStringLiteral("ana"), QStringLiteral("pw"),
          QStringLiteral("antes")}},
        {"a line of blanks is missing", QStringLiteral("srv\r\n   \r\nana\r\npw\r\nSQL"),
         {QStringLiteral("srv"), QStringLiteral("   "), QStringLiteral("ana"), QStringLiteral("pw"),
          QStringLiteral("SQL")}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        write(row.text);
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(DC_CarregaEmpresas::kMalDefinidas, MessageAnswer::Ok);
        // The caller's values start blank.
        QStringList values(5, QString());
        // Called directly and not through read(), whose "antes" would fill the fifth value and let
        // the four-line file pass.
        const bool answer = DC_CarregaEmpresas::LerFicheiroConfig_bln(values[0], values[1], values[2], values[3],
                                                                      values[4], folder.path());
        EXPECT_FALSE(answer);
        // The table marks an untouched fifth value as "antes", but here the values started blank,
        // so that mark is compared as an empty string. The second row's "SQL" is compared as it
        // stands.
        EXPECT_EQ(values, row.expected.mid(0, 4) + QStringList{row.expected.at(4) == QStringLiteral("antes")
                                                                     ? QString()
                                                                     : row.expected.at(4)});
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Critical);
        // "pw" is the fourth line in both rows, so this keeps the password out of the message.
        EXPECT_FALSE(dialogs.shown().first().text.contains(QStringLiteral("pw")));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    EXPECT_EQ(ends, 0);

    // A caller's fifth value stands in for a missing line.
    write(QStringLiteral("srv\r\nbd\r\nana\r\npw"));
    ScriptedDialogHost dialogs;
    QStringList values;
    // The same four lines are now accepted: what counts is whether a value is blank after reading,
    // not how many lines the file has.
    EXPECT_TRUE(read(values));
    EXPECT_EQ(values.last(), QStringLiteral("antes"));
}

// The three blocks build on each other: ends goes to 1, then 2, and stays at 2 when the reader
// throws.
TEST_F(DcCarregaEmpresas, NoFileOrABlankOneEndsTheProgram)
{
    {
        SCOPED_TRACE("no file");
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(DC_CarregaEmpresas::kSemConfiguracao, MessageAnswer::Ok);
        QStringList values;
        EXPECT_FALSE(read(values));
        EXPECT_EQ(ends, 1);
        EXPECT_EQ(values, QStringList(5, QStringLiteral("antes")));
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    {
        SCOPED_TRACE("blanks and line ends only");
        // A file with nothing but blanks ends the program with a message of its own, unlike a
        // single blank line among filled ones, which is only refused.
        write(QStringLiteral("  \r\n \r\n"));
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(DC_CarregaEmpresas::kNaoFoiPossivelAbrir, MessageAnswer::Ok);
        QStringList values;
        EXPECT_FALSE(read(values));
        EXPECT_EQ(ends, 2);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
    {
        SCOPED_TRACE("a name that cannot be read: the caller hears of it");
        // The file of the previous block must go first, because mkdir fails on a name already
        // taken. A directory under that name exists but cannot be opened as a file.
        QDir(folder.path()).remove(QStringLiteral("Config.cfg"));
        ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("Config.cfg")));
        ScriptedDialogHost dialogs;
        QStringList values;
        EXPECT_THROW(read(values), std::runtime_error);
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_EQ(ends, 2);
    }
}

// Without a match the whole text comes back, so "ana" stays "ana", while a delimiter at the start
// gives an empty text. Only a delimiter of one character can match: "//" is not found even in
// "a//b".
TEST(DcCarregaEmpresasTexto, TextBeforeTheDelimiter)
{
    struct Row
    {
        const char *name;
        QString text, delimiter, expected;
    };
    const Row rows[] = {
        {"group of a login", QStringLiteral("GRUPO1/ana"), QStringLiteral("/"), QStringLiteral("GRUPO1")},
        {"no delimiter", QStringLiteral("ana"), QStringLiteral("/"), QStringLiteral("ana")},
        {"delimiter first", QStringLiteral("/ana"), QStringLiteral("/"), QString()},
        {"first occurrence", QStringLiteral("a/b/c"), QStringLiteral("/"), QStringLiteral("a")},
        {"empty delimiter never matches", QStringLiteral("a/b"), QString(), QStringLiteral("a/b")},
        {"longer delimiter never matches", QStringLiteral("a//b"), QStringLiteral("//"), QStringLiteral("a//b")},
        {"other letters", QStringLiteral("Ωμέγα\\x"), QStringLiteral("\\"), QStringLiteral("Ωμέγα")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // QString treats null and empty as equal, so the row "/ana" accepts either.
        EXPECT_EQ(DC_CarregaEmpresas::TextoAteDelimitador_str(row.text, row.delimiter), row.expected);
    }
}

} // namespace
} // namespace wk
