// The transaction types in upgraded companies: a company of the previous
// version gets the types' table with the 39 codes; one that has some codes
// keeps their descriptions and its own codes and gets the missing ones. It
// gets, too, what the order records read: the order lines, requisitions and
// salesmen's orders, and the order headers' and products' further columns,
// its orders kept.
#include "app/CompanyUpgrade.h"
#include "exchange/TarvoComNet.h"
#include "platform/ProgramInfo.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

class TarvoComNetTiposUpgradeTest : public CompanyTestEnv
{
protected:
    void run(const QString &sql, const QVariantList &values = {})
    {
        ASSERT_TRUE(company().execute(sql, values))
            << sql.toStdString() << company().lastError().description().toStdString();
    }
    CompanyUpgrade::Report upgrade()
    {
        return CompanyUpgrade::upgrade({server(), adminLogin(), adminPassword(), QStringLiteral("SQL")},
                                       ServerCatalog::companyDatabaseName(code()));
    }
    QStringList tipos()
    {
        return rows(QStringLiteral("SELECT Codigo, DescricaoEnvia, DescricaoRecebe FROM TarvoComNet_TiposTransaccoes "
                                   "ORDER BY Codigo"));
    }
};

// The starting rows as tipos() lists them, with `proprias` in place of or
// beside them.
QStringList esperadas(const QMap<QString, QString> &proprias = {})
{
    QMap<QString, QString> linhas = proprias;
    for (const TarvoComNet::TipoTransaccao &tipo : TarvoComNet::TiposTransaccao()) {
        const QString codigo = QString::fromLatin1(tipo.codigo);
        const QString descricao = QString::fromUtf8(tipo.descricao);
        if (!linhas.contains(codigo))
            linhas.insert(codigo, codigo + u'|' + descricao + u'|' + descricao);
    }
    return linhas.values();
}

TEST_P(TarvoComNetTiposUpgradeTest, ACompanyOfThePreviousVersionGetsTheTypesTable)
{
    run(QStringLiteral("DROP TABLE TarvoComNet_TiposTransaccoes"));
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 15));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    EXPECT_EQ(tipos(), esperadas());
}

TEST_P(TarvoComNetTiposUpgradeTest, ItsOwnCodesAndDescriptionsStayAndTheMissingCodesComeIn)
{
    run(QStringLiteral("DELETE FROM TarvoComNet_TiposTransaccoes WHERE Codigo <> ?"), {QStringLiteral("1000")});
    run(QStringLiteral("UPDATE TarvoComNet_TiposTransaccoes SET DescricaoEnvia = ?, DescricaoRecebe = ?"),
        {QStringLiteral("Recado"), QStringLiteral("Recado Recebido")});
    run(QStringLiteral("INSERT INTO TarvoComNet_TiposTransaccoes (Codigo, DescricaoEnvia) VALUES (?, ?)"),
        {QStringLiteral("7000"), QStringLiteral("Tipo Próprio")});
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 15));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    EXPECT_EQ(tipos(), esperadas({{QStringLiteral("1000"), QStringLiteral("1000|Recado|Recado Recebido")},
                                  {QStringLiteral("7000"), QStringLiteral("7000|Tipo Próprio|")}}));
}

TEST_P(TarvoComNetTiposUpgradeTest, ACompanyOfThePreviousVersionGetsWhatTheOrderRecordsRead)
{
    const QStringList tabelas{"CliLinEnc", "ForLinEnc", "ReqPedidos", "VendEncCab", "VendEncCli"};
    const struct
    {
        const char *tabela;
        QStringList colunas;
    } colunas[] = {
        {"CliMovEnc", {"DataPedido", "CodCliente", "Morada", "Local", "CodPostal", "Deferencia", "Contribuinte",
                       "Observa", "Utilizador", "Armazem"}},
        {"ForMovEnc", {"DataPedido", "CodFornece", "Morada", "Local", "CodPostal", "Deferencia", "Contribuinte",
                       "Observa", "Utilizador", "Armazem"}},
        {"Produtos", {"UnidadeCompra"}},
    };
    for (const QString &tabela : tabelas)
        run(QStringLiteral("DROP TABLE ") + tabela);
    for (const auto &t : colunas) {
        for (const QString &coluna : t.colunas)
            run(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QString::fromLatin1(t.tabela), coluna));
    }
    run(QStringLiteral("INSERT INTO ForMovEnc (Numenc, Descricao, Situacao) VALUES (?, ?, ?)"),
        {QStringLiteral("0000000007"), QStringLiteral("Reboques do Sado, SA"), QStringLiteral("A")});
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 16));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    for (const QString &tabela : tabelas)
        EXPECT_TRUE(ServerCatalog::tableExists(company(), tabela)) << tabela.toStdString();
    for (const auto &t : colunas) {
        for (const QString &coluna : t.colunas)
            EXPECT_TRUE(ServerCatalog::columnExists(company(), QString::fromLatin1(t.tabela), coluna))
                << t.tabela << "." << coluna.toStdString();
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Numenc, Descricao, Situacao, CodFornece, DataPedido, Observa FROM ForMovEnc")),
              QStringList{QStringLiteral("0000000007|Reboques do Sado, SA|A|||")});
}

WK_DB_ENGINES(TarvoComNetTiposUpgradeTest);

} // namespace
} // namespace wk
