// The program's own job runner on both engines: a job defined by the admin
// command, requested (accepted, busy, unknown; two racing requests), run with
// its steps and its end committed together or rolled back with the error, a
// dead runner's request marked failed, the in-program worker thread, the
// wait's time-out, and run-jobs as a second process of the program (its
// failed requests told, its stop on SIGTERM).
#include "app/AdminRun.h"
#include "data/JobRunner.h"
#include "data/Orbo.h"
#include "platform/SettingsStore.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

namespace wk {
namespace {

using Estado = JobRequestState::Estado;

// Two steps that fill a location of the company; the second only finds what
// the first wrote.
const QString kDoisPassos = QStringLiteral("INSERT INTO Localizacao (Codigo, Descricao) VALUES ('J01', 'Passo 1')\n"
                                           "GO\n"
                                           "UPDATE Localizacao SET Descricao = 'Passo 2' WHERE Codigo = 'J01'\n");
// The first step succeeds by itself, so a J01 row left afterwards would mean that it was not
// rolled back. The lower-case separator must split the script just as GO does.
const QString kSegundoFalha = QStringLiteral("INSERT INTO Localizacao (Codigo, Descricao) VALUES ('J01', 'Passo 1')\n"
                                             "go\n"
                                             "UPDATE TabelaInexistente SET Descricao = 'x'\n");

// A step that takes about a second: the embedded engine has no sleep, so it
// counts.
QString passoLento(bool postgres)
{
    // The outer COUNT makes the engine produce the whole recursion, which ends when x reaches
    // 3000000. The time it takes depends on the machine, so the tests wait for states and not for
    // a set time.
    return postgres ? QStringLiteral("SELECT pg_sleep(1)")
                    : QStringLiteral("SELECT COUNT(*) FROM (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
                                     "FROM c WHERE x < 3000000) SELECT x FROM c)");
}

// Keeps two sides apart: company() defines the scene, requests and reads the results, while
// runner() executes. The steps are not run through company(), as the runner refuses a login that
// administers the server.
class JobRunnerTest : public CompanyTestEnv
{
protected:
    // Undoes what outlives a test, in an order that matters: workers end before the connections
    // and the company they use go away, and the base class comes last.
    void TearDown() override
    {
        // The hook of the time-out test refers to a local variable of that test, so it must not
        // stay set once the test has returned.
        JobRunner::setPauseHook({});
        JobRunner::waitForWorkers();
        // A leftover Executor setting would keep the next test's requests from running in the
        // program.
        SettingsStore::removeSection(SettingsStore::kProgramArea, QStringLiteral("Tarefas"));
        Orbo::connPrincipal().reset();
        // A PostgreSQL role belongs to the server and not to a database, so it would remain after
        // the company is dropped. It is removed through the postgres database.
        if (isPostgres() && !m_outroLogin.isEmpty()) {
            Connection maintenance;
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
                maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(m_outroLogin.toLower()));
        }
        CompanyTestEnv::TearDown();
    }

