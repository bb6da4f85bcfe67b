// The general log on both engines: the logged-in user's switch, a switch or
// a procedure that fails (also inside the caller's transaction), the user
// code, the texts as passed, the connection used and the server's time.
#include "certify/CertifyTables.h"
#include "certify/LogGeral.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/db/StoredProcedures.h"
#include "startup/StartupTables.h"
#include "support/HostileInputs.h"
#include "LogTestEnv.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

#include <functional>

#include <memory>

namespace wk {
namespace {

// The twelve values of one call, the connection aside.
struct Chamada
{
    // The defaults make up the plain entry that the switch cases expect: with user 05 filled in
    // they read back as 05|TB|N||||00024||Navio Teste|Tabela de Navios|0.
    // HostileAndLongTextsAreStoredWhole fills this struct by position, so a changed field order
    // changes that test.
    QString Modulo = QStringLiteral("TB");
    QString Accao = QStringLiteral("N");
    QString Tipo;
    QString Numero;
    QString Ano;
    QString Produto = QStringLiteral("00024");
    QString Terceiro;
    QString Observa = QStringLiteral("Navio Teste");
    QString Descricao = QStringLiteral("Tabela de Navios");
    Money Valor;
    // Left empty, the entry goes under the logged-in user's code.
    QString Utilizador;
};

// A test sets a user's switch with interruptor(), logs through regista() and reads the table back
// with entradas() or contagem(). The reads go through db(), not through the main connection that
// logs by default.
class LogGeralTest : public LogTestEnv
{
protected:
    // SetUp runs this before connPrincipal is opened, so only db() can be used here. Registering
    // the procedure is part of the setup because the log writes through MeteNoLogGeral.
    void criaTabelas() override
    {
        createTables({StartupTables::utilConfGeral(), CertifyTables::logGeral()});
        // Marca stands for the caller's own work: its row, inserted in a transaction before the
        // log call, survives only if that transaction can still be committed.
        exec(QStringLiteral("CREATE TABLE Marca (Valor INTEGER)"));
        LogGeral::RegistaProcedimentos();
    }

public:
    // With conn null the log uses the main connection; otherwise the pointer is passed on and may
    // be replaced by the call.
    static void regista(const Chamada &c, std::shared_ptr<Connection> *conn = nullptr)
    {
        LogGeral::RegistaLogGeral(c.Modulo, c.Accao, c.Tipo, c.Numero, c.Ano, c.Produto, c.Terceiro, c.Observa,
                                  c.Descricao, c.Valor, c.Utilizador, conn);
    }
    static void regista() { regista(Chamada{}); }

    // A user's row with its switch (a null QVariant stores Null).
    void interruptor(const QString &utilizador, const QVariant &valor)
    {
        exec(QStringLiteral("INSERT INTO UtilConfGeral (Utilizador, ActivaLogGeral) VALUES (?, ?)"),
             {utilizador, valor});
    }

    qint64 contagem(const char *tabela)
    {
        // A table name cannot be a bound parameter, so it is joined into the statement; the
        // callers pass literals.
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QString::fromLatin1(tabela)).toLongLong();
    }
    // The entries, each as its eleven values joined by "|".
    QStringList entradas()
    {
        Recordset rs;
        // A failed open is reported but does not stop the function. The loop tests isOpen() first,
        // so the result is then an empty list.
        EXPECT_TRUE(rs.open(db(), QStringLiteral("SELECT * FROM LogGeral ORDER BY NumRegisto")));
        QStringList linhas;
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext()) {
            QStringList campos;
            // DataSys is left out because it differs on each run. DataSysIsTheServersTime checks
            // it instead.
            for (const char *campo : {"Utilizador", "Modulo", "Accao", "Tipo", "Numero", "Ano", "Produto", "Terceiro",
                                      "Observa", "Descricao"})
                campos << rs.text(QString::fromLatin1(campo));
            campos << rs.money(QStringLiteral("Valor")).toString();
            linhas << campos.join(u'|');
        }
        return linhas;
    }
};

