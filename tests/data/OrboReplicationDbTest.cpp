// Copying one row under a new key, copying a table between two databases,
// and the movement types loaded into a list, on both engines.
#include "common/Session.h"
#include "data/DataTables.h"
#include "data/DatabaseError.h"
#include "data/ListView.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QProgressBar>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace wk {
namespace {

ColumnSpec col(const QString &name, ColumnType type, bool nullable = false)
{
    return DbTestEnv::column(name, type, 0, nullable);
}

// Articles and their log: the same columns, plus the moment of deletion in
// the log. "Id" is an ordinary column here, yet never copied.
TableSpec articles(const QString &name, bool log)
{
    TableSpec t{name,
                {col("NumRegisto", ColumnType::Identity), col("Codigo", ColumnType::Text),
                 col("Descricao", ColumnType::Text), col("Hash", ColumnType::Text), col("Local", ColumnType::Text),
                 col("Preco", ColumnType::Money, true), col("Id", ColumnType::Integer),
                 col("DataSys", ColumnType::DateTime, true)},
                {}};
    // The extra column makes the log wider than its source, so a copy has to cope with a
    // destination column that has no counterpart; it stays Null there.
    if (log)
        t.columns << col("DataSysDelete", ColumnType::DateTime, true);
    return t;
}

class OrboReplication : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The main connection is separate from db(), so a row that Orbo writes on it has to be
        // committed before a test can see it through db().
        principal = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*principal));
        Orbo::connPrincipal() = principal;
        createTables({articles("Artigos", false), articles("Log_Artigos", true),
                      TableSpec{"PDocumentos", {col("Record", ColumnType::Identity), col("Nome", ColumnType::Text)}, {}},
                      TableSpec{"PCampos", {col("ID", ColumnType::Identity), col("Nome", ColumnType::Text)}, {}},
                      TableSpec{"SemCodigo", {col("NumRegisto", ColumnType::Identity), col("Descricao", ColumnType::Text)}, {}},
                      DataTables::tabTipoMov()});
    }
    void TearDown() override
    {
        // Both shared pointers are dropped, the one Orbo holds first, so the connection is gone
        // before the base class tears down and the next test does not inherit it.
        Orbo::connPrincipal().reset();
        principal.reset();
        Session::reset();
        DbTestEnv::TearDown();
    }
    void addArticle(const QString &table, const QString &code, const char *price)
    {
        // Id is set to 7 in every row, so a copied Id would show against the 0 that a new row
        // gets. The price is dereferenced straight after parsing and must be readable as money.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO %1 (Codigo, Descricao, Hash, Local, Preco, Id, DataSys) "
                                                "VALUES (?, ?, ?, ?, ?, ?, ?)")
                                     .arg(table),
                                 {code, "Artigo " + code, "h-" + code, "L-" + code,
                                  QVariant::fromValue(*Money::parse(price)), 7,
                                  QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30))}))
            << db().lastError().description().toStdString();
    }
    long count(const QString &table)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toLongLong();
    }
    std::shared_ptr<Connection> principal;
};

TEST_P(OrboReplication, CopiesTheRowIntoTheLogUnderTheLogsOwnKey)
{
    addArticle("Artigos", "A1", "1.50");
    addArticle("Artigos", "A2", "12.3456");
    // The log's keys run ahead of the articles', so a copied key would show.
    for (int i = 0; i < 5; ++i)
        addArticle("Log_Artigos", "OLD" + QString::number(i), "0");

    QString destination = "Log_Artigos";
    std::shared_ptr<Connection> conn;
    // destination and conn are passed as variables because both can be written back. Five log rows
    // take keys 1 to 5, so the copy of article 2 gets 6.
    const long key = Orbo::ReplicaRegistoNormal("Artigos", 2, QString(), destination, conn);

    EXPECT_EQ(conn, principal) << "no connection given: the main one, written back";
    EXPECT_EQ(key, 6);
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), "SELECT * FROM Log_Artigos WHERE NumRegisto = ?", {QVariant::fromValue<qint64>(key)}));
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.text("Codigo"), "A2");
    EXPECT_EQ(rs.text("Descricao"), "Artigo A2");
    EXPECT_EQ(rs.text("Hash"), "h-A2");
    EXPECT_EQ(rs.text("Local"), "L-A2");
    EXPECT_EQ(rs.money("Preco"), *Money::parse("12.3456"));
    EXPECT_EQ(rs.dateTime("DataSys"), QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30)));
    EXPECT_EQ(rs.toInt("Id"), 0) << "a column named Id is never copied";
    EXPECT_TRUE(rs.isNull("DataSysDelete"));
}

