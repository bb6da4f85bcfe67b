// The update manager: which calls the program makes in which mode, when it
// ends, and the outside-command manager's protocol.
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"
#include "startup/UpdateManagerCommand.h"
#include "startup/Updates.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <deque>
#include <optional>

namespace wk {
namespace {

using Answer = std::optional<bool>;
// No value means that the call itself failed, as opposed to a manager that answered no.
constexpr Answer kFails = std::nullopt;

// A manager that writes each call into a shared log and answers from lists
// (answering yes once a list runs out).
struct ScriptedManager : UpdateManager
{
    ScriptedManager(QStringList *log, QString name, std::deque<Answer> inits, std::deque<Answer> processes)
        : log(log), name(std::move(name)), inits(std::move(inits)), processes(std::move(processes))
    {
    }
    // Takes the answers in order, one for each call, so a case lists only the answers that matter
    // to it.
    static Answer next(std::deque<Answer> &answers)
    {
        if (answers.empty())
            return true;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    // The extra text is written in quotes after a plus sign even when it is empty. The log can so
    // tell a call with six values, ending in +"", from one with five.
    Answer init(const Identity &id) override
    {
        *log << QStringLiteral("%1 init %2/%3/%4.%5.%6%7")
                    .arg(name, id.folder, id.fileName)
                    .arg(id.major)
                    .arg(id.minor)
                    .arg(id.revision)
                    .arg(id.withExtra ? QStringLiteral(" +\"%1\"").arg(id.extra) : QString());
        return next(inits);
    }
    // The three flags are logged as digits, so "010" means that only the second one was set.
    Answer ProcessaUpdates(bool a, bool b, bool c) override
    {
        *log << QStringLiteral("%1 process %2%3%4").arg(name).arg(int(a)).arg(int(b)).arg(int(c));
        return next(processes);
    }
    // The output values are the opposite of what the asking test starts with, so a variable that
    // was not filled shows up.
    bool VerificaNovasActualizacoes(bool &available, bool &second, bool &third, QString &version) override
    {
        *log << name + QStringLiteral(" check");
        if (!checkWorks)
            return false;
        available = true;
        second = false;
        third = true;
        version = QStringLiteral("4.1.7");
        return true;
    }
    // The log belongs to the fixture. Both managers and the program end write into it, so one list
    // shows the order of all calls.
    QStringList *log;
    QString name;
    std::deque<Answer> inits;
    std::deque<Answer> processes;
    bool checkWorks = true;
};

class UpdatesTest : public ::testing::Test
{
protected:
    // The factories and the end handler are static in Updates and hold lambdas that capture this
    // fixture. They must be emptied before the fixture goes away.
    void TearDown() override
    {
        Updates::setFactories({}, {});
        Updates::setProgramEnd({});
    }
    // Installs the managers (an empty name: not installed) and counts the ends
    // into the log.
    void install(bool current, bool older, std::deque<Answer> inits = {}, std::deque<Answer> processes = {})
    {
        // The outer lambda is called at once with "new" and yields the factory itself. The answer
        // lists are held by value, so a manager made by the factory starts at the head of its own
        // copy.
        Updates::Factory make = [this, inits, processes](const char *name) {
            return Updates::Factory([this, name = QString::fromLatin1(name), inits, processes] {
                return std::make_unique<ScriptedManager>(&log, name, inits, processes);
            });
        }("new");
        Updates::Factory makeOld = [this, inits, processes] {
            return std::make_unique<ScriptedManager>(&log, QStringLiteral("old"), inits, processes);
        };
        // The two kinds of not installed differ: the current manager's factory exists but returns
        // null, while the older one's is an empty function. Updates has to treat both as no
        // manager.
        Updates::setFactories(current ? make : Updates::Factory([] { return std::unique_ptr<UpdateManager>(); }),
                              older ? makeOld : Updates::Factory());
        // Stands in for leaving the program, which would end the test run.
        Updates::setProgramEnd([this] { log << QStringLiteral("END"); });
    }
    // Writes the identity as ScriptedManager::init logs it, from ProgramInfo, so that the expected
    // lines follow the program's version.
    QString id5() const
    {
        return QStringLiteral("%1/%2/%3.%4.%5")
            .arg(ProgramInfo::folder(), ProgramInfo::fileName())
            .arg(ProgramInfo::major())
            .arg(ProgramInfo::minor())
            .arg(ProgramInfo::revision());
    }

