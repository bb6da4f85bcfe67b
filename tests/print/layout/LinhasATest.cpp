// The lines-A section of a layout print.
#include "SeccoesTestEnv.h"

#include "common/EDiv.h"
#include "platform/ScriptedDialogHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace wk {
namespace {

// The tests set up items, hand the printer a record set whose columns belong to those items, run
// the section and read back the texts and drawings of the page. They share one small area, so the
// positions they expect can be worked out by hand.
class LinhasA : public SeccoesTestEnv
{
protected:
    void SetUp() override
    {
        SeccoesTestEnv::SetUp();
        // A skip or fatal failure in the base class ends just its own SetUp, so it has to be
        // looked for here before the layout is written to a company that may not be open.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Rows stand at 100, 105 and so on up to 245, which makes 30 to a page; 250 is the end of
        // the area and takes none.
        layout({{QStringLiteral("linhainicial"), 100},
                {QStringLiteral("alturalinhas"), 150},
                {QStringLiteral("saltolinhas"), 5}});
    }

    // A memo field (obsc 1) at x 100, 60 mm wide.
    qint64 memo(const QVariantMap &mais)
    {
        QVariantMap c = mais;
        // Set after the copy, so it holds even if the caller passes an obsc of its own, while x
        // keeps the caller's value and falls back to 100.
        c.insert(QStringLiteral("obsc"), 1);
        c.insert(QStringLiteral("x"), c.value(QStringLiteral("x"), 100));
        return campo(1, 0, c);
    }
    // The result is the line where the next row would stand, 115 after three plain rows, or 0 when
    // the section prints nothing.
    qint32 imprime() { return acesso.ImprimeLinhasA(prt, cambio); }
};

TEST_P(LinhasA, RowsFillTheAreaAndGoOnAfterTheHeaderOfANewPage)
{
    struct Caso
    {
        const char *nome;
        int linhas;
        std::vector<int> porPagina;
        qint32 resultado;
    };
    // The 31st row would stand at 250 and moves to a new page, where ten rows end at 100 + 10 * 5
    // = 150. Thirty rows return 250, the end of the area, yet open no further page.
    const Caso casos[] = {
        {"40 rows: 30 and 10", 40, {30, 10}, 150},
        {"30 rows: one page", 30, {30}, 250},
    };
    texto(0, QStringLiteral("Cabeçalho"), 10);
    const qint64 cab = campo(0, 20);
    const qint64 lin = campo(1, 0);
    // Both cases print on the same printer, so the page number runs on: the first takes pages 1
    // and 2, the second page 3.
    int pagina = 1;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        if (pagina > 1)
            prt.PNP();
        QList<QVariantList> valores;
        for (int i = 1; i <= caso.linhas; ++i)
            valores.append({QStringLiteral("H%1").arg(i), QStringLiteral("L%1").arg(i)});
        acesso.rsDocumento() = linhas({cab, lin}, valores);
        // The first page's header is printed by the caller. Those of later pages must come from
        // the section itself, which is what the check for a header on page 2 shows.
        acesso.ImprimeCabecalho(prt, cambio);

        EXPECT_EQ(imprime(), caso.resultado);

        // The first case gives 1 + 2 - 1 = 2 pages and the second 3 + 1 - 1 = 3. One more would
        // mean that a full page had opened an empty one after it.
        ASSERT_EQ(vp.pageCount(), pagina + int(caso.porPagina.size()) - 1);
        int primeira = 1;
        for (int n : caso.porPagina) {
            SCOPED_TRACE(pagina);
            std::vector<int> esperadas;
            QStringList textosEsperados;
            for (int i = 0; i < n; ++i) {
                esperadas.push_back(100 + 5 * i);
                textosEsperados << QStringLiteral("L%1").arg(primeira + i);
            }
            EXPECT_EQ(comecados(pagina, QStringLiteral("L")), textosEsperados);
            std::vector<int> linhasL;
            for (const Texto &t : textos(pagina))
                if (t.texto.startsWith(u'L'))
                    linhasL.push_back(t.linha);
            EXPECT_EQ(linhasL, esperadas);
            // The header, with the values of the page's first row.
            EXPECT_EQ(linhasDe(pagina, QStringLiteral("Cabeçalho")), std::vector<int>{10});
            // On page 2 this is H31: the header is printed after the set has moved to the row that
            // opens the page, not with the last row of the page before.
            EXPECT_EQ(comecados(pagina, QStringLiteral("H")), QStringList{QStringLiteral("H%1").arg(primeira)});
            primeira += n;
            ++pagina;
        }
        EXPECT_TRUE(acesso.rsDocumento().isEOF());
    }
}

