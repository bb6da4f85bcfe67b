#include "exchange/ExchangeTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> ExchangeTables::tables()
{
    return {tarvoComNetTiposTransaccoes(), tarvoComNetConfigUtil(), tarvoComNetConfigClienteTipos(),
            tarvoComNetProdutosEquivalencias(), pdaRecibos(), vetMovCliente(), tarvoComNetTabelasEnviar(),
            tarvoComNetTabelasEnviarRegistos(), tarvoComNetTabelasEnviarEncoTCN(), tarvoComNetTabPortes()};
}

// One row a transaction type: its 4-character code, its description as the
// sender names it (the export form's list and the message records) and as a
// receiver shows it.
TableSpec ExchangeTables::tarvoComNetTiposTransaccoes()
{
    return {"TarvoComNet_TiposTransaccoes",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo", 4),
                Columns::text("DescricaoEnvia", 50),
                Columns::text("DescricaoRecebe", 50),
            },
            {
                {"UX_TarvoComNet_TiposTransaccoes_Codigo", {"Codigo"}, true},
            }};
}

// One row a user code and a transaction code the user may send; the export
// form refuses a type below 9000 without its row.
TableSpec ExchangeTables::tarvoComNetConfigUtil()
{
    return {"TarvoComNet_ConfigUtil",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Utilizador", 2),
                Columns::text("TipoTransaccao", 4),
            },
            {
                {"UX_TarvoComNet_ConfigUtil_UtilizadorTipo", {"Utilizador", "TipoTransaccao"}, true},
            }};
}

// One row a client code and a movement type whose documents are not
// exchanged for that client.
TableSpec ExchangeTables::tarvoComNetConfigClienteTipos()
{
    return {"TarvoComNet_ConfigClienteTipos",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Cliente", 10),
                Columns::text("TipoMov"),
            },
            {
                {"IX_TarvoComNet_ConfigClienteTipos_ClienteTipoMov", {"Cliente", "TipoMov"}, false},
            }};
}

// One row a product code as a received file gives it (ProdutoFicheiro) and
// the company's product (Produto), for a client (Cliente; empty for a product
// registered as its own equivalence).
TableSpec ExchangeTables::tarvoComNetProdutosEquivalencias()
{
    return {"TarvoComNetProdutosEquivalencias",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Cliente", 10),
                Columns::text("ProdutoFicheiro", 15),
                Columns::text("Produto", 15),
            },
            {
                {"IX_TarvoComNetProdutosEquivalencias_ClienteFicheiro", {"Cliente", "ProdutoFicheiro"}, false},
                {"IX_TarvoComNetProdutosEquivalencias_Produto", {"Produto"}, false},
            }};
}

// The receipts taken on salesmen's handhelds: "S" in Processado once
// processed, in EnviadoTCN once sent through the exchange.
TableSpec ExchangeTables::pdaRecibos()
{
    return {"PDA_Recibos",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Vendedor"),
                // Null until marked, as the handhelds leave them.
                Columns::nullable(Columns::text("Processado", 1)),
                Columns::nullable(Columns::text("EnviadoTCN", 1)),
            },
            {
                {"IX_PDA_Recibos_Vendedor", {"Vendedor"}, false},
            }};
}

// The veterinary client documents of each user: "S" in Integrado once
// integrated.
TableSpec ExchangeTables::vetMovCliente()
{
    return {"Vet_MovCliente",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Utilizador", 2),
                Columns::nullable(Columns::text("Integrado", 1)),
            },
            {
                {"IX_Vet_MovCliente_Utilizador", {"Utilizador"}, false},
            }};
}

// One row a table to send and its destination client (Chave: the table's
// name followed by the client's code, or the client's code followed by the
// name for the order-taking peer); Automatico "N": not sent on an automatic
// request. Written outside this program.
TableSpec ExchangeTables::tarvoComNetTabelasEnviar()
{
    return {"TarvoComNetTabelasEnviar",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Chave", 60),
                Columns::text("Automatico", 1),
            },
            {
                {"IX_TarvoComNetTabelasEnviar_Chave", {"Chave"}, false},
            }};
}

// The rows marked for sending, one a key and row code, with the columns of
// every table the marked-tables sender knows (products, clients, bonus tiers
// and carriage rates). Written outside this program but for Existencia,
// brought up to the product's stock before products are sent.
TableSpec ExchangeTables::tarvoComNetTabelasEnviarRegistos()
{
    return {"TarvoComNetTabelasEnviarRegistos",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Chave", 60),
                Columns::text("Codigo", 15),
                Columns::text("Accao", 1),
                Columns::text("Descricao"),
                Columns::text("OutroDiscritivo"),
                Columns::money("PrecoVenda"),
                Columns::money("Desc1"),
                Columns::money("Desc2"),
                Columns::money("Desc3"),
                Columns::money("TaxaIVA"),
                Columns::text("IvaIncluido", 1),
                Columns::money("PromoPreco"),
                Columns::money("PromoDesc1"),
                Columns::dateTime("PromoDataInicial"),
                Columns::dateTime("PromoDataFinal"),
                Columns::money("Existencia"),
                Columns::money("PrecoPublico"),
                Columns::text("Categoria"),
                Columns::money("LimiteMinimo"),
                Columns::money("LimiteMaximo"),
                Columns::money("Bonus"),
                Columns::text("Localizacao"),
                Columns::text("TipoTransporte"),
            },
            {
                {"IX_TarvoComNetTabelasEnviarRegistos_ChaveCodigo", {"Chave", "Codigo"}, false},
            }};
}

// One row a client's code followed by a table's name for the order-taking
// peer: Activo "SIM" (any case) when the table is sent, SelectEnviar the
// SELECT statement that yields its product rows (run read-only).
TableSpec ExchangeTables::tarvoComNetTabelasEnviarEncoTCN()
{
    return {"TarvoComNetTabelasEnviar_EncoTCN",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Chave", 60),
                Columns::text("Activo", 3),
                Columns::text("SelectEnviar"),
            },
            {
                {"IX_TarvoComNetTabelasEnviar_EncoTCN_Chave", {"Chave"}, false},
            }};
}

// The carriage rates a client's order-taking program works with: one row a
// code, where it goes and how, its price and VAT.
TableSpec ExchangeTables::tarvoComNetTabPortes()
{
    return {"TarvoComNetTabPortes",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo", 15),
                Columns::text("Descricao"),
                Columns::text("Localizacao"),
                Columns::text("TipoTransporte"),
                Columns::money("PrecoVenda"),
                Columns::text("IvaIncluido", 1),
                Columns::money("TaxaIva"),
            },
            {
                {"IX_TarvoComNetTabPortes_Codigo", {"Codigo"}, false},
            }};
}

} // namespace wk
