// The product taxes and discount tables in upgraded companies: a company of
// the previous version gets the tax and discount tables, the lines kept apart,
// the construction works, and the price, discount and tax columns of products,
// clients, suppliers and the users' settings, with their defaults on the rows
// it had; a document has one tax total per entity and tax code.
#include "app/CompanyUpgrade.h"
#include "data/DataTables.h"
#include "platform/Money.h"
#include "platform/ProgramInfo.h"
#include "platform/db/ServerCatalog.h"
#include "pricing/PricingTables.h"
#include "support/CompanyUpgradeTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

class CompanyPricingTablesTest : public CompanyUpgradeTestEnv
{
};

// Takes whole units, not cents: money(5) bound to TaxaAgravamento reads back as "5".
QVariant money(int units)
{
    return QVariant::fromValue(Money(units));
}

// The tables the previous version did not have.
QStringList newTables()
{
    // A table added to PricingTables::tables() is dropped and checked here with no edit. The names
    // added by hand must not be in that list too, since the test drops each entry once and a
    // second DROP TABLE of the same name would fail.
    QStringList names;
    for (const TableSpec &table : PricingTables::tables())
        names << table.name;
    names << QStringLiteral("HistoricoGuias") << QStringLiteral("Obras") << QStringLiteral("TabTipoObra")
          << QStringLiteral("ConfigObras");
    return names;
}

// The columns the previous version's tables did not have.
struct NewColumns
{
    const char *table;
    QStringList columns;
};

// These tables themselves stay, which is why they are kept apart from newTables(): dropping them
// whole would lose the rows whose survival is tested.
QList<NewColumns> newColumns()
{
    return {
        {"Produtos",
         {"PrecoVenda1", "PrecoVenda2", "PrecoVenda3", "PrecoVenda4", "PrecoVenda5", "PrecoVenda6", "PrecoVenda7",
          "IvaTabVenda", "IvaTaxaVenda", "DescontoVenda1", "DescontoVenda2", "DescontoVenda3", "DescontoCompra1",
          "DescontoCompra2", "DescontoCompra3", "VendedorHabitual", "DescontoTabelado"}},
        {"ProdutosEquivalentes", {"Ordem"}},
        {"Clientes",
         {"Impostos", "PrecoStock", "Desconto1", "Desconto2", "Desconto3", "DescontoTabelado", "Grupo", "Familia",
          "Subfamilia"}},
        {"Fornece", {"Impostos", "Desconto1", "Desconto2", "Desconto3", "FornecedorIRS", "TaxaIRS_Integra"}},
        {"UtilConfGeral",
         {"Precario", "PVP", "Descontos", "Desconto1", "Desconto2", "Desconto3", "DescFFpro", "VendDef",
          "VendedorUtil"}},
    };
}

