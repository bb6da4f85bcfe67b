// The client order to the head office (5000): the company's own client
// orders, or those its salesmen took.
#include "exchange/TarvoComNet.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

// The company's own order carries the client's name and address in its row, so no lookup in
// Clientes is needed.
const QString kSqlEncomendaCliente = QStringLiteral(
    "SELECT CodCliente, DataPedido, Descricao, Morada, Local, CodPostal, Deferencia, Contribuinte, Observa, "
    "Utilizador, Armazem FROM CliMovEnc WHERE Numenc = ? ORDER BY NumRegisto");
const QString kSqlLinhasCliente = QStringLiteral(
    "SELECT CodProduto, Descricao, Quantidade, Desc1, Desc2, Desc3, IvaTabVenda, IvaTaxaVenda, UnidadeVenda, "
    "ObsLinha FROM CliLinEnc WHERE Numenc = ? AND TipoMov = ? ORDER BY NumRegisto");
// A salesman's order holds only the client's code; the name and address come from kSqlCliente.
const QString kSqlEncomendaVendedor =
    QStringLiteral("SELECT Data, Cliente, Observa, Utilizador FROM VendEncCab WHERE Numenc = ? ORDER BY NumRegisto");
const QString kSqlCliente = QStringLiteral("SELECT Descricao, Morada, Local, CodPost, Deferencia, Contribuinte "
                                           "FROM Clientes WHERE Codigo = ? ORDER BY NumRegisto");
// These lines have no description, VAT or unit, which kSqlProduto supplies for each product.
const QString kSqlLinhasVendedor = QStringLiteral(
    "SELECT Produto, Quantidade, Desc1, Desc2, Desc3, Observa FROM VendEncCli WHERE Numenc = ? ORDER BY NumRegisto");
const QString kSqlProduto = QStringLiteral("SELECT Descricao, IvaTabVenda, IvaTaxaVenda, UnidadeVenda "
                                           "FROM Produtos WHERE Codigo = ? ORDER BY NumRegisto");

} // namespace

// Builds header, lines and totals from one of two pairs of tables, chosen by blnModuloVendedores.
// The type and year are unused. An order that is not found gives an empty text.
QString TarvoComNet::Ficheiro_5000_str(QString &strEmissor, QString &strReceptor, const QString &,
                                       QString &strNumeroDOC, const QString &, bool blnModuloVendedores)
{
    // Header and lines are both found by the number the record carries.
    const QString numero = NumeroEncomenda_str(strNumeroDOC);
    Recordset encomenda;
    AbreLeitura(encomenda, blnModuloVendedores ? kSqlEncomendaVendedor : kSqlEncomendaCliente, {numero});
    // Checked before the receiver is set, so a missing order leaves strReceptor as the caller
    // passed it.
    if (encomenda.isEOF())
        return QString();

    // To the head office, whatever the order's client.
    strReceptor = CodigoSede_str();

    // Only the values that both kinds of order read under the same names; date, entity and address
    // depend on the table and are added below.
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
        AbreLeitura(cliente, kSqlCliente, {encomenda.value("Cliente")});
        if (!cliente.isEOF()) {
            // These columns bear the same names as the header fields, so one name serves for
            // reading and for storing.
            for (const char *coluna : {"Descricao", "Morada", "Local", "Deferencia", "Contribuinte"})
                valores.insert(QString::fromLatin1(coluna), cliente.value(QString::fromLatin1(coluna)));
            // Kept out of the loop because Clientes calls the column CodPost while the header
            // field is CodPostal.
            valores.insert(QStringLiteral("CodPostal"), cliente.value("CodPost"));
        }
        valores.insert(QStringLiteral("Indicador"), QStringLiteral("S"));
        valores.insert(QStringLiteral("DescricaoTipoDoc"), QStringLiteral("Encomenda de Cliente (Interna - Vend.)"));
    } else {
        // The date and client columns have other names here than in VendEncCab, but fill the same
        // header fields.
        valores.insert(QStringLiteral("Data"), encomenda.value("DataPedido"));
        valores.insert(QStringLiteral("CodigoEntidade"), encomenda.value("CodCliente"));
        // Armazem is copied only on this side, as the salesmen's query does not select it.
        for (const char *coluna :
             {"Descricao", "Morada", "Local", "CodPostal", "Deferencia", "Contribuinte", "Armazem"})
            valores.insert(QString::fromLatin1(coluna), encomenda.value(QString::fromLatin1(coluna)));
        valores.insert(QStringLiteral("Indicador"), QStringLiteral("N"));
        valores.insert(QStringLiteral("DescricaoTipoDoc"), QStringLiteral("Encomenda de Cliente (Interna)"));
    }
    // The header must carry the number used in the searches, not the text the caller sent.
    strNumeroDOC = numero;
    QString registo = CabecalhoEncomenda_str(valores, strEmissor, strReceptor, strNumeroDOC,
                                             blnModuloVendedores ? kCamposCabecalhoVendedores
                                                                 : kCamposCabecalhoCurto);

    Recordset linhas;
    if (blnModuloVendedores) {
        // The position of each name decides which part of the line it fills, so the order must not
        // change. A nullptr marks a part these rows lack: the second is the description, and the
        // eighth to tenth are VAT table, VAT rate and unit, as the list for the company's own
        // orders shows.
        static const ColunasEncomenda colunas = {"Produto", nullptr, "Quantidade", nullptr, "Desc1",  "Desc2",
                                                 "Desc3",   nullptr, nullptr,      nullptr, "Observa"};
        AbreLeitura(linhas, kSqlLinhasVendedor, {numero});
        for (; !linhas.isEOF(); linhas.moveNext()) {
            // Read before the product lookup, so that the product's values are laid over the
            // finished line and not overwritten by it.
            LinhaEncomenda linha = LeLinhaEncomenda(linhas, colunas);
            // The product's name, VAT and unit; blanks and 0 for a product
            // the company does not hold.
            Recordset produto;
            // One query for each line, made while linhas stands on that line's row.
            AbreLeitura(produto, kSqlProduto, {linhas.value("Produto")});
            if (!produto.isEOF()) {
                linha.descricao = produto.text("Descricao");
                linha.tabelaIva = produto.text("IvaTabVenda");
                linha.taxaIva = produto.money("IvaTaxaVenda");
                linha.unidade = produto.text("UnidadeVenda");
            }
            registo += LinhaEncomenda_str(linha);
        }
    } else {
        static const ColunasEncomenda colunas = {"CodProduto", "Descricao",   "Quantidade",   nullptr,
                                                 "Desc1",      "Desc2",       "Desc3",        "IvaTabVenda",
                                                 "IvaTaxaVenda", "UnidadeVenda", "ObsLinha"};
        // The lines are also limited to TipoMov "P"; rows of the same order with another value
        // stay out of the record.
        AbreLeitura(linhas, kSqlLinhasCliente, {numero, QStringLiteral("P")});
        for (; !linhas.isEOF(); linhas.moveNext())
            registo += LinhaEncomenda_str(LeLinhaEncomenda(linhas, colunas));
    }
    // An order without lines still gives a record, made of header and totals.
    return registo + TotaisEncomenda_str();
}

// Gives code outside this file the statements, which are otherwise private to it. A statement
// added above has to be added here too, or the list falls short of what Ficheiro_5000_str runs.
QStringList TarvoComNet::InstrucoesEncomendaCliente()
{
    return {kSqlEncomendaCliente, kSqlLinhasCliente, kSqlEncomendaVendedor,
            kSqlCliente,          kSqlLinhasVendedor, kSqlProduto};
}

} // namespace wk