    // The command reads its standard input as the password on the first line and the script on the
    // rest. With no login given, the administrator's name and password are used and the password
    // argument is ignored.
    AdminRun defineJob(const QString &name, const QString &script, const QString &login = {},
                       const QString &password = {})
    {
        const QString quem = login.isEmpty() ? adminLogin() : login;
        const QString senha = login.isEmpty() ? adminPassword() : password;
        return runAdmin({QStringLiteral("define-job"), QStringLiteral("--server"), server(),
                         QStringLiteral("--company"), code(), QStringLiteral("--name"), name,
                         QStringLiteral("--login"), quem},
                        senha + u'\n' + script);
    }
    // A failed ASSERT returns from this helper only; the calling test goes on and shows the
    // failure along with its own.
    void defineOk(const QString &name, const QString &script)
    {
        const AdminRun run = defineJob(name, script);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. The request is
    // made for user 01, which the expected rows below show.
    qint64 requestOk(const QString &name)
    {
        const JobRunner::Request pedido = JobRunner::request(company(), name, QStringLiteral("01"));
        EXPECT_EQ(pedido.outcome, JobRunner::Outcome::Accepted) << pedido.error.toStdString();
        return pedido.id;
    }
    // Tells how far a job got: "J01|Passo 2" means that both steps took effect, and an empty list
    // that neither did.
    QStringList localizacao()
    {
        return rows(QStringLiteral("SELECT Codigo, Descricao FROM Localizacao WHERE Codigo = 'J01'"));
    }
    // One request as Tarefa|Estado|Utilizador and three flags for requested, started and ended.
    // The dates become 0 or 1 since their values change from run to run. The states are P pending,
    // R running, F finished and E failed: a new request reads P|01|1|0|0 after the job's name.
    QStringList pedido(qint64 id)
    {
        return rows(QStringLiteral("SELECT Tarefa, Estado, Utilizador, CASE WHEN DataPedido IS NULL THEN 0 ELSE 1 END, "
                                   "CASE WHEN DataInicio IS NULL THEN 0 ELSE 1 END, "
                                   "CASE WHEN DataFim IS NULL THEN 0 ELSE 1 END FROM TarefasPedidos "
                                   "WHERE NumRegisto = %1")
                        .arg(id));
    }

    // Starts the program binary with `--admin <arguments>`, the company
    // login's password on its standard input, and hands the process back.
    std::unique_ptr<QProcess> programa(const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Home and settings root point into the fixture's temporary directory, which keeps the
        // child process apart from the settings of whoever runs the tests. The offscreen platform
        // lets it start without a display.
        environment.insert(QStringLiteral("HOME"), m_home.path());
        environment.insert(QStringLiteral("WK_SETTINGS_ROOT"), m_home.filePath(QStringLiteral("definicoes")));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Destroying a QProcess kills a process that still runs, so a test that stops early leaves
        // no runner behind.
        auto program = std::make_unique<QProcess>();
        program->setProcessEnvironment(environment);
        program->start(QStringLiteral(WK_PROGRAM_BINARY), QStringList{QStringLiteral("--admin")} + arguments);
        EXPECT_TRUE(program->waitForStarted());
        program->write((companyLoginPassword() + u'\n').toUtf8());
        // Closing the channel lets the pending password go out and then gives the program its end
        // of input.
        program->closeWriteChannel();
        return program;
    }
    // Uses the company login, as run-jobs refuses an administering one. The list is a new one at
    // each call, so a test can append --watch to it without changing the next run.
    QStringList runJobsArguments()
    {
        return {QStringLiteral("run-jobs"), QStringLiteral("--server"), server(), QStringLiteral("--company"), code(),
                QStringLiteral("--login"), companyLogin()};
    }

    // The runner's connection: a company login's, which holds only the
    // company's row rights (the steps run with no more).
    Connection &runner() { return asCompanyLogin(); }

    // Empty unless a test created a login; TearDown drops the one named here.
    QString m_outroLogin;
    QTemporaryDir m_home;
};

// Needs no database, so it is a plain TEST outside the fixture. A separator is a line that holds
// just GO in either case once its blanks are trimmed; "GO x", "GOTO" and a quoted 'GO' stay in the
// step. Steps lose their outer blank space but keep inner line breaks and indents, and empty ones
// are dropped, so "GO\nGO" yields nothing between the two.
TEST(JobRunnerSteps, AScriptIsSplitAtLinesHoldingOnlyGo)
{
    struct Caso
    {
        const char *script;
        QStringList passos;
    };
    const QList<Caso> casos{
        {"SELECT 1", {"SELECT 1"}},
        {"SELECT 1\nGO\nSELECT 2\n", {"SELECT 1", "SELECT 2"}},
        {"SELECT 1\r\ngo\r\nSELECT 2\r\n", {"SELECT 1", "SELECT 2"}},
        {"SELECT 1\n   GO  \nSELECT 2", {"SELECT 1", "SELECT 2"}},
        {"SELECT 1\n\tGo\t\n\n\nSELECT 2", {"SELECT 1", "SELECT 2"}},
        {"\n\nGO\nGO\n\nSELECT 1\nGO\n\n", {"SELECT 1"}},
        {"UPDATE T SET A = 'GO'\nGO", {"UPDATE T SET A = 'GO'"}},
        {"SELECT 1 GO\nSELECT 2", {"SELECT 1 GO\nSELECT 2"}},
        {"GOTO\nGO x\nSELECT 'GO'", {"GOTO\nGO x\nSELECT 'GO'"}},
        {"INSERT INTO T (A)\n  VALUES (1)\nGO\n", {"INSERT INTO T (A)\n  VALUES (1)"}},
        {"", {}},
        {"  \nGO\n \n", {}},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(JobRunner::splitSteps(QString::fromUtf8(caso.script)), caso.passos) << caso.script;
}

// Defines a job of two steps, then defines the same name with one step: a leftover row with Ordem
// 2 would show that the old steps were merged instead of replaced. Refusals come last, to show
// that they leave the stored steps alone.
TEST_P(JobRunnerTest, DefineJobWritesTheStepsAndReplacesThemWhole)
{
    const AdminRun run = defineJob(QStringLiteral("Preparar PDA"), kDoisPassos);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), QStringLiteral("Tarefa Preparar PDA definida na empresa %1 com 2 passos.")
                                     .arg(ServerCatalog::companyDatabaseName(code())));
    EXPECT_EQ(rows(QStringLiteral("SELECT Nome, CASE WHEN DataCriacao IS NULL THEN 0 ELSE 1 END FROM Tarefas")),
              QStringList{QStringLiteral("Preparar PDA|1")});
    EXPECT_EQ(rows(QStringLiteral("SELECT Tarefa, Ordem, Instrucao FROM TarefasPassos ORDER BY Ordem")),
              (QStringList{QStringLiteral("Preparar PDA|1|INSERT INTO Localizacao (Codigo, Descricao) VALUES ('J01', "
                                          "'Passo 1')"),
                           QStringLiteral("Preparar PDA|2|UPDATE Localizacao SET Descricao = 'Passo 2' WHERE Codigo "
                                          "= 'J01'")}));

