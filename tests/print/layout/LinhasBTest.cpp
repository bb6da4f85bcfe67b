// The lines-B section of a layout print.
#include "SeccoesTestEnv.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace wk {
namespace {

class LinhasB : public SeccoesTestEnv
{
protected:
    // Rewrites the layout row with the area's first line, its height and the step between rows. A
    // test may call it once per case: with 200, 50 and 5 the rows stand at 200, 205 and so on up
    // to 245.
    void area(int primeira, int altura, int salto)
    {
        // Without this delete the layout of the case before would stay beside the new one.
        exec(QStringLiteral("DELETE FROM PDocumentos"));
        layout({{QStringLiteral("linhainicial2"), primeira},
                {QStringLiteral("alturalinhas2"), altura},
                {QStringLiteral("saltolinhas2"), salto}});
    }
    // The lines of a page's texts beginning with "B", and those texts.
    std::vector<int> linhasB(int pagina) const
    {
        // Keeps the order in which the page's texts come, so a comparison also checks the sequence
        // of the rows.
        std::vector<int> r;
        for (const Texto &t : textos(pagina))
            if (t.texto.startsWith(u'B'))
                r.push_back(t.linha);
        return r;
    }
    void imprime() { acesso.ImprimeLinhasB(prt, cambio); }
};

// The section goes on from the page lines A ended on (here the second); a
// new page carries the header with the first row of the main query.
TEST_P(LinhasB, RowsFillTheAreaAndGoOnAfterTheHeaderOfANewPage)
{
    // The entries of porPagina add up to linhas, and their count is the number of pages the case
    // fills.
    struct Caso
    {
        const char *nome;
        int linhas;
        int altura;
        bool documentoNoFim; // lines A walked the main query past its end
        std::vector<int> porPagina;
    };
    // A height of 50 at step 5 holds ten rows (200 to 245), so 25 rows fall as 10, 10, 5 and 12
    // rows as 10, 2. In the last case the single row uses the whole height of 5, and no empty page
    // may follow it.
    const Caso casos[] = {
        {"200/50/5, 25 rows after lines A: 10, 10, 5", 25, 50, true, {10, 10, 5}},
        {"without lines A the main query stays on its first row", 12, 50, false, {10, 2}},
        {"one row reaching the end of the area: no new page", 1, 5, true, {1}},
    };
    texto(0, QStringLiteral("Cabeçalho"), 10);
    const qint64 cab = campo(0, 20);
    const qint64 lin = campo(3, 0);
    // Stands in for the page lines A would have ended on, so the section has to start on page 2
    // and not on page 1.
    prt.PNP();
    int pagina = 2;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        area(200, caso.altura, 5);
        // The cases share one printer, and pagina runs on through them: pages 2 to 4, then 5 and
        // 6, then 7. The first case already has its page from the call above.
        if (pagina > 2)
            prt.PNP();
        const int inicio = pagina;
        Recordset &doc = acesso.rsDocumento();
        doc = linhas({cab}, {{QStringLiteral("H1")}, {QStringLiteral("H2")}, {QStringLiteral("H3")}});
        // Leaves the main query past its end. The header can then show H1 only if the section goes
        // back to the first row for it, and the check at the end of the case wants the query past
        // its end again.
        if (caso.documentoNoFim) {
            doc.moveLast();
            doc.moveNext();
        }
        acesso.rsLinhasB() = numeradas(lin, caso.linhas, QStringLiteral("B"));

        imprime();

        // For the first case this is 2 + 3 - 1 = 4.
        ASSERT_EQ(vp.pageCount(), inicio + int(caso.porPagina.size()) - 1);
        int primeira = 1;
        for (int n : caso.porPagina) {
            SCOPED_TRACE(pagina);
            std::vector<int> esperadas;
            QStringList textosEsperados;
            for (int i = 0; i < n; ++i) {
                esperadas.push_back(200 + 5 * i);
                textosEsperados << QStringLiteral("B%1").arg(primeira + i);
            }
            EXPECT_EQ(comecados(pagina, QStringLiteral("B")), textosEsperados);
            EXPECT_EQ(linhasB(pagina), esperadas);
            // The page the section starts on gets no header from it; only the pages it opens
            // itself do.
            if (pagina == inicio) {
                EXPECT_TRUE(comecados(pagina, QStringLiteral("H")).isEmpty());
            } else {
                EXPECT_EQ(linhasDe(pagina, QStringLiteral("Cabeçalho")), std::vector<int>{10});
                EXPECT_EQ(comecados(pagina, QStringLiteral("H")), QStringList{QStringLiteral("H1")});
            }
            // The row numbers go on over the page break: the second page of the first case begins
            // with B11 and the third with B21.
            primeira += n;
            ++pagina;
        }
        EXPECT_TRUE(acesso.rsLinhasB().isEOF());
        if (caso.documentoNoFim)
            EXPECT_TRUE(doc.isEOF()) << "left past its end again";
        else
            EXPECT_EQ(doc.absolutePosition(), 1);
    }
}

