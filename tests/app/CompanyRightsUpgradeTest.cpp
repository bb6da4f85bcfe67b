// A company of the first form of rights on PostgreSQL (the database and its
// tables the company logins' group's, every session acting as that group) is
// brought by the upgrade to the program's form: the owner's role owns it, a
// company login keeps its row rights and can change the schema no more.
#include "app/CompanyUpgrade.h"
#include "platform/ProgramInfo.h"
#include "platform/db/Connection.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyUpgradeTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

class CompanyRightsUpgradeTest : public CompanyUpgradeTestEnv
{
protected:
    QString databaseName() const
    {
        return ServerAddress::postgresDatabaseName(ServerCatalog::companyDatabaseName(code()));
    }
    // Gives the company the first form: everything in it, and the database,
    // the group's, and the group's role taken by every session.
    void makeFirstForm()
    {
        const QString group = ServerCatalog::kPostgresGroupRole;
        run(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(databaseName(), group));
        run(QStringLiteral("DO $t$ DECLARE o record; BEGIN"
                           " FOR o IN SELECT c.relname FROM pg_catalog.pg_class c"
                           "   JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace"
                           "   WHERE n.nspname = 'public' AND c.relkind IN ('r', 'v') LOOP"
                           "   EXECUTE format('ALTER TABLE public.%I OWNER TO %I', o.relname, '")
            + group + QStringLiteral("'); END LOOP; END $t$"));
        run(QStringLiteral("ALTER DATABASE %1 SET role = '%2'").arg(databaseName(), group));
        setDatabaseVersion(ProgramInfo::versionText(1, 0, 20));
    }
    // A new connection of the company login to the company.
    std::unique_ptr<Connection> companyLoginConnection()
    {
        auto c = std::make_unique<Connection>();
        EXPECT_TRUE(c->open(server(), ServerCatalog::companyDatabaseName(code()), companyLogin(), companyLoginPassword()))
            << c->lastError().description().toStdString();
        return c;
    }
    QString owner(const QString &sql)
    {
        return company().scalar(sql).toString();
    }
};

TEST_P(CompanyRightsUpgradeTest, TheUpgradeTakesTheSchemaFromTheCompanyLogins)
{
    makeFirstForm();
    {
        // The first form's fault: a company login changes the schema.
        const std::unique_ptr<Connection> joao = companyLoginConnection();
        ASSERT_TRUE(joao->execute(QStringLiteral("ALTER TABLE Localizacao ADD COLUMN Antes TEXT")))
            << joao->lastError().description().toStdString();
        ASSERT_TRUE(joao->execute(QStringLiteral("ALTER TABLE Localizacao DROP COLUMN Antes")));
    }

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();

    EXPECT_EQ(owner(QStringLiteral("SELECT pg_catalog.pg_get_userbyid(datdba) FROM pg_catalog.pg_database"
                                   " WHERE datname = current_database()")),
              ServerCatalog::kPostgresOwnerRole);
    EXPECT_EQ(owner(QStringLiteral("SELECT string_agg(DISTINCT tableowner, ',') FROM pg_catalog.pg_tables"
                                   " WHERE schemaname = 'public'")),
              ServerCatalog::kPostgresOwnerRole);
    EXPECT_EQ(owner(QStringLiteral("SELECT pg_catalog.pg_get_userbyid(extowner) FROM pg_catalog.pg_extension"
                                   " WHERE extname = 'citext'")),
              ServerCatalog::kPostgresOwnerRole);
    // No session takes the group's role any more.
    EXPECT_FALSE(company()
                     .scalar(QStringLiteral("SELECT 1 FROM pg_catalog.pg_db_role_setting s, pg_catalog.pg_database d"
                                            " WHERE s.setdatabase = d.oid AND d.datname = current_database()"))
                     .isValid());

    const std::unique_ptr<Connection> joao = companyLoginConnection();
    EXPECT_EQ(joao->scalar(QStringLiteral("SELECT current_user")).toString(), companyLogin().toLower());
    EXPECT_FALSE(joao->execute(QStringLiteral("ALTER TABLE Localizacao ADD COLUMN Depois TEXT")));
    EXPECT_TRUE(joao->lastError().description().contains(QStringLiteral("must be owner")))
        << joao->lastError().description().toStdString();
    EXPECT_FALSE(joao->execute(QStringLiteral("CREATE TABLE Plantada (Codigo TEXT)")));
    // Its rows as before; the job definitions read, not written.
    EXPECT_TRUE(joao->execute(QStringLiteral("INSERT INTO Localizacao (Codigo, Descricao) VALUES (?, ?)"),
                              {QStringLiteral("U01"), QStringLiteral("Depois")}))
        << joao->lastError().description().toStdString();
    EXPECT_TRUE(joao->scalar(QStringLiteral("SELECT COUNT(*) FROM Tarefas")).isValid());
    EXPECT_FALSE(joao->execute(QStringLiteral("INSERT INTO Tarefas (Nome) VALUES (?)"), {QStringLiteral("Plantada")}));

    // Upgraded again (a current company): nothing to do, nothing lost.
    EXPECT_EQ(upgrade().outcome, CompanyUpgrade::Outcome::Current);
}

