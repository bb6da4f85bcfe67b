// The program binary itself, as an installer runs it: the logins it makes keep
// the program's own key-derivation count, whatever the test support sets for
// the throwaway servers of the tests.
#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/PasswordHash.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

namespace wk {
namespace {

// The program's environment for a run in `work`: a home and settings of its
// own, no display; the embedded server in work's folder "servidor".
QProcessEnvironment environmentIn(const QTemporaryDir &work)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), work.path());
    environment.insert(QStringLiteral("WK_SETTINGS_ROOT"), work.path() + QStringLiteral("/definicoes"));
    environment.insert(QStringLiteral("WK_EMBEDDED_ROOT"), work.path() + QStringLiteral("/servidor"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

TEST(AdminBinary, CreateCompanyStoresTheSupervisorLoginAtTheProgramsIterationCount)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString server = work.path() + QStringLiteral("/servidor");
    const QProcessEnvironment environment = environmentIn(work);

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

// The standard input as bytes: a NUL inside a password line reaches the
// check, where it is refused; the line's CR LF ending is not part of the
// password.
TEST(AdminBinary, APasswordLineWithANulByteIsRefusedAndItsEndingIsNotThePasswords)
{
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString server = work.path() + QStringLiteral("/servidor");
    const QProcessEnvironment environment = environmentIn(work);
    const auto createLogin = [&](const QByteArray &input) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(WK_PROGRAM_BINARY),
                      {QStringLiteral("--admin"), QStringLiteral("create-login"), QStringLiteral("--server"), server,
                       QStringLiteral("--new-login"), QStringLiteral("operador")});
        EXPECT_TRUE(program.waitForStarted());
        program.write(input);
        program.closeWriteChannel();
        EXPECT_TRUE(program.waitForFinished(120000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        return std::make_pair(program.exitCode(), QString::fromUtf8(program.readAllStandardError()));
    };
    const QString refused = QStringLiteral("A password do utilizador operador contém caracteres de controlo: só são "
                                           "aceites caracteres visíveis e espaços.\n");
    for (const QByteArray &line : {QByteArray("\0\n", 2), QByteArray("pw\0\n", 4), QByteArray("p\0w\r\n", 5)}) {
        SCOPED_TRACE(line.toHex().toStdString());
        const auto [code, err] = createLogin(line);
        EXPECT_EQ(code, 2);
        EXPECT_EQ(err, refused);
    }
    // Nothing was made: the login is made now, once.
    const auto [code, err] = createLogin("Bom dia 2026\r\n");
    ASSERT_EQ(code, 0) << err.toStdString();
    ServerCatalog catalog;
    EXPECT_TRUE(catalog.open(server, QStringLiteral("operador"), QStringLiteral("Bom dia 2026"), QStringLiteral("SQL")))
        << catalog.lastError().description().toStdString();
}

} // namespace
} // namespace wk
