// The orders to suppliers (0001, 0011, 0003) and what every order record
// shares: the order number's check, the header's fixed fields, the detail
// line of an order line and the zero totals.
#include "exchange/CampoRegistoError.h"
#include "exchange/TarvoComNet.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

// Only the first row feeds the header, so ORDER BY NumRegisto decides which one counts if a number
// has several. The columns from Descricao on double as header field names and must keep their
// spelling for the copying loop in Encomenda_Fornecedor_str.
const QString kSqlEncomendaFornecedor = QStringLiteral(
    "SELECT CodFornece, DataPedido, Descricao, Morada, Local, CodPostal, Deferencia, Contribuinte, Observa, "
    "Utilizador, Armazem FROM ForMovEnc WHERE Numenc = ? ORDER BY NumRegisto");
// NumRegisto sets the order in which the detail lines appear in the record. The caller binds "P"
// to TipoMov.
const QString kSqlLinhasFornecedor = QStringLiteral(
    "SELECT CodProduto, Descricao, Quantidade, DescC1, DescC2, DescC3, IvaTabCompra, IvaTaxaCompra, UnidadeCompra, "
    "Observa FROM ForLinEnc WHERE Numenc = ? AND TipoMov = ? ORDER BY NumRegisto");
// One row per ordered product, with the supplier, time stamp and user on each row.
// Ficheiro_0003_str takes those from the first row and then reads all rows as lines.
const QString kSqlRequisicao = QStringLiteral(
    "SELECT Fornece, datasys, Utilizador, Produto, Descricao, Quantidade, PrecoCompra, DescC1, DescC2, DescC3, "
    "IvaTabC, IvaTxC FROM ReqPedidos WHERE TipoSTK = ? AND NumSTK = ? AND AnoSTK = ? ORDER BY NumRegisto");
// The postal code column is CodPost here, not CodPostal as in the order table, so its header field
// is mapped by hand.
const QString kSqlFornecedor = QStringLiteral(
    "SELECT Codigo, Descricao, Morada, Local, CodPost, Deferencia, Contribuinte, ID_TarvoComNet FROM Fornece "
    "WHERE Codigo = ? ORDER BY NumRegisto");
// Run once per line of a 0003 record, because the requisition rows carry no unit.
const QString kSqlUnidadeCompra =
    QStringLiteral("SELECT UnidadeCompra FROM Produtos WHERE Codigo = ? ORDER BY NumRegisto");

} // namespace

// Returns the order number in the form the header will show, or throws CampoRegistoError when it
// does not fit. The argument stays unchanged, so the caller decides when to take over the cleaned
// number.
QString TarvoComNet::NumeroEncomenda_str(const QString &strNumeroDOC)
{
    // Cleaned as the header field cleans it, at a width that cuts nothing.
    QVariant numero = strNumeroDOC;
    QString alinhamento = QStringLiteral("E");
    // The cleaned text comes back in numero itself. The width is the number's own length, 12 for a
    // number of 12 characters, so an excess is still there for the check below.
    FormataCampo_str(numero, int(strNumeroDOC.size()), alinhamento);
    const QString limpo = numero.toString();
    // The index is a position in the header layout. A field inserted before NumDocumento would
    // make this check use another field's width.
    const int largura = LayoutCabecalho().at(4).largura; // NumDocumento
    // A number exactly as wide as the field passes. A longer one stops the record, since a cut
    // number could name a different order.
    if (limpo.size() > largura)
        throw CampoRegistoError(limpo, largura);
    return limpo;
}

// Completes the header values the order records share and hands them to LinhaCabecalho_str. The
// two zeros replace whatever the caller's map held under those keys.
QString TarvoComNet::CabecalhoEncomenda_str(QVariantMap &valores, QString &strEmissor, QString &strReceptor,
                                            QString &strNumeroDOC, int campos)
{
    valores.insert(QStringLiteral("DescFinPer"), 0);
    valores.insert(QStringLiteral("Entregou"), 0);
    return LinhaCabecalho_str(valores, strEmissor, strReceptor, strNumeroDOC, campos);
}

