// Orbo's single-value queries and the server's clock, on both engines.
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace wk {
namespace {

class OrboQueries : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so this
        // one has to stop by itself before it touches the database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Nome takes Null, which the default cases need; Codigo is text, which the next-code test
        // relies on for its order.
        createTables({TableSpec{"QTeste",
                                {column("NumRegisto", ColumnType::Identity), column("Codigo", ColumnType::Text, 10),
                                 column("Nome", ColumnType::Text, 30, true), column("Quant", ColumnType::Integer),
                                 column("Data", ColumnType::Text, 10)},
                                {}}});
    }
    // A failed ASSERT here leaves this helper alone; the calling test goes on.
    void insert(const QString &codigo, const QVariant &nome, int quant = 0, const QString &data = {})
    {
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO QTeste (Codigo, Nome, Quant, Data) VALUES (?, ?, ?, ?)"),
                                 {codigo, nome, quant, data}))
            << db().lastError().description().toStdString();
    }
};

TEST_P(OrboQueries, SelectRetornaCampoGivesTheValueOrItsDefault)
{
    insert("001", QStringLiteral("Ana"), 0);
    insert("002", QVariant(), 7);
    const QString byCode = QStringLiteral("SELECT * FROM QTeste WHERE Codigo = ?");
    struct Case
    {
        const char *name;
        QString field;
        QString code;
        bool numberDefault;
        QVariant expected;
    };
    // The default stands in for a missing row, a Null or an unknown field, and numberDefault picks
    // between 0 and empty text. A stored 0 is a value and comes back as a number even when the
    // default is text.
    const Case cases[] = {
        {"text value", "Nome", "001", false, QStringLiteral("Ana")},
        {"stored 0 stays a number", "Quant", "001", false, 0},
        {"number", "Quant", "002", true, 7},
        {"no row, text default", "Nome", "999", false, QString()},
        {"no row, number default", "Nome", "999", true, 0},
        {"Null, text default", "Nome", "002", false, QString()},
        {"Null, number default", "Nome", "002", true, 0},
        {"unknown field", "Nada", "001", false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QVariant v = Orbo::Select_Retorna_Campo_var(byCode, c.field, &db(), c.numberDefault, {c.code});
        EXPECT_EQ(v.toString(), c.expected.toString());
        // The type is compared as text or not text, so an engine may return an integer of another
        // width and still pass.
        EXPECT_EQ(v.typeId() == QMetaType::QString, c.expected.typeId() == QMetaType::QString);
    }
    // A statement that fails, and no connection, give the default quietly.
    EXPECT_EQ(Orbo::Select_Retorna_Campo_var(QStringLiteral("SELECT x FROM NaoExiste"), "x", &db(), true).toInt(), 0);
    EXPECT_EQ(Orbo::Select_Retorna_Campo_var(byCode, "Nome", nullptr, false, {"001"}), QVariant(QString()));
}

TEST_P(OrboQueries, ServerTimeInItsForms)
{
    // Five seconds each way allow for the cut to whole seconds and for a small gap between the two
    // clocks; the server has to agree on the local time.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-5);
    const QDateTime now = Orbo::Get_DataSysServer(&db());
    EXPECT_TRUE(now.isValid());
    EXPECT_EQ(now.time().msec(), 0) << "whole seconds";
    EXPECT_GE(now, before) << now.toString(Qt::ISODate).toStdString();
    EXPECT_LE(now, QDateTime::currentDateTime().addSecs(5));

    const QDateTime today = Orbo::Get_DataServer(&db());
    EXPECT_EQ(today.time(), QTime(0, 0));
    // The date is read after now, so midnight passing between the two calls gives -1, which also
    // passes.
    EXPECT_LE(today.date().daysTo(now.date()), 1);

    // The SQL form stands between other words of a statement and stores the
    // server's instant.
    const QString stamp = Orbo::Get_DataSysServer_InsertIntoSQL(&db());
    // The blanks at both ends matter: the statement below joins SELECT, the stamp and AS with none
    // of its own.
    EXPECT_TRUE(stamp.startsWith(u' ') && stamp.endsWith(u' ')) << stamp.toStdString();
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT") + stamp + QStringLiteral("AS Carimbo")));
    const QDateTime stored = db().dialect().dateTimeFromDb(rs.value("Carimbo"));
    EXPECT_LE(std::abs(stored.secsTo(Orbo::Get_DataSysServer(&db()))), 2);
}

TEST_P(OrboQueries, ServerTimeFailuresReachTheCaller)
{
    Connection closed;
    EXPECT_THROW(Orbo::Get_DataSysServer(&closed), DatabaseError);
    EXPECT_THROW(Orbo::Get_DataServer(nullptr), DatabaseError);
    // A missing table raises here, while Select_Retorna_Campo_var gives its default for the same
    // mistake.
    EXPECT_THROW(Orbo::GetProximoCodigo(&db(), QStringLiteral("NaoExiste")), DatabaseError);
    try {
        Orbo::GetProximoCodigo(&db(), QStringLiteral("NaoExiste"));
    } catch (const DatabaseError &e) {
        EXPECT_NE(e.error().number(), 0);
    }
}

TEST_P(OrboQueries, NextCodeReadsTheGreatestCodesLeadingNumber)
{
    EXPECT_EQ(Orbo::GetProximoCodigo(&db(), QStringLiteral("QTeste")), QStringLiteral("1")) << "empty table";
    insert("00003", QStringLiteral("a"));
    insert("00012", QStringLiteral("b"));
    // The greatest code is 00012; its number 12 plus 1 gives 13, without the leading zeros.
    EXPECT_EQ(Orbo::GetProximoCodigo(&db(), QStringLiteral("QTeste")), QStringLiteral("13"));
    EXPECT_EQ(Orbo::GetProximoCodigo(&db(), QStringLiteral("QTeste"), QStringLiteral("Quant")), QStringLiteral("1"));
    insert("X9", QStringLiteral("c"));
    // X9 sorts above 00012 as text and has no leading number, so it counts as 0 and the answer
    // drops back to 1.
    EXPECT_EQ(Orbo::GetProximoCodigo(&db(), QStringLiteral("QTeste")), QStringLiteral("1"))
        << "the greatest code does not begin with a digit";
}

TEST_P(OrboQueries, DateColumnShownDayFirst)
{
    insert("001", QStringLiteral("a"), 0, QStringLiteral("2026-12-15"));
    QString alias;
    // An empty alias is filled with M before the field name and written back, so the caller knows
    // which column to read; a given alias is kept.
    const QString item = Orbo::Select_Retorna_GData(QStringLiteral("Data"), alias);
    EXPECT_EQ(alias, QStringLiteral("MData"));
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT ") + item + QStringLiteral(" FROM QTeste")))
        << rs.lastError().description().toStdString();
    EXPECT_EQ(rs.text("MData"), QStringLiteral("15-12-2026"));

    QString given = QStringLiteral("Dia");
    EXPECT_TRUE(Orbo::Select_Retorna_GData(QStringLiteral("Data"), given).endsWith(QStringLiteral("AS Dia")));
}

WK_DB_ENGINES(OrboQueries);

TEST(OrboTimeOfDay, HoursMinutesSeconds)
{
    EXPECT_EQ(Orbo::FormataDataSys_Hora(QDateTime(QDate(2026, 12, 15), QTime(19, 5, 9))), QStringLiteral("19:05:09"));
    EXPECT_EQ(Orbo::FormataDataSys_Hora(QDateTime(QDate(2026, 12, 15), QTime(0, 0))), QStringLiteral("00:00:00"));
    // An invalid date and time reads like midnight, so the text cannot tell them apart.
    EXPECT_EQ(Orbo::FormataDataSys_Hora(QDateTime()), QStringLiteral("00:00:00"));
}

} // namespace
} // namespace wk
