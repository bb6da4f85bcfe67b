#include "certify/CertifyTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> CertifyTables::tables()
{
    return {movCliente(), movFornece(), movCaixa(), movBanco()};
}

// Client movements: one row per posted client document: the client, the
// document's client effect ("D+", "C+", "D-", "C-", ...), its date, year and
// due date (text "yyyy-mm-dd", the year 4 characters), its total and its
// open balance.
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
            },
            {
                {"IX_MovCliente_CodigoAfecta", {"Codigo", "Afecta"}, false},
            }};
}

// Supplier movements: one row per posted supplier document.
TableSpec CertifyTables::movFornece()
{
    return {"MovFornece",
            {
                Columns::identity("NumRegisto"),
            },
            {}};
}

// Cash movements.
TableSpec CertifyTables::movCaixa()
{
    return {"MovCaixa",
            {
                Columns::identity("NumRegisto"),
            },
            {}};
}

// Bank movements.
TableSpec CertifyTables::movBanco()
{
    return {"MovBanco",
            {
                Columns::identity("NumRegisto"),
            },
            {}};
}

} // namespace wk
