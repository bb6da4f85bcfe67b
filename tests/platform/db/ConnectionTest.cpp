/*
 * Exercises connections, recordsets and SQL dialect fragments against a live database, with
 * isPostgres() marking where PostgreSQL and the embedded server are expected to differ. The
 * fixture creates the table TabCodigos before a test body runs; tests then write through db() and
 * read back through scalar() or a Recordset. Refusals are checked by the returned false together
 * with the number in lastError(). Several tests count the whole table, so they rely on starting
 * with it empty.
 */
#include "support/DbTestEnv.h"

#include "platform/db/Connection.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"

#include <QDateTime>

#include <limits>

namespace wk {
namespace {

// A code table as the program declares them: identity key, case-insensitive
// code (unique), description, an amount, a stamp and a nullable note.
TableSpec codesTable()
{
    TableSpec t;
    t.name = QStringLiteral("TabCodigos");
    // Only Nota carries the trailing true that makes a column nullable. The others have defaults,
    // which is why the tests can insert a row by naming just one or two columns.
    t.columns = {
        DbTestEnv::column(QStringLiteral("NumRegisto"), ColumnType::Identity),
        DbTestEnv::column(QStringLiteral("Codigo"), ColumnType::Text, 10),
        DbTestEnv::column(QStringLiteral("Descricao"), ColumnType::Text, 60),
        DbTestEnv::column(QStringLiteral("Valor"), ColumnType::Money),
        DbTestEnv::column(QStringLiteral("Quantidade"), ColumnType::Integer),
        DbTestEnv::column(QStringLiteral("Activo"), ColumnType::Bit),
        DbTestEnv::column(QStringLiteral("DataSys"), ColumnType::DateTime),
        DbTestEnv::column(QStringLiteral("Nota"), ColumnType::Text, 0, true),
    };
    // The trailing true makes the index unique. The refused duplicates in these tests come from
    // it, and it is the key on which insertOrIgnore and upsert meet an existing row.
    t.indexes = {{QStringLiteral("UQ_TabCodigos_Codigo"), {QStringLiteral("Codigo")}, true}};
    return t;
}

class ConnectionTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // A skip or fatal failure inside the base SetUp returns only from that function, so it has
        // to be asked for here; otherwise the table would be created without a usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({codesTable()});
    }

    // Returns false when the server refuses the row, so tests use it for expected refusals as
    // well. With no description given, a null QString is bound to a NOT NULL column, and the
    // inserts asserted to succeed depend on it not being stored as NULL.
    bool insertCode(const QString &code, const QString &description = {})
    {
        return db().execute(QStringLiteral("INSERT INTO TabCodigos (Codigo, Descricao) VALUES (?, ?)"),
                            {code, description});
    }

    // The condition is pasted into the SQL text, so values belong in params. The default condition
    // is true for every row and keeps the WHERE clause valid when the whole table is counted.
    qint64 count(const QString &where = QStringLiteral("1 = 1"), const QVariantList &params = {})
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM TabCodigos WHERE ") + where, params).toLongLong();
    }
};

