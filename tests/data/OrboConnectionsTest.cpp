// Orbo's connection openers, on both engines.
#include "common/Session.h"
#include "crypto/clsEncripta.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "support/DbTestEnv.h"
#include "ReportRecorder.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// The openers read and write the session: the principal connection, the server, the login and the
// authentication type. Each test therefore starts from a reset session and leaves a reset one
// behind. The connections under test are opened by Orbo itself with the fixture's server and
// administrator login, and the error boxes it raises are collected in box, where a test counts
// them and reads their texts.
class OrboConnections : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
    }
    void TearDown() override
    {
        // Reset before the base class tears down, because a test may have left an open principal
        // connection in the session.
        Session::reset();
        DbTestEnv::TearDown();
    }

    // The error box's caption for this test's server.
    QString caption() const { return QStringLiteral("Ligação à Base de Dados (") + server() + QStringLiteral(")"); }

    // Keeps the reports of the whole test, so a test that runs several cases clears it between
    // them.
    ReportRecorder box;
};

struct OpenCase
{
    const char *name;
    const char *type;         // authentication type passed
    bool rightPassword;
    bool silent;              // blnInibirMensagemERRO
    bool opens;
    // Differs from type in one row: a type of blanks comes back as SQL. The others come back as
    // they were passed, lower case included.
    const char *typeAfter;    // the caller's variable afterwards
};

TEST_P(OrboConnections, OpensByAuthenticationTypeAndReportsFailures)
{
    // A type made of blanks gets the default, but one with text is not trimmed: "  " opens as SQL
    // while " SQL" matches nothing and fails. Case does not matter.
    const OpenCase cases[] = {
        {"upper case SQL", "SQL", true, false, true, "SQL"},
        {"lower case sql", "sql", true, false, true, "sql"},
        {"blank type counts as SQL", "  ", true, false, true, "SQL"},
        {"leading blank matches no type", " SQL", true, false, false, " SQL"},
        {"unknown type", "XYZ", true, false, false, "XYZ"},
        {"refused password, box", "SQL", false, false, false, "SQL"},
        {"refused password, silent", "SQL", false, true, false, "SQL"},
    };
    for (const OpenCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the reports of the case before, so the count below is that of this case.
        box.clear();
        std::shared_ptr<Connection> conn = std::make_shared<Connection>();
        // The password and the type are variables because the opener takes them by reference and
        // can change them.
        QString password = c.rightPassword ? adminPassword() : QStringLiteral("wrong-password");
        QString type = QString::fromUtf8(c.type);
        // The empty text after the password is the stored one; with none stored, the password
        // passed is used.
        const bool opened = Orbo::Abre_Connexao(conn, server(), database(), adminLogin(), password, QString(), type,
                                                120, 10, c.silent);
        EXPECT_EQ(opened, c.opens);
        // The object must exist even after a failure, and the next line dereferences it, hence
        // ASSERT.
        ASSERT_TRUE(conn);
        EXPECT_EQ(conn->isOpen(), c.opens);
        EXPECT_EQ(type, QString::fromUtf8(c.typeAfter));
        // A failure is reported once unless it was silenced; a success reports nothing.
        const bool reported = !c.opens && !c.silent;
        ASSERT_EQ(box.reports().size(), reported ? 1 : 0);
        if (reported) {
            EXPECT_EQ(box.reports().first().caption, caption());
            EXPECT_EQ(box.reports().first().option, QStringLiteral("Abrir Ligação"));
            EXPECT_NE(box.reports().first().number, 0);
        }
    }
}

TEST_P(OrboConnections, BlankServerGivesFalseQuietlyAndKeepsTheConnection)
{
    std::shared_ptr<Connection> conn = std::make_shared<Connection>();
    ASSERT_TRUE(openConnection(*conn));
    // The address is kept to show that the same object is still there afterwards, since an opening
    // that goes ahead replaces it.
    Connection *before = conn.get();
    QString password = adminPassword();
    // Left empty on purpose. An opening that went past the server test would have turned it into
    // SQL.
    QString type;
    EXPECT_FALSE(Orbo::Abre_Connexao(conn, QStringLiteral("   "), database(), adminLogin(), password, QString(), type));
    EXPECT_EQ(conn.get(), before);
    EXPECT_TRUE(conn->isOpen());
    EXPECT_TRUE(type.isEmpty()) << "nothing ran after the server test";
    EXPECT_TRUE(box.reports().isEmpty());
}

