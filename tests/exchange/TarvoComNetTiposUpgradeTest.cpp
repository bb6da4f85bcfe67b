// The data exchange in upgraded companies: a company of the previous version
// gets the types' table with the 39 codes; one that has some codes keeps
// their descriptions and its own codes and gets the missing ones. A company
// of the version before the users' types and the exclusions gets those
// tables and its configuration's further columns, its configuration kept;
// and what the order records read: the order lines, requisitions and
// salesmen's orders, the order headers' and products' further columns, its
// orders kept. A company of the version before the product equivalences
// gets their table, its configuration kept, and the handhelds' receipts and
// the veterinary documents that the pending checks read. A company of the
// version before the handheld files gets the handheld work tables.
#include "app/CompanyUpgrade.h"
#include "exchange/TarvoComNet.h"
#include "exchange/handheld/TabelasPDA.h"
#include "platform/ProgramInfo.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyUpgradeTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Takes a current company database back to an older state, runs the upgrade on it and checks both
// what was added and what was kept. Each test removes tables, columns or rows, sets an earlier
// version number and then calls upgrade(). Rows put in before that call stand for the company's
// own data and are read again afterwards. The two tests on the types' table compare tipos() with
// esperadas(), which build the same text for a row.
class TarvoComNetTiposUpgradeTest : public CompanyUpgradeTestEnv
{
protected:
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
    // The company's own rows go in first and a starting row is added only where its code is
    // absent, the same precedence the upgrade has to keep. With 1000 and 7000 given, 1000 keeps
    // the given text and 7000 comes on top of the 39 codes, which makes 40 rows.
    QMap<QString, QString> linhas = proprias;
    for (const TarvoComNet::TipoTransaccao &tipo : TarvoComNet::TiposTransaccao()) {
        const QString codigo = QString::fromLatin1(tipo.codigo);
        const QString descricao = QString::fromUtf8(tipo.descricao);
        if (!linhas.contains(codigo))
            linhas.insert(codigo, codigo + u'|' + descricao + u'|' + descricao);
    }
    // QMap gives its values in ascending key order, which matches the ORDER BY Codigo in tipos(),
    // so the two lists compare without sorting.
    return linhas.values();
}

TEST_P(TarvoComNetTiposUpgradeTest, ACompanyOfThePreviousVersionGetsTheTypesTable)
{
    run(QStringLiteral("DROP TABLE TarvoComNet_TiposTransaccoes"));
    // The version number is set back as well as the table dropped, so that the upgrade finds a
    // company with steps still to run.
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 15));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    EXPECT_EQ(tipos(), esperadas());
}

TEST_P(TarvoComNetTiposUpgradeTest, ItsOwnCodesAndDescriptionsStayAndTheMissingCodesComeIn)
{
    // Only 1000 is left, so the other 38 starting codes have to come from the upgrade.
    run(QStringLiteral("DELETE FROM TarvoComNet_TiposTransaccoes WHERE Codigo <> ?"), {QStringLiteral("1000")});
    // This has no WHERE, so it must run while 1000 is the only row. After the insert below it
    // would overwrite the description of 7000 too.
    run(QStringLiteral("UPDATE TarvoComNet_TiposTransaccoes SET DescricaoEnvia = ?, DescricaoRecebe = ?"),
        {QStringLiteral("Recado"), QStringLiteral("Recado Recebido")});
    // DescricaoRecebe is left out on purpose. The expected row ends in "Tipo Próprio|" with
    // nothing after it, so the column must come out empty and not as "<null>".
    run(QStringLiteral("INSERT INTO TarvoComNet_TiposTransaccoes (Codigo, DescricaoEnvia) VALUES (?, ?)"),
        {QStringLiteral("7000"), QStringLiteral("Tipo Próprio")});
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 15));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    EXPECT_EQ(tipos(), esperadas({{QStringLiteral("1000"), QStringLiteral("1000|Recado|Recado Recebido")},
                                  {QStringLiteral("7000"), QStringLiteral("7000|Tipo Próprio|")}}));
}