TEST_P(ConnectionTest, OpenRefusesWhatAServerRefuses)
{
    struct Case
    {
        const char *name;
        QString database;
        QString password;
        QString authType;
        long expected; // 0: opens
    };
    // The rows fix how the auth type is read: leaving it out works with a password, case does not
    // matter, but a leading blank is not trimmed and is refused. They also fix the error classes:
    // bad credentials give kProviderLoginFailed, while an unknown auth type or a missing database
    // gives kProviderUnspecified.
    const QList<Case> cases = {
        {"right password", database(), adminPassword(), QString(), 0},
        {"auth type in lower case", database(), adminPassword(), QStringLiteral("sql"), 0},
        {"operating-system account", database(), QString(), QStringLiteral("WIN"), 0},
        {"wrong password", database(), adminPassword() + QLatin1Char('x'), QString(), ErrorInfo::kProviderLoginFailed},
        {"empty password", database(), QString(), QStringLiteral("SQL"), ErrorInfo::kProviderLoginFailed},
        {"auth type with a blank", database(), adminPassword(), QStringLiteral(" SQL"), ErrorInfo::kProviderUnspecified},
        {"missing database", QStringLiteral("KelmGestZZ99"), adminPassword(), QString(), ErrorInfo::kProviderUnspecified},
    };
    // Has to be set before the loop, because the operating-system account row connects there. The
    // variable stays set for the rest of the process.
    if (isPostgres()) // peer authentication over the test cluster's socket
        qputenv("WK_PG_SOCKET", qgetenv("WK_TEST_PG_SOCKET"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new connection for each row keeps an error or an open state of one case from leaking
        // into the next.
        Connection conn;
        const bool opened = conn.open(server(), c.database, adminLogin(), c.password, c.authType);
        EXPECT_EQ(opened, c.expected == 0) << conn.lastError().description().toStdString();
        EXPECT_EQ(conn.lastError().number(), c.expected);
        EXPECT_EQ(conn.isOpen(), opened);
    }
    // Opening a missing database never creates it.
    if (!isPostgres()) {
        // Checked for the embedded server only, where an empty path means that no database of that
        // name was found after the failed open.
        EXPECT_TRUE(EmbeddedServer(embeddedFolder()).databasePath(QStringLiteral("KelmGestZZ99")).isEmpty());
    }
}

TEST_P(ConnectionTest, DatabaseNameIsFoundWithoutRegardToCase)
{
    Connection conn;
    EXPECT_TRUE(conn.open(server(), database().toUpper(), adminLogin(), adminPassword()))
        << conn.lastError().description().toStdString();
}

TEST_P(ConnectionTest, NullIsKeptApartFromEmptyText)
{
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabCodigos (Codigo, Nota) VALUES (?, ?)"),
                             {QStringLiteral("N1"), QVariant()}));
    // QString(QLatin1String("")) is empty but not null, unlike a default QString. That difference
    // is what makes this row hold empty text where the row before holds NULL.
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabCodigos (Codigo, Nota) VALUES (?, ?)"),
                             {QStringLiteral("N2"), QString(QLatin1String(""))}));
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT Codigo, Descricao, Nota FROM TabCodigos ORDER BY Codigo")));
    // The lower-case name also shows that fields are found without regard to case. text() answers
    // an empty string for NULL, so isNull() is the way to tell the two rows apart.
    EXPECT_TRUE(rs.isNull(QStringLiteral("nota")));
    EXPECT_EQ(rs.text(QStringLiteral("Nota")), QString());
    EXPECT_FALSE(rs.isNull(QStringLiteral("Descricao"))); // NOT NULL DEFAULT ''
    EXPECT_EQ(rs.value(QStringLiteral("Descricao")).toString(), QString());
    ASSERT_TRUE(rs.moveNext());
    EXPECT_FALSE(rs.isNull(QStringLiteral("Nota")));
    EXPECT_EQ(count(QStringLiteral("Nota IS NULL")), 1);
    EXPECT_EQ(count(QStringLiteral("Nota = ''")), 1);
}

TEST_P(ConnectionTest, PositionalAndNamedParametersAndRowsAffected)
{
    for (const char *code : {"A1", "A2", "B1"})
        ASSERT_TRUE(insertCode(QString::fromLatin1(code)));
    // Starts at -1 so that a count never written cannot pass for a result. A1 and A2 match the
    // pattern A% and B1 does not, which gives 2. The map names one parameter without its colon and
    // the other with it, and both forms must bind.
    qint64 affected = -1;
    ASSERT_TRUE(db().execute(QStringLiteral("UPDATE TabCodigos SET Quantidade = :q WHERE Codigo LIKE :c"),
                             QVariantMap{{QStringLiteral("q"), 7}, {QStringLiteral(":c"), QStringLiteral("A%")}},
                             &affected));
    EXPECT_EQ(affected, 2);
    // A value that looks like SQL is only a value.
    const QString hostile = QStringLiteral("x'); DELETE FROM TabCodigos; --");
    ASSERT_TRUE(insertCode(QStringLiteral("Z9"), hostile));
    // Three codes from the loop plus Z9 make 4; had the text been run as SQL, the rows would be
    // gone.
    EXPECT_EQ(count(), 4);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descricao FROM TabCodigos WHERE Codigo = ?"), {QStringLiteral("Z9")})
                  .toString(),
              hostile);
    // No row: an invalid value and no error.
    const QVariant none = db().scalar(QStringLiteral("SELECT Codigo FROM TabCodigos WHERE Codigo = ?"), {QStringLiteral("nope")});
    EXPECT_FALSE(none.isValid());
    EXPECT_FALSE(db().lastError());
}

