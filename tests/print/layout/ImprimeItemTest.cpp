// Drawing one layout item: texts, fields and their formats, memos, amounts
// in words, drawings, specials, bar codes and the sections' placing.
#include "ImprimeItemTeste.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "print/PrintPageRenderer.h"
#include "support/ExternalTools.h"

#include <QDate>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <optional>

namespace wk {
namespace {

using test::campo;
using test::DocumentoItens;
using test::item;
using test::mmMargem;
using test::valores;
using Seccao = PrintDoc_2004::Seccao;
using Kind = PrintItem::Kind;

// Millimetres where positions are compared, but twips where pen widths are.
constexpr double kTol = 0.01;

// Session number separators as start-up leaves them; the national currency
// and the euro for the amounts in words.
class ImprimeItem : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The session is shared by the whole process. It is reset before the two currency codes
        // are set, as a reset afterwards would drop them, and again in TearDown so that later
        // tests do not see them.
        Session::reset();
        Session::instance().strCambioDefeito = QStringLiteral("1");
        Session::instance().strCambioEuro = QStringLiteral("2");
    }
    void TearDown() override { Session::reset(); }
};

TEST_F(ImprimeItem, FieldTextsAreTrimmedGetTheirMonthAndDayFirstDates)
{
    struct Row
    {
        const char *name;
        QVariant valor;
        QString impresso;
    };
    // A date is turned round only when the whole text is a valid one, so 2011-02-30 and a date
    // followed by words stay as they are. The month marker takes the number right after it and
    // swallows the rest: "[£]5 de 2011" becomes "Maio". With no number it counts as month 0. The
    // double 1e21 has to print without an exponent.
    const Row rows[] = {
        {"year-first date", QStringLiteral("2011-05-16"), QStringLiteral("16-05-2011")},
        {"year-first date and time", QStringLiteral("2011-05-16 10:30:00"), QStringLiteral("16-05-2011")},
        {"a date-time value", QDateTime(QDate(2011, 5, 16), QTime(10, 30)), QStringLiteral("16-05-2011")},
        {"day-first with dashes", QStringLiteral("16-05-2011"), QStringLiteral("16-05-2011")},
        {"day-first with slashes", QStringLiteral("16/05/2011"), QStringLiteral("16/05/2011")},
        {"no such day", QStringLiteral("2011-02-30"), QStringLiteral("2011-02-30")},
        {"a date and words", QStringLiteral("2011-05-16 e mais"), QStringLiteral("2011-05-16 e mais")},
        {"month marker", QStringLiteral("Lisboa, [£]5 de 2011"), QStringLiteral("Lisboa, Maio")},
        {"month 12", QStringLiteral("[£]12"), QStringLiteral("Dezembro")},
        {"month 13", QStringLiteral("[£]13"), QStringLiteral("13 - Não Defenido")},
        {"marker alone", QStringLiteral("Data [£]"), QStringLiteral("Data 0 - Não Defenido")},
        {"blanks around", QStringLiteral("  Nome do Navio  "), QStringLiteral("Nome do Navio")},
        {"Null", QVariant(QMetaType::fromType<QString>()), QString()},
        {"an amount", QVariant::fromValue(Money::fromRaw(12345000)), QStringLiteral("1234.5")},
        {"a double", 1e21, QStringLiteral("1000000000000000000000")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DocumentoItens d;
        const ItemLayout i = campo();
        d.imprime(i, valores(i, row.valor));
        // The list must hold exactly one entry. Null therefore still prints one text, an empty
        // one, which differs from printing nothing.
        EXPECT_EQ(d.textos(), QStringList{row.impresso});
    }
}

TEST_F(ImprimeItem, FixedTextsPrintAsStored)
{
    DocumentoItens d;
    ItemLayout i = item(0);
    // The text holds whatever a field would have changed: outer blanks, a month marker and a
    // year-first date. Separators are set and a value is supplied as well, yet the stored text
    // must come out untouched.
    i.fieldid = QStringLiteral(" [£]5 2011-05-16 0 ");
    i.sepmil = QStringLiteral(".");
    i.sepdec = QStringLiteral(",");
    d.imprime(i, valores(i, QStringLiteral("outro")));
    EXPECT_EQ(d.textos(), QStringList{i.fieldid});
}

TEST_F(ImprimeItem, NumbersAreFormattedAndZerosLeftOut)
{
    struct Row
    {
        const char *name;
        QString valor;
        QString sepmil, sepdec;
        int decimais;
        int zero; // NaoImpSeValorIgualZero
        std::optional<QString> impresso;
    };
    const QString p = QStringLiteral(".");
    const QString v = QStringLiteral(",");
    // Formatting needs both separators: with a blank or empty one the value prints as it came.
    // Without decimals 1234.5 is rounded up to 1.235 and keeps the decimal mark. Six decimals is a
    // case of its own, with a point, no grouping and the item's separators ignored. The zero flag
    // looks at the value, so "0.00" is left out and 0.5 is printed.
    const Row rows[] = {
        {"grouped, 2 decimals", QStringLiteral("1234.5"), p, v, 2, 0, QStringLiteral("1.234,50")},
        {"no thousands separator", QStringLiteral("1234.5"), QStringLiteral(" "), v, 2, 0, QStringLiteral("1234.5")},
        {"no decimal separator", QStringLiteral("1234.5"), p, QString(), 2, 0, QStringLiteral("1234.5")},
        // (FDNum ends a number without decimals with its mark.)
        {"no decimals", QStringLiteral("1234.5"), p, v, 0, 0, QStringLiteral("1.235,")},
        {"read grouped", QStringLiteral("1,234.5"), p, v, 2, 0, QStringLiteral("1.234,50")},
        {"negative", QStringLiteral("-1234.5"), p, v, 2, 0, QStringLiteral("-1.234,50")},
        {"zero left out", QStringLiteral("0"), p, v, 2, 1, std::nullopt},
        {"zero kept without the flag", QStringLiteral("0"), p, v, 2, 0, QStringLiteral("0,00")},
        {"half printed", QStringLiteral("0.5"), p, v, 2, 1, QStringLiteral("0,50")},
        {"a name after a zero", QStringLiteral("Nome"), p, v, 2, 1, QStringLiteral("Nome")},
        {"zero unformatted left out", QStringLiteral("0.00"), QString(), QString(), 2, 1, std::nullopt},
        {"six decimals, own separators", QStringLiteral("1234.5"), p, v, 6, 0, QStringLiteral("1234.500000")},
        {"six decimals, zero left out", QStringLiteral("0"), p, v, 6, 1, std::nullopt},
        {"beyond the amounts: as it came", QStringLiteral("1e300"), p, v, 2, 0, QStringLiteral("1e300")},
    };
    // One document: a row's zero flag never carries over to the next.
    DocumentoItens d;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ItemLayout i = campo();
        i.sepmil = row.sepmil;
        i.sepdec = row.sepdec;
        i.decimais = row.decimais;
        i.NaoImpSeValorIgualZero = row.zero;
        // The document keeps the texts of the earlier rows, so the list is taken before drawing
        // and only what comes after its length belongs to this row. A row without an expected text
        // must add no entry at all, not an empty one.
        const QStringList antes = d.textos();
        d.imprime(i, valores(i, row.valor));
        const QStringList novos = d.textos().mid(antes.size());
        EXPECT_EQ(novos, row.impresso ? QStringList{*row.impresso} : QStringList());
    }
}

