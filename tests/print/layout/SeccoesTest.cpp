// The header and the footer of a layout print.
#include "SeccoesTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// It adds nothing to the shared environment: its own name gives the header tests a suite separate
// from the footer's.
class Cabecalho : public SeccoesTestEnv
{
};

TEST_P(Cabecalho, DrawsItsItemsFromTheCurrentRowAndSetsTheStartingMargins)
{
    texto(0, QStringLiteral("Fatura"), 20);
    // The rows below must be built with this ID, because a field reads its value from the column
    // named "ID" plus the item's ID.
    const qint64 id = campo(0, 30);
    texto(1, QStringLiteral("linha"), 0); // another section's item
    Recordset &rs = acesso.rsDocumento();
    rs = numeradas(id, 3);
    rs.moveNext(); // the header prints the row where the set stands
    // Every value differs from what is expected after the print, so each of the six checks below
    // proves a change: the right margin goes from 3 to 7, the bottom one from 5 to 0.
    prt.SetMargens(20, 15, 5, 3, 2, 2);

    acesso.ImprimeCabecalho(prt, cambio);

    const auto t = textos(1);
    // Three items are stored but the one in section 1 must not appear; the assertion stops the
    // test before t[0] and t[1] are read.
    ASSERT_EQ(t.size(), 2u);
    // Fields (tipo 1) before fixed texts (tipo 0): a text lies on top.
    EXPECT_EQ(t[0].texto, QStringLiteral("L2"));
    // A text's line is the bottom of its box measured from the 6.5 mm top margin, which is why it
    // equals the stored y.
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
    // One row is present, so an empty page can only come from the lack of items in section 0.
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
    // The set has the field's column but no row.
    acesso.rsDocumento() = linhas({id}, {});

    acesso.ImprimeCabecalho(prt, cambio);

    EXPECT_EQ(linhasDe(1, QStringLiteral("Fatura")), std::vector<int>{20});
    // Both a field drawn as an empty text and a field not drawn at all pass here.
    for (const auto &t : textos(1))
        EXPECT_TRUE(t.texto == QStringLiteral("Fatura") || t.texto.isEmpty()) << t.texto.toStdString();
}

// A special with `special` 2 shows the page it is drawn on.
TEST_P(Cabecalho, APageNumberSpecialShowsThePageItIsDrawnOn)
{
    // A height of 10 with a step of 5 gives two rows to a page, so the six rows below fill exactly
    // three pages.
    layout({{QStringLiteral("linhainicial"), 100},
            {QStringLiteral("alturalinhas"), 10},
            {QStringLiteral("saltolinhas"), 5}});
    item(0, {{QStringLiteral("tipo"), 5}, {QStringLiteral("special"), 2}, {QStringLiteral("x"), 150},
             {QStringLiteral("y"), 10}});
    const qint64 id = campo(1, 0);
    acesso.rsDocumento() = numeradas(id, 6);

    acesso.ImprimeCabecalho(prt, cambio);
    // The header was called for once only; its items on pages 2 and 3 come from the page breaks
    // made while these lines are drawn.
    acesso.ImprimeLinhasA(prt, cambio);

    ASSERT_EQ(vp.pageCount(), 3);
    for (int pagina = 1; pagina <= 3; ++pagina)
        EXPECT_EQ(linhasDe(pagina, QString::number(pagina)), std::vector<int>{10}) << pagina;
}

WK_DB_ENGINES(Cabecalho);

class Rodape : public SeccoesTestEnv
{
protected:
    // `deslocamento` goes in as the place where lines A ended and comes back as the shift used:
    // 150 stays 150 when the footer follows the lines and becomes 0 when it keeps its stored
    // places.
    void imprime(qint32 &deslocamento) { acesso.ImprimeRodape(prt, cambio, deslocamento); }
};

// Lines A ended at 150; a fixed text stored at y 10.
TEST_P(Rodape, SemQuebraPaginaDecidesWhetherTheFooterFollowsTheLines)
{
    struct Caso
    {
        const char *nome;
        // A QVariant, so that a case can store Null as well as a number.
        QVariant semQuebra;
        int linha;
        qint32 deslocamento; // as left
    };
    const Caso casos[] = {
        {"0 keeps the stored places", 0, 10, 0},
        {"1 moves them by where lines A ended", 1, 160, 150},
        {"Null moves them as well", QVariant(), 160, 150},
        {"any other value moves them", 7, 160, 150},
    };
    // Stored once for all cases, since the loop empties PDocumentos and leaves PCampos alone.
    texto(2, QStringLiteral("Total"), 10);
    acesso.rsRodape() = numeradas(1, 1);
    int pagina = 1;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec(QStringLiteral("DELETE FROM PDocumentos"));
        layout({{QStringLiteral("SemQuebraPagina"), caso.semQuebra}});
        // Each case after the first gets a fresh page, so that linhasDe finds that case's "Total"
        // alone.
        if (pagina > 1)
            prt.PNP();
        // Set again for each case because the call overwrites it.
        qint32 deslocamento = 150;
        imprime(deslocamento);
        EXPECT_EQ(linhasDe(pagina, QStringLiteral("Total")), std::vector<int>{caso.linha});
        EXPECT_EQ(deslocamento, caso.deslocamento);
        ++pagina;
    }

    SCOPED_TRACE("no layout row, then a layout table without the column: stored places");
    exec(QStringLiteral("DELETE FROM PDocumentos"));
    prt.PNP();
    // A missing row is not the same as a row holding Null: the shift ends at 0 here, while the
    // Null case above kept 150.
    qint32 deslocamento = 150;
    imprime(deslocamento);
    // The four cases left `pagina` at 5, which is the page just begun; the last part of the test
    // prints on page 6.
    EXPECT_EQ(linhasDe(pagina, QStringLiteral("Total")), std::vector<int>{10});
    EXPECT_EQ(deslocamento, 0);

    exec(QStringLiteral("DROP TABLE PDocumentos"));
    TableSpec semColuna = PrintTables::pDocumentos();
    semColuna.columns.removeIf([](const ColumnSpec &c) { return c.name == QStringLiteral("SemQuebraPagina"); });
    createTables({semColuna});
    // The row exists this time and holds only its code, so the missing column alone decides the
    // result.
    layout({});
    prt.PNP();
    deslocamento = 150;
    imprime(deslocamento);
    EXPECT_EQ(linhasDe(pagina + 1, QStringLiteral("Total")), std::vector<int>{10});
    EXPECT_EQ(deslocamento, 0);
}

