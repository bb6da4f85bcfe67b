/*
 * Exercises a recordset over its forward-only, static and updatable cursors, and over rows made in
 * memory. Before each test the fixture makes two tables: one with an identity and a unique code,
 * filled with items 001 to 003, and one with no key at all, left empty. Tests read, move and
 * change through the recordset, and then look at the stored rows with separate statements through
 * scalar() or codes(). Errors are part of what is checked: a refused call must leave its number in
 * lastError(), and the data must stay as it was. The last tests cover values that cannot be read
 * as amounts.
 */
#include "support/DbTestEnv.h"

#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <optional>

namespace wk {
namespace {

TableSpec itemsTable()
{
    TableSpec t;
    t.name = QStringLiteral("NavlorItens");
    t.columns = {
        DbTestEnv::column(QStringLiteral("NumRegisto"), ColumnType::Identity),
        DbTestEnv::column(QStringLiteral("Codigo"), ColumnType::Text, 3),
        DbTestEnv::column(QStringLiteral("Descricao"), ColumnType::Text, 60),
        DbTestEnv::column(QStringLiteral("Valor"), ColumnType::Money),
        DbTestEnv::column(QStringLiteral("DataSys"), ColumnType::DateTime),
    };
    // The unique index is what makes a second "001" fail with an integrity error in the test for
    // new rows.
    t.indexes = {{QStringLiteral("UQ_NavlorItens_Codigo"), {QStringLiteral("Codigo")}, true}};
    return t;
}

// A table without a key, as some of the program's log tables are.
TableSpec logTable()
{
    TableSpec t;
    t.name = QStringLiteral("LogSimples");
    t.columns = {DbTestEnv::column(QStringLiteral("Accao"), ColumnType::Text), DbTestEnv::column(QStringLiteral("Valor"), ColumnType::Money)};
    return t;
}

class RecordsetTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({itemsTable(), logTable()});
        // Codes 001 to 003 with the amounts 1 to 3. Many counts and positions in the tests below
        // rest on these three rows.
        for (int i = 1; i <= 3; ++i)
            ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO NavlorItens (Codigo, Descricao, Valor) VALUES (?, ?, ?)"),
                                     {QStringLiteral("00%1").arg(i), QStringLiteral("Item %1").arg(i),
                                      QVariant::fromValue(Money(i))}));
    }

    // Reads the stored codes through a recordset of its own, so the answer does not depend on the
    // one under test. The condition goes into the SQL as text, so quotes in it have to be written
    // out by the test.
    QStringList codes(const QString &where = QStringLiteral("1 = 1"))
    {
        Recordset rs;
        EXPECT_TRUE(rs.open(db(), QStringLiteral("SELECT Codigo FROM NavlorItens WHERE %1 ORDER BY Codigo").arg(where)));
        QStringList list;
        for (; !rs.isEOF(); rs.moveNext())
            list << rs.text(QStringLiteral("Codigo"));
        return list;
    }
};