TEST_P(LogGeralTest, TheLoggedInUsersSwitchDecides)
{
    const QVariant nulo;
    const struct
    {
        const char *name;
        QList<std::pair<const char *, QVariant>> interruptores; // user, ActivaLogGeral
        QString utilizador;                                       // the user-code argument
        QStringList entradas;
    } cases[] = {
        {"noRowLogs", {}, {}, {QStringLiteral("05|TB|N||||00024||Navio Teste|Tabela de Navios|0")}},
        {"zeroSwitchesOff", {{"05", 0}}, {}, {}},
        {"nullLogs", {{"05", nulo}}, {}, {QStringLiteral("05|TB|N||||00024||Navio Teste|Tabela de Navios|0")}},
        {"oneLogs", {{"05", 1}}, {}, {QStringLiteral("05|TB|N||||00024||Navio Teste|Tabela de Navios|0")}},
        {"anyOtherValueLogs", {{"05", 2}}, {}, {QStringLiteral("05|TB|N||||00024||Navio Teste|Tabela de Navios|0")}},
        {"anotherUsersZeroDoesNotCount",
         {{"07", 0}},
         {},
         {QStringLiteral("05|TB|N||||00024||Navio Teste|Tabela de Navios|0")}},
        {"theLoggedInUsersZeroCountsForAnotherUserCode", {{"05", 0}, {"07", 1}}, QStringLiteral("07"), {}},
        {"anotherUserCodeIsLoggedUnderTheLoggedInUsersSwitch",
         {{"05", 1}, {"07", 0}},
         QStringLiteral("07"),
         {QStringLiteral("07|TB|N||||00024||Navio Teste|Tabela de Navios|0")}},
    };
    // The cases share one database, so both tables are emptied first; a switch row left by an
    // earlier case would decide the next one.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM UtilConfGeral"));
        exec(QStringLiteral("DELETE FROM LogGeral"));
        for (const auto &[utilizador, valor] : c.interruptores)
            interruptor(QString::fromLatin1(utilizador), valor);
        Chamada chamada;
        chamada.Utilizador = c.utilizador;
        // The switch read is the session user's, not that of the code passed. With 05 at 0 and 07
        // at 1, a call for 07 logs nothing; with 05 at 1 and 07 at 0, it logs an entry under 07.
        regista(chamada);
        EXPECT_EQ(entradas(), c.entradas);
    }
}

TEST_P(LogGeralTest, ASwitchThatCannotBeReadLogsNothingAndShowsNothing)
{
    // A missing switch row means that the log is on, but a switch that cannot be read means that
    // nothing is logged. These statements cause the second situation.
    const struct
    {
        const char *name;
        const char *estraga;
    } cases[] = {
        {"columnRenamed", "ALTER TABLE UtilConfGeral RENAME COLUMN ActivaLogGeral TO OutraColuna"},
        {"columnDropped", "ALTER TABLE UtilConfGeral DROP COLUMN ActivaLogGeral"},
        {"tableDropped", "DROP TABLE UtilConfGeral"},
    };
    for (const auto &c : cases) {
        // On PostgreSQL a failed statement leaves the whole transaction unusable until a rollback,
        // so the failing read has to be contained for the caller's commit to work.
        for (const bool transaccao : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (transaccao ? " in a transaction" : ""));
            ScriptedDialogHost dialogs;
            // The case before left the table changed or gone, so it is built anew. The switch is
            // set to 1, which would log, so an empty log can only come from the damage.
            exec(QStringLiteral("DROP TABLE IF EXISTS UtilConfGeral"));
            exec(QStringLiteral("DELETE FROM Marca"));
            createTables({StartupTables::utilConfGeral()});
            interruptor(QStringLiteral("05"), 1);
            exec(QString::fromLatin1(c.estraga));

            if (transaccao) {
                // The transaction is on the connection that regista() uses by default, so the
                // failing read happens inside it.
                ASSERT_TRUE(principal().beginTrans());
                ASSERT_TRUE(principal().execute(QStringLiteral("INSERT INTO Marca (Valor) VALUES (1)")));
            }
            regista();
            if (transaccao) {
                EXPECT_TRUE(principal().commitTrans()) << principal().lastError().description().toStdString();
                // Counting through db() shows that the row was really committed and not just
                // visible to its own connection.
                EXPECT_EQ(contagem("Marca"), 1);
            }
            EXPECT_EQ(contagem("LogGeral"), 0);
            EXPECT_TRUE(dialogs.shown().isEmpty());
            EXPECT_TRUE(dialogs.failures().isEmpty());
        }
    }
}