TEST_P(OrboConnections, StoredPasswordIsDecipheredAndWins)
{
    clsEncripta cipher;
    // Enciphered with the key the opener deciphers with, so the stored text leads back to the real
    // password.
    const QString stored = cipher.Encripta(0, clsEncripta::strChavePasswordSQL(), adminPassword());
    // Starts null: the opener makes the Connection itself.
    std::shared_ptr<Connection> conn;
    QString plain = QStringLiteral("what the caller typed");
    QString type = QStringLiteral("SQL");
    EXPECT_TRUE(Orbo::Abre_Connexao(conn, server(), database(), adminLogin(), plain, stored, type));
    // The deciphered password replaced the typed one in the caller's variable.
    EXPECT_EQ(plain, adminPassword());
    ASSERT_TRUE(conn);
    EXPECT_TRUE(Orbo::Testa_Connection(conn.get()));
}

TEST_P(OrboConnections, ReopeningReplacesTheObjectAndClosesTheOldOne)
{
    // A reference to the session's own variable, so each opening through it changes what
    // Session::instance() holds.
    std::shared_ptr<Connection> &principal = Orbo::connPrincipal();
    QString password = adminPassword();
    QString type = QStringLiteral("SQL");
    ASSERT_TRUE(Orbo::Abre_Connexao(principal, server(), database(), adminLogin(), password, QString(), type));
    // A second owner keeps the first object alive after it is replaced. It can then be asked
    // whether it was closed, which proves that the closing is done on purpose and is not just the
    // destructor's work.
    const std::shared_ptr<Connection> heldElsewhere = Session::instance().connPrincipal;

    ASSERT_TRUE(Orbo::Abre_Connexao(principal, server(), database(), adminLogin(), password, QString(), type));
    EXPECT_NE(Session::instance().connPrincipal, heldElsewhere);
    EXPECT_FALSE(heldElsewhere->isOpen());
    EXPECT_FALSE(Orbo::Testa_Connection(heldElsewhere.get()));
    EXPECT_TRUE(Orbo::Testa_Connection(Session::instance().connPrincipal.get()));

    // A failed reopen still leaves a new, closed object in the variable.
    QString wrong = QStringLiteral("wrong-password");
    // Holding the old object also keeps its address in use, so the comparison below cannot be
    // misled by a new object at the same address.
    const std::shared_ptr<Connection> second = principal;
    EXPECT_FALSE(Orbo::Abre_Connexao(principal, server(), database(), adminLogin(), wrong, QString(), type, 120, 10, true));
    ASSERT_TRUE(principal);
    EXPECT_NE(principal, second);
    EXPECT_FALSE(principal->isOpen());
}

TEST_P(OrboConnections, CloseAndTestNeverFail)
{
    // Closing a null pointer does nothing, and testing one answers false.
    std::shared_ptr<Connection> none;
    Orbo::Fecha_Conneccao(none);
    EXPECT_FALSE(none);
    EXPECT_FALSE(Orbo::Testa_Connection(nullptr));

    std::shared_ptr<Connection> conn = std::make_shared<Connection>();
    // Made but not opened yet, so the test must answer false.
    EXPECT_FALSE(Orbo::Testa_Connection(conn.get()));
    ASSERT_TRUE(openConnection(*conn));
    EXPECT_TRUE(Orbo::Testa_Connection(conn.get()));
    // Closing empties the variable passed, and it closes the Connection for every other holder as
    // well.
    const std::shared_ptr<Connection> other = conn;
    Orbo::Fecha_Conneccao(conn);
    EXPECT_FALSE(conn);
    EXPECT_FALSE(other->isOpen());
    EXPECT_TRUE(box.reports().isEmpty());
}