TEST_P(RecordsetTest, ForwardOnlyReadsInOrderAndReportsMisuse)
{
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT Codigo, Descricao FROM NavlorItens WHERE Codigo >= ? ORDER BY Codigo"),
                        {QStringLiteral("002")}));
    EXPECT_FALSE(rs.isBOF());
    // A forward-only cursor does not know how many rows will come, and says so with -1.
    EXPECT_EQ(rs.recordCount(), -1);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("DESCRICAO")), 1);
    EXPECT_EQ(rs.text(QStringLiteral("descricao")), QStringLiteral("Item 2"));

    // An unknown field and a move backwards are errors, the row stays.
    EXPECT_FALSE(rs.value(QStringLiteral("Nada")).isValid());
    EXPECT_EQ(rs.lastError().number(), ErrorInfo::kItemNotFound);
    // The refused move must not shift the position: the moveNext() after it goes from 002 to 003.
    EXPECT_FALSE(rs.movePrevious());
    EXPECT_TRUE(rs.moveNext());
    EXPECT_EQ(rs.text(QStringLiteral("Codigo")), QStringLiteral("003"));
    // Stepping past the last row is a success that sets isEOF(). Only the next step, taken from
    // there, is refused.
    EXPECT_TRUE(rs.moveNext());
    EXPECT_TRUE(rs.isEOF());
    EXPECT_FALSE(rs.value(QStringLiteral("Codigo")).isValid());
    EXPECT_EQ(rs.lastError().number(), ErrorInfo::kNoCurrentRecord);
    EXPECT_FALSE(rs.moveNext());
    // Back to the start runs the statement again.
    ASSERT_TRUE(rs.moveFirst());
    EXPECT_EQ(rs.text(QStringLiteral("Codigo")), QStringLiteral("002"));

    // A result without rows is at its beginning and at its end at once, which is how a caller
    // tells it from a set that was read through.
    Recordset empty;
    ASSERT_TRUE(empty.open(db(), QStringLiteral("SELECT * FROM NavlorItens WHERE Codigo = ?"), {QStringLiteral("999")}));
    EXPECT_TRUE(empty.isEOF());
    EXPECT_TRUE(empty.isBOF());

    // A failed open leaves the recordset closed, with the reason in its own lastError().
    Recordset bad;
    EXPECT_FALSE(bad.open(db(), QStringLiteral("SELECT * FROM TabelaQueNaoExiste")));
    EXPECT_EQ(bad.lastError().number(), ErrorInfo::kProviderNoObject);
    EXPECT_FALSE(bad.isOpen());
}

TEST_P(RecordsetTest, StaticCountsAndMovesBothWays)
{
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("NavlorItens"), Recordset::Cursor::Static)); // a table by its name
    EXPECT_EQ(rs.recordCount(), 3);
    ASSERT_TRUE(rs.moveLast());
    EXPECT_EQ(rs.absolutePosition(), 3);
    // From position 3 the first two moves reach rows 2 and 1. The third steps before the first
    // row, which succeeds and sets isBOF(), the mirror of moving past the end; only a fourth is
    // refused.
    ASSERT_TRUE(rs.movePrevious());
    ASSERT_TRUE(rs.movePrevious());
    ASSERT_TRUE(rs.movePrevious());
    EXPECT_TRUE(rs.isBOF());
    EXPECT_FALSE(rs.isEOF());
    EXPECT_FALSE(rs.movePrevious());
    ASSERT_TRUE(rs.moveFirst());
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_FALSE(rs.setField(QStringLiteral("Descricao"), QStringLiteral("x"))); // read-only
}

TEST_P(RecordsetTest, AddNewReadsBackIdentityAndDefaults)
{
    Recordset rs;
    // No row has this code yet, so the set opens at its end. The statement still tells which table
    // and columns addNew() works on.
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT * FROM NavlorItens WHERE Codigo = ?"), {QStringLiteral("010")},
                        Recordset::Cursor::Updatable));
    ASSERT_TRUE(rs.isEOF());
    ASSERT_TRUE(rs.addNew());
    ASSERT_TRUE(rs.setField(QStringLiteral("codigo"), QStringLiteral("010")));
    // The raw value counts ten-thousandths, so this is 1234.5678; it uses all four decimals, and
    // any rounding on the way would show.
    ASSERT_TRUE(rs.setField(QStringLiteral("Valor"), QVariant::fromValue(Money::fromRaw(12345678))));
    ASSERT_TRUE(rs.update()) << rs.lastError().description().toStdString();
    // After update() the recordset stands on the new row and shows what the database filled in.
    // The fixture's rows took the first three identities, so this one must be higher.
    EXPECT_GT(rs.toLong(QStringLiteral("NumRegisto")), 3);
    EXPECT_EQ(rs.text(QStringLiteral("Descricao")), QString());
    EXPECT_TRUE(rs.dateTime(QStringLiteral("DataSys")).isValid());
    EXPECT_EQ(rs.money(QStringLiteral("Valor")), Money::fromRaw(12345678));
    EXPECT_EQ(rs.recordCount(), 1);
    // Asks the database itself, since the recordset could be showing the value it was given and
    // not the one stored.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM NavlorItens WHERE Codigo = '010'")).value<Money>(),
              Money::fromRaw(12345678));

    // A refused row leaves an error and nothing written.
    ASSERT_TRUE(rs.addNew());
    // This code exists already, so the unique index refuses the row at update(), not at
    // setField().
    ASSERT_TRUE(rs.setField(QStringLiteral("Codigo"), QStringLiteral("001")));
    EXPECT_FALSE(rs.update());
    EXPECT_EQ(rs.lastError().number(), ErrorInfo::kProviderIntegrity);
    // The refused row is still pending after the failure and has to be dropped explicitly.
    rs.cancelUpdate();
    // The three rows of the fixture and the one added as "010".
    EXPECT_EQ(codes().size(), 4);
}

