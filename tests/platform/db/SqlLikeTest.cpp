/*
 * Checks that text searched with LIKE is taken letter by letter, first on the escaped strings
 * alone and then by running the pattern on a database. The database fixture makes one table with a
 * text column. Each case stores a single text, binds the pattern built from the searched one and
 * counts the rows found. The pattern and the escape clause belong together: the first puts in the
 * backslashes, the second goes into the statement text.
 */
#include "support/DbTestEnv.h"

#include "platform/db/Connection.h"
#include "platform/db/SqlLike.h"

namespace wk {
namespace {

TEST(SqlLikeTest, EscapesTheWildcardsAndTheEscapeCharacter)
{
    // The C++ literals double each backslash: the text 50%_a\b becomes 50\%\_a\\b. The escape
    // character is escaped too, or it would take the character after it as its own.
    EXPECT_EQ(SqlLike::literal(QStringLiteral("50%_a\\b")), QStringLiteral("50\\%\\_a\\\\b"));
    // Only the outer two percent signs act as wildcards; the underscore of "V_" is escaped between
    // them.
    EXPECT_EQ(SqlLike::contains(QStringLiteral("V_")), QStringLiteral("%V\\_%"));
    EXPECT_EQ(SqlLike::literal(QString()), QString());
}

class SqlLikeDbTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // A skip or fatal failure in the base SetUp returns only from that function, so it has to
        // be checked again here before tables are made.
        if (IsSkipped() || HasFatalFailure())
            return;
        TableSpec t;
        t.name = QStringLiteral("TabTextos");
        t.columns = {DbTestEnv::column(QStringLiteral("NumRegisto"), ColumnType::Identity),
                     DbTestEnv::column(QStringLiteral("Texto"), ColumnType::Text, 60)};
        createTables({t});
    }
};

// A stored text against a searched one: the pattern "contains" matches only
// where the searched text occurs as it is, in any letter case.
TEST_P(SqlLikeDbTest, ABoundPatternMatchesItsTextLiterally)
{
    struct Case
    {
        const char *name;
        QString stored;
        QString searched;
        bool matches;
    };
    // Wildcard rows come in pairs: "50%" must be found in a text that holds it and not in
    // "desconto 500", which an unescaped percent would match.
    const QList<Case> cases = {
        {"percent itself", QStringLiteral("desconto 50% já"), QStringLiteral("50%"), true},
        {"percent is no wildcard", QStringLiteral("desconto 500"), QStringLiteral("50%"), false},
        {"underscore itself", QStringLiteral("xa_bx"), QStringLiteral("a_b"), true},
        {"underscore is no wildcard", QStringLiteral("xaxbx"), QStringLiteral("a_b"), false},
        {"escape character itself", QStringLiteral("c:\\dir"), QStringLiteral(":\\d"), true},
        {"escape character escapes nothing", QStringLiteral("c:d"), QStringLiteral(":\\d"), false},
        {"quote", QStringLiteral("O'Neil & Co"), QStringLiteral("O'Neil"), true},
        {"letter case", QStringLiteral("AVENIDA DA LIBERDADE"), QStringLiteral("Liberdade"), true},
        {"greek and han", QStringLiteral("Ωμέγα 船 Lda"), QStringLiteral("Ωμέγα 船"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // With the table emptied for each case, the count can only be 0 or 1 and speaks for this
        // text alone.
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM TabTextos")));
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabTextos (Texto) VALUES (?)"), {c.stored}));
        const QVariant n =
            db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabTextos WHERE Texto LIKE ?") + SqlLike::escapeClause(),
                        {SqlLike::contains(c.searched)});
        // An invalid value means the statement failed. Without this check toInt() would turn it
        // into 0 and the rows that expect no match would pass.
        ASSERT_TRUE(n.isValid()) << db().lastError().description().toStdString();
        EXPECT_EQ(n.toInt(), c.matches ? 1 : 0);
    }
}

WK_DB_ENGINES(SqlLikeDbTest);

} // namespace
} // namespace wk
