// The record's line layouts: every field where the previous one ends, the
// lengths of each line, and a line laid out from named values.
#include "exchange/CampoRegistoError.h"
#include "exchange/TarvoComNet.h"
#include "platform/Money.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

using Layout = QList<TarvoComNet::Campo>;

TEST(TarvoComNetLayoutsTest, FieldsFollowOneAnotherAndLinesHaveTheirLengths)
{
    const struct
    {
        const char *nome;
        const Layout &layout;
        // How many leading fields count towards the length; -1 takes the whole layout. The three
        // headers are prefixes of one layout, so a field inserted early moves the later fields of
        // all three.
        int campos;
        int comprimento;
    } linhas[] = {
        {"long header", TarvoComNet::LayoutCabecalho(), TarvoComNet::kCamposCabecalhoLongo, 1161},
        {"short header", TarvoComNet::LayoutCabecalho(), TarvoComNet::kCamposCabecalhoCurto, 697},
        {"salesmen's header", TarvoComNet::LayoutCabecalho(), TarvoComNet::kCamposCabecalhoVendedores, 683},
        {"message prefix", TarvoComNet::LayoutPrefixoMensagem(), -1, 44},
        {"time-stamped prefix", TarvoComNet::LayoutPrefixoHora(), -1, 44},
        {"detail line", TarvoComNet::LayoutLinhaDetalhe(), -1, 685},
        {"totals", TarvoComNet::LayoutTotais(false), -1, 90},
        {"totals with VAT groups", TarvoComNet::LayoutTotais(true), -1, 278},
    };
    for (const auto &linha : linhas) {
        SCOPED_TRACE(linha.nome);
        // Positions count from 1, as in the layouts.
        int inicio = 1;
        // The walk covers the whole layout, whatever the row's count says. Changing one width
        // without moving the later starts fails at the next field, whose name is printed.
        for (const TarvoComNet::Campo &campo : linha.layout) {
            EXPECT_EQ(campo.inicio, inicio) << campo.nome;
            EXPECT_TRUE(campo.alinhamento == 'E' || campo.alinhamento == 'D' || campo.alinhamento == '-');
            inicio += campo.largura;
        }
        // Comprimento is checked against fixed numbers, so widths and starts altered together
        // still show up as a changed line length.
        EXPECT_EQ(TarvoComNet::Comprimento(linha.layout, linha.campos), linha.comprimento);
    }
    EXPECT_EQ(TarvoComNet::LayoutCabecalho().size(), 37);
    EXPECT_EQ(TarvoComNet::LayoutLinhaDetalhe().size(), 39);
    // The VAT groups start at 91, 138, 185 and 232.
    const Layout &grupos = TarvoComNet::LayoutTotais(true);
    // Five fields come before the groups: the 10-character marker and four amounts of 20, 90
    // characters in all. A group has five fields and 47 characters, so k = 3 reads field 20 at 91
    // + 141 = 232, and the line ends at 90 + 4 * 47 = 278.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(grupos.at(5 + 5 * k).inicio, 91 + 47 * k);
}

