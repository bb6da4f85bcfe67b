#include "agency/AgencyTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> AgencyTables::tables()
{
    return {navlorNavios(), navlorItems(), navlorTipos(), navlorConfig(), navlorMovNavios(), navlorMov(),
            navlorMovItem(), linRec(), atribui()};
}

// The ships the agency serves, by a code of 5 characters: name, address,
// postal code (TabPostal), master, shipowner (free text), port, gross
// tonnage and call sign; who saved the row last and when (server time).
TableSpec AgencyTables::navlorNavios()
{
    return {"NavlorNavios",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo", 5),
                Columns::text("Descricao", 50),
                Columns::text("Morada", 50),
                Columns::text("Local", 50),
                Columns::text("CodPostal", 10),
                Columns::text("Comandante", 50),
                Columns::text("Armador", 50),
                Columns::text("Porto", 50),
                Columns::money("Tonelagem"),
                Columns::text("CallSign", 50),
                Columns::text("Observa"),
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
            },
            {
                {"UX_NavlorNavios_Codigo", {"Codigo"}, true},
            }};
}

// The items that head the lines of agency documents; Altera 1 lets a line
// change the item's description.
TableSpec AgencyTables::navlorItems()
{
    return {"NavlorItems",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo", 3),
                Columns::text("Descricao", 50),
                Columns::integer("Altera"),
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
            },
            {
                {"UX_NavlorItems_Codigo", {"Codigo"}, true},
            }};
}

// Ship-ledger movement types: the effect on the ship's account (Afecta "R"
// revenue, "D" expense) and on the cash box (AfectaCaixa "NA", "R+", "P+"),
// the last number used (8 digits), the print layout (PDocumentos) and the
// signature mode ControloHash (0 none, 1 signed after the sequence check);
// a type with ControloHash 1 may not have its entries deleted.
TableSpec AgencyTables::navlorTipos()
{
    return {"NavlorTipos",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo", 3),
                Columns::text("Descricao", 30),
                Columns::text("Afecta", 1),
                Columns::text("AfectaCaixa", 2),
                Columns::text("UltNumero", 8),
                Columns::text("Papel", 2),
                Columns::text("Observa"),
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
                Columns::integer("ControloHash"),
            },
            {
                {"UX_NavlorTipos_Codigo", {"Codigo"}, true},
            }};
}

// The agency configuration, one row: the sales VAT table and the customer
// document types of the management and advance documents (TabTipoMov) and
// the ship-ledger type of the agency's entries (NavlorTipos).
TableSpec AgencyTables::navlorConfig()
{
    return {"NavlorConfig",
            {
                Columns::identity("NumRegisto"),
                Columns::text("TabelaIva", 50),
                Columns::text("TipoMovGestao", 50),
                Columns::text("TipoMovAdianta", 50),
                Columns::text("TipoMovAgencia", 50),
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
            },
            {}};
}

// The ship ledger: one entry per ship, type, number (8 digits) and year,
// dated "yyyy-mm-dd", with its total and its effect copied from the type
// ("R" revenue, "D" expense), a short heading (Observa) and a free
// description, its signature (Hash, HashControl 1 when signed, the
// certification note), the cash box and payment method, and who wrote it.
// The signature chain reads a type's year by number and by date: two keys
// give it the entry it wants at once, however long the ledger.
TableSpec AgencyTables::navlorMovNavios()
{
    return {"NavlorMovNavios",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Navio", 5),
                Columns::text("Tipo", 3),
                Columns::text("Numero", 8),
                Columns::text("Ano", 4),
                Columns::text("Data", 10),
                Columns::dateTime("DataSys"),
                Columns::money("Total"),
                Columns::text("Afecta", 1),
                Columns::text("Observa", 30),
                Columns::text("Descricao"),
                Columns::text("Hash"),
                Columns::integer("HashControl"),
                Columns::text("NotaCertificacao", 100),
                Columns::text("Caixa"),
                Columns::text("PagaComo"),
                Columns::text("Utilizador", 2),
            },
            {
                {"UX_NavlorMovNavios_TipoNumeroAno", {"Tipo", "Numero", "Ano"}, true},
                {"IX_NavlorMovNavios_NavioAfecta", {"Navio", "Afecta"}, false},
                {"IX_NavlorMovNavios_Data", {"Data"}, false},
                {"IX_NavlorMovNavios_TipoAnoNumero", {"Tipo", "Ano", "Numero"}, false},
                {"IX_NavlorMovNavios_TipoAnoData", {"Tipo", "Ano", "Data"}, false},
            }};
}