TEST_P(OrboReplication, BlankDestinationDuplicatesInTheSameTable)
{
    addArticle("Artigos", "A1", "1");
    // Blanks count as no destination: the source's name is put in their place and written back,
    // and the copy takes the next key, 2, in Artigos itself.
    QString destination = "  ";
    std::shared_ptr<Connection> conn = principal;
    const long key = Orbo::ReplicaRegistoNormal("Artigos", 1, QString(), destination, conn);
    EXPECT_EQ(destination, "Artigos");
    EXPECT_EQ(key, 2);
    EXPECT_EQ(db().scalar("SELECT Codigo FROM Artigos WHERE NumRegisto = 2").toString(), "A1");
}

TEST_P(OrboReplication, ExceptionColumnTakesTheDestinationsDefault)
{
    addArticle("Artigos", "A1", "1");
    QString destination = "Log_Artigos";
    std::shared_ptr<Connection> conn;
    // The exception is matched without regard to case: datasys leaves out DataSys, which has a
    // value in the source but takes Null, the default, in the log.
    const long key = Orbo::ReplicaRegistoNormal("Artigos", 1, "datasys", destination, conn);
    EXPECT_TRUE(db().scalar("SELECT DataSys FROM Log_Artigos WHERE NumRegisto = ?", {QVariant::fromValue<qint64>(key)})
                    .isNull());
}

TEST_P(OrboReplication, RowsOfTheKeyedTablesAreFoundByTheirOwnKey)
{
    struct Case
    {
        const char *table;
        const char *key;
    } cases[] = {{"PDocumentos", "Record"}, {"PCampos", "ID"}};
    // These two tables name their key Record and ID instead of NumRegisto. With two rows in place,
    // copying row 2 gives key 3, and 'dois' proves that the right row was found. The two-argument
    // call copies within the table.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO %1 (Nome) VALUES ('um'), ('dois')").arg(table)));
        const long key = Orbo::ReplicaRegistoNormal(table, 2);
        EXPECT_EQ(key, 3);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Nome FROM %1 WHERE %2 = 3").arg(table, QString::fromLatin1(c.key)))
                      .toString(),
                  "dois");
    }
}

