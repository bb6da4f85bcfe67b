// The password lines of the administration commands, on both engines: a line
// holding a NUL or another control character is refused with a message
// naming the password, before anything is made or written.
#include "AdminRun.h"
#include "app/AdminCommand.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "print/SmtpSettings.h"
#include "session/InstallationSettings.h"
#include "session/ServerList.h"
#include "session/SupervisorRoleLock.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <memory>

namespace wk {
namespace {

// Gives the administration commands password lines that contain control characters and checks that
// each one is refused with exit code 2, an exact message, no output and nothing made. One table
// pairs arguments and input with the password the message has to name; runAdmin() runs each row
// and expectNothingMade() then looks at the server and the settings. A last part sends well-formed
// lines ending in LF and in CR LF and expects a working login. The settings are cleared before and
// after each test, because the checks rely on finding them empty.
const QString kRefused = QStringLiteral(" contém caracteres de controlo: só são aceites caracteres visíveis e espaços.\n");

// Adds the NUL as a QChar, because fromUtf8() on a C string stops at the first NUL and would drop
// whatever follows. withNul("Bom-", "2026") gives 9 characters, with the NUL at index 4.
QString withNul(const char *before, const char *after = "")
{
    return QString::fromUtf8(before) + QChar(0) + QString::fromUtf8(after);
}

// Each test gets a company code and a login name of its own. No test creates the company, so
// commands that name it can only get as far as the checks made before it is looked up.
class AdminPasswordLineTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // A base SetUp that skipped or failed does not stop this one, so it has to leave by itself
        // before using the server.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Names unique per run: the PostgreSQL cluster is shared.
        for (int i = 0; i < 4; ++i)
            m_code += QChar(u'A' + QRandomGenerator::global()->bounded(26));
        // A code such as QWER gives linha_qwer. Lower case matters because TearDown names the role
        // without quotes, and PostgreSQL folds such names to lower case.
        m_login = QStringLiteral("linha_") + m_code.toLower();
        m_supervisorLock = std::make_unique<SupervisorRoleLock>(isPostgres(), server(), adminLogin(), adminPassword());
        // Settings left by an earlier test would make expectNothingMade() fail for a command that
        // wrote nothing.
        clearSettings();
    }

    void TearDown() override
    {
        if (isPostgres()) {
            Connection maintenance;
            // Connects to the postgres database because PostgreSQL does not drop the database a
            // session is connected to.
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword())) {
                // Normally there is nothing to drop, hence IF EXISTS; this clears up after a
                // refusal that failed to hold. The database goes before the role, since PostgreSQL
                // keeps a role that objects still depend on, and FORCE ends sessions still open in
                // it.
                maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                        .arg(ServerCatalog::companyDatabaseName(m_code).toLower()));
                maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_login));
            }
        }
        // Released only after the drops, so the lock covers everything the test does on the
        // server.
        m_supervisorLock.reset();
        clearSettings();
        DbTestEnv::TearDown();
    }

    static void clearSettings()
    {
        SettingsStore::removeSection(SettingsStore::kMailArea, SmtpSettings::kSection);
        SettingsStore::removeSection(SettingsStore::kProgramArea, InstallationSettings::kSection);
        ServerList::rewrite({});
    }

    // What a refused line must not have left: the login, the company, a
    // setting of the commands that write settings.
    void expectNothingMade()
    {
        // The fatal check below leaves only this helper, not the test that called it, so the
        // remaining rows still run.
        ServerCatalog catalog;
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        EXPECT_FALSE(catalog.loginExists(m_login));
        EXPECT_FALSE(catalog.findDatabase(ServerCatalog::companyDatabaseName(m_code)));
        EXPECT_TRUE(SmtpSettings::load().server.isEmpty());
        EXPECT_FALSE(InstallationSettings::passwordsChosen());
        EXPECT_TRUE(InstallationSettings::codigoServico().isEmpty());
        EXPECT_TRUE(ServerList::read(ServerList::kEditorBound).isEmpty());
    }

    QStringList asAdmin() const { return {QStringLiteral("--server"), server(), QStringLiteral("--login"), adminLogin()}; }
    // The first input line of the commands run with asAdmin(); a second password, where there is
    // one, follows it.
    QString adminLine() const { return adminPassword() + u'\n'; }

    QString m_code;
    QString m_login;
    std::unique_ptr<SupervisorRoleLock> m_supervisorLock;
};