TEST_P(RecordsetTest, ChangesAreWrittenOnUpdateOrOnMovingOn)
{
    Recordset rs;
    // NumRegisto is selected although the test does not read it: it identifies the row to be
    // written.
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT NumRegisto, Codigo, Descricao, Valor FROM NavlorItens ORDER BY Codigo"),
                        Recordset::Cursor::Updatable));
    ASSERT_TRUE(rs.setField(QStringLiteral("Descricao"), QStringLiteral("Primeiro")));
    ASSERT_TRUE(rs.setField(QStringLiteral("Valor"), 5)); // a whole number into a money column is units
    // A changed field reads back its new value before anything is written.
    EXPECT_EQ(rs.text(QStringLiteral("Descricao")), QStringLiteral("Primeiro"));
    ASSERT_TRUE(rs.update());
    ASSERT_TRUE(rs.moveNext());
    ASSERT_TRUE(rs.setField(QStringLiteral("Descricao"), QStringLiteral("Segundo")));
    ASSERT_TRUE(rs.moveNext()); // saves the pending change
    // Closed before the check, so what codes() finds comes from the table and not from a pending
    // change.
    rs.close();
    EXPECT_EQ(codes(QStringLiteral("Descricao IN ('Primeiro', 'Segundo')")),
              (QStringList{QStringLiteral("001"), QStringLiteral("002")}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Valor FROM NavlorItens WHERE Codigo = '001'")).value<Money>(), Money(5));
}

TEST_P(RecordsetTest, DeletingWhileWalkingVisitsEveryRow)
{
    Recordset rs;
    // Leaves 001 and 003 to be deleted, with a row between them that must survive.
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT * FROM NavlorItens WHERE Codigo <> ? ORDER BY Codigo"),
                        {QStringLiteral("002")}, Recordset::Cursor::Updatable));
    while (!rs.isEOF()) {
        // Deleting does not move on: the recordset stays on the deleted row until moveNext(),
        // which then goes to the row after it. Were the delete to advance by itself, the
        // moveNext() below would skip 003.
        ASSERT_TRUE(rs.deleteCurrent()) << rs.lastError().description().toStdString();
        EXPECT_FALSE(rs.value(QStringLiteral("Codigo")).isValid()); // a deleted row has no fields
        ASSERT_TRUE(rs.moveNext());
    }
    EXPECT_EQ(rs.recordCount(), 0);
    EXPECT_EQ(codes(), QStringList{QStringLiteral("002")});
}

TEST_P(RecordsetTest, RowChangedElsewhereIsNotOverwritten)
{
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT * FROM NavlorItens WHERE Codigo = '001'"), Recordset::Cursor::Updatable));
    // The row goes away behind the recordset, which still holds it as read.
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM NavlorItens WHERE Codigo = '001'")));
    ASSERT_TRUE(rs.setField(QStringLiteral("Descricao"), QStringLiteral("tarde demais")));
    // The change no longer finds its row. That must be an error and not an update of nothing, or
    // the caller would take the change as saved.
    EXPECT_FALSE(rs.update());
    EXPECT_TRUE(rs.lastError().isError());
    // The lost row must not be inserted again: 002 and 003 remain.
    EXPECT_EQ(codes().size(), 2);
}

