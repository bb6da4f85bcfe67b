// The agency's shared routines: a typed time, a provisions guide's totals, a
// ship-ledger type's last number and a ship's balance, the last three on both
// engines through the session's main connection.
#include "agency/AgencyTables.h"
#include "agency/Generos.h"
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "provisions/ProvisionsTables.h"
#include "support/DbTestEnv.h"
#include "support/HostileInputs.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace wk {
namespace {

// --- The typed time -----------------------------------------------------------

TEST(GenerosAcertaHoraTest, NormalisesTypedTimes)
{
    const struct
    {
        const char *name;
        QString typed;
        QString result;
    } cases[] = {
        {"empty", QString(), QStringLiteral("00:00")},
        {"oneDigit", QStringLiteral("9"), QStringLiteral("09:00")},
        {"twoDigits", QStringLiteral("12"), QStringLiteral("12:00")},
        {"threeDigits", QStringLiteral("123"), QStringLiteral("12:03")},
        {"fourDigits", QStringLiteral("1230"), QStringLiteral("12:30")},
        {"colon", QStringLiteral("12:30"), QStringLiteral("12:30")},
        {"letterH", QStringLiteral("12h30"), QStringLiteral("12:30")},
        {"oneHourDigitColon", QStringLiteral("9:30"), QStringLiteral("09:30")},
        {"oneHourDigitH", QStringLiteral("9h30"), QStringLiteral("09:30")},
        {"oneMinuteDigit", QStringLiteral("12:3"), QStringLiteral("12:03")},
        {"fiveDigitsKeepFour", QStringLiteral("12345"), QStringLiteral("12:34")},
        {"hour93", QStringLiteral("930"), QStringLiteral("00:00")},
        {"carryWithoutColon", QStringLiteral("1260"), QStringLiteral("13:00")},
        {"carryWithColon", QStringLiteral("12:60"), QStringLiteral("13:00")},
        {"carryPastMidnight", QStringLiteral("23:60"), QStringLiteral("00:00")},
        {"hour25", QStringLiteral("25:00"), QStringLiteral("00:00")},
        {"noCarryMinute60", QStringLiteral("9:60"), QStringLiteral("00:00")},
        {"carryFromZeroHour", QStringLiteral("0060"), QStringLiteral("01:00")},
        {"blanksAndDotSkipped", QStringLiteral("1 .5"), QStringLiteral("01:05")},
        {"lastMinuteOfDay", QStringLiteral("23:59"), QStringLiteral("23:59")},
        {"minute59PlusOneDigitCut", QStringLiteral("2359999"), QStringLiteral("23:59")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString typed = c.typed;
        EXPECT_EQ(Generos::AcertaHora(typed), c.result);
    }
}

TEST(GenerosAcertaHoraTest, WritesOnlyTheMinuteCarryBack)
{
    const struct
    {
        const char *name;
        QString typed;
        QString after;
    } cases[] = {
        {"carry", QStringLiteral("1260"), QStringLiteral("13:00")},
        {"carryWithColon", QStringLiteral("12:60"), QStringLiteral("13:00")},
        {"carryWithoutLeadingZero", QStringLiteral("0060"), QStringLiteral("1:00")},
        {"noNumberNoCarry", QStringLiteral("9:60"), QStringLiteral("9:60")},
        {"plainTimeUntouched", QStringLiteral("9h30"), QStringLiteral("9h30")},
        {"invalidUntouched", QStringLiteral("930"), QStringLiteral("930")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QString typed = c.typed;
        Generos::AcertaHora(typed);
        EXPECT_EQ(typed, c.after);
    }
}

// --- The database routines ------------------------------------------------------

class GenerosDbTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
        if (IsSkipped() || HasFatalFailure())
            return;
        createTables({AgencyTables::navlorTipos(), AgencyTables::navlorMovNavios(), ProvisionsTables::movGeneros(),
                      ProvisionsTables::movProGeneros()});
        auto conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn));
        Orbo::connPrincipal() = conn;
        Session::instance().lngCasasDecimais = 2;
    }
    void TearDown() override
    {
        Orbo::connPrincipal().reset();
        Session::reset();
        DbTestEnv::TearDown();
    }

    void exec(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(db().execute(sql, params)) << sql.toStdString() << ": "
                                               << db().lastError().description().toStdString();
    }
    static Money m(const char *text) { return Money::parse(QString::fromLatin1(text)).value(); }
    static QVariant mv(const char *text) { return QVariant::fromValue(m(text)); }

    // --- guides ---
    void cabecalho(const QString &numero, const char *total = "9.99")
    {
        exec(QStringLiteral("INSERT INTO MovGeneros (Numero, Iliquido, Desconto, IVA, TotalDoc) "
                            "VALUES (?, ?, ?, ?, ?)"),
             {numero, mv(total), mv(total), mv(total), mv(total)});
    }
    void linha(const QString &numero, const char *preco, const char *quantidade, const char *taxa)
    {
        exec(QStringLiteral("INSERT INTO MovProGeneros (Numero, PrecoVenda, Quantidade, IVATaxa) VALUES (?, ?, ?, ?)"),
             {numero, mv(preco), mv(quantidade), mv(taxa)});
    }
    // "Iliquido Desconto IVA TotalDoc" of each header row of the guide, in
    // the order they were made.
    QStringList totais(const QString &numero)
    {
        Recordset rs;
        EXPECT_TRUE(rs.open(db(),
                            QStringLiteral("SELECT Iliquido, Desconto, IVA, TotalDoc FROM MovGeneros WHERE Numero = ? "
                                           "ORDER BY NumRegisto"),
                            {numero}));
        QStringList linhas;
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext()) {
            QStringList campos;
            for (const char *campo : {"Iliquido", "Desconto", "IVA", "TotalDoc"})
                campos << rs.money(QString::fromLatin1(campo)).toString(4);
            linhas << campos.join(u' ');
        }
        return linhas;
    }
    qint64 contagem(const char *tabela)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela)).toLongLong();
    }

    // --- types and ledger ---
    QVariant ultNumero(const QString &tipo)
    {
        return db().scalar(QStringLiteral("SELECT UltNumero FROM NavlorTipos WHERE Codigo = ?"), {tipo});
    }
    void movimento(const QString &navio, const char *afecta, const char *total)
    {
        static int numero = 0;
        exec(QStringLiteral("INSERT INTO NavlorMovNavios (Navio, Tipo, Numero, Ano, Afecta, Total) "
                            "VALUES (?, 'LN', ?, '2026', ?, ?)"),
             {navio, QStringLiteral("%1").arg(++numero, 8, 10, QLatin1Char('0')), QString::fromLatin1(afecta),
              mv(total)});
    }
};

