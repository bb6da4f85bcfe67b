// The orders to suppliers (0001, 0011, 0003), the client order to the head
// office (5000): the company's own client orders, or those its salesmen
// took; and what every order record shares: the order number's check, the
// header's fixed fields, the detail line of an order line and the zero
// totals.
#include "exchange/RegistosEncomendasTCN.h"

#include "exchange/CampoRegistoError.h"
#include "exchange/CampoRegistoTCN.h"
#include "exchange/LayoutRegistoTCN.h"
#include "exchange/LeituraEmpresaTCN.h"
#include "exchange/LinhaDetalheTCN.h"
#include "exchange/RegistosDocumentosTCN.h"
#include "platform/Money.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

// Rows are ordered by NumRegisto and the reader takes the first, so if Numenc is repeated, the row
// with the lowest NumRegisto is the order. Apart from CodFornece and DataPedido, the columns have
// the same names as the header fields they fill. encomendaFornecedor copies them by that name, so
// renaming one here means mapping it there.
const QString kSqlEncomendaFornecedor = QStringLiteral(
    "SELECT CodFornece, DataPedido, Descricao, Morada, Local, CodPostal, Deferencia, Contribuinte, Observa, "
    "Utilizador, Armazem FROM ForMovEnc WHERE Numenc = ? ORDER BY NumRegisto");
// No price is selected, so these lines go out with price 0. TipoMov is a parameter; the caller
// binds "P".
const QString kSqlLinhasFornecedor = QStringLiteral(
    "SELECT CodProduto, Descricao, Quantidade, DescC1, DescC2, DescC3, IvaTabCompra, IvaTaxaCompra, UnidadeCompra, "
    "Observa FROM ForLinEnc WHERE Numenc = ? AND TipoMov = ? ORDER BY NumRegisto");
// One read serves both parts of the record: each row is a product line that also carries the
// supplier, time stamp and user, and the header takes those from the first row.
const QString kSqlRequisicao = QStringLiteral(
    "SELECT Fornece, datasys, Utilizador, Produto, Descricao, Quantidade, PrecoCompra, DescC1, DescC2, DescC3, "
    "IvaTabC, IvaTxC FROM ReqPedidos WHERE TipoSTK = ? AND NumSTK = ? AND AnoSTK = ? ORDER BY NumRegisto");
// The postal code column is CodPost here, while the header field is CodPostal, so it cannot be
// copied by name with the other address columns.
const QString kSqlFornecedor = QStringLiteral(
    "SELECT Codigo, Descricao, Morada, Local, CodPost, Deferencia, Contribuinte, ID_TarvoComNet FROM Fornece "
    "WHERE Codigo = ? ORDER BY NumRegisto");
const QString kSqlUnidadeCompra =
    QStringLiteral("SELECT UnidadeCompra FROM Produtos WHERE Codigo = ? ORDER BY NumRegisto");
// The client's name and address come from the order itself, not from Clientes, so the record shows
// them as the order holds them.
const QString kSqlEncomendaCliente = QStringLiteral(
    "SELECT CodCliente, DataPedido, Descricao, Morada, Local, CodPostal, Deferencia, Contribuinte, Observa, "
    "Utilizador, Armazem FROM CliMovEnc WHERE Numenc = ? ORDER BY NumRegisto");
// This table has its own column names: Desc1 to Desc3 instead of DescC1 to DescC3, and ObsLinha
// for the line's remark.
const QString kSqlLinhasCliente = QStringLiteral(
    "SELECT CodProduto, Descricao, Quantidade, Desc1, Desc2, Desc3, IvaTabVenda, IvaTaxaVenda, UnidadeVenda, "
    "ObsLinha FROM CliLinEnc WHERE Numenc = ? AND TipoMov = ? ORDER BY NumRegisto");
// A salesman's order holds only the client's code, so the name and address need kSqlCliente.
const QString kSqlEncomendaVendedor =
    QStringLiteral("SELECT Data, Cliente, Observa, Utilizador FROM VendEncCab WHERE Numenc = ? ORDER BY NumRegisto");