TEST_P(ConnectionTest, CodesCompareWithoutRegardToCase)
{
    // The accented capitals matter: folding that covers only ASCII would still match abc with ABC
    // but would miss ação against AÇÃO.
    ASSERT_TRUE(insertCode(QStringLiteral("ABC"), QStringLiteral("AÇÃO COMERCIAL")));
    ASSERT_TRUE(insertCode(QStringLiteral("XYZ"), QStringLiteral("Navio Ébano")));
    EXPECT_EQ(count(QStringLiteral("Codigo = ?"), {QStringLiteral("abc")}), 1);
    EXPECT_EQ(count(QStringLiteral("Descricao = ?"), {QStringLiteral("ação comercial")}), 1);
    EXPECT_EQ(count(QStringLiteral("Codigo IN (?, ?)"), {QStringLiteral("abc"), QStringLiteral("xyz")}), 2);
    // The unique key holds without regard to case, as the program's codes do.
    EXPECT_FALSE(insertCode(QStringLiteral("abc")));
    EXPECT_EQ(db().lastError().number(), ErrorInfo::kProviderIntegrity);
    // Order ignores case too.
    ASSERT_TRUE(insertCode(QStringLiteral("abd")));
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT Codigo FROM TabCodigos ORDER BY Codigo"), Recordset::Cursor::Static));
    QStringList order;
    for (; !rs.isEOF(); rs.moveNext())
        order << rs.text(QStringLiteral("Codigo"));
    // In plain byte order abd would come after XYZ, since lower-case letters sort behind capitals.
    // The refused abc must not appear in the list either.
    EXPECT_EQ(order, (QStringList{QStringLiteral("ABC"), QStringLiteral("abd"), QStringLiteral("XYZ")}));
}

TEST_P(ConnectionTest, LikeFoldsCase)
{
    ASSERT_TRUE(insertCode(QStringLiteral("L1"), QStringLiteral("AÇÃO")));
    ASSERT_TRUE(insertCode(QStringLiteral("L2"), QStringLiteral("50% desconto")));
    ASSERT_TRUE(insertCode(QStringLiteral("L3"), QStringLiteral("500 unidades")));
    struct Case
    {
        const char *name;
        QString condition;
        QVariantList params;
        QStringList expected;
    };
    const QString like = QStringLiteral("Descricao LIKE ?");
    // The data is chosen so that each pattern separates the rows. In 50% the sign is a wildcard
    // and finds both "50% desconto" and "500 unidades"; in 50!%% the first sign is escaped, so
    // only L2 is left. The underscore in A_ÃO has to stand for the whole letter Ç, not for one
    // byte of its encoding.
    const QList<Case> cases = {
        {"accented, lower case", like, {QStringLiteral("%ção%")}, {QStringLiteral("L1")}},
        {"accented, whole", like, {QStringLiteral("ação")}, {QStringLiteral("L1")}},
        {"one character", like, {QStringLiteral("A_ÃO")}, {QStringLiteral("L1")}},
        {"prefix", like, {QStringLiteral("50%")}, {QStringLiteral("L2"), QStringLiteral("L3")}},
        {"no match", like, {QStringLiteral("%xyz%")}, {}},
        {"escaped percent", QStringLiteral("Descricao LIKE ? ESCAPE '!'"), {QStringLiteral("50!%%")}, {QStringLiteral("L2")}},
        {"pattern built in SQL", QStringLiteral("Descricao LIKE '%' || ? || '%'"), {QStringLiteral("DESCONTO")}, {QStringLiteral("L2")}},
        {"NOT LIKE", QStringLiteral("Descricao NOT LIKE ?"), {QStringLiteral("5%")}, {QStringLiteral("L1")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Recordset rs;
        // arg() fills in the condition without scanning the inserted text again, so the percent
        // signs of a pattern built in SQL come through unchanged.
        ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT Codigo FROM TabCodigos WHERE %1 ORDER BY Codigo").arg(c.condition),
                            c.params))
            << rs.lastError().description().toStdString();
        QStringList found;
        for (; !rs.isEOF(); rs.moveNext())
            found << rs.text(QStringLiteral("Codigo"));
        EXPECT_EQ(found, c.expected);
    }
}

