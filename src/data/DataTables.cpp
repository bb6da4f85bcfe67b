#include "data/DataTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> DataTables::tables()
{
    return {utilConfigDiv(), tarvoComNetConfig(), wDorvex(), tabTipoMov()};
}

// Small values kept per user, form and key; TipoConteudo names the type the
// value was written as ("Currency", "Long", "Boolean", "String", ...).
TableSpec DataTables::utilConfigDiv()
{
    return {"UtilConfig_Div",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Utilizador", 2),
                Columns::text("NomeForm"),
                Columns::text("Chave"),
                Columns::text("TipoConteudo"),
                Columns::text("Conteudo"),
                Columns::dateTime("DataSys"),
            },
            {
                {"UX_UtilConfig_Div_UtilizadorNomeFormChave", {"Utilizador", "NomeForm", "Chave"}, true},
            }};
}

// The company's identity with the data-exchange service and the service's
// server and login; the first row is the one used.
TableSpec DataTables::tarvoComNetConfig()
{
    return {"TarvoComNet_Config",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo"),
                Columns::text("CodigoSEDE"),
                Columns::text("Servidor"),
                Columns::text("Login"),
                Columns::text("Password"),
            },
            {}};
}

// Connection to the sibling product WDorvex: its server, the company value
// that names its database ("Dorvo" + Empresa), login and password.
TableSpec DataTables::wDorvex()
{
    return {"WDorvex",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Servidor"),
                Columns::text("Empresa"),
                Columns::text("Utilizador"),
                Columns::text("Password"),
            },
            {}};
}

// The movement types the whole product family shares: code, description,
// last number used, the document module (CL, FO, CX, ...), the effect codes
// on clients, suppliers, stock, cash and banks ("D+", "C+", "NA", ...), the
// VAT flag (0 or 1), the delivery-note flag GuiaTransp (1 for a delivery
// note) and a status; ControloHash 1 marks a type whose documents are
// certified (signed), which may not be deleted.
TableSpec DataTables::tabTipoMov()
{
    return {"TabTipoMov",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo"),
                Columns::text("Descricao"),
                Columns::text("UltNumero"),
                Columns::text("Modulo"),
                Columns::text("AfectaCli"),
                Columns::text("AfectaFor"),
                Columns::text("AfectaStk"),
                Columns::text("AfectaCaixa"),
                Columns::text("AfectaBan"),
                Columns::integer("AfectaIVA"),
                Columns::integer("GuiaTransp"),
                Columns::text("Situacao"),
                Columns::text("Utilizador"),
                Columns::dateTime("DataSys"),
                Columns::integer("ControloHash"),
            },
            {
                {"UX_TabTipoMov_Codigo", {"Codigo"}, true},
            }};
}

} // namespace wk
