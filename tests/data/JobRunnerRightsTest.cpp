// What a company login may do on PostgreSQL, tried from the refused side: it
// writes no job definition and changes no schema, and the job runner gains
// nothing from a step that sets its role back, whichever login it is given.
#include "app/AdminRun.h"
#include "data/JobRunner.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

namespace wk {
namespace {

using Estado = JobRequestState::Estado;

class JobRunnerRightsTest : public CompanyTestEnv
{
protected:
    void TearDown() override
    {
        if (!m_papel.isEmpty()) {
            Connection maintenance;
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
                maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(m_papel));
        }
        CompanyTestEnv::TearDown();
    }

    // The company login's connection to the company.
    Connection &joao() { return asCompanyLogin(); }
    // Whether a statement of the company login is refused for its rights.
    ::testing::AssertionResult refused(const QString &sql, const QVariantList &params = {})
    {
        if (joao().execute(sql, params))
            return ::testing::AssertionFailure() << sql.toStdString() << ": accepted";
        const QString text = joao().lastError().description();
        if (!text.contains(QStringLiteral("permission denied")) && !text.contains(QStringLiteral("must be owner")))
            return ::testing::AssertionFailure() << sql.toStdString() << ": " << text.toStdString();
        return ::testing::AssertionSuccess();
    }
    bool roleExists(const QString &role)
    {
        return company().scalar(QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"), {role}).isValid();
    }
    AdminRun defineJob(const QString &name, const QString &script)
    {
        return runAdmin({QStringLiteral("define-job"), QStringLiteral("--server"), server(),
                         QStringLiteral("--company"), code(), QStringLiteral("--name"), name,
                         QStringLiteral("--login"), adminLogin()},
                        adminPassword() + u'\n' + script);
    }

    QString m_papel;
};

// The measured attack: a company login writes a job whose steps set the role
// back and make a role, requests it, and an administering login's runner runs
// it. Now the job cannot be written, and a job of those steps defined by the
// administrator makes no role whichever login runs it.
TEST_P(JobRunnerRightsTest, AStepThatSetsItsRoleBackGainsNothingAndNoLoginPlantsAJob)
{
    m_papel = QStringLiteral("wkx_%1").arg(QRandomGenerator::global()->bounded(1 << 30), 0, 36);
    const QString passos =
        QStringLiteral("SET ROLE NONE\nGO\nCREATE ROLE %1 LOGIN CREATEDB CREATEROLE PASSWORD 'x'\n").arg(m_papel);

    // The definitions are the administrator's alone; the company login reads them.
    EXPECT_TRUE(refused(QStringLiteral("INSERT INTO Tarefas (Nome, Descricao) VALUES (?, ?)"),
                        {QStringLiteral("Plantada"), QStringLiteral("x")}));
    EXPECT_TRUE(refused(QStringLiteral("INSERT INTO TarefasPassos (Tarefa, Ordem, Instrucao) VALUES (?, ?, ?)"),
                        {QStringLiteral("Plantada"), 1, QStringLiteral("SET ROLE NONE")}));
    const AdminRun definida = defineJob(QStringLiteral("Papel"), passos);
    ASSERT_EQ(definida.code, 0) << definida.err.toStdString();
    EXPECT_TRUE(refused(QStringLiteral("UPDATE TarefasPassos SET Instrucao = ? WHERE Tarefa = ?"),
                        {QStringLiteral("SELECT 1"), QStringLiteral("Papel")}));
    EXPECT_TRUE(refused(QStringLiteral("DELETE FROM Tarefas")));
    EXPECT_TRUE(joao().scalar(QStringLiteral("SELECT COUNT(*) FROM TarefasPassos WHERE Tarefa = ?"),
                              {QStringLiteral("Papel")})
                    .isValid())
        << joao().lastError().description().toStdString();

    // The company login requests it.
    const JobRunner::Request pedido = JobRunner::request(joao(), QStringLiteral("Papel"), QStringLiteral("05"));
    ASSERT_EQ(pedido.outcome, JobRunner::Outcome::Accepted) << pedido.error.toStdString();

    // run-jobs will not run steps as an administering login: the request stays.
    const AdminRun comoAdministrador =
        runAdmin({QStringLiteral("run-jobs"), QStringLiteral("--server"), server(), QStringLiteral("--company"),
                  code(), QStringLiteral("--login"), adminLogin()},
                 adminPassword() + u'\n');
    EXPECT_EQ(comoAdministrador.code, 1);
    EXPECT_TRUE(comoAdministrador.err.contains(JobRunner::tooManyRightsText(adminLogin().toLower())))
        << comoAdministrador.err.toStdString();
    EXPECT_EQ(JobRunner::state(company(), pedido.id).estado, Estado::Pendente);

    // Nor does the runner in the program given such a login: the request ends
    // failed, with nothing run.
    QString erro;
    EXPECT_FALSE(JobRunner::runRequest(company(), pedido.id, &erro));
    EXPECT_EQ(erro, JobRunner::tooManyRightsText(adminLogin().toLower()));
    EXPECT_EQ(JobRunner::state(company(), pedido.id).estado, Estado::Erro);
    EXPECT_FALSE(roleExists(m_papel));

    // With the company login the steps run, and the server refuses the role.
    const JobRunner::Request outro = JobRunner::request(joao(), QStringLiteral("Papel"), QStringLiteral("05"));
    ASSERT_EQ(outro.outcome, JobRunner::Outcome::Accepted) << outro.error.toStdString();
    EXPECT_FALSE(JobRunner::runRequest(joao(), outro.id, &erro));
    const JobRequestState estado = JobRunner::state(company(), outro.id);
    EXPECT_EQ(estado.estado, Estado::Erro);
    EXPECT_TRUE(estado.erro.contains(QStringLiteral("permission denied to create role"))) << estado.erro.toStdString();
    EXPECT_FALSE(roleExists(m_papel));
}

// Nothing a company login makes lives on in the company to run later with
// another login's rights: no function, table, trigger or column.
TEST_P(JobRunnerRightsTest, ACompanyLoginChangesNoSchema)
{
    const QStringList statements{
        QStringLiteral("CREATE FUNCTION wk_plantada() RETURNS trigger LANGUAGE plpgsql AS "
                       "'BEGIN RETURN NEW; END'"),
        QStringLiteral("CREATE TABLE Plantada (Codigo TEXT)"),
        QStringLiteral("ALTER TABLE Localizacao ADD COLUMN Plantada TEXT"),
        QStringLiteral("CREATE TRIGGER plantado BEFORE INSERT ON Localizacao FOR EACH ROW "
                       "EXECUTE FUNCTION suppress_redundant_updates_trigger()"),
        QStringLiteral("CREATE VIEW Plantada AS SELECT 1 AS Um"),
        QStringLiteral("DROP TABLE Localizacao"),
        QStringLiteral("CREATE SCHEMA plantado"),
    };
    for (const QString &statement : statements)
        EXPECT_TRUE(refused(statement));
    // Its row rights stay whole.
    EXPECT_TRUE(joao().execute(QStringLiteral("INSERT INTO Localizacao (Codigo, Descricao) VALUES (?, ?)"),
                               {QStringLiteral("R01"), QStringLiteral("Direitos")}))
        << joao().lastError().description().toStdString();
    EXPECT_TRUE(joao().execute(QStringLiteral("UPDATE Localizacao SET Descricao = ? WHERE Codigo = ?"),
                               {QStringLiteral("Linhas"), QStringLiteral("R01")}));
    EXPECT_TRUE(joao().execute(QStringLiteral("DELETE FROM Localizacao WHERE Codigo = ?"), {QStringLiteral("R01")}));
}

WK_DB_POSTGRES_ONLY(JobRunnerRightsTest);

} // namespace
} // namespace wk
