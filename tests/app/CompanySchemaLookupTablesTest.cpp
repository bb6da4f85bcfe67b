/*
 * Checks in a real database how the lookup tables of a new company behave: which keys refuse a
 * repeated row, which codes may repeat, what unset columns read as, and what the e-mail view
 * lists. Each test creates the company first and then writes through insert, which reports success
 * or failure instead of asserting, so the same helper serves rows that must be accepted and rows
 * that must be refused. The key test combines a handwritten list of rows with rows derived from
 * LookupTables::tables(), so a new code table is covered without being listed.
 */
#include "app/CompanySchema.h"
#include "lookup/LookupTables.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wk {
namespace {

class CompanySchemaLookupTablesTest : public DbTestEnv
{
protected:
    void createCompany()
    {
        ASSERT_TRUE(CompanySchema::create(
            db(), CompanySchema::initialRows("0001", "Agência Exemplo, Lda", "2026", "000100000001")))
            << db().lastError().description().toStdString();
    }

    // Makes one "?" per column, so columns and values must have the same length and order:
    // {"Tipo", "Util"} gives "INSERT INTO TabTipoMovUtilizador (Tipo, Util) VALUES (?, ?)". Values
    // are bound, while table and column names go into the text as they are.
    bool insert(const QString &table, const QStringList &columns, const QVariantList &values)
    {
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks.append(QStringLiteral("?"));
        return db().execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                            values);
    }
};

// A row to insert; columns and values are matched by position.
struct KeyRow
{
    QString table;
    QStringList columns;
    QVariantList values;
};

