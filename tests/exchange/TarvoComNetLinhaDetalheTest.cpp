// The detail-line composer: the 39 lugares laid out at their positions, the
// lugares emptied after each line and kept when a value does not fit.
#include "exchange/CampoRegistoError.h"
#include "exchange/TarvoComNet.h"
#include "platform/Ansi.h"
#include "platform/Money.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// The lugares are members of the one TarvoComNet instance, so values would pass from test to test.
// Clearing them on both sides matters most after the overflow test, which ends with two of them
// filled on purpose.
class TarvoComNetLinhaDetalheTest : public ::testing::Test
{
protected:
    void SetUp() override { limpa(); }
    void TearDown() override { limpa(); }

    // Goes through the list of member pointers, so a lugar added there is cleared without a change
    // here. The finished line in strLinhaDetalhe is not touched.
    static void limpa()
    {
        for (QString TarvoComNet::*lugar : TarvoComNet::SlotsLinhaDetalhe())
            (tcn().*lugar).clear();
    }
    static TarvoComNet &tcn() { return TarvoComNet::instance(); }
    // The characters from position `inicio` (1 for the first), `largura` of them.
    static QString em(const QString &linha, int inicio, int largura) { return linha.mid(inicio - 1, largura); }
    static bool slotsVazios()
    {
        for (QString TarvoComNet::*lugar : TarvoComNet::SlotsLinhaDetalhe()) {
            if (!(tcn().*lugar).isEmpty())
                return false;
        }
        return true;
    }
};

TEST_F(TarvoComNetLinhaDetalheTest, EachSlotIsAtItsPositionAndTheSlotsAreEmptiedAfter)
{
    const QList<TarvoComNet::Campo> &layout = TarvoComNet::LayoutLinhaDetalhe();
    const QList<QString TarvoComNet::*> &lugares = TarvoComNet::SlotsLinhaDetalhe();
    // Lugares and layout fields are matched by index alone, so both lists must keep the same order
    // and length. Unequal sizes stop the test before the index is used.
    ASSERT_EQ(lugares.size(), layout.size());
    // A mark of its own in every lugar lands at that lugar's field.
    for (qsizetype i = 0; i < lugares.size(); ++i)
        tcn().*lugares.at(i) = QString(QChar(char16_t(u'A' + i % 26))) + QString::number(i % 10);
    const QString linha = tcn().Gera_Linha_Detalhe_str();
    ASSERT_EQ(linha.size(), 685);
    for (qsizetype i = 0; i < layout.size(); ++i) {
        const TarvoComNet::Campo &campo = layout.at(i);
        SCOPED_TRACE(campo.nome);
        // The letter repeats after 26 and the digit after 10, so the pair repeats after 130 and
        // the 39 marks differ: index 0 gives "A0", index 26 gives "A6", index 38 gives "M8". Two
        // swapped lugares are therefore noticed.
        const QString marca = QString(QChar(char16_t(u'A' + i % 26))) + QString::number(i % 10);
        // The expected text is built from the layout's own width and alignment; what isn't 'E' is
        // padded on the left.
        const QString esperado = campo.alinhamento == 'E' ? marca.leftJustified(campo.largura)
                                                          : marca.rightJustified(campo.largura);
        EXPECT_EQ(em(linha, campo.inicio, campo.largura), esperado);
    }
    // The line is both returned and kept in the instance.
    EXPECT_EQ(tcn().strLinhaDetalhe, linha);
    EXPECT_TRUE(slotsVazios());
    // Called again without values: 685 spaces.
    EXPECT_EQ(tcn().Gera_Linha_Detalhe_str(), QString(685, u' '));
}