TEST_P(OrboReplication, FailuresRaiseAndWriteNothing)
{
    addArticle("Artigos", "A1", "1");
    // The cases fail for different reasons: no source row, a destination without Codigo and others
    // of the source's columns, and a name that carries a second statement.
    struct Case
    {
        const char *name;
        const char *source;
        long key;
        const char *destination;
    } cases[] = {
        {"no row with that key", "Artigos", 99, "Log_Artigos"},
        {"destination lacks a copied column", "Artigos", 1, "SemCodigo"},
        {"name that is no plain name", "Artigos", 1, "Log_Artigos; DROP TABLE Artigos"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString destination = QString::fromLatin1(c.destination);
        std::shared_ptr<Connection> conn;
        EXPECT_THROW(Orbo::ReplicaRegistoNormal(QString::fromLatin1(c.source), c.key, QString(), destination, conn),
                     DatabaseError);
        // Counted after each case, so a row written before the failure would show; the single row
        // left in Artigos also shows that the DROP did not run.
        EXPECT_EQ(count("Log_Artigos"), 0);
        EXPECT_EQ(count("SemCodigo"), 0);
        EXPECT_EQ(count("Artigos"), 1);
    }
}

// A second company database on an embedded file: rows travel between
// databases, also from PostgreSQL to the embedded engine.
class OrboTransfer : public OrboReplication
{
protected:
    void SetUp() override
    {
        OrboReplication::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(target.openEmbeddedFile(folder.filePath("destino.sqlite"), true));
        // The table is built with the target's own dialect, as column types are spelled
        // differently from engine to engine.
        for (const QString &statement : target.dialect().createTable(articles("Artigos", false)))
            ASSERT_TRUE(target.execute(statement)) << target.lastError().description().toStdString();
    }
    void TearDown() override
    {
        target.close();
        OrboReplication::TearDown();
    }
    // Declared before target, so it is destroyed after it: members go in reverse order, and the
    // folder must outlive the connection to the file inside it.
    QTemporaryDir folder;
    Connection target;
};

TEST_P(OrboTransfer, CopiesTheChosenRowsAndRunsTheBarOverTheWholeTable)
{
    // The number is padded to two digits, A01 to A10, so that text order matches number order and
    // the condition from A08 on selects three rows.
    for (int i = 1; i <= 10; ++i)
        addArticle("Artigos", QStringLiteral("A%1").arg(i, 2, 10, QChar(u'0')), "2.25");
    ASSERT_TRUE(db().execute("UPDATE Artigos SET Preco = NULL WHERE Codigo = 'A09'"));
    // Keys already taken in the destination: the copies get their own.
    ASSERT_TRUE(target.execute("INSERT INTO Artigos (Codigo) VALUES ('X')"));

    QProgressBar bar;
    int highest = 0;
    // The bar is back at 0 when the call returns, so the highest value has to be caught while it
    // runs.
    QObject::connect(&bar, &QProgressBar::valueChanged, [&](int v) { highest = std::max(highest, v); });
    EXPECT_TRUE(Orbo::Transfere_Tabelas("Artigos", "WHERE Codigo >= ? ORDER BY Codigo", db(), target, &bar, {"A08"}));

    // The maximum is the row count of the whole table plus 1, 10 + 1 = 11, though the condition
    // picks three rows; the bar therefore gets no further than 3.
    EXPECT_EQ(bar.maximum(), 11);
    EXPECT_EQ(highest, 3);
    EXPECT_EQ(bar.value(), 0);
    Recordset rs;
    ASSERT_TRUE(rs.open(target, "SELECT * FROM Artigos ORDER BY NumRegisto"));
    QStringList seen;
    for (; !rs.isEOF(); rs.moveNext())
        seen << QStringLiteral("%1|%2|%3|%4")
                    .arg(rs.toInt("NumRegisto"))
                    .arg(rs.text("Codigo"), rs.isNull("Preco") ? "null" : rs.money("Preco").toString(4))
                    .arg(rs.toInt("Id"));
    // X holds key 1, so the copies get 2, 3 and 4 in the order of the ORDER BY, not their source
    // keys 8 to 10. Null stays Null, and Id falls to 0 instead of 7.
    EXPECT_EQ(seen, QStringList({"1|X|null|0", "2|A08|2.2500|0", "3|A09|null|0", "4|A10|2.2500|0"}));
}

TEST_P(OrboTransfer, EmptySourceLeavesTheDestinationAlone)
{
    QProgressBar bar;
    EXPECT_TRUE(Orbo::Transfere_Tabelas("Artigos", "", db(), target, &bar));
    EXPECT_EQ(bar.value(), 0);
    // An empty table still gives a maximum of 1, by the same count plus 1.
    EXPECT_EQ(bar.maximum(), 1);
    EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM Artigos").toInt(), 0);
}

TEST_P(OrboTransfer, DestinationFieldMissingInTheSourceRaises)
{
    addArticle("Artigos", "A1", "1");
    ASSERT_TRUE(target.execute("ALTER TABLE Artigos ADD COLUMN Extra TEXT"));
    // Here the destination's columns lead: one that the source lacks is an error, whereas
    // ReplicaRegistoNormal leaves such a column at its default, as DataSysDelete shows.
    EXPECT_THROW(Orbo::Transfere_Tabelas("Artigos", "", db(), target, nullptr), DatabaseError);
    EXPECT_EQ(target.scalar("SELECT COUNT(*) FROM Artigos").toInt(), 0);
}

TEST_P(OrboReplication, MovementTypesFillTheListWithTheChosenColumnsPacked)
{
    // FO1 is inserted before CL1, yet the list is expected with CL1 first, so the rows do not come
    // in order of insertion. CX1 is there to be filtered out. The apostrophe in O'K must come
    // through unchanged.
    const char *rows[][6] = {{"FO1", "Fatura fornecedor", "FO", "NA", "C+", "D+"},
                             {"CL1", "Fatura cliente", "CL", "D+", "NA", "O'K"},
                             {"CX1", "Caixa", "CX", "NA", "NA", "NA"}};
    for (const auto &r : rows)
        ASSERT_TRUE(db().execute("INSERT INTO TabTipoMov (Codigo, Descricao, Modulo, AfectaCli, AfectaFor, AfectaStk) "
                                 "VALUES (?, ?, ?, ?, ?, ?)",
                                 {r[0], r[1], r[2], r[3], r[4], r[5]}));
    QTreeWidget list;
    ListView::prepare(&list);
    ListView::clearColumns(&list);
    for (const char *caption : {"Código", "Descrição", "Fornecedor", "Stock"})
        ListView::addColumn(&list, QString::fromUtf8(caption), 80, Qt::AlignLeft);
    // Stands for an earlier load, which the new one has to clear.
    ListView::addRow(&list, "old");

    // Only the supplier and stock effects: packed into the third and fourth
    // columns; the condition comes from the ticked rows of another list.
    QTreeWidget ticks;
    ListView::prepare(&ticks);
    ListView::clearColumns(&ticks);
    ListView::addColumn(&ticks, "Módulo", 80, Qt::AlignLeft);
    for (const char *m : {"CL", "CX", "FO"})
        ListView::setChecked(ListView::addRow(&ticks, m), QByteArray(m) != "CX");
    QVariantList params;
    // The ticked rows CL and FO become a condition on Modulo. Their values go to params, apart
    // from the text, so both have to be handed on together.
    const QString condition = Orbo::lvw_Gerar_SQL_str(&ticks, "Modulo", QString(), false, 0, &params);
    Orbo::Carregar_TiposMovimento_lvw(&list, condition, false, false, true, true, true, false, false, params);

    ASSERT_EQ(ListView::rowCount(&list), 2);
    EXPECT_EQ(list.columnCount(), 4);
    QStringList seen;
    for (int r = 0; r < ListView::rowCount(&list); ++r) {
        const QTreeWidgetItem *row = ListView::row(&list, r);
        seen << row->text(0) + '|' + row->text(1) + '|' + row->text(2) + '|' + row->text(3)
                + (ListView::isChecked(row) ? "|v" : "");
    }
    EXPECT_EQ(seen, QStringList({"CL1|Fatura cliente|NA|O'K|v", "FO1|Fatura fornecedor|C+|D+|v"}));

    // A condition no row meets: no rows, the columns stay.
    Orbo::Carregar_TiposMovimento_lvw(&list, " AND Codigo = ?", true, true, true, true, false, true, true, {"ZZ"});
    EXPECT_EQ(ListView::rowCount(&list), 0);
    EXPECT_EQ(list.columnCount(), 4);
}

WK_DB_ENGINES(OrboReplication);
// The derived fixture is a suite of its own, and TEST_P tests run only for suites that are
// instantiated, so it needs this line besides the one above.
WK_DB_ENGINES(OrboTransfer);

} // namespace
} // namespace wk