// Agency documents: one header per shipowner (Cliente), ship, customer-document
// type (Tipo) and, once closed, number, year and date ("yyyy-mm-dd"; empty
// texts while open); the call's currency, arrival and sailing ("yyyy-mm-dd",
// "hh:mm"), port, the shipowner's advance, the revenue total (Valor) with the
// currency's rate when it was written, the bank named at the closing and the
// ship-ledger entry the closing wrote.
TableSpec AgencyTables::navlorMov()
{
    return {"NavlorMov",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Cliente", 10),
                Columns::text("Navio", 5),
                Columns::text("Tipo"),
                Columns::text("Numero", 8),
                Columns::text("Ano", 4),
                Columns::text("Data", 10),
                Columns::text("Cambio", 1),
                Columns::text("DataArrival", 10),
                Columns::text("HoraArrival", 5),
                Columns::text("DataSaling", 10),
                Columns::text("HoraSaling", 5),
                Columns::text("CallingPort", 30),
                Columns::money("Adiantamento"),
                Columns::money("Valor"),
                Columns::money("CambioValor"),
                Columns::text("Banco", 35),
                Columns::text("Conta", 15),
                Columns::text("Tipo_MovNavio"),
                Columns::text("Num_MovNavio", 8),
                Columns::text("Ano_MovNavio", 4),
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
            },
            {
                {"IX_NavlorMov_TipoClienteNavio", {"Tipo", "Cliente", "Navio"}, false},
                // At most one open document per type, shipowner and ship.
                {"UX_NavlorMov_Aberto", {"Tipo", "Cliente", "Navio"}, true, "Numero = ''"},
                {"IX_NavlorMov_MovNavio", {"Tipo_MovNavio", "Num_MovNavio", "Ano_MovNavio"}, false},
                // The balance listing: by shipowner and ship in their order,
                // or by period alone.
                {"IX_NavlorMov_ClienteNavioData", {"Cliente", "Navio", "Data"}, false},
                {"IX_NavlorMov_Data", {"Data"}, false},
            }};
}

// The lines of agency documents, joined to their header by value (Cliente,
// Navio, Tipo, Numero, Ano): the agency item (NavlorItems), its description,
// what the agency paid out (Despesa) and charges the shipowner (Receita).
TableSpec AgencyTables::navlorMovItem()
{
    return {"NavlorMovItem",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo", 3),
                Columns::text("Descricao"),
                Columns::money("Despesa"),
                Columns::money("Receita"),
                Columns::text("Tipo"),
                Columns::text("Numero", 8),
                Columns::text("Ano", 4),
                Columns::text("Data", 10),
                Columns::text("Cliente", 10),
                Columns::text("Navio", 5),
                Columns::text("Utilizador", 2),
                Columns::dateTime("DataSys"),
            },
            {
                {"IX_NavlorMovItem_Documento", {"Cliente", "Navio", "Tipo", "Numero", "Ano"}, false},
            }};
}

// Document lines; those of the automatic receipts processing name the
// settled document (Tipo, Num, Ano), the receipt it is assigned to
// (TipoRec, NumRec, AnoRec) and the party ("C" client or "F" supplier, its
// code and its address code).
TableSpec AgencyTables::linRec()
{
    return {"LinRec",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Tipo"),
                Columns::text("Num"),
                Columns::text("Ano", 4),
                Columns::text("TipoRec"),
                Columns::text("NumRec"),
                Columns::text("AnoRec", 4),
                Columns::text("CliFor", 1),
                Columns::text("Terceiro", 10),
                Columns::text("CodigoMorada", 3),
            },
            {
                {"IX_LinRec_TipoNumAno", {"Tipo", "Num", "Ano"}, false},
                {"IX_LinRec_TipoRecNumRecAnoRec", {"TipoRec", "NumRec", "AnoRec"}, false},
            }};
}

// Allocations between two documents (Tipo0/Num0/Ano0 and Tipo1/Num1/Ano1):
// AValor was taken from the open balance (SaldoDoc) of both; deleting one of
// them gives it back to the other.
TableSpec AgencyTables::atribui()
{
    return {"Atribui",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Tipo0"),
                Columns::text("Num0"),
                Columns::text("Ano0", 4),
                Columns::text("Tipo1"),
                Columns::text("Num1"),
                Columns::text("Ano1", 4),
                Columns::money("AValor"),
            },
            {
                {"IX_Atribui_Documento0", {"Tipo0", "Num0", "Ano0"}, false},
                {"IX_Atribui_Documento1", {"Tipo1", "Num1", "Ano1"}, false},
            }};
}

} // namespace wk