// Here the switch lets the entry through and the write itself fails. The caller's row must still
// be committed and no dialog shown.
TEST_P(LogGeralTest, AnEntryThatFailsLeavesTheCallersTransaction)
{
    const struct
    {
        const char *name;
        // The fixture comes in as an argument, which is why exec has to be public: a lambda in a
        // test body cannot reach protected members through a LogGeralTest reference.
        std::function<void(LogGeralTest &)> estraga;
    } cases[] = {
        {"tableDropped", [](LogGeralTest &t) { t.exec(QStringLiteral("DROP TABLE LogGeral")); }},
        {"procedureUnregistered",
         [](LogGeralTest &) { StoredProcedures::remove(QStringLiteral("MeteNoLogGeral")); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        exec(QStringLiteral("DELETE FROM Marca"));
        c.estraga(*this);
        ASSERT_TRUE(principal().beginTrans());
        ASSERT_TRUE(principal().execute(QStringLiteral("INSERT INTO Marca (Valor) VALUES (1)")));
        regista();
        EXPECT_TRUE(principal().commitTrans()) << principal().lastError().description().toStdString();
        // Only Marca is counted, since the first case drops LogGeral and it stays dropped for the
        // second.
        EXPECT_EQ(contagem("Marca"), 1);
        EXPECT_TRUE(dialogs.shown().isEmpty());
    }
    // The registration is not part of the database and would stay removed after this test.
    LogGeral::RegistaProcedimentos();
}

TEST_P(LogGeralTest, TheProcedureGetsTheServersTimeAsStorageText)
{
    QVariantList recebidos;
    // This routine takes the place of the real one: it records its arguments and reports success
    // without writing a row.
    StoredProcedures::add(QStringLiteral("MeteNoLogGeral"),
                          StoredProcedures::Routine([&recebidos](Connection &, const QVariantList &valores,
                                                                 StoredProcedures::Result *) {
                              recebidos = valores;
                              return true;
                          }));
    regista();
    // The routine holds a reference to the local recebidos, so it must be replaced before this
    // test returns.
    LogGeral::RegistaProcedimentos();
    // The time is the last of twelve values; the assertion keeps at(11) within the list.
    ASSERT_EQ(recebidos.size(), 12);
    const QString dataSys = recebidos.at(11).toString();
    // The form is that of 2026-03-15 10:15:07, with whole seconds and neither a T nor a zone.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}:\\d{2}$"))
                    .match(dataSys)
                    .hasMatch())
        << dataSys.toStdString();
}

// A code made of blanks counts as none, but a code with any other character is stored with its
// blanks: " 07 " is not cut to "07".
TEST_P(LogGeralTest, ABlankUserCodeLogsTheLoggedInUser)
{
    const struct
    {
        const char *name;
        QString utilizador;
        QString registado;
    } cases[] = {
        {"empty", QString(), QStringLiteral("05")},
        {"blanks", QStringLiteral("   "), QStringLiteral("05")},
        {"anotherUser", QStringLiteral("07"), QStringLiteral("07")},
        {"anotherUserAsPassed", QStringLiteral(" 07 "), QStringLiteral(" 07 ")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("DELETE FROM LogGeral"));
        Chamada chamada;
        chamada.Utilizador = c.utilizador;
        regista(chamada);
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT Utilizador FROM LogGeral")).toString(), c.registado);
    }
}

// Tipo "  FT  " is stored as "FT", while Numero "  00000012 " keeps its blanks.
TEST_P(LogGeralTest, OnlyTipoIsTrimmed)
{
    Chamada c;
    c.Modulo = QStringLiteral(" CA");
    c.Accao = QStringLiteral("N ");
    c.Tipo = QStringLiteral("  FT  ");
    c.Numero = QStringLiteral("  00000012 ");
    c.Ano = QStringLiteral(" 2026");
    c.Produto = QStringLiteral(" 01 ");
    c.Terceiro = QStringLiteral("  ");
    c.Observa = QStringLiteral(" obs ");
    c.Descricao = QStringLiteral("Ag.Marítima ");
    // The raw value counts ten-thousandths, so -12345678 is -1234.5678.
    c.Valor = Money::fromRaw(-12345678);
    regista(c);
    EXPECT_EQ(entradas(),
              QStringList{QStringLiteral("05| CA|N |FT|  00000012 | 2026| 01 |  | obs |Ag.Marítima |-1234.5678")});
}

TEST_P(LogGeralTest, HostileAndLongTextsAreStoredWhole)
{
    QString longo;
    // The text passes 10000 characters, is cut to 9999 and ends at exactly 10000 with the mark.
    // Its characters each take one UTF-16 unit, so the cut cannot split one.
    while (longo.size() < 10000)
        longo += QStringLiteral("O'Brien 50%_off Пётр 船; ");
    // No blank at either end: Tipo would lose it.
    longo.truncate(9999);
    longo += u'!';
    for (const QString &texto : hostileTexts() + QStringList{longo}) {
        SCOPED_TRACE(texto.left(20).toStdString());
        exec(QStringLiteral("DELETE FROM LogGeral"));
        Chamada c{texto, texto, texto, texto, texto, texto, texto, texto, texto, Money(), texto};
        regista(c);
        // Ten text columns hold the same text, user code included, followed by the zero amount.
        QStringList esperado(10, texto);
        esperado << QStringLiteral("0");
        EXPECT_EQ(entradas(), QStringList{esperado.join(u'|')});
    }
}

TEST_P(LogGeralTest, AClosedConnectionBecomesTheMainOne)
{
    // Never opened, so it counts as closed; the call puts the main connection in the caller's
    // pointer.
    std::shared_ptr<Connection> fechada = std::make_shared<Connection>();
    regista(Chamada{}, &fechada);
    EXPECT_EQ(fechada, Orbo::connPrincipal());

    std::shared_ptr<Connection> nenhuma;
    regista(Chamada{}, &nenhuma);
    EXPECT_EQ(nenhuma, Orbo::connPrincipal());

    // A null argument, unlike a null connection behind a pointer, leaves nothing to write back,
    // yet the entry is still logged as the third.
    regista(Chamada{}, nullptr);
    EXPECT_EQ(contagem("LogGeral"), 3);

    // The main connection closed too: nothing is written.
    principal().close();
    std::shared_ptr<Connection> outra = std::make_shared<Connection>();
    regista(Chamada{}, &outra);
    // The pointer is replaced even though the main connection is closed as well. The count below
    // still works because db() is a connection of its own.
    EXPECT_EQ(outra, Orbo::connPrincipal());
    EXPECT_EQ(contagem("LogGeral"), 3);
}

TEST_P(LogGeralTest, AnOpenConnectionIsUsedInsideItsTransaction)
{
    std::shared_ptr<Connection> outra = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*outra));
    // A second reference to the same object, to show at the end that an open connection is not
    // exchanged.
    const std::shared_ptr<Connection> mesma = outra;

    ASSERT_TRUE(outra->beginTrans());
    regista(Chamada{}, &outra);
    ASSERT_TRUE(outra->rollbackTrans());
    // An entry written on the main connection would have outlived this rollback, so zero proves
    // that outra was used.
    EXPECT_EQ(contagem("LogGeral"), 0);

    ASSERT_TRUE(outra->beginTrans());
    regista(Chamada{}, &outra);
    ASSERT_TRUE(outra->commitTrans());
    EXPECT_EQ(contagem("LogGeral"), 1);
    EXPECT_EQ(outra, mesma);
}

TEST_P(LogGeralTest, DataSysIsTheServersTime)
{
    // Both limits come from the server, so a difference between its clock and this machine's does
    // not matter.
    const QDateTime antes = Orbo::Get_DataSysServer(&principal());
    regista();
    const QDateTime depois = Orbo::Get_DataSysServer(&principal());
    Recordset rs;
    ASSERT_TRUE(rs.open(db(), QStringLiteral("SELECT DataSys FROM LogGeral")));
    ASSERT_FALSE(rs.isEOF());
    const QDateTime registado = rs.dateTime(QStringLiteral("DataSys"));
    ASSERT_TRUE(registado.isValid());
    EXPECT_LE(antes, registado);
    EXPECT_LE(registado, depois);
}

WK_DB_ENGINES(LogGeralTest);

} // namespace
} // namespace wk