const QString kSqlCliente = QStringLiteral("SELECT Descricao, Morada, Local, CodPost, Deferencia, Contribuinte "
                                           "FROM Clientes WHERE Codigo = ? ORDER BY NumRegisto");
// The row has no description, VAT or unit; kSqlProduto supplies them for each line. There is no
// TipoMov filter here, so every row of the order becomes a detail line.
const QString kSqlLinhasVendedor = QStringLiteral(
    "SELECT Produto, Quantidade, Desc1, Desc2, Desc3, Observa FROM VendEncCli WHERE Numenc = ? ORDER BY NumRegisto");
const QString kSqlProduto = QStringLiteral("SELECT Descricao, IvaTabVenda, IvaTaxaVenda, UnidadeVenda "
                                           "FROM Produtos WHERE Codigo = ? ORDER BY NumRegisto");

// One detail line of an order: what it carries besides zeros and blanks.
struct LinhaEncomenda
{
    // The Money members start at 0 and the texts empty, which is what a column missing from
    // ColunasEncomenda leaves in the line.
    QString produto, descricao;
    Money quantidade, preco, desconto1, desconto2, desconto3;
    QString tabelaIva;
    Money taxaIva;
    QString unidade, observacao;
};
// The columns an order line is read from, in LinhaEncomenda's order;
// nullptr for a value the row does not hold (left blank or 0).
struct ColunasEncomenda
{
    // The tables of this type are filled by position and every member has the same type, so a name
    // added, dropped or swapped in the wrong place still compiles and sends a column to the wrong
    // field. Change the order here and in all four tables together.
    const char *produto, *descricao, *quantidade, *preco, *desconto1, *desconto2, *desconto3, *tabelaIva, *taxaIva,
        *unidade, *observacao;
};

// The order number as its field holds it; throws CampoRegistoError when it
// is longer than the field.
QString numeroEncomenda(const QString &strNumeroDOC)
{
    // Cleaned as the header field cleans it, at a width that cuts nothing.
    QVariant numero = strNumeroDOC;
    QString alinhamento = QStringLiteral("E");
    // The returned text is not used: the call leaves the cleaned number in `numero`, and that is
    // what gets measured and returned.
    CampoRegistoTCN::FormataCampo_str(numero, int(strNumeroDOC.size()), alinhamento);
    const QString limpo = numero.toString();
    // The width is found by position, so NumDocumento must stay the fifth field of the header
    // layout. If a field is inserted before it, this check would measure against another field's
    // width.
    const int largura = LayoutRegistoTCN::LayoutCabecalho().at(4).largura; // NumDocumento
    // The header would silently cut a longer number and the record would then name a different
    // order. With a width of 10, a cleaned number of 10 characters passes and one of 11 throws.
    // Both callers check before reading anything, so a refused number leaves their arguments as
    // they were.
    if (limpo.size() > largura)
        throw CampoRegistoError(limpo, largura);
    return limpo;
}

// The order's header line and CR LF from `valores` (the order's own
// fields), with the sender, receiver, number and the blanks and zeros every
// order record has; the first `campos` fields of the header. The three
// variables take their fields' text.
QString cabecalhoEncomenda(QVariantMap &valores, QString &strEmissor, QString &strReceptor, QString &strNumeroDOC,
                           int campos)
{
    // These two are inserted last and replace any value the caller put under the same names.
    valores.insert(QStringLiteral("DescFinPer"), 0);
    valores.insert(QStringLiteral("Entregou"), 0);
    // The map is changed by this call: the sender, receiver and number are added to it and then
    // read back into the three variables, so the caller sees them as the record carries them.
    return RegistosDocumentosTCN::LinhaCabecalho_str(valores, strEmissor, strReceptor, strNumeroDOC, campos);
}

