#include "certify/CertifyTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> CertifyTables::tables()
{
    return {movCliente(), movFornece(), movCaixa(), movBanco(), logGeral()};
}

// Client movements: one row per posted client document: the client, the
// document's client effect ("D+", "C+", "D-", "C-", ...), its date, year and
// due date (text "yyyy-mm-dd", the year 4 characters), its total and its
// open balance; its type and number, Integrou "S" once it is integrated
// into the accounting, and DataSys, the moment it was saved.
TableSpec CertifyTables::movCliente()
{
    return {"MovCliente",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Codigo", 10),
                Columns::text("Afecta", 2),
                Columns::text("Data", 10),
                Columns::text("Ano", 4),
                Columns::text("DataVenc", 10),
                Columns::money("TotalDoc"),
                Columns::money("SaldoDoc"),
                Columns::text("Integrou", 1),
                Columns::text("Tipo"),
                Columns::text("Numero"),
                Columns::dateTime("DataSys"),
            },
            {
                {"IX_MovCliente_CodigoAfecta", {"Codigo", "Afecta"}, false},
                {"IX_MovCliente_TipoData", {"Tipo", "Data"}, false},
                {"IX_MovCliente_TipoNumeroAno", {"Tipo", "Numero", "Ano"}, false},
            }};
}

// Supplier movements: one row per posted supplier document: its type,
// number (8 digits), date ("yyyy-mm-dd") and year, and DataSys, the moment it
// was saved.
TableSpec CertifyTables::movFornece()
{
    return {"MovFornece",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Tipo"),
                Columns::text("Numero"),
                Columns::text("Data", 10),
                Columns::text("Ano", 4),
                Columns::dateTime("DataSys"),
            },
            {
                {"IX_MovFornece_TipoData", {"Tipo", "Data"}, false},
                {"IX_MovFornece_TipoNumeroAno", {"Tipo", "Numero", "Ano"}, false},
            }};
}

// Cash movements: type, number (8 digits) and date ("yyyy-mm-dd").
TableSpec CertifyTables::movCaixa()
{
    return {"MovCaixa",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Tipo"),
                Columns::text("Numero"),
                Columns::text("Data", 10),
            },
            {
                {"IX_MovCaixa_TipoData", {"Tipo", "Data"}, false},
            }};
}

// Bank movements: type, number and year, and TipoOrigem, the movement type
// of the document of another module this movement reflects (empty for a
// movement of its own); the date "yyyy-mm-dd".
TableSpec CertifyTables::movBanco()
{
    return {"MovBanco",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Tipo"),
                Columns::text("Numero"),
                Columns::text("Ano", 4),
                Columns::text("TipoOrigem"),
                Columns::text("Data", 10),
            },
            {
                {"IX_MovBanco_TipoNumeroAno", {"Tipo", "Numero", "Ano"}, false},
                {"IX_MovBanco_TipoData", {"Tipo", "Data"}, false},
            }};
}

// The general log: who (Utilizador) did what (Accao "N" new, "A" altered,
// "E" deleted) in which module (Modulo "TB" code tables, "CA" cash), on which
// document (Tipo, Numero, Ano), product or code (Produto) and third party
// (Terceiro), with a note (Observa), a description, a value and the server's
// date and time (Null when it could not be read). Texts are kept whole.
TableSpec CertifyTables::logGeral()
{
    return {"LogGeral",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Utilizador"),
                Columns::text("Modulo"),
                Columns::text("Accao"),
                Columns::text("Observa"),
                Columns::text("Descricao"),
                Columns::money("Valor"),
                Columns::text("Tipo"),
                Columns::text("Numero"),
                Columns::text("Ano"),
                Columns::text("Produto"),
                Columns::text("Terceiro"),
                Columns::dateTime("DataSys"),
            },
            {
                {"IX_LogGeral_ModuloProduto", {"Modulo", "Produto"}, false},
            }};
}

} // namespace wk
