#include "certify/CertifyTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> CertifyTables::tables()
{
    return {movCliente(), movFornece(), movCaixa(), movBanco()};
}

// Client movements: one row per posted client document.
TableSpec CertifyTables::movCliente()
{
    return {"MovCliente",
            {
                Columns::identity("NumRegisto"),
            },
            {}};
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