TEST_P(LinhasA, NothingWithoutOrdinaryItemsOrRows)
{
    // Null extenso: out of the first item set, whatever the item is.
    const QVariantMap nulo{{QStringLiteral("extenso"), QVariant()}};
    // These four items are a memo, a drawing, a field with a Null extenso and an amount in words.
    // None is an ordinary field, and the section needs one to print anything, even though there
    // are rows.
    const qint64 m = memo(nulo);
    item(1, {{QStringLiteral("tipo"), 2}, {QStringLiteral("drawtype"), 1}, {QStringLiteral("y2"), 5},
             {QStringLiteral("extenso"), QVariant()}});
    campo(1, 0, nulo);
    campo(1, 0, {{QStringLiteral("extenso"), 1}});
    Recordset &rs = acesso.rsDocumento();
    rs = linhas({m}, {{QStringLiteral("Memo")}, {QStringLiteral("Outro")}});
    // The set is put on its second row so that a move back to the start would show, as well as a
    // move forward.
    rs.moveNext();

    EXPECT_EQ(imprime(), 0);
    EXPECT_TRUE(vp.page(1).items.empty());
    EXPECT_EQ(rs.absolutePosition(), 2) << "the set is not moved";

    // Now there is an ordinary field, so the missing rows are the one reason left for printing
    // nothing.
    const qint64 lin = campo(1, 0, {{QStringLiteral("extenso"), 0}});
    rs = linhas({m, lin}, {});
    EXPECT_EQ(imprime(), 0);
    EXPECT_TRUE(vp.page(1).items.empty());
}

// A row at 100, step 5; the second row's field shows where it stands.
TEST_P(LinhasA, MemosPushTheNextRowDown)
{
    struct Caso
    {
        const char *nome;
        QVariant valor;
        int fimDaCaixa; // 0: no box
        int inicioMemo; // LinhaInicialMEMO
        int topo;       // of the box
        int proxima;
    };
    // A box from 100 to 112 extends the row by 112 - 100 + 1 = 13, and the step of 5 brings the
    // next row to 118. One ending at 102 gives 3, less than the step, so 5 is used: 110. The box
    // that starts at 96 still counts from the row's line: 108 gives 9, so 114. A memo without text
    // prints no box but still moves the next row to 106.
    const Caso casos[] = {
        {"box ending at 112", QStringLiteral("Memo da linha"), 112, 0, 100, 118},
        {"box ending at L + 2: the extension stays the step", QStringLiteral("Memo curto"), 102, 0, 100, 110},
        {"box 4 mm above the line", QStringLiteral("Memo acima"), 108, -4, 96, 114},
        {"empty value", QStringLiteral(""), 0, 0, 0, 106},
        {"blank value", QStringLiteral("   "), 0, 0, 0, 106},
        {"Null value", QVariant(), 0, 0, 0, 106},
    };
    int pagina = 1;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The items of the case before would print again on this page, so they go first; the new
        // items then get the ids that the record set is built from.
        exec(QStringLiteral("DELETE FROM PCampos"));
        const qint64 lin = campo(1, 0);
        QVariantMap c{{QStringLiteral("LinhaInicialMEMO"), caso.inicioMemo}};
        // The size of the box is set just where one is expected. The empty values need none, as
        // they must not print whatever the size.
        if (caso.fimDaCaixa)
            c.insert(memoAte(caso.topo, caso.fimDaCaixa));
        const qint64 m = memo(c);
        if (pagina > 1)
            prt.PNP();
        acesso.rsDocumento() = linhas({lin, m}, {{QStringLiteral("A"), caso.valor}, {QStringLiteral("B"), QVariant()}});

        imprime();

        EXPECT_EQ(linhasDe(pagina, QStringLiteral("A")), std::vector<int>{100});
        EXPECT_EQ(linhasDe(pagina, QStringLiteral("B")), std::vector<int>{caso.proxima});
        const auto t = textos(pagina);
        const auto caixa =
            std::find_if(t.begin(), t.end(), [&](const Texto &x) { return x.texto == caso.valor.toString(); });
        if (caso.fimDaCaixa) {
            ASSERT_NE(caixa, t.end());
            EXPECT_EQ(caixa->topo, caso.topo);
            EXPECT_EQ(caixa->linha, caso.fimDaCaixa);
            EXPECT_EQ(caixa->alinhamento, 9);
        } else {
            // The two texts are the fields of the two rows, so even a box with blank text would be
            // counted.
            EXPECT_EQ(t.size(), 2u) << "no box";
        }
        ++pagina;
    }
}