TEST_P(ConnectionTest, AmountsAreExact)
{
    // A raw amount counts ten-thousandths, so 12345678 is 1234.5678 and -1 is -0.0001. The third
    // value is the largest 64-bit integer, which a double cannot hold exactly, so a detour through
    // floating point would show.
    const QList<Money> amounts = {Money::fromRaw(12345678), Money::fromRaw(-1), Money::fromRaw(9223372036854775807LL),
                                  Money()};
    // The codes M0 to M3 sort in the order of the list, which lets the reading loop below pair
    // each row with its expected amount.
    for (int i = 0; i < amounts.size(); ++i)
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabCodigos (Codigo, Valor) VALUES (?, ?)"),
                                 {QStringLiteral("M%1").arg(i), QVariant::fromValue(amounts.at(i))}))
            << db().lastError().description().toStdString();
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT Codigo, Valor FROM TabCodigos ORDER BY Codigo")));
    for (const Money &expected : amounts) {
        ASSERT_FALSE(rs.isEOF());
        EXPECT_EQ(rs.money(QStringLiteral("Valor")), expected);
        EXPECT_EQ(rs.value(QStringLiteral("Valor")).value<Money>(), expected); // a money column reads as Money
        rs.moveNext();
    }
    // Bound amounts compare exactly.
    EXPECT_EQ(count(QStringLiteral("Valor = ?"), {QVariant::fromValue(Money::fromRaw(12345678))}), 1);

    // Ten times 0.1 sums to exactly 1.
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM TabCodigos")));
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabCodigos (Codigo, Valor) VALUES (?, ?)"),
                                 {QStringLiteral("S%1").arg(i), QVariant::fromValue(Money::fromRaw(1000))}));
    Recordset sum;
    // Raw 1000 is 0.1, and ten of them make raw 10000, which is Money(1). In binary floating point
    // the same sum comes out just below 1, so the dialect's sum expression has to stay exact.
    ASSERT_TRUE(sum.open(db(), QStringLiteral("SELECT %1 AS Total FROM TabCodigos").arg(db().dialect().sumMoney(QStringLiteral("Valor")))));
    EXPECT_EQ(sum.money(QStringLiteral("Total")), Money(1));
    // A literal amount in SQL text means the same on both engines.
    const QString literal = db().dialect().moneyLiteral(Money::fromRaw(5));
    // Raw 5 is 0.0005, and all ten stored amounts of 0.1 lie above it.
    EXPECT_EQ(count(QStringLiteral("Valor > ") + literal), 10);
}

// The amounts a column holds read back exactly however they are read: a
// forward-only row, a static one, a scalar.
TEST_P(ConnectionTest, StoredAmountsReadBackExactly)
{
    struct Case
    {
        const char *name;
        std::int64_t raw;
    };
    // The values aim at the edges of text and number conversion. Raw 999999999999999999 is
    // 99999999999999.9999 and raw 1000000000000000001 is 100000000000000.0001, both with more
    // digits than a double keeps. The smallest 64-bit value has no positive counterpart, so a
    // conversion that negates first and adds the sign later would overflow on it.
    const Case cases[] = {
        {"four decimals", 12345678},
        {"negative four decimals", -12345678},
        {"negative fraction", -1},
        {"no decimals", 10000000000},
        {"negative no decimals", -420000},
        {"zero", 0},
        {"fourteen whole digits", 999999999999999999},
        {"fifteen whole digits", 1000000000000000001},
        {"smallest", std::numeric_limits<std::int64_t>::min()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Money amount = Money::fromRaw(c.raw);
        // Emptying the table lets every case reuse the code A under the unique key, and makes sure
        // the amount read is the one just written.
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM TabCodigos")));
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabCodigos (Codigo, Valor) VALUES ('A', ?)"),
                                 {QVariant::fromValue(amount)}))
            << db().lastError().description().toStdString();
        const QString select = QStringLiteral("SELECT Valor FROM TabCodigos WHERE Codigo = ?");
        for (const Recordset::Cursor cursor : {Recordset::Cursor::ForwardOnly, Recordset::Cursor::Static}) {
            Recordset rs;
            ASSERT_TRUE(rs.open(db(), select, {QStringLiteral("A")}, cursor));
            EXPECT_EQ(rs.value(QStringLiteral("Valor")).value<Money>(), amount);
            EXPECT_EQ(rs.money(QStringLiteral("Valor")), amount);
            // Converting the amount must not leave an error on the recordset, even when the value
            // itself came out right.
            EXPECT_FALSE(rs.lastError().isError());
        }
        EXPECT_EQ(db().scalar(select, {QStringLiteral("A")}).value<Money>(), amount);
    }
}

