// The provisions clients' columns through the code-table editors' save, on
// both engines.
#include "agency/EditorTestEnv.h"

#include "provisions/GenerosClientesData.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Adds nothing to its base, which supplies company(); the separate type gives TEST_P and
// WK_DB_ENGINES a suite name of their own.
class GenerosClientesDataTest : public EditorTestEnv
{
};

TEST_P(GenerosClientesDataTest, EveryColumnIsWrittenAndReadBackInTheEditorsOrder)
{
    // Codigo and Descricao stay unset here because Grava takes both as separate arguments; they
    // are checked on their own after the read.
    GenerosClientesData::Registo r;
    r.Morada = QStringLiteral("Cais 3");
    r.Local = QStringLiteral("Lisboa");
    r.CodPostal = QStringLiteral("1000-001");
    r.Telefone = QStringLiteral("213 000 000");
    r.Fax = QStringLiteral("213 000 001");
    r.Contribuinte = QStringLiteral("500000000");
    r.Contacto = QStringLiteral("Comandante");
    // The line break checks that a text of several lines comes back unchanged.
    r.Observa = QStringLiteral("Linha 1\nLinha 2");
    TabelaEditorDados dados = GenerosClientesData::dados();
    EXPECT_EQ(dados.tabela(), QStringLiteral("GenerosClientes"));
    EXPECT_EQ(dados.caption(), QStringLiteral("Tabela de Clientes"));
    ASSERT_TRUE(dados.Grava(QStringLiteral("N"), QStringLiteral("0000000001"), QStringLiteral("Navio X"),
                            GenerosClientesData::Campos(r)))
        << dados.ultimoErro().description().toStdString();

    Recordset rs;
    // No WHERE clause: the check takes the first row, so it relies on the table holding no clients
    // before the save.
    ASSERT_TRUE(rs.open(company(), QStringLiteral("SELECT * FROM GenerosClientes")));
    ASSERT_FALSE(rs.isEOF());
    const GenerosClientesData::Registo lido = GenerosClientesData::DeLinha(rs);
    EXPECT_EQ(lido.Codigo, QStringLiteral("0000000001"));
    EXPECT_EQ(lido.Descricao, QStringLiteral("Navio X"));
    // All eight values differ, so two columns swapped on writing or reading, such as Telefone and
    // Fax, make the lists unequal.
    EXPECT_EQ((QStringList{lido.Morada, lido.Local, lido.CodPostal, lido.Telefone, lido.Fax, lido.Contribuinte,
                           lido.Contacto, lido.Observa}),
              (QStringList{r.Morada, r.Local, r.CodPostal, r.Telefone, r.Fax, r.Contribuinte, r.Contacto, r.Observa}));
    rs.close();

    // A row written elsewhere with Nulls reads as empty texts.
    ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO GenerosClientes (Codigo) VALUES ('0000000002')")));
    // The filter is needed now, as the row saved above is still in the table.
    ASSERT_TRUE(rs.open(company(), QStringLiteral("SELECT * FROM GenerosClientes WHERE Codigo = '0000000002'")));
    ASSERT_FALSE(rs.isEOF());
    const GenerosClientesData::Registo vazio = GenerosClientesData::DeLinha(rs);
    // isEmpty() holds for a null QString as well as an empty one, so either passes.
    EXPECT_TRUE(vazio.Descricao.isEmpty() && vazio.Morada.isEmpty() && vazio.Observa.isEmpty());
}

WK_DB_ENGINES(GenerosClientesDataTest);

} // namespace
} // namespace wk
