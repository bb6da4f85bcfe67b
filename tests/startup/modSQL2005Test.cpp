// Creating a server login from the login window, on both engines.
#include "common/Session.h"
#include "data/ReportRecorder.h"
#include "platform/db/ServerCatalog.h"
#include "startup/modSQL2005.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRandomGenerator>

namespace wk {
namespace {

// Exercises modSQL2005::CriaLoginSQL_bln, which connects with the server and credentials held in
// Session. SetUp stores the administering login there, and tests replace it to provoke a refusal
// or a failed connection. The two failures arrive differently: a refusal by the server fills
// number and description without a report, while a connection that does not open is reported to
// the recorder and leaves both arguments alone. Names from newName() are remembered so that
// TearDown can drop their roles on PostgreSQL.
class CreateLogin : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // A skip or fatal failure in the base SetUp() only returns from that function, so it has
        // to be tested here before the server is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Session is shared by the whole process, so values from an earlier test would otherwise
        // carry over.
        Session::reset();
        Session &s = Session::instance();
        s.strServidorSQL = server();
        s.strLoginSQL = adminLogin();
        s.strPasswordSQL = adminPassword();
        s.strTipoAutenticacao = QStringLiteral("SQL");
    }
    void TearDown() override
    {
        Session::reset();
        // Logins are the cluster's, not the test database's.
        if (isPostgres() && !m_made.isEmpty()) {
            // IF EXISTS matters because the list also holds names whose creation was refused.
            // Quoted names keep their case in PostgreSQL, so each is lowered first:
            // SUPERVISOR_41_k3 is dropped as supervisor_41_k3.
            Connection maintenance;
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
                for (const QString &login : m_made)
                    maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS \"%1\"").arg(login.toLower()));
        }
        DbTestEnv::TearDown();
    }
    // A login name unique on the server; dropped afterwards.
    QString newName(const char *stem)
    {
        // The process id separates test processes running at once; a random number below 2^30, at
        // most six digits in base 36, separates names within one process.
        const QString name = QStringLiteral("%1_%2_%3")
                                 .arg(QLatin1String(stem))
                                 .arg(QCoreApplication::applicationPid())
                                 .arg(QRandomGenerator::global()->bounded(1 << 30), 0, 36);
        // Recorded before any creation is tried, so the role is dropped even if the test stops
        // halfway.
        m_made << name;
        return name;
    }
    // Opens the server with the login's own credentials, so false can mean a refused password, a
    // login missing from the list or one without the right.
    bool administers(const QString &login, const QString &password)
    {
        ServerCatalog catalog;
        if (!catalog.open(server(), login, password))
            return false;
        for (const ServerCatalog::LoginInfo &info : catalog.logins())
            if (info.name.compare(login, Qt::CaseInsensitive) == 0)
                return info.administers;
        return false;
    }

    ReportRecorder box;

private:
    QStringList m_made;
};

TEST_P(CreateLogin, CreatesAnAdministeringLoginOnce)
{
    const QString login = newName("SUPERVISOR");
    // Quotes, a backslash, a space and a non-ASCII letter would each expose faulty escaping; the
    // actual text is A'b"c\d ç.
    const QString password = QStringLiteral("A'b\"c\\d ç");
    long number = 0;
    QString description;
    ASSERT_TRUE(modSQL2005::CriaLoginSQL_bln(login, password, number, description)) << description.toStdString();
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(administers(login, password)) << "the exact password logs in, and the login administers";

    // The same name with another password must be refused, and the last check proves that this
    // attempt did not replace the first password.
    EXPECT_FALSE(modSQL2005::CriaLoginSQL_bln(login, QStringLiteral("outra"), number, description));
    EXPECT_NE(number, 0);
    EXPECT_FALSE(description.isEmpty());
    EXPECT_TRUE(box.reports().isEmpty()) << "no message of its own";
    EXPECT_TRUE(administers(login, password)) << "the first password stays";
}

TEST_P(CreateLogin, ServerRefusalsComeBackAsErrors)
{
    // A login that may not create logins.
    ServerCatalog catalog;
    ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
    const QString plain = newName("operador");
    ASSERT_TRUE(catalog.createLogin(plain, QStringLiteral("segredo"), false));
    catalog.close();

    struct Case { const char *name; QString sessionLogin; QString sessionPassword; QString newLogin; };
    // The second case uses the administering login, so only the name can be the cause of the
    // refusal. That name skips newName() because no login is expected to come of it.
    const Case cases[] = {
        {"session login without the right", plain, QStringLiteral("segredo"), newName("novo")},
        {"a name the server does not take", adminLogin(), adminPassword(), QStringLiteral("a]b")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Session::instance().strLoginSQL = c.sessionLogin;
        Session::instance().strPasswordSQL = c.sessionPassword;
        // Starts at 0 for each case, so the nonzero number must come from this refusal and not
        // from the previous one.
        long number = 0;
        QString description;
        EXPECT_FALSE(modSQL2005::CriaLoginSQL_bln(c.newLogin, QStringLiteral("x1"), number, description));
        EXPECT_NE(number, 0);
        EXPECT_FALSE(description.isEmpty());
        EXPECT_TRUE(box.reports().isEmpty());
    }
}

TEST_P(CreateLogin, AnUnreachableServerShowsTheErrorBoxAndLeavesTheArguments)
{
    // A wrong password is enough to keep the connection from opening, so no attempt to create the
    // login is reached.
    Session::instance().strPasswordSQL = QStringLiteral("errada");
    // 5 and "antes" are markers: finding them unchanged shows that this failure is told only
    // through the report.
    long number = 5;
    QString description = QStringLiteral("antes");
    EXPECT_FALSE(modSQL2005::CriaLoginSQL_bln(newName("x"), QStringLiteral("x1"), number, description));
    EXPECT_EQ(number, 5);
    EXPECT_EQ(description, QStringLiteral("antes"));
    ASSERT_EQ(box.reports().size(), 1);
    EXPECT_EQ(box.reports()[0].caption, QStringLiteral("Ligação à Base de Dados (") + server() + u')');
    EXPECT_EQ(box.reports()[0].option, QStringLiteral("Abrir Ligação"));
}

WK_DB_ENGINES(CreateLogin);

} // namespace
} // namespace wk