// A statement that reads a page of rows (a LIMIT above one) answers for its
// own values however often it runs; on PostgreSQL none of its runs takes a
// plan made once for any values (which cannot tell how many rows a key
// selects), while a keyed statement and a read of the first row alone stay
// prepared.
TEST_P(ConnectionTest, PageIsPlannedForItsValuesHoweverOftenItRuns)
{
    // Padding to two digits makes text order equal number order: P00 to P39. The ten runs below
    // read three rows each, P00 to P29, so every page is full.
    for (int i = 0; i < 40; ++i)
        ASSERT_TRUE(insertCode(QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))));
    const QString page =
        QStringLiteral("SELECT Codigo FROM TabCodigos WHERE Codigo >= ? AND Codigo < ? ORDER BY Codigo LIMIT 3");
    const QString keyed = QStringLiteral("SELECT Codigo FROM TabCodigos WHERE Codigo = ?");
    const QString firstRow = db().dialect().firstRows(
        QStringLiteral("SELECT Codigo FROM TabCodigos WHERE Codigo >= ? ORDER BY Codigo"), 1);
    // PostgreSQL plans the first five runs of a prepared statement for their values and only then
    // considers a generic plan, so fewer runs could not show the difference.
    for (int run = 0; run < 10; ++run) {
        SCOPED_TRACE(run);
        // Each run moves on by one page: run 4 starts at P12 and expects P12, P13 and P14. Fresh
        // values every time also show that a kept statement does not answer with earlier ones.
        const QString from = QStringLiteral("P%1").arg(run * 3, 2, 10, QLatin1Char('0'));
        Recordset rs;
        ASSERT_TRUE(rs.open(db(), page, {from, QStringLiteral("Q")}));
        QStringList codes;
        for (; !rs.isEOF(); rs.moveNext())
            codes << rs.text(QStringLiteral("Codigo"));
        EXPECT_EQ(codes, (QStringList{from, QStringLiteral("P%1").arg(run * 3 + 1, 2, 10, QLatin1Char('0')),
                                      QStringLiteral("P%1").arg(run * 3 + 2, 2, 10, QLatin1Char('0'))}));
        EXPECT_EQ(db().scalar(keyed, {from}).toString(), from);
        EXPECT_EQ(db().scalar(firstRow, {from}).toString(), from);
    }
    if (!isPostgres())
        return;
    // The server's prepared statements of this session, with the plans
    // their runs took.
    const QString plans = QStringLiteral("SELECT COUNT(*) AS Kept, CAST(COALESCE(SUM(generic_plans), 0) AS BIGINT) "
                                         "AS Generic, CAST(COALESCE(SUM(generic_plans + custom_plans), 0) AS BIGINT) "
                                         "AS Runs FROM pg_prepared_statements WHERE statement LIKE ?");
    Recordset pages;
    ASSERT_TRUE(pages.open(db(), plans, {QStringLiteral("%TabCodigos%LIMIT 3%")}, Recordset::Cursor::Static));
    // The sums fall back to 0 when no statement matches, so this holds both when the page was
    // never kept as a prepared statement and when it was kept but planned anew for each run.
    EXPECT_EQ(pages.toLong(QStringLiteral("Generic")), 0) << "runs of the page on a generic plan";
    Recordset keyedRuns;
    // The server lists the statement with its placeholder as $1, not as the question mark written
    // above. The pattern has no closing percent sign, so only text that ends there matches.
    ASSERT_TRUE(keyedRuns.open(db(), plans, {QStringLiteral("%TabCodigos WHERE Codigo = $1")},
                               Recordset::Cursor::Static));
    EXPECT_EQ(keyedRuns.toLong(QStringLiteral("Kept")), 1) << "the keyed statement is kept";
    // One entry with ten runs means that every pass of the loop reused the same prepared
    // statement.
    EXPECT_EQ(keyedRuns.toLong(QStringLiteral("Runs")), 10);
    Recordset firstRowRuns;
    ASSERT_TRUE(firstRowRuns.open(db(), plans, {QStringLiteral("%TabCodigos WHERE Codigo >= $1 ORDER BY Codigo%")},
                                  Recordset::Cursor::Static));
    EXPECT_EQ(firstRowRuns.toLong(QStringLiteral("Kept")), 1) << "the first row's read is kept";
    EXPECT_EQ(firstRowRuns.toLong(QStringLiteral("Runs")), 10);
}