// A row at 100, step 5; the second row's field shows where it stands. Only
// the first memo item (by tipo, x, y, ID) prints, justified, and no memo
// field prints on the line.
TEST_P(LinhasB, TheFirstMemoPushesTheNextRowDown)
{
    struct Caso
    {
        const char *nome;
        QVariant valor;
        int fimDaCaixa; // 0: no box
        int proxima;
    };
    // A box ending at 112 puts the next row at 112 + 5 = 117. With an empty or Null value no box
    // is drawn, and the next row is expected at 106.
    const Caso casos[] = {
        {"box at 100 ending at 112", QStringLiteral("Memo da linha"), 112, 117},
        {"empty value", QStringLiteral(""), 0, 106},
        {"Null value", QVariant(), 0, 106},
    };
    area(100, 150, 5);
    int pagina = 1;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The items of the case before would otherwise still belong to the section.
        exec(QStringLiteral("DELETE FROM PCampos"));
        const qint64 lin = campo(3, 0);
        QVariantMap c{{QStringLiteral("obsc"), 1}, {QStringLiteral("x"), 100}, {QStringLiteral("align"), 1}};
        if (caso.fimDaCaixa)
            c.insert(memoAte(100, caso.fimDaCaixa));
        const qint64 m = campo(3, 0, c);
        // The second memo differs from the first only in x, 150 against 100, so x decides which of
        // them is the first.
        c.insert(QStringLiteral("x"), 150);
        const qint64 outro = campo(3, 0, c);
        if (pagina > 1)
            prt.PNP();
        acesso.rsLinhasB() = linhas({lin, m, outro}, {{QStringLiteral("A"), caso.valor, QStringLiteral("Outro")},
                                                      {QStringLiteral("B"), QVariant(), QVariant()}});

        imprime();

        EXPECT_EQ(linhasDe(pagina, QStringLiteral("A")), std::vector<int>{100});
        EXPECT_EQ(linhasDe(pagina, QStringLiteral("B")), std::vector<int>{caso.proxima});
        EXPECT_TRUE(comecados(pagina, QStringLiteral("Outro")).isEmpty());
        const auto t = textos(pagina);
        if (caso.fimDaCaixa) {
            // The two row fields and the box; a third field text would mean that the second memo
            // had printed too.
            ASSERT_EQ(t.size(), 3u);
            const auto caixa =
                std::find_if(t.begin(), t.end(), [&](const Texto &x) { return x.texto == caso.valor.toString(); });
            ASSERT_NE(caixa, t.end());
            EXPECT_EQ(caixa->topo, 100);
            EXPECT_EQ(caixa->linha, 112);
            EXPECT_EQ(caixa->alinhamento, 9);
        } else {
            EXPECT_EQ(t.size(), 2u) << "no box";
        }
        ++pagina;
    }
}

TEST_P(LinhasB, WithoutEnabledItemsNothingIsDrawn)
{
    area(100, 150, 5);
    texto(0, QStringLiteral("Cabeçalho"), 10);
    const qint64 id = campo(3, 0, {{QStringLiteral("enabled"), 0}});
    Recordset &rs = acesso.rsLinhasB();
    rs = numeradas(id, 40, QStringLiteral("B"));
    // Starts on the second row, so that a section going back to the first row or reading to the
    // end would show in the position checked below.
    rs.moveNext();

    imprime();

    EXPECT_EQ(vp.pageCount(), 1);
    EXPECT_TRUE(vp.page(1).items.empty());
    EXPECT_EQ(rs.absolutePosition(), 2) << "the set is not moved";
}

WK_DB_ENGINES(LinhasB);

} // namespace
} // namespace wk