    // Calls runAdmin itself, as the helper passes no description.
    const AdminRun outra = runAdmin({QStringLiteral("define-job"), QStringLiteral("--server"), server(),
                                     QStringLiteral("--company"), code(), QStringLiteral("--name"),
                                     QStringLiteral("Preparar PDA"), QStringLiteral("--description"),
                                     QStringLiteral("Tabelas do vendedor"), QStringLiteral("--login"), adminLogin()},
                                    adminPassword() + u'\n' + QStringLiteral("DELETE FROM Localizacao WHERE Codigo = 'J01'"));
    ASSERT_EQ(outra.code, 0) << outra.err.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT Tarefa, Ordem, Instrucao FROM TarefasPassos")),
              QStringList{QStringLiteral("Preparar PDA|1|DELETE FROM Localizacao WHERE Codigo = 'J01'")});
    // Still one row: defining a known name updates the job instead of adding another.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nome, Descricao FROM Tarefas")),
              QStringList{QStringLiteral("Preparar PDA|Tabelas do vendedor")});

    // No step: refused, the steps kept.
    const AdminRun vazia = defineJob(QStringLiteral("Preparar PDA"), QStringLiteral("\n  GO \n\n"));
    EXPECT_EQ(vazia.code, 1);
    EXPECT_EQ(vazia.err.trimmed(), QStringLiteral("A tarefa Preparar PDA não tem passos: escreva as instruções na "
                                                  "entrada, separadas por linhas só com GO."));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TarefasPassos")), QStringList{QStringLiteral("1")});

    const AdminRun semNome = runAdmin({QStringLiteral("define-job"), QStringLiteral("--server"), server(),
                                       QStringLiteral("--company"), code(), QStringLiteral("--login"), adminLogin()},
                                      adminPassword() + u'\n' + kDoisPassos);
    // A missing argument exits with 2, while a refused definition above exits with 1.
    EXPECT_EQ(semNome.code, 2);
    EXPECT_EQ(semNome.err.trimmed(),
              QStringLiteral("Indique o servidor, a empresa (4 letras ou algarismos) e o nome da tarefa."));
}

TEST_P(JobRunnerTest, OnlyALoginThatAdministersTheServerDefinesJobs)
{
    ServerCatalog catalog;
    ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
    // Logins are shared by the whole server, so a random number keeps runs from meeting each
    // other's.
    m_outroLogin = QStringLiteral("tarefas_%1").arg(QString::number(QRandomGenerator::global()->bounded(100000)));
    ASSERT_TRUE(catalog.createLogin(m_outroLogin, QStringLiteral("Outro-2026"), false))
        << catalog.lastError().description().toStdString();

    // The login and password are valid, so the refusal comes from the rights and not from a failed
    // connection. The count of 0 below shows that it came before anything was written.
    const AdminRun run = defineJob(QStringLiteral("Preparar PDA"), kDoisPassos, m_outroLogin,
                                   QStringLiteral("Outro-2026"));
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err.trimmed(), QStringLiteral("Só um login que administra o servidor pode definir tarefas."));
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM Tarefas")), QStringList{QStringLiteral("0")});
}

