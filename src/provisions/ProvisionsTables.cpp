#include "provisions/ProvisionsTables.h"

#include "data/Columns.h"

namespace wk {

QList<TableSpec> ProvisionsTables::tables()
{
    return {movGeneros(), movProGeneros()};
}

// A provisions delivery guide, by its number, with its totals (net,
// discount, VAT, document total), which its lines give.
TableSpec ProvisionsTables::movGeneros()
{
    return {"MovGeneros",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Numero"),
                Columns::money("Iliquido"),
                Columns::money("Desconto"),
                Columns::money("IVA"),
                Columns::money("TotalDoc"),
            },
            {
                {"IX_MovGeneros_Numero", {"Numero"}, false},
            }};
}

// The lines of a delivery guide: sale price, quantity and VAT rate (percent).
TableSpec ProvisionsTables::movProGeneros()
{
    return {"MovProGeneros",
            {
                Columns::identity("NumRegisto"),
                Columns::text("Numero"),
                Columns::money("PrecoVenda"),
                Columns::money("Quantidade"),
                Columns::money("IVATaxa"),
            },
            {
                {"IX_MovProGeneros_Numero", {"Numero"}, false},
            }};
}

} // namespace wk