TEST_F(TarvoComNetLinhaDetalheTest, TheComposersEdgeCases)
{
    tcn().strLinProduto = QStringLiteral("   P1");
    // Ten characters more than the field; as a left-aligned text it is cut to 70 and doesn't
    // throw.
    tcn().strLinDescricao = QString(80, u'd');
    tcn().strLinQuantidade = TarvoComNet::NumeroLinha_str(Money::fromText(QStringLiteral("1234.5")), 4);
    // Exactly as long as its field, the longest right-aligned text that passes.
    tcn().strLinTaxaIva = QStringLiteral("1234567890");
    tcn().strLinObservacao = QStringLiteral("a\r\nb");
    // Dates are given as text here, so they go into the line as they stand, without being turned
    // to day first.
    tcn().strLinDataValidade = QStringLiteral("2027-12-31");
    tcn().strLinDataFabrico = QStringLiteral("2026-01-02");
    const QString linha = tcn().Gera_Linha_Detalhe_str();
    ASSERT_EQ(linha.size(), 685);
    EXPECT_EQ(em(linha, 1, 15), QStringLiteral("P1") + QString(13, u' '));
    EXPECT_EQ(em(linha, 16, 70), QString(70, u'd'));
    EXPECT_EQ(em(linha, 86, 20), QString(10, u' ') + QStringLiteral("1,234.5000"));
    EXPECT_EQ(em(linha, 158, 10), QStringLiteral("1234567890"));
    // CR and LF leave two spaces, not one, between "a" and "b".
    EXPECT_EQ(em(linha, 408, 20), QStringLiteral("a  b") + QString(16, u' '));
    EXPECT_EQ(em(linha, 488, 10), QStringLiteral("2027-12-31"));
    EXPECT_EQ(em(linha, 498, 10), QStringLiteral("2026-01-02"));

    // The instance is used again without clearing. The 62 blanks after the new text show that the
    // 70 letters of the line before are gone.
    tcn().strLinDescricao = QStringLiteral("Parafuso");
    EXPECT_EQ(em(tcn().Gera_Linha_Detalhe_str(), 16, 70), QStringLiteral("Parafuso") + QString(62, u' '));
}

TEST_F(TarvoComNetLinhaDetalheTest, AnAmountPastItsFieldFailsAndTheSlotsKeepTheirValues)
{
    // FDNum's whole text, 24 characters: never cut, so it does not fit 20.
    const QString grande = TarvoComNet::NumeroLinha_str(Money::fromText(QStringLiteral("123456789012345.6789")), 4);
    tcn().strLinProduto = QStringLiteral("P1");
    tcn().strLinPreco = grande;
    // A recognisable earlier line, to show that a failed call doesn't overwrite it.
    tcn().strLinhaDetalhe = QStringLiteral("anterior");
    EXPECT_THROW(tcn().Gera_Linha_Detalhe_str(), CampoRegistoError);
    // The product is the first field and would already be laid out when the price fails. It
    // survives because lugares are emptied after the whole line has succeeded, so a caller can
    // correct the value and call again.
    EXPECT_EQ(tcn().strLinProduto, QStringLiteral("P1"));
    EXPECT_EQ(tcn().strLinPreco, grande);
    EXPECT_EQ(tcn().strLinhaDetalhe, QStringLiteral("anterior"));
}

TEST_F(TarvoComNetLinhaDetalheTest, HostileTextsInEveryTextSlotKeepEveryFieldsWidth)
{
    const QList<TarvoComNet::Campo> &layout = TarvoComNet::LayoutLinhaDetalhe();
    const QList<QString TarvoComNet::*> &lugares = TarvoComNet::SlotsLinhaDetalhe();
    for (const HostileInput &entrada : hostileInputs()) {
        SCOPED_TRACE(entrada.name);
        // The added line break and surrogate pair are each two UTF-16 units, but they end as two
        // spaces and one "?" where they fall inside a field.
        const QString texto = entrada.text + QStringLiteral("\r\n\U0001F600");
        for (qsizetype i = 0; i < layout.size(); ++i) {
            // Right-aligned lugares get an amount that fits, since a long hostile text there would
            // throw and no line would be built.
            if (layout.at(i).alinhamento == 'E')
                tcn().*lugares.at(i) = texto;
            else
                tcn().*lugares.at(i) = QStringLiteral("1,000.0000");
        }
        const QString linha = tcn().Gera_Linha_Detalhe_str();
        EXPECT_EQ(linha.size(), 685);
        EXPECT_EQ(Ansi::fromUnicode(linha).size(), 685);
        EXPECT_EQ(em(linha, 86, 20), QString(10, u' ') + QStringLiteral("1,000.0000"));
        // Position 678 with 8 characters ends at 685, so this is the last field. Any drift in the
        // widths before it would show here, and the text must equal what the field formatter gives
        // by itself.
        EXPECT_EQ(em(linha, 678, 8), TarvoComNet::FormataCampo_str(texto, 8, QStringLiteral("E")));
    }
}

} // namespace
} // namespace wk