TEST_P(GenerosDbTest, RecalculaGuiaTotalsEachLineRoundedThenTheHeader)
{
    const struct
    {
        const char *name;
        long casas;
        QList<std::array<const char *, 3>> linhas; // price, quantity, rate
        QString totais;
    } cases[] = {
        // TotalDoc is rounded once from 2.004 + 1.002, so 3.01 beside 2.00 + 1.00.
        {"theHeaderRoundsEachTotalOnce", 2, {{"2.004", "1", "50"}}, QStringLiteral("2.0000 0.0000 1.0000 3.0100")},
        // 0.125 goes to 0.13 in mode 1 (half to even would give 0.12).
        {"theHeaderRoundsHalfwayUp", 2, {{"0.125", "1", "0"}}, QStringLiteral("0.1300 0.0000 0.0000 0.1300")},
        {"usualRate", 4, {{"1.0001", "3", "23"}}, QStringLiteral("3.0003 0.0000 0.6901 3.6904")},
        // Net 0.00015 rounds to 0.0002; VAT 0.00015 x 30 % = 0.000045 rounds to
        // 0.0000 (from the rounded net it would be 0.0001).
        {"vatFromTheUnroundedProduct", 4, {{"0.0003", "0.5", "30"}}, QStringLiteral("0.0002 0.0000 0.0000 0.0002")},
        {"vatHalfToEven", 4, {{"0.0001", "1", "50"}, {"0.0001", "1", "150"}},
         QStringLiteral("0.0002 0.0000 0.0002 0.0004")},
        // 0.00005 rounds to 0.0000 (half to even) on each line before it is
        // added: the exact sum 0.00015 would give 0.0002.
        {"eachLineRoundedBeforeTheSum",
         4,
         {{"0.0001", "0.5", "0"}, {"0.0001", "0.5", "0"}, {"0.0001", "0.5", "0"}},
         QStringLiteral("0.0000 0.0000 0.0000 0.0000")},
        {"negativeQuantity", 2, {{"10", "-1.5", "23"}, {"4.5", "2", "6"}},
         QStringLiteral("-6.0000 0.0000 -2.9100 -8.9100")},
        {"noLinesGivesZeros", 2, {}, QStringLiteral("0.0000 0.0000 0.0000 0.0000")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM MovGeneros"));
        exec(QStringLiteral("DELETE FROM MovProGeneros"));
        Session::instance().lngCasasDecimais = c.casas;
        cabecalho(QStringLiteral("G1"));
        cabecalho(QStringLiteral("G2"));
        for (const auto &l : c.linhas)
            linha(QStringLiteral("G1"), l[0], l[1], l[2]);
        linha(QStringLiteral("G2"), "100", "1", "23");

        Generos::RecalculaGuia(QStringLiteral("G1"));
        EXPECT_EQ(totais(QStringLiteral("G1")), QStringList{c.totais});
        EXPECT_EQ(totais(QStringLiteral("G2")), QStringList{QStringLiteral("9.9900 9.9900 9.9900 9.9900")});
    }
}

TEST_P(GenerosDbTest, AGuideHasOneHeaderAndRecalculaGuiaWritesNothingWithoutOne)
{
    cabecalho(QStringLiteral("G1"));
    // A second header under the same number is refused by the company's key.
    EXPECT_FALSE(db().execute(QStringLiteral("INSERT INTO MovGeneros (Numero, Iliquido, Desconto, IVA, TotalDoc) "
                                             "VALUES (?, ?, ?, ?, ?)"),
                              {QStringLiteral("G1"), mv("9.99"), mv("9.99"), mv("9.99"), mv("9.99")}));
    linha(QStringLiteral("G1"), "10", "2", "23");
    linha(QStringLiteral("G9"), "10", "2", "23");

    Generos::RecalculaGuia(QStringLiteral("G1"));
    Generos::RecalculaGuia(QStringLiteral("G9"));

    EXPECT_EQ(totais(QStringLiteral("G1")), QStringList{QStringLiteral("20.0000 0.0000 4.6000 24.6000")});
    EXPECT_EQ(contagem("MovGeneros"), 1);
}

TEST_P(GenerosDbTest, RecalculaGuiaLeavesTheHeaderWhenALineHasNoValue)
{
    TableSpec linhas = ProvisionsTables::movProGeneros();
    for (ColumnSpec &c : linhas.columns)
        c.nullable = c.name != u"NumRegisto";
    exec(QStringLiteral("DROP TABLE MovProGeneros"));
    createTables({linhas});
    cabecalho(QStringLiteral("G1"));
    linha(QStringLiteral("G1"), "10", "1", "23");
    exec(QStringLiteral("INSERT INTO MovProGeneros (Numero, PrecoVenda, Quantidade, IVATaxa) "
                        "VALUES ('G1', ?, NULL, ?)"),
         {mv("5"), mv("23")});

    EXPECT_THROW(Generos::RecalculaGuia(QStringLiteral("G1")), DatabaseError);
    EXPECT_EQ(totais(QStringLiteral("G1")), QStringList{QStringLiteral("9.9900 9.9900 9.9900 9.9900")});
}

TEST_P(GenerosDbTest, RecalculaGuiaFailuresGoToTheCaller)
{
    exec(QStringLiteral("DROP TABLE MovProGeneros"));
    cabecalho(QStringLiteral("G1"));
    EXPECT_THROW(Generos::RecalculaGuia(QStringLiteral("G1")), DatabaseError);
    EXPECT_EQ(totais(QStringLiteral("G1")), QStringList{QStringLiteral("9.9900 9.9900 9.9900 9.9900")});

    Orbo::connPrincipal()->close();
    EXPECT_THROW(Generos::RecalculaGuia(QStringLiteral("G1")), DatabaseError);
}

TEST_P(GenerosDbTest, RecalculaGuiaTakesTheGuideNumberAsAValue)
{
    cabecalho(QStringLiteral("G1"));
    linha(QStringLiteral("G1"), "1", "1", "0");
    const QStringList numeros = hostileTexts() + QStringList{QStringLiteral("G1' OR '1'='1"), QStringLiteral("%")};
    for (const QString &numero : numeros) {
        SCOPED_TRACE(numero.left(20).toStdString());
        cabecalho(numero);
        linha(numero, "2", "3", "10");
        Generos::RecalculaGuia(numero);
        EXPECT_EQ(totais(numero), QStringList{QStringLiteral("6.0000 0.0000 0.6000 6.6000")});
    }
    EXPECT_EQ(totais(QStringLiteral("G1")), QStringList{QStringLiteral("9.9900 9.9900 9.9900 9.9900")});
}

TEST_P(GenerosDbTest, ActualizaUltNumeroOnlyRaises)
{
    const struct
    {
        const char *name;
        const char *guardado; // nullptr: Null
        QString tipo;
        QString numero;
        QString depois;
    } cases[] = {
        {"higherRaises", "00000040", QStringLiteral("LN"), QStringLiteral("00000041"),
         QStringLiteral("00000041")},
        {"lowerLeavesIt", "00000040", QStringLiteral("LN"), QStringLiteral("00000039"),
         QStringLiteral("00000040")},
        {"equalLeavesIt", "00000040", QStringLiteral("LN"), QStringLiteral("00000040"),
         QStringLiteral("00000040")},
        {"unknownTypeChangesNothing", "00000040", QStringLiteral("XX"), QStringLiteral("00000099"),
         QStringLiteral("00000040")},
        {"comparedAsNumbersNotText", "9", QStringLiteral("LN"), QStringLiteral("00000010"),
         QStringLiteral("00000010")},
        {"storedAsPassed", "00000040", QStringLiteral("LN"), QStringLiteral("41"),
         QStringLiteral("41")},
        {"blanksIgnored", " 4 1", QStringLiteral("LN"), QStringLiteral("00000040"),
         QStringLiteral(" 4 1")},
        {"emptyReadsZero", "", QStringLiteral("LN"), QStringLiteral("00000001"),
         QStringLiteral("00000001")},
        {"noNumberReadsZero", "ABC", QStringLiteral("LN"), QStringLiteral("00000001"),
         QStringLiteral("00000001")},
        {"givenWithoutNumberNeverRaises", "00000000", QStringLiteral("LN"), QStringLiteral("X1"),
         QStringLiteral("00000000")},
        {"nullReplaced", nullptr, QStringLiteral("LN"), QStringLiteral("00000001"), QStringLiteral("00000001")},
    };
    TableSpec tipos = AgencyTables::navlorTipos();
    for (ColumnSpec &c : tipos.columns) {
        if (c.name == u"UltNumero")
            c.nullable = true;
    }
    exec(QStringLiteral("DROP TABLE NavlorTipos"));
    createTables({tipos});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM NavlorTipos"));
        exec(QStringLiteral("INSERT INTO NavlorTipos (Codigo, Descricao, UltNumero) VALUES ('LN', 'Lançamento', ?), "
                            "('OT', 'Outro', '00000005')"),
             {c.guardado ? QVariant(QString::fromUtf8(c.guardado)) : QVariant()});
        Generos::ActualizaUltNumero(c.tipo, c.numero);
        EXPECT_EQ(ultNumero(QStringLiteral("LN")).toString(), c.depois);
        EXPECT_EQ(ultNumero(QStringLiteral("OT")).toString(), QStringLiteral("00000005"));
    }
}

