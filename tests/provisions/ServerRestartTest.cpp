// A workstation outliving its PostgreSQL server's restart, on a cluster of the
// test's own: the guides saved again on the session's main connection after a
// fast and an immediate restart, a save the restart cut short left with nothing
// half-written and the numbering lock free, the in-use flag cleared by the
// log-off, and with the server away the error box saying it cannot be reached,
// one attempt an action, the version watch silent, until it is back.
#include "GuiasTestEnv.h"

#include "common/frmMsgINFORMA.h"
#include "data/DatabaseError.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "session/LoginCheck.h"
#include "startup/MainMod.h"
#include "support/JanelasRespostas.h"
#include "support/PostgresTestCluster.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

namespace wk {
namespace {

using Restart = test::PostgresTestCluster::Restart;

class ServerRestartTest : public GuiasTestEnv
{
public:
    static void SetUpTestSuite()
    {
        cluster() = std::make_unique<test::PostgresTestCluster>();
        if (!cluster()->start(&startFailure())) {
            cluster().reset();
            return;
        }
        cluster()->useForTests();
    }
    static void TearDownTestSuite() { cluster().reset(); }

protected:
    void SetUp() override
    {
        if (!cluster()) {
            if (qEnvironmentVariable("WK_TEST_PG_REQUIRED") == QLatin1String("1"))
                GTEST_FAIL() << "no PostgreSQL cluster of the test's own: " << startFailure().toStdString();
            GTEST_SKIP() << "no PostgreSQL cluster of the test's own: " << startFailure().toStdString();
        }
        GuiasTestEnv::SetUp();
    }

    static std::unique_ptr<test::PostgresTestCluster> &cluster()
    {
        static std::unique_ptr<test::PostgresTestCluster> c;
        return c;
    }
    static QString &startFailure()
    {
        static QString text;
        return text;
    }

    static void restart(Restart mode)
    {
        QString error;
        ASSERT_TRUE(cluster()->restart(mode, &error)) << error.toStdString();
    }
    static void halt()
    {
        QString error;
        ASSERT_TRUE(cluster()->halt(&error)) << error.toStdString();
    }
    static void resume()
    {
        QString error;
        ASSERT_TRUE(cluster()->resume(&error)) << error.toStdString();
    }

    static MovProGeneros::Gravacao grava(const QString &numero)
    {
        return MovProGeneros::Grava(guia(numero), true, linha(QStringLiteral("ARROZ"), "2", "1.01"),
                                    QStringLiteral("01"));
    }

    // Another workstation's connection to the company.
    bool abreOutra(Connection &outra)
    {
        return outra.open(server(), ServerCatalog::companyDatabaseName(code()), adminLogin(), adminPassword());
    }

