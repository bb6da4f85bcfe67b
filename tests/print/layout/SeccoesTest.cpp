// The header and the footer of a layout print.
#include "SeccoesTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

class Cabecalho : public SeccoesTestEnv
{
};

TEST_P(Cabecalho, DrawsItsItemsFromTheCurrentRowAndSetsTheStartingMargins)
{
    texto(0, QStringLiteral("Fatura"), 20);
    const qint64 id = campo(0, 30);
    texto(1, QStringLiteral("linha"), 0); // another section's item
    Recordset &rs = acesso.rsDocumento();
    rs = numeradas(id, 3);
    rs.moveNext(); // the header prints the row where the set stands
    prt.SetMargens(20, 15, 5, 3, 2, 2);

    acesso.ImprimeCabecalho(prt, cambio);

    const auto t = textos(1);
    ASSERT_EQ(t.size(), 2u);
    // Fields (tipo 1) before fixed texts (tipo 0): a text lies on top.
    EXPECT_EQ(t[0].texto, QStringLiteral("L2"));
    EXPECT_EQ(t[0].linha, 30);
    EXPECT_EQ(t[1].texto, QStringLiteral("Fatura"));
    EXPECT_EQ(t[1].linha, 20);
    EXPECT_EQ(rs.absolutePosition(), 2) << "the header does not move the set";
    float topo = 0, esquerda = 0, fundo = 0, direita = 0, cabeca = 0, pe = 0;
    prt.GetMargens(&topo, &esquerda, &fundo, &direita, &cabeca, &pe);
    EXPECT_FLOAT_EQ(topo, 6.5f);
    EXPECT_FLOAT_EQ(esquerda, 6.5f);
    EXPECT_FLOAT_EQ(fundo, 0);
    EXPECT_FLOAT_EQ(direita, 7);
    EXPECT_FLOAT_EQ(cabeca, 0);
    EXPECT_FLOAT_EQ(pe, 0);
}

TEST_P(Cabecalho, WithoutItemsDrawsNothingAndKeepsTheMargins)
{
    texto(2, QStringLiteral("Total"), 20);
    acesso.rsDocumento() = numeradas(1, 1);
    prt.SetMargens(20, 15, 5, 3);

    acesso.ImprimeCabecalho(prt, cambio);

    EXPECT_TRUE(vp.page(1).items.empty());
    float topo = 0, esquerda = 0;
    prt.GetMargens(&topo, &esquerda);
    EXPECT_FLOAT_EQ(topo, 20);
    EXPECT_FLOAT_EQ(esquerda, 15);
}

TEST_P(Cabecalho, WithoutRowsItsFixedTextsStillPrintAndItsFieldsAreEmpty)
{
    texto(0, QStringLiteral("Fatura"), 20);
    const qint64 id = campo(0, 30);
    acesso.rsDocumento() = linhas({id}, {});

    acesso.ImprimeCabecalho(prt, cambio);

    EXPECT_EQ(linhasDe(1, QStringLiteral("Fatura")), std::vector<int>{20});
    for (const auto &t : textos(1))
        EXPECT_TRUE(t.texto == QStringLiteral("Fatura") || t.texto.isEmpty()) << t.texto.toStdString();
}

WK_DB_ENGINES(Cabecalho);

} // namespace
} // namespace wk
