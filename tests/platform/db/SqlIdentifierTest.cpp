// The check of table and column names placed in statement text.
#include "platform/db/SqlIdentifier.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

TEST(SqlIdentifier, AcceptsPlainAndQualifiedNamesOnly)
{
    // One spelling and what both functions must make of it. An empty expected text stands for a
    // refusal, so no row can ask for a valid name that comes back empty.
    struct Case
    {
        const char *name;
        QString given;
        QString expected; // empty: refused
    };
    const Case cases[] = {
        {"plain", QStringLiteral("TabTipoMov"), QStringLiteral("TabTipoMov")},
        {"digits and underscore", QStringLiteral("Tab_2"), QStringLiteral("Tab_2")},
        {"leading underscore", QStringLiteral("_tmp"), QStringLiteral("_tmp")},
        {"qualified", QStringLiteral("TabTipoMov.Codigo"), QStringLiteral("TabTipoMov.Codigo")},
        {"blanks around trimmed", QStringLiteral("  Clientes \t"), QStringLiteral("Clientes")},
        {"accented letters", QStringLiteral("Situação"), QStringLiteral("Situação")},
        {"empty", QString(), QString()},
        {"blank", QStringLiteral("   "), QString()},
        {"blank inside", QStringLiteral("Tab Tipo"), QString()},
        {"blank around the dot", QStringLiteral("Tab . Codigo"), QString()},
        {"two dots", QStringLiteral("db.Tab.Codigo"), QString()},
        {"dot first", QStringLiteral(".Codigo"), QString()},
        {"dot last", QStringLiteral("Tab."), QString()},
        {"leading digit", QStringLiteral("1Tab"), QString()},
        {"leading digit after the dot", QStringLiteral("Tab.2x"), QString()},
        {"statement appended", QStringLiteral("Tab; DROP TABLE Tab"), QString()},
        {"comment", QStringLiteral("Tab--"), QString()},
        {"quoted", QStringLiteral("\"Tab\""), QString()},
        {"bracketed", QStringLiteral("[Tab]"), QString()},
        {"condition", QStringLiteral("Tab WHERE 1=1"), QString()},
        {"star", QStringLiteral("*"), QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The result is the name without its outer blanks, so "  Clientes \t" gives "Clientes".
        // Blanks elsewhere refuse the whole name, as "Tab . Codigo" shows; nothing is repaired.
        EXPECT_EQ(SqlIdentifier::checked(c.given), c.expected);
        // Validity is read from the same column, which keeps the two functions in step: a name is
        // valid exactly when checked() returns text. Outer blanks therefore count as valid, though
        // the caller must still use the trimmed result.
        EXPECT_EQ(SqlIdentifier::isValid(c.given), !c.expected.isEmpty());
    }
    // The error for a refused name quotes that name, so a caller can tell which one was turned
    // down.
    const ErrorInfo error = SqlIdentifier::refused(QStringLiteral("a b"));
    EXPECT_EQ(error.number(), ErrorInfo::kProviderSyntax);
    EXPECT_TRUE(error.description().contains(QStringLiteral("a b")));
}

} // namespace
} // namespace wk
