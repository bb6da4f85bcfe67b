// The column and index catalogue of one table (ServerCatalog::tableColumns
// and tableIndexes), on both engines: types in the catalogue's names through
// the one mapping, sizes, nullability, index keys and uniqueness.
#include "platform/db/CatalogColumn.h"
#include "platform/db/CatalogIndex.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Makes tables by plain statements or from a TableSpec and reads them back through ServerCatalog.
// Expected names go through named(), since the two engines report the same declaration in
// different letter case.
class TableCatalogTest : public DbTestEnv
{
protected:
    // Names as the engine's catalogue gives them: PostgreSQL folds unquoted
    // names to lower case.
    QString named(const QString &name) const { return isPostgres() ? name.toLower() : name; }
    // The identity column is declared differently on each engine, so its definition is taken from
    // the connection's dialect.
    QString identity(const QString &name) { return db().dialect().columnDefinition(column(name, ColumnType::Identity)); }
};

TEST_P(TableCatalogTest, ColumnsComeInOrderWithTheCataloguesTypesSizesAndNullability)
{
    // One column: how each engine declares it and what the catalogue must report. A null precision
    // or scale means that none is reported, which is not the same as 0.
    struct Case
    {
        const char *name;
        const char *sqlite;   // declaration on the embedded server
        const char *postgres; // on PostgreSQL; nullptr: no such type there
        const char *type;
        QVariant precision;
        QVariant scale;
        bool nullable;
    };
    // NUMERIC(15,4) must read as precision 15 and scale 4, while a character type gives its length
    // as precision and no scale. VARCHAR without a length reads as "text", not "varchar".
    const Case cases[] = {
        {"Codigo", "VARCHAR(10) NOT NULL", "VARCHAR(10) NOT NULL", "varchar", 10, {}, false},
        {"Valor", "NUMERIC(15,4)", "NUMERIC(15,4)", "numeric", 15, 4, true},
        {"Taxa", "DECIMAL(10, 2)", nullptr, "decimal", 10, 2, true},
        {"Sigla", "CHAR(3)", "CHAR(3)", "char", 3, {}, true},
        {"Nome", "NVARCHAR(40)", nullptr, "nvarchar", 40, {}, true},
        {"Notas", "NTEXT", nullptr, "ntext", {}, {}, true},
        {"Pais", "NCHAR(3) NOT NULL", nullptr, "nchar", 3, {}, false},
        {"Livre", "VARCHAR", "VARCHAR", "text", {}, {}, true},
        {"Descricao", "TEXT", "CITEXT", "text", {}, {}, true},
        {"Quantidade", "INTEGER NOT NULL", "INTEGER NOT NULL", "int", {}, {}, false},
        {"Grande", "BIGINT", "BIGINT", "bigint", {}, {}, true},
        {"Pequeno", "SMALLINT", "SMALLINT", "smallint", {}, {}, true},
        {"Preco", "MONEY", nullptr, "money", {}, {}, true},
        {"Factor", "REAL", "DOUBLE PRECISION", "float", {}, {}, true},
        {"DataSys", "DATETIME", "TIMESTAMP(0)", "datetime", {}, {}, true},
        {"Ficheiro", "BLOB", "BYTEA", "image", {}, {}, true},
    };
    QStringList definitions{identity("NumRegisto")};
    // The cases really declared on this engine, in table order. The pointers lead into the array
    // above, which outlives them.
    QList<const Case *> made;
    for (const Case &c : cases) {
        const char *declared = isPostgres() ? c.postgres : c.sqlite;
        if (!declared)
            continue;
        definitions << QString::fromLatin1(c.name) + u' ' + QString::fromLatin1(declared);
        made << &c;
    }
    ASSERT_TRUE(db().execute("CREATE TABLE Tipos (" + definitions.join(", ") + ")"))
        << db().lastError().description().toStdString();

    QList<CatalogColumn> columns;
    // The table was created as Tipos and is asked for as "tipos": the lookup does not depend on
    // letter case.
    ASSERT_TRUE(ServerCatalog::tableColumns(db(), "tipos", &columns)) << db().lastError().description().toStdString();
    // One more than the cases, for the identity column in front. That is why case i is compared
    // with column i + 1, and why a wrong count must stop the test before the loop.
    ASSERT_EQ(columns.size(), made.size() + 1);
    EXPECT_EQ(columns.at(0).name, named("NumRegisto"));
    EXPECT_FALSE(columns.at(0).nullable);
    for (qsizetype i = 0; i < made.size(); ++i) {
        const Case &c = *made.at(i);
        const CatalogColumn &got = columns.at(i + 1);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(got.name, named(QString::fromLatin1(c.name)));
        EXPECT_EQ(got.typeName, QString::fromLatin1(c.type));
        // Null is compared apart from the number because toInt() gives 0 for a null value, so a
        // reported size of 0 would otherwise pass for none.
        EXPECT_EQ(got.precision.isNull(), c.precision.isNull());
        EXPECT_EQ(got.precision.toInt(), c.precision.toInt());
        EXPECT_EQ(got.scale.isNull(), c.scale.isNull());
        EXPECT_EQ(got.scale.toInt(), c.scale.toInt());
        EXPECT_EQ(got.nullable, c.nullable);
    }
}