// The item's numbers are not the printer's: align 1 prints as 2 and align 2 as 1, while 3 prints
// nothing.
TEST_P(LinhasA, MemoBoxesTakeTheItemsAlignmentAndMonthMarker)
{
    const qint64 lin = campo(1, 0);
    const qint64 direita = memo({{QStringLiteral("align"), 1}, {QStringLiteral("nlobs"), 2}});
    const qint64 centro = memo({{QStringLiteral("align"), 2}, {QStringLiteral("nlobs"), 2}});
    const qint64 nada = memo({{QStringLiteral("align"), 3}, {QStringLiteral("nlobs"), 2}});
    // The marker and its month number become the month's name and the text after them is dropped,
    // so "[£]5 de 2011" ends as "Maio". The spaces around the centred text are trimmed.
    acesso.rsDocumento() = linhas({lin, direita, centro, nada},
                                  {{QStringLiteral("A"), QStringLiteral("Lisboa, [£]5 de 2011"),
                                    QStringLiteral("  Centrado  "), QStringLiteral("Nada")}});

    imprime();

    // Keyed by text, so a box printed for the item with align 3 would add an entry and fail the
    // comparison.
    std::map<QString, int> alinhamentos;
    for (const Texto &t : textos(1))
        if (t.texto != QStringLiteral("A"))
            alinhamentos[t.texto] = t.alinhamento;
    EXPECT_EQ(alinhamentos, (std::map<QString, int>{
                                {QStringLiteral("Lisboa, Maio"), 2},
                                {QStringLiteral("Centrado"), 1},
                            }));
}

// Drawings of the section, placed on the row (L 100, step 5) and stretched
// around its memos.
TEST_P(LinhasA, DrawingsFollowTheRowAndItsMemos)
{
    struct Caso
    {
        const char *nome;
        int fimDoMemo; // 0: no memo on the row
        QVariantMap desenho;
        PrintItem::Kind tipo;
        QRectF esperado; // mm: x, y, width, height (a line: its two ends)
    };
    const QVariantMap caixa{{QStringLiteral("drawtype"), 1}, {QStringLiteral("x1"), 10}, {QStringLiteral("y1"), 0},
                            {QStringLiteral("x2"), 50}, {QStringLiteral("y2"), 7}};
    const QVariantMap linha{{QStringLiteral("drawtype"), 2}, {QStringLiteral("x1"), 10}, {QStringLiteral("y1"), 1},
                            {QStringLiteral("x2"), 150}, {QStringLiteral("y2"), 1}};
    // The y1 of 40 must have no effect: the centre goes on the row's line, so a radius of 3 gives
    // a top of 97 and a size of 6.
    const QVariantMap circulo{{QStringLiteral("drawtype"), 0}, {QStringLiteral("x1"), 30}, {QStringLiteral("y1"), 40},
                              {QStringLiteral("raio"), 3}};
    // Without a memo the box ignores its y2 of 7 and is 5 + 1 = 6 high. After a memo it is y2 plus
    // the extension, plus the step if the memo went beyond it: 7 + 13 + 5 = 25, or 7 + 5 = 12. The
    // line moves down by the extension too: 100 + 13 + 1 = 114.
    const Caso casos[] = {
        {"box without a memo: from L - s, s + 1 high", 0, caixa, PrintItem::Kind::Rectangle, {10, 95, 50, 6}},
        {"box after a memo of extension 13: y2 + 18 high", 112, caixa, PrintItem::Kind::Rectangle, {10, 95, 50, 25}},
        {"box after a memo that kept the step: y2 + 5 high", 102, caixa, PrintItem::Kind::Rectangle, {10, 95, 50, 12}},
        {"line without a memo: at L + 1", 0, linha, PrintItem::Kind::Line, {10, 101, 150, 101}},
        {"line after a memo of extension 13: at L + 14", 112, linha, PrintItem::Kind::Line, {10, 114, 150, 114}},
        {"circle on the row's line", 112, circulo, PrintItem::Kind::Ellipse, {27, 97, 6, 6}},
    };
    int pagina = 1;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        exec(QStringLiteral("DELETE FROM PCampos"));
        const qint64 lin = campo(1, 0);
        QVariantMap d = caso.desenho;
        d.insert(QStringLiteral("tipo"), 2);
        d.insert(QStringLiteral("width"), 3);
        item(1, d);
        // Without a memo the id stays 0, which belongs to no item, so the second value of the row
        // is simply not printed.
        qint64 m = 0;
        if (caso.fimDoMemo)
            m = memo(memoAte(100, caso.fimDoMemo));
        if (pagina > 1)
            prt.PNP();
        acesso.rsDocumento() = linhas({lin, m}, {{QStringLiteral("A"), QStringLiteral("Memo")}});

        imprime();

        const auto d2 = desenhos(pagina);
        ASSERT_EQ(d2.size(), 1u);
        EXPECT_EQ(d2[0].kind, caso.tipo);
        // The page is measured in units of 56.7 to the millimetre, and the item's width of 3 comes
        // out as a pen of 0.3 mm.
        EXPECT_NEAR(d2[0].shape().penWidth / 56.7, 0.3, 0.001);
        // For a line the expected rectangle holds two points, so its width and height are compared
        // with the second end and not with a size.
        if (caso.tipo == PrintItem::Kind::Line) {
            EXPECT_EQ(mm(d2[0].shape().line.x1()), caso.esperado.x());
            EXPECT_EQ(mm(d2[0].shape().line.y1()), caso.esperado.y());
            EXPECT_EQ(mm(d2[0].shape().line.x2()), caso.esperado.width());
            EXPECT_EQ(mm(d2[0].shape().line.y2()), caso.esperado.height());
        } else {
            EXPECT_EQ(mm(d2[0].rect.left()), caso.esperado.x());
            EXPECT_EQ(mm(d2[0].rect.top()), caso.esperado.y());
            EXPECT_EQ(std::lround(d2[0].rect.width() / 56.7), caso.esperado.width());
            EXPECT_EQ(std::lround(d2[0].rect.height() / 56.7), caso.esperado.height());
        }
        EXPECT_EQ(d2[0].shape().brushStyle, 1) << "no fill";
        ++pagina;
    }
}