TEST(TarvoComNetLayoutsTest, ALineTakesItsValuesByNameAndHandsBackTheCleanedTexts)
{
    // The map can't be const: FormataLinha_str stores the cleaned texts back under their names.
    // Names left out are written as blanks.
    QVariantMap valores{
        {"Emissor", QStringLiteral("  EMP1 ")},
        {"Receptor", QStringLiteral("CLI9\r\n")},
        {"Data", QStringLiteral("2026-03-01")},
        {"TipoTransaccao", QStringLiteral("0002")},
        {"NumDocumento", QStringLiteral("12345678901234")},
        {"CondPag", QVariant::fromValue(Money::fromText(QStringLiteral("30")))},
        {"Entregou", QVariant::fromValue(Money())},
        {"CliFor", QStringLiteral("C")},
        {"Indicador", QStringLiteral("N")},
        {"Descricao", QStringLiteral("Ωμέγα 船")},
    };
    const QString linha =
        TarvoComNet::FormataLinha_str(TarvoComNet::LayoutCabecalho(), valores, TarvoComNet::kCamposCabecalhoCurto);
    // Fatal on a wrong length, since the offsets below would then compare unrelated characters.
    ASSERT_EQ(linha.size(), 697);
    // Five fields with no separators: 10 for the sender, 10 for the receiver, 10 for the date, 4
    // for the code and 10 for the number.
    EXPECT_EQ(linha.mid(0, 44), QStringLiteral("EMP1      CLI9      2026-03-0100021234567890"));
    // Offsets count from 0, so 54 is position 55. The five Greek letters and the ideograph become
    // "?", the space stays, and three blanks fill the ten.
    EXPECT_EQ(linha.mid(54, 10), QStringLiteral("????? ?   "));
    EXPECT_EQ(linha.mid(249, 10), QStringLiteral("        30"));
    // Zero is a value and is written as "0"; a missing one leaves its field blank.
    EXPECT_EQ(linha.mid(289, 20), QString(19, u' ') + u'0');
    EXPECT_EQ(linha.mid(621, 2), QStringLiteral("CN"));
    // The last 24 characters belong to fields that have no entry in the map.
    EXPECT_EQ(linha.mid(673), QString(24, u' '));
    // What the queue writer stores: the cleaned sender, receiver and number.
    EXPECT_EQ(valores.value("Emissor"), QStringLiteral("EMP1"));
    // Trimming comes before line breaks become spaces: a trailing one stays as spaces.
    EXPECT_EQ(valores.value("Receptor"), QStringLiteral("CLI9  "));
    // The caller gets the number as cut to its field, 10 of the 14 digits, the same text the line
    // carries.
    EXPECT_EQ(valores.value("NumDocumento"), QStringLiteral("1234567890"));

    // With an empty map the marker is still written, so it doesn't depend on the caller's values.
    QVariantMap totais;
    EXPECT_EQ(TarvoComNet::FormataLinha_str(TarvoComNet::LayoutTotais(false), totais),
              QStringLiteral("TOTAIS$$$$") + QString(80, u' '));
    QVariantMap zeros{{"Valor", 0}, {"Desconto", 0}, {"IVA", 0}, {"TotalDoc", 0}};
    // The VAT groups have no entries here, yet their 188 characters are present as blanks.
    const QString comZeros = TarvoComNet::FormataLinha_str(TarvoComNet::LayoutTotais(true), zeros);
    EXPECT_EQ(comZeros.size(), 278);
    EXPECT_EQ(comZeros.left(90), QStringLiteral("TOTAIS$$$$") + (QString(19, u' ') + u'0').repeated(4));

    // CondPag is right-aligned and 10 wide, so 11 digits throw, and the error passes through the
    // line builder to its caller.
    QVariantMap largo{{"CondPag", QStringLiteral("12345678901")}};
    EXPECT_THROW(TarvoComNet::FormataLinha_str(TarvoComNet::LayoutCabecalho(), largo), CampoRegistoError);
}

TEST(TarvoComNetLayoutsTest, ThirtyNineCodesEachWithItsRecordKind)
{
    const QList<TarvoComNet::TipoTransaccao> &tipos = TarvoComNet::TiposTransaccao();
    ASSERT_EQ(tipos.size(), 39);
    QStringList codigos;
    for (const TarvoComNet::TipoTransaccao &tipo : tipos) {
        codigos << QString::fromLatin1(tipo.codigo);
        // Four characters is also the width of the record's type field, so a code fills it
        // exactly.
        EXPECT_EQ(QString::fromLatin1(tipo.codigo).size(), 4);
        EXPECT_FALSE(QString::fromUtf8(tipo.descricao).isEmpty());
        // Counted after decoding from UTF-8, so an accented letter is one character and not two.
        EXPECT_LE(QString::fromUtf8(tipo.descricao).size(), 50);
    }
    // Sorting and dropping repeats must change nothing, which proves in one comparison that the
    // table is in ascending order and has no code twice.
    QStringList ordenados = codigos;
    ordenados.sort();
    ordenados.removeDuplicates();
    EXPECT_EQ(codigos, ordenados);

    using F = TarvoComNet::Formato;
    const struct
    {
        const char *codigo;
        // An empty optional means that the lookup must return null.
        std::optional<F> formato;
    } casos[] = {
        {"0001", F::Documento}, {"0002", F::Documento}, {"0004", F::Documento}, {"0011", F::Documento},
        {"5000", F::Documento}, {"5002", F::Documento}, {"0005", F::Mensagem},  {"1006", F::Mensagem},
        {"4900", F::Mensagem},  {"5010", F::Mensagem},  {"5022", F::Mensagem},  {"5014", F::ComHora},
        {"5025", F::ComHora},   {"9000", F::Proprio},   {"9012", F::Proprio},   {"5011", std::nullopt},
        {"0007", std::nullopt}, {"9001", std::nullopt}, {"002", std::nullopt},  {"", std::nullopt},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.codigo);
        const TarvoComNet::TipoTransaccao *tipo = TarvoComNet::Tipo(QString::fromLatin1(caso.codigo));
        // Fatal on a mismatch, because the lines below dereference both the pointer and the
        // optional. The code "002" shows that a partial match is not enough.
        ASSERT_EQ(tipo != nullptr, caso.formato.has_value());
        if (tipo) {
            EXPECT_EQ(tipo->formato, *caso.formato);
        }
    }
}

} // namespace
} // namespace wk
