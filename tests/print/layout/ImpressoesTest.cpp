// The columns a print condition names, and the condition's tests and order
// as statement text with bound values.
#include "data/DatabaseError.h"
#include "print/layout/Impressoes.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Each row pairs a condition text with the comma-joined list expected from it. The table passed in
// replaces the qualifier found in the text, so "A.x = 1 AND B.y<>2 and C.z>=3" read for T gives
// "T.x,T.y,T.z".
TEST(Impressoes, CamposCondicaoSQLListsTheQualifiedColumnsOfACondition)
{
    struct Row
    {
        const char *name;
        QString tabela;
        QString condicao;
        QString esperado;
    };
    // A column counts only once a comparison follows it, which is why the trailing "T.B" is
    // missing from its row. The stop words work in either case but only as whole words outside
    // quotes: 'BORDER' and T.ORDERS let the scan go on, while a bare BY ends it.
    const Row rows[] = {
        {"the scan stops at ORDER", "MovCliente",
         "MovCliente.Tipo='FA' and MovCliente.Numero=12 order by MovCliente.NumRegisto",
         "MovCliente.Tipo,MovCliente.Numero"},
        {"the condition the print builds", "NavlorMov", "NavlorMov.Tipo = ? AND NavlorMov.Numero = ?",
         "NavlorMov.Tipo,NavlorMov.Numero"},
        {"another table's name is replaced", "T", "A.x = 1 AND B.y<>2 and C.z>=3", "T.x,T.y,T.z"},
        {"a decimal number names no column", "T", "T.Valor>1.5 and T.Qt=2", "T.Valor,T.Qt"},
        {"a dotted quoted value names no column", "T", "T.Nome='a.b' and T.Tipo = 'O''Neil.x' and T.B=1",
         "T.Nome,T.Tipo,T.B"},
        {"ORDER inside a quoted value does not stop", "T", "T.Nome='BORDER' and T.Tipo='FA' ORDER BY T.NumRegisto",
         "T.Nome,T.Tipo"},
        {"keywords inside names do not stop", "T", "T.BYTE=1 and T.GROUPO=2 and T.ORDERS=3 and T.INNERS=4",
         "T.BYTE,T.GROUPO,T.ORDERS,T.INNERS"},
        {"GROUP stops", "T", "T.A=1 GROUP BY T.B", "T.A"},
        {"INNER stops", "T", "T.A=1 inner join X on X.b=T.c", "T.A"},
        {"BY stops", "T", "T.A=1 by T.B=2", "T.A"},
        {"case kept, a column twice listed twice", "T", "t.numero=1 or (T.NUMERO=2)", "T.numero,T.NUMERO"},
        {"a column still open at the end is left out", "T", "T.A=1 and T.B", "T.A"},
        {"letters outside ASCII", "T", "T.Descrição = ?", "T.Descrição"},
        {"no qualified column", "T", "Numero='1'", ""},
        {"empty", "T", "", ""},
    };
    for (const Row &row : rows) {
        // The expectation below does not end the test, so the trace is what tells which row a
        // failure belongs to.
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Impressoes::CamposCondicaoSQL(row.tabela, row.condicao), row.esperado);
    }
}

TEST(Impressoes, TheConditionsTestsAndOrderAreNamesWithBoundValues)
{
    CondicaoImpressao condicao;
    // The apostrophe in the second value would break a statement that had values pasted into it.
    // Here it has to come back unchanged in the parameter list, with only a question mark in the
    // text.
    condicao.campos = {{QStringLiteral("Tipo"), QStringLiteral("FA")},
                       {QStringLiteral("Numero"), QStringLiteral("O'Neil")}};
    condicao.ordem = {QStringLiteral("NumRegisto"), QStringLiteral("Linha")};

    // The list starts with one entry to show that the call appends: "antes" stays in front and the
    // new values follow in the order of their question marks.
    QVariantList params{QStringLiteral("antes")};
    EXPECT_EQ(Impressoes::CondicaoSQL(QStringLiteral("MovCliente"), condicao, params),
              QStringLiteral("MovCliente.Tipo = ? AND MovCliente.Numero = ?"));
    EXPECT_EQ(params, (QVariantList{QStringLiteral("antes"), QStringLiteral("FA"), QStringLiteral("O'Neil")}));
    EXPECT_EQ(Impressoes::OrdemSQL(QStringLiteral("MovCliente"), condicao),
              QStringLiteral("MovCliente.NumRegisto, MovCliente.Linha"));

    // Without a table: the columns alone.
    params.clear();
    // The list was emptied first, so the size of 2 checked next counts only this call's values.
    EXPECT_EQ(Impressoes::CondicaoSQL(QString(), condicao, params), QStringLiteral("Tipo = ? AND Numero = ?"));
    EXPECT_EQ(params.size(), 2);
    // With no tests to write, the result is an empty text, with no dangling AND or table name.
    EXPECT_EQ(Impressoes::CondicaoSQL(QStringLiteral("T"), CondicaoImpressao{}, params), QString());
    EXPECT_EQ(Impressoes::OrdemSQL(QStringLiteral("T"), CondicaoImpressao{}), QString());
}

// A dot is refused in both names, even when no table is given, because the qualifier is added by
// the functions themselves.
TEST(Impressoes, RefusedNamesThrowAndAddNoValue)
{
    struct Row
    {
        const char *name;
        QString tabela;
        QString coluna;
    };
    const Row rows[] = {
        {"a quote in the column", "MovCliente", "Numero'--"},
        {"a blank inside the column", "MovCliente", "Num ero"},
        {"a qualified column", "MovCliente", "X.Numero"},
        {"a qualified table", "dbo.MovCliente", "Numero"},
        {"an operator in the table", "MovCliente;", "Numero"},
        {"a qualified column without a table", "", "MovCliente.Numero"},
        {"an empty column", "MovCliente", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        CondicaoImpressao condicao;
        // The good column comes first on purpose. If values were appended while the names were
        // still being checked, "FA" would already be in the list when the second name throws, and
        // the emptiness check would fail.
        condicao.campos = {{QStringLiteral("Tipo"), QStringLiteral("FA")}, {row.coluna, QStringLiteral("1")}};
        QVariantList params;
        EXPECT_THROW(Impressoes::CondicaoSQL(row.tabela, condicao, params), DatabaseError);
        EXPECT_TRUE(params.isEmpty());
        CondicaoImpressao ordem;
        ordem.ordem = {row.coluna};
        EXPECT_THROW(Impressoes::OrdemSQL(row.tabela, ordem), DatabaseError);
    }
}

} // namespace
} // namespace wk
