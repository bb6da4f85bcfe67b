#include "lookup/LookupTables.h"

#include "data/Columns.h"

namespace wk {

namespace {

// A subscriptions-and-advertising product table: NumRegisto, its product code
// (unique) and Descricao.
TableSpec productTable(const QString &name, const QString &codeColumn)
{
    return {name,
            {
                Columns::identity("NumRegisto"),
                Columns::text(codeColumn),
                Columns::text("Descricao"),
            },
            {
                {QStringLiteral("UX_%1_%2").arg(name, codeColumn), {codeColumn}, true},
            }};
}

// A contract table: NumRegisto, the contract number (unique; 10 characters as
// the lookups fill it, a longer one kept whole), Descricao, its state and
// its first and last days.
TableSpec contractTable(const QString &name)
{
    return {name,
            {
                Columns::identity("NumRegisto"),
                Columns::text("NumContrato"),
                Columns::text("Descricao"),
                Columns::text("Situacao"),
                Columns::dateTime("DataInicial"),
                Columns::dateTime("DataFinal"),
            },
            {
                {QStringLiteral("UX_%1_NumContrato").arg(name), {"NumContrato"}, true},
            }};
}

} // namespace

// Subscriptions and advertising: the contract types of subscriptions and of
// advertising and the complaint types of subscriptions, the labels, dispatch
// modes, persons responsible, colours, modules, columns, pages and editions,
// the advertising and subscription products and the two kinds of contract;
// and the fuel pumps. Codes are as the lookups fill them (3 characters, the
// pumps 2, the editions 5, the contracts 10); longer ones are kept whole.
QList<TableSpec> LookupTables::lendra()
{
    return {
        codeTable("LendraTabTiposContratosAss"),
        codeTable("LendraTabTiposContratosPub"),
        codeTable("LendraTabTiposReclamacoes"),
        codeTable("LendraTabEtiquetas"),
        codeTable("LendraTabModoExpedicao"),
        codeTable("TabBombas"),
        codeTable("LendraTabResponsaveis"),
        codeTable("LendraTabCores"),
        codeTable("LendraTabModulos"),
        codeTable("LendraTabColunas"),
        codeTable("LendraTabPaginas"),
        codeTable("LendraTabEdicoes"),
        productTable("LendraTabProdutosPub", "ProdutoPub"),
        productTable("LendraTabProdutosAss", "ProdutoAss"),
        contractTable("LendraPublicidade"),
        contractTable("LendraAssinaturas"),
    };
}

} // namespace wk