// Follows a request through its states: P with just the request date, then F with all three dates.
// The text 'Passo 2' proves the order of the steps, as the UPDATE finds no row unless the INSERT
// ran before it.
TEST_P(JobRunnerTest, ARequestRunsBothStepsAndFinishesInOneCommit)
{
    defineOk(QStringLiteral("Preparar PDA"), kDoisPassos);

    const qint64 id = requestOk(QStringLiteral("Preparar PDA"));
    EXPECT_EQ(pedido(id), QStringList{QStringLiteral("Preparar PDA|P|01|1|0|0")});
    // One of the job pending: the next request is refused; another job or a
    // job that does not exist answer for themselves.
    const JobRunner::Request segundo = JobRunner::request(company(), QStringLiteral("Preparar PDA"), QStringLiteral("02"));
    // Another user does not help: the pending request holds the job for the whole company.
    EXPECT_EQ(segundo.outcome, JobRunner::Outcome::Busy);
    EXPECT_EQ(JobRunner::request(company(), QStringLiteral("Não Existe"), QStringLiteral("01")).outcome,
              JobRunner::Outcome::Unknown);
    // Neither the busy nor the unknown answer leaves a row behind.
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM TarefasPedidos")), QStringList{QStringLiteral("1")});
    EXPECT_EQ(JobRunner::state(company(), id).estado, Estado::Pendente);

    QString erro;
    ASSERT_TRUE(JobRunner::runRequest(runner(), id, &erro)) << erro.toStdString();
    EXPECT_EQ(pedido(id), QStringList{QStringLiteral("Preparar PDA|F|01|1|1|1")});
    EXPECT_EQ(localizacao(), QStringList{QStringLiteral("J01|Passo 2")});
    const JobRequestState estado = JobRunner::state(company(), id);
    EXPECT_EQ(estado.estado, Estado::Terminado);
    EXPECT_EQ(estado.erro, QString());

    // Finished: it runs no more, and the job may be requested again.
    EXPECT_FALSE(JobRunner::runRequest(runner(), id));
    EXPECT_EQ(JobRunner::request(company(), QStringLiteral("Preparar PDA"), QStringLiteral("01")).outcome,
              JobRunner::Outcome::Accepted);
}

// The steps are undone but the request's own record is not: it ends as E with its start and end
// dates set, while the J01 row of the first step is gone.
TEST_P(JobRunnerTest, AFailingStepRollsBackTheOthersAndLeavesTheError)
{
    defineOk(QStringLiteral("Preparar PDA"), kSegundoFalha);
    const qint64 id = requestOk(QStringLiteral("Preparar PDA"));

    QString erro;
    EXPECT_FALSE(JobRunner::runRequest(runner(), id, &erro));
    // PostgreSQL folds an unquoted name to lower case in its message and the embedded engine keeps
    // it as written, hence the comparison without case.
    EXPECT_TRUE(erro.contains(QStringLiteral("tabelainexistente"), Qt::CaseInsensitive)) << erro.toStdString();
    const JobRequestState estado = JobRunner::state(company(), id);
    EXPECT_EQ(estado.estado, Estado::Erro);
    // The error handed to the caller is also the one stored, so someone who reads the request
    // later sees the same text.
    EXPECT_EQ(estado.erro, erro);
    EXPECT_EQ(pedido(id), QStringList{QStringLiteral("Preparar PDA|E|01|1|1|1")});
    EXPECT_EQ(localizacao(), QStringList());
    // A failed request holds the job no more.
    EXPECT_EQ(JobRunner::request(company(), QStringLiteral("Preparar PDA"), QStringLiteral("01")).outcome,
              JobRunner::Outcome::Accepted);
}