    QStringList log;
};

// Forced mode makes one init and one "010" call. Normal mode tries "100" first, and unless that
// installed something it makes a second init and a "001" call whose answer does not end the
// program. The older manager is used only when there is no current one, and gets five values and
// "010" in both modes.
TEST_F(UpdatesTest, CallsOfEachModeAndWhenTheProgramEnds)
{
    struct Case
    {
        const char *name;
        bool current;
        bool older;
        bool forced;
        std::deque<Answer> inits;
        std::deque<Answer> processes;
        QStringList expected; // "I6"/"I5": init with six or five values
    };
    // In "normal, not ready: second look" the first init answers no, so the "100" call is left
    // out. The second init answers yes and is followed by "001", and no END is logged.
    const Case cases[] = {
        {"nothing installed", false, false, true, {}, {}, {}},
        {"forced, update installed", true, false, true, {true}, {true}, {"new I6", "new process 010", "END"}},
        {"forced, nothing to install", true, false, true, {true}, {false}, {"new I6", "new process 010"}},
        {"forced, not ready", true, false, true, {false}, {}, {"new I6"}},
        {"normal, update installed", true, false, false, {true}, {true}, {"new I6", "new process 100", "END"}},
        {"normal, nothing installed: second look whatever it says", true, false, false, {true, true}, {false, true},
         {"new I6", "new process 100", "new I6", "new process 001"}},
        {"normal, not ready: second look", true, false, false, {false, true}, {false},
         {"new I6", "new I6", "new process 001"}},
        {"older only, forced", false, true, true, {true}, {true}, {"old I5", "old process 010", "END"}},
        {"older only, normal mode makes the same call", false, true, false, {true}, {true},
         {"old I5", "old process 010", "END"}},
        {"older is not asked when the current exists", true, true, true, {true}, {false},
         {"new I6", "new process 010"}},
        // A manager that fails never ends the program.
        {"forced, init fails", true, false, true, {kFails}, {}, {"new I6"}},
        {"forced, processing fails", true, false, true, {true}, {kFails}, {"new I6", "new process 010"}},
        {"normal, processing fails twice", true, false, false, {true, true}, {kFails, kFails},
         {"new I6", "new process 100", "new I6", "new process 001"}},
        {"older, processing fails", false, true, true, {true}, {kFails}, {"old I5", "old process 010"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // Installing again replaces both factories, so the answers of the case before are gone.
        install(c.current, c.older, c.inits, c.processes);
        Updates::ActualizaAplicacao(c.forced);
        QStringList expected;
        // The line is taken as a copy because replace() changes it in place, and the case is
        // const.
        for (QString line : c.expected) {
            line.replace(QLatin1String("I6"), QStringLiteral("init %1 +\"\"").arg(id5()));
            line.replace(QLatin1String("I5"), QStringLiteral("init %1").arg(id5()));
            expected << line;
        }
        EXPECT_EQ(log, expected);
    }
}

TEST_F(UpdatesTest, AskingForANewerVersionFillsTheCallersVariables)
{
    // Without answer lists the manager says yes to init, which is needed before it is asked for a
    // newer version.
    install(true, false);
    bool available = false, second = true, third = false;
    QString version = QStringLiteral("x");
    Updates::ConsultaNovasActualizacoes(available, second, third, version);
    // Asking makes one init with six values and one check. Nothing is processed and the program is
    // not ended.
    EXPECT_EQ(log, (QStringList{QStringLiteral("new init %1 +\"\"").arg(id5()), QStringLiteral("new check")}));
    EXPECT_TRUE(available);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
    EXPECT_EQ(version, QStringLiteral("4.1.7"));
}

// The caller's variables keep what they held when no manager can be asked. Callers should
// therefore set them to sensible values before the call.
TEST_F(UpdatesTest, AskingLeavesTheVariablesWithoutAnAnswer)
{
    struct Case { const char *name; bool current; bool older; std::deque<Answer> inits; };
    const Case cases[] = {
        {"nothing installed", false, false, {}},
        {"older only: not asked", false, true, {}},
        {"not ready", true, false, {false}},
        {"init fails", true, false, {kFails}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        install(c.current, c.older, c.inits);
        bool available = false, second = true, third = false;
        QString version = QStringLiteral("x");
        Updates::ConsultaNovasActualizacoes(available, second, third, version);
        // Only the check lines are looked for, because the init of a manager that is not ready or
        // fails is still logged.
        EXPECT_FALSE(log.contains(QStringLiteral("new check")));
        EXPECT_FALSE(log.contains(QStringLiteral("old check")));
        EXPECT_FALSE(available);
        EXPECT_TRUE(second);
        EXPECT_EQ(version, QStringLiteral("x"));
    }
}

// The outside command: a shell script that logs its arguments and answers by
// the operation.
class UpdateCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The section is removed before as well as after a test, since a value already in the
        // settings would make a command look installed.
        SettingsStore::removeSection(SettingsStore::kProgramArea, UpdateManagerCommand::kSettingsSection);
    }
    void TearDown() override
    {
        SettingsStore::removeSection(SettingsStore::kProgramArea, UpdateManagerCommand::kSettingsSection);
    }
    // Writes the script to the same path each time. Its opening part appends the arguments to the
    // file "args", one line for each run and each argument in brackets, so an argument with blanks
    // stays visible as one. The body then decides the output and the exit code.
    QString script(const QByteArray &body, bool executable = true)
    {
        const QString path = folder.filePath(QStringLiteral("gestor.sh"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]' \"$a\" >> \"" + folder.filePath("args").toUtf8()
                   + "\"; done; echo >> \"" + folder.filePath("args").toUtf8() + "\"\n" + body);
        // The file has to be closed before it is run. The text must have reached the disk, and
        // Linux refuses to execute a file that is still open for writing.
        file.close();
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        if (executable)
            p |= QFile::ExeOwner;
        file.setPermissions(p);
        return path;
    }
    // A missing file means that the command was not run, which gives an empty list.
    QStringList calls()
    {
        QFile file(folder.filePath(QStringLiteral("args")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    }
    static void setCommand(const QString &path)
    {
        SettingsStore::setValue(SettingsStore::kProgramArea, UpdateManagerCommand::kSettingsSection,
                                UpdateManagerCommand::kCommandValue, path);
    }

    QTemporaryDir folder;
};

// fromSettings() gives null when the setting is missing, when the file is not executable and when
// the path is relative, so the caller sees no manager at all.
TEST_F(UpdateCommandTest, TheSettingNamesAnExecutableByItsFullPath)
{
    EXPECT_EQ(UpdateManagerCommand::fromSettings(), nullptr) << "not installed by default";
    const QString path = script("exit 0\n", false);
    setCommand(path);
    EXPECT_EQ(UpdateManagerCommand::fromSettings(), nullptr) << "not executable";
    // Only the file changes here and the setting stays. The new answer shows that the file is
    // looked at again on each call.
    script("exit 0\n");
    EXPECT_NE(UpdateManagerCommand::fromSettings(), nullptr);
    setCommand(QStringLiteral("gestor.sh"));
    EXPECT_EQ(UpdateManagerCommand::fromSettings(), nullptr) << "relative";
}

// Exit code 0 means yes and 1 means no. The check answers through its output: three lines of 0 or
// 1, then the version. The process and check calls take no identity but send it to the command, so
// init has to come first.
TEST_F(UpdateCommandTest, PassesTheIdentityAndReadsTheAnswers)
{
    // The arguments are the operation, the folder, the file name and three version numbers, which
    // makes $7 the first flag of a process call. Flags 1, 0, 0 therefore end with 0, and 0, 1, 0
    // with 1. An operation that is not listed ends with 9.
    UpdateManagerCommand manager(script("case \"$1\" in\n"
                                        "  init) exit 0;;\n"
                                        "  process) [ \"$7\" = 1 ] && exit 0; exit 1;;\n"
                                        "  check) printf '1\\n0\\n1\\n4.2.0\\n'; exit 0;;\n"
                                        "esac\nexit 9\n"));
    UpdateManager::Identity id;
    // The blanks in the folder show that the path reaches the command as one argument.
    id.folder = QStringLiteral("/opt/o meu programa/");
    id.fileName = QStringLiteral("WKelmNavlor");
    id.major = 4;
    id.minor = 0;
    id.revision = 132;
    // The extra text itself is left empty. It must still arrive as an argument, seen as the last
    // [] of the init line below.
    id.withExtra = true;
    EXPECT_EQ(manager.init(id), Answer(true));
    EXPECT_EQ(manager.ProcessaUpdates(true, false, false), Answer(true));
    EXPECT_EQ(manager.ProcessaUpdates(false, true, false), Answer(false));
    bool a = false, b = true, c = false;
    QString version;
    EXPECT_TRUE(manager.VerificaNovasActualizacoes(a, b, c, version));
    EXPECT_TRUE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    EXPECT_EQ(version, QStringLiteral("4.2.0"));
    EXPECT_EQ(calls(), (QStringList{
                           "[init][/opt/o meu programa/][WKelmNavlor][4][0][132][]",
                           "[process][/opt/o meu programa/][WKelmNavlor][4][0][132][1][0][0]",
                           "[process][/opt/o meu programa/][WKelmNavlor][4][0][132][0][1][0]",
                           "[check][/opt/o meu programa/][WKelmNavlor][4][0][132]",
                       }));
}

TEST_F(UpdateCommandTest, AnyOtherOutcomeIsAFailedCall)
{
    // answersYesNo marks the bodies that exit with 0. For them init and process still answer yes,
    // and only the check fails because its output cannot be used.
    struct Case { const char *name; QByteArray body; bool answersYesNo; };
    // A script killed by a signal has no exit code of its own and counts as failed, like the
    // unknown code 3. The short output has the three flags but lacks the version line.
    const Case cases[] = {
        {"unknown exit code", "exit 3\n", false},
        {"killed", "kill -9 $$\n", false},
        {"check output malformed", "echo sim; exit 0\n", true},
        {"check output short", "printf '1\\n0\\n1\\n'; exit 0\n", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        UpdateManagerCommand manager(script(c.body));
        EXPECT_EQ(manager.init({}), c.answersYesNo ? Answer(true) : kFails);
        EXPECT_EQ(manager.ProcessaUpdates(false, true, false), c.answersYesNo ? Answer(true) : kFails);
        bool a = false, b = false, cc = false;
        QString version = QStringLiteral("x");
        EXPECT_FALSE(manager.VerificaNovasActualizacoes(a, b, cc, version));
        // The version is written only after a complete answer, so the caller's text stays.
        EXPECT_EQ(version, QStringLiteral("x"));
    }

    UpdateManagerCommand slow(script("sleep 5\n"));
    // The script would run for 5 seconds, so the limit of 200 ms is reached first and the call
    // counts as failed, not as a no.
    slow.timeoutMs = 200;
    EXPECT_EQ(slow.init({}), kFails) << "time-out";
    // A command that cannot be started gives the same result as one that fails while running.
    UpdateManagerCommand missing(folder.filePath(QStringLiteral("nao-existe")));
    EXPECT_EQ(missing.init({}), kFails);
}

} // namespace
} // namespace wk
