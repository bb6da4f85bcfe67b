// Fields of a received record read by number, from lines laid out as this
// program's builders lay them out: the header's fields with its dates and
// numbers, a detail line's (its blank product code keeping every field in
// place), a totals line's, and the numbers no field of a line answers.
#include "exchange/TarvoComNet.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

const QString kCRLF = QStringLiteral("\r\n");

// A value of the reader compared as text or as a number.
void confere(const QString &registo, int campo, const QVariant &esperado)
{
    const QVariant lido = TarvoComNet::Campo_var(registo, campo);
    if (esperado.typeId() == QMetaType::Double) {
        ASSERT_EQ(lido.typeId(), QMetaType::Double) << "field " << campo;
        EXPECT_DOUBLE_EQ(lido.toDouble(), esperado.toDouble()) << "field " << campo;
    } else {
        ASSERT_EQ(lido.typeId(), QMetaType::QString) << "field " << campo;
        EXPECT_EQ(lido.toString(), esperado.toString()) << "field " << campo;
    }
}

TEST(TarvoComNetCampoRecebido, HeaderFieldsAreCutFromTheWholeRecordAtThisProgramsPositions)
{
    QVariantMap valores = {
        {"Emissor", "EMP1"},
        {"Receptor", "abc"},
        {"Data", "2024-03-01"},
        {"TipoTransaccao", "0002"},
        {"NumDocumento", "FT 12"},
        {"Descricao", "Armadores do Tejo, Lda"},
        {"CondPag", "30"},
        {"DataVenc", "31-03-2024"},
        {"DescFinPer", "1,234.5000"},
        {"Observa", "Entrega no cais 4"},
        {"CliFor", "C"},
        {"Indicador", "N"},
        {"DescricaoTipoDoc", "Factura"},
        {"Hash", "QmFzZTY0"},
        {"HashControl", "1"},
        {"NotaCertificacao", "Processado por programa certificado"},
        {"DataSys", "01-03-2024 09:05:03"},
    };
    const QString cabecalho = TarvoComNet::FormataLinha_str(TarvoComNet::LayoutCabecalho(), valores);
    ASSERT_EQ(cabecalho.size(), 1161);
    const QString registo = cabecalho + kCRLF + QStringLiteral("P1") + kCRLF;

    const struct
    {
        int campo;
        QVariant esperado;
    } casos[] = {
        {1, "EMP1"},
        {2, "abc"},
        {3, "01-03-2024"},
        {4, "0002"},
        {5, "FT 12"},
        {7, "Armadores do Tejo, Lda"},
        {14, 30.0},
        {15, "31-03-2024"},
        {16, 1234.5},
        {17, 0.0},
        {20, "Entrega no cais 4"},
        {29, "C"},
        {30, "N"},
        {31, "Factura"},
        {32, ""},
        {33, "QmFzZTY0"},
        {34, 1.0},
        {35, "Processado por programa certificado"},
        {36, "01-03-2024 09:05:03"},
    };
    for (const auto &caso : casos)
        confere(registo, caso.campo, caso.esperado);

    // Conversions on hand-made headers: payment terms that are no number,
    // a date that is none, an empty one.
    QString linha = cabecalho;
    linha.replace(249, 10, QStringLiteral("AB        "));
    linha.replace(20, 10, QStringLiteral("amanhã    "));
    linha.replace(259, 10, QString(10, u' '));
    confere(linha, 14, 0.0);
    confere(linha, 3, "amanhã");
    confere(linha, 15, "");
    // A short header: the field runs on into the next line, line break and
    // all; past the text's end it is empty.
    const QString curto = QStringLiteral("EMP1      abc       01-03-2024") + kCRLF + QStringLiteral("0002");
    confere(curto, 4, QString(kCRLF + QStringLiteral("00")));
    confere(curto, 20, "");
    confere(curto, 34, 0.0);
}

TEST(TarvoComNetCampoRecebido, DetailFieldsComeFromTheFirstLineAsItStands)
{
    TarvoComNet &tcn = TarvoComNet::instance();
    tcn.strLinDescricao = QStringLiteral("Gasóleo");
    tcn.strLinQuantidade = QStringLiteral("1,234.5000");
    tcn.strLinPreco = QStringLiteral("1,000.0000");
    tcn.strLinTabelaIva = QStringLiteral("A");
    tcn.strLinUnidade = QStringLiteral("LT");
    tcn.strLinDataValidade = QStringLiteral("31-12-2025");
    tcn.strLinDataFabrico = QStringLiteral("01-01-2024");
    tcn.strLinArmazem = QStringLiteral("001");
    const QString detalhe = tcn.Gera_Linha_Detalhe_str();
    ASSERT_EQ(detalhe.size(), 685);
    // The product code is blank: a line read trimmed would shift every field.
    const QString registo = detalhe + kCRLF + QString(TarvoComNet::kMarcaTotais).append(QString(80, u' '));

    const struct
    {
        int campo;
        QVariant esperado;
    } casos[] = {
        {37, ""},
        {38, "Gasóleo"},
        {39, 1234.5},
        {40, 1000.0},
        {41, 0.0},
        {44, "A "},
        {45, 0.0},
        {46, "LT"},
        {62, "01-01-2024"},
        {63, "31-12-2025"},
        {73, "001"},
        {76, ""},
        {78, ""},
        // Numbers of the totals line and numbers of no field.
        {80, ""},
        {102, ""},
        {103, ""},
        {-1, ""},
    };
    for (const auto &caso : casos)
        confere(registo, caso.campo, caso.esperado);
    // A line beginning "TOTAIS" and blanks is a detail line.
    QString parecido = detalhe;
    parecido.replace(0, 10, QStringLiteral("TOTAIS    "));
    confere(parecido, 37, "TOTAIS");
    confere(parecido, 39, 1234.5);
}

TEST(TarvoComNetCampoRecebido, TotalsFieldsComeFromALineBeginningWithTheTotalsMark)
{
    QVariantMap valores = {
        {"Valor", "1,234.5000"}, {"Desconto", "0.0000"},  {"IVA", "283.9350"},  {"TotalDoc", "1518.4350"},
        {"Valor1", "1234.50"},   {"Desconto1", "0.00"},   {"TabIva1", "A"},     {"TaxIva1", "23"},
        {"ValIva1", "283.94"},   {"Valor4", "10.00"},     {"TabIva4", "D"},     {"ValIva4", "0.60"},
    };
    const QString totais = TarvoComNet::FormataLinha_str(TarvoComNet::LayoutTotais(true), valores);
    ASSERT_EQ(totais.size(), 278);
    const struct
    {
        int campo;
        QVariant esperado;
    } casos[] = {
        {79, 1234.5}, {80, 0.0},  {81, 283.935}, {82, 1518.435}, {83, 1234.5}, {85, "A"}, {86, 23.0},
        {87, 283.94}, {90, ""},   {98, 10.0},    {100, "D"},     {102, 0.6},   {37, ""}, {39, ""},
    };
    for (const auto &caso : casos)
        confere(totais + kCRLF, caso.campo, caso.esperado);
    // The order records' zero totals read as totals too.
    QVariantMap zeros;
    confere(TarvoComNet::FormataLinha_str(TarvoComNet::LayoutTotais(false), zeros), 82, 0.0);
}

} // namespace
} // namespace wk