    int emUso() { return company().scalar(QStringLiteral("SELECT usoTransit FROM Utilizador WHERE Codigo = '01'")).toInt(); }
};

TEST_P(ServerRestartTest, GuidesAreSavedAgainAfterEachRestartAndTheLogOffClearsTheInUseFlag)
{
    // Marked in use, as the family's other programs mark a user at login.
    exec(QStringLiteral("UPDATE Utilizador SET usoTransit = 1 WHERE Codigo = '01'"));
    const std::shared_ptr<Connection> principal = Orbo::connPrincipal();
    ASSERT_TRUE(grava(QStringLiteral("00000001")).Gravada);

    struct Caso
    {
        const char *nome;
        Restart modo;
        const char *numero;
    };
    const Caso casos[] = {{"fast", Restart::Fast, "00000002"}, {"immediate", Restart::Immediate, "00000003"}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QVariant sessao = principal->scalar(QStringLiteral("SELECT pg_backend_pid()"));
        restart(c.modo);
        // The ended link is noticed before the save's first step, which runs
        // on a new one: the session's same connection.
        const MovProGeneros::Gravacao r = grava(QString::fromLatin1(c.numero));
        EXPECT_TRUE(r.Gravada) << r.Erro.description().toStdString();
        EXPECT_EQ(Orbo::connPrincipal(), principal);
        EXPECT_NE(principal->scalar(QStringLiteral("SELECT pg_backend_pid()")), sessao);
        EXPECT_FALSE(principal->inTransaction());
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Utilizador FROM MovGeneros ORDER BY Numero")),
              (QStringList{"00000001|01", "00000002|01", "00000003|01"}));
    EXPECT_EQ(conta(QStringLiteral("MovProGeneros")), 3);
    EXPECT_EQ(conta(QStringLiteral("LockCli")), 1);

    // Still in use after the reconnects; the log-off, the first step after
    // another restart, clears it.
    EXPECT_EQ(emUso(), 1);
    restart(Restart::Fast);
    LoginCheck::TerminaSessao();
    EXPECT_EQ(emUso(), 0);
}

TEST_P(ServerRestartTest, ASaveTheRestartCutsShortLeavesNothingAndTheNextSaveReconnects)
{
    Connection &conn = *Orbo::connPrincipal();
    const QString nome = conn.connectionName();
    ErrorInfo falha;
    try {
        Orbo::SobNumerador(conn, [&] {
            if (!conn.execute(QStringLiteral("INSERT INTO MovGeneros (Numero, Cliente) VALUES ('00000005', "
                                             "'0000000001')")))
                DatabaseError::raise(nullptr, &conn);
            restart(Restart::Fast);
            if (!conn.execute(QStringLiteral("INSERT INTO MovProGeneros (Numero, Produto) VALUES ('00000005', "
                                             "'ARROZ')")))
                DatabaseError::raise(nullptr, &conn);
        });
    } catch (const DatabaseError &e) {
        falha = e.error();
    }
    // Inside the transaction nothing was opened again: the step failed, and
    // the server rolled back what the transaction had written.
    EXPECT_EQ(falha.number(), ErrorInfo::kProviderUnspecified);
    EXPECT_EQ(falha.description(),
              QStringLiteral("A ligação ao servidor de base de dados \"%1\" perdeu-se a meio da operação: o que esta "
                             "ainda não tinha concluído não ficou gravado. Repita a operação.")
                  .arg(server()));
    EXPECT_FALSE(conn.inTransaction());
    EXPECT_EQ(conn.connectionName(), nome);
    EXPECT_EQ(conta(QStringLiteral("MovGeneros")) + conta(QStringLiteral("MovProGeneros")), 0);

    // The next save runs on a new link; then another workstation takes the
    // numbering lock without waiting on this one.
    const MovProGeneros::Gravacao r = grava(QStringLiteral("00000005"));
    ASSERT_TRUE(r.Gravada) << r.Erro.description().toStdString();
    EXPECT_NE(conn.connectionName(), nome);
    Connection outra;
    ASSERT_TRUE(abreOutra(outra)) << outra.lastError().description().toStdString();
    ASSERT_TRUE(outra.execute(outra.dialect().lockTimeoutSql(10000)));
    ASSERT_TRUE(outra.beginTrans());
    EXPECT_TRUE(outra.execute(QStringLiteral("UPDATE LockCli SET Tmp=1"))) << outra.lastError().description().toStdString();
    EXPECT_TRUE(outra.commitTrans());
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero, Cliente FROM MovGeneros")), QStringList{"00000005|0000000001"});
    EXPECT_EQ(conta(QStringLiteral("MovProGeneros")), 1);
}

TEST_P(ServerRestartTest, WithTheServerAwayTheErrorBoxSaysItCannotBeReachedUntilItIsBack)
{
    ScriptedDialogHost dialogs;
    PesquisaTabelas::InstalaRelatorioErros();
    setDatabaseVersion(ProgramInfo::versionText());
    int versao = 0;
    ASSERT_TRUE(MainMod::VigiaVersaoBD(versao));
    const QString inacessivel =
        QStringLiteral("O servidor de base de dados \"%1\" não está acessível: a ligação perdeu-se e não foi possível "
                       "restabelecê-la. Verifique se o servidor está a funcionar e repita a operação.")
            .arg(server());

    halt();
    // One attempt an action: the failed one stands for the action's further
    // steps, even once the server is back.
    MovProGeneros::Gravacao r = grava(QStringLiteral("00000001"));
    EXPECT_FALSE(r.Gravada);
    EXPECT_EQ(r.Erro.number(), ErrorInfo::kProviderUnspecified);
    EXPECT_EQ(r.Erro.description(), inacessivel);
    resume();
    r = grava(QStringLiteral("00000001"));
    EXPECT_FALSE(r.Gravada);
    EXPECT_EQ(r.Erro.description(), inacessivel);
    QCoreApplication::processEvents();
    r = grava(QStringLiteral("00000001"));
    EXPECT_TRUE(r.Gravada) << r.Erro.description().toStdString();

    // The exchange connection opened with the server away: its opener's
    // error box; the version watch says nothing.
    halt();
    QCoreApplication::processEvents();
    QString titulo, texto;
    dialogs.onDialog(test::fechaInformacao(&titulo, &texto));
    EXPECT_EQ(Orbo::Conn_TarvoComNet_Sessao(true), nullptr);
    EXPECT_EQ(titulo, QStringLiteral("Classe O -> Abrir a Ligação à Base de Dados TarvoComNet"));
    EXPECT_EQ(texto.split(u'\n'),
              (QStringList{QStringLiteral("Processo/Validação não Executado"), QString(),
                           QStringLiteral("Falha na Ligação ao Servidor ou não pode abrir mais Ligações na Transacção"),
                           QString(), QStringLiteral("[ ") + inacessivel + QStringLiteral(" ]")}));
    versao = 99;
    EXPECT_FALSE(MainMod::VigiaVersaoBD(versao));
    EXPECT_EQ(versao, 0);

    // Back: the watch reads on its connection again, the guide is saved.
    resume();
    QCoreApplication::processEvents();
    EXPECT_TRUE(MainMod::VigiaVersaoBD(versao));
    EXPECT_EQ(versao, 1);
    r = grava(QStringLiteral("00000002"));
    EXPECT_TRUE(r.Gravada) << r.Erro.description().toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Numero FROM MovGeneros ORDER BY Numero")),
              (QStringList{"00000001", "00000002"}));
    EXPECT_EQ(dialogs.shown().size(), 0);
    EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
}

} // namespace

// PostgreSQL only: the embedded server has no restart.
INSTANTIATE_TEST_SUITE_P(Postgres, ServerRestartTest, ::testing::Values(DbTestEnv::postgres()),
                         DbTestEnv::paramName);

} // namespace wk