TEST_P(TarvoComNetTiposUpgradeTest, ACompanyOfThePreviousVersionGetsTheProductEquivalences)
{
    run(QStringLiteral("DROP TABLE TarvoComNetProdutosEquivalencias"));
    // The flag is set to 1 because a newly added column holds 0, as the configuration test below
    // expects. A column dropped and made again would therefore show.
    run(QStringLiteral("INSERT INTO TarvoComNet_Config (Codigo, CriaEquivalenciaNovosProdutos) VALUES (?, ?)"),
        {QStringLiteral("EMP1"), 1});
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 17));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    // Stops the test here when the table is missing, as the insert that follows needs it.
    ASSERT_TRUE(ServerCatalog::tableExists(company(), QStringLiteral("TarvoComNetProdutosEquivalencias")));
    // Writing a row tries the three columns by name, which the check for the table alone does not.
    run(QStringLiteral("INSERT INTO TarvoComNetProdutosEquivalencias (Cliente, ProdutoFicheiro, Produto) "
                       "VALUES (?, ?, ?)"),
        {QStringLiteral("CLI9"), QStringLiteral("X-100"), QStringLiteral("GASOLEO")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, CriaEquivalenciaNovosProdutos FROM TarvoComNet_Config")),
              QStringList{QStringLiteral("EMP1|1")});
}

TEST_P(TarvoComNetTiposUpgradeTest, ACompanyOfThePreviousVersionGetsTheTablesOfThePendingChecks)
{
    // Both tables are dropped whole, so the columns read below can only come from the upgrade's
    // own definition of them.
    run(QStringLiteral("DROP TABLE PDA_Recibos"));
    run(QStringLiteral("DROP TABLE Vet_MovCliente"));
    run(QStringLiteral("INSERT INTO TarvoComNet_Config (Codigo) VALUES (?)"), {QStringLiteral("EMP1")});
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 17));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    // Their marks may stay Null, as the pending checks read them.
    run(QStringLiteral("INSERT INTO PDA_Recibos (Vendedor) VALUES (?)"), {QStringLiteral("V1")});
    run(QStringLiteral("INSERT INTO Vet_MovCliente (Utilizador) VALUES (?)"), {QStringLiteral("U1")});
    // rows() writes a Null as "<null>", so Processado and EnviadoTCN must accept Null and have no
    // default value. A default of 0 would give "V1|0|0" and fail.
    EXPECT_EQ(rows(QStringLiteral("SELECT Vendedor, Processado, EnviadoTCN FROM PDA_Recibos")),
              QStringList{QStringLiteral("V1|<null>|<null>")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Utilizador, Integrado FROM Vet_MovCliente")),
              QStringList{QStringLiteral("U1|<null>")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM TarvoComNet_Config")), QStringList{QStringLiteral("EMP1")});
}

TEST_P(TarvoComNetTiposUpgradeTest, ACompanyOfThePreviousVersionGetsTheTableSendersTablesAndProductPictures)
{
    // One list serves both the dropping and the check after the upgrade, so a table added here is
    // covered by both.
    const QStringList tabelas{QStringLiteral("TarvoComNetTabelasEnviar"),
                              QStringLiteral("TarvoComNetTabelasEnviarRegistos"),
                              QStringLiteral("TarvoComNetTabelasEnviar_EncoTCN"), QStringLiteral("TarvoComNetTabPortes")};
    for (const QString &tabela : tabelas)
        run(QStringLiteral("DROP TABLE ") + tabela);
    run(QStringLiteral("ALTER TABLE Produtos DROP COLUMN FotoWeb"));
    run(QStringLiteral("ALTER TABLE Produtos DROP COLUMN FotoWeb1"));
    // The product goes in after the picture columns are gone, so the upgrade has to add them to a
    // table that already has a row.
    run(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao) VALUES (?, ?)"),
        {QStringLiteral("P1"), QStringLiteral("Gasóleo")});
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 17));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    for (const QString &tabela : tabelas)
        EXPECT_TRUE(ServerCatalog::tableExists(company(), tabela)) << tabela.toStdString();
    // The byte 0x89 alone is not valid UTF-8, so these values are binary and not text. The lengths
    // are given so that QByteArray takes exactly 4 bytes and 1 byte.
    run(QStringLiteral("UPDATE Produtos SET FotoWeb = ?, FotoWeb1 = ? WHERE Codigo = ?"),
        {QByteArray("\x89PNG", 4), QByteArray("\x89", 1), QStringLiteral("P1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao FROM Produtos")), QStringList{QStringLiteral("P1|Gasóleo")});
}

