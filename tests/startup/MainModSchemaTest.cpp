// The schema helpers of MainMod (column and table exist, add a column), the
// reading of column definitions, and the hour-minute text.
#include "platform/db/Recordset.h"
#include "startup/MainMod.h"
#include "startup/SqlColumnDefinition.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Creates Navios with one row and Portos without rows. The tests hand db() straight to MainMod, so
// no session connection is involved.
class SchemaHelpers : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Nome exists only in Portos. A column lookup that ignored the table name would wrongly
        // find it for Navios.
        createTables({{"Navios",
                       {column("NumRegisto", ColumnType::Identity), column("Codigo", ColumnType::Text, 10)},
                       {}},
                      {"Portos", {column("NumRegisto", ColumnType::Identity), column("Nome", ColumnType::Text)}, {}}});
        // The row has to be there before columns are added, because the defaults are checked on a
        // row that already exists.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO Navios (Codigo) VALUES (?)"), {QStringLiteral("N1")}));
    }
};

// Names are matched whatever their case: NAVIOS finds Navios, and codigo finds Codigo. A column of
// a missing table is answered with false and not with an error.
TEST_P(SchemaHelpers, FindsTablesAndColumnsOfTheConnectionsDatabase)
{
    EXPECT_TRUE(MainMod::ExisteTabela_bln(db(), QStringLiteral("Navios")));
    EXPECT_TRUE(MainMod::ExisteTabela_bln(db(), QStringLiteral("NAVIOS")));
    EXPECT_FALSE(MainMod::ExisteTabela_bln(db(), QStringLiteral("Armadores")));

    EXPECT_TRUE(MainMod::ExisteColuna_bln(db(), QStringLiteral("Navios"), QStringLiteral("codigo")));
    EXPECT_FALSE(MainMod::ExisteColuna_bln(db(), QStringLiteral("Navios"), QStringLiteral("Nome")))
        << "a column of another table";
    EXPECT_FALSE(MainMod::ExisteColuna_bln(db(), QStringLiteral("Armadores"), QStringLiteral("Codigo")));
}

TEST_P(SchemaHelpers, AnotherDatabasesTableIsNotFound)
{
    // The embedded server's master file and PostgreSQL's maintenance database
    // hold tables of their own; they are not the company's.
    EXPECT_FALSE(MainMod::ExisteTabela_bln(db(), QStringLiteral("Logins")));
    // PostgreSQL shows this system catalog in the databases of a server, so the lookup has to
    // leave the system tables out.
    EXPECT_FALSE(MainMod::ExisteTabela_bln(db(), QStringLiteral("pg_database")));
}

// False covers several refusals here: the column exists, the table is missing, or the definition
// cannot be read. A caller that needs the reason has to ask ExisteTabela_bln and ExisteColuna_bln
// itself.
TEST_P(SchemaHelpers, AddsAColumnOnceAndThenRefuses)
{
    EXPECT_TRUE(MainMod::AdicionaColuna(db(), QStringLiteral("Navios"), QStringLiteral("Arqueacao"),
                                        QStringLiteral("[smallint] NULL")));
    EXPECT_TRUE(MainMod::ExisteColuna_bln(db(), QStringLiteral("Navios"), QStringLiteral("Arqueacao")));
    // The definition is the same as in the first call, so the existing column is the only thing
    // that changed the answer.
    EXPECT_FALSE(MainMod::AdicionaColuna(db(), QStringLiteral("Navios"), QStringLiteral("Arqueacao"),
                                         QStringLiteral("[smallint] NULL")));
    EXPECT_FALSE(MainMod::AdicionaColuna(db(), QStringLiteral("Armadores"), QStringLiteral("Nome"),
                                         QStringLiteral("[text] NULL")))
        << "missing table";
    // The part before the semicolon would be a valid definition. Whatever follows it makes the
    // whole text refused, and the check below confirms that Navios is still there.
    EXPECT_FALSE(MainMod::AdicionaColuna(db(), QStringLiteral("Navios"), QStringLiteral("Obs"),
                                         QStringLiteral("[text] NULL; DROP TABLE Navios")))
        << "a definition that is not one";
    EXPECT_TRUE(MainMod::ExisteTabela_bln(db(), QStringLiteral("Navios")));
}

TEST_P(SchemaHelpers, AddedColumnsTakeTheirTypeNullAndDefault)
{
    ASSERT_TRUE(MainMod::AdicionaColuna(db(), QStringLiteral("Navios"), QStringLiteral("Indicativo"),
                                        QStringLiteral("[varchar] (100) NULL")));
    // Navios already has a row, so a NOT NULL column can only be added if that row gets a value.
    // The default supplies the 12 read back below.
    ASSERT_TRUE(MainMod::AdicionaColuna(db(), QStringLiteral("Navios"), QStringLiteral("Tripulantes"),
                                        QStringLiteral("[int] NOT NULL DEFAULT (12)")));
    // The type without square brackets and the default without parentheses are accepted as well.
    ASSERT_TRUE(MainMod::AdicionaColuna(db(), QStringLiteral("Navios"), QStringLiteral("Taxa"),
                                        QStringLiteral("money NOT NULL DEFAULT 1.25")));

    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT Indicativo, Tripulantes, Taxa FROM Navios")));
    // Opening places the recordset on the first row. This stops the test if there is none, before
    // any field is read.
    ASSERT_FALSE(rs.isEOF());
    EXPECT_TRUE(rs.isNull("Indicativo"));
    EXPECT_EQ(rs.toInt("Tripulantes"), 12);
    // Both sides are Money, so the amount is compared without passing through a binary fraction.
    EXPECT_EQ(rs.money("Taxa"), Money::fromText(QStringLiteral("1.25")));
}

