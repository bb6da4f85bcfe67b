#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

namespace {

// A table whose codes repeat (several rows of one code, read as distinct
// pairs): a plain index on the code.
TableSpec repeatingCodes(const QString &name, const QString &code, int codeWidth, const QList<ColumnSpec> &others)
{
    TableSpec table{name, {Columns::identity("NumRegisto"), Columns::text(code, codeWidth)}, {}};
    table.columns.append(others);
    table.indexes.append({QStringLiteral("IX_%1_%2").arg(name, code), {code}, false});
    return table;
}

} // namespace

// Budgets: the products priced simply (one row per code), by compound or by
// set price (rows repeat a code), the budgets (one number in several series)
// and the autos of the budgets (one auto code in several budgets).
QList<TableSpec> LookupTables::orcamentos()
{
    return {
        codeTable("ORCTabPrecosSimples", 15),
        repeatingCodes("OrcTabPrecosCompostos", "Codigo", 15, {Columns::text("Descricao")}),
        repeatingCodes("OrcTabPrecosConjuntos", "Codigo", 15, {Columns::text("Descricao")}),
        repeatingCodes("OrcOrcamentos", "OrcamentoNumero", 10,
                       {Columns::text("OrcamentoSerie"), Columns::text("OrcamentoDescricao"),
                        Columns::text("ClienteDescricao")}),
        repeatingCodes("OrcOrcamentosAutos", "Auto", 4, {Columns::text("AutoDescricao")}),
    };
}

} // namespace wk
