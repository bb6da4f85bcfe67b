// The orders to suppliers (0001, 0011, 0003) and what every order record
// shares: the order number's check, the header's fixed fields, the detail
// line of an order line and the zero totals.
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "exchange/CampoRegistoError.h"
#include "exchange/TarvoComNet.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

const QString kSqlEncomendaFornecedor = QStringLiteral(
    "SELECT CodFornece, DataPedido, Descricao, Morada, Local, CodPostal, Deferencia, Contribuinte, Observa, "
    "Utilizador, Armazem FROM ForMovEnc WHERE Numenc = ? ORDER BY NumRegisto");
const QString kSqlLinhasFornecedor = QStringLiteral(
    "SELECT CodProduto, Descricao, Quantidade, DescC1, DescC2, DescC3, IvaTabCompra, IvaTaxaCompra, UnidadeCompra, "
    "Observa FROM ForLinEnc WHERE Numenc = ? AND TipoMov = ? ORDER BY NumRegisto");
const QString kSqlRequisicao = QStringLiteral(
    "SELECT Fornece, datasys, Utilizador, Produto, Descricao, Quantidade, PrecoCompra, DescC1, DescC2, DescC3, "
    "IvaTabC, IvaTxC FROM ReqPedidos WHERE TipoSTK = ? AND NumSTK = ? AND AnoSTK = ? ORDER BY NumRegisto");
const QString kSqlFornecedor = QStringLiteral(
    "SELECT Codigo, Descricao, Morada, Local, CodPost, Deferencia, Contribuinte, ID_TarvoComNet FROM Fornece "
    "WHERE Codigo = ? ORDER BY NumRegisto");

} // namespace

void TarvoComNet::AbreLeitura(Recordset &rs, const QString &sql, const QVariantList &valores)
{
    // Every row read at the opening: the builders read further rows (the
    // supplier, the product) while they go through the lines, and a
    // connection streams one result at a time.
    Connection &principal = Orbo::connPrincipalAberta();
    if (!rs.open(principal, sql, valores, Recordset::Cursor::Static))
        DatabaseError::raise(rs, principal);
}

QString TarvoComNet::NumeroEncomenda_str(const QString &strNumeroDOC)
{
    // Cleaned as the header field cleans it, at a width that cuts nothing.
    QVariant numero = strNumeroDOC;
    QString alinhamento = QStringLiteral("E");
    FormataCampo_str(numero, int(strNumeroDOC.size()), alinhamento);
    const QString limpo = numero.toString();
    const int largura = LayoutCabecalho().at(4).largura; // NumDocumento
    if (limpo.size() > largura)
        throw CampoRegistoError(limpo, largura);
    return limpo;
}

QString TarvoComNet::CabecalhoEncomenda_str(QVariantMap &valores, QString &strEmissor, QString &strReceptor,
                                            QString &strNumeroDOC, int campos)
{
    valores.insert(QStringLiteral("Emissor"), strEmissor);
    valores.insert(QStringLiteral("Receptor"), strReceptor);
    valores.insert(QStringLiteral("NumDocumento"), strNumeroDOC);
    valores.insert(QStringLiteral("DescFinPer"), 0);
    valores.insert(QStringLiteral("Entregou"), 0);
    const QString linha = FormataLinha_str(LayoutCabecalho(), valores, campos);
    strEmissor = valores.value(QStringLiteral("Emissor")).toString();
    strReceptor = valores.value(QStringLiteral("Receptor")).toString();
    strNumeroDOC = valores.value(QStringLiteral("NumDocumento")).toString();
    return linha + kFimLinha;
}

QString TarvoComNet::LinhaEncomenda_str(const LinhaEncomenda &linha)
{
    // Every slot this line does not fill is empty, whatever a failed line
    // before it left there.
    for (QString TarvoComNet::*lugar : SlotsLinhaDetalhe())
        (this->*lugar).clear();
    const QString zero = NumeroLinha_str(Money(), 4);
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
    strLinPrecoAplicado = strLinPreco;
    strLinDesconto1 = NumeroLinha_str(linha.desconto1, 2);
    strLinDesconto2 = NumeroLinha_str(linha.desconto2, 2);
    strLinDesconto3 = NumeroLinha_str(linha.desconto3, 2);
    strLinTabelaIva = linha.tabelaIva;
    strLinTaxaIva = NumeroLinha_str(linha.taxaIva, 2);
    strLinUnidade = linha.unidade;
    strLinObservacao = linha.observacao;
    return Gera_Linha_Detalhe_str() + kFimLinha;
}