TEST_P(LinhasA, AFilledDrawingAndTheFillPutBack)
{
    // The drawing needs this ordinary field beside it, because without one the section prints
    // nothing. Its text is not checked, so its id is not kept.
    campo(1, 0);
    item(1, {{QStringLiteral("tipo"), 2}, {QStringLiteral("drawtype"), 1}, {QStringLiteral("x2"), 20},
             {QStringLiteral("y2"), 4}, {QStringLiteral("ColorDesenho"), QStringLiteral("255")}});
    acesso.rsDocumento() = numeradas(99, 1);

    imprime();

    const auto d = desenhos(1);
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].shape().brushStyle, 0);
    EXPECT_EQ(d[0].shape().brushColor, 255u);
    // The fill belongs to the printer and not to the drawing, so the section must put back no fill
    // and white; otherwise the colour would carry over to whatever is drawn next.
    EXPECT_EQ(vp.brushStyle(), 1);
    EXPECT_EQ(vp.brushColor(), 16777215u);
}

TEST_P(LinhasA, AmountInWordsIsAMemoOfTheWords)
{
    const qint64 lin = campo(1, 0);
    // The amount comes from the record set as for a field, but prints as words in a box of two
    // lines, 150 mm wide, which starts on the row's line.
    const qint64 ext = campo(1, 0, {{QStringLiteral("extenso"), 1}, {QStringLiteral("x"), 100},
                                    {QStringLiteral("nlobs"), 2}, {QStringLiteral("comprimento"), 150}});
    acesso.rsDocumento() = linhas({lin, ext}, {{QStringLiteral("A"), QStringLiteral("1250")}});

    imprime();

    const QString palavras = QStringLiteral("Mil Duzentos e Cinquenta Euros");
    const auto t = textos(1);
    const auto caixa = std::find_if(t.begin(), t.end(), [&](const Texto &x) { return x.texto == palavras; });
    ASSERT_NE(caixa, t.end()) << comecados(1, QString()).join(u'|').toStdString();
    EXPECT_EQ(caixa->topo, 100);
    EXPECT_TRUE(comecados(1, QStringLiteral("1250")).isEmpty()) << "not printed as a field";
}

TEST_P(LinhasA, AnObscOtherThanOneOrZeroIsAskedAboutOnceAndPrintsAsAField)
{
    const qint64 id = campo(1, 0, {{QStringLiteral("obsc"), 2}});
    acesso.rsDocumento() = numeradas(id, 3);
    // The host must exist before the section runs, so that the message finds its scripted answer.
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Esta Função só deve ser utilizada com valores de 1 e 0"),
                          MessageAnswer::Ok);

    // Three rows at 100, 105 and 110 end at 115. The item moves the rows by the plain step, with
    // no extension as a memo would give.
    EXPECT_EQ(imprime(), 115);

    // With three rows on the page, a question asked per row would show three messages here.
    EXPECT_EQ(dialogs.shown().size(), 1);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    EXPECT_EQ(comecados(1, QStringLiteral("L")),
              (QStringList{QStringLiteral("L1"), QStringLiteral("L2"), QStringLiteral("L3")}));
}

// Runs the section's tests on the engines, since the items and rows come from a database.
WK_DB_ENGINES(LinhasA);

} // namespace
} // namespace wk
