// The address tables of clients and suppliers in upgraded companies: a
// company of the previous version gets the street, door number, mobile,
// remarks, audit pair and (client addresses) geographic position, its
// addresses kept, and the parties the rest of their own address; one
// address per party and code, held by the server.
#include "app/CompanyUpgrade.h"
#include "platform/ProgramInfo.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyUpgradeTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

class CompanyAddressTablesTest : public CompanyUpgradeTestEnv
{
};

struct AddressTable
{
    const char *table;
    const char *party;
    QStringList newColumns;
};

QList<AddressTable> addressTables()
{
    const QStringList common{"Rua", "Policia", "Telemovel", "Observa", "Utilizador", "DataSys"};
    return {
        {"ClientesMoradas", "Cliente", common + QStringList{"Latitude", "Longitude", "Altitude"}},
        {"ForneceMoradas", "Fornece", common},
    };
}

TEST_P(CompanyAddressTablesTest, TheUpgradeAddsTheAddressColumnsAndKeepsTheAddresses)
{
    for (const AddressTable &t : addressTables()) {
        const QString table = QString::fromLatin1(t.table);
        for (const QString &column : t.newColumns)
            run(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column));
        run(QStringLiteral("INSERT INTO %1 (%2, Codigo, Descricao, Morada, CodPost) VALUES (?, ?, ?, ?, ?)")
                .arg(table, QString::fromLatin1(t.party)),
            {"0000000001", "001", "Armazém", "Rua A, 1", "1000-001"});
    }
    // Nor the rest of the parties' own address.
    const QList<std::pair<QString, QStringList>> moradaPropria{
        {QStringLiteral("Clientes"), {"Rua", "Policia", "Telefone", "Telemovel", "Fax"}},
        {QStringLiteral("Fornece"), {"Rua", "Policia", "Telefone", "Telemovel", "Fax", "Deferencia", "CodPost"}},
        // What the address books check before deleting an address.
        {QStringLiteral("MovFornece"), {"CodigoMorada"}},
        {QStringLiteral("LinRec"), {"CliFor", "Terceiro", "CodigoMorada"}},
        // What the exchange records read of the documents beside the address.
        {QStringLiteral("MovCliente"), {"Entregou", "Expedicao"}},
        {QStringLiteral("MovFornece"), {"Deferencia"}},
    };
    for (const auto &[table, columns] : moradaPropria) {
        for (const QString &column : columns)
            run(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(table, column));
    }
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 15));

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();

    for (const AddressTable &t : addressTables()) {
        const QString table = QString::fromLatin1(t.table);
        SCOPED_TRACE(t.table);
        for (const QString &column : t.newColumns)
            EXPECT_TRUE(ServerCatalog::columnExists(company(), table, column)) << column.toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT %1, Codigo, Descricao, Morada, CodPost, Rua, Policia, Telemovel, "
                                      "Observa, Utilizador FROM %2")
                           .arg(QString::fromLatin1(t.party), table)),
                  QStringList{QStringLiteral("0000000001|001|Armazém|Rua A, 1|1000-001|||||")});
    }
    for (const auto &[table, columns] : moradaPropria) {
        for (const QString &column : columns)
            EXPECT_TRUE(ServerCatalog::columnExists(company(), table, column))
                << table.toStdString() << "." << column.toStdString();
    }
    // Suppliers' addresses keep no position.
    EXPECT_FALSE(ServerCatalog::columnExists(company(), QStringLiteral("ForneceMoradas"), QStringLiteral("Latitude")));
}

// A party has one address under a code; another party, or another code,
// has its own.
TEST_P(CompanyAddressTablesTest, APartyHasOneAddressPerCode)
{
    for (const AddressTable &t : addressTables()) {
        SCOPED_TRACE(t.table);
        const QString insert = QStringLiteral("INSERT INTO %1 (%2, Codigo, Descricao) VALUES (?, ?, ?)")
                                   .arg(QString::fromLatin1(t.table), QString::fromLatin1(t.party));
        run(insert, {"0000000001", "002", "Primeira"});
        const struct
        {
            const char *name;
            QVariantList values;
            bool accepted;
        } cases[] = {
            {"the same party and code", {"0000000001", "002", "Segunda"}, false},
            {"another code", {"0000000001", "003", "Outra"}, true},
            {"another party", {"0000000002", "002", "Outra"}, true},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(company().execute(insert, c.values), c.accepted);
        }
        EXPECT_EQ(rows(QStringLiteral("SELECT Descricao FROM %1 WHERE %2 = '0000000001' AND Codigo = '002'")
                           .arg(QString::fromLatin1(t.table), QString::fromLatin1(t.party))),
                  QStringList{QStringLiteral("Primeira")});
    }
}

WK_DB_ENGINES(CompanyAddressTablesTest);

} // namespace
} // namespace wk