TEST_F(ImprimeItem, TextsArePlacedByAlignInTheItemsFont)
{
    struct Row
    {
        const char *name;
        int align;
        // A value of -1 marks an edge that is not checked, because it depends on how wide the text
        // turns out in the font.
        double esquerda, direita; // mm from the margin
    };
    // With x at 100 and comprimento at 40, the right-aligned text ends at 100 - 1 = 99. The
    // centred one gets a box from 100 - 40 = 60 to 100, so both of its edges are known.
    const Row rows[] = {
        {"left from x", 0, 100, -1},
        {"right, 1 mm left of x", 1, -1, 99},
        {"centred between x - comprimento and x", 2, 60, 100},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DocumentoItens d;
        ItemLayout i = campo();
        i.align = row.align;
        i.x = 100;
        i.y = 30;
        i.comprimento = 40;
        i.fname = QStringLiteral("Times New Roman");
        i.fsize = 12;
        i.fbold = true;
        i.fcolor = 255;
        d.imprime(i, valores(i, QStringLiteral("Texto")));
        const auto textos = d.itens(Kind::Text);
        ASSERT_EQ(textos.size(), 1u);
        const PrintItem &t = textos.front();
        EXPECT_EQ(t.text, QStringLiteral("Texto"));
        // The item's y is the lower edge of the text, so a text grows upwards from its line.
        EXPECT_NEAR(mmMargem(t.rect.bottom()), 30, kTol);
        if (row.esquerda >= 0) {
            EXPECT_NEAR(mmMargem(t.rect.left()), row.esquerda, kTol);
        }
        if (row.direita >= 0) {
            EXPECT_NEAR(mmMargem(t.rect.right()), row.direita, kTol);
        }
        EXPECT_EQ(t.font.name, QStringLiteral("Times New Roman"));
        EXPECT_EQ(t.font.size, 12);
        EXPECT_TRUE(t.font.bold);
        EXPECT_FALSE(t.font.italic);
        EXPECT_EQ(t.color, 255u);
    }
}

