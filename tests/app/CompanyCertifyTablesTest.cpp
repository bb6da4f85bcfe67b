// The ledgers in upgraded companies: a company of the previous version, whose
// client and cash movements had only their keys and totals, gets the whole
// document's columns with their defaults (its rows kept, the nullable ones
// Null), the one-document-per-number keys, the logs of deleted documents, the
// copy-type flag and a payment method to post with.
#include "app/CompanyUpgrade.h"
#include "certify/Assinatura.h"
#include "certify/AssinaturaNavlor.h"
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
    // Replaces a table by the shape it had in the previous version, made
    // as the schema's owner, as the program makes its tables.
    void previous(const TableSpec &table)
    {
        run(QStringLiteral("DROP TABLE ") + table.name);
        ASSERT_TRUE(company().dialect().beginSchemaChange(company()));
        for (const QString &sql : company().dialect().createTable(table))
            run(sql);
        ASSERT_TRUE(company().dialect().endSchemaChange(company()));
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

TEST_P(CompanyCertifyTablesTest, TheUpgradeGivesTheSignatureChainsTheirKeysByYear)
{
    // The previous version: the ledgers a chain signs had no key by type and
    // year, by number and by date; their rows stay as they were.
    const char *const indexes[] = {"IX_NavlorMovNavios_TipoAnoNumero", "IX_NavlorMovNavios_TipoAnoData",
                                   "IX_MovCliente_TipoAnoNumero",      "IX_MovCliente_TipoAnoData",
                                   "IX_MovFornece_TipoAnoNumero"};
    for (const char *index : indexes)
        run(QStringLiteral("DROP INDEX ") + QString::fromLatin1(index));
    run(QStringLiteral("INSERT INTO MovCliente (Tipo, Numero, Ano, Data, Hash) VALUES ('FA', '00000001', '2026', "
                       "'2026-01-05', 'h1')"));
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 19));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();

    for (const char *index : indexes)
        EXPECT_TRUE(company().scalar(company().dialect().indexExistsSql(), {QString::fromLatin1(index)}).isValid())
            << index;
    EXPECT_EQ(rows(QStringLiteral("SELECT Tipo, Numero, Ano, Data, Hash FROM MovCliente")),
              QStringList{QStringLiteral("FA|00000001|2026|2026-01-05|h1")});
}

// The embedded server's plan names the key a statement reads through and any
// sort it adds; PostgreSQL chooses by its statistics of the ledger, and
// closing_bench times it on long ledgers.
class CompanyCertifyPlansTest : public CompanyCertifyTablesTest
{
};

TEST_P(CompanyCertifyPlansTest, TheSignatureChainsReadTheLedgersThroughTheirKeysByYear)
{
    // Every read of a type's year (the latest date, a number above, the
    // signature below) finds its row through the type-and-year key, unsorted.
    int reads = 0;
    for (const QString &sql :
         AssinaturaNavlor::Instrucoes(company().dialect()) + Assinatura::Instrucoes(company().dialect())) {
        if (!sql.contains(QStringLiteral("Tipo = ? AND Ano = ?")))
            continue;
        ++reads;
        const QString table = sql.section(QStringLiteral(" FROM "), 1).section(u' ', 0, 0);
        const QString key = sql.contains(QStringLiteral("ORDER BY Data")) ? QStringLiteral("TipoAnoData")
                                                                            : QStringLiteral("TipoAnoNumero");
        Recordset rs;
        ASSERT_TRUE(rs.open(company(), QStringLiteral("EXPLAIN QUERY PLAN ") + sql,
                            QVariantList(sql.count(u'?'), QStringLiteral("0"))))
            << sql.toStdString();
        QStringList plan;
        for (; !rs.isEOF(); rs.moveNext())
            plan << rs.text(QStringLiteral("detail"));
        const QString text = plan.join(u'\n');
        EXPECT_TRUE(text.contains(QStringLiteral("INDEX IX_%1_%2 ").arg(table, key))) << sql.toStdString() << "\n"
                                                                                   << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("TEMP B-TREE"))) << sql.toStdString() << "\n"
                                                                   << text.toStdString();
    }
    // The ship ledger's and the client documents' three reads, the supplier
    // documents' signature below (their sequence is the client documents').
    EXPECT_EQ(reads, 7);
}

WK_DB_ENGINES(CompanyCertifyTablesTest);
WK_DB_EMBEDDED_ONLY(CompanyCertifyPlansTest);

} // namespace
} // namespace wk
