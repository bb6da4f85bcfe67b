// Procedures called with parameters bound by position: RETURN_VALUE first,
// inputs, and outputs written back to the caller.
#include "support/DbTestEnv.h"

#include "platform/Money.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/StoredProcedures.h"

namespace wk {
namespace {

using Direction = StoredProcedures::Direction;
using Parameters = StoredProcedures::Parameters;

// Product lines without a unique index, so one product may have several rows to add up.
TableSpec stockTable()
{
    TableSpec t;
    t.name = QStringLiteral("Linhas");
    t.columns = {DbTestEnv::column(QStringLiteral("NumRegisto"), ColumnType::Identity),
                 DbTestEnv::column(QStringLiteral("Produto"), ColumnType::Text),
                 DbTestEnv::column(QStringLiteral("Quant"), ColumnType::Money)};
    return t;
}

// Registers two routines by name for the length of each test. TesteSaldo works on the parameters
// themselves and can write to them, while TesteEco sees only a list of values. The registry is
// reached through static calls and not through the fixture, so TearDown() has to take the names
// out again.
class ProcedureParametersTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({stockTable()});
        // P1 adds up to 2.5 + 1.25 = 3.75 and P2 to 9. The result of parse() is dereferenced
        // unchecked, which is sound only because these texts are constants that read as amounts.
        for (const auto &[produto, quant] : {std::pair{"P1", "2.5"}, std::pair{"P1", "1.25"}, std::pair{"P2", "9"}})
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Linhas (Produto, Quant) VALUES (?, ?)"),
                                     {QString::fromLatin1(produto), QVariant::fromValue(*Money::parse(quant))}));
        // RETURN_VALUE, @Produto, @Existencia (in and out): the product's sum
        // added to what @Existencia brought; returns 7. Fails after writing
        // its outputs when @Produto is named "FALHA".
        StoredProcedures::add(QStringLiteral("TesteSaldo"),
                              [](Connection &c, Parameters &params, StoredProcedures::Result *result) {
                                  // The places are fixed, so the count is checked before params[1]
                                  // and params[2] are touched.
                                  if (params.size() != 3) {
                                      result->error = ErrorInfo(ErrorInfo::kProviderSyntax, QStringLiteral("mismatch"));
                                      return false;
                                  }
                                  // The SUM expression and the reading of its result both come
                                  // from the dialect and belong together: what sumMoney() selects
                                  // is turned back into Money by moneyFromDb().
                                  const QVariant sum = c.scalar(QStringLiteral("SELECT ")
                                                                    + c.dialect().sumMoney(QStringLiteral("Quant"))
                                                                    + QStringLiteral(" FROM Linhas WHERE Produto = ?"),
                                                                {params[1].value});
                                  // For P1 with 1 brought in this gives 1 + 3.75 = 4.75.
                                  params[2].value = QVariant::fromValue(params[2].value.value<Money>()
                                                                        + c.dialect().moneyFromDb(sum));
                                  // Writes to an input. The caller must not see this, even when
                                  // the routine succeeds.
                                  params[1].value = QStringLiteral("mexido");
                                  result->returnValue = 7;
                                  // Checked only after the value, the input and the return value
                                  // have been changed, so this failure shows whether half-done
                                  // changes reach the caller.
                                  if (params.at(1).name == QLatin1String("FALHA")) {
                                      result->error = ErrorInfo(ErrorInfo::kProviderSyntax, QStringLiteral("falhou"));
                                      return false;
                                  }
                                  // An invalid sum means the query gave no value, and the call
                                  // then counts as failed.
                                  return sum.isValid();
                              });
        // A plain routine: the values of the inputs, in order.
        StoredProcedures::add(QStringLiteral("TesteEco"),
                              [](Connection &, const QVariantList &values, StoredProcedures::Result *result) {
                                  // One row with one column, the values joined by "|", so a test
                                  // can see from a single text which values arrived and in what
                                  // order.
                                  result->columns = {QStringLiteral("Valores")};
                                  QStringList texts;
                                  for (const QVariant &v : values)
                                      texts << v.toString();
                                  result->rows = {{texts.join(QLatin1Char('|'))}};
                                  return true;
                              });
    }

    void TearDown() override
    {
        // GoogleTest calls TearDown() after a skipped or failed SetUp() too, so the names may not
        // have been registered when they are removed.
        StoredProcedures::remove(QStringLiteral("TesteSaldo"));
        StoredProcedures::remove(QStringLiteral("TesteEco"));
        DbTestEnv::TearDown();
    }

    // The three parameters in the order TesteSaldo expects, with 1 brought in as @Existencia.
    // Passing "FALHA" as the name makes the routine fail; the count and the places stay the same.
    static Parameters saldo(const QString &produto, const QString &nome = QStringLiteral("@Produto"))
    {
        return {{QStringLiteral("RETURN_VALUE"), Direction::ReturnValue, {}},
                {nome, Direction::Input, produto},
                {QStringLiteral("@Existencia"), Direction::InputOutput, QVariant::fromValue(Money(1))}};
    }
};

