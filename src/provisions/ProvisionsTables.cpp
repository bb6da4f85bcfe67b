#include "provisions/ProvisionsTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> ProvisionsTables::tables()
{
    return {generosConfig(), generosClientes(), movGeneros(), movProGeneros()};
}

// The provisions configuration, one row: the margin (percent) the guide
// lines propose over the purchase price and the layout (PDocumentos) a guide
// prints with.
TableSpec ProvisionsTables::generosConfig()
{
    return {"GenerosConfig",
            {
                Columns::identity("NumRegisto"),
                Columns::money("Margem"),
                Columns::text("Papel", 2),
            },
            {}};
}

// The provisions clients and ships, by a code zero-filled to 10 characters
// (one row per code): name, address, postal code (TabPostal), telephone,
// fax, taxpayer number, contact and notes; who saved the row last and when
// (server time).
TableSpec ProvisionsTables::generosClientes()
{
    return {"GenerosClientes",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo", 10),
                Columns::text("Descricao", 50),
                Columns::text("Morada", 50),
                Columns::text("Local", 50),
                Columns::text("CodPostal", 10),
                Columns::text("Telefone", 20),
                Columns::text("Fax", 20),
                Columns::text("Contribuinte", 20),
                Columns::text("Contacto", 50),
                Columns::text("Observa"),
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
            },
            {
                {"IX_GenerosClientes_Codigo", {"Codigo"}, false},
                // One client per code, also between workstations.
                {"UX_GenerosClientes_Codigo", {"Codigo"}, true},
            }};
}

// A provisions delivery guide, by its number (8 digits, one header per
// number): the provisions client (GenerosClientes), the issue date
// ("yyyy-mm-dd"), notes, places and times of loading and unloading (free
// text), its totals (net, discount, VAT, document total), which its lines
// give, and who wrote it last and when.
TableSpec ProvisionsTables::movGeneros()
{
    return {"MovGeneros",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Numero", 8),
                Columns::money("Iliquido"),
                Columns::money("Desconto"),
                Columns::money("IVA"),
                Columns::money("TotalDoc"),
                Columns::text("Cliente", 10),
                Columns::text("Data", 10),
                Columns::text("Observa"),
                Columns::text("LocalCarga", 30),
                Columns::text("LocalDescarga", 30),
                Columns::text("HoraCarga", 30),
                Columns::text("HoraDescarga", 30),
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
            },
            {
                {"IX_MovGeneros_Numero", {"Numero"}, false},
                // One header per guide number, also between workstations.
                {"UX_MovGeneros_Numero", {"Numero"}, true},
            }};
}

// The lines of a delivery guide: the guide's date, the product with its
// descriptions (also in English) and unit, quantity, purchase price, margin
// (percent), sale price, VAT code and rate (percent); who saved it and when.
TableSpec ProvisionsTables::movProGeneros()
{
    return {"MovProGeneros",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Numero", 8),
                Columns::money("PrecoVenda"),
                Columns::money("Quantidade"),
                Columns::money("IVATaxa"),
                Columns::text("Data", 10),
                Columns::text("Produto"),
                Columns::text("Descricao"),
                Columns::text("DescricaoIngles"),
                Columns::text("Unidade"),
                Columns::money("PrecoCompra"),
                Columns::money("Margem"),
                Columns::text("IVATabela", 2),
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
            },
            {
                {"IX_MovProGeneros_Numero", {"Numero"}, false},
            }};
}

} // namespace wk