// One row per table, keyed as the lookups find it; every other table with a
// unique Codigo is a code table and takes a row by code.
TEST_P(CompanySchemaLookupTablesTest, UniqueKeysRefuseASecondRow)
{
    createCompany();

    // A table listed here gets no generic row from the loop below. That also suits a table with a
    // unique Codigo that needs other values, as Cambios does, where "E" is already taken.
    QList<KeyRow> rows = {
        {"Clientes", {"Codigo", "Descricao", "ID_TarvoComNet"}, {"0000000001", "Cliente", "C1"}},
        {"Fornece", {"Codigo", "Descricao"}, {"0000000001", "Fornecedor"}},
        {"ClientesMoradas", {"Cliente", "Codigo"}, {"0000000001", "001"}},
        {"ForneceMoradas", {"Fornece", "Codigo"}, {"0000000001", "001"}},
        {"CliMovEnc", {"Numenc", "Situacao"}, {"0000000007", "A"}},
        {"ForMovEnc", {"Numenc", "Situacao"}, {"0000000007", "A"}},
        {"VendEncCab", {"Numenc", "Cliente"}, {"0000000007", "0000000001"}},
        {"Produtos", {"Codigo", "DescricaoNavlor"}, {"P1", "Extra"}},
        {"ProdutosEquivalentes", {"ProdutoBase", "ProdutoEquivalente"}, {"P1", "P2"}},
        {"ProdutosCodigosBarras", {"CodigoBarras", "ProdutoBase"}, {"5601234567890", "P1"}},
        {"TabTipoMovUtilizador", {"Tipo", "Util"}, {"FT", "01"}},
        {"UtilizadorProduto", {"Utilizador", "Produto"}, {"01", "P1"}},
        {"Delegados", {"Codigo", "ID_TarvoComNet"}, {"0001", "D1"}},
        {"Obras", {"NumObra", "Cliente"}, {"0000000001", "0000000001"}},
        {"Empregados", {"Codigo", "Nome"}, {"0001", "Empregado"}},
        {"PontosCartoes", {"NumCartao"}, {"C1"}},
        {"MovBonus", {"Numero"}, {"00000001"}},
        {"Vet_TabAnimais", {"NumSanitario", "Descricao"}, {"PT 1", "Animal"}},
        {"Vet_TabSemen", {"NumSanitario", "Descricao"}, {"PT 2", "Sémen"}},
        {"Vet_Vendedores", {"CodigoInseminador", "Descricao"}, {"I1", "Inseminador"}},
        // The company's own currency "E" is a starting row.
        {"Cambios", {"Codigo", "Abreviatura"}, {"D", "USD"}},
        // A remark keeps its text in Observa.
        {"HistoricoOBS", {"Codigo", "Observa"}, {"001", "Entregar no cais"}},
        // Subscriptions and advertising: products and contracts.
        {"LendraTabProdutosPub", {"ProdutoPub", "Descricao"}, {"P01", "Anúncio"}},
        {"LendraTabProdutosAss", {"ProdutoAss", "Descricao"}, {"A01", "Revista"}},
        {"LendraPublicidade", {"NumContrato", "Descricao"}, {"0000000001", "Contrato"}},
        {"LendraAssinaturas", {"NumContrato", "Descricao"}, {"0000000001", "Contrato"}},
    };
    for (const TableSpec &table : LookupTables::tables()) {
        // The comparison respects case, so a name in the list must be spelled as the table
        // declares it; otherwise a code table would be added a second time.
        const bool listed = std::any_of(rows.cbegin(), rows.cend(), [&](const KeyRow &row) {
            return row.table == table.name;
        });
        // Only a unique index on Codigo alone counts. One on Cliente and Codigo together does not
        // match, which is why tables keyed by several columns have to be listed by hand.
        const bool byCode = std::any_of(table.indexes.cbegin(), table.indexes.cend(), [](const IndexSpec &index) {
            return index.unique && index.columns == QStringList{"Codigo"};
        });
        // The generic row needs a Descricao column and a free code "001"; a code table lacking
        // either has to go into the list above.
        if (byCode && !listed)
            rows.append({table.name, {"Codigo", "Descricao"}, {"001", table.name}});
    }
    // 26 + 101 = 127. Adding a table with a unique Codigo makes it 128, so this number has to
    // change along with the schema.
    EXPECT_EQ(rows.size(), 127) << "twenty-six tables keyed otherwise, a hundred and one code tables";

    for (const KeyRow &row : rows) {
        SCOPED_TRACE(row.table.toStdString());
        // The first insert must succeed, or the refusal of the second would prove nothing. A
        // failure here ends the whole test, leaving the remaining tables untried.
        ASSERT_TRUE(insert(row.table, row.columns, row.values)) << db().lastError().description().toStdString();
        // The whole row is repeated, so any unique index of the table may be the one that refuses
        // it.
        EXPECT_FALSE(insert(row.table, row.columns, row.values));
        EXPECT_EQ(db().lastError().number(), ErrorInfo::kProviderIntegrity)
            << db().lastError().description().toStdString();
    }

    // Addresses are unique per owner, equivalences per pair, permissions per
    // type and user.
    EXPECT_TRUE(insert("ClientesMoradas", {"Cliente", "Codigo"}, {"0000000002", "001"}));
    // The loop has already stored P1 with P2; the reverse pair is another key, since the key
    // compares column by column.
    EXPECT_TRUE(insert("ProdutosEquivalentes", {"ProdutoBase", "ProdutoEquivalente"}, {"P2", "P1"}));
    // "FT" is stored for user "01" already, so only the user differs.
    EXPECT_TRUE(insert("TabTipoMovUtilizador", {"Tipo", "Util"}, {"FT", "02"}));
}

// Postal codes have a row per street, lots and nomenclature rows repeat the
// code, an account number may stand at several banks, a client item at
// several clients; a supplier's references are not the program's to refuse.
TEST_P(CompanySchemaLookupTablesTest, RepeatingCodesAreAccepted)
{
    createCompany();

    const KeyRow rows[] = {
        {"TabPostal", {"Codigo", "Rua"}, {"4000-001", "Rua A"}},
        {"nomenclatura", {"ProdutoAcabado", "DescProdutoAcabado"}, {"P1", "Acabado"}},
        {"TabLotes", {"Produto", "Codigo"}, {"P1", "L1"}},
        {"Lotes", {"Lote", "Produto"}, {"0000000001", "P1"}},
        {"ContaBan", {"Conta", "Banco"}, {"123", "001"}},
        {"CliItem", {"Item", "Descricao"}, {"I1", "Item"}},
        {"ProdutosOutrosDados", {"Fornecedor", "RefProduto", "Produto"}, {"0000000001", "REF-9", "P1"}},
    };
    for (const KeyRow &row : rows) {
        SCOPED_TRACE(row.table.toStdString());
        EXPECT_TRUE(insert(row.table, row.columns, row.values)) << db().lastError().description().toStdString();
        // The second row is identical to the first, so a unique key over any of the named columns
        // would refuse it.
        EXPECT_TRUE(insert(row.table, row.columns, row.values)) << db().lastError().description().toStdString();
    }
}