TEST_P(ProcedureParametersTest, WritesBackOutputsAndTheReturnValueOnly)
{
    // Product and routine name are both written in lower case here: the lookup of the routine and
    // the comparison in the text column must disregard case.
    Parameters params = saldo(QStringLiteral("p1"));
    ASSERT_TRUE(db().beginTrans());
    ASSERT_TRUE(db().callProcedure(QStringLiteral("testesaldo"), params)) << db().lastError().description().toStdString();
    ASSERT_TRUE(db().commitTrans());
    EXPECT_EQ(params.at(0).value.toInt(), 7);
    EXPECT_EQ(params.at(1).value.toString(), QStringLiteral("p1")); // an input stays as the caller gave it
    // The 1 brought in plus 2.5 and 1.25 from the two P1 rows.
    EXPECT_EQ(params.at(2).value.value<Money>(), *Money::parse("4.75"));
}

TEST_P(ProcedureParametersTest, FailureLeavesTheParametersAsTheyWere)
{
    // The first case fails after the routine has changed its parameters. The second drops
    // RETURN_VALUE with mid(1), so only two of the three arrive and the routine stops before it
    // changes any.
    const struct
    {
        const char *name;
        Parameters params;
    } cases[] = {
        {"routineFails", saldo(QStringLiteral("P1"), QStringLiteral("FALHA"))},
        {"parameterMismatch", saldo(QStringLiteral("P1")).mid(1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Parameters params = c.params;
        EXPECT_FALSE(db().callProcedure(QStringLiteral("TesteSaldo"), params));
        EXPECT_TRUE(db().lastError());
        // The sizes must agree before the loop, which indexes both lists with the same number.
        ASSERT_EQ(params.size(), c.params.size());
        for (int i = 0; i < params.size(); ++i)
            EXPECT_EQ(params.at(i).value, c.params.at(i).value) << i;
    }
}

// The plain list at the end has three entries because TesteSaldo refuses any other count. Its
// first entry is empty and takes the place of RETURN_VALUE, so the product is still found at index
// 1.
TEST_P(ProcedureParametersTest, PlainValuesAndParametersReachEitherKindOfRoutine)
{
    // Parameters to a plain routine: the inputs' values, RETURN_VALUE and
    // pure outputs left out.
    Parameters params = {{QStringLiteral("RETURN_VALUE"), Direction::ReturnValue, {}},
                         {QStringLiteral("@A"), Direction::Input, QStringLiteral("a")},
                         {QStringLiteral("@B"), Direction::Output, QStringLiteral("fora")},
                         {QStringLiteral("@C"), Direction::InputOutput, QStringLiteral("c")}};
    Recordset rs;
    ASSERT_TRUE(db().callProcedure(QStringLiteral("TesteEco"), params, &rs));
    // "fora" belongs to the pure output and must not show up among the values.
    EXPECT_EQ(rs.text(QStringLiteral("Valores")), QStringLiteral("a|c"));
    // TesteEco sets no return value, and the parameter then reads as 0.
    EXPECT_EQ(params.at(0).value.toInt(), 0);

    // Plain values to a parameter routine: its inputs, in order.
    ASSERT_TRUE(db().callProcedure(QStringLiteral("TesteSaldo"),
                                   QVariantList{QVariant(), QStringLiteral("P2"), QVariant::fromValue(Money())}));
}

WK_DB_ENGINES(ProcedureParametersTest);

} // namespace
} // namespace wk
