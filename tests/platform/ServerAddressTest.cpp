/*
 * Checks how a server address is sorted into an embedded folder, a PostgreSQL host and port, or a
 * refusal, and how environment variables and a stored setting choose the default folders. The
 * address table is a parameterised suite: one test body runs for each AddressCase. Environment
 * variables belong to the whole process, so the tests that set one clear it or put it back before
 * they end.
 */
#include "platform/db/ServerAddress.h"

#include <gtest/gtest.h>

#include <QDir>

#include "platform/SettingsStore.h"
#include "platform/db/EmbeddedServer.h"

namespace wk {

namespace {

struct AddressCase
{
    // Also the last part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char *name;
    const char *text;
    enum { Invalid, Embedded, Postgres } kind;
    const char *folderOrHost; // folder for embedded ("" = the default folder), host for PostgreSQL
    // Compared for PostgreSQL rows; the others carry 0 as a filler.
    int port;
};

class ServerAddressParse : public ::testing::TestWithParam<AddressCase>
{
};

TEST_P(ServerAddressParse, NamesTheRightServer)
{
    const AddressCase &c = GetParam();
    qputenv("WK_EMBEDDED_ROOT", "/tmp/wk-embedded-root");
    const ServerAddress a = ServerAddress::parse(QString::fromUtf8(c.text));
    // Cleared before folder() is read, so the default folder has to be settled during parse and
    // not looked up later.
    qunsetenv("WK_EMBEDDED_ROOT");

    EXPECT_EQ(a.isValid(), c.kind != AddressCase::Invalid);
    EXPECT_EQ(a.isEmbedded(), c.kind == AddressCase::Embedded);
    EXPECT_EQ(a.isPostgres(), c.kind == AddressCase::Postgres);
    if (c.kind == AddressCase::Embedded) {
        const QString expected = *c.folderOrHost ? QString::fromUtf8(c.folderOrHost)
                                                 : QStringLiteral("/tmp/wk-embedded-root");
        EXPECT_EQ(a.folder(), expected);
    }
    if (c.kind == AddressCase::Postgres) {
        EXPECT_EQ(a.host(), QString::fromUtf8(c.folderOrHost));
        EXPECT_EQ(a.port(), c.port);
    }
    // The text stays as typed apart from outer blanks: "/srv/wk//dados/" is kept, although
    // folder() gives "/srv/wk/dados".
    EXPECT_EQ(a.text(), QString::fromUtf8(c.text).trimmed());
}

// A host without a port gets 5432, and brackets keep the colons of an IPv6 address apart from the
// one before the port. Ports 0 and 70000 lie outside 1 to 65535. A blank or quote in a host is
// refused, since it could turn the rest into further connection options. ":/dados" is a Qt
// resource path, which Qt counts as absolute, so testing for an absolute path alone would let it
// through.
INSTANTIATE_TEST_SUITE_P(
    Texts, ServerAddressParse,
    ::testing::Values(
        AddressCase{"LocalAnyCaseTrimmed", "  (LOCAL) ", AddressCase::Embedded, "", 0},
        AddressCase{"AbsoluteFolderCleaned", "/srv/wk//dados/", AddressCase::Embedded, "/srv/wk/dados", 0},
        AddressCase{"HostDefaultPort", "servidor.agencia.pt", AddressCase::Postgres, "servidor.agencia.pt", 5432},
        AddressCase{"HostAndPort", "127.0.0.1:54330", AddressCase::Postgres, "127.0.0.1", 54330},
        AddressCase{"BracketedIpv6", "[::1]:5433", AddressCase::Postgres, "::1", 5433},
        AddressCase{"Blank", "   ", AddressCase::Invalid, "", 0},
        AddressCase{"RelativeFolder", "dados/empresas", AddressCase::Invalid, "", 0},
        AddressCase{"SqlServerInstance", "SERVIDOR\\SQLEXPRESS", AddressCase::Invalid, "", 0},
        AddressCase{"PortOutOfRange", "host:70000", AddressCase::Invalid, "", 0},
        AddressCase{"PortZero", "host:0", AddressCase::Invalid, "", 0},
        AddressCase{"ConnectionOptionsSmuggled", "host dbname=outra", AddressCase::Invalid, "", 0},
        AddressCase{"QuoteInHost", "host'x", AddressCase::Invalid, "", 0},
        AddressCase{"ColonAlone", ":", AddressCase::Invalid, "", 0},
        AddressCase{"ResourcePathIsNoFolder", ":/dados", AddressCase::Invalid, "", 0}),
    [](const ::testing::TestParamInfo<AddressCase> &info) { return std::string(info.param.name); });

TEST(ServerAddress, DefaultFolderFollowsTheEnvironment)
{
    qputenv("WK_EMBEDDED_ROOT", "/tmp/wk-outro");
    EXPECT_EQ(EmbeddedServer::defaultFolder(), QStringLiteral("/tmp/wk-outro"));
    qunsetenv("WK_EMBEDDED_ROOT");
    // Without the variable the folder depends on the user's account, so just its absoluteness and
    // its ending can be checked.
    const QString fallback = EmbeddedServer::defaultFolder();
    EXPECT_TRUE(QDir::isAbsolutePath(fallback));
    EXPECT_TRUE(fallback.endsWith(QStringLiteral("/WKelmNavlor/Servidor"))) << qPrintable(fallback);
}

TEST(ServerAddress, SocketFolderFromEnvironmentThenSettingThenDefault)
{
    const QByteArray saved = qgetenv("WK_PG_SOCKET");
    // The three sources are tried from weakest to strongest: nothing set, then the stored setting,
    // then the variable with the setting still in place, which shows that the variable wins.
    qunsetenv("WK_PG_SOCKET");
    SettingsStore::removeValue(SettingsStore::kProgramArea, QStringLiteral("Servidor"), QStringLiteral("PgSocket"));
    EXPECT_EQ(ServerAddress::postgresSocketFolder(), QStringLiteral("/var/run/postgresql"));
    SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("Servidor"), QStringLiteral("PgSocket"),
                            QStringLiteral("/run/pg"));
    EXPECT_EQ(ServerAddress::postgresSocketFolder(), QStringLiteral("/run/pg"));
    qputenv("WK_PG_SOCKET", "/tmp/sock");
    EXPECT_EQ(ServerAddress::postgresSocketFolder(), QStringLiteral("/tmp/sock"));
    SettingsStore::removeValue(SettingsStore::kProgramArea, QStringLiteral("Servidor"), QStringLiteral("PgSocket"));
    // An absent variable reads as empty, so it is removed again instead of being left set to an
    // empty value.
    if (saved.isEmpty())
        qunsetenv("WK_PG_SOCKET");
    else
        qputenv("WK_PG_SOCKET", saved);
}

TEST(ServerAddress, PostgresNamesFoldCaseAndMasterIsTheMaintenanceDatabase)
{
    EXPECT_EQ(ServerAddress::postgresRoleName(QStringLiteral(" Supervisor ")), QStringLiteral("supervisor"));
    EXPECT_EQ(ServerAddress::postgresDatabaseName(QStringLiteral("KelmGest00AB")), QStringLiteral("kelmgest00ab"));
    // The name is matched without regard to case, since the capitals here must still lead to the
    // maintenance database.
    EXPECT_EQ(ServerAddress::postgresDatabaseName(QStringLiteral("MASTER")), QStringLiteral("postgres"));
}

} // namespace

} // namespace wk