TEST_P(TarvoComNetTiposUpgradeTest, ACompanyOfThePreviousVersionGetsTheExchangeConfiguration)
{
    // The row fills only columns that stay in place. It is there before the others are dropped, so
    // it goes through both the removal and the upgrade.
    run(QStringLiteral("INSERT INTO TarvoComNet_Config (Codigo, CodigoSEDE, Servidor, Login, Password) "
                       "VALUES (?, ?, ?, ?, ?)"),
        {QStringLiteral("EMP1"), QStringLiteral("SEDE"), QStringLiteral("srv"), QStringLiteral("tcn"),
         QStringLiteral("cifrada")});
    // An entry with a column loses just that column and one with nullptr loses the table:
    // "Produtos" with "UnidadeCompra" becomes an ALTER TABLE, "CliLinEnc" a DROP TABLE. The same
    // list drives the checks after the upgrade.
    const struct
    {
        const char *table;
        const char *column; // nullptr: the whole table
    } removed[] = {
        {"TarvoComNet_ConfigUtil", nullptr},
        {"TarvoComNet_ConfigClienteTipos", nullptr},
        {"TarvoComNet_Config", "Contribuinte"},
        {"TarvoComNet_Config", "CodigoTMP"},
        {"TarvoComNet_Config", "CriaEquivalenciaNovosProdutos"},
        {"CliLinEnc", nullptr},
        {"ForLinEnc", nullptr},
        {"ReqPedidos", nullptr},
        {"VendEncCab", nullptr},
        {"VendEncCli", nullptr},
        {"Produtos", "UnidadeCompra"},
        {"Clientes", "EnviarEstadoEncomendaEncoTCN"},
    };
    // The order headers' further columns, the same in both.
    const QStringList colunasEncomenda{"DataPedido", "Morada",     "Local",      "CodPostal", "Deferencia",
                                       "Contribuinte", "Observa", "Utilizador", "Armazem"};
    // The two order headers differ in the column that names the other party. Each table therefore
    // loses ten columns, the nine shared ones and its own.
    const struct
    {
        const char *tabela;
        const char *entidade;
    } encomendas[] = {{"CliMovEnc", "CodCliente"}, {"ForMovEnc", "CodFornece"}};
    for (const auto &r : removed) {
        // Table and column names cannot be bound as parameters, so they are put into the
        // statement's text; they come only from the lists above.
        if (r.column)
            run(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QLatin1String(r.table), QLatin1String(r.column)));
        else
            run(QStringLiteral("DROP TABLE %1").arg(QLatin1String(r.table)));
    }
    for (const auto &e : encomendas) {
        for (const QString &coluna : colunasEncomenda + QStringList{QString::fromLatin1(e.entidade)})
            run(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(QLatin1String(e.tabela), coluna));
    }
    // The order is written while its table lacks the ten columns, as an older company's would be,
    // so the upgrade must extend a table that is not empty.
    run(QStringLiteral("INSERT INTO ForMovEnc (Numenc, Descricao, Situacao) VALUES (?, ?, ?)"),
        {QStringLiteral("0000000007"), QStringLiteral("Reboques do Sado, SA"), QStringLiteral("A")});
    run(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES (?, ?)"),
        {QStringLiteral("0000000031"), QStringLiteral("Cliente anterior")});
    // This starts one version earlier than the equivalences test, so one call to upgrade() has to
    // bring in the changes of several versions.
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 16));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    for (const auto &r : removed) {
        SCOPED_TRACE(r.table);
        if (r.column)
            EXPECT_TRUE(ServerCatalog::columnExists(company(), QLatin1String(r.table), QLatin1String(r.column)))
                << r.column;
        else
            EXPECT_TRUE(ServerCatalog::tableExists(company(), QLatin1String(r.table)));
    }
    for (const auto &e : encomendas) {
        for (const QString &coluna : colunasEncomenda + QStringList{QString::fromLatin1(e.entidade)})
            EXPECT_TRUE(ServerCatalog::columnExists(company(), QLatin1String(e.tabela), coluna))
                << e.tabela << "." << coluna.toStdString();
    }
    // The three bars after "A" stand for CodFornece, DataPedido and Observa, all empty. Columns
    // added to an existing order must come out as empty text and not as "<null>".
    EXPECT_EQ(rows(QStringLiteral("SELECT Numenc, Descricao, Situacao, CodFornece, DataPedido, Observa "
                                  "FROM ForMovEnc")),
              QStringList{QStringLiteral("0000000007|Reboques do Sado, SA|A|||")});
    // The five values put in come back unchanged. Then come the three columns added again:
    // Contribuinte and CodigoTMP empty, and CriaEquivalenciaNovosProdutos 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, CodigoSEDE, Servidor, Login, Password, Contribuinte, CodigoTMP, "
                                  "CriaEquivalenciaNovosProdutos FROM TarvoComNet_Config")),
              QStringList{QStringLiteral("EMP1|SEDE|srv|tcn|cifrada|||0")});
    // A client the company had is not sent the state of its orders.
    const QStringList clientes = rows(QStringLiteral("SELECT Codigo, EnviarEstadoEncomendaEncoTCN FROM Clientes"));
    // Looks for the one row and does not compare the whole list, so other clients in the table do
    // no harm.
    EXPECT_TRUE(clientes.contains(QStringLiteral("0000000031|0"))) << clientes.join(u',').toStdString();
    // A user sends a type once; a client's exclusion of a type is a row.
    const QString grant = QStringLiteral("INSERT INTO TarvoComNet_ConfigUtil (Utilizador, TipoTransaccao) VALUES (?, ?)");
    run(grant, {QStringLiteral("01"), QStringLiteral("0002")});
    // The same pair a second time must be refused by the table's own key. It goes through
    // execute(), whose result can be tested, because here the failure is what is wanted.
    EXPECT_FALSE(company().execute(grant, {QStringLiteral("01"), QStringLiteral("0002")}));
    run(QStringLiteral("INSERT INTO TarvoComNet_ConfigClienteTipos (Cliente, TipoMov) VALUES (?, ?)"),
        {QStringLiteral("0000000001"), QStringLiteral("FA")});
}

