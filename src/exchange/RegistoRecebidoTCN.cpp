// TarvoComNet: one field of a received record, by its number: the document
// header's fields, a detail line's and a totals line's, each cut at its place
// and read as text, a date or a number.
#include "common/EDiv.h"
#include "common/NumberReader.h"
#include "data/Orbo.h"
#include "exchange/LayoutRegistoTCN.h"
#include "exchange/RegistoRecebidoTCN.h"

namespace wk {

namespace {

enum class Tipo {
    Texto,         // without its leading and trailing spaces
    Bruto,         // as it stands
    Data,          // spaces off, then "dd-mm-yyyy" (EDiv::GData)
    NumeroSimples, // the leading number, "." before the decimals
    Numero,        // "," between thousands dropped, then the leading number
};

struct CampoRecebido
{
    int numero;
    int inicio; // 1 for the first character
    int largura;
    Tipo tipo;
};

// The header's fields, cut from the whole record. Fields 32 to 36 lie where
// this program's document records write them, after the 10 blanks at 674.
constexpr CampoRecebido kCabecalho[] = {
    {0, 35, 50, Tipo::Texto},           {1, 1, 10, Tipo::Texto},           {2, 11, 10, Tipo::Texto},
    {3, 21, 10, Tipo::Data},            {4, 31, 4, Tipo::Texto},           {5, 35, 10, Tipo::Texto},
    {6, 45, 10, Tipo::Texto},           {7, 55, 50, Tipo::Texto},          {8, 105, 50, Tipo::Texto},
    {9, 155, 50, Tipo::Texto},          {10, 205, 10, Tipo::Texto},        {11, 215, 20, Tipo::Texto},
    {12, 235, 12, Tipo::Texto},         {13, 247, 3, Tipo::Texto},         {14, 250, 10, Tipo::NumeroSimples},
    {15, 260, 10, Tipo::Data},          {16, 270, 20, Tipo::Numero},       {17, 290, 20, Tipo::Numero},
    {18, 310, 1, Tipo::Texto},          {19, 311, 30, Tipo::Texto},        {20, 341, 100, Tipo::Texto},
    {21, 441, 20, Tipo::Texto},         {22, 461, 3, Tipo::Texto},         {23, 464, 60, Tipo::Texto},
    {24, 524, 60, Tipo::Texto},         {25, 584, 30, Tipo::Texto},        {26, 614, 2, Tipo::Texto},
    {27, 616, 3, Tipo::Texto},          {28, 619, 3, Tipo::Texto},         {29, 622, 1, Tipo::Texto},
    {30, 623, 1, Tipo::Texto},          {31, 624, 50, Tipo::Texto},        {32, 684, 14, Tipo::Texto},
    {33, 698, 300, Tipo::Texto},        {34, 998, 10, Tipo::NumeroSimples}, {35, 1008, 100, Tipo::Texto},
    {36, 1108, 54, Tipo::Texto},
};

// A detail line's fields. The production date (62) lies after the expiry
// date (63).
constexpr CampoRecebido kDetalhe[] = {
    {37, 1, 15, Tipo::Texto},     {38, 16, 70, Tipo::Texto},    {39, 86, 20, Tipo::Numero},
    {40, 106, 20, Tipo::Numero},  {41, 126, 10, Tipo::Numero},  {42, 136, 10, Tipo::Numero},
    {43, 146, 10, Tipo::Numero},  {44, 156, 2, Tipo::Bruto},    {45, 158, 10, Tipo::Numero},
    {46, 168, 20, Tipo::Texto},   {47, 188, 20, Tipo::Numero},  {48, 208, 20, Tipo::Numero},
    {49, 228, 20, Tipo::Numero},  {50, 248, 20, Tipo::Numero},  {51, 268, 20, Tipo::Numero},
    {52, 288, 20, Tipo::Numero},  {53, 308, 20, Tipo::Numero},  {54, 328, 20, Tipo::Numero},
    {55, 348, 20, Tipo::Numero},  {56, 368, 20, Tipo::Numero},  {57, 388, 20, Tipo::Numero},
    {58, 408, 20, Tipo::Texto},   {59, 428, 20, Tipo::Texto},   {60, 448, 20, Tipo::Numero},
    {61, 468, 20, Tipo::Texto},   {62, 498, 10, Tipo::Texto},   {63, 488, 10, Tipo::Texto},
    {64, 508, 20, Tipo::Numero},  {65, 528, 20, Tipo::Numero},  {66, 548, 20, Tipo::Numero},
    {67, 568, 20, Tipo::Numero},  {68, 588, 20, Tipo::Numero},  {69, 608, 20, Tipo::Numero},
    {70, 628, 20, Tipo::Numero},  {71, 648, 2, Tipo::Texto},    {72, 650, 5, Tipo::Texto},
    {73, 655, 3, Tipo::Texto},    {74, 658, 20, Tipo::Numero},  {75, 678, 8, Tipo::Texto},
    {76, 686, 10, Tipo::Data},    {77, 696, 2, Tipo::Texto},    {78, 698, 54, Tipo::Texto},
};

// The totals line's four amounts, then four VAT groups of 47 characters:
// value, discount, VAT code, rate and VAT value.
constexpr CampoRecebido kTotais[] = {
    {79, 11, 20, Tipo::Numero},   {80, 31, 20, Tipo::Numero},   {81, 51, 20, Tipo::Numero},
    {82, 71, 20, Tipo::Numero},   {83, 91, 13, Tipo::Numero},   {84, 104, 13, Tipo::Numero},
    {85, 117, 2, Tipo::Texto},    {86, 119, 6, Tipo::Numero},   {87, 125, 13, Tipo::Numero},
    {88, 138, 13, Tipo::Numero},  {89, 151, 13, Tipo::Numero},  {90, 164, 2, Tipo::Texto},
    {91, 166, 6, Tipo::Numero},   {92, 172, 13, Tipo::Numero},  {93, 185, 13, Tipo::Numero},
    {94, 198, 13, Tipo::Numero},  {95, 211, 2, Tipo::Texto},    {96, 213, 6, Tipo::Numero},
    {97, 219, 13, Tipo::Numero},  {98, 232, 13, Tipo::Numero},  {99, 245, 13, Tipo::Numero},
    {100, 258, 2, Tipo::Texto},   {101, 260, 6, Tipo::Numero},  {102, 266, 13, Tipo::Numero},
};

template <std::size_t N>
const CampoRecebido *procura(const CampoRecebido (&campos)[N], int numero)
{
    for (const CampoRecebido &campo : campos)
        if (campo.numero == numero)
            return &campo;
    return nullptr;
}

// The text without its leading and trailing spaces; line breaks and other
// blanks stay.
QString semEspacos(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio) == u' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1) == u' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

QVariant le(const QString &texto, const CampoRecebido *campo)
{
    if (!campo)
        return QString();
    const QString cortado = texto.mid(campo->inicio - 1, campo->largura);
    switch (campo->tipo) {
    case Tipo::Bruto:
        return cortado;
    case Tipo::Texto:
        return semEspacos(cortado);
    case Tipo::Data:
        return EDiv::GData(semEspacos(cortado));
    case Tipo::NumeroSimples:
        return NumberReader::toDouble(semEspacos(cortado));
    case Tipo::Numero:
        return Orbo::TextoParaNumero(semEspacos(cortado), QStringLiteral(","), QStringLiteral("."));
    }
    return QString();
}

} // namespace

QVariant RegistoRecebidoTCN::Campo_var(const QString &strConteudo, int strNomeCampo, int intLinha)
{
    Q_UNUSED(intLinha);
    if (const CampoRecebido *campo = procura(kCabecalho, strNomeCampo))
        return le(strConteudo, campo);
    // Detail and totals fields come from the first line, as it stands: a
    // line trimmed of its spaces would move every field of a line whose
    // product code is blank.
    const qsizetype fim = strConteudo.indexOf(LayoutRegistoTCN::kFimLinha);
    const QString linha = fim < 0 ? strConteudo : strConteudo.left(fim);
    if (!linha.startsWith(LayoutRegistoTCN::kMarcaTotais))
        return le(linha, procura(kDetalhe, strNomeCampo));
    return le(linha, procura(kTotais, strNomeCampo));
}

} // namespace wk