// A company of the last version, whose company logins read every column of
// ParamGeral and TarvoComNet_Config, comes out of the upgrade with the
// signing certificate, its password and the exchange login's password kept
// to their roles; the other columns stay readable.
TEST_P(CompanyRightsUpgradeTest, TheUpgradeKeepsTheCompanysSecretsToTheirRoles)
{
    run(QStringLiteral("GRANT SELECT ON TABLE ParamGeral, TarvoComNet_Config TO %1")
            .arg(ServerCatalog::kPostgresGroupRole));
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 21));
    const QString certificate = QStringLiteral("SELECT EMail_FicheiroCertificado, EMail_CertificadoPassword FROM ParamGeral");
    const QString exchange = QStringLiteral("SELECT Password FROM TarvoComNet_Config");
    {
        // The last version's fault: any company login copies the key.
        const std::unique_ptr<Connection> joao = companyLoginConnection();
        ASSERT_TRUE(joao->execute(certificate)) << joao->lastError().description().toStdString();
    }

    const CompanyUpgrade::Report report = upgrade();
    ASSERT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();

    const std::unique_ptr<Connection> joao = companyLoginConnection();
    for (const QString &secret : {certificate, exchange, QStringLiteral("SELECT * FROM ParamGeral")}) {
        SCOPED_TRACE(secret.toStdString());
        EXPECT_FALSE(joao->execute(secret));
        EXPECT_EQ(joao->lastError().number(), ErrorInfo::kProviderPermissionDenied)
            << joao->lastError().description().toStdString();
    }
    joao->clearError();
    EXPECT_EQ(joao->scalar(QStringLiteral("SELECT Ano FROM ParamGeral")).toString(), QStringLiteral("2026"))
        << joao->lastError().description().toStdString();
    EXPECT_TRUE(joao->execute(QStringLiteral("SELECT NumRegisto, EMail_CertificaPDF, EMail_FicheiroCertificadoNome, "
                                             "EMail_Assunto, Password FROM ParamGeral")))
        << joao->lastError().description().toStdString();
    EXPECT_TRUE(joao->execute(QStringLiteral("SELECT Codigo, Servidor, Login FROM TarvoComNet_Config")))
        << joao->lastError().description().toStdString();
    // The roles that read them exist, and read them.
    for (const QString &role : {ServerCatalog::kPostgresSignerRole, ServerCatalog::kPostgresExchangeRole}) {
        EXPECT_TRUE(company()
                        .scalar(QStringLiteral("SELECT pg_catalog.has_table_privilege(?, 'paramgeral', 'SELECT')"
                                               " OR pg_catalog.has_table_privilege(?, 'tarvocomnet_config', 'SELECT')"),
                                {role, role})
                        .toBool())
            << role.toStdString();
    }
}

WK_DB_POSTGRES_ONLY(CompanyRightsUpgradeTest);

} // namespace
} // namespace wk