TEST_P(ConnectionTest, ServerTimeIsWholeSecondsAndDatesRoundTrip)
{
    // The server's stamp drops the fraction of a second and can therefore lie before a clock read
    // just ahead of it: 10:00:05.7 is stored as 10:00:05. The two seconds on either side absorb
    // this.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-2);
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabCodigos (Codigo, DataSys) VALUES (?, %1)")
                                 .arg(db().dialect().currentDateTime()),
                             {QStringLiteral("T1")}));
    const QDateTime given(QDate(2026, 12, 15), QTime(9, 5, 3));
    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabCodigos (Codigo, DataSys) VALUES (?, ?)"),
                             {QStringLiteral("T2"), given}));
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT DataSys FROM TabCodigos ORDER BY Codigo")));
    const QDateTime stamp = rs.value(QStringLiteral("DataSys")).toDateTime();
    ASSERT_TRUE(stamp.isValid());
    EXPECT_EQ(stamp.time().msec(), 0);
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, QDateTime::currentDateTime().addSecs(2));
    rs.moveNext();
    EXPECT_EQ(rs.dateTime(QStringLiteral("DataSys")), given);
    EXPECT_EQ(count(QStringLiteral("DataSys = ?"), {given}), 1);
    // The bound value and the dialect's literal must both find the same row, so the two ways of
    // writing a date have to agree.
    EXPECT_EQ(count(QStringLiteral("DataSys = ") + db().dialect().dateTimeLiteral(given)), 1);
    // A row saved without a stamp gets the server's time, not Null.
    ASSERT_TRUE(insertCode(QStringLiteral("T3")));
    EXPECT_EQ(count(QStringLiteral("DataSys IS NULL")), 0);
}

TEST_P(ConnectionTest, TransactionsCommitAndRollBack)
{
    ASSERT_TRUE(db().beginTrans());
    // The refused second begin must leave the first transaction open, since the rollback below
    // still has to succeed and take R1 with it.
    EXPECT_FALSE(db().beginTrans()); // no nesting
    ASSERT_TRUE(insertCode(QStringLiteral("R1")));
    ASSERT_TRUE(db().rollbackTrans());
    EXPECT_EQ(count(), 0);

    ASSERT_TRUE(db().beginTrans());
    ASSERT_TRUE(insertCode(QStringLiteral("C1")));
    ASSERT_TRUE(db().commitTrans());
    EXPECT_EQ(count(), 1);
    EXPECT_FALSE(db().commitTrans()); // none open
    EXPECT_FALSE(db().inTransaction());
}

TEST_P(ConnectionTest, QuietStepFailsWithoutSpoilingTheTransaction)
{
    ASSERT_TRUE(insertCode(QStringLiteral("DUP")));
    ASSERT_TRUE(db().beginTrans());
    ASSERT_TRUE(insertCode(QStringLiteral("Q1")));
    // The lower-case code collides with DUP because the unique key ignores case.
    EXPECT_FALSE(db().executeQuietly(QStringLiteral("INSERT INTO TabCodigos (Codigo) VALUES (?)"), {QStringLiteral("dup")}));
    EXPECT_EQ(db().lastError().number(), ErrorInfo::kProviderIntegrity);
    // After an ordinary failed statement PostgreSQL refuses everything until the transaction is
    // rolled back. Q2 going in shows that the quiet step kept its failure away from Q1 and from
    // the steps after it.
    ASSERT_TRUE(insertCode(QStringLiteral("Q2"))) << db().lastError().description().toStdString();
    ASSERT_TRUE(db().commitTrans()) << db().lastError().description().toStdString();
    // DUP, Q1 and Q2; the refused row adds nothing.
    EXPECT_EQ(count(), 3);
}

