#include "pricing/PricingTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> PricingTables::tables()
{
    return {produtosImpostos(),      impostosMovProduto(),    impostosMovTerceiro(),
            tabDescontos(),          tabDescontosTabelados(), tabPatamaresDescontos()};
}

// The taxes a product carries besides VAT, one row per product and tax code
// (the code the clients' and suppliers' tax lists name). ValorUnitario above
// 0 makes a tax per unit; otherwise the base flags (0 or 1) make a percentage
// tax of the gross value and/or the discount through Factor1 to Factor3, and
// with both flags 0 the factors multiply the quantity. ValorResulSujeitoIVA
// 1: the tax bears the line's VAT; CalculaPrecoZero 1: computed on lines of
// price 0 too; ConvertePV1 to ConvertePV7: the multiplier of the tax per unit
// for each sale price list. The program writes none of these rows.
TableSpec PricingTables::produtosImpostos()
{
    TableSpec decl{"ProdutosImpostos",
                   {
                       Columns::identity("NumRegisto"),
                       Columns::text("Produto", 15),
                       Columns::text("Codigo"),
                       Columns::money("ValorUnitario"),
                       Columns::integer("Incid_Iliquido"),
                       Columns::integer("Incid_Desconto"),
                       Columns::money("Factor1"),
                       Columns::money("Factor2"),
                       Columns::money("Factor3"),
                       Columns::integer("ValorResulSujeitoIVA"),
                       Columns::integer("CalculaPrecoZero"),
                   },
                   {
                       {"IX_ProdutosImpostos_ProdutoCodigo", {"Produto", "Codigo"}, false},
                   }};
    for (int list = 1; list <= 7; ++list)
        decl.columns.append(Columns::money(QStringLiteral("ConvertePV%1").arg(list)));
    return decl;
}

// The taxes of document lines, one row per line and tax code: the document
// (Tipo, Numero, Ano), its entity (CliFor "C" or "F", Terceiro), the line
// (Produto, Identifica), the definition's tax per unit and the factors of a
// quantity-factor tax, the base of a percentage tax, the tax and its VAT
// (TaxaIVA, TabIVA "" when the tax bears none); Processa "S" counts it in
// the document's totals, Act_UPC "S" as a cost of the product. The totals
// read a document's rows, the deletes and readers a line's.
TableSpec PricingTables::impostosMovProduto()
{
    return {"ImpostosMovProduto",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Tipo"),
                Columns::text("Numero", 8),
                Columns::text("Ano", 4),
                Columns::text("CliFor", 1),
                Columns::text("Terceiro", 10),
                Columns::text("Produto", 15),
                Columns::text("Identifica"),
                Columns::text("CodigoImposto"),
                Columns::money("ValorUnitario"),
                Columns::money("Factor1"),
                Columns::money("Factor2"),
                Columns::money("Factor3"),
                Columns::money("Incidencia"),
                Columns::money("Imposto"),
                Columns::money("ValorIVA"),
                Columns::money("TaxaIVA"),
                Columns::text("TabIVA"),
                Columns::text("Processa", 1),
                Columns::text("Act_UPC", 1),
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
            },
            {
                {"IX_ImpostosMovProduto_Documento", {"Tipo", "Numero", "Ano", "CliFor", "Terceiro"}, false},
                {"IX_ImpostosMovProduto_Linha", {"Produto", "Identifica", "Tipo", "Numero", "Ano"}, false},
            }};
}

