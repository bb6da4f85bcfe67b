// The ledgers in upgraded companies: a company of the previous version, whose
// client and cash movements had only their keys and totals, gets the whole
// document's columns with their defaults (its rows kept, the nullable ones
// Null), the one-document-per-number keys, the logs of deleted documents, the
// copy-type flag and a payment method to post with.
#include "app/CompanyUpgrade.h"
#include "data/Columns.h"
#include "data/DataTables.h"
#include "platform/Money.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "support/CompanyUpgradeTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

class CompanyCertifyTablesTest : public CompanyUpgradeTestEnv
{
protected:
    // Replaces a table by the shape it had in the previous version.
    void previous(const TableSpec &table)
    {
        run(QStringLiteral("DROP TABLE ") + table.name);
        for (const QString &sql : company().dialect().createTable(table))
            run(sql);
    }
};

TEST_P(CompanyCertifyTablesTest, TheUpgradeGivesTheLedgersTheWholeDocumentAndKeepsTheRows)
{
    previous({"MovCliente",
              {Columns::identity("NumRegisto"), Columns::text("Codigo", 10), Columns::text("Afecta", 2),
               Columns::text("Data", 10), Columns::text("Ano", 4), Columns::text("DataVenc", 10),
               Columns::money("TotalDoc"), Columns::money("SaldoDoc"), Columns::text("Integrou", 1),
               Columns::text("Tipo"), Columns::text("Numero"), Columns::dateTime("DataSys")},
              {}});
    previous({"MovCaixa",
              {Columns::identity("NumRegisto"), Columns::text("Tipo"), Columns::text("Numero"),
               Columns::text("Data", 10)},
              {}});
    for (const char *sql : {"DROP TABLE Log_MovTerceiro", "DROP TABLE Log_MovProduto", "DROP TABLE PagaComo",
                            "ALTER TABLE TabTipoMov DROP COLUMN CopiaDocumentoOriginal"})
        run(QString::fromLatin1(sql));
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO MovCliente (Codigo, Afecta, Data, Ano, Tipo, Numero, "
                                                 "TotalDoc) VALUES ('0000000001', 'D+', '2026-01-05', '2026', 'FA', "
                                                 "'00000001', ?)"),
                                  {QVariant::fromValue(Money(10))}));
    run(QStringLiteral("INSERT INTO MovCaixa (Tipo, Numero, Data) VALUES ('FA', '00000001', '2026-01-05')"));
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 5));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();

    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero, TotalDoc, Carga, Portes, VersaoApp, Hash, HashControl, "
                                  "Hash_Tarvo, DescontoPP FROM MovCliente")),
              QStringList{QStringLiteral("FA|00000001|10|<null>|<null>|||0||0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Ano, PagaComo, ValorTotal, Cambio FROM MovCaixa")),
              QStringList{QStringLiteral("FA|||0|")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Reembolso FROM PagaComo")), QStringList{QStringLiteral("NU|0")});
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT CopiaDocumentoOriginal FROM TabTipoMov")),
              QStringList{QStringLiteral("0")});
    for (const ColumnSpec &column : DataTables::movProduto().columns)
        EXPECT_TRUE(ServerCatalog::columnExists(company(), QStringLiteral("Log_MovProduto"), column.name))
            << column.name.toStdString();
    EXPECT_TRUE(ServerCatalog::columnExists(company(), QStringLiteral("Log_MovTerceiro"), QStringLiteral("Hash_Tarvo")));

    // One document per type, number and year; one cash row per payment method.
    EXPECT_FALSE(company().execute(QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano) VALUES ('FA', "
                                                  "'00000001', '2026')")));
    EXPECT_EQ(company().lastError().number(), ErrorInfo::kProviderIntegrity);
    run(QStringLiteral("INSERT INTO MovCaixa (Tipo, Numero, Ano, PagaComo) VALUES ('FA', '00000001', '2026', 'NU')"));
    EXPECT_FALSE(company().execute(QStringLiteral("INSERT INTO MovCaixa (Tipo, Numero, Ano, PagaComo) VALUES ('FA', "
                                                  "'00000001', '2026', 'NU')")));
}

WK_DB_ENGINES(CompanyCertifyTablesTest);

} // namespace
} // namespace wk