QString TarvoComNet::TotaisEncomenda_str()
{
    QVariantMap totais{{QStringLiteral("Valor"), 0},
                       {QStringLiteral("Desconto"), 0},
                       {QStringLiteral("IVA"), 0},
                       {QStringLiteral("TotalDoc"), 0}};
    return FormataLinha_str(LayoutTotais(false), totais);
}

QString TarvoComNet::Encomenda_Fornecedor_str(const QString &strCodigo, QString &strEmissor, QString &strReceptor,
                                              QString &strNumeroDOC)
{
    // Header and lines are both found by the number the record carries.
    const QString numero = NumeroEncomenda_str(strNumeroDOC);
    Recordset encomenda;
    AbreLeitura(encomenda, kSqlEncomendaFornecedor, {numero});
    if (encomenda.isEOF())
        return QString();

    // The supplier's exchange code; an order without a supplier has none.
    std::shared_ptr<Connection> principal = Orbo::connPrincipal();
    strReceptor = encomenda.isNull("CodFornece")
                      ? QString()
                      : Orbo::SelectCampo_str(QStringLiteral("Fornece"), QStringLiteral("ID_TarvoComNet"),
                                              QStringLiteral("Codigo"), encomenda.text("CodFornece"), {}, principal);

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
    strNumeroDOC = numero;
    QString registo = CabecalhoEncomenda_str(valores, strEmissor, strReceptor, strNumeroDOC, kCamposCabecalhoCurto);

    Recordset linhas;
    AbreLeitura(linhas, kSqlLinhasFornecedor, {numero, QStringLiteral("P")});
    for (; !linhas.isEOF(); linhas.moveNext()) {
        LinhaEncomenda linha;
        linha.produto = linhas.text("CodProduto");
        linha.descricao = linhas.text("Descricao");
        linha.quantidade = linhas.money("Quantidade");
        linha.desconto1 = linhas.money("DescC1");
        linha.desconto2 = linhas.money("DescC2");
        linha.desconto3 = linhas.money("DescC3");
        linha.tabelaIva = linhas.text("IvaTabCompra");
        linha.taxaIva = linhas.money("IvaTaxaCompra");
        linha.unidade = linhas.text("UnidadeCompra");
        linha.observacao = linhas.text("Observa");
        registo += LinhaEncomenda_str(linha);
    }
    return registo + TotaisEncomenda_str();
}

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

    std::shared_ptr<Connection> principal = Orbo::connPrincipal();
    for (; !requisicao.isEOF(); requisicao.moveNext()) {
        LinhaEncomenda linha;
        linha.produto = requisicao.text("Produto");
        linha.descricao = requisicao.text("Descricao");
        linha.quantidade = requisicao.money("Quantidade");
        linha.preco = requisicao.money("PrecoCompra");
        linha.desconto1 = requisicao.money("DescC1");
        linha.desconto2 = requisicao.money("DescC2");
        linha.desconto3 = requisicao.money("DescC3");
        linha.tabelaIva = requisicao.text("IvaTabC");
        linha.taxaIva = requisicao.money("IvaTxC");
        linha.unidade = Orbo::SelectCampo_str(QStringLiteral("Produtos"), QStringLiteral("UnidadeCompra"),
                                              QStringLiteral("Codigo"), linha.produto, {}, principal);
        registo += LinhaEncomenda_str(linha);
    }
    return registo + TotaisEncomenda_str();
}

QStringList TarvoComNet::InstrucoesEncomendas()
{
    return QStringList{kSqlEncomendaFornecedor, kSqlLinhasFornecedor, kSqlRequisicao, kSqlFornecedor}
           + InstrucoesEncomendaCliente();
}

} // namespace wk