// The taxes of a document per tax code, one row per document, entity and
// code (the key below): the summed base, the tax rounded by the entity's
// document-VAT rounding, the summed VAT, and up to four VAT brackets, each
// with its VAT table, rate, base (the tax that bears it) and VAT.
TableSpec PricingTables::impostosMovTerceiro()
{
    TableSpec decl{"ImpostosMovTerceiro",
                   {
                       Columns::identity("NumRegisto"),
                       Columns::text("Tipo"),
                       Columns::text("Numero", 8),
                       Columns::text("Ano", 4),
                       Columns::text("CliFor", 1),
                       Columns::text("Terceiro", 10),
                       Columns::text("CodigoImposto"),
                       Columns::money("Incidencia"),
                       Columns::money("Imposto"),
                   },
                   {
                       {"UX_ImpostosMovTerceiro_DocumentoCodigoImposto",
                        {"Tipo", "Numero", "Ano", "CliFor", "Terceiro", "CodigoImposto"},
                        true},
                   }};
    for (int bracket = 1; bracket <= 4; ++bracket)
        decl.columns.append(Columns::text(QStringLiteral("TabIVA%1").arg(bracket)));
    for (int bracket = 1; bracket <= 4; ++bracket)
        decl.columns.append(Columns::money(QStringLiteral("TaxaIVA%1").arg(bracket)));
    for (int bracket = 1; bracket <= 4; ++bracket)
        decl.columns.append(Columns::money(QStringLiteral("IncidIVA%1").arg(bracket)));
    for (int bracket = 1; bracket <= 4; ++bracket)
        decl.columns.append(Columns::money(QStringLiteral("ValIVA%1").arg(bracket)));
    decl.columns += QList<ColumnSpec>{
        Columns::money("ValorIVA"),
        Columns::text("Utilizador", 2),
        Columns::dateTime("DataSys"),
    };
    return decl;
}

// The discount table: one rule per row for a client, a product and a list of
// warehouses (each code followed by ";"), optionally for movement types
// (Tipo, empty for any), valid between two days ("yyyy-mm-dd", both empty
// for an undated rule) and within a daily window ("hh:mm", "00:00" in both
// for none), while the stock is at least ControloQuant (when above 0).
// PrecoDesc says what the rule sets: "P" a price (PrecoDigit, or the sale
// price list PrecoPro "1" to "7"), "D" discounts (typed, the client's when
// DescCli is set, the product's when DescPro is), "T" both. The program
// writes none of these rows.
TableSpec PricingTables::tabDescontos()
{
    return {"TabDescontos",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Cliente", 10),
                Columns::text("Produto", 15),
                Columns::text("Armazem"),
                Columns::text("Tipo"),
                Columns::text("DataInicial", 10),
                Columns::text("DataFinal", 10),
                Columns::text("HoraIni", 5),
                Columns::text("HoraFim", 5),
                Columns::money("ControloQuant"),
                Columns::text("PrecoDesc", 1),
                Columns::money("PrecoDigit"),
                Columns::text("PrecoPro"),
                Columns::money("Desc1Digit"),
                Columns::money("Desc2Digit"),
                Columns::money("Desc3Digit"),
                Columns::text("DescCli"),
                Columns::text("DescPro"),
                Columns::integer("DescontoValor"),
                Columns::text("Modelo"),
            },
            {
                {"IX_TabDescontos_ClienteProdutoDataInicial", {"Cliente", "Produto", "DataInicial"}, false},
            }};
}

// Tabulated-discount sets: three discount percentages per code, the code
// clients and products carry in DescontoTabelado.
TableSpec PricingTables::tabDescontosTabelados()
{
    return {"TabDescontosTabelados",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo"),
                Columns::text("Descricao"),
                Columns::money("Desconto1"),
                Columns::money("Desconto2"),
                Columns::money("Desconto3"),
            },
            {
                {"UX_TabDescontosTabelados_Codigo", {"Codigo"}, true},
            }};
}

// Discount tiers: three sale-discount percentages per client group, family
// or sub-family (TipoPatamarCliente "TabGrupoCli", "TabFamCli" or
// "TabSubFamCli" names which, PatamarCliente the code), product
// tabulated-discount code, movement type and price range (both limits
// included). The program writes none of these rows.
TableSpec PricingTables::tabPatamaresDescontos()
{
    return {"TabPatamaresDescontos",
            {
                Columns::identity("NumRegisto"),
                Columns::text("TipoPatamarCliente"),
                Columns::text("PatamarCliente"),
                Columns::text("CodigoDesconto"),
                Columns::text("TipoMovimento"),
                Columns::money("LimiteMinimoPreco"),
                Columns::money("LimiteMaximoPreco"),
                Columns::money("DescontoVenda1"),
                Columns::money("DescontoVenda2"),
                Columns::money("DescontoVenda3"),
            },
            {
                {"IX_TabPatamaresDescontos_Patamar", {"PatamarCliente", "CodigoDesconto", "TipoMovimento"}, false},
            }};
}

} // namespace wk