TEST_P(JobRunnerTest, OfTwoRacingRequestsOnlyOneIsAccepted)
{
    defineOk(QStringLiteral("Preparar PDA"), kDoisPassos);

    // The first request is made inside a transaction that is kept open: the
    // second, on its own connection, waits for the numbering lock.
    ASSERT_TRUE(company().beginTrans());
    const qint64 id = requestOk(QStringLiteral("Preparar PDA"));

    // Copied before the thread starts, so that the thread does not call into the fixture.
    const QString servidor = server();
    const QString base = ServerCatalog::companyDatabaseName(code());
    const QString login = adminLogin();
    const QString senha = adminPassword();
    // Released whether or not the connection opens; otherwise a failed open would leave the test
    // waiting on acquire for good.
    QSemaphore aberta;
    // Atomic because the test reads it while the thread may be writing. The request's result is a
    // plain object, read only after the thread has ended.
    std::atomic<bool> acabou{false};
    JobRunner::Request segundo;
    std::unique_ptr<QThread> outro(QThread::create([&] {
        // A lock does not hold back its own connection, so the race needs a second one, opened in
        // the thread that uses it.
        Connection c;
        const bool ok = c.open(servidor, base, login, senha, QStringLiteral("SQL"));
        aberta.release();
        if (ok)
            segundo = JobRunner::request(c, QStringLiteral("Preparar PDA"), QStringLiteral("02"));
        acabou = true;
    }));
    outro->start();
    aberta.acquire();
    // Gives the thread half a second to reach the lock once it is connected; a request that did
    // not wait would have ended by then.
    QTest::qWait(500);
    EXPECT_FALSE(acabou) << "the second request waits for the first one's lock";
    // The commit frees the lock and makes the first request visible, so the second one finds the
    // job taken and answers Busy instead of adding a row.
    ASSERT_TRUE(company().commitTrans());
    ASSERT_TRUE(outro->wait(60000));

    EXPECT_EQ(segundo.outcome, JobRunner::Outcome::Busy) << segundo.error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT NumRegisto, Estado FROM TarefasPedidos")),
              QStringList{QStringLiteral("%1|P").arg(id)});
}

// A request in state R whose row no transaction holds is taken for a dead runner's. Here it is
// marked failed and not run again, while the pending one runs.
TEST_P(JobRunnerTest, AStartingRunnerMarksADeadRunnersRequestFailedAndRunsThePendingOnes)
{
    defineOk(QStringLiteral("Preparar PDA"), kDoisPassos);
    defineOk(QStringLiteral("Outra"), QStringLiteral("UPDATE Localizacao SET Descricao = 'Outra' WHERE Codigo = 'J01'"));
    const qint64 morto = requestOk(QStringLiteral("Outra"));
    // Sets the state by hand and leaves no transaction open, which is how a runner that died in
    // mid-job looks.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE TarefasPedidos SET Estado = 'R' WHERE NumRegisto = ?"), {morto}));
    // A running one still holds its job.
    EXPECT_EQ(JobRunner::request(company(), QStringLiteral("Outra"), QStringLiteral("01")).outcome,
              JobRunner::Outcome::Busy);
    const qint64 primeiro = requestOk(QStringLiteral("Preparar PDA"));

    QString erro;
    // The count is 1: it covers the request that ran, not the one marked as interrupted.
    EXPECT_EQ(JobRunner::runPending(runner(), &erro), 1) << erro.toStdString();
    const JobRequestState estado = JobRunner::state(company(), morto);
    EXPECT_EQ(estado.estado, Estado::Erro);
    EXPECT_EQ(estado.erro, QStringLiteral("Tarefa interrompida: o executor terminou antes de a concluir."));
    EXPECT_EQ(JobRunner::state(company(), primeiro).estado, Estado::Terminado);
    EXPECT_EQ(localizacao(), QStringList{QStringLiteral("J01|Passo 2")});
    // Nothing pending: a second pass runs nothing.
    EXPECT_EQ(JobRunner::runPending(runner(), &erro), 0);
}