TEST_F(ImprimeItem, OtherAlignsPrintNothingAndLongTextsAreCut)
{
    DocumentoItens d;
    ItemLayout i = campo();
    // Align 3 is none of the three known placings, and such a field is dropped instead of falling
    // back to the left. The same item is then used again with align 0, which shows that only the
    // align kept it from printing.
    i.align = 3;
    d.imprime(i, valores(i, QStringLiteral("Texto")));
    EXPECT_TRUE(d.itens().empty());

    i.align = 0;
    i.comprimento = 10;
    d.imprime(i, valores(i, QStringLiteral("Um texto muito mais largo do que dez milímetros")));
    const QStringList textos = d.textos();
    ASSERT_EQ(textos.size(), 1);
    // The shortened text ends in three dots, and those dots count towards the 10 mm: the width
    // check covers the text together with them.
    EXPECT_TRUE(textos.front().endsWith(QStringLiteral("..."))) << textos.front().toStdString();
    EXPECT_LE(d.prt.WidthOfString(textos.front()), 10.0);
}

TEST_F(ImprimeItem, DrawingsTakeTheirGeometryPenAndFill)
{
    struct Row
    {
        const char *name;
        int drawtype;
        QString cor;
        Kind kind;
        // The expected rectangle depends on the kind of drawing. For a box x2 and y2 are width and
        // height, so 50 by 30. For a line they are the end point, so 50 - 10 = 40 by 30 - 20 = 10.
        // For a circle x1 and y1 are the centre, so it starts at 10 - 7 = 3 and 20 - 7 = 13 and is
        // 14 across.
        QRectF mm; // left, top, width, height from the margin
        int brushStyle;
        quint32 brushColor;
    };
    // Brush style 0 fills and 1 leaves the inside open. A missing colour or one that is no number
    // is treated as white, 16777215, and white means outline only. Blanks around the number do not
    // matter.
    const Row rows[] = {
        {"box filled red", 1, QStringLiteral("255"), Kind::Rectangle, QRectF(10, 20, 50, 30), 0, 255},
        {"box white: outline", 1, QStringLiteral(" 16777215 "), Kind::Rectangle, QRectF(10, 20, 50, 30), 1,
         16777215},
        {"box without colour", 1, QString(), Kind::Rectangle, QRectF(10, 20, 50, 30), 1, 16777215},
        {"box, colour no number", 1, QStringLiteral("vermelho"), Kind::Rectangle, QRectF(10, 20, 50, 30), 1,
         16777215},
        {"line", 2, QString(), Kind::Line, QRectF(10, 20, 40, 10), 1, 16777215},
        {"circle, radius 7", 0, QStringLiteral("65280"), Kind::Ellipse, QRectF(3, 13, 14, 14), 0, 65280},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DocumentoItens d;
        ItemLayout i = item(2);
        i.drawtype = row.drawtype;
        i.x1 = 10;
        i.y1 = 20;
        i.x2 = 50;
        i.y2 = 30;
        i.raio = 7;
        i.width = 5;
        i.ColorDesenho = row.cor;
        d.imprime(i);
        ASSERT_EQ(d.itens().size(), 1u);
        const PrintItem &s = d.itens().front();
        EXPECT_EQ(s.kind, row.kind);
        EXPECT_NEAR(mmMargem(s.rect.left()), row.mm.left(), kTol);
        EXPECT_NEAR(mmMargem(s.rect.top()), row.mm.top(), kTol);
        EXPECT_NEAR(s.rect.width() / 56.7, row.mm.width(), kTol);
        EXPECT_NEAR(s.rect.height() / 56.7, row.mm.height(), kTol);
        // A rectangle cannot tell in which direction a line runs, so both end points are compared
        // as well.
        if (row.kind == Kind::Line) {
            EXPECT_NEAR(mmMargem(s.shape().line.x1()), 10, kTol);
            EXPECT_NEAR(mmMargem(s.shape().line.y1()), 20, kTol);
            EXPECT_NEAR(mmMargem(s.shape().line.x2()), 50, kTol);
            EXPECT_NEAR(mmMargem(s.shape().line.y2()), 30, kTol);
        }
        // The stored width counts tenths of a millimetre: 5 gives 0.5 mm, or 28.35 twips.
        EXPECT_NEAR(s.shape().penWidth, 0.5 * 56.7, kTol);
        EXPECT_EQ(s.shape().brushStyle, row.brushStyle);
        EXPECT_EQ(s.shape().brushColor, row.brushColor);
        // No fill outlives the drawing.
        EXPECT_EQ(d.controlo.brushStyle(), 1);
        EXPECT_EQ(d.controlo.brushColor(), 16777215u);
    }

    DocumentoItens d;
    ItemLayout outro = item(2);
    // Drawing types other than 0, 1 and 2 are tried here with 3, which must leave no item.
    outro.drawtype = 3;
    d.imprime(outro);
    EXPECT_TRUE(d.itens().empty());
}

