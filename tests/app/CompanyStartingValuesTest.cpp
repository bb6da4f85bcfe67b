// What a company starts with that its documents' amounts and signatures rely
// on: clients and parameters that round customer documents to the cent, the
// invoice and agency-entry types signed as their certification note says, and
// the customer-document types the agency configuration names, also in an
// upgraded company that lacked them.
#include "app/CompanyUpgrade.h"
#include "platform/ProgramInfo.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

const char *const kAmounts[] = {"Valor",   "Desc",     "Iva",       "MerLin",   "DescLin",
                                "IvaLin",  "MerGeral", "DescGeral", "IvaGeral", "TotalGeral"};

class CompanyStartingValuesTest : public CompanyTestEnv
{
protected:
    void run(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(company().execute(sql, params)) << sql.toStdString() << ": "
                                                    << company().lastError().description().toStdString();
    }
    // One row of `table`'s columns named prefix + amount, each prefix in turn
    // (letter case as `prefixes` gives it).
    QString amountsRow(const char *table, const QStringList &prefixes)
    {
        QStringList columns;
        for (const QString &prefix : prefixes) {
            for (const char *amount : kAmounts)
                columns << prefix + QLatin1String(amount);
        }
        const QStringList found = rows(QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u','), QLatin1String(table)));
        return found.size() == 1 ? found.constFirst() : found.join(u'/');
    }
    // Ten of each value, joined as rows() joins them.
    static QString tens(const QStringList &values)
    {
        QStringList all;
        for (const QString &value : values) {
            for (int i = 0; i < 10; ++i)
                all << value;
        }
        return all.join(u'|');
    }
    CompanyUpgrade::Report upgrade()
    {
        return CompanyUpgrade::upgrade({server(), adminLogin(), adminPassword(), QStringLiteral("SQL")},
                                       ServerCatalog::companyDatabaseName(code()));
    }
};

// A shipowner written by another program, without its rounding, rounds its
// documents' values to the cent and to the nearest (mode 0 would cut
// 1234.56 to 1234), as the company's parameters for customer documents do.
TEST_P(CompanyStartingValuesTest, CustomerDocumentsRoundToTheCentByDefault)
{
    run(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES ('0000000007', 'Armador Sem Arredondamento')"));
    EXPECT_EQ(amountsRow("Clientes", {QStringLiteral("Dec"), QStringLiteral("Arre")}),
              tens({QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(amountsRow("ParamGeral", {QStringLiteral("clidec"), QStringLiteral("cliarre")}),
              tens({QStringLiteral("2"), QStringLiteral("1")}));
}

// The customer document carries "Processado por Programa Certificado": the
// invoice type and the agency entries' type start signed after the sequence
// check; the advances are not signed.
TEST_P(CompanyStartingValuesTest, InvoicesAndAgencyEntriesStartSigned)
{
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, ControloHash FROM TabTipoMov ORDER BY Codigo")),
              (QStringList{QStringLiteral("AD|0"), QStringLiteral("FA|1")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, ControloHash FROM NavlorTipos ORDER BY Codigo")),
              QStringList{QStringLiteral("DA|1")});
}

// An upgraded company gets the customer-document types a new one starts with
// wherever their code is missing, so that every type its new agency
// configuration names exists; a type of its own under one of those codes
// stays as it is.
TEST_P(CompanyStartingValuesTest, TheUpgradeAddsTheTypesTheAgencyConfigurationNames)
{
    const struct
    {
        const char *name;
        QStringList ownTypes; // Codigo|Descricao|ControloHash
        QStringList after;
    } cases[] = {
        {"neitherType",
         {QStringLiteral("FT|Factura Própria|1")},
         {QStringLiteral("AD|Adiantamento|0|C+"), QStringLiteral("FA|Factura|1|D+"),
          QStringLiteral("FT|Factura Própria|1|")}},
        {"ownInvoiceType",
         {QStringLiteral("FA|Factura da Empresa|0"), QStringLiteral("NC|Nota de Crédito|1")},
         {QStringLiteral("AD|Adiantamento|0|C+"), QStringLiteral("FA|Factura da Empresa|0|"),
          QStringLiteral("NC|Nota de Crédito|1|")}},
        {"bothTypes",
         {QStringLiteral("AD|Adiantamento Próprio|1"), QStringLiteral("FA|Factura da Empresa|0")},
         {QStringLiteral("AD|Adiantamento Próprio|1|"), QStringLiteral("FA|Factura da Empresa|0|")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("DELETE FROM TabTipoMov"));
        run(QStringLiteral("DELETE FROM NavlorConfig"));
        for (const QString &type : c.ownTypes) {
            const QStringList v = type.split(u'|');
            run(QStringLiteral("INSERT INTO TabTipoMov (Codigo, Descricao, ControloHash) VALUES (?, ?, ?)"),
                {v.at(0), v.at(1), v.at(2).toInt()});
        }
        setDatabaseVersion(ProgramInfo::versionText(1, 0, 11));

        const CompanyUpgrade::Report report = upgrade();
        ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();

        EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao, ControloHash, AfectaCli FROM TabTipoMov "
                                      "ORDER BY Codigo")),
                  c.after);
        EXPECT_EQ(rows(QStringLiteral("SELECT TipoMovGestao, TipoMovAdianta, TipoMovAgencia FROM NavlorConfig")),
                  QStringList{QStringLiteral("FA|AD|DA")});
        EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM NavlorConfig WHERE TipoMovGestao NOT IN "
                                      "(SELECT Codigo FROM TabTipoMov) OR TipoMovAdianta NOT IN "
                                      "(SELECT Codigo FROM TabTipoMov) OR TipoMovAgencia NOT IN "
                                      "(SELECT Codigo FROM NavlorTipos)")),
                  QStringList{QStringLiteral("0")});
    }
}

WK_DB_ENGINES(CompanyStartingValuesTest);

} // namespace
} // namespace wk