// Liveness is told by the lock on the request's row and not by the state alone, since R reads the
// same for a live and a dead runner.
TEST_P(JobRunnerTest, AStartingRunnerLeavesALiveRunnersRequestRunning)
{
    defineOk(QStringLiteral("Preparar PDA"), kDoisPassos);
    const qint64 id = requestOk(QStringLiteral("Preparar PDA"));
    // Stored outside a transaction so that other connections see R; the same UPDATE inside the
    // transaction below adds nothing but the lock.
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE TarefasPedidos SET Estado = 'R' WHERE NumRegisto = ?"), {id}));
    // The live runner's transaction holds the request's row, as runRequest's does.
    ASSERT_TRUE(company().beginTrans());
    ASSERT_TRUE(company().execute(QStringLiteral("UPDATE TarefasPedidos SET Estado = 'R' WHERE NumRegisto = ?"), {id}));

    // Plays the starting runner. It needs its own connection, as the lock would not stop the one
    // that holds it.
    Connection outro;
    ASSERT_TRUE(outro.open(server(), ServerCatalog::companyDatabaseName(code()), adminLogin(), adminPassword()));
    QString erro;
    // The held row is passed over and not counted.
    EXPECT_EQ(JobRunner::markInterrupted(outro, &erro), 0) << erro.toStdString();
    // Ends the lock but leaves the state R, so the same request now looks abandoned and the next
    // call marks it.
    ASSERT_TRUE(company().commitTrans());
    EXPECT_EQ(JobRunner::state(company(), id).estado, Estado::EmExecucao);

    // Its runner gone, the next runner to start marks it.
    EXPECT_EQ(JobRunner::markInterrupted(outro, &erro), 1) << erro.toStdString();
    EXPECT_EQ(JobRunner::state(company(), id).estado, Estado::Erro);
}

TEST_P(JobRunnerTest, TheProgramRunsItsRequestOnAWorkerThreadAndTheWaitSeesItFinish)
{
    defineOk(QStringLiteral("Preparar PDA"), kDoisPassos);
    // The worker must not run steps with an administering login, so the main connection is opened
    // as the company login.
    openMainConnectionAsCompanyLogin();
    ASSERT_TRUE(JobRunner::runsInProgram());

    // start() both makes the request and sets a worker on it; wait() then follows its state over
    // the main connection until it ends.
    const JobRunner::Request pedido = JobRunner::start(QStringLiteral("Preparar PDA"));
    ASSERT_EQ(pedido.outcome, JobRunner::Outcome::Accepted) << pedido.error.toStdString();
    const JobRunner::WaitResult fim = JobRunner::wait(*Orbo::connPrincipal(), pedido.id);
    EXPECT_EQ(fim.outcome, JobRunner::WaitOutcome::Finished) << fim.error.toStdString();
    EXPECT_EQ(localizacao(), QStringList{QStringLiteral("J01|Passo 2")});

    // A failing job: the wait hands back the step's error, its first step
    // undone.
    defineOk(QStringLiteral("Falha"), QStringLiteral("DELETE FROM Localizacao WHERE Codigo = 'J01'\nGO\n"
                                                     "UPDATE TabelaInexistente SET Descricao = 'x'"));
    const JobRunner::Request falha = JobRunner::start(QStringLiteral("Falha"));
    ASSERT_EQ(falha.outcome, JobRunner::Outcome::Accepted) << falha.error.toStdString();
    const JobRunner::WaitResult erro = JobRunner::wait(*Orbo::connPrincipal(), falha.id);
    EXPECT_EQ(erro.outcome, JobRunner::WaitOutcome::Failed);
    EXPECT_TRUE(erro.error.contains(QStringLiteral("tabelainexistente"), Qt::CaseInsensitive))
        << erro.error.toStdString();
    // The failed job's first step deletes J01, so finding the row with its old text shows that the
    // deletion was rolled back.
    EXPECT_EQ(localizacao(), QStringList{QStringLiteral("J01|Passo 2")});
}