TEST_F(ImprimeItem, ATextAfterAFilledBoxLiesOnTop)
{
    DocumentoItens d;
    ItemLayout caixa = item(2);
    caixa.drawtype = 1;
    caixa.x1 = 10;
    caixa.y1 = 20;
    caixa.x2 = 50;
    caixa.y2 = 30;
    caixa.ColorDesenho = QStringLiteral("255");
    ItemLayout texto = item(0, 2);
    texto.fieldid = QStringLiteral("Sobre a caixa");
    d.imprime(caixa);
    d.imprime(texto);
    // Items are kept in the order they were drawn, and a later one covers an earlier one. Drawing
    // the box after the text would hide it under the fill.
    ASSERT_EQ(d.itens().size(), 2u);
    EXPECT_EQ(d.itens().at(0).kind, Kind::Rectangle);
    EXPECT_EQ(d.itens().at(1).text, QStringLiteral("Sobre a caixa"));
}

TEST_F(ImprimeItem, MemosFillTheirBoxFromFourMillimetresAboveTheLine)
{
    DocumentoItens d;
    ItemLayout i = campo();
    // With obsc set, the field becomes a box: it starts 4 mm above y, at 50 - 4 = 46, and gets 4
    // mm for each of the nlobs lines, so three lines end at 46 + 12 = 58. Its left edge is x and
    // its width is comprimento.
    i.obsc = 1;
    i.x = 15;
    i.y = 50;
    i.nlobs = 3;
    i.comprimento = 80;
    i.align = 3; // a memo ignores align
    // The date stands at the end of a longer text and must stay year first.
    d.imprime(i, valores(i, QStringLiteral("Observações do documento: 2011-05-16")));
    const auto textos = d.itens(Kind::Text);
    ASSERT_EQ(textos.size(), 1u);
    const PrintItem &t = textos.front();
    EXPECT_EQ(t.text, QStringLiteral("Observações do documento: 2011-05-16"));
    EXPECT_NEAR(mmMargem(t.rect.top()), 46, kTol);
    EXPECT_NEAR(mmMargem(t.rect.bottom()), 58, kTol);
    EXPECT_NEAR(mmMargem(t.rect.left()), 15, kTol);
    EXPECT_NEAR(t.rect.width() / 56.7, 80, kTol);
    EXPECT_EQ(t.align, PrintControl::JustTop);

    // A blank memo draws nothing.
    d.imprime(i, valores(i, QStringLiteral("   ")));
    d.imprime(i, valores(i, QVariant(QMetaType::fromType<QString>())));
    EXPECT_EQ(d.itens(Kind::Text).size(), 1u);
}

TEST_F(ImprimeItem, AmountsInWordsGoIntoAMemoBox)
{
    struct Row
    {
        const char *name;
        QString valor;
        std::optional<QString> palavras;
    };
    // Zero still has words, while a negative amount prints nothing at all. A value that is no
    // number falls back to the ordinary field, where the align set below applies again.
    const Row rows[] = {
        {"an amount", QStringLiteral("1234.5"), EDiv::Extenso(Money::fromRaw(12345000))},
        {"zero", QStringLiteral("0"), EDiv::Extenso(Money())},
        {"negative: nothing", QStringLiteral("-5"), std::nullopt},
        {"no number: as a field", QStringLiteral("Nome"), QStringLiteral("Nome")},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DocumentoItens d;
        ItemLayout i = campo();
        i.extenso = 1;
        i.y = 50;
        i.nlobs = 4;
        i.comprimento = 120;
        i.align = 1;
        i.sepmil = QStringLiteral(".");
        i.sepdec = QStringLiteral(",");
        i.decimais = 2;
        d.imprime(i, valores(i, row.valor));
        const auto textos = d.itens(Kind::Text);
        if (!row.palavras) {
            EXPECT_TRUE(textos.empty());
            continue;
        }
        ASSERT_EQ(textos.size(), 1u);
        EXPECT_EQ(textos.front().text, *row.palavras) << textos.front().text.toStdString();
    }
    // The rows compare with the function's own result, so one amount is spelled out here. The half
    // in 1234.5 becomes fifty centavos, and the currency name comes from the session's default
    // code.
    EXPECT_EQ(EDiv::Extenso(Money::fromRaw(12345000)),
              QStringLiteral("Mil Duzentos e Trinta e Quatro Escudos e Cinquenta Centavos"));

    DocumentoItens d;
    ItemLayout i = campo();
    i.extenso = 1;
    i.y = 50;
    // The words use the memo's box: from 50 - 4 = 46, two lines of 4 mm reach down to 54.
    i.nlobs = 2;
    d.imprime(i, valores(i, QStringLiteral("25")));
    const auto textos = d.itens(Kind::Text);
    ASSERT_EQ(textos.size(), 1u);
    EXPECT_NEAR(mmMargem(textos.front().rect.top()), 46, kTol);
    EXPECT_NEAR(mmMargem(textos.front().rect.bottom()), 54, kTol);
    EXPECT_EQ(textos.front().align, PrintControl::JustTop);
}

