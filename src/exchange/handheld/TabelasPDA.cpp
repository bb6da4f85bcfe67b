/*
 * Describes the handheld work tables PDA_* as data: each table's name, columns and index, in the
 * form the program's table definitions use. tables() makes one call of tabela() per table, and
 * tabela() puts the shared key and salesman columns in front of the columns it is given, then adds
 * the index. Those columns come from three small helpers, for text, amounts and whole numbers,
 * which also mark them as nullable. No state is kept between calls, so a change to a helper
 * reaches each table that uses it.
 */
#include "exchange/handheld/TabelasPDA.h"

#include "data/Columns.h"

namespace wk {

namespace {

// A column the job fills and a record writes: Null when the job leaves it.
ColumnSpec texto(const char *nome, int largura)
{
    // The nullable wrapper goes round the finished text column, so the width still counts when a
    // value is present: texto("Contribuinte", 15) is a column 15 wide that may also hold Null. The
    // name is read as Latin-1, which the plain ASCII names in this file satisfy; a name in another
    // encoding would come out with wrong characters.
    return Columns::nullable(Columns::text(QString::fromLatin1(nome), largura));
}
// Prices, discounts, tax rates, balances and also plain quantities come through here, so
// Existencia and TaxaIva get the same money type as PrecoVenda1.
ColumnSpec numero(const char *nome)
{
    // No width is given here, unlike texto(): the size of an amount is whatever Columns::money
    // settles for the whole program.
    return Columns::nullable(Columns::money(QString::fromLatin1(nome)));
}
// Used for document numbers, counts of decimals and counts of days, such as UltNumeroREC,
// DecimaisPreco and DiasGestacao.
ColumnSpec inteiro(const char *nome)
{
    // Being nullable keeps a number the job did not set apart from a real 0, which for a count of
    // decimals is a meaningful value.
    return Columns::nullable(Columns::integer(QString::fromLatin1(nome)));
}

// A work table: its key, the salesman and the columns, indexed on the
// salesman.
TableSpec tabela(const char *nome, const QList<ColumnSpec> &colunas)
{
    // From this line on the string hides the function of the same name inside the body.
    const QString tabela = QString::fromLatin1(nome);
    // These two are built without the nullable wrapper: a row needs its key, and a row without a
    // salesman would belong to no handheld. Callers must leave both names out of colunas, or the
    // table would have the column twice.
    QList<ColumnSpec> todas{Columns::identity(QStringLiteral("NumRegisto")), Columns::text(QStringLiteral("Vendedor"))};
    // The order is key, salesman, then the caller's columns as listed. PDA_PagaComo, given Codigo
    // and Descricao, ends up as NumRegisto, Vendedor, Codigo, Descricao.
    todas += colunas;
    // The index name contains the table name so that it differs from table to table: PDA_Clientes
    // gives IX_PDA_Clientes_Vendedor. Renaming a table therefore renames its index too. Vendedor
    // is the one indexed column because the rows of all salesmen share a table and are told apart
    // by it.
    return {tabela, todas, {{QStringLiteral("IX_") + tabela + QStringLiteral("_Vendedor"), {"Vendedor"}, false}}};
}

} // namespace

// Builds the whole list anew on each call and returns it by value, so a caller may alter its list
// without touching another caller's.
QList<TableSpec> TabelasPDA::tables()
{
    // Codes that occur in several tables keep one width throughout: 15 for a product, 10 for a
    // client, 3 for a warehouse. PDA_Produtos.Codigo is 15 wide, and so are Produto in
    // PDA_MovProduto and ProdutoDefault in PDA_Config. Widen such a code in all of its tables
    // together, or a value that fits one will not fit the next. Dates are text of 10 characters,
    // not a date type.
    return {
        // The handheld's configuration, one row a salesman; the job writes it
        // last, once every other table of the salesman is filled.
        tabela("PDA_Config",
               {texto("Armazem", 3),         texto("TabDescontosMandaDataVazia", 1),
                texto("TipoPreco", 1),       texto("Preco", 1),
                texto("TipoDesconto", 1),    texto("Desconto1", 1),
                texto("Desconto2", 1),       texto("Desconto3", 1),
                inteiro("DecimaisPreco"),    inteiro("DecimaisQuantidade"),
                inteiro("DecimaisGeral"),    texto("VendedorDescricao", 30),
                texto("Fornecedor_CodigoTCN", 4), texto("Fornecedor_Contribuinte", 9),
                texto("NomeEmpresa", 50),    texto("AlteraPrecos", 1),
                texto("AlteraDescontos", 1), texto("TipoREC", 3),
                inteiro("UltNumeroREC"),     texto("MovimentaClientesBloqueados", 1),
                texto("Cabecalho1", 50),     texto("Cabecalho2", 50),
                texto("Cabecalho3", 50),     texto("Cabecalho4", 50),
                texto("Cabecalho5", 50),     texto("Cabecalho6", 50),
                texto("Cabecalho7", 50),     texto("TipoREC1", 3),
                inteiro("UltNumeroREC1"),    texto("AlterarNumeroRecibo", 1),
                texto("PermiteEliminarRecibos", 1), texto("PermiteMovimentarPrecoVendaZero", 1),
                texto("FornecedorDefault", 10), texto("ProdutoDefault", 15),
                texto("Subcentro", 50)}),
        tabela("PDA_Clientes",
               {texto("Codigo", 10),        texto("Descricao", 50),    texto("Deferencia", 20),
                texto("Morada", 50),        texto("Localidade", 50),   texto("CodigoPostal", 41),
                texto("Contribuinte", 15),  texto("Situacao", 1),      texto("Telefone", 30),
                texto("Telemovel", 30),     texto("Fax", 30),          texto("Email", 75),
                texto("Precario", 1),       numero("LimiteCredito"),   numero("Desconto1"),
                numero("Desconto2"),        numero("Desconto3"),       numero("Saldo"),
                texto("NumDravin", 10),     inteiro("DecValor"),       inteiro("DecDesc"),
                inteiro("DecIva"),          inteiro("DecMerLin"),      inteiro("DecDescLin"),
                inteiro("DecIvaLin"),       inteiro("DecMerGeral"),    inteiro("DecDescGeral"),
                inteiro("DecIvaGeral"),     inteiro("DecTotalGeral"),  texto("ArreValor", 1),
                texto("ArreDesc", 1),       texto("ArreIva", 1),       texto("ArreMerLin", 1),
                texto("ArreDescLin", 1),    texto("ArreIvaLin", 1),    texto("ArreMerGeral", 1),
                texto("ArreDescGeral", 1),  texto("ArreIvaGeral", 1),  texto("ArreTotalGeral", 1),
                texto("FormulaIVA", 1),     texto("Diversos", 1),      texto("CodigoPostal_Codigo", 10),
                texto("CondPag", 6)}),
        tabela("PDA_Produtos",
               {texto("Codigo", 15),         texto("Descricao", 50),       texto("Situacao", 1),
                texto("Unidade", 3),         texto("IvaIncluido", 1),      numero("TaxaIva"),
                numero("PrecoVenda1"),       numero("PrecoVenda2"),        numero("PrecoVenda3"),
                numero("PrecoVenda4"),       numero("PrecoVenda5"),        numero("PrecoVenda6"),
                numero("PrecoVenda7"),       numero("Desconto1"),          numero("Desconto2"),
                numero("Desconto3"),         texto("Lote", 1),             numero("Existencia"),
                numero("QtyConverteEtiquetas"), numero("UltPrecoCompra"),  numero("UltPrecoCusto"),
                numero("PrecoMedioCusto"),   numero("ValorImposto"),       texto("TabIva", 2)}),
        tabela("PDA_ArmazensExistencia",
               {texto("Produto", 15), texto("Armazem", 3), texto("Lote", 10), texto("DataFabrico", 10),
                texto("DataValidade", 10), numero("Existencia"), texto("Localizacao", 5)}),
        tabela("PDA_MovCliente",
               {texto("Cliente", 10), texto("Data", 10), texto("DataVenc", 10), texto("Tipo", 35),
                inteiro("Numero"), texto("Afecta", 2), numero("TotalDoc"), numero("SaldoDoc")}),
        tabela("PDA_MovProduto",
               {texto("Cliente", 10), texto("Produto", 15), texto("Data", 10), texto("Tipo", 35),
                inteiro("Numero"), texto("AfectaStk", 2), texto("AfectaCli", 2), numero("Quantidade"),
                numero("Preco"), numero("Desconto1"), numero("Desconto2"), numero("Desconto3"),
                texto("Bonus", 1)}),
        tabela("PDA_TabDescontos",
               {texto("Cliente", 10), texto("Produto", 15), texto("Armazem", 3), texto("DataInicial", 10),
                texto("DataFinal", 10), texto("PrecoDesc", 1), numero("PrecoDigit"), numero("Desc1Digit"),
                numero("Desc2Digit"), numero("Desc3Digit"), texto("DescCli", 1), texto("DescPro", 1),
                texto("PrecoPro", 1)}),
        tabela("PDA_Bonus",
               {texto("Codigo", 15), texto("Armazem", 3), texto("DataInicial", 10), texto("DataFinal", 10),
                texto("Cliente", 10), texto("Produto", 15), texto("FormulaAcumulativa", 1),
                texto("FormulaPatamar", 1)}),
        tabela("PDA_BonusPatamares",
               {texto("Codigo", 15), numero("LimiteMinimo"), numero("LimiteMaximo"), numero("BonusQuantidade")}),
        tabela("PDA_TabObjectivos",
               {texto("DataInicial", 10), texto("DataFinal", 10), texto("Produto", 15), numero("Quantidade")}),
        tabela("PDA_PagaComo", {texto("Codigo", 1), texto("Descricao", 25)}),
        tabela("PDA_ClienteProdutos", {texto("Cliente", 10), texto("Produto", 15)}),
        // The works variant.
        tabela("PDA_Obras",
               {texto("ObraNumero", 10), texto("ObraDescricao", 50), texto("Cliente", 10),
                texto("ClienteDescricao", 50), texto("ObraDataInicio", 10), texto("ObraDataPrevista", 10)}),
        tabela("PDA_ObrasEmpregados", {texto("Empregado", 4), texto("Descricao", 50)}),
        // The veterinary variant.
        tabela("PDA_Vet_TabAnimais",
               {texto("NumSanitario", 11), texto("Descricao", 50), texto("Tipo", 50), texto("Raca", 50),
                texto("Activo", 3), texto("ProprietarioActual", 10), inteiro("DiasQuebraParto"),
                inteiro("DiasGestacao")}),
        tabela("PDA_Vet_TabSemen",
               {texto("NumSanitario", 11), texto("Descricao", 50), texto("Tipo", 50), texto("Raca", 50),
                texto("Activo", 3), texto("Fornecedor", 10), texto("Produto", 15)}),
        tabela("PDA_Vet_TabTipoMov",
               {texto("Tipo", 3), texto("Descricao", 30), inteiro("UltNumero"), texto("UltData", 10),
                texto("UltHash", 200), texto("AfectaCli", 2), texto("AfectaStk", 2)}),
        tabela("PDA_Vet_Vendedores",
               {texto("Codigo", 2), texto("Descricao", 50), texto("ArmazemINS", 3), texto("CodigoInseminador", 3)}),
        tabela("PDA_Vet_MovProduto",
               {texto("Data", 10), texto("Cliente", 10), texto("Movimento", 3), texto("NumSanitario_ANIMAl", 11),
                texto("NumSanitario_Semen", 11), texto("Patologia", 50), texto("Produto", 15),
                texto("ProdutoDescricao", 50), numero("Quantidade"), numero("Preco"), numero("DescontoPer1"),
                numero("DescontoPer2"), numero("DescontoPer3"), numero("IvaTaxa")}),
    };
}

} // namespace wk
