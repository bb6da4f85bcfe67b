// The data of the reference dialogs: the filter of the filled codes, the
// column list of the reference list, and the read of a product's
// references on both engines.
#include "ReferenciasTestEnv.h"

#include "dialogs/CamposReferencia.h"
#include "dialogs/ReferenciasProduto.h"
#include "platform/db/Recordset.h"
#include "support/HostileInputs.h"

namespace wk {
namespace {

using Codigos = CamposReferencia::Codigos;

// The position of a code in Codigos decides its column. A blank code leaves out both its condition
// and its value, so the placeholders and the parameters stay equal in number and order. The text
// starts with AND because callers append it to a WHERE clause that already has a condition.
TEST(CamposReferenciaTest, MontaSqlTakesTheFilledCodesInTheirFixedOrder)
{
    // Trimming serves only to decide whether a code is blank: "   " drops out, but " R1 " is
    // passed on with its spaces.
    const struct
    {
        const char *nome;
        Codigos codigos;
        QString texto;
        QVariantList valores;
    } casos[] = {
        {"allBlank", {}, {}, {}},
        {"spacesOnly", {{" ", "  ", {}, {}, {}, {}, {}, "   "}}, {}, {}},
        {"seasonAndColour", {{"A", {}, {}, {}, "07", {}, {}, {}}}, " AND estacao = ? AND cor = ?", {"A", "07"}},
        {"codeKeptAsTheBoxHoldsIt", {{{}, {}, " R1 ", {}, {}, {}, {}, {}}}, " AND referencia = ?", {" R1 "}},
        {"allEight",
         {{"A", "M", "R1", "M1", "07", "40", "L", "F1"}},
         " AND estacao = ? AND sexo = ? AND referencia = ? AND modelo = ? AND cor = ? AND tamanho = ? "
         "AND comprimento = ? AND fornece = ?",
         {"A", "M", "R1", "M1", "07", "40", "L", "F1"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const SqlStatement filtro = CamposReferencia::MontaSql(c.codigos);
        EXPECT_EQ(filtro.text, c.texto);
        EXPECT_EQ(filtro.params, c.valores);
    }
}

TEST(CamposReferenciaTest, ColumnSpecificationKeepsItsSeparatorsOutOfTheNames)
{
    // Entry 0 is not used; entries 1 to 7 name the first seven columns and the supplier's heading
    // is fixed. In the specification a comma comes before the width and a slash ends the column,
    // so "Época/Ano" becomes "ÉpocaAno". The empty name still yields ",1000/", which keeps the
    // later columns in their places.
    const std::array<QString, 8> nomes{QString(), "Época/Ano", "Sexo", "Ref, nova", "Modelo", "Cor", "", "Comp."};
    EXPECT_EQ(CamposReferencia::EspecColunas(nomes),
              "ÉpocaAno,1000/Sexo,1000/Ref nova,1000/Modelo,1000/Cor,1000/,1000/Comp.,1000/Fornecedor,1000/");
    // The headings are a list and need no separators, so the names keep their slash and comma.
    EXPECT_EQ(CamposReferencia::Cabecalhos(nomes),
              QStringList({"Época/Ano", "Sexo", "Ref, nova", "Modelo", "Cor", "", "Comp.", "Fornecedor"}));
}

class ReferenciasDadosTest : public ReferenciasTestEnv
{
};

TEST_P(ReferenciasDadosTest, EachKeyIsListedOnceWithItsFirstLine)
{
    // Four lines of P1 give two entries: the line with the empty key is left out, and the two "A"
    // lines become one, with colour 07 from the first and not 08. The size is asserted before the
    // list is indexed.
    const QList<Codigos> linhas = ReferenciasProduto::Referencias(company(), QStringLiteral("P1"));
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0], (Codigos{"A", "M", "R1", "M1", "07", "40", "L", "F1"}));
    EXPECT_EQ(linhas[1], (Codigos{"B", "F", "R2", "", "09", "42", "C", "F2"}));
}

TEST_P(ReferenciasDadosTest, BlankOrUnknownProductListsNothing)
{
    // The blank product's own line (key "X") shows that no query ran.
    for (const QString &produto : {QString(), QStringLiteral("   "), QStringLiteral("P9")}) {
        SCOPED_TRACE(produto.toStdString());
        EXPECT_TRUE(ReferenciasProduto::Referencias(company(), produto).isEmpty());
    }
}

TEST_P(ReferenciasDadosTest, HostileCodesAreBoundValues)
{
    const QStringList antes = estado();
    for (const HostileInput &h : hostileInputs()) {
        SCOPED_TRACE(h.name);
        EXPECT_TRUE(ReferenciasProduto::Referencias(company(), h.text).isEmpty());
        // An empty list could also come from a query that failed, so the error is checked as well.
        EXPECT_FALSE(company().lastError()) << company().lastError().description().toStdString();
        // The filter of hostile codes in every field, appended as the
        // callers append it.
        Codigos codigos;
        // The inputs must not be blank: MontaSql would drop a blank text from all eight fields,
        // and the query below would then find P1's lines.
        codigos.fill(h.text);
        const SqlStatement filtro = CamposReferencia::MontaSql(codigos);
        // Values are bound by position, so the product's comes first, as its placeholder does.
        QVariantList valores{QStringLiteral("P1")};
        valores += filtro.params;
        Recordset rs;
        ASSERT_TRUE(rs.open(company(), QStringLiteral("Select chave from MovProduto where Codigo = ?") + filtro.text,
                            valores, Recordset::Cursor::ForwardOnly))
            << company().lastError().description().toStdString();
        EXPECT_TRUE(rs.isEOF());
    }
    EXPECT_EQ(estado(), antes);
}

TEST_P(ReferenciasDadosTest, FilterOfTheFilledCodesFindsTheirLines)
{
    const SqlStatement filtro = CamposReferencia::MontaSql({{"A", {}, {}, {}, "08", {}, {}, {}}});
    QVariantList valores{QStringLiteral("P1")};
    valores += filtro.params;
    // A control with the values written into the SQL: it shows that the data holds exactly one
    // such line, whatever the filter does.
    EXPECT_EQ(rows(QStringLiteral("Select cor from MovProduto where Codigo = 'P1'") +
                   QStringLiteral(" and estacao = 'A' and cor = '08'")),
              QStringList{"08"});
    Recordset rs;
    ASSERT_TRUE(rs.open(company(), QStringLiteral("Select cor from MovProduto where Codigo = ?") + filtro.text,
                        valores, Recordset::Cursor::ForwardOnly));
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.text(QStringLiteral("cor")), "08");
    // The other line with season A has colour 07, so a second row here would mean that the colour
    // condition was lost.
    rs.moveNext();
    EXPECT_TRUE(rs.isEOF());
}

WK_DB_ENGINES(ReferenciasDadosTest);

} // namespace
} // namespace wk