TEST_P(RecordsetTest, TableWithoutKeyIsUpdatedByItsValues)
{
    // Two rows are alike in every column and one is different. They get no Valor, so the `Valor <>
    // 0` conditions below find only rows changed by the test.
    for (const char *a : {"um", "dois", "dois"})
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO LogSimples (Accao) VALUES (?)"), {QString::fromLatin1(a)}));
    Recordset rs;
    // Sorted by Accao, the two "dois" come first and "um" last, so the test opens on an ambiguous
    // row and finds the distinct one with moveLast().
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT * FROM LogSimples ORDER BY Accao"), Recordset::Cursor::Updatable));
    // "dois" twice: the row cannot be told apart, nothing is changed.
    ASSERT_TRUE(rs.setField(QStringLiteral("Valor"), QVariant::fromValue(Money(1))));
    EXPECT_FALSE(rs.update());
    // The refused change is dropped before moving, because a move writes what is pending.
    rs.cancelUpdate();
    ASSERT_TRUE(rs.moveLast());
    ASSERT_TRUE(rs.setField(QStringLiteral("Valor"), QVariant::fromValue(Money(2))));
    ASSERT_TRUE(rs.update()) << rs.lastError().description().toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM LogSimples WHERE Valor <> 0")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Accao FROM LogSimples WHERE Valor <> 0")).toString(), QStringLiteral("um"));
}

TEST_P(RecordsetTest, JoinIsReadButNotWritten)
{
    // Both tables have Valor: a change could land in the wrong one.
    Recordset rs;
    // LogSimples is empty, so the join half gives no rows and the three counted below come from
    // the second half of the union.
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT i.Codigo, l.Valor FROM NavlorItens i JOIN LogSimples l ON l.Accao = i.Codigo"
                                             " UNION ALL SELECT Codigo, Valor FROM NavlorItens"),
                        Recordset::Cursor::Updatable));
    EXPECT_EQ(rs.recordCount(), 3);
    // The refusal comes from setField() itself, before any update() is tried.
    EXPECT_FALSE(rs.setField(QStringLiteral("Valor"), QVariant::fromValue(Money(9))));
    EXPECT_EQ(rs.lastError().number(), 3251);
}

TEST_P(RecordsetTest, RowsMadeInMemory)
{
    // These rows need no statement and no table; an empty QVariant stands for NULL.
    Recordset rs = Recordset::fromRows({QStringLiteral("Login"), QStringLiteral("Admin")},
                                       {{QStringLiteral("SUPERVISOR"), 1}, {QStringLiteral("joao"), QVariant()}});
    EXPECT_EQ(rs.recordCount(), 2);
    EXPECT_EQ(rs.text(QStringLiteral("login")), QStringLiteral("SUPERVISOR"));
    rs.moveNext();
    EXPECT_TRUE(rs.isNull(QStringLiteral("Admin")));
    rs.moveNext();
    EXPECT_TRUE(rs.isEOF());
}

