// An amount column's plain text in SQL, alike on both engines.
#include "support/DbTestEnv.h"

#include "platform/db/SqlDialect.h"

namespace wk {
namespace {

class MoneyTextTest : public DbTestEnv
{
};

// Each amount is stored as Money beside its own text, and the SQL expression from moneyText() must
// give that text back. The text in Nome also serves as the key that finds the row.
TEST_P(MoneyTextTest, IsTheTextMoneyWritesAndCanBeSearched)
{
    createTables({TableSpec{QStringLiteral("Valores"),
                            {column(QStringLiteral("Nome"), ColumnType::Text),
                             column(QStringLiteral("Valor"), ColumnType::Money)},
                            {}}});
    // The last amount, counted in ten-thousandths, is one above the lowest 64-bit integer. Two of
    // the amounts, 1234.5 and 12.3456, begin with "12", which is what the LIKE at the end counts.
    const char *const amounts[] = {"0", "-0.0001", "0.05", "1234.5", "-5", "1000000", "12.3456", "-922337203685477.5807"};
    for (const char *amount : amounts) {
        SCOPED_TRACE(amount);
        const Money value = Money::fromText(QString::fromLatin1(amount));
        // Money must first give the text back by itself, so that a difference further down comes
        // from the SQL side.
        ASSERT_EQ(value.toString(), QString::fromLatin1(amount));
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Valores (Nome, Valor) VALUES (?, ?)"),
                                 {QString::fromLatin1(amount), QVariant::fromValue(value)}));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT ") + db().dialect().moneyText(QStringLiteral("Valor"))
                                  + QStringLiteral(" FROM Valores WHERE Nome = ?"),
                              {QString::fromLatin1(amount)})
                      .toString(),
                  QString::fromLatin1(amount));
    }
    // A condition on the text: the values that begin with "12".
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM Valores WHERE ")
                              + db().dialect().moneyText(QStringLiteral("Valor")) + QStringLiteral(" LIKE ?"),
                          {QStringLiteral("12%")})
                  .toInt(),
              2);
}

WK_DB_ENGINES(MoneyTextTest);

} // namespace
} // namespace wk