// Columns a row leaves out read as empty text and 0, the delivery-note flag
// of a movement type among them.
TEST_P(CompanySchemaLookupTablesTest, UnsetColumnsAreEmptyOrZero)
{
    createCompany();
    // Only the base product is given, which leaves ProdutoEquivalente and Interactividade to the
    // defaults read below.
    ASSERT_TRUE(insert("ProdutosEquivalentes", {"ProdutoBase"}, {"P1"}));
    ASSERT_TRUE(insert("TabTipoMov", {"Codigo"}, {"FT"}));

    Recordset equivalence;
    ASSERT_TRUE(equivalence.open(db(), QStringLiteral("SELECT * FROM ProdutosEquivalentes")));
    ASSERT_FALSE(equivalence.isEOF());
    EXPECT_FALSE(equivalence.isNull("ProdutoEquivalente"));
    EXPECT_EQ(equivalence.text("ProdutoEquivalente"), QString());
    EXPECT_FALSE(equivalence.isNull("Interactividade"));
    EXPECT_EQ(equivalence.toInt("Interactividade"), 0);

    Recordset type;
    ASSERT_TRUE(type.open(db(), QStringLiteral("SELECT GuiaTransp FROM TabTipoMov WHERE Codigo = ?"), {"FT"}));
    ASSERT_FALSE(type.isEOF());
    EXPECT_FALSE(type.isNull("GuiaTransp"));
    EXPECT_EQ(type.toInt("GuiaTransp"), 0);
}

// The company has the e-mail view: the clients and suppliers with an
// address, each with its record number and name; one without is left out.
TEST_P(CompanySchemaLookupTablesTest, TheEmailViewListsClientsAndSuppliersWithAnAddress)
{
    createCompany();
    // The dialect supplies the query because engines list their views differently; the view's name
    // is bound as its parameter.
    EXPECT_TRUE(db().scalar(db().dialect().viewExistsSql(), {"TEMP_Emails"}).isValid());

    // Client and supplier share the code 0000000001, so the view must keep both although their
    // codes are equal. The second client has no Email and must not appear.
    ASSERT_TRUE(insert("Clientes", {"Codigo", "Descricao", "Email"}, {"0000000001", "Cliente com", "c@exemplo.pt"}));
    ASSERT_TRUE(insert("Clientes", {"Codigo", "Descricao"}, {"0000000002", "Cliente sem"}));
    ASSERT_TRUE(insert("Fornece", {"Codigo", "Descricao", "Email"}, {"0000000001", "Fornecedor com", "f@exemplo.pt"}));
    // The inserts do not set NumRegisto, so the numbers are read back from the tables instead of
    // being assumed.
    const qint64 client = db().scalar("SELECT NumRegisto FROM Clientes WHERE Codigo = '0000000001'").toLongLong();
    const qint64 supplier = db().scalar("SELECT NumRegisto FROM Fornece WHERE Codigo = '0000000001'").toLongLong();

    Recordset emails;
    // A view has no order of its own; sorting by Entidade puts "Cliente com" before "Fornecedor
    // com", as the expected list has them.
    ASSERT_TRUE(emails.open(db(), "SELECT NumRegisto, Entidade, EMail FROM TEMP_Emails ORDER BY Entidade"))
        << db().lastError().description().toStdString();
    QStringList rows;
    for (; !emails.isEOF(); emails.moveNext())
        rows << QStringLiteral("%1|%2|%3").arg(emails.value("NumRegisto").toLongLong())
                    .arg(emails.text("Entidade"), emails.text("EMail"));
    // Comparing the whole list also catches an extra row, such as the client without an address,
    // or one listed twice.
    EXPECT_EQ(rows, (QStringList{QStringLiteral("%1|Cliente com|c@exemplo.pt").arg(client),
                                 QStringLiteral("%1|Fornecedor com|f@exemplo.pt").arg(supplier)}));
}

WK_DB_ENGINES(CompanySchemaLookupTablesTest);

} // namespace
} // namespace wk