// With an outside executor set, start() just records the request. Nothing takes it here, so wait()
// runs to its limit and then withdraws the request.
TEST_P(JobRunnerTest, WithTheExternalRunnerNothingRunsAndTheWaitTimesOutAtItsLimit)
{
    defineOk(QStringLiteral("Preparar PDA"), kDoisPassos);
    openMainConnection();
    // The blanks around the value are on purpose: the setting must be recognised in spite of them.
    ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("Tarefas"),
                                        QStringLiteral("Executor"), QStringLiteral(" Externo ")));
    EXPECT_FALSE(JobRunner::runsInProgram());
    // The limit when EsperaMaxima is not set, in seconds.
    EXPECT_EQ(JobRunner::maximumWait(), 600);
    int pausas = 0;
    // wait() reports each pause of one second here, so the limit can be checked by counting: 600
    // calls for 600 seconds.
    JobRunner::setPauseHook([&](int segundos) {
        EXPECT_EQ(segundos, 1);
        ++pausas;
    });

    const JobRunner::Request pedido = JobRunner::start(QStringLiteral("Preparar PDA"));
    ASSERT_EQ(pedido.outcome, JobRunner::Outcome::Accepted) << pedido.error.toStdString();
    const JobRunner::WaitResult fim = JobRunner::wait(*Orbo::connPrincipal(), pedido.id);
    EXPECT_EQ(fim.outcome, JobRunner::WaitOutcome::TimedOut);
    EXPECT_EQ(pausas, 600);
    // No runner took it: withdrawn, so the next request of the job is not
    // refused as busy.
    const JobRequestState retirado = JobRunner::state(company(), pedido.id);
    EXPECT_EQ(retirado.estado, Estado::Erro);
    EXPECT_EQ(retirado.erro, JobRunner::withdrawnText());

    // The limit is a setting, in seconds.
    ASSERT_TRUE(SettingsStore::setValue(SettingsStore::kProgramArea, QStringLiteral("Tarefas"),
                                        QStringLiteral("EsperaMaxima"), QStringLiteral("5")));
    // Being accepted shows that the withdrawn request no longer holds the job.
    const JobRunner::Request outro = JobRunner::start(QStringLiteral("Preparar PDA"));
    ASSERT_EQ(outro.outcome, JobRunner::Outcome::Accepted) << outro.error.toStdString();
    // The hook still counts into this variable, so it starts again from 0 before the wait of 5.
    pausas = 0;
    EXPECT_EQ(JobRunner::wait(*Orbo::connPrincipal(), outro.id).outcome, JobRunner::WaitOutcome::TimedOut);
    EXPECT_EQ(pausas, 5);
    EXPECT_EQ(JobRunner::state(company(), outro.id).estado, Estado::Erro);
}

// Tests the path through a real process: arguments, password on the standard input, printed count
// and exit code. The test then reads the result over its own connection, so it sees what the
// process committed.
TEST_P(JobRunnerTest, RunJobsAsASecondProcessRunsThePendingRequest)
{
    defineOk(QStringLiteral("Preparar PDA"), kDoisPassos);
    const qint64 id = requestOk(QStringLiteral("Preparar PDA"));

    const std::unique_ptr<QProcess> run = programa(runJobsArguments());
    ASSERT_TRUE(run->waitForFinished(120000));
    ASSERT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(run->readAllStandardOutput()).trimmed(),
              QStringLiteral("Pedidos de tarefas executados na empresa %1: 1")
                  .arg(ServerCatalog::companyDatabaseName(code())));
    EXPECT_EQ(JobRunner::state(company(), id).estado, Estado::Terminado);
    EXPECT_EQ(localizacao(), QStringList{QStringLiteral("J01|Passo 2")});
}

// The failing job is requested first, so the good one finishing shows that one failure does not
// end the pass.
TEST_P(JobRunnerTest, RunJobsNamesEachFailedRequestWithItsErrorAndExitsOne)
{
    defineOk(QStringLiteral("Falha"), kSegundoFalha);
    defineOk(QStringLiteral("Preparar PDA"), kDoisPassos);
    const qint64 falha = requestOk(QStringLiteral("Falha"));
    const qint64 bom = requestOk(QStringLiteral("Preparar PDA"));

    const std::unique_ptr<QProcess> run = programa(runJobsArguments());
    ASSERT_TRUE(run->waitForFinished(120000));
    ASSERT_EQ(run->exitStatus(), QProcess::NormalExit);
    // One failure is enough for exit code 1, although the other request succeeded. The printed
    // count of 1 leaves the failed one out.
    EXPECT_EQ(run->exitCode(), 1);
    const QString base = ServerCatalog::companyDatabaseName(code());
    EXPECT_EQ(QString::fromUtf8(run->readAllStandardOutput()).trimmed(),
              QStringLiteral("Pedidos de tarefas executados na empresa %1: 1").arg(base));
    const JobRequestState estado = JobRunner::state(company(), falha);
    ASSERT_EQ(estado.estado, Estado::Erro);
    EXPECT_TRUE(estado.erro.contains(QStringLiteral("tabelainexistente"), Qt::CaseInsensitive))
        << estado.erro.toStdString();
    // The whole error output must be this one line, with the same text as stored in the request.
    // The last two values go into one arg call, so a percent sign in the error text is not taken
    // for a place marker.
    EXPECT_EQ(QString::fromUtf8(run->readAllStandardError()).trimmed(),
              QStringLiteral("O pedido %1 da tarefa Falha falhou na empresa %2: %3").arg(falha).arg(base, estado.erro));
    EXPECT_EQ(JobRunner::state(company(), bom).estado, Estado::Terminado);
}