// Reads the current row without moving the cursor, so rs must stand on a row. The column names
// come from the caller, which lets tables with different names share this code. A nullptr name
// means the table has no such column, and the field keeps its initial value.
TarvoComNet::LinhaEncomenda TarvoComNet::LeLinhaEncomenda(const Recordset &rs, const ColunasEncomenda &colunas)
{
    LinhaEncomenda linha;
    const auto texto = [&rs](const char *coluna, QString &destino) {
        if (coluna)
            destino = rs.text(QString::fromLatin1(coluna));
    };
    const auto quantia = [&rs](const char *coluna, Money &destino) {
        if (coluna)
            destino = rs.money(QString::fromLatin1(coluna));
    };
    texto(colunas.produto, linha.produto);
    texto(colunas.descricao, linha.descricao);
    quantia(colunas.quantidade, linha.quantidade);
    quantia(colunas.preco, linha.preco);
    quantia(colunas.desconto1, linha.desconto1);
    quantia(colunas.desconto2, linha.desconto2);
    quantia(colunas.desconto3, linha.desconto3);
    texto(colunas.tabelaIva, linha.tabelaIva);
    quantia(colunas.taxaIva, linha.taxaIva);
    texto(colunas.unidade, linha.unidade);
    texto(colunas.observacao, linha.observacao);
    return linha;
}

// Builds one detail line through the strLin members, which are state of the object: first all are
// cleared, then the zero amounts are set, then the line's own values. The order matters, since
// clearing later would wipe what was set.
QString TarvoComNet::LinhaEncomenda_str(const LinhaEncomenda &linha)
{
    // Every slot this line does not fill is empty, whatever a failed line
    // before it left there.
    for (QString TarvoComNet::*lugar : SlotsLinhaDetalhe())
        (this->*lugar).clear();
    const QString zero = NumeroLinha_str(Money(), 4);
    // These amounts are not worked out for an order, but their fields must show a zero and not a
    // blank. They have to be set after the clearing loop.
    for (QString TarvoComNet::*lugar :
         {&TarvoComNet::strLinValorIva, &TarvoComNet::strLinDescontoPerGeral, &TarvoComNet::strLinValDescontoGeral,
          &TarvoComNet::strLinValDesconto1, &TarvoComNet::strLinValDesconto2, &TarvoComNet::strLinValDesconto3,
          &TarvoComNet::strLinTotalDesconto, &TarvoComNet::strLinValDespesa, &TarvoComNet::strLinDespesaPer,
          &TarvoComNet::strLinValorIliq, &TarvoComNet::strLinPortes, &TarvoComNet::strLinOutUniQuant,
          &TarvoComNet::strLinTaxaIRS, &TarvoComNet::strLinIncidIRS, &TarvoComNet::strLinValorIRS,
          &TarvoComNet::strLinImpostoComIva, &TarvoComNet::strLinIvaImpostos, &TarvoComNet::strLinImpostoSemIva})
        this->*lugar = zero;
    strLinProduto = linha.produto;
    strLinDescricao = linha.descricao;
    strLinQuantidade = NumeroLinha_str(linha.quantidade, 4);
    strLinPreco = NumeroLinha_str(linha.preco, 4);
    // The applied price repeats the price with no discount taken off: a price of 10 with a first
    // discount of 5 gives 10 in both fields, and the discount travels in its own field.
    strLinPrecoAplicado = strLinPreco;
    strLinDesconto1 = NumeroLinha_str(linha.desconto1, 2);
    strLinDesconto2 = NumeroLinha_str(linha.desconto2, 2);
    strLinDesconto3 = NumeroLinha_str(linha.desconto3, 2);
    strLinTabelaIva = linha.tabelaIva;
    strLinTaxaIva = NumeroLinha_str(linha.taxaIva, 2);
    strLinUnidade = linha.unidade;
    strLinObservacao = linha.observacao;
    // The generator takes no arguments, so every slot has to be in place before this call.
    return Gera_Linha_Detalhe_str() + kFimLinha;
}

