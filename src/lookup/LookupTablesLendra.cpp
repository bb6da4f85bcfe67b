#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

// Subscriptions and advertising: the contract types of subscriptions and of
// advertising and the complaint types of subscriptions (codes of 3
// characters as the lookups fill them; longer ones are kept whole).
QList<TableSpec> LookupTables::lendra()
{
    return {
        codeTable("LendraTabTiposContratosAss"),
        codeTable("LendraTabTiposContratosPub"),
        codeTable("LendraTabTiposReclamacoes"),
    };
}

} // namespace wk