TEST_P(TableCatalogTest, TheProgramsDeclaredColumnsReadAsTheirCatalogueTypes)
{
    // The last argument marks a column as nullable. Codigo goes without it and must read as not
    // nullable.
    createTables({TableSpec{"Declarada",
                            {column("NumRegisto", ColumnType::Identity), column("Codigo", ColumnType::Text, 10),
                             column("Preco", ColumnType::Money, 0, true), column("Data", ColumnType::DateTime, 0, true)},
                            {}}});
    QList<CatalogColumn> columns;
    ASSERT_TRUE(ServerCatalog::tableColumns(db(), "Declarada", &columns));
    ASSERT_EQ(columns.size(), 4);
    // Text keeps no size on either engine.
    EXPECT_EQ(columns.at(1).typeName, "text");
    EXPECT_TRUE(columns.at(1).precision.isNull());
    EXPECT_FALSE(columns.at(1).nullable);
    // An amount: the embedded server's own money type, PostgreSQL's
    // NUMERIC(19,4).
    EXPECT_EQ(columns.at(2).typeName, isPostgres() ? "numeric" : "money");
    EXPECT_TRUE(columns.at(2).nullable);
    EXPECT_EQ(columns.at(3).typeName, "datetime");
}

TEST_P(TableCatalogTest, IndexesComeByNameWithTheirKeysInOrderDescendingMarked)
{
    ASSERT_TRUE(db().execute("CREATE TABLE Docs (" + identity("NumRegisto")
                             + ", Codigo VARCHAR(10), Data TIMESTAMP, Serie VARCHAR(5))"));
    // Created before ix_docs_serie but expected after it, so the order checked below is by name
    // and not by creation.
    ASSERT_TRUE(db().execute("CREATE UNIQUE INDEX ux_docs_codigo ON Docs (Codigo, Data DESC)"));
    ASSERT_TRUE(db().execute("CREATE INDEX ix_docs_serie ON Docs (Serie)"));

    QList<CatalogIndex> indexes;
    ASSERT_TRUE(ServerCatalog::tableIndexes(db(), "DOCS", &indexes)) << db().lastError().description().toStdString();
    // PostgreSQL keeps an index for the primary key; the embedded server's
    // key is the row id itself.
    QList<CatalogIndex> own;
    for (const CatalogIndex &i : indexes) {
        // The key's index is set aside here so that both engines are left with the same two
        // indexes to compare.
        if (i.name.endsWith("_pkey")) {
            EXPECT_TRUE(isPostgres());
            EXPECT_EQ(i.keys, QStringList{"numregisto"});
            EXPECT_TRUE(i.unique);
        } else {
            own << i;
        }
    }
    ASSERT_EQ(own.size(), 2);
    EXPECT_EQ(own.at(0).name, "ix_docs_serie");
    EXPECT_EQ(own.at(0).keys, QStringList{named("Serie")});
    EXPECT_FALSE(own.at(0).unique);
    EXPECT_EQ(own.at(1).name, "ux_docs_codigo");
    // A descending key carries "(-)" after its name: Codigo, Data(-) on the embedded server and
    // codigo, data(-) on PostgreSQL.
    EXPECT_EQ(own.at(1).keys, QStringList({named("Codigo"), named("Data") + "(-)"}));
    EXPECT_TRUE(own.at(1).unique);
}

TEST_P(TableCatalogTest, AMissingTableGivesNothingAndARefusedNameRunsNothing)
{
    // Both lists start with a stale entry, so finding them empty proves that the calls clear what
    // they are given.
    QList<CatalogColumn> columns{CatalogColumn{"old", "int", {}, {}, true}};
    QList<CatalogIndex> indexes{CatalogIndex{"old", {"x"}, false}};
    // A missing table is no error: the call succeeds and the empty list is the answer. Callers
    // that must tell it from a failure look at the return value.
    EXPECT_TRUE(ServerCatalog::tableColumns(db(), "NaoExiste", &columns));
    EXPECT_TRUE(columns.isEmpty());
    EXPECT_TRUE(ServerCatalog::tableIndexes(db(), "NaoExiste", &indexes));
    EXPECT_TRUE(indexes.isEmpty());

    // The table exists, so the refusals below come from the names themselves. Even "public.T" is
    // refused: only a bare table name will do here, though SqlIdentifier accepts one dot.
    ASSERT_TRUE(db().execute("CREATE TABLE T (" + identity("NumRegisto") + ")"));
    for (const char *name : {"T; drop", "../x", "T'", "", "public.T"}) {
        SCOPED_TRACE(name);
        // Clears the error left by the name before, so the number checked next comes from this
        // call.
        db().clearError();
        EXPECT_FALSE(ServerCatalog::tableColumns(db(), QString::fromUtf8(name), &columns));
        EXPECT_EQ(db().lastError().number(), ErrorInfo::kProviderSyntax);
        EXPECT_FALSE(ServerCatalog::tableIndexes(db(), QString::fromUtf8(name), &indexes));
        EXPECT_TRUE(columns.isEmpty());
    }
    // The table is still there after "T; drop" was passed as a name.
    EXPECT_TRUE(ServerCatalog::tableExists(db(), "T"));

    // A connection that was never opened does fail, unlike a missing table, and the error is left
    // on that connection.
    Connection closed;
    EXPECT_FALSE(ServerCatalog::tableColumns(closed, "T", &columns));
    EXPECT_EQ(closed.lastError().number(), ErrorInfo::objectClosed().number());
}

WK_DB_ENGINES(TableCatalogTest);

} // namespace
} // namespace wk
