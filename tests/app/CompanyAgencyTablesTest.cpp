// The agency's master tables in new and upgraded companies: a new company
// starts with what the agency's forms need to save, and a company of the
// previous version gets the tables and columns it lacks, its rows kept and
// its users' general log left switched on.
#include "app/CompanyUpgrade.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyUpgradeTestEnv.h"

#include <gtest/gtest.h>

#include <utility>

namespace wk {
namespace {

class CompanyAgencyTablesTest : public CompanyUpgradeTestEnv
{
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
    for (const char *sql : {"DELETE FROM NavlorTipos", "ALTER TABLE NavlorTipos DROP COLUMN Afecta",
                            "ALTER TABLE NavlorTipos DROP COLUMN AfectaCaixa",
                            "ALTER TABLE NavlorTipos DROP COLUMN UltNumero", "ALTER TABLE NavlorTipos DROP COLUMN Papel",
                            "DROP TABLE NavlorNavios", "DROP TABLE NavlorMovNavios",
                            "DROP TABLE NavlorConfig", "DROP TABLE LogGeral", "DROP TABLE PDocumentos",
                            "ALTER TABLE UtilConfGeral DROP COLUMN ActivaLogGeral",
                            "ALTER TABLE TabIva DROP COLUMN CompraVenda", "DELETE FROM TabTipoMov"})
        run(sql);
    run("INSERT INTO NavlorTipos (Codigo, Descricao, ControloHash) VALUES ('R1', 'Receitas', 1)");
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 4));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();

    // The company's type kept; the agency documents' ship-ledger type added,
    // signed as in a new company.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao, ControloHash, Afecta, UltNumero FROM NavlorTipos "
                                  "ORDER BY Codigo")),
              (QStringList{QStringLiteral("DA|Documentos da Agência|1|R|00000000"), QStringLiteral("R1|Receitas|1||")}));
    for (const char *table : {"NavlorNavios", "NavlorMovNavios", "NavlorConfig", "LogGeral", "PDocumentos"})
        EXPECT_TRUE(ServerCatalog::tableExists(company(), QString::fromLatin1(table))) << table;
    EXPECT_TRUE(ServerCatalog::columnExists(company(), QStringLiteral("TabIva"), QStringLiteral("CompraVenda")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Utilizador, ActivaLogGeral FROM UtilConfGeral")),
              QStringList{QStringLiteral("01|<null>")});
    // Both customer types where the company had none.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM TabTipoMov ORDER BY Codigo")),
              (QStringList{QStringLiteral("AD"), QStringLiteral("FA")}));
}

TEST_P(CompanyAgencyTablesTest, TheUpgradeForAgencyDocumentsAddsTheirKeysColumnsAndShipLedgerType)
{
    // The previous version: no allocations, no open-document key, no ledger
    // cash box, payment method or writer, no client columns the closing
    // copies, no taxpayer switch; the company's own ledger type and no
    // configuration.
    for (const char *sql : {"DROP TABLE Atribui", "DROP INDEX UX_NavlorMov_Aberto",
                            "ALTER TABLE NavlorMovNavios DROP COLUMN Caixa",
                            "ALTER TABLE NavlorMovNavios DROP COLUMN PagaComo",
                            "ALTER TABLE NavlorMovNavios DROP COLUMN Utilizador",
                            "ALTER TABLE Clientes DROP COLUMN PagaComo", "ALTER TABLE Clientes DROP COLUMN CondPag",
                            "ALTER TABLE UtilConfGeral DROP COLUMN LancaSemContribuinte", "DELETE FROM NavlorTipos",
                            "DELETE FROM NavlorConfig",
                            "INSERT INTO NavlorTipos (Codigo, Descricao, Afecta) VALUES ('R1', 'Receitas', 'R')"})
        run(sql);
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 7));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();

    EXPECT_TRUE(ServerCatalog::tableExists(company(), QStringLiteral("Atribui")));
    for (const auto &[table, column] :
         {std::pair{"NavlorMovNavios", "Caixa"}, std::pair{"NavlorMovNavios", "PagaComo"},
          std::pair{"NavlorMovNavios", "Utilizador"}, std::pair{"Clientes", "PagaComo"},
          std::pair{"Clientes", "CondPag"}, std::pair{"UtilConfGeral", "LancaSemContribuinte"}})
        EXPECT_TRUE(ServerCatalog::columnExists(company(), QString::fromLatin1(table), QString::fromLatin1(column)))
            << table << "." << column;
    // The ship-ledger type joins the company's own; the configuration names it.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Papel FROM NavlorTipos ORDER BY Codigo")),
              (QStringList{QStringLiteral("DA|02"), QStringLiteral("R1|")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT TipoMovGestao, TipoMovAdianta, TipoMovAgencia FROM NavlorConfig")),
              QStringList{QStringLiteral("FA|AD|DA")});
    // One open document per type, shipowner and ship; closed ones repeat.
    const char *aberto = "INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero) VALUES ('C1', '00001', 'FA', ?)";
    EXPECT_TRUE(company().execute(QString::fromLatin1(aberto), {QString()}));
    EXPECT_FALSE(company().execute(QString::fromLatin1(aberto), {QString()})) << "a second open document";
    EXPECT_TRUE(company().execute(QString::fromLatin1(aberto), {QStringLiteral("00000001")}));
    EXPECT_TRUE(company().execute(QString::fromLatin1(aberto), {QStringLiteral("00000002")}));
}

WK_DB_ENGINES(CompanyAgencyTablesTest);

} // namespace
} // namespace wk
