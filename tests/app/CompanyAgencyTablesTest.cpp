// The agency's master tables in new and upgraded companies: a new company
// starts with what the agency's forms need to save, and a company of the
// previous version gets the tables and columns it lacks, its rows kept and
// its users' general log left switched on.
#include "app/CompanyUpgrade.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

class CompanyAgencyTablesTest : public CompanyTestEnv
{
protected:
    void run(const char *sql)
    {
        ASSERT_TRUE(company().execute(QString::fromUtf8(sql))) << sql << company().lastError().description().toStdString();
    }
};

TEST_P(CompanyAgencyTablesTest, ANewCompanyCanSaveEveryAgencyForm)
{
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, CompraVenda FROM TabIva")), QStringList{QStringLiteral("01|V")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM TabPostal")), QStringList{QStringLiteral("1000-001")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Modulo, AfectaCli FROM TabTipoMov ORDER BY Codigo")),
              (QStringList{QStringLiteral("AD|CL|C+"), QStringLiteral("FA|CL|D+")}));
    for (const char *table : {"NavlorNavios", "NavlorItems", "NavlorTipos", "NavlorConfig", "NavlorMovNavios",
                              "MovGeneros", "MovProGeneros", "PDocumentos", "LogGeral"})
        EXPECT_TRUE(ServerCatalog::tableExists(company(), QString::fromLatin1(table))) << table;
    // The supervisor's general log is on: no value stored.
    EXPECT_EQ(rows(QStringLiteral("SELECT Utilizador, ActivaLogGeral FROM UtilConfGeral")),
              QStringList{QStringLiteral("01|<null>")});
}

TEST_P(CompanyAgencyTablesTest, TheUpgradeAddsTheAgencyTablesAndColumnsAndKeepsTheRows)
{
    // The previous version: a short movement-types table with a row, no
    // ships, ledger, configuration, log or layouts, no log switch, no
    // customer types.
    for (const char *sql : {"DROP TABLE NavlorTipos", "DROP TABLE NavlorNavios", "DROP TABLE NavlorMovNavios",
                            "DROP TABLE NavlorConfig", "DROP TABLE LogGeral", "DROP TABLE PDocumentos",
                            "ALTER TABLE UtilConfGeral DROP COLUMN ActivaLogGeral",
                            "ALTER TABLE TabIva DROP COLUMN CompraVenda", "DELETE FROM TabTipoMov"})
        run(sql);
    run("CREATE TABLE NavlorTipos (NumRegisto INTEGER PRIMARY KEY, Codigo VARCHAR(10) NOT NULL DEFAULT '', "
        "Descricao VARCHAR(50) NOT NULL DEFAULT '', ControloHash INTEGER NOT NULL DEFAULT 0)");
    run("INSERT INTO NavlorTipos (NumRegisto, Codigo, Descricao, ControloHash) VALUES (1, 'R1', 'Receitas', 1)");
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 4));

    const CompanyUpgrade::Report report = CompanyUpgrade::upgrade(
        {server(), adminLogin(), adminPassword(), QStringLiteral("SQL")}, ServerCatalog::companyDatabaseName(code()));
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();

    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao, ControloHash, Afecta, UltNumero FROM NavlorTipos")),
              QStringList{QStringLiteral("R1|Receitas|1||")});
    for (const char *table : {"NavlorNavios", "NavlorMovNavios", "NavlorConfig", "LogGeral", "PDocumentos"})
        EXPECT_TRUE(ServerCatalog::tableExists(company(), QString::fromLatin1(table))) << table;
    EXPECT_TRUE(ServerCatalog::columnExists(company(), QStringLiteral("TabIva"), QStringLiteral("CompraVenda")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Utilizador, ActivaLogGeral FROM UtilConfGeral")),
              QStringList{QStringLiteral("01|<null>")});
    // Both customer types where the company had none.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM TabTipoMov ORDER BY Codigo")),
              (QStringList{QStringLiteral("AD"), QStringLiteral("FA")}));
}

WK_DB_ENGINES(CompanyAgencyTablesTest);

} // namespace
} // namespace wk
