/*
 * Checks that a range condition may take the place of a prefix LIKE without changing the result.
 * The fixture fills an indexed text column with difficult texts, and textos() runs a condition and
 * returns the texts it keeps in column order. The first test asks prefixRange() for a range for
 * each key and compares the rows of the range with those of the LIKE. The second asks where no
 * range may be given: for other column types, a missing column or table, and an empty key. A
 * refusal is told by the return value, and the range text and its parameters then stay empty.
 */
#include "support/DbTestEnv.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

namespace wk {
namespace {

// Texts of every sort a search key may begin: letter case, accents, the
// wildcards and the escape character themselves, the ends of the alphabet
// and of Latin-1, other scripts.
const QStringList kTextos = {
    QStringLiteral("Mar"), QStringLiteral("mar"), QStringLiteral("MARIA"), QStringLiteral("Maré Alta"),
    QStringLiteral("MARÉ"), QStringLiteral("Marítimo"), QStringLiteral("Mas"), QStringLiteral("mb"),
    QStringLiteral("Ma"), QStringLiteral("M"), QStringLiteral("ma{"), QStringLiteral("Mar~"),
    QStringLiteral("zz"), QStringLiteral("ZZ Top"), QStringLiteral("zzz"), QStringLiteral("z{"),
    QStringLiteral("z"), QStringLiteral("{z"), QStringLiteral("ÿ"), QStringLiteral("Ÿ maiúsculo"),
    QStringLiteral("ÿa"), QStringLiteral("Ā"), QStringLiteral("ā"), QStringLiteral("Çao"),
    QStringLiteral("ção"), QStringLiteral("ÇÃO Lda"), QStringLiteral("a_b"), QStringLiteral("a%b"),
    QStringLiteral("axb"), QStringLiteral("50%"), QStringLiteral("500"), QStringLiteral("c:\\d"),
    QStringLiteral("c:d"), QStringLiteral("ß"), QStringLiteral("SS"), QStringLiteral("İstanbul"),
    QStringLiteral("istmo"), QStringLiteral("ıa"), QStringLiteral("Ωμέγα"), QStringLiteral("ωmega"),
    QStringLiteral("船 Lda"), QStringLiteral("\U0001F6A2 navio"), QStringLiteral("~til"), QStringLiteral(""),
    QStringLiteral(" mar"), QStringLiteral("mar "),
};

class PrefixRangeTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        TableSpec t;
        t.name = QStringLiteral("TabPrefixos");
        t.columns = {DbTestEnv::column(QStringLiteral("NumRegisto"), ColumnType::Identity),
                     DbTestEnv::column(QStringLiteral("Texto"), ColumnType::Text, 60),
                     DbTestEnv::column(QStringLiteral("Numero"), ColumnType::Integer)};
        // The index is not unique: in an order without regard to case "Mar" and "mar" are the same
        // key, and both must go in.
        t.indexes = {{QStringLiteral("IX_TabPrefixos_Texto"), {QStringLiteral("Texto")}, false}};
        createTables({t});
        // Numero runs from 120 to 165 over the 46 texts, so the first ten rows hold numbers that
        // begin with "12".
        for (int i = 0; i < kTextos.size(); ++i)
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabPrefixos (Texto, Numero) VALUES (?, ?)"),
                                     {kTextos.at(i), 120 + i}));
    }

    // The texts a condition keeps, in the column's order (ties by entry).
    QStringList textos(const QString &condition, const QVariantList &params)
    {
        // Texts that compare equal, such as "Mar" and "mar", are put in order of entry by
        // NumRegisto. Without that second sort key two runs could return them differently, and
        // comparing the lists would fail for no reason.
        Recordset rs;
        EXPECT_TRUE(rs.open(db(),
                            QStringLiteral("SELECT Texto FROM TabPrefixos WHERE NumRegisto > 0 AND ") + condition
                                + QStringLiteral(" ORDER BY Texto, NumRegisto"),
                            params, Recordset::Cursor::ForwardOnly))
            << db().lastError().description().toStdString();
        QStringList found;
        for (; !rs.isEOF(); rs.moveNext())
            found << rs.value(QStringLiteral("Texto")).toString();
        return found;
    }
};