// The order line of the recordset's current row.
LinhaEncomenda leLinhaEncomenda(const Recordset &rs, const ColunasEncomenda &colunas)
{
    LinhaEncomenda linha;
    // The nullptr test matters: without it the row would be asked for a column with no name
    // instead of leaving the member at its default.
    const auto texto = [&rs](const char *coluna, QString &destino) {
        if (coluna)
            destino = rs.text(QString::fromLatin1(coluna));
    };
    const auto quantia = [&rs](const char *coluna, Money &destino) {
        if (coluna)
            destino = rs.money(QString::fromLatin1(coluna));
    };
    // Only the current row is read; the caller moves the recordset on.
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

// The detail line of an order line, and CR LF.
QString linhaEncomenda(LinhaDetalheTCN &detalhe, const LinhaEncomenda &linha)
{
    using L = LinhaDetalheTCN;
    // Every slot this line does not fill is empty, whatever a failed line
    // before it left there.
    detalhe.LimpaSlots();
    // An amount the order does not have is written as the text of 0, not left empty as the text
    // slots are, so these eighteen slots are filled after LimpaSlots. An amount slot added to
    // LinhaDetalheTCN needs a place in this list or a value below.
    const QString zero = CampoRegistoTCN::NumeroLinha_str(Money(), 4);
    for (QString L::*lugar :
         {&L::strLinValorIva, &L::strLinDescontoPerGeral, &L::strLinValDescontoGeral, &L::strLinValDesconto1,
          &L::strLinValDesconto2, &L::strLinValDesconto3, &L::strLinTotalDesconto, &L::strLinValDespesa,
          &L::strLinDespesaPer, &L::strLinValorIliq, &L::strLinPortes, &L::strLinOutUniQuant, &L::strLinTaxaIRS,
          &L::strLinIncidIRS, &L::strLinValorIRS, &L::strLinImpostoComIva, &L::strLinIvaImpostos,
          &L::strLinImpostoSemIva})
        detalhe.*lugar = zero;
    detalhe.strLinProduto = linha.produto;
    detalhe.strLinDescricao = linha.descricao;
    // Quantity and price take 4 decimals, discounts and the VAT rate 2, the same as the product
    // lines of the stored documents.
    detalhe.strLinQuantidade = CampoRegistoTCN::NumeroLinha_str(linha.quantidade, 4);
    detalhe.strLinPreco = CampoRegistoTCN::NumeroLinha_str(linha.preco, 4);
    // An order has no separate applied price, so it repeats the line's price. Only "0003" reads a
    // price column; in the other orders both are 0.
    detalhe.strLinPrecoAplicado = detalhe.strLinPreco;
    detalhe.strLinDesconto1 = CampoRegistoTCN::NumeroLinha_str(linha.desconto1, 2);
    detalhe.strLinDesconto2 = CampoRegistoTCN::NumeroLinha_str(linha.desconto2, 2);
    detalhe.strLinDesconto3 = CampoRegistoTCN::NumeroLinha_str(linha.desconto3, 2);
    detalhe.strLinTabelaIva = linha.tabelaIva;
    detalhe.strLinTaxaIva = CampoRegistoTCN::NumeroLinha_str(linha.taxaIva, 2);
    detalhe.strLinUnidade = linha.unidade;
    detalhe.strLinObservacao = linha.observacao;
    // The text is composed from the slots as they stand, so every slot must be set before this
    // call.
    return detalhe.Gera_Linha_Detalhe_str() + LayoutRegistoTCN::kFimLinha;
}

// The totals line of an order: every total 0.
QString totaisEncomenda()
{
    // The map is a named variable because FormataLinha_str works on the map it is given, as
    // LinhaCabecalho_str shows by reading its fields back afterwards.
    QVariantMap totais{{QStringLiteral("Valor"), 0},
                       {QStringLiteral("Desconto"), 0},
                       {QStringLiteral("IVA"), 0},
                       {QStringLiteral("TotalDoc"), 0}};
    // No line end is added, unlike the header and detail lines: the totals close the record. The
    // layout is the one without the VAT groups.
    return LayoutRegistoTCN::FormataLinha_str(LayoutRegistoTCN::LayoutTotais(false), totais);
}

// An order to a supplier under the code `strCodigo` (0001, 0011).
QString encomendaFornecedor(LinhaDetalheTCN &detalhe, const QString &strCodigo, QString &strEmissor,
                            QString &strReceptor, QString &strNumeroDOC)
{
    // Header and lines are both found by the number the record carries.
    const QString numero = numeroEncomenda(strNumeroDOC);
    Recordset encomenda;
    // The search uses the cleaned copy and leaves strNumeroDOC alone, so when no order is found
    // the caller's number, sender and receiver are unchanged.
    LeituraEmpresaTCN::AbreLeitura(encomenda, kSqlEncomendaFornecedor, {numero});
    if (encomenda.isEOF())
        return QString();

    // The supplier's exchange code; an order without a supplier has none.
    if (encomenda.isNull("CodFornece"))
        strReceptor.clear();
    else
        LeituraEmpresaTCN::ReceptorEntidade(strReceptor, encomenda.text("CodFornece"), QStringLiteral("F"));

    // These fields have a fixed value or a column with another name. A header field that gets no
    // entry, such as CondPag or DataVenc, goes out blank.
    QVariantMap valores{
        {QStringLiteral("Data"), encomenda.value("DataPedido")},
        {QStringLiteral("TipoTransaccao"), strCodigo},
        {QStringLiteral("CodigoEntidade"), encomenda.value("CodFornece")},
        {QStringLiteral("CliFor"), QStringLiteral("F")},
        {QStringLiteral("Indicador"), QStringLiteral("N")},
        {QStringLiteral("DescricaoTipoDoc"), QStringLiteral("Encomenda ao Fornecedor")},
    };
    // These columns share their names with the header fields. The values are passed on as read, so
    // a Null reaches the layout as a Null and becomes an empty field.
    for (const char *coluna : {"Descricao", "Morada", "Local", "CodPostal", "Deferencia", "Contribuinte", "Observa",
                               "Utilizador", "Armazem"})
        valores.insert(QString::fromLatin1(coluna), encomenda.value(QString::fromLatin1(coluna)));
    // Set only once the order is known to exist, and before the header is built, because the
    // header takes the number from this variable.
    strNumeroDOC = numero;
    QString registo =
        cabecalhoEncomenda(valores, strEmissor, strReceptor, strNumeroDOC, LayoutRegistoTCN::kCamposCabecalhoCurto);

    Recordset linhas;
    // Only lines whose TipoMov is "P" go into the record; the order's other lines are left out.
    LeituraEmpresaTCN::AbreLeitura(linhas, kSqlLinhasFornecedor, {numero, QStringLiteral("P")});
    // The nullptr is the price, fourth in the order of ColunasEncomenda.
    static const ColunasEncomenda colunas = {"CodProduto",    "Descricao",     "Quantidade", nullptr,
                                             "DescC1",        "DescC2",        "DescC3",     "IvaTabCompra",
                                             "IvaTaxaCompra", "UnidadeCompra", "Observa"};
    // An order without such lines still gives a record, made of the header and the totals.
    for (; !linhas.isEOF(); linhas.moveNext())
        registo += linhaEncomenda(detalhe, leLinhaEncomenda(linhas, colunas));
    return registo + totaisEncomenda();
}

} // namespace

