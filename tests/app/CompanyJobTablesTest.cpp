// The job runner's tables in upgraded companies: a company of the previous
// version gets the jobs, their steps and their requests, with the key that
// keeps one request of a job pending or running, its own rows kept.
#include "app/CompanyUpgrade.h"
#include "data/DataTables.h"
#include "platform/ProgramInfo.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "support/CompanyUpgradeTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

class CompanyJobTablesTest : public CompanyUpgradeTestEnv
{
};

TEST_P(CompanyJobTablesTest, ACompanyOfThePreviousVersionGetsTheJobTables)
{
    const QList<TableSpec> tabelas{DataTables::tarefas(), DataTables::tarefasPassos(), DataTables::tarefasPedidos()};
    for (const TableSpec &table : tabelas)
        run(QStringLiteral("DROP TABLE ") + table.name);
    run(QStringLiteral("INSERT INTO Localizacao (Codigo, Descricao) VALUES ('J01', 'Própria')"));
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 18));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();

    for (const TableSpec &table : tabelas) {
        SCOPED_TRACE(table.name.toStdString());
        ASSERT_TRUE(ServerCatalog::tableExists(company(), table.name));
        for (const ColumnSpec &column : table.columns)
            EXPECT_TRUE(ServerCatalog::columnExists(company(), table.name, column.name)) << column.name.toStdString();
        for (const IndexSpec &index : table.indexes)
            EXPECT_TRUE(company().scalar(company().dialect().indexExistsSql(), {index.name}).isValid())
                << index.name.toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao FROM Localizacao WHERE Codigo = 'J01'")),
              QStringList{QStringLiteral("J01|Própria")});
    // One request of a job pending or running at most; finished ones repeat.
    run(QStringLiteral("INSERT INTO TarefasPedidos (Tarefa, Estado) VALUES ('Preparar PDA', 'F')"));
    run(QStringLiteral("INSERT INTO TarefasPedidos (Tarefa, Estado) VALUES ('Preparar PDA', 'F')"));
    run(QStringLiteral("INSERT INTO TarefasPedidos (Tarefa, Estado) VALUES ('Preparar PDA', 'P')"));
    EXPECT_FALSE(company().execute(
        QStringLiteral("INSERT INTO TarefasPedidos (Tarefa, Estado) VALUES ('Preparar PDA', 'R')")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Estado, Erro, DataInicio FROM TarefasPedidos ORDER BY NumRegisto")),
              (QStringList{QStringLiteral("F||<null>"), QStringLiteral("F||<null>"), QStringLiteral("P||<null>")}));
}

WK_DB_ENGINES(CompanyJobTablesTest);

} // namespace
} // namespace wk