// For every key the condition in a range keeps the rows the LIKE keeps, in
// the same order; a key with a wildcard or the escape character gets no
// range and keeps its LIKE.
TEST_P(PrefixRangeTest, TheRangeKeepsTheRowsOfTheLike)
{
    // A search key as typed, without the closing wildcard, and whether a range is expected for it.
    struct Case
    {
        QString key;
        bool range;
    };
    // The keys marked false hold "%", "_" or a backslash, except the last one. That is a single
    // character beyond U+FFFF, two UTF-16 units in a QString, and it gets no range either, while
    // "船", which fits in one unit, does.
    const QList<Case> cases = {
        {QStringLiteral("mar"), true},   {QStringLiteral("MAR"), true},   {QStringLiteral("Maré"), true},
        {QStringLiteral("MARÉ"), true},  {QStringLiteral("ma"), true},    {QStringLiteral("m"), true},
        {QStringLiteral("mar "), true},  {QStringLiteral(" "), true},     {QStringLiteral("zz"), true},
        {QStringLiteral("Z"), true},     {QStringLiteral("ÿ"), true},     {QStringLiteral("Ÿ"), true},
        {QStringLiteral("ç"), true},     {QStringLiteral("ÇÃ"), true},    {QStringLiteral("ā"), true},
        {QStringLiteral("ß"), true},     {QStringLiteral("s"), true},     {QStringLiteral("i"), true},
        {QStringLiteral("İ"), true},     {QStringLiteral("ı"), true},     {QStringLiteral("ω"), true},
        {QStringLiteral("ΩΜ"), true},    {QStringLiteral("船"), true},    {QStringLiteral("~"), true},
        {QStringLiteral("{"), true},     {QStringLiteral("50"), true},    {QStringLiteral("c:"), true},
        {QStringLiteral("a_"), false},   {QStringLiteral("a%b"), false},  {QStringLiteral("%ar"), false},
        {QStringLiteral("_ar"), false},  {QStringLiteral("50%"), false},  {QStringLiteral("c:\\"), false},
        {QStringLiteral("\U0001F6A2"), false},
    };
    const SqlDialect &dialect = db().dialect();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // The wildcard is added to the key as it stands, so "a_" becomes "a_%", in which the
        // underscore still matches any one character, as in "axb".
        const QString pattern = c.key + u'%';
        // New for each key, so that nothing left from the key before can reach the checks for an
        // empty result.
        QString range;
        QVariantList params;
        EXPECT_EQ(dialect.prefixRange(db(), QStringLiteral("TabPrefixos"), QStringLiteral("Texto"),
                                      QStringLiteral("TabPrefixos.Texto"), pattern, &range, &params),
                  c.range);
        // This runs for the keys without a range as well: the LIKE they fall back on must still be
        // a statement the engine accepts.
        const QStringList like = textos(QStringLiteral("TabPrefixos.Texto LIKE ?"), {pattern});
        if (!c.range) {
            EXPECT_TRUE(range.isEmpty());
            EXPECT_TRUE(params.isEmpty());
            continue;
        }
        // The lower bound must use the qualified name handed in as the fourth argument, not the
        // bare column name in the third.
        EXPECT_TRUE(range.contains(QStringLiteral("TabPrefixos.Texto >= ?"))) << range.toStdString();
        // Whole lists are compared, so a missing row, an extra row and a different order all fail.
        EXPECT_EQ(textos(range, params), like);
    }
    // The keys that do match rows here.
    EXPECT_EQ(textos(QStringLiteral("Texto LIKE ?"), {QStringLiteral("mar%")}).size(), 8);
    // Without fixed counts, two empty lists would also pass as equal. "mar%" keeps Mar, mar,
    // MARIA, Maré Alta, MARÉ, Marítimo, Mar~ and "mar " with its trailing blank, but not " mar";
    // "zz%" keeps zz, ZZ Top and zzz.
    EXPECT_EQ(textos(QStringLiteral("Texto LIKE ?"), {QStringLiteral("zz%")}).size(), 3);
}

// A column that is no text of the engine's case-insensitive kind, or one
// the table lacks, gets no range: its LIKE compares another order.
TEST_P(PrefixRangeTest, NoRangeOutsideCaseInsensitiveText)
{
    const SqlDialect &dialect = db().dialect();
    // An integer, the identity and a column that does not exist. Rows 120 to 129 of Numero would
    // fit "12%" as text, so the refusal must come from the column's type and not from a lack of
    // matches.
    for (const QString &column : {QStringLiteral("Numero"), QStringLiteral("NumRegisto"), QStringLiteral("Falta")}) {
        SCOPED_TRACE(column.toStdString());
        QString range;
        QVariantList params;
        EXPECT_FALSE(dialect.prefixRange(db(), QStringLiteral("TabPrefixos"), column, column, QStringLiteral("12%"),
                                         &range, &params));
        EXPECT_TRUE(range.isEmpty());
        EXPECT_TRUE(params.isEmpty());
    }
    QString range;
    QVariantList params;
    // Here the table is missing although the column name exists elsewhere; the answer is again a
    // plain false.
    EXPECT_FALSE(dialect.prefixRange(db(), QStringLiteral("TabFalta"), QStringLiteral("Texto"),
                                     QStringLiteral("Texto"), QStringLiteral("12%"), &range, &params));
    // The empty key is no prefix: the window sets no condition for it.
    EXPECT_FALSE(dialect.prefixRange(db(), QStringLiteral("TabPrefixos"), QStringLiteral("Texto"),
                                     QStringLiteral("Texto"), QStringLiteral("%"), &range, &params));
}

WK_DB_ENGINES(PrefixRangeTest);

} // namespace
} // namespace wk