TEST_P(GenerosDbTest, ActualizaUltNumeroRunsInTheCallersTransaction)
{
    exec(QStringLiteral("INSERT INTO NavlorTipos (Codigo, UltNumero) VALUES ('LN', '00000040'), ('OT', '00000050')"));
    Connection &conn = *Orbo::connPrincipal();

    ASSERT_TRUE(conn.beginTrans());
    Generos::ActualizaUltNumero(QStringLiteral("LN"), QStringLiteral("00000041"));
    ASSERT_TRUE(conn.rollbackTrans());
    EXPECT_EQ(ultNumero(QStringLiteral("LN")).toString(), QStringLiteral("00000040"));

    // A write that fails (here a unique index the test adds) leaves the
    // number and the caller's transaction, which still commits.
    exec(QStringLiteral("CREATE UNIQUE INDEX UX_Teste_UltNumero ON NavlorTipos (UltNumero)"));
    ASSERT_TRUE(conn.beginTrans());
    ASSERT_TRUE(conn.execute(QStringLiteral("INSERT INTO NavlorTipos (Codigo, UltNumero) VALUES ('NV', '00000001')")));
    Generos::ActualizaUltNumero(QStringLiteral("LN"), QStringLiteral("00000050"));
    Generos::ActualizaUltNumero(QStringLiteral("OT"), QStringLiteral("00000051"));
    EXPECT_TRUE(conn.commitTrans()) << conn.lastError().description().toStdString();
    EXPECT_EQ(ultNumero(QStringLiteral("LN")).toString(), QStringLiteral("00000040"));
    EXPECT_EQ(ultNumero(QStringLiteral("OT")).toString(), QStringLiteral("00000051"));
    EXPECT_EQ(ultNumero(QStringLiteral("NV")).toString(), QStringLiteral("00000001"));
}

