/*
 * Checks how mail settings are loaded, saved and refused, working through SettingsStore itself and
 * not through a fake. A test either saves a whole SmtpSettings and loads it back, or writes raw
 * strings under single names and looks at what load makes of them. Both ways meet in one section
 * of the mail area, which the fixture empties before and after each test, so no test depends on
 * what another one stored.
 */
#include "platform/SettingsStore.h"
#include "print/SmtpSettings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace wk {
namespace {

class SmtpSettingsTest : public ::testing::Test
{
protected:
    // A section left over from an aborted run would spoil both the defaults test and the
    // nothing-was-written check, so a failed removal stops the test here.
    void SetUp() override { ASSERT_TRUE(SettingsStore::removeSection(SettingsStore::kMailArea, SmtpSettings::kSection)); }
    void TearDown() override { SettingsStore::removeSection(SettingsStore::kMailArea, SmtpSettings::kSection); }

    static void store(const QString &name, const QString &value)
    {
        ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kMailArea, SmtpSettings::kSection, name, value));
    }
    static QByteArray iniFile()
    {
        // Reads the file past SettingsStore, to see what really lies on disk. A file that cannot
        // be opened gives an empty array, so a caller must first find something expected in it
        // before the absence of a text proves anything.
        QFile file(QDir(SettingsStore::rootFolder()).filePath(SettingsStore::kMailArea + QStringLiteral(".ini")));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(SmtpSettingsTest, NothingStoredGivesPort25AndStartTls)
{
    const SmtpSettings settings = SmtpSettings::load();
    EXPECT_TRUE(settings.server.isEmpty());
    EXPECT_TRUE(settings.login.isEmpty());
    EXPECT_TRUE(settings.password.isEmpty());
    EXPECT_TRUE(settings.from.isEmpty());
    EXPECT_EQ(settings.port, 25);
    EXPECT_EQ(settings.security, SmtpSettings::Security::StartTls);
    EXPECT_TRUE(settings.caFile.isEmpty());
}

TEST_F(SmtpSettingsTest, SavedSettingsReadBackWithThePasswordEnciphered)
{
    SmtpSettings settings;
    settings.server = QStringLiteral("smtp.agencia.pt");
    settings.login = QStringLiteral("agente");
    // Ç and ÿ lie outside ASCII but within Latin-1 (U+00C7 and U+00FF), and must come back
    // unchanged; Greek and Chinese letters are refused in the next test.
    settings.password = QStringLiteral("Çedilha-ÿ 9");
    settings.from = QStringLiteral("navios@agencia.pt");
    settings.port = 587;
    settings.security = SmtpSettings::Security::Ssl;
    settings.caFile = QStringLiteral("/etc/agencia/ca.pem");
    QString cause;
    ASSERT_TRUE(SmtpSettings::save(settings, &cause)) << cause.toStdString();

    const SmtpSettings read = SmtpSettings::load();
    EXPECT_EQ(read.server, settings.server);
    EXPECT_EQ(read.login, settings.login);
    EXPECT_EQ(read.password, settings.password);
    EXPECT_EQ(read.from, settings.from);
    EXPECT_EQ(read.port, 587);
    EXPECT_EQ(read.security, SmtpSettings::Security::Ssl);
    EXPECT_EQ(read.caFile, settings.caFile);

    // Section, names and words are spelled out here, so a change in how port or security is stored
    // fails the test even while save and load still agree with each other.
    EXPECT_EQ(SettingsStore::value(SettingsStore::kMailArea, QStringLiteral("Config"), QStringLiteral("SMTPPorta")),
              QStringLiteral("587"));
    EXPECT_EQ(SettingsStore::value(SettingsStore::kMailArea, QStringLiteral("Config"),
                                   QStringLiteral("SMTPSeguranca")),
              QStringLiteral("SSL"));
    const QByteArray ini = iniFile();
    EXPECT_TRUE(ini.contains("smtp.agencia.pt"));
    // "dilha" is the plain ASCII part of the password, so the search does not depend on how the
    // file would encode the Ç.
    EXPECT_FALSE(ini.contains("dilha")) << "the password is never kept in the clear";
}

TEST_F(SmtpSettingsTest, SettingsThatMayNotBeKeptAreRefusedBeforeAnyWrite)
{
    struct Row
    {
        const char *name;
        SmtpSettings::Security security;
        QString login;
        QString password;
        int port;
    };
    // Server and sender are filled in for each row, which leaves the named value as the reason for
    // the refusal. Ports 0 and 65536 lie just outside the range 1 to 65535.
    const Row rows[] = {
        {"a login without TLS", SmtpSettings::Security::None, QStringLiteral("agente"), QStringLiteral("x"), 25},
        {"a Greek password", SmtpSettings::Security::StartTls, QStringLiteral("agente"), QStringLiteral("Ωμέγα"), 25},
        {"a Chinese password", SmtpSettings::Security::StartTls, QStringLiteral("agente"), QStringLiteral("船"), 25},
        {"a password of blanks", SmtpSettings::Security::StartTls, QStringLiteral("agente"), QStringLiteral("   "), 25},
        {"port 0", SmtpSettings::Security::StartTls, QString(), QString(), 0},
        {"port 65536", SmtpSettings::Security::StartTls, QString(), QString(), 65536},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        SmtpSettings settings;
        settings.server = QStringLiteral("smtp.agencia.pt");
        settings.from = QStringLiteral("navios@agencia.pt");
        settings.security = row.security;
        settings.login = row.login;
        settings.password = row.password;
        settings.port = row.port;
        QString cause;
        EXPECT_FALSE(SmtpSettings::save(settings, &cause));
        EXPECT_FALSE(cause.isEmpty());
        // Not even the valid server and sender may be there. The rows share the section without
        // clearing it, so a row that wrote something would fail the later ones too.
        EXPECT_TRUE(SettingsStore::valueNames(SettingsStore::kMailArea, SmtpSettings::kSection).isEmpty());
    }
    // Without a login, no TLS may be kept.
    SmtpSettings open;
    // Sender, login and cause pointer are all left out, and save still accepts the settings.
    open.server = QStringLiteral("10.0.0.5");
    open.security = SmtpSettings::Security::None;
    EXPECT_TRUE(SmtpSettings::save(open));
    EXPECT_EQ(SmtpSettings::load().security, SmtpSettings::Security::None);
}

TEST_F(SmtpSettingsTest, UnreadableStoredValuesNeverWeakenTheConnection)
{
    struct Row
    {
        const char *name;
        QString port;
        QString security;
        int expectedPort;
        SmtpSettings::Security expectedSecurity;
    };
    // "nenhum" is one letter short of the word for no TLS and must not pass for it; "nenhuma" in
    // small letters does, and " 2525 " is read without its blanks.
    const Row rows[] = {
        {"blank", QStringLiteral(" "), QStringLiteral(""), 25, SmtpSettings::Security::StartTls},
        {"words", QStringLiteral("vinte"), QStringLiteral("TLS1.3"), 25, SmtpSettings::Security::StartTls},
        {"out of range", QStringLiteral("99999"), QStringLiteral("nenhum"), 25, SmtpSettings::Security::StartTls},
        {"any case", QStringLiteral(" 2525 "), QStringLiteral("nenhuma"), 2525, SmtpSettings::Security::None},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row writes both names, so nothing of the row before it remains.
        store(QStringLiteral("SMTPPorta"), row.port);
        store(QStringLiteral("SMTPSeguranca"), row.security);
        const SmtpSettings settings = SmtpSettings::load();
        EXPECT_EQ(settings.port, row.expectedPort);
        EXPECT_EQ(settings.security, row.expectedSecurity);
    }
}

} // namespace
} // namespace wk
