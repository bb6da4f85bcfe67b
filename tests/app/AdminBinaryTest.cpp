// The program binary itself, as an installer runs it: the logins it makes keep
// the program's own key-derivation count, whatever the test support sets for
// the throwaway servers of the tests.
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/PasswordHash.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace wk {
namespace {

TEST(AdminBinary, CreateCompanyStoresTheSupervisorLoginAtTheProgramsIterationCount)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString server = work.path() + QStringLiteral("/servidor");
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), work.path());
    environment.insert(QStringLiteral("WK_SETTINGS_ROOT"), work.path() + QStringLiteral("/definicoes"));
    environment.insert(QStringLiteral("WK_EMBEDDED_ROOT"), server);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(WK_PROGRAM_BINARY),
                  {QStringLiteral("--admin"), QStringLiteral("create-company"), QStringLiteral("--server"), server,
                   QStringLiteral("--code"), QStringLiteral("0001"), QStringLiteral("--name"),
                   QStringLiteral("Agência Binária"), QStringLiteral("--year"), QStringLiteral("2026")});
    ASSERT_TRUE(program.waitForStarted());
    program.write("Binaria-2026\n");
    program.closeWriteChannel();
    ASSERT_TRUE(program.waitForFinished(120000));
    ASSERT_EQ(program.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    Connection master;
    ASSERT_TRUE(master.openEmbeddedFile(EmbeddedServer(server).masterPath()))
        << master.lastError().description().toStdString();
    Recordset logins;
    ASSERT_TRUE(logins.open(master, QStringLiteral("SELECT Nome, Iteracoes FROM Logins ORDER BY Nome")));
    QStringList seen;
    for (; !logins.isEOF(); logins.moveNext())
        seen << logins.value(0).toString() + QLatin1Char('=') + logins.value(1).toString();
    EXPECT_EQ(seen, QStringList{QStringLiteral("SUPERVISOR=150000")});
    EXPECT_EQ(PasswordHash::kDefaultIterations, 150000);
}

} // namespace
} // namespace wk