// Closes every order record. The amounts are fixed zeros and do not sum the lines: an order with
// two priced lines still ends with four zeros.
QString TarvoComNet::TotaisEncomenda_str()
{
    QVariantMap totais{{QStringLiteral("Valor"), 0},
                       {QStringLiteral("Desconto"), 0},
                       {QStringLiteral("IVA"), 0},
                       {QStringLiteral("TotalDoc"), 0}};
    return FormataLinha_str(LayoutTotais(false), totais);
}

// Builds the whole record for 0001 and 0011, which differ only in strCodigo: header, one detail
// line per row, then totals. A number that is too long throws before any query runs.
QString TarvoComNet::Encomenda_Fornecedor_str(const QString &strCodigo, QString &strEmissor, QString &strReceptor,
                                              QString &strNumeroDOC)
{
    // Header and lines are both found by the number the record carries.
    const QString numero = NumeroEncomenda_str(strNumeroDOC);
    Recordset encomenda;
    AbreLeitura(encomenda, kSqlEncomendaFornecedor, {numero});
    // An unknown order gives an empty string and leaves the caller's receiver and number as they
    // came.
    if (encomenda.isEOF())
        return QString();

    // The supplier's exchange code; an order without a supplier has none.
    if (encomenda.isNull("CodFornece"))
        strReceptor.clear();
    else
        ReceptorEntidade(strReceptor, encomenda.text("CodFornece"), QStringLiteral("F"));

    // These header fields have fixed values or names that differ from their columns, such as Data
    // from DataPedido. Columns named like their field follow in the loop.
    QVariantMap valores{
        {QStringLiteral("Data"), encomenda.value("DataPedido")},
        {QStringLiteral("TipoTransaccao"), strCodigo},
        {QStringLiteral("CodigoEntidade"), encomenda.value("CodFornece")},
        {QStringLiteral("CliFor"), QStringLiteral("F")},
        {QStringLiteral("Indicador"), QStringLiteral("N")},
        {QStringLiteral("DescricaoTipoDoc"), QStringLiteral("Encomenda ao Fornecedor")},
    };
    for (const char *coluna : {"Descricao", "Morada", "Local", "CodPostal", "Deferencia", "Contribuinte", "Observa",
                               "Utilizador", "Armazem"})
        valores.insert(QString::fromLatin1(coluna), encomenda.value(QString::fromLatin1(coluna)));
    // The caller gets the cleaned number only once the order is known to exist, and the header is
    // laid out from the same text that found the rows.
    strNumeroDOC = numero;
    QString registo = CabecalhoEncomenda_str(valores, strEmissor, strReceptor, strNumeroDOC, kCamposCabecalhoCurto);

    Recordset linhas;
    AbreLeitura(linhas, kSqlLinhasFornecedor, {numero, QStringLiteral("P")});
    // The names go by position, in the order LeLinhaEncomenda reads them. The fourth, the price,
    // is nullptr because the statement selects none.
    static const ColunasEncomenda colunas = {"CodProduto", "Descricao",     "Quantidade",    nullptr,
                                             "DescC1",     "DescC2",        "DescC3",        "IvaTabCompra",
                                             "IvaTaxaCompra", "UnidadeCompra", "Observa"};
    // An order without lines skips the loop and still yields a header and totals.
    for (; !linhas.isEOF(); linhas.moveNext())
        registo += LinhaEncomenda_str(LeLinhaEncomenda(linhas, colunas));
    return registo + TotaisEncomenda_str();
}

// The unnamed type and year parameters are not used: the number alone finds a supplier order.
QString TarvoComNet::Ficheiro_0001_str(QString &strEmissor, QString &strReceptor, const QString &,
                                       QString &strNumeroDOC, const QString &)
{
    return Encomenda_Fornecedor_str(QStringLiteral("0001"), strEmissor, strReceptor, strNumeroDOC);
}