TEST_P(ConnectionTest, CommitReportsATransactionTheServerRolledBack)
{
    // A failed step that was not run quietly: PostgreSQL has aborted the
    // transaction, and its COMMIT is a rollback that must not pass for a
    // commit. The embedded server keeps the other steps.
    ASSERT_TRUE(insertCode(QStringLiteral("DUP")));
    ASSERT_TRUE(db().beginTrans());
    ASSERT_TRUE(insertCode(QStringLiteral("F1")));
    EXPECT_FALSE(insertCode(QStringLiteral("DUP")));
    const bool committed = db().commitTrans();
    EXPECT_EQ(committed, !isPostgres());
    // The refused insert left an error behind, so a successful commit has to clear it, and a
    // commit that became a rollback has to report one.
    EXPECT_EQ(committed, !db().lastError().isError());
    EXPECT_FALSE(db().inTransaction());
    // F1 shares the fate of the transaction: kept by the embedded server, gone on PostgreSQL. DUP
    // was stored before the transaction began and is not affected.
    EXPECT_EQ(count(QStringLiteral("Codigo = ?"), {QStringLiteral("F1")}), committed ? 1 : 0);
    // The connection goes on working either way.
    ASSERT_TRUE(insertCode(QStringLiteral("F2")));
}

TEST_P(ConnectionTest, ClosedConnectionRefusesWorkAndClosesItsRecordsets)
{
    ASSERT_TRUE(insertCode(QStringLiteral("K1")));
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT * FROM TabCodigos")));
    // The recordset is still open here on purpose, because closing the connection has to close it
    // as well.
    db().close();
    EXPECT_FALSE(rs.isOpen());
    EXPECT_FALSE(db().execute(QStringLiteral("SELECT 1")));
    EXPECT_EQ(db().lastError().number(), ErrorInfo::kObjectClosed);
    EXPECT_FALSE(db().beginTrans());
    EXPECT_FALSE(rs.open(db(), QStringLiteral("SELECT 1")));
    // The refusal is reported on the recordset, not only on the connection, so a caller that holds
    // just the recordset can see why open() failed.
    EXPECT_EQ(rs.lastError().number(), ErrorInfo::kObjectClosed);
}

TEST_P(ConnectionTest, ColumnAddedElsewhereIsSeenByKeptStatements)
{
    ASSERT_TRUE(insertCode(QStringLiteral("W1")));
    const QString sql = QStringLiteral("SELECT * FROM TabCodigos");
    Recordset rs;
    // Running the text once gives the connection the chance to keep it as a prepared statement.
    // The second open uses the same text, and PostgreSQL rejects a kept SELECT * whose result
    // columns have changed, so that case has to be handled below open().
    ASSERT_TRUE(rs.open(db(), sql));
    const int before = rs.fieldCount();
    rs.close();

    // Another workstation adds a column (twice: the second is a no-op).
    Connection other;
    ASSERT_TRUE(openConnection(other));
    const ColumnSpec column = DbTestEnv::column(QStringLiteral("NovaColuna"), ColumnType::Money);
    ASSERT_TRUE(other.dialect().addColumnIfMissing(other, QStringLiteral("TabCodigos"), column))
        << other.lastError().description().toStdString();
    ASSERT_TRUE(other.dialect().addColumnIfMissing(other, QStringLiteral("TabCodigos"), column))
        << other.lastError().description().toStdString();

    ASSERT_TRUE(rs.open(db(), sql)) << rs.lastError().description().toStdString();
    // Exactly one more column, although it was added twice.
    EXPECT_EQ(rs.fieldCount(), before + 1);
    EXPECT_EQ(rs.money(QStringLiteral("novacoluna")), Money()); // defaults to 0
}

