/*
 * Adds to the test company a server list held in the settings and, when a test asks for it, a
 * second company database. The code of that second company is kept in m_secondCode, which
 * createSecondCompany() fills and which executeOnSecond(), ownCodes() and TearDown read. The
 * settings section is removed both before and after a test, so no entry passes from one test to
 * the next.
 */
#include "CompanySelectionEnv.h"

#include "app/CompanySchema.h"
#include "platform/ProgramInfo.h"
#include "platform/SettingsStore.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerCatalog.h"
#include "session/ServerList.h"

#include <QRandomGenerator>
#include <QTreeWidget>

namespace wk {

void CompanySelectionEnv::SetUp()
{
    CompanyTestEnv::SetUp();
    SettingsStore::removeSection(QStringLiteral("WKelmGest"), QStringLiteral("Autenticação"));
}

void CompanySelectionEnv::TearDown()
{
    // The code is empty unless a second company was made. The drop goes through the "postgres"
    // database because PostgreSQL cannot drop the database a session is connected to, and FORCE
    // ends sessions still open on it.
    if (!m_secondCode.isEmpty() && isPostgres()) {
        Connection maintenance;
        if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
            maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                    .arg(ServerAddress::postgresDatabaseName(ServerCatalog::companyDatabaseName(m_secondCode))));
    }
    SettingsStore::removeSection(QStringLiteral("WKelmGest"), QStringLiteral("Autenticação"));
    CompanyTestEnv::TearDown();
}

void CompanySelectionEnv::addServerEntry(int number, const QString &password, const QString &type)
{
    ServerList::Entry entry;
    entry.servidor = server();
    entry.login = adminLogin();
    // Callers give the plain password; the entry holds the enciphered one.
    entry.password = ServerList::encipher(password);
    entry.tipoAutenticacao = type;
    ServerList::writeEntry(number, entry);
}

QString CompanySelectionEnv::createSecondCompany(const QString &name, const QString &year, int converted)
{
    if (isPostgres()) {
        // bounded(36) gives 0 to 35, so the terminating zero at index 36 is never picked. The
        // random code keeps tests that share the cluster apart. m_secondCode holds one code, so
        // call this once per test.
        static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        for (int i = 0; i < 4; ++i)
            m_secondCode += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
    } else {
        m_secondCode = QStringLiteral("T002");
    }
    ServerCatalog catalog;
    // EXPECT is used because ASSERT cannot be used in a function that returns a value; a failed
    // step is reported and the next ones still run.
    EXPECT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
    EXPECT_TRUE(catalog.createCompanyDatabase(m_secondCode)) << catalog.lastError().description().toStdString();
    Connection conn;
    EXPECT_TRUE(conn.open(server(), ServerCatalog::companyDatabaseName(m_secondCode), adminLogin(), adminPassword()));
    EXPECT_TRUE(CompanySchema::create(conn, CompanySchema::initialRows(m_secondCode, name, year, ProgramInfo::versionText())));
    EXPECT_TRUE(conn.execute(QStringLiteral("UPDATE ParamGeral SET ConverteuNVARCHAR = ?"), {converted}));
    return m_secondCode;
}

// Needs createSecondCompany() first. Returns false when either the opening or the statement fails.
bool CompanySelectionEnv::executeOnSecond(const QString &sql, const QVariantList &params)
{
    Connection conn;
    return conn.open(server(), ServerCatalog::companyDatabaseName(m_secondCode), adminLogin(), adminPassword())
        && conn.execute(sql, params);
}

// Compares column 0 without regard to case and returns the first match, or null, which callers
// must check before reading the row.
QTreeWidgetItem *CompanySelectionEnv::rowOf(QTreeWidget *list, const QString &code)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        if (list->topLevelItem(i)->text(0).compare(code, Qt::CaseInsensitive) == 0)
            return list->topLevelItem(i);
    }
    return nullptr;
}

QStringList CompanySelectionEnv::ownCodes(QTreeWidget *list) const
{
    QStringList codes;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QString code = list->topLevelItem(i)->text(0);
        // An empty m_secondCode is ruled out first, as it would otherwise match a row with a blank
        // code. Codes come back in list order and as the list spells them.
        if (code.compare(this->code(), Qt::CaseInsensitive) == 0
            || (!m_secondCode.isEmpty() && code.compare(m_secondCode, Qt::CaseInsensitive) == 0))
            codes << code;
    }
    return codes;
}

} // namespace wk