TEST_P(JobRunnerTest, RunJobsEndsAfterTheRequestInHandOnSigtermLeavingTheRestPending)
{
    // Four separate jobs, since one job takes a single unfinished request at a time.
    const QStringList tarefas{QStringLiteral("Lenta 1"), QStringLiteral("Lenta 2"), QStringLiteral("Lenta 3"),
                              QStringLiteral("Lenta 4")};
    QList<qint64> pedidos;
    for (const QString &tarefa : tarefas) {
        defineOk(tarefa, passoLento(isPostgres()));
        pedidos << requestOk(tarefa);
    }
    // A pass, then a watch, each stopped in the first request it takes: the
    // one in hand finishes, the others are not begun.
    for (int emCurso = 0; emCurso < 2; ++emCurso) {
        const bool vigia = emCurso == 1;
        SCOPED_TRACE(vigia ? "--watch" : "one pass");
        const std::unique_ptr<QProcess> run =
            programa(vigia ? runJobsArguments() << QStringLiteral("--watch") : runJobsArguments());
        // The signal must arrive while a step runs, so the test waits for R. It can see that state
        // from outside because the runner commits it before the steps end.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return JobRunner::state(company(), pedidos.at(emCurso)).estado == Estado::EmExecucao; }, 60000))
            << run->readAllStandardError().toStdString();
        // Sends SIGTERM on Unix. A process killed by the signal would be reported as a crash, so
        // NormalExit and code 0 show that the program handled it and ended by itself.
        run->terminate();
        ASSERT_TRUE(run->waitForFinished(60000));
        EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
        for (qsizetype i = 0; i < pedidos.size(); ++i)
            EXPECT_EQ(JobRunner::state(company(), pedidos.at(i)).estado,
                      i <= emCurso ? Estado::Terminado : Estado::Pendente)
                << tarefas.at(i).toStdString();
    }
}

// One watching process serves the whole test: it stays up with nothing to do, reports a failure,
// runs a later request and then ends on the signal.
TEST_P(JobRunnerTest, RunJobsWatchingRunsRequestsAsTheyComeAndEndsCleanlyOnSigterm)
{
    defineOk(QStringLiteral("Preparar PDA"), kDoisPassos);
    defineOk(QStringLiteral("Falha"), kSegundoFalha);
    const std::unique_ptr<QProcess> run = programa(runJobsArguments() << QStringLiteral("--watch"));
    // Time to start and look for requests once; a run without --watch would find none and could
    // end by then.
    QTest::qWait(1500);
    ASSERT_EQ(run->state(), QProcess::Running) << run->readAllStandardError().toStdString();

    // A failed request is told as it fails, and the watch goes on.
    const qint64 falha = requestOk(QStringLiteral("Falha"));
    // Reading the error output empties it, and a line may arrive in pieces, so the pieces are
    // gathered until the expected text is complete.
    QString erros;
    // Stops before the error text, which differs between the engines.
    const QString dito = QStringLiteral("O pedido %1 da tarefa Falha falhou na empresa %2: ")
                             .arg(falha)
                             .arg(ServerCatalog::companyDatabaseName(code()));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            erros += QString::fromUtf8(run->readAllStandardError());
            return erros.contains(dito);
        },
        30000))
        << erros.toStdString();
    EXPECT_EQ(run->state(), QProcess::Running);

    // Requested after the failure was reported, so its finishing proves that the watch still takes
    // work.
    const qint64 id = requestOk(QStringLiteral("Preparar PDA"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return JobRunner::state(company(), id).estado == Estado::Terminado; }, 30000));
    EXPECT_EQ(localizacao(), QStringList{QStringLiteral("J01|Passo 2")});

    run->terminate();
    ASSERT_TRUE(run->waitForFinished(30000));
    EXPECT_EQ(run->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run->exitCode(), 0) << run->readAllStandardError().toStdString();
}

// TEST_P cases run only through an instantiation, here one for the database engines. The script
// splitting test stands outside it and runs once.
WK_DB_ENGINES(JobRunnerTest);

} // namespace
} // namespace wk