TEST_P(ConnectionTest, DialectFragments)
{
    const SqlDialect &dialect = db().dialect();
    ASSERT_TRUE(insertCode(QStringLiteral("D1"), QStringLiteral("um")));

    // Insert-or-ignore leaves the existing row; upsert changes it.
    const QStringList cols{QStringLiteral("Codigo"), QStringLiteral("Descricao")};
    // d1 meets D1 through the case-insensitive key. The statement has to succeed and leave the
    // description "um" in place, not fail as a plain insert would.
    ASSERT_TRUE(db().execute(dialect.insertOrIgnore(QStringLiteral("TabCodigos"), cols), {QStringLiteral("d1"), QStringLiteral("dois")}))
        << db().lastError().description().toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descricao FROM TabCodigos WHERE Codigo = 'D1'")).toString(), QStringLiteral("um"));
    ASSERT_TRUE(db().execute(dialect.upsert(QStringLiteral("TabCodigos"), cols, {QStringLiteral("Codigo")}),
                             {QStringLiteral("D1"), QStringLiteral("tres")}))
        << db().lastError().description().toStdString();
    // The same upsert finds no D2 and inserts it, so both branches have run and the table holds
    // two rows.
    ASSERT_TRUE(db().execute(dialect.upsert(QStringLiteral("TabCodigos"), cols, {QStringLiteral("Codigo")}),
                             {QStringLiteral("D2"), QStringLiteral("quatro")}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT Descricao FROM TabCodigos WHERE Codigo = 'D1'")).toString(), QStringLiteral("tres"));
    EXPECT_EQ(count(), 2);

    // First rows.
    Recordset first;
    // The sort has to be applied before the cut: descending order puts D2 first, while cutting
    // first could return D1.
    ASSERT_TRUE(first.open(db(), dialect.firstRows(QStringLiteral("SELECT Codigo FROM TabCodigos ORDER BY Codigo DESC"), 1),
                           Recordset::Cursor::Static));
    EXPECT_EQ(first.recordCount(), 1);
    EXPECT_EQ(first.text(QStringLiteral("Codigo")), QStringLiteral("D2"));

    // Digits only, in place of IsNumeric.
    ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM TabCodigos")));
    // The empty code is the subtle one: it contains no character that is not a digit, yet it must
    // not count as a number. Signs, decimal points and blanks at either end are refused too.
    for (const char *code : {"00012", "7", "", "12a", "-1", "1.5", " 1", "1 "})
        ASSERT_TRUE(insertCode(QString::fromLatin1(code))) << code;
    Recordset digits;
    ASSERT_TRUE(digits.open(db(), QStringLiteral("SELECT Codigo FROM TabCodigos WHERE %1 ORDER BY Codigo")
                                      .arg(dialect.digitsOnly(QStringLiteral("Codigo")))));
    QStringList found;
    for (; !digits.isEOF(); digits.moveNext())
        found << digits.text(QStringLiteral("Codigo"));
    // The codes are sorted as text, so 00012 comes before 7.
    EXPECT_EQ(found, (QStringList{QStringLiteral("00012"), QStringLiteral("7")}));
}

// A declared view is made by the dialect's statement, found by name in any
// case, and a table is never taken for one.
TEST_P(ConnectionTest, DeclaredViewIsMadeAndFoundByName)
{
    const SqlDialect &dialect = db().dialect();
    const ViewSpec view{QStringLiteral("TabCodigosActivos"),
                        QStringLiteral("SELECT Codigo, Descricao AS Nome FROM TabCodigos WHERE Activo = 1")};
    // Asking for a view that is not there yet must give no row and no error, so that absence can
    // be told from a failed query.
    EXPECT_FALSE(db().scalar(dialect.viewExistsSql(), {view.name}).isValid());
    EXPECT_FALSE(db().lastError()) << db().lastError().description().toStdString();

    ASSERT_TRUE(db().execute(dialect.createView(view))) << db().lastError().description().toStdString();
    EXPECT_TRUE(db().scalar(dialect.viewExistsSql(), {QStringLiteral("tabcodigosactivos")}).isValid());
    EXPECT_FALSE(db().scalar(dialect.viewExistsSql(), {QStringLiteral("TabCodigos")}).isValid());

    ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabCodigos (Codigo, Descricao, Activo) VALUES (?, ?, ?)"),
                             {QStringLiteral("A1"), QStringLiteral("activo"), 1}));
    // Activo is left to its default here, and the view's condition Activo = 1 has to leave this
    // row out, so A1 is the only one read below.
    ASSERT_TRUE(insertCode(QStringLiteral("I1"), QStringLiteral("inactivo")));
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT Codigo, Nome FROM TabCodigosActivos")));
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.text(QStringLiteral("Nome")), QStringLiteral("activo"));
    rs.moveNext();
    EXPECT_TRUE(rs.isEOF());
}

// A TEST_P body runs only once its suite is instantiated with parameters, so without this line
// none of the tests above would be executed.
WK_DB_ENGINES(ConnectionTest);

} // namespace
} // namespace wk