TEST_P(AdminPasswordLineTest, ALineWithAControlCharacterIsRefusedAndNothingIsMade)
{
    // The NUL stands just before the line break, as the last character of the password itself.
    const QString adminWithNul = adminPassword() + QChar(0) + u'\n';
    const QString ofAdmin = QStringLiteral("A password do login %1").arg(adminLogin());
    const QString ofNewLogin = QStringLiteral("A password do utilizador %1").arg(m_login);
    const QStringList createLogin =
        QStringList{QStringLiteral("create-login"), QStringLiteral("--new-login"), m_login} + asAdmin();
    const QStringList createCompany = QStringList{QStringLiteral("create-company"), QStringLiteral("--code"), m_code,
                                                  QStringLiteral("--name"), QStringLiteral("Agência"),
                                                  QStringLiteral("--year"), QStringLiteral("2026")}
                                      + asAdmin();
    // Names a company that does not exist. Exit code 2 with the password's message therefore also
    // shows that the line is checked before the company is looked for.
    const QStringList ofCompany = asAdmin() + QStringList{QStringLiteral("--company"), m_code};
    // Here --server and --login mean the mail server and its account, so the list does not build
    // on asAdmin().
    const QStringList smtp = {QStringLiteral("set-smtp"), QStringLiteral("--server"), QStringLiteral("smtp.x.pt"),
                              QStringLiteral("--from"), QStringLiteral("a@x.pt"), QStringLiteral("--login"),
                              QStringLiteral("agente")};
    struct Row
    {
        const char *name;
        QStringList arguments;
        QString input;
        QString which; // the password the message names
    };
    // Where a command reads two lines, one row spoils the first and another the second, and the
    // name in the message tells which was refused. In "Bom-2026\r\r\n" the line ending takes one
    // CR and the LF; the CR left over belongs to the password and is refused like the tab and the
    // DEL.
    const Row rows[] = {
        {"a new login's password of one NUL", createLogin, adminLine() + QChar(0) + u'\n', ofNewLogin},
        {"a new login's password ending in NUL", createLogin, adminLine() + withNul("pw") + u'\n', ofNewLogin},
        {"a NUL inside", createLogin, adminLine() + withNul("Bom-", "2026") + u'\n', ofNewLogin},
        {"a second CR before the end", createLogin, adminLine() + QStringLiteral("Bom-2026\r\r\n"), ofNewLogin},
        {"a tab", createLogin, adminLine() + QStringLiteral("Bom\t2026\n"), ofNewLogin},
        {"a DEL", createLogin, adminLine() + QStringLiteral("Bom-2026\x7f\n"), ofNewLogin},
        {"an escape sequence", createLogin, adminLine() + QStringLiteral("\x1b[2JBom-2026\n"), ofNewLogin},
        {"the administering login's, for create-login", createLogin, adminWithNul + QStringLiteral("Bom-2026\n"),
         ofAdmin},
        {"the administering login's, for create-company", createCompany,
         adminWithNul + SupervisorRoleLock::kSharedPassword + u'\n', ofAdmin},
        {"the supervisor's, for create-company", createCompany,
         adminLine() + SupervisorRoleLock::kSharedPassword + QChar(0) + u'\n',
         QStringLiteral("A password do utilizador SUPERVISOR")},
        {"the administering login's, for add-demo-data",
         QStringList{QStringLiteral("add-demo-data"), QStringLiteral("--code"), m_code} + asAdmin(), adminWithNul,
         ofAdmin},
        {"the administering login's, for upgrade-companies",
         QStringList{QStringLiteral("upgrade-companies")} + asAdmin(), adminWithNul, ofAdmin},
        {"the administering login's, for create-exchange",
         QStringList{QStringLiteral("create-exchange"), QStringLiteral("--code"), QStringLiteral("EMP1")} + ofCompany,
         adminWithNul + QStringLiteral("Troca-2026\n"), ofAdmin},
        {"the exchange login's", QStringList{QStringLiteral("create-exchange"), QStringLiteral("--code"),
                                             QStringLiteral("EMP1")} + ofCompany,
         adminLine() + withNul("Troca-2026") + u'\n', QStringLiteral("A password do utilizador TarvoComNet da TarvoComNet")},
        {"the administering login's, for grant-exchange",
         QStringList{QStringLiteral("grant-exchange"), QStringLiteral("--user-code"), QStringLiteral("02"),
                     QStringLiteral("--types"), QStringLiteral("0002")} + ofCompany,
         adminWithNul, ofAdmin},
        {"the administering login's, for define-job",
         QStringList{QStringLiteral("define-job"), QStringLiteral("--name"), QStringLiteral("Limpa")} + ofCompany,
         adminWithNul + QStringLiteral("SELECT 1\n"), ofAdmin},
        {"the administering login's, for run-jobs", QStringList{QStringLiteral("run-jobs")} + ofCompany, adminWithNul,
         ofAdmin},
        {"the listed server's", {QStringLiteral("add-server"), QStringLiteral("--server"), server(),
                                 QStringLiteral("--login"), QStringLiteral("SUPERVISOR")},
         withNul("Segredo1") + u'\n', QStringLiteral("A password do login SUPERVISOR")},
        {"the SMTP login's", smtp, withNul("seg", "redo") + u'\n',
         QStringLiteral("A password do login agente do servidor de SMTP")},
        {"the initial installation password", {QStringLiteral("set-installation-passwords")},
         withNul("1234@abcd") + QStringLiteral("\nESCOLHIDA\n"), QStringLiteral("A password inicial do SUPERVISOR")},
        {"the installation password given next", {QStringLiteral("set-installation-passwords")},
         QStringLiteral("1234@abcd\nESCOL\x01HIDA\n"),
         QStringLiteral("A password dada ao SUPERVISOR a seguir à inicial")},
        {"the service code", {QStringLiteral("set-service-code")}, withNul("Lua", "Nova") + u'\n',
         QStringLiteral("O código de serviço")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const AdminRun run = runAdmin(row.arguments, row.input);
        EXPECT_EQ(run.code, 2);
        // Compared for equality: the name from the row followed by the shared ending, which starts
        // with its own space. A second message or a repeat of the password would fail here.
        EXPECT_EQ(run.err, row.which + kRefused);
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
        // Checked after every row and not once at the end, so the trace names the row that left
        // something behind.
        expectNothingMade();
    }

    // The same lines with their LF or CR LF ending only are taken.
    for (const QString &ending : {QStringLiteral("\n"), QStringLiteral("\r\n")}) {
        // Shows 1 for the LF pass and 2 for the CR LF pass.
        SCOPED_TRACE(ending.size());
        // Both lines get the same ending. The new password contains a space, which the rule
        // accepts.
        const AdminRun made = runAdmin(createLogin, adminPassword() + ending + QStringLiteral("Bom 2026") + ending);
        ASSERT_EQ(made.code, 0) << made.err.toStdString();
        ServerCatalog catalog;
        // Logging in with the bare password shows that the ending was removed whole; a CR kept
        // from CR LF would have become part of the password.
        EXPECT_TRUE(catalog.open(server(), m_login, QStringLiteral("Bom 2026"), QStringLiteral("SQL")))
            << catalog.lastError().description().toStdString();
        catalog.close();
        ServerCatalog admin;
        ASSERT_TRUE(admin.open(server(), adminLogin(), adminPassword()));
        // Removes the login so that the CR LF pass can create the same name again, and so that no
        // login is left on an engine where TearDown drops none.
        ASSERT_TRUE(admin.dropLogin(m_login)) << admin.lastError().description().toStdString();
    }
}

WK_DB_ENGINES(AdminPasswordLineTest);

} // namespace
} // namespace wk