TEST_F(ImprimeItem, SpecialsAndOtherKinds)
{
    struct Row
    {
        const char *name;
        int tipo;
        int special;
        QString padrao; // the text printed, as a pattern; none: nothing printed
        bool imprime;
    };
    // The patterns are needed for the time, which cannot be known beforehand. The date is escaped
    // so that it is matched literally. "^$" asks for one empty text, unlike the last two rows,
    // where no item may appear.
    const Row rows[] = {
        {"today", 5, 0, QRegularExpression::escape(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))),
         true},
        {"the time", 5, 1, QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"), true},
        {"the page", 5, 2, QStringLiteral("^2$"), true},
        {"kind -1 draws as 5", -1, 2, QStringLiteral("^2$"), true},
        {"another special: empty", 5, 3, QStringLiteral("^$"), true},
        {"kind 3: nothing", 3, 2, {}, false},
        {"kind 6: nothing", 6, 0, {}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DocumentoItens d;
        // One page feed before drawing puts the document on page 2, so the page number expected in
        // the rows cannot be mistaken for a starting value.
        d.prt.PNP();
        ItemLayout i = item(row.tipo);
        i.special = row.special;
        // The specials must print their own value and kinds 3 and 6 nothing, so "texto" turning up
        // anywhere would fail the row.
        i.fieldid = QStringLiteral("texto");
        d.imprime(i);
        const QStringList textos = d.textos();
        if (!row.imprime) {
            EXPECT_TRUE(d.itens().empty());
            continue;
        }
        ASSERT_EQ(textos.size(), 1);
        EXPECT_TRUE(QRegularExpression(row.padrao).match(textos.front()).hasMatch()) << textos.front().toStdString();
    }
}

TEST_F(ImprimeItem, ADisabledItemLeavesTheDrawingStateAsItWas)
{
    DocumentoItens d;
    // The state is set to values unlike the defaults: a solid brush in 255, pen style 2 in 65280,
    // and below a bold italic font and a text colour. Had the disabled item set up its own state
    // before giving up, one of the checks at the end would see it.
    d.prt.PFill(0, 2, 255, 65280, 0.7);
    d.prt.PFont(QStringLiteral("Courier New"), 14, true, true, true);
    d.prt.PColor(65535);
    const PrintFont fonte = d.controlo.font();

    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Esta Função só deve ser utilizada com valores de 1 e 0"),
                          MessageAnswer::Ok);
    // A value of 0 disables the item quietly. A 2 is neither 1 nor 0 and brings up the message,
    // but also prints nothing. The second 2 repeats the same item in the same document and must
    // stay silent, which gives the one message counted below.
    for (int enabled : {0, 2, 2}) {
        SCOPED_TRACE(enabled);
        ItemLayout i = item(0);
        i.fieldid = QStringLiteral("texto");
        i.enabled = enabled;
        d.imprime(i);
    }
    EXPECT_TRUE(d.itens().empty());
    EXPECT_EQ(d.controlo.font(), fonte);
    EXPECT_EQ(d.controlo.textColor(), 65535u);
    EXPECT_EQ(d.controlo.brushStyle(), 0);
    EXPECT_EQ(d.controlo.brushColor(), 255u);
    EXPECT_EQ(d.controlo.penStyle(), 2);
    EXPECT_EQ(d.controlo.penColor(), 65280u);
    // Once per item and print.
    EXPECT_EQ(dialogs.shownTexts().size(), 1);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

