#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Products (codes of 15 characters when the company zero-fills them), their
// equivalences, bar codes and supplier references, the nomenclature of
// finished products, labels, packaging, stock breaks and items, and the
// products of the advertising and subscription contracts.
QList<TableSpec> LookupTables::produtos()
{
    return {
        {"Produtos",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Codigo", 15),
             Columns::text("Descricao"),
             Columns::text("Situacao"),
             Columns::text("DescricaoNavlor"),
             // 1: managed by batches / by garment reference.
             Columns::integer("Lote"),
             Columns::integer("Referencia"),
             // "1": the net price is taken with the purchase VAT rate.
             Columns::text("Medic"),
             Columns::money("IvaTaxaCompra"),
             // 1: its stock is controlled.
             Columns::integer("CtrlExistencia"),
             // Last purchase price, last cost and average cost.
             Columns::money("UltprecoCompra"),
             Columns::money("UltPrecoCusto"),
             Columns::money("PrecoMedioCusto"),
             // The sale prices of price lists 1 to 7, the sale VAT table and
             // rate, the sale and purchase discount percentages, the usual
             // salesman and the tabulated-discount code (TabDescontosTabelados).
             Columns::money("PrecoVenda1"),
             Columns::money("PrecoVenda2"),
             Columns::money("PrecoVenda3"),
             Columns::money("PrecoVenda4"),
             Columns::money("PrecoVenda5"),
             Columns::money("PrecoVenda6"),
             Columns::money("PrecoVenda7"),
             Columns::text("IvaTabVenda"),
             Columns::money("IvaTaxaVenda"),
             Columns::money("DescontoVenda1"),
             Columns::money("DescontoVenda2"),
             Columns::money("DescontoVenda3"),
             Columns::money("DescontoCompra1"),
             Columns::money("DescontoCompra2"),
             Columns::money("DescontoCompra3"),
             Columns::text("VendedorHabitual"),
             Columns::text("DescontoTabelado"),
             // The product's group, family and sub-family (TabGrupoPro,
             // TabFamPro, TabSubFamPro).
             Columns::text("Grupo"),
             Columns::text("Familia"),
             Columns::text("Subfamilia"),
             // The units it is sold and bought in (TabUnidades).
             Columns::text("UnidadeVenda"),
             Columns::text("UnidadeCompra"),
             // Its picture and reduced picture for the exchange's peers.
             Columns::blob("FotoWeb"),
             Columns::blob("FotoWeb1"),
         },
         {
             {"UX_Produtos_Codigo", {"Codigo"}, true},
             {"IX_Produtos_Descricao", {"Descricao"}, false},
         }},
        // A base product's equivalents, listed by Ordem; Interactividade 0
        // brings the equivalence to the user's attention. An equivalent is
        // also looked for on its own, to find its base.
        {"ProdutosEquivalentes",
         {
             Columns::identity("NumRegisto"),
             Columns::text("ProdutoBase", 15),
             Columns::text("ProdutoEquivalente", 15),
             Columns::integer("Interactividade"),
             Columns::integer("Ordem"),
         },
         {
             {"UX_ProdutosEquivalentes_ProdutoBaseProdutoEquivalente", {"ProdutoBase", "ProdutoEquivalente"}, true},
             {"IX_ProdutosEquivalentes_ProdutoEquivalente", {"ProdutoEquivalente"}, false},
         }},
        {"ProdutosCodigosBarras",
         {
             Columns::identity("NumRegisto"),
             Columns::text("CodigoBarras"),
             Columns::text("ProdutoBase", 15),
         },
         {
             {"UX_ProdutosCodigosBarras_CodigoBarras", {"CodigoBarras"}, true},
         }},
        // A supplier's own reference for a product; the program writes none of
        // these rows, so the lookup's key is an index, not a constraint.
        {"ProdutosOutrosDados",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Produto", 15),
             Columns::text("Fornecedor", 10),
             Columns::text("RefProduto"),
         },
         {
             {"IX_ProdutosOutrosDados_FornecedorRefProduto", {"Fornecedor", "RefProduto"}, false},
         }},
        // The fixed storage location of a product in a warehouse.
        {"ProdutosLocalizacoes",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Produto", 15),
             Columns::text("Armazem"),
             Columns::text("Localizacao"),
         },
         {
             {"UX_ProdutosLocalizacoes_ProdutoArmazem", {"Produto", "Armazem"}, true},
         }},
        // A finished product stands on as many rows as it has components.
        {"nomenclatura",
         {
             Columns::identity("NumRegisto"),
             Columns::text("ProdutoAcabado", 15),
             Columns::text("DescProdutoAcabado"),
         },
         {
             {"IX_nomenclatura_ProdutoAcabado", {"ProdutoAcabado"}, false},
         }},
        codeTable("Etiquetas"),
        codeTable("TabEmbalagens"),
        codeTable("TabRoturas"),
        codeTable("TabItem"),
        // A client's items; the same item code may stand for several clients.
        {"CliItem",
         {
             Columns::identity("NumRegisto"),
             Columns::text("Item"),
             Columns::text("Descricao"),
         },
         {
             {"IX_CliItem_Item", {"Item"}, false},
         }},
        // The products of the advertising and of the subscription contracts,
        // one row per product of a contract.
        {"LendraPublicidadeProdutos",
         {
             Columns::identity("NumRegisto"),
             Columns::text("ProdutoPub", 15),
             Columns::integer("NumContrato"),
         },
         {
             {"IX_LendraPublicidadeProdutos_ProdutoPub", {"ProdutoPub"}, false},
         }},
        {"LendraAssinaturasProdutos",
         {
             Columns::identity("NumRegisto"),
             Columns::text("ProdutoAss", 15),
             Columns::integer("NumContrato"),
         },
         {
             {"IX_LendraAssinaturasProdutos_ProdutoAss", {"ProdutoAss"}, false},
         }},
    };
}

} // namespace wk
