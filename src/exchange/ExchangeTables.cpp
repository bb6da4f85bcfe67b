#include "exchange/ExchangeTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> ExchangeTables::tables()
{
    return {tarvoComNetTiposTransaccoes(), tarvoComNetConfigUtil(), tarvoComNetConfigClienteTipos(),
            tarvoComNetProdutosEquivalencias(), pdaRecibos(), vetMovCliente()};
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

} // namespace wk
