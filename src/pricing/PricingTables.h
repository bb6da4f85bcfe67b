#pragma once

#include "platform/TableSpec.h"

#include <QList>

namespace wk {

// Company-database tables of the product taxes and the discount tables: the
// tax definitions of products, the taxes of document lines and their totals
// per document and tax code, the discount table, the tabulated-discount sets
// and the discount tiers.
class PricingTables
{
public:
    static QList<TableSpec> tables();

    static TableSpec produtosImpostos();
    static TableSpec impostosMovProduto();
    static TableSpec impostosMovTerceiro();
    static TableSpec tabDescontos();
    static TableSpec tabDescontosTabelados();
    static TableSpec tabPatamaresDescontos();
};

} // namespace wk
