/*
 * Checks that the agency configuration is kept as one record: a read gives nothing while the table
 * is empty, the first save adds a row and later saves rewrite it. Saves and reads run on the main
 * connection, which the fixture opens before emptying the table. The stored rows are then fetched
 * with plain SQL through company(), so the tests compare what reached the table and not only what
 * the reader returns.
 */
#include "agency/NavlorConfigData.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/CompanyTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

using Valores = NavlorConfigData::Valores;

class NavlorConfigDataTest : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be tested here before a connection is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        openMainConnection();
        // The tests start from no agency configuration (a new company names its starting types).
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM NavlorConfig")));
    }

    // Dereferenced without a check: valid only once SetUp has run openMainConnection().
    Connection &principal() { return *Orbo::connPrincipal(); }

    struct Linha
    {
        qint64 registo;
        Valores valores;
        QString utilizador;
        QDateTime dataSys;
    };
    // Sorted by record number, so index 0 is the row with the lowest one, whatever order the
    // engine would return by itself.
    QList<Linha> linhas()
    {
        QList<Linha> todas;
        Recordset rs;
        EXPECT_TRUE(rs.open(company(), QStringLiteral("SELECT * FROM NavlorConfig ORDER BY NumRegisto")));
        while (!rs.isEOF()) {
            // The four codes are placed by position, in the order the tests also use to build a
            // Valores. Changing the order here alone would make the comparisons fail.
            todas.append({rs.toLong(QStringLiteral("NumRegisto")),
                          {rs.text(QStringLiteral("TabelaIva")), rs.text(QStringLiteral("TipoMovGestao")),
                           rs.text(QStringLiteral("TipoMovAdianta")), rs.text(QStringLiteral("TipoMovAgencia"))},
                          rs.text(QStringLiteral("Utilizador")),
                          rs.dateTime(QStringLiteral("DataSys"))});
            rs.moveNext();
        }
        return todas;
    }
};

TEST_P(NavlorConfigDataTest, TheFirstSaveAddsTheRowAndLaterSavesUpdateIt)
{
    EXPECT_FALSE(NavlorConfigData::Le(principal()).has_value());

    // The row's time is bracketed by two readings of Get_DataSysServer, so the machine running the
    // test may have a different clock.
    const QDateTime antes = Orbo::Get_DataSysServer(&principal());
    const Valores primeiros{QStringLiteral("01"), QStringLiteral("FA"), QStringLiteral("AD"), QStringLiteral("R1")};
    ASSERT_TRUE(NavlorConfigData::Grava(principal(), primeiros, QStringLiteral("01")));
    QList<Linha> depois = linhas();
    ASSERT_EQ(depois.size(), 1);
    EXPECT_EQ(depois.front().valores, primeiros);
    EXPECT_EQ(depois.front().utilizador, QStringLiteral("01"));
    EXPECT_GE(depois.front().dataSys, antes);
    EXPECT_LE(depois.front().dataSys, Orbo::Get_DataSysServer(&principal()));
    EXPECT_EQ(NavlorConfigData::Le(principal()), primeiros);

    // All four empty: four empty codes, never Null, with user and time.
    ASSERT_TRUE(NavlorConfigData::Grava(principal(), Valores{}, QStringLiteral("07")));
    depois = linhas();
    ASSERT_EQ(depois.size(), 1);
    EXPECT_EQ(depois.front().valores, Valores{});
    EXPECT_EQ(depois.front().utilizador, QStringLiteral("07"));
    EXPECT_TRUE(depois.front().dataSys.isValid());
    // Counted in SQL because comparing texts may not tell an empty code from Null. COUNT(*) gives
    // a row even when nothing matches, so the value can be read at once.
    Recordset nulos;
    ASSERT_TRUE(nulos.open(company(), QStringLiteral("SELECT COUNT(*) AS n FROM NavlorConfig WHERE TabelaIva IS NULL "
                                                     "OR TipoMovGestao IS NULL OR TipoMovAdianta IS NULL OR "
                                                     "TipoMovAgencia IS NULL")));
    EXPECT_EQ(nulos.toInt(QStringLiteral("n")), 0);
}

TEST_P(NavlorConfigDataTest, OnlyTheFirstRowIsReadAndWritten)
{
    ASSERT_TRUE(company().execute(QStringLiteral(
        "INSERT INTO NavlorConfig (TabelaIva, TipoMovGestao, TipoMovAdianta, TipoMovAgencia) VALUES "
        "('01', 'FA', 'AD', 'R1')")));
    ASSERT_TRUE(company().execute(QStringLiteral(
        "INSERT INTO NavlorConfig (TabelaIva, TipoMovGestao, TipoMovAdianta, TipoMovAgencia) VALUES "
        "('02', 'FB', 'AE', 'R2')")));
    const QList<Linha> antes = linhas();
    EXPECT_EQ(NavlorConfigData::Le(principal()), antes[0].valores);

    // The first row stays the one read and written, save after save.
    for (const QString &sufixo : {QStringLiteral("X"), QStringLiteral("Y")}) {
        SCOPED_TRACE(sufixo.toStdString());
        const Valores novos{QStringLiteral("06"), QStringLiteral("F") + sufixo, QStringLiteral("A") + sufixo,
                            QStringLiteral("R") + sufixo};
        ASSERT_TRUE(NavlorConfigData::Grava(principal(), novos, QStringLiteral("01")));
        const QList<Linha> depois = linhas();
        ASSERT_EQ(depois.size(), 2);
        EXPECT_EQ(depois[0].valores, novos);
        EXPECT_EQ(depois[1].valores, antes[1].valores);
        EXPECT_EQ(NavlorConfigData::Le(principal()), novos);
    }
}

WK_DB_ENGINES(NavlorConfigDataTest);

} // namespace
} // namespace wk
