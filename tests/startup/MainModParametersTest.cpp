// The parameter load into the session, on a company made by the schema and
// on a slim ParamGeral whose columns may hold Null.
#include "app/CompanySchema.h"
#include "common/Session.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "startup/MainMod.h"
#include "SessionDbTest.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Checks how MainMod::CarregarParamGeral carries database values into the Session singleton. One
// fixture builds a full company and follows parameters, warehouse and cash box into the session;
// the other puts a small ParamGeral of text columns in its place, so that Null, malformed and
// missing values can be tried. Session fields survive from one load to the next, so tests often
// give a field a known value first and tell from it whether the load wrote it or left it alone.
const QString kIntToBoolText = QStringLiteral("Esta Função só deve ser utilizada com valores de 1 e 0");

// Gives each test a new company with its initial rows for the year 2026. The tests change single
// columns of those rows and then load.
class ParameterLoad : public SessionDbTest
{
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(CompanySchema::create(db(), CompanySchema::initialRows("0001", "Agência", "2026", "000100000000")))
            << db().lastError().description().toStdString();
    }
};

// Mixes columns set by the update with others it leaves alone, such as the year 2026 given to
// initialRows. The month '7' and the year control '1' arrive as text, the flags as bool, and
// NomeCor in slot 5 of the attribute names.
TEST_P(ParameterLoad, FillsTheSessionFromTheCompany)
{
    run(QStringLiteral("UPDATE ParamGeral SET casadec = 3, registosVisualizar = 250, cliarreiva = 2, "
                       "fordectotalgeral = 5, GridLine = 1, ContinuaAdicionar = 0, ImpCabecalhos = 1, "
                       "NomeCor = 'Cor', mes = '7', controlaano = '1', taxajuromora = ?"),
        {QVariant::fromValue(Money::fromText(QStringLiteral("1.2345")))});
    // The blanks around the street are there to be trimmed: the session is expected to hold "Rua
    // do Cais".
    run(QStringLiteral("UPDATE Armazens SET linha3 = '  Rua do Cais  ', linha7 = 'Lisboa'"));
    Session &s = Session::instance();
    // Must be set before the load, which picks the warehouse and cash box by this user.
    s.strCodigoUtilizador = QStringLiteral("01");

    MainMod::CarregarParamGeral();

    EXPECT_EQ(s.lngCasasDecimais, 3);
    EXPECT_EQ(s.lngCasasDecimaisPreco, 2);
    EXPECT_EQ(s.lngRegistosVisualizar, 250);
    EXPECT_EQ(s.lngCliArreIva, 2);
    EXPECT_EQ(s.lngForDecTotalGeral, 5);
    EXPECT_EQ(s.lngCaiArreTotalGeral, 1);
    EXPECT_EQ(s.curTaxaJuroMora, Money::fromText(QStringLiteral("1.2345")));
    EXPECT_EQ(s.strCambioDefeito, QStringLiteral("E"));
    EXPECT_EQ(s.strAnoEmAberto, QStringLiteral("2026"));
    EXPECT_EQ(s.strMesEmAberto, QStringLiteral("7"));
    EXPECT_EQ(s.strControlaAno, QStringLiteral("1"));
    EXPECT_EQ(s.strAnoCalculo, QStringLiteral("2026"));
    EXPECT_TRUE(s.blnGridLine);
    EXPECT_FALSE(s.blnContinuaAdicionar);
    EXPECT_TRUE(s.blnImpCabecalhos);
    EXPECT_EQ(s.strNomesAtributos[5], QStringLiteral("Cor"));
    EXPECT_EQ(s.strArmazemUtilizador, QStringLiteral("001"));
    EXPECT_EQ(s.strCaixaUtilizador, QStringLiteral("001"));
    EXPECT_EQ(s.strLinhaArmazem3, QStringLiteral("Rua do Cais"));
    EXPECT_EQ(s.strLinhaArmazem7, QStringLiteral("Lisboa"));
}

// Loads twice in the same session, first as 01 and then as 02. Warehouse and cash box must turn
// blank for 02, while the warehouse lines of the first load stay.
TEST_P(ParameterLoad, UserWithoutSettingsRowKeepsNoOtherUsersWarehouse)
{
    run(QStringLiteral("UPDATE Armazens SET linha2 = 'Sede'"));
    Session &s = Session::instance();
    s.strCodigoUtilizador = QStringLiteral("01");
    MainMod::CarregarParamGeral();
    // Asserted because the blank values below prove something only if the first load had filled
    // them.
    ASSERT_EQ(s.strArmazemUtilizador, QStringLiteral("001"));

    s.strCodigoUtilizador = QStringLiteral("02");
    MainMod::CarregarParamGeral();
    EXPECT_EQ(s.strArmazemUtilizador, QString());
    EXPECT_EQ(s.strCaixaUtilizador, QString());
    EXPECT_EQ(s.strLinhaArmazem2, QStringLiteral("Sede")) << "no warehouse row: the lines stay";
}