TEST_P(CompanyPricingTablesTest, TheUpgradeAddsThePricingTablesAndColumnsAndKeepsTheRows)
{
    // The previous version, with a client, a supplier, a product and an
    // equivalence of its own.
    for (const QString &table : newTables())
        run(QStringLiteral("DROP TABLE ") + table);
    // This index is on a table that stays, so no DROP TABLE above takes it away.
    run(QStringLiteral("DROP INDEX IX_ProdutosEquivalentes_ProdutoEquivalente"));
    for (const NewColumns &table : newColumns()) {
        for (const QString &column : table.columns)
            run(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QString::fromLatin1(table.table), column));
    }
    // The rows go in after the columns are dropped, so any value later found in a new column was
    // put there by the upgrade.
    run(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Vendedor, TaxaAgravamento) "
                       "VALUES ('0000000001', 'Cliente', '01', ?)"),
        {money(5)});
    run(QStringLiteral("INSERT INTO Fornece (Codigo, Descricao) VALUES ('0000000002', 'Fornecedor')"));
    // money() takes whole units, so the price is made from text; the fraction must still read
    // "2.5" after the upgrade.
    run(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, UltprecoCompra) VALUES ('P1', 'Produto', ?)"),
        {QVariant::fromValue(Money::fromText(QStringLiteral("2.5")))});
    run(QStringLiteral("INSERT INTO ProdutosEquivalentes (ProdutoBase, ProdutoEquivalente, Interactividade) "
                       "VALUES ('P1', 'P2', 1)"));
    // The schema alone is not enough: with the program's own version stored, the upgrade finds the
    // company current and changes nothing.
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 8));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();

    for (const QString &table : newTables())
        EXPECT_TRUE(ServerCatalog::tableExists(company(), table)) << table.toStdString();
    for (const NewColumns &table : newColumns()) {
        for (const QString &column : table.columns)
            EXPECT_TRUE(ServerCatalog::columnExists(company(), QString::fromLatin1(table.table), column))
                << table.table << "." << column.toStdString();
    }
    // HistoricoGuias must have each column of movProduto. The check goes one way, so a column it
    // has beyond those is not noticed.
    for (const ColumnSpec &column : DataTables::movProduto().columns)
        EXPECT_TRUE(ServerCatalog::columnExists(company(), QStringLiteral("HistoricoGuias"), column.name))
            << column.name.toStdString();

    // The rows kept, the new columns empty or 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Vendedor, TaxaAgravamento, Impostos, PrecoStock, Desconto1, "
                                  "Desconto3, DescontoTabelado, Grupo, Subfamilia FROM Clientes")),
              QStringList{QStringLiteral("0000000001|01|5|||0|0|||")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Impostos, Desconto2, FornecedorIRS, TaxaIRS_Integra FROM Fornece")),
              QStringList{QStringLiteral("0000000002||0|0|0")});
    // The row reads P1, 2.5, two prices at 0, an empty IvaTabVenda, three zeros for the rate and
    // discounts, then two empty texts. rows() prints Null as "<null>", so the blanks are empty
    // strings.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, UltprecoCompra, PrecoVenda1, PrecoVenda7, IvaTabVenda, "
                                  "IvaTaxaVenda, DescontoVenda1, DescontoCompra3, VendedorHabitual, "
                                  "DescontoTabelado FROM Produtos")),
              QStringList{QStringLiteral("P1|2.5|0|0||0|0|0||")});
    EXPECT_EQ(rows(QStringLiteral("SELECT ProdutoBase, ProdutoEquivalente, Interactividade, Ordem "
                                  "FROM ProdutosEquivalentes")),
              QStringList{QStringLiteral("P1|P2|1|0")});
    // The test stores no settings row; user 01 with warehouse 001 came with the company. Its
    // discounts come out empty here, not 0 as in Clientes and Fornece.
    EXPECT_EQ(rows(QStringLiteral("SELECT Utilizador, armazem, Precario, PVP, Descontos, Desconto1, Desconto3, "
                                  "DescFFpro, VendDef, VendedorUtil FROM UtilConfGeral")),
              QStringList{QStringLiteral("01|001||||||||")});
}

// One total per document, entity and tax code, the code's letter case
// included; another code, entity or document has its own.
TEST_P(CompanyPricingTablesTest, ADocumentHasOneTaxTotalPerEntityAndCode)
{
    // Dropping the table makes the upgrade create it, so the key tried below is the upgraded
    // company's and not the one a new company starts with.
    run(QStringLiteral("DROP TABLE ImpostosMovTerceiro"));
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 8));
    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();

    const QString insert = QStringLiteral("INSERT INTO ImpostosMovTerceiro (Tipo, Numero, Ano, CliFor, Terceiro, "
                                          "CodigoImposto, Imposto) VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QVariantList first{"FF", "00000001", "2026", "F", "0000000002", "ECO", money(1)};
    ASSERT_TRUE(company().execute(insert, first)) << company().lastError().description().toStdString();

    struct Case
    {
        const char *name;
        QVariantList values;
        bool accepted;
    };
    // Past the exact repeat, each case changes one key column of the first row, so the answer can
    // be put down to that column. The amounts differ so that the final list shows which rows went
    // in.
    const Case cases[] = {
        {"the same six keys", first, false},
        {"the code in small letters", {"FF", "00000001", "2026", "F", "0000000002", "eco", money(2)}, false},
        {"another code", {"FF", "00000001", "2026", "F", "0000000002", "ISP", money(3)}, true},
        {"another entity", {"FF", "00000001", "2026", "F", "0000000003", "ECO", money(4)}, true},
        {"a client's document of that key", {"FF", "00000001", "2026", "C", "0000000002", "ECO", money(5)}, true},
        {"another year", {"FF", "00000001", "2025", "F", "0000000002", "ECO", money(6)}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(company().execute(insert, c.values), c.accepted) << company().lastError().description().toStdString();
        if (!c.accepted) {
            // A refusal for another reason, such as a wrong column name, would also return false;
            // the error number shows that it was the key.
            EXPECT_EQ(company().lastError().number(), ErrorInfo::kProviderIntegrity);
        }
    }
    // The 1 is the first row, present once; 2 is missing because "eco" counts as "ECO".
    EXPECT_EQ(rows(QStringLiteral("SELECT Imposto FROM ImpostosMovTerceiro ORDER BY Imposto")),
              (QStringList{"1", "3", "4", "5", "6"}));
}

// TEST_P only defines the tests; they run once they are given their engines here.
WK_DB_ENGINES(CompanyPricingTablesTest);

} // namespace
} // namespace wk