TEST_P(TarvoComNetTiposUpgradeTest, ACompanyOfThePreviousVersionGetsTheHandheldWorkTables)
{
    const QList<TableSpec> tabelas = TabelasPDA::tables();
    // Pins the number of tables. Adding or removing one in TabelasPDA::tables() stops the test
    // here until this number is changed too.
    ASSERT_EQ(tabelas.size(), 19);
    // The names come from the program's own table definitions, so the loop drops exactly the
    // tables that are looked for afterwards.
    for (const TableSpec &tabela : tabelas)
        run(QStringLiteral("DROP TABLE ") + tabela.name);
    run(QStringLiteral("INSERT INTO TarvoComNet_Config (Codigo) VALUES (?)"), {QStringLiteral("EMP1")});
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 18));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    for (const TableSpec &tabela : tabelas) {
        SCOPED_TRACE(tabela.name.toStdString());
        ASSERT_TRUE(ServerCatalog::tableExists(company(), tabela.name));
        // A salesman's row with every other column left Null, as a job may.
        run(QStringLiteral("INSERT INTO %1 (Vendedor) VALUES (?)").arg(tabela.name), {QStringLiteral("V1")});
        // The insert gives only Vendedor, so a row with NumRegisto above 0 shows that the upgraded
        // table numbers its rows by itself.
        EXPECT_EQ(rows(QStringLiteral("SELECT Vendedor FROM %1 WHERE NumRegisto > 0").arg(tabela.name)),
                  QStringList{QStringLiteral("V1")});
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo FROM TarvoComNet_Config")), QStringList{QStringLiteral("EMP1")});
}

// The cases above are parameterised and have no runs of their own; this line gives them their
// engines, so it must stay after them and name this class.
WK_DB_ENGINES(TarvoComNetTiposUpgradeTest);

} // namespace
} // namespace wk