TEST_P(Rodape, ItsFieldsShowTheFirstRowOnTheCurrentPage)
{
    layout({{QStringLiteral("SemQuebraPagina"), 0}});
    const qint64 id = campo(2, 270);
    texto(0, QStringLiteral("Cabeçalho"), 10);
    Recordset &rs = acesso.rsRodape();
    rs = numeradas(id, 3, QStringLiteral("R"));
    // These two moves leave the set past its last row, so R1 can print only if the footer goes
    // back to the first row itself.
    rs.moveLast();
    rs.moveNext();
    prt.PNP();

    qint32 deslocamento = 0;
    imprime(deslocamento);

    EXPECT_TRUE(vp.page(1).items.empty());
    EXPECT_EQ(textos(2).size(), 1u) << "the footer only";
    EXPECT_EQ(linhasDe(2, QStringLiteral("R1")), std::vector<int>{270});
}

TEST_P(Rodape, WithoutItemsNothingIsDrawn)
{
    layout({{QStringLiteral("SemQuebraPagina"), 1}});
    texto(0, QStringLiteral("Cabeçalho"), 10);
    acesso.rsRodape() = numeradas(1, 1);
    qint32 deslocamento = 150;
    imprime(deslocamento);
    EXPECT_TRUE(vp.page(1).items.empty());
    EXPECT_EQ(deslocamento, 150);
}

// The sections in the order a print draws them: the header on every page,
// the footer on the last one only.
TEST_P(Rodape, ADocumentOverThreePagesHasItsFooterOnTheThird)
{
    layout({{QStringLiteral("linhainicial"), 100},
            {QStringLiteral("alturalinhas"), 150},
            {QStringLiteral("saltolinhas"), 5},
            {QStringLiteral("SemQuebraPagina"), 0}});
    texto(0, QStringLiteral("Cabeçalho"), 10);
    const qint64 lin = campo(1, 0);
    texto(2, QStringLiteral("Total"), 270);
    // With 150 of height and a step of 5, a page takes 30 rows: 70 rows make pages of 30, 30 and
    // 10. The last ten end at 100 + 10 * 5 = 150, the value checked in `fim`.
    acesso.rsDocumento() = numeradas(lin, 70);
    acesso.rsRodape() = numeradas(lin, 70);

    acesso.ImprimeCabecalho(prt, cambio);
    qint32 fim = acesso.ImprimeLinhasA(prt, cambio);
    EXPECT_EQ(fim, 150);
    acesso.ImprimeRodape(prt, cambio, fim);

    ASSERT_EQ(vp.pageCount(), 3);
    for (int pagina = 1; pagina <= 3; ++pagina) {
        SCOPED_TRACE(pagina);
        EXPECT_EQ(linhasDe(pagina, QStringLiteral("Cabeçalho")), std::vector<int>{10});
        EXPECT_EQ(linhasDe(pagina, QStringLiteral("Total")), pagina == 3 ? std::vector<int>{270} : std::vector<int>{});
    }
}

// Lines A ended at 150 and SemQuebraPagina is 1: every vertical position
// moves down by 150, sizes and columns stay.
TEST_P(Rodape, DrawingsAndMemosMoveWithTheLines)
{
    layout({{QStringLiteral("SemQuebraPagina"), 1}});
    // For this drawing y2 is a height and must stay 20; for the line stored next, y2 is an end
    // point and must move from 5 to 155 like y1.
    item(2, {{QStringLiteral("tipo"), 2}, {QStringLiteral("drawtype"), 1}, {QStringLiteral("x1"), 10},
             {QStringLiteral("y1"), 5}, {QStringLiteral("x2"), 100}, {QStringLiteral("y2"), 20}});
    item(2, {{QStringLiteral("tipo"), 2}, {QStringLiteral("drawtype"), 2}, {QStringLiteral("x1"), 10},
             {QStringLiteral("y1"), 5}, {QStringLiteral("x2"), 200}, {QStringLiteral("y2"), 5}});
    const qint64 m = campo(2, 10, {{QStringLiteral("obsc"), 1}, {QStringLiteral("nlobs"), 2}});
    acesso.rsRodape() = linhas({m}, {{QStringLiteral("Observações")}});

    qint32 deslocamento = 150;
    imprime(deslocamento);

    const auto d = desenhos(1);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(mm(d[0].rect.top()), 155);
    // A height is converted without mm(), which would also take off the top margin and so suits
    // positions only.
    EXPECT_EQ(std::lround(d[0].rect.height() / 56.7), 20);
    EXPECT_EQ(mm(d[1].shape().line.y1()), 155);
    EXPECT_EQ(mm(d[1].shape().line.y2()), 155);
    const auto t = textos(1);
    ASSERT_EQ(t.size(), 1u);
    // The memo's line is 10 + 150 = 160, and its box begins 4 mm above that.
    EXPECT_EQ(t[0].topo, 156);
}

WK_DB_ENGINES(Rodape);

} // namespace
} // namespace wk
