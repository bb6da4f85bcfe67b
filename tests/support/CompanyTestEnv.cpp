/*
 * Gives each test a filled company database, points the Session at it, and clears both away
 * afterwards. SetUp() clones a PostgreSQL database under a random code, or swaps the embedded
 * server's file for a template copy. The company login and its connection are made only when a
 * test first asks for them, and TearDown() removes just what was made. Connections opened here use
 * the credentials of either the administering login or that company login.
 */
#include "support/CompanyTestEnv.h"

#include "support/CompanyTemplate.h"

#include "app/CompanySchema.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/ProgramInfo.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/Recordset.h"
#include "platform/db/ServerAddress.h"
#include "platform/db/ServerCatalog.h"

#include <QRandomGenerator>

namespace wk {

void CompanyTestEnv::SetUp()
{
    DbTestEnv::SetUp();
    // A skip or fatal failure in the base only returns from the base's own function, so it has to
    // be checked before going on.
    if (IsSkipped() || HasFatalFailure())
        return;
    Session::reset();
    // The company is a copy of one made once per engine and test run from
    // the program's declarations (CompanyTemplate).
    QString error;
    // Taken while db() is still open, because the embedded branch closes it below.
    const QString digest = CompanyTemplate::digest(db().dialect());
    if (isPostgres()) {
        static const char digits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        m_code.clear();
        // Four characters out of 36 give 1,679,616 codes. bounded(36) yields 0 to 35, so the
        // array's closing zero is not picked. A code already in use makes the clone fail, and with
        // it the test.
        for (int i = 0; i < 4; ++i)
            m_code += QLatin1Char(digits[QRandomGenerator::global()->bounded(36)]);
        ASSERT_TRUE(CompanyTemplate::createPostgres(digest, server(), adminLogin(), adminPassword(), m_code,
                                                    &error))
            << error.toStdString();
        m_postgresCompany = std::make_unique<Connection>();
        ASSERT_TRUE(m_postgresCompany->open(server(), ServerCatalog::companyDatabaseName(m_code), adminLogin(),
                                            adminPassword()))
            << m_postgresCompany->lastError().description().toStdString();
    } else {
        m_code = QStringLiteral("T001");
        const QString file = EmbeddedServer(server()).databasePath(database());
        ASSERT_FALSE(file.isEmpty());
        // The file is about to be deleted and replaced; a connection left open would go on working
        // on the old one. It is opened again after the copy.
        db().close();
        ASSERT_TRUE(CompanyTemplate::copyEmbedded(digest, file, &error)) << error.toStdString();
        ASSERT_TRUE(openConnection(db())) << db().lastError().description().toStdString();
    }

    Session &s = Session::instance();
    s.strServidorSQL = server();
    s.strLoginSQL = adminLogin();
    s.strPasswordSQL = adminPassword();
    s.strTipoAutenticacao = QStringLiteral("SQL");
    s.strCodigoEmpresa = m_code;
}

// GoogleTest calls this even when SetUp() failed or skipped, so each step first tests whether its
// object exists. Connections close before the role and the database they use are dropped.
void CompanyTestEnv::TearDown()
{
    Session::reset();
    if (m_asCompanyLogin)
        m_asCompanyLogin->close();
    m_asCompanyLogin.reset();
    if (!m_companyLogin.isEmpty()) {
        Connection maintenance;
        if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
            maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS %1").arg(ServerAddress::postgresRoleName(m_companyLogin)));
        m_companyLogin.clear();
    }
    if (m_postgresCompany) {
        m_postgresCompany->close();
        m_postgresCompany.reset();
        Connection maintenance;
        // FORCE ends sessions a test left open, which would otherwise block the drop.
        if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
            maintenance.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                    .arg(ServerAddress::postgresDatabaseName(ServerCatalog::companyDatabaseName(m_code))));
    }
    DbTestEnv::TearDown();
}

void CompanyTestEnv::setDatabaseVersion(const QString &version)
{
    ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM Actualiza")));
    // Null leaves the table without rows, while an empty string that is not null is still inserted
    // as a version.
    if (!version.isNull()) {
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Actualiza (Versao) VALUES (?)"), {version}));
    }
}

void CompanyTestEnv::openMainConnection()
{
    // A reference to the program's own pointer, so the assignment replaces the main connection for
    // the code that reads it there.
    std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    conn = std::make_shared<Connection>();
    ASSERT_TRUE(conn->open(server(), ServerCatalog::companyDatabaseName(code()), adminLogin(), adminPassword()));
}

// Makes the login at the first call and answers the same one afterwards. EXPECT is used because
// ASSERT cannot return from a function with a result; after a failure the name is kept all the
// same, so creation is not tried twice.
QString CompanyTestEnv::companyLogin()
{
    if (!isPostgres())
        return adminLogin();
    if (m_companyLogin.isEmpty()) {
        const QString login = QStringLiteral("wku_%1").arg(QRandomGenerator::global()->bounded(1 << 30), 0, 36);
        const QString password = QStringLiteral("Utilizador-%1").arg(QRandomGenerator::global()->generate64(), 0, 36);
        ServerCatalog catalog;
        EXPECT_TRUE(catalog.open(server(), adminLogin(), adminPassword()) && catalog.createLogin(login, password, false))
            << catalog.lastError().description().toStdString();
        m_companyLogin = login;
        m_companyLoginPassword = password;
    }
    return m_companyLogin;
}

QString CompanyTestEnv::companyLoginPassword()
{
    // Calling companyLogin() first makes sure the login, and so its password, exists before the
    // password is read.
    return companyLogin() == adminLogin() ? adminPassword() : m_companyLoginPassword;
}

Connection &CompanyTestEnv::asCompanyLogin()
{
    if (!m_asCompanyLogin) {
        m_asCompanyLogin = std::make_unique<Connection>();
        EXPECT_TRUE(m_asCompanyLogin->open(server(), ServerCatalog::companyDatabaseName(code()), companyLogin(),
                                           companyLoginPassword()))
            << m_asCompanyLogin->lastError().description().toStdString();
    }
    return *m_asCompanyLogin;
}

void CompanyTestEnv::openMainConnectionAsCompanyLogin()
{
    const QString login = companyLogin();
    const QString password = companyLoginPassword();
    std::shared_ptr<Connection> &conn = Orbo::connPrincipal();
    conn = std::make_shared<Connection>();
    ASSERT_TRUE(conn->open(server(), ServerCatalog::companyDatabaseName(code()), login, password))
        << conn->lastError().description().toStdString();
    // Reached only when the connection opened, so a failed open leaves the session's credentials
    // as they were.
    Session &s = Session::instance();
    s.strLoginSQL = login;
    s.strPasswordSQL = password;
}

// A row holding 7, Null and "A" becomes "7|<null>|A". When the select fails, the test is marked
// failed and the list comes back empty.
QStringList CompanyTestEnv::rows(const QString &select)
{
    QStringList out;
    Recordset rs;
    EXPECT_TRUE(rs.open(company(), select)) << select.toStdString();
    for (; rs.isOpen() && !rs.isEOF(); rs.moveNext()) {
        QStringList values;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QVariant v = rs.value(i);
            values << (v.isNull()                                     ? QStringLiteral("<null>")
                       : v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>().toString()
                                                                      : v.toString());
        }
        out << values.join(u'|');
    }
    return out;
}

} // namespace wk
