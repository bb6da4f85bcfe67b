// The subscriptions-and-advertising tables and the pumps in upgraded
// companies: a company of the previous version, which had only the contract
// and complaint types, gets the label, dispatch-mode, person, colour, module,
// column, page, edition, product, contract and pump tables, its own rows kept.
#include "app/CompanyUpgrade.h"
#include "lookup/LookupTables.h"
#include "platform/ProgramInfo.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyUpgradeTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

class CompanyLendraTablesTest : public CompanyUpgradeTestEnv
{
};

const QStringList kTiposAnteriores{"LendraTabTiposContratosAss", "LendraTabTiposContratosPub",
                                   "LendraTabTiposReclamacoes"};

TEST_P(CompanyLendraTablesTest, TheUpgradeAddsTheSubscriptionAndPumpTablesAndKeepsTheTypes)
{
    QList<TableSpec> novas;
    for (const TableSpec &table : LookupTables::lendra()) {
        if (!kTiposAnteriores.contains(table.name))
            novas << table;
    }
    ASSERT_EQ(novas.size(), 13);
    for (const TableSpec &table : novas)
        run(QStringLiteral("DROP TABLE ") + table.name);
    run(QStringLiteral("INSERT INTO LendraTabTiposContratosAss (Codigo, Descricao) VALUES ('001', 'Anual')"));
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 17));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();

    for (const TableSpec &table : novas) {
        SCOPED_TRACE(table.name.toStdString());
        ASSERT_TRUE(ServerCatalog::tableExists(company(), table.name));
        for (const ColumnSpec &column : table.columns)
            EXPECT_TRUE(ServerCatalog::columnExists(company(), table.name, column.name))
                << column.name.toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao FROM LendraTabTiposContratosAss")),
              QStringList{QStringLiteral("001|Anual")});
    // The new tables take rows as the lookups read them.
    run(QStringLiteral("INSERT INTO TabBombas (Codigo, Descricao) VALUES ('07', 'Gasóleo')"));
    run(QStringLiteral("INSERT INTO LendraAssinaturas (NumContrato, Descricao, Situacao) "
                       "VALUES ('0000000007', 'Contrato', 'A')"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao FROM TabBombas WHERE NumRegisto>0")),
              QStringList{QStringLiteral("07|Gasóleo")});
    EXPECT_EQ(rows(QStringLiteral("SELECT NumContrato, Situacao, DataInicial FROM LendraAssinaturas")),
              QStringList{QStringLiteral("0000000007|A|<null>")});
}

WK_DB_ENGINES(CompanyLendraTablesTest);

} // namespace
} // namespace wk