TEST_F(ImprimeItem, AnEnabledItemSetsItsOwnDrawingState)
{
    DocumentoItens d;
    d.prt.PFill(0, 2, 255, 65280, 0.7);
    // As this kind leaves nothing on the page, what the checks see is the state prepared before
    // drawing. It replaces the fill and pen set above with an open white brush and a thin black
    // pen of 0.1 mm, which is 5.67 twips. A font size of 0 becomes 8.
    ItemLayout i = item(3); // draws nothing
    i.fname = QStringLiteral("Courier New");
    i.fsize = 0;
    i.fitalic = true;
    i.fcolor = 128;
    d.imprime(i);
    EXPECT_EQ(d.controlo.fontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(d.controlo.fontSize(), 8);
    EXPECT_TRUE(d.controlo.fontItalic());
    EXPECT_EQ(d.controlo.textColor(), 128u);
    EXPECT_EQ(d.controlo.brushStyle(), 1);
    EXPECT_EQ(d.controlo.brushColor(), 16777215u);
    EXPECT_EQ(d.controlo.penStyle(), 0);
    EXPECT_EQ(d.controlo.penColor(), 0u);
    EXPECT_NEAR(d.controlo.penWidth(), 5.67, kTol);
}

// --- bar codes ---------------------------------------------------------------

ItemLayout codigoBarras(int align = 0)
{
    ItemLayout i = campo();
    // The expression puts the mark "[#]" in front of the column, and the values the tests supply
    // carry it too. It is this mark that turns a field into a bar code.
    i.fieldid = QStringLiteral("'[#]' || Codigo");
    i.x = 20;
    i.y = 30;
    i.comprimento = 40;
    i.align = align;
    return i;
}

// The bounds, in mm from the margin corner, of the filled rectangles drawn.
QRectF limitesBarras(const DocumentoItens &d)
{
    // Uniting a null rectangle with another gives the other one, so the first bar sets the bounds
    // and later ones widen them. Without bars the result stays null.
    QRectF limites;
    for (const PrintItem &r : d.itens(Kind::Rectangle)) {
        // The bars must be filled, black and drawn with pen style 5. These checks run inside the
        // helper, so the tests calling it get them along with the bounds.
        EXPECT_EQ(r.shape().brushStyle, 0);
        EXPECT_EQ(r.shape().brushColor, 0u);
        EXPECT_EQ(r.shape().penStyle, 5);
        limites |= QRectF(mmMargem(r.rect.left()), mmMargem(r.rect.top()), r.rect.width() / 56.7,
                          r.rect.height() / 56.7);
    }
    return limites;
}

TEST_F(ImprimeItem, BarCodesAreBarsOfTheSizeComprimentoGivesPlacedByAlign)
{
    struct Row
    {
        const char *name;
        int align;
        double esquerda;
    };
    // comprimento 40: 45 mm wide, 22 mm high.
    const Row rows[] = {
        {"left from x", 0, 20},
        {"right against x", 1, 20 - 45},
        {"centred on x", 2, 20 - 22.5},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DocumentoItens d;
        const ItemLayout i = codigoBarras(row.align);
        d.imprime(i, valores(i, QStringLiteral("[#]ABC-123")));
        EXPECT_GT(d.itens(Kind::Rectangle).size(), 10u);
        // Equal counts mean that nothing except rectangles was drawn, so the code does not appear
        // as readable text beside its bars.
        EXPECT_EQ(d.itens().size(), d.itens(Kind::Rectangle).size());
        const QRectF limites = limitesBarras(d);
        EXPECT_NEAR(limites.left(), row.esquerda, kTol);
        EXPECT_NEAR(limites.width(), 45, kTol);
        EXPECT_NEAR(limites.top(), 30, kTol);
        EXPECT_NEAR(limites.height(), 22, kTol);
        // The transparent default again afterwards.
        EXPECT_EQ(d.controlo.brushStyle(), 1);
        EXPECT_EQ(d.controlo.penStyle(), 0);
    }
}

TEST_F(ImprimeItem, BarCodesThatDrawNothing)
{
    struct Row
    {
        const char *name;
        QVariant valor;
        int align;
    };
    // An empty document is asked for, so a value that cannot become bars must not be printed as a
    // plain text either. The unknown align is refused here just as it is for ordinary fields.
    const Row rows[] = {
        {"blanks after the mark", QStringLiteral("[#]    "), 0},
        {"the mark alone", QStringLiteral("[#]"), 0},
        {"Null", QVariant(QMetaType::fromType<QString>()), 0},
        {"align 3", QStringLiteral("[#]ABC-123"), 3},
        {"beyond Latin-1", QStringLiteral("[#]中文"), 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DocumentoItens d;
        const ItemLayout i = codigoBarras(row.align);
        d.imprime(i, valores(i, row.valor));
        EXPECT_TRUE(d.itens().empty());
    }
}

TEST_F(ImprimeItem, ABarCodeRenderedToAPictureDecodesToItsCode)
{
    struct Row
    {
        const char *name;
        QString valor;
        QString codigo;
    };
    // Blanks around the code are dropped after the mark is taken off, while the leading zeros
    // stay. The 120 sevens have to come back as exactly 100, so the cut happens before the code is
    // encoded.
    const Row rows[] = {
        {"letters, digits and a dash", QStringLiteral("[#]ABC-123"), QStringLiteral("ABC-123")},
        {"digits, blanks trimmed", QStringLiteral("[#]  0012345678  "), QStringLiteral("0012345678")},
        {"cut at 100 characters", QStringLiteral("[#]") + QString(120, u'7'), QString(100, u'7')},
    };
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DocumentoItens d;
        ItemLayout i = codigoBarras();
        // Bars get thinner as the code gets longer for the same width. The 100-character code
        // therefore gets a much wider item, so that its bars can still be told apart at 300 dots
        // per inch.
        i.comprimento = row.codigo.size() > 20 ? 180 : 60;
        i.x = 10;
        d.imprime(i, valores(i, row.valor));
        const PrintPage &pagina = d.controlo.page(1);
        constexpr double dpi = 300;
        // The top of the page, where the bar code stands.
        QImage imagem(int(pagina.paper.width() / 1440 * dpi), int(140 / 25.4 * dpi), QImage::Format_RGB32);
        imagem.setDotsPerMeterX(int(dpi / 0.0254));
        imagem.setDotsPerMeterY(int(dpi / 0.0254));
        // A new QImage holds undefined pixels, and the bars need a light background around them to
        // be recognised.
        imagem.fill(Qt::white);
        {
            // The block ends the painter before the image is saved, as an image should not be used
            // while a painter is still active on it.
            QPainter painter(&imagem);
            // The page is described in twips, so this factor maps 1440 units to 300 pixels and
            // keeps the printed proportions.
            painter.scale(dpi / 1440, dpi / 1440);
            PrintPageRenderer::paint(painter, pagina);
        }
        const QString ficheiro = pasta.filePath(QStringLiteral("codigo.png"));
        ASSERT_TRUE(imagem.save(ficheiro));
        // The code is read back from the saved picture, independently of the drawing. A list with
        // one entry also rules out a second code being found.
        EXPECT_EQ(test::barcodeTexts(ficheiro), QStringList{row.codigo});
    }
}

// --- the sections ------------------------------------------------------------

TEST_F(ImprimeItem, LineSectionsPlaceOnTheRowsLine)
{
    for (const Seccao seccao : {Seccao::LinhasA, Seccao::LinhasB}) {
        SCOPED_TRACE(int(seccao));
        // The second value is the line being printed, 120 mm down, and the third is the footer's
        // offset, unused here. The three items below have a y of 50, so an item that kept its
        // stored position would land 70 mm too high.
        const PrintDoc_2004::Colocacao onde{seccao, 120, 0};
        DocumentoItens d;
        ItemLayout texto = item(0);
        texto.fieldid = QStringLiteral("fixo");
        texto.y = 50;
        d.imprime(texto, onde);
        ItemLayout especial = item(5, 2);
        especial.special = 2;
        especial.y = 50;
        d.imprime(especial, onde);
        ItemLayout valor = campo(3);
        valor.y = 50;
        d.imprime(valor, valores(valor, QStringLiteral("valor")), onde);
        const auto textos = d.itens(Kind::Text);
        ASSERT_EQ(textos.size(), 3u);
        for (const PrintItem &t : textos)
            EXPECT_NEAR(mmMargem(t.rect.bottom()), 120, kTol) << t.text.toStdString();

        // Bar codes 3 mm above the line.
        DocumentoItens b;
        const ItemLayout barras = codigoBarras();
        b.imprime(barras, valores(barras, QStringLiteral("[#]123")), onde);
        EXPECT_NEAR(limitesBarras(b).top(), 117, kTol);
    }
}

TEST_F(ImprimeItem, LineSectionsLeaveMemosToTheirOwnPass)
{
    ScriptedDialogHost dialogs;
    dialogs.expectMessage(QStringLiteral("Esta Função só deve ser utilizada com valores de 1 e 0"),
                          MessageAnswer::Ok);
    DocumentoItens d;
    const PrintDoc_2004::Colocacao onde{Seccao::LinhasA, 100, 0};
    // A field with obsc 1 leaves no item when drawn for a line, not even as an ordinary one-line
    // field.
    ItemLayout memo = campo(1);
    memo.obsc = 1;
    memo.nlobs = 2;
    d.imprime(memo, valores(memo, QStringLiteral("Observação")), onde);
    EXPECT_TRUE(d.itens().empty());

    // obsc 2: the 1/0 message once per item and print, and a field.
    ItemLayout estranho = campo(2);
    estranho.obsc = 2;
    // Both rounds use one document and one item, as consecutive lines of a print would. The text
    // is printed twice, but the message may appear only for the first.
    for (int linha : {100, 105}) {
        SCOPED_TRACE(linha);
        d.imprime(estranho, valores(estranho, QStringLiteral("campo")), {Seccao::LinhasB, linha, 0});
    }
    EXPECT_EQ(d.textos(), (QStringList{QStringLiteral("campo"), QStringLiteral("campo")}));
    EXPECT_EQ(dialogs.shownTexts().size(), 1);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();

    // The header reads obsc 2 as a memo, with no message.
    DocumentoItens h;
    // Without a placement the item is drawn as in the header. The check on JustTop is what tells a
    // memo box from a field, since both would print the same text.
    h.imprime(estranho, valores(estranho, QStringLiteral("memo")));
    ASSERT_EQ(h.itens(Kind::Text).size(), 1u);
    EXPECT_EQ(h.itens(Kind::Text).front().align, PrintControl::JustTop);
}

TEST_F(ImprimeItem, DrawingsByTheSections)
{
    // Box and line share y1 = 5, so a single expected top serves both. The line is level, with y1
    // equal to y2, so a shift applied to only one end would tilt it and fail.
    ItemLayout caixa = item(2);
    caixa.drawtype = 1;
    caixa.x1 = 10;
    caixa.y1 = 5;
    caixa.x2 = 100;
    caixa.y2 = 20;
    ItemLayout linha = item(2, 2);
    linha.drawtype = 2;
    linha.x1 = 10;
    linha.y1 = 5;
    linha.x2 = 200;
    linha.y2 = 5;
    struct Row
    {
        const char *name;
        PrintDoc_2004::Colocacao onde;
        std::optional<double> topo; // none: not drawn
    };
    // The footer adds its offset, 5 + 150 = 155. Section B ignores its current line of 190 and
    // keeps the stored position, unlike its texts, and section A leaves both drawings out.
    const Row rows[] = {
        {"header: stored", {Seccao::Cabecalho, 0, 0}, 5},
        {"footer: moved down", {Seccao::Rodape, 0, 150}, 155},
        {"lines B: stored", {Seccao::LinhasB, 190, 0}, 5},
        {"lines A: their own pass", {Seccao::LinhasA, 190, 0}, std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        DocumentoItens d;
        d.imprime(caixa, row.onde);
        d.imprime(linha, row.onde);
        if (!row.topo) {
            EXPECT_TRUE(d.itens().empty());
            continue;
        }
        const auto caixas = d.itens(Kind::Rectangle);
        const auto linhas = d.itens(Kind::Line);
        ASSERT_EQ(caixas.size(), 1u);
        ASSERT_EQ(linhas.size(), 1u);
        EXPECT_NEAR(mmMargem(caixas.front().rect.top()), *row.topo, kTol);
        // The height stays at 20 after a move. For a box y2 is a height and must not be shifted,
        // but for a line it is an end point and has to move along with y1.
        EXPECT_NEAR(caixas.front().rect.height() / 56.7, 20, kTol);
        EXPECT_NEAR(mmMargem(linhas.front().shape().line.y1()), *row.topo, kTol);
        EXPECT_NEAR(mmMargem(linhas.front().shape().line.y2()), *row.topo, kTol);
    }
}

TEST_F(ImprimeItem, TheFooterMovesDownByItsOffset)
{
    // The line is 0 and the offset 150, so the text's own y counts in the footer: 10 + 150 = 160.
    const PrintDoc_2004::Colocacao onde{Seccao::Rodape, 0, 150};
    DocumentoItens d;
    ItemLayout texto = item(0);
    texto.fieldid = QStringLiteral("Total");
    texto.y = 10;
    d.imprime(texto, onde);
    ASSERT_EQ(d.itens(Kind::Text).size(), 1u);
    EXPECT_NEAR(mmMargem(d.itens(Kind::Text).front().rect.bottom()), 160, kTol);

    // Its memos get the field text (trimmed, month, day-first date).
    DocumentoItens m;
    // The footer's box is moved first and then starts 4 mm higher, as in the header: 10 + 150 - 4
    // = 156. The same item is drawn again in the header below, where the date stays year first, so
    // the section alone makes the difference.
    ItemLayout memo = campo();
    memo.obsc = 1;
    memo.y = 10;
    memo.nlobs = 2;
    m.imprime(memo, valores(memo, QStringLiteral("  2011-05-16  ")), onde);
    ASSERT_EQ(m.itens(Kind::Text).size(), 1u);
    EXPECT_EQ(m.itens(Kind::Text).front().text, QStringLiteral("16-05-2011"));
    EXPECT_NEAR(mmMargem(m.itens(Kind::Text).front().rect.top()), 156, kTol);

    // The header prints a memo as read.
    DocumentoItens h;
    h.imprime(memo, valores(memo, QStringLiteral("2011-05-16")));
    ASSERT_EQ(h.itens(Kind::Text).size(), 1u);
    EXPECT_EQ(h.itens(Kind::Text).front().text, QStringLiteral("2011-05-16"));

    // A position beyond the 16-bit range draws nothing.
    DocumentoItens f;
    // The sum 10 + 32760 = 32770 passes the largest 16-bit value, 32767. The item is dropped
    // without an exception reaching the caller.
    f.imprime(texto, {Seccao::Rodape, 0, 32760});
    EXPECT_TRUE(f.itens().empty());
}

TEST_F(ImprimeItem, LinesBFormatAmountsInWordsAsNumbers)
{
    DocumentoItens d;
    ItemLayout i = campo();
    // In the header this setting would spell the amount out. In section B it has no effect and the
    // separators and decimals below apply, so 1250 comes out as "1.250,00" on its line.
    i.extenso = 1;
    i.sepmil = QStringLiteral(".");
    i.sepdec = QStringLiteral(",");
    i.decimais = 2;
    d.imprime(i, valores(i, QStringLiteral("1250")), {Seccao::LinhasB, 100, 0});
    EXPECT_EQ(d.textos(), QStringList{QStringLiteral("1.250,00")});
}

} // namespace
} // namespace wk