// False from the two lookups therefore does not prove that a table or column is missing. It is
// also the answer when the connection is closed.
TEST_P(SchemaHelpers, AClosedConnectionAnswersFalse)
{
    db().close();
    EXPECT_FALSE(MainMod::ExisteTabela_bln(db(), QStringLiteral("Navios")));
    EXPECT_FALSE(MainMod::ExisteColuna_bln(db(), QStringLiteral("Navios"), QStringLiteral("Codigo")));
    EXPECT_FALSE(MainMod::AdicionaColuna(db(), QStringLiteral("Navios"), QStringLiteral("X"),
                                         QStringLiteral("[int] NULL")));
}

WK_DB_ENGINES(SchemaHelpers);

TEST(SqlColumnDefinition, ReadsTheDefinitionsTheProgramWrites)
{
    // A length of 0 means that no limit was given. It is expected for unbounded text, for
    // nvarchar(max) and for the types that take no length.
    struct Case
    {
        const char *name;
        const char *definition;
        ColumnType type;
        int length;
        bool nullable;
        QVariant defaultValue;
    };
    // "[varchar] (3) NOT NULL DEFAULT ('E''S')" gives Text of length 3 that refuses null, and the
    // doubled quote is read as one, so the default is E'S. For decimal and numeric the scale
    // chooses the type: 2 gives Money and 6 gives Double.
    const Case cases[] = {
        {"bracketed smallint", "[smallint] NULL", ColumnType::Integer, 0, true, {}},
        {"text", "[text] NULL", ColumnType::Text, 0, true, {}},
        {"varchar with blank before length", "[varchar] (100) NULL", ColumnType::Text, 100, true, {}},
        {"nvarchar max", "nvarchar(max) NULL", ColumnType::Text, 0, true, {}},
        {"no null clause takes null", "[bit]", ColumnType::Bit, 0, true, {}},
        {"not null with default", "int NOT NULL DEFAULT 0", ColumnType::Integer, 0, false, QVariant(0LL)},
        {"text default in brackets", "[varchar] (3) NOT NULL DEFAULT ('E''S')", ColumnType::Text, 3, false,
         QVariant(QStringLiteral("E'S"))},
        {"decimal of 2 is money", "decimal(18, 2) NULL", ColumnType::Money, 0, true, {}},
        {"decimal of 6 is double", "numeric(18,6) NULL", ColumnType::Double, 0, true, {}},
        {"datetime", "[datetime] NULL", ColumnType::DateTime, 0, true, {}},
        {"image", "[image] NULL", ColumnType::Blob, 0, true, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ColumnSpec column;
        // The blanks around the name are there on purpose, since the parsed name is expected
        // without them.
        ASSERT_TRUE(SqlColumnDefinition::parse(QStringLiteral(" Col "), QString::fromLatin1(c.definition), &column));
        EXPECT_EQ(column.name, QStringLiteral("Col"));
        EXPECT_EQ(column.type, c.type);
        EXPECT_EQ(column.length, c.length);
        EXPECT_EQ(column.nullable, c.nullable);
        EXPECT_EQ(column.defaultValue, c.defaultValue);
    }
}

TEST(SqlColumnDefinition, RefusesWhatItDoesNotKnow)
{
    // Refused are an unclosed bracket, an unknown type, a length on int, a repeated null clause,
    // text after the end, a function as default, two numbers for varchar and the identity clause.
    // An empty definition is refused too.
    const char *refused[] = {
        "",
        "[smallint",
        "geography NULL",
        "int (4) NULL",
        "int NULL NULL",
        "int NULL; DROP TABLE X",
        "int DEFAULT getdate()",
        "varchar(10, 2)",
        "int IDENTITY(1,1)",
    };
    for (const char *definition : refused) {
        SCOPED_TRACE(definition);
        ColumnSpec column;
        // The marker shows that parse leaves the caller's column name alone when it refuses.
        column.name = QStringLiteral("untouched");
        EXPECT_FALSE(SqlColumnDefinition::parse(QStringLiteral("C"), QString::fromLatin1(definition), &column));
        EXPECT_EQ(column.name, QStringLiteral("untouched"));
    }
}

TEST(FormataHoraMinuto, PadsHoursAndMinutes)
{
    struct Case { const char *input; QVariant expected; };
    // The text is split at the colons, and the first two parts are trimmed and padded to two
    // digits: "9:5" gives "09" and "05". Seconds are dropped. Two digits is a minimum and not a
    // limit, so "123:4" gives the five characters 12304. Without a colon the result is an invalid
    // QVariant and not an empty text.
    const Case cases[] = {
        {"9:5", QStringLiteral("0905")},
        {"10:30:15", QStringLiteral("1030")},
        {"123:4", QStringLiteral("12304")},
        {" 7 : 45", QStringLiteral("0745")},
        {"930", QVariant()},
        {"", QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.input);
        EXPECT_EQ(MainMod::FormataHoraMinuto(QString::fromLatin1(c.input)), c.expected);
    }
}

} // namespace
} // namespace wk