// The type and year are unnamed because they are not used: an order to a supplier is found by its
// number alone.
QString RegistosEncomendasTCN::Ficheiro_0001_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                                 const QString &, QString &strNumeroDOC, const QString &)
{
    return encomendaFornecedor(detalhe, QStringLiteral("0001"), strEmissor, strReceptor, strNumeroDOC);
}

// Differs from "0001" only in the transaction code written in the header.
QString RegistosEncomendasTCN::Ficheiro_0011_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                                 const QString &, QString &strNumeroDOC, const QString &)
{
    return encomendaFornecedor(detalhe, QStringLiteral("0011"), strEmissor, strReceptor, strNumeroDOC);
}

// Unlike the other orders, a requisition is found by type, number and year together, and its
// header and lines come from the same rows.
QString RegistosEncomendasTCN::Ficheiro_0003_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                                 const QString &strTipoDOC, QString &strNumeroDOC,
                                                 const QString &strAnoDoc)
{
    Recordset requisicao;
    LeituraEmpresaTCN::AbreLeitura(requisicao, kSqlRequisicao, {strTipoDOC, strNumeroDOC, strAnoDoc});
    if (requisicao.isEOF())
        return QString();

    QString registo;
    {
        // The first row's supplier, a Null code matching none.
        Recordset fornecedor;
        LeituraEmpresaTCN::AbreLeitura(fornecedor, kSqlFornecedor, {requisicao.value("Fornece")});
        if (!fornecedor.isEOF()) {
            // The exchange code is taken from the supplier's row just read, which also fills the
            // address, so ReceptorEntidade is not needed here.
            strReceptor = fornecedor.text("ID_TarvoComNet");
            // The stamp holds date and time but the header's Data takes only the date. A stamp
            // that is not valid, such as one from an empty column, gives an empty text.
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
            // This must come before the loop below: the header's date and user are read from the
            // requisition's first row, and the loop moves past it.
            registo = cabecalhoEncomenda(valores, strEmissor, strReceptor, strNumeroDOC,
                                         LayoutRegistoTCN::kCamposCabecalhoCurto);
        }
    }

    // The unit is the product's purchase unit.
    static const ColunasEncomenda colunas = {"Produto", "Descricao", "Quantidade", "PrecoCompra", "DescC1", "DescC2",
                                             "DescC3",  "IvaTabC",   "IvaTxC",     nullptr,       nullptr};
    // The recordset is still on its first row, which served the header and is also the first line.
    // Moving it before this loop would lose that line.
    for (; !requisicao.isEOF(); requisicao.moveNext()) {
        LinhaEncomenda linha = leLinhaEncomenda(requisicao, colunas);
        // One more read for each line, by the product code as text. It fills the unit that the
        // table above leaves out.
        linha.unidade = LeituraEmpresaTCN::PrimeiroValor_str(kSqlUnidadeCompra, {linha.produto});
        registo += linhaEncomenda(detalhe, linha);
    }
    return registo + totaisEncomenda();
}