QString TarvoComNet::Ficheiro_0011_str(QString &strEmissor, QString &strReceptor, const QString &,
                                       QString &strNumeroDOC, const QString &)
{
    return Encomenda_Fornecedor_str(QStringLiteral("0011"), strEmissor, strReceptor, strNumeroDOC);
}

// Builds the record from requisition rows, found by type, number and year together. A single
// recordset serves both header and lines, so nothing may move it before the line loop.
QString TarvoComNet::Ficheiro_0003_str(QString &strEmissor, QString &strReceptor, const QString &strTipoDOC,
                                       QString &strNumeroDOC, const QString &strAnoDoc)
{
    Recordset requisicao;
    AbreLeitura(requisicao, kSqlRequisicao, {strTipoDOC, strNumeroDOC, strAnoDoc});
    if (requisicao.isEOF())
        return QString();

    QString registo;
    {
        // The first row's supplier, a Null code matching none.
        Recordset fornecedor;
        AbreLeitura(fornecedor, kSqlFornecedor, {requisicao.value("Fornece")});
        if (!fornecedor.isEOF()) {
            strReceptor = fornecedor.text("ID_TarvoComNet");
            // Only the day goes into the header: a stamp of 2024-03-05 14:30 becomes 2024-03-05,
            // and an invalid one becomes an empty date.
            const QDateTime carimbo = requisicao.dateTime("datasys");
            QVariantMap valores{
                {QStringLiteral("Data"),
                 carimbo.isValid() ? carimbo.date().toString(QStringLiteral("yyyy-MM-dd")) : QString()},
                {QStringLiteral("TipoTransaccao"), QStringLiteral("0003")},
                {QStringLiteral("CodigoEntidade"), fornecedor.value("Codigo")},
                {QStringLiteral("CodPostal"), fornecedor.value("CodPost")},
                {QStringLiteral("Utilizador"), requisicao.value("Utilizador")},
                {QStringLiteral("CliFor"), QStringLiteral("F")},
                {QStringLiteral("Indicador"), QStringLiteral("N")},
                {QStringLiteral("DescricaoTipoDoc"), QStringLiteral("Encomenda ao Fornecedor (Req.)")},
            };
            for (const char *coluna : {"Descricao", "Morada", "Local", "Deferencia", "Contribuinte"})
                valores.insert(QString::fromLatin1(coluna), fornecedor.value(QString::fromLatin1(coluna)));
            registo = CabecalhoEncomenda_str(valores, strEmissor, strReceptor, strNumeroDOC, kCamposCabecalhoCurto);
        }
    }

    // The unit is the product's purchase unit.
    static const ColunasEncomenda colunas = {"Produto", "Descricao", "Quantidade", "PrecoCompra", "DescC1", "DescC2",
                                             "DescC3",  "IvaTabC",   "IvaTxC",     nullptr,       nullptr};
    // The cursor is still on the row that supplied the header, so that row also becomes the first
    // detail line.
    for (; !requisicao.isEOF(); requisicao.moveNext()) {
        LinhaEncomenda linha = LeLinhaEncomenda(requisicao, colunas);
        // Fills the unit that the nullptr column left unset, looking it up by the product just
        // read.
        linha.unidade = PrimeiroValor_str(kSqlUnidadeCompra, {linha.produto});
        registo += LinhaEncomenda_str(linha);
    }
    return registo + TotaisEncomenda_str();
}

// Lists the five statements of this file followed by those of the client orders. A statement added
// above has to be added here as well for the list to stay complete.
QStringList TarvoComNet::InstrucoesEncomendas()
{
    return QStringList{kSqlEncomendaFornecedor, kSqlLinhasFornecedor, kSqlRequisicao, kSqlFornecedor,
                       kSqlUnidadeCompra}
           + InstrucoesEncomendaCliente();
}

} // namespace wk