TEST_P(GenerosDbTest, ActualizaUltNumeroPassesOverFailures)
{
    ScriptedDialogHost dialogs;
    exec(QStringLiteral("DROP TABLE NavlorTipos"));
    exec(QStringLiteral("CREATE TABLE Marca (Valor INTEGER)"));
    Connection &conn = *Orbo::connPrincipal();

    ASSERT_TRUE(conn.beginTrans());
    ASSERT_TRUE(conn.execute(QStringLiteral("INSERT INTO Marca (Valor) VALUES (1)")));
    Generos::ActualizaUltNumero(QStringLiteral("LN"), QStringLiteral("00000041"));
    EXPECT_TRUE(conn.commitTrans()) << conn.lastError().description().toStdString();
    EXPECT_EQ(contagem("Marca"), 1);

    conn.close();
    Generos::ActualizaUltNumero(QStringLiteral("LN"), QStringLiteral("00000041"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

TEST_P(GenerosDbTest, ActualizaUltNumeroTakesTheCodesAsValues)
{
    exec(QStringLiteral("INSERT INTO NavlorTipos (Codigo, UltNumero) VALUES ('LN', '00000040'), ('a_b', '00000007')"));
    for (const QString &tipo : hostileTexts() + QStringList{QStringLiteral("LN' OR '1'='1"), QStringLiteral("%")}) {
        SCOPED_TRACE(tipo.left(20).toStdString());
        Generos::ActualizaUltNumero(tipo, QStringLiteral("00000099"));
    }
    Generos::ActualizaUltNumero(QStringLiteral("LN"), QStringLiteral("0000'41"));
    EXPECT_EQ(ultNumero(QStringLiteral("LN")).toString(), QStringLiteral("00000040"));
    EXPECT_EQ(ultNumero(QStringLiteral("a_b")).toString(), QStringLiteral("00000099"));
}

TEST_P(GenerosDbTest, SaldoNavioIsRevenueLessExpense)
{
    movimento(QStringLiteral("00001"), "R", "1000");
    movimento(QStringLiteral("00001"), "R", "500");
    movimento(QStringLiteral("00001"), "D", "1000.25");
    movimento(QStringLiteral("00001"), "D", "750");
    movimento(QStringLiteral("00001"), "X", "333");
    movimento(QStringLiteral("00002"), "D", "80.1234");
    movimento(QStringLiteral("00002"), "D", "19.8766");
    movimento(QStringLiteral("00003"), "R", "0.0001");
    movimento(QStringLiteral("0000"), "R", "5");

    const struct
    {
        const char *name;
        QString navio;
        QString saldo;
    } cases[] = {
        {"revenueAndExpense", QStringLiteral("00001"), QStringLiteral("-250.25")},
        {"onlyExpense", QStringLiteral("00002"), QStringLiteral("-100")},
        {"onlyRevenue", QStringLiteral("00003"), QStringLiteral("0.0001")},
        {"noEntries", QStringLiteral("00009"), QStringLiteral("0")},
        {"prefixIsAnotherShip", QStringLiteral("0000"), QStringLiteral("5")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Generos::SaldoNavio(c.navio).toString(), c.saldo);
    }
}

TEST_P(GenerosDbTest, SaldoNavioTakesTheShipAsAValueAndPassesOverFailures)
{
    movimento(QStringLiteral("00001"), "R", "10");
    movimento(QStringLiteral("a_b"), "R", "3");
    for (const QString &navio : hostileTexts() + QStringList{QStringLiteral("0' OR '1'='1"), QStringLiteral("%")}) {
        SCOPED_TRACE(navio.left(20).toStdString());
        EXPECT_EQ(Generos::SaldoNavio(navio), navio == u"a_b" ? Money(3) : Money());
    }
    EXPECT_EQ(contagem("NavlorMovNavios"), 2);

    ScriptedDialogHost dialogs;
    exec(QStringLiteral("DROP TABLE NavlorMovNavios"));
    EXPECT_EQ(Generos::SaldoNavio(QStringLiteral("00001")), Money());
    Orbo::connPrincipal()->close();
    EXPECT_EQ(Generos::SaldoNavio(QStringLiteral("00001")), Money());
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

WK_DB_ENGINES(GenerosDbTest);

} // namespace
} // namespace wk