QString RegistosEncomendasTCN::Ficheiro_5000_str(LinhaDetalheTCN &detalhe, QString &strEmissor, QString &strReceptor,
                                                 const QString &, QString &strNumeroDOC, const QString &,
                                                 bool blnModuloVendedores)
{
    // Header and lines are both found by the number the record carries.
    const QString numero = numeroEncomenda(strNumeroDOC);
    Recordset encomenda;
    // blnModuloVendedores picks the table, and the two queries name their columns differently
    // (Cliente and Data against CodCliente and DataPedido). The branches below must therefore
    // follow the same flag, or they would ask for columns this recordset lacks.
    LeituraEmpresaTCN::AbreLeitura(encomenda, blnModuloVendedores ? kSqlEncomendaVendedor : kSqlEncomendaCliente,
                                   {numero});
    if (encomenda.isEOF())
        return QString();

    // To the head office, whatever the order's client.
    strReceptor = LeituraEmpresaTCN::CodigoSede_str();

    // Observa and Utilizador are the only columns with the same name in both queries, so they are
    // set once here.
    QVariantMap valores{
        {QStringLiteral("TipoTransaccao"), QStringLiteral("5000")},
        {QStringLiteral("Observa"), encomenda.value("Observa")},
        {QStringLiteral("Utilizador"), encomenda.value("Utilizador")},
        {QStringLiteral("CliFor"), QStringLiteral("C")},
    };
    if (blnModuloVendedores) {
        valores.insert(QStringLiteral("Data"), encomenda.value("Data"));
        valores.insert(QStringLiteral("CodigoEntidade"), encomenda.value("Cliente"));
        // The client's own name, address and taxpayer number; blanks for a
        // client the company does not hold (a Null code matches none).
        Recordset cliente;
        LeituraEmpresaTCN::AbreLeitura(cliente, kSqlCliente, {encomenda.value("Cliente")});
        if (!cliente.isEOF()) {
            // CodPostal is set apart because Clientes calls it CodPost.
            for (const char *coluna : {"Descricao", "Morada", "Local", "Deferencia", "Contribuinte"})
                valores.insert(QString::fromLatin1(coluna), cliente.value(QString::fromLatin1(coluna)));
            valores.insert(QStringLiteral("CodPostal"), cliente.value("CodPost"));
        }
        // Indicador is "S" for an order taken by a salesman and "N" for one of the company's own.
        valores.insert(QStringLiteral("Indicador"), QStringLiteral("S"));
        valores.insert(QStringLiteral("DescricaoTipoDoc"), QStringLiteral("Encomenda de Cliente (Interna - Vend.)"));
    } else {
        valores.insert(QStringLiteral("Data"), encomenda.value("DataPedido"));
        valores.insert(QStringLiteral("CodigoEntidade"), encomenda.value("CodCliente"));
        // Armazem is copied only here; a salesman's order has no such column and its field stays
        // blank.
        for (const char *coluna :
             {"Descricao", "Morada", "Local", "CodPostal", "Deferencia", "Contribuinte", "Armazem"})
            valores.insert(QString::fromLatin1(coluna), encomenda.value(QString::fromLatin1(coluna)));
        valores.insert(QStringLiteral("Indicador"), QStringLiteral("N"));
        valores.insert(QStringLiteral("DescricaoTipoDoc"), QStringLiteral("Encomenda de Cliente (Interna)"));
    }
    strNumeroDOC = numero;
    // The header length also depends on the flag: a salesman's order has its own field count, the
    // company's own order uses the short header.
    QString registo = cabecalhoEncomenda(valores, strEmissor, strReceptor, strNumeroDOC,
                                         blnModuloVendedores ? LayoutRegistoTCN::kCamposCabecalhoVendedores
                                                             : LayoutRegistoTCN::kCamposCabecalhoCurto);

    Recordset linhas;
    if (blnModuloVendedores) {
        // Of the five nullptr values, the description, VAT table, VAT rate and unit are filled
        // below from the product. The price is not, so it stays 0.
        static const ColunasEncomenda colunas = {"Produto", nullptr, "Quantidade", nullptr, "Desc1",  "Desc2",
                                                 "Desc3",   nullptr, nullptr,      nullptr, "Observa"};
        LeituraEmpresaTCN::AbreLeitura(linhas, kSqlLinhasVendedor, {numero});
        for (; !linhas.isEOF(); linhas.moveNext()) {
            LinhaEncomenda linha = leLinhaEncomenda(linhas, colunas);
            // The product's name, VAT and unit; blanks and 0 for a product
            // the company does not hold.
            Recordset produto;
            // The code is bound as the row's value, not as text, so a Null code stays Null and
            // finds no product.
            LeituraEmpresaTCN::AbreLeitura(produto, kSqlProduto, {linhas.value("Produto")});
            if (!produto.isEOF()) {
                linha.descricao = produto.text("Descricao");
                linha.tabelaIva = produto.text("IvaTabVenda");
                linha.taxaIva = produto.money("IvaTaxaVenda");
                linha.unidade = produto.text("UnidadeVenda");
            }
            // Written whether or not the product was found, so no line of the order drops out of
            // the record.
            registo += linhaEncomenda(detalhe, linha);
        }
    } else {
        // These lines carry their own description, VAT and unit, so Produtos is not read.
        static const ColunasEncomenda colunas = {"CodProduto",   "Descricao",    "Quantidade", nullptr,
                                                 "Desc1",        "Desc2",        "Desc3",      "IvaTabVenda",
                                                 "IvaTaxaVenda", "UnidadeVenda", "ObsLinha"};
        LeituraEmpresaTCN::AbreLeitura(linhas, kSqlLinhasCliente, {numero, QStringLiteral("P")});
        for (; !linhas.isEOF(); linhas.moveNext())
            registo += linhaEncomenda(detalhe, leLinhaEncomenda(linhas, colunas));
    }
    return registo + totaisEncomenda();
}

QStringList RegistosEncomendasTCN::InstrucoesEncomendas()
{
    // Holds each statement defined at the top of these sources, and is kept by hand: a new one
    // must be added here too. The reads made through CodigoSede_str and ReceptorEntidade belong to
    // LeituraEmpresaTCN and are not listed.
    return {kSqlEncomendaFornecedor,
            kSqlLinhasFornecedor,
            kSqlRequisicao,
            kSqlFornecedor,
            kSqlUnidadeCompra,
            kSqlEncomendaCliente,
            kSqlLinhasCliente,
            kSqlEncomendaVendedor,
            kSqlCliente,
            kSqlLinhasVendedor,
            kSqlProduto};
}

} // namespace wk