TEST_P(RecordsetTest, FieldNamesCompareWithoutRegardToCase)
{
    const Recordset rs = Recordset::fromRows({QStringLiteral("Descrição"), QStringLiteral("Valor"), QStringLiteral("ValorIva")},
                                             {{QStringLiteral("x"), 1, 2}});
    // Case is folded for accented letters too, but the accents themselves count: "Descricao" does
    // not find "Descrição". Only whole names match, so "Valo" and "Valores" find nothing although
    // "Valor" is there.
    const struct
    {
        const char *name;
        int index;
    } cases[] = {{"DESCRIÇÃO", 0}, {"descrição", 0}, {"VALOR", 1}, {"valoriva", 2}, {"Valo", -1}, {"Valores", -1},
                 {"Descricao", -1}, {"", -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The names are byte strings holding accented letters, so they have to be decoded as UTF-8
        // to equal the field names.
        EXPECT_EQ(rs.fieldIndex(QString::fromUtf8(c.name)), c.index);
    }
}

// An amount that does not read is an error, never a silent 0: a value the
// engine let into a money column (SQLite's loose typing) or a number no amount
// can hold, on either cursor and through scalar().
TEST_P(RecordsetTest, AmountThatDoesNotReadIsAnError)
{
    // The cast through int keeps the code negative, -2147217913. Without it, a 64-bit long would
    // hold 2147749383.
    constexpr long kCantConvertValue = static_cast<int>(0x80040E07u);
    struct Case
    {
        const char *name;
        const char *sqliteStored; // written into the money column
        const char *postgresValue; // a NUMERIC computed in the query
    };
    // Both large numbers are beyond a 64-bit count of ten-thousandths: 1e16 becomes 1e20, and the
    // limit is about 9.2e18.
    const Case cases[] = {
        {"not a number", "'abc'", "CAST('NaN' AS NUMERIC)"},
        {"out of range", "1e300", "CAST(1e16 AS NUMERIC)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString select;
        // On PostgreSQL the value is computed in the query and named Valor, so the same field name
        // serves the checks for both engines. On SQLite it is stored in row 001, and the second
        // case overwrites the first.
        if (isPostgres()) {
            select = QStringLiteral("SELECT %1 AS Valor, Codigo FROM NavlorItens WHERE Codigo = '001'")
                         .arg(QString::fromLatin1(c.postgresValue));
        } else {
            ASSERT_TRUE(db().execute(QStringLiteral("UPDATE NavlorItens SET Valor = %1 WHERE Codigo = '001'")
                                         .arg(QString::fromLatin1(c.sqliteStored))));
            select = QStringLiteral("SELECT Valor, Codigo FROM NavlorItens WHERE Codigo = '001'");
        }
        for (const Recordset::Cursor cursor : {Recordset::Cursor::ForwardOnly, Recordset::Cursor::Static}) {
            SCOPED_TRACE(cursor == Recordset::Cursor::Static ? "static" : "forward-only");
            Recordset rs;
            ASSERT_TRUE(rs.open(db(), select, cursor)) << rs.lastError().description().toStdString();
            // money() still returns an amount, zero, so a caller can tell this from a real 0 only
            // by lastError().
            EXPECT_EQ(rs.money(QStringLiteral("Valor")), Money());
            EXPECT_EQ(rs.lastError().number(), kCantConvertValue);
            // The message must name the field, in whatever case the engine returns it.
            EXPECT_TRUE(rs.lastError().description().contains(QLatin1String("Valor"), Qt::CaseInsensitive))
                << rs.lastError().description().toStdString();
            // The rest of the row reads.
            EXPECT_EQ(rs.text(QStringLiteral("Codigo")), QStringLiteral("001"));
            // Opened again so that value() meets the amount on a freshly read row, after money()
            // has already failed on the earlier one.
            ASSERT_TRUE(rs.open(db(), select, cursor));
            EXPECT_FALSE(rs.value(QStringLiteral("valor")).isValid());
            EXPECT_EQ(rs.lastError().number(), kCantConvertValue);
        }
        // scalar() has no recordset to carry the error, so it returns an invalid value and leaves
        // the reason on the connection.
        EXPECT_FALSE(db().scalar(select).isValid());
        EXPECT_EQ(db().lastError().number(), kCantConvertValue);
    }
}

// Text read as an amount: decimal text and blank text read, other text is an
// error.
TEST_P(RecordsetTest, TextReadAsAnAmount)
{
    // A case without an amount expects an error.
    struct Case
    {
        const char *text;
        std::optional<Money> amount;
    };
    // Raw amounts count ten-thousandths: 12.5 is 125000 and -0.0001 is -1. Blank text is a zero
    // without an error, and a comma is not taken as the decimal sign.
    const Case cases[] = {
        {"12.5", Money::fromRaw(125000)},
        {"  ", Money()},
        {"-0.0001", Money::fromRaw(-1)},
        {"Item 1", std::nullopt},
        {"1,5", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        // Each case overwrites the description of the same row, which is then read through a new
        // recordset.
        ASSERT_TRUE(db().execute(QStringLiteral("UPDATE NavlorItens SET Descricao = ? WHERE Codigo = '001'"),
                                 {QString::fromLatin1(c.text)}));
        Recordset rs;
        ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT Descricao FROM NavlorItens WHERE Codigo = '001'")));
        // Unreadable text also gives zero, the same amount as the blank text. Only the error check
        // on the next line tells the two apart.
        EXPECT_EQ(rs.money(QStringLiteral("Descricao")), c.amount.value_or(Money()));
        EXPECT_EQ(rs.lastError().isError(), !c.amount.has_value());
    }
}

WK_DB_ENGINES(RecordsetTest);

} // namespace
} // namespace wk