TEST_P(OrboConnections, LocalOpensTheSessionsCompany)
{
    // The local opener takes no server, login, password or type as arguments; it reads them from
    // the session, so they are set first.
    Session &s = Session::instance();
    s.strServidorSQL = server();
    s.strLoginSQL = adminLogin();
    s.strPasswordSQL = adminPassword();
    s.strTipoAutenticacao = QStringLiteral("SQL");
    std::shared_ptr<Connection> conn;

    // The database name is built from the company code, and just the embedded engine has a
    // database of that name. On PostgreSQL the test covers the failures alone.
    if (!isPostgres()) {
        // The embedded test database is KelmGest + "T001".
        s.strCodigoEmpresa = QStringLiteral("T001");
        ASSERT_TRUE(Orbo::Abre_Connexao_Local(conn, 15, 15, false));
        EXPECT_TRUE(Orbo::Testa_Connection(conn.get()));
        EXPECT_EQ(conn->commandTimeout(), 15);
    }

    // The local opener defaults nothing: a blank type fails, with the box
    // unless it is silenced.
    s.strCodigoEmpresa = QStringLiteral("T001");
    // A blank type would open as SQL in Abre_Connexao. Here it must fail and, as the last check
    // shows, stay blank in the session.
    s.strTipoAutenticacao = QString();
    EXPECT_FALSE(Orbo::Abre_Connexao_Local(conn, 15, 15, true));
    EXPECT_TRUE(box.reports().isEmpty());
    EXPECT_FALSE(Orbo::Abre_Connexao_Local(conn));
    ASSERT_EQ(box.reports().size(), 1);
    EXPECT_EQ(box.reports().first().caption, caption());
    EXPECT_TRUE(s.strTipoAutenticacao.isEmpty());
}

TEST_P(OrboConnections, LoginExistsAsksTheServer)
{
    Session &s = Session::instance();
    // The connection is made with the session's login, and the last argument is the login looked
    // for. That is why an unknown name gives false without a box, while a wrong password raises
    // one.
    s.strLoginSQL = adminLogin();
    s.strTipoAutenticacao = QString();

    EXPECT_TRUE(Orbo::Ver_se_Existe_Login(server(), adminPassword(), adminLogin()));
    // Unlike the local opener, this one puts the default type into the session when it is blank.
    EXPECT_EQ(s.strTipoAutenticacao, QStringLiteral("SQL"));
    EXPECT_FALSE(Orbo::Ver_se_Existe_Login(server(), adminPassword(), QStringLiteral("nobody_here")));
    EXPECT_TRUE(box.reports().isEmpty());

    // A blank server gives false before any connection is tried, so there is nothing to report.
    EXPECT_FALSE(Orbo::Ver_se_Existe_Login(QStringLiteral(" "), adminPassword(), adminLogin()));
    EXPECT_TRUE(box.reports().isEmpty());

    EXPECT_FALSE(Orbo::Ver_se_Existe_Login(server(), QStringLiteral("wrong-password"), adminLogin()));
    ASSERT_EQ(box.reports().size(), 1);
    EXPECT_EQ(box.reports().first().caption, caption());
    EXPECT_EQ(box.reports().first().option, QStringLiteral("Abrir Ligação"));
}

// Covers the TEST_P cases above. The connection string test below needs no database and is a plain
// TEST.
WK_DB_ENGINES(OrboConnections);

TEST(OrboConnectionString, QuotesValuesAndNeverTakesAPassword)
{
    struct Case
    {
        const char *name;
        QString login;
        QString type;
        bool pooling;
        QString expected;
    };
    // The end shared by the expected strings. The database and the server come last, after the
    // login.
    const QString tail = QStringLiteral(";Initial Catalog=KelmGest0001;Data Source=srv");
    // A login holding a semicolon, a quote or a blank at an end is put in double quotes, with
    // inner quotes doubled: a"b becomes "a""b". The text ;Password=x thus stays part of the User
    // ID value. The Windows form drops the login, and an unknown type gives an empty string, with
    // the leading blank of " SQL" again not trimmed.
    const Case cases[] = {
        {"SQL form", "ana", "SQL", false,
         "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=ana" + tail},
        {"type in lower case", "ana", "sql", false,
         "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=ana" + tail},
        {"pooling prefix", "ana", "SQL", true,
         "OLE DB Services=-2;Provider=SQLOLEDB.1;Persist Security Info=False;User ID=ana" + tail},
        {"login cannot add a setting", "ana;Password=x", "SQL", false,
         "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=\"ana;Password=x\"" + tail},
        {"inner quotes doubled", "a\"b", "SQL", false,
         "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=\"a\"\"b\"" + tail},
        {"blank at an end", " ana", "SQL", false,
         "Provider=SQLOLEDB.1;Persist Security Info=False;User ID=\" ana\"" + tail},
        {"windows form has no login", "ana", "WIN", false,
         "Provider=SQLOLEDB.1;Integrated Security=SSPI;Persist Security Info=False" + tail},
        {"unknown type: empty", "ana", " SQL", false, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The call has no argument for a password, so the caller has to hand it over by another
        // way than the string.
        EXPECT_EQ(Orbo::ConnectionString(QStringLiteral("srv"), QStringLiteral("KelmGest0001"), c.login, c.type, c.pooling),
                  c.expected);
    }
}

} // namespace
} // namespace wk