// In each case the flag starts as the opposite of the expected result, so a load that left it
// alone would fail. A stored 2 shows the message and still turns true into false.
TEST_P(ParameterLoad, GridLineOtherThanZeroOrOneShowsTheMessage)
{
    struct Case
    {
        const char *name;
        int stored;
        bool before;
        bool after;
        bool message;
    };
    const Case cases[] = {
        {"1 is true", 1, false, true, false},
        {"0 is false", 0, true, false, false},
        {"2 shows the message, false", 2, true, false, true},
    };
    Session &s = Session::instance();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("UPDATE ParamGeral SET GridLine = ?"), {c.stored});
        s.blnGridLine = c.before;
        ScriptedDialogHost dialogs;
        // Scripted only for the case with 2; in the others an empty record is expected.
        if (c.message)
            dialogs.expectMessage(kIntToBoolText, MessageAnswer::Ok);
        MainMod::CarregarParamGeral();
        EXPECT_EQ(s.blnGridLine, c.after);
        EXPECT_EQ(dialogs.shown().size(), c.message ? 1 : 0);
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'|').toStdString();
    }
}

WK_DB_ENGINES(ParameterLoad);

// A ParamGeral of a few columns that may hold Null or text.
class ParameterLoadGaps : public SessionDbTest
{
protected:
    // Swaps ParamGeral for a small one whose text columns can hold values such as 'abc' or '2.5'.
    // The result of the drop is not looked at, so a table that is not there does not fail the
    // helper.
    void createParamGeral(bool withImpCabecalhos)
    {
        db().execute(QStringLiteral("DROP TABLE ParamGeral"));
        TableSpec table{"ParamGeral",
                        {column("NumRegisto", ColumnType::Identity), column("casadec", ColumnType::Text, 10, true),
                         column("GridLine", ColumnType::Text, 10, true), column("cambiodef", ColumnType::Text, 3, true)},
                        {}};
        // Left out on request, to give a load in which this column does not exist.
        if (withImpCabecalhos)
            table.columns.append(column("ImpCabecalhos", ColumnType::Text, 5, true));
        createTables({table});
    }
};

TEST_P(ParameterLoadGaps, NullOrUnreadableColumnsKeepThePreviousLoad)
{
    Session &s = Session::instance();
    struct Case
    {
        const char *name;
        QVariant casadec;
        QVariant gridLine;
        QVariant impCabecalhos;
        long casasAfter;       // lngCasasDecimais was 2 before
        bool gridAfter;        // blnGridLine was true before
        bool impAfter;
    };
    // casadec starts at 2: "3.5" becomes 4, "2.5" becomes 2, and 99999999999, beyond the 32-bit
    // limit of 2147483647, leaves the 2. For GridLine, " 0 " is read as 0 despite its blanks,
    // whereas "1x" is no number and leaves the flag true.
    const Case cases[] = {
        {"Null keeps", QVariant(), QVariant(), QVariant(), 2, true, false},
        {"text that is no number keeps", QStringLiteral("abc"), QStringLiteral("1"), QStringLiteral("1"), 2, true, true},
        {"half rounds to even (down)", QStringLiteral("2.5"), QStringLiteral(" 0 "), QStringLiteral("0"), 2, false, false},
        {"half rounds to even (up)", QStringLiteral("3.5"), QStringLiteral("1x"), QStringLiteral("x"), 4, true, false},
        {"out of range keeps", QStringLiteral("99999999999"), QVariant(), QVariant(), 2, true, false},
    };
    createParamGeral(true);
    // The loop only updates, so one row has to exist beforehand; its 'EUR' is not changed again.
    run(QStringLiteral("INSERT INTO ParamGeral (cambiodef) VALUES ('EUR')"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("UPDATE ParamGeral SET casadec = ?, GridLine = ?, ImpCabecalhos = ?"),
            {c.casadec, c.gridLine, c.impCabecalhos});
        // Both fields are put back for each case, so a kept value is this 2 or true and not a
        // leftover. blnImpCabecalhos is not put back and carries over from the case before.
        s.lngCasasDecimais = 2;
        s.blnGridLine = true;
        MainMod::CarregarParamGeral();
        EXPECT_EQ(s.lngCasasDecimais, c.casasAfter);
        EXPECT_EQ(s.blnGridLine, c.gridAfter);
        EXPECT_EQ(s.blnImpCabecalhos, c.impAfter);
        // The currency still arrives in each case, so a bad value in one column does not stop the
        // others from loading.
        EXPECT_EQ(s.strCambioDefeito, QStringLiteral("EUR"));
    }
}

// The flag falls back to true when the column, the row or the connection is missing, unlike the
// Null in the test above, where false is expected.
TEST_P(ParameterLoadGaps, HeadersFlagIsTrueWhenItCannotBeRead)
{
    Session &s = Session::instance();
    createParamGeral(false);
    run(QStringLiteral("INSERT INTO ParamGeral (casadec) VALUES ('3')"));
    MainMod::CarregarParamGeral();
    EXPECT_TRUE(s.blnImpCabecalhos) << "no such column";
    EXPECT_EQ(s.lngCasasDecimais, 3);

    run(QStringLiteral("DELETE FROM ParamGeral"));
    // Set to false so that the true below can only come from this load.
    s.blnImpCabecalhos = false;
    MainMod::CarregarParamGeral();
    EXPECT_TRUE(s.blnImpCabecalhos) << "no row";
    // The 3 was loaded from the row just deleted; a load without a row does not reset it.
    EXPECT_EQ(s.lngCasasDecimais, 3) << "no row: every variable stays";

    // Closed connection: nothing is read, nothing fails.
    Session::instance().connPrincipal->close();
    s.blnImpCabecalhos = false;
    // The connection is closed only at the end, since the steps above need it; the call still has
    // to return normally and set the flag.
    MainMod::CarregarParamGeral();
    EXPECT_TRUE(s.blnImpCabecalhos);
}

WK_DB_ENGINES(ParameterLoadGaps);

} // namespace
} // namespace wk
