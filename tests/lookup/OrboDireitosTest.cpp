// Which movement types a user may use (Orbo::TipoMov_Utilizador_bln), on
// both engines.
#include "common/Session.h"
#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "lookup/LookupTables.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "support/DbTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// Each test gets a freshly opened connection and a small set of rights rows. The fixture and Orbo
// refer to the same Connection, so a test that closes conn also closes the one the rights check
// reads through.
class TipoMovUtilizadorTest : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        // A fatal assertion or a skip inside the base SetUp only leaves that function, so the
        // state has to be checked here before the database is touched.
        if (IsSkipped() || HasFatalFailure())
            return;
        Session::reset();
        conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn));
        Orbo::connPrincipal() = conn;
        createTables(LookupTables::tiposMovimento());
        // User 05 lists two types; user 09 lists none.
        for (const char *type : {"FA", "O'K"})
            ASSERT_TRUE(db().execute(
                QStringLiteral("INSERT INTO TabTipoMovUtilizador (Tipo, Util) VALUES (?, '05')"), {type}));
        // XX exists in the table, but for another user. A check that forgot to filter by user
        // would let 05 use it.
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO TabTipoMovUtilizador (Tipo, Util) VALUES ('XX', '07')")));
    }
    void TearDown() override
    {
        Session::reset();
        conn.reset();
        DbTestEnv::TearDown();
    }

    std::shared_ptr<Connection> conn;
};

TEST_P(TipoMovUtilizadorTest, ListedTypesOrEveryTypeForAUserWithoutAList)
{
    // A user with a list gets only the listed types, and a refusal names the type. The exception
    // is a blank type, refused without a message. User 09 has no rows, so even XX and the empty
    // type pass.
    const struct
    {
        const char *name;
        QString type, user;
        bool allowed;
        QString message; // empty: none shown
    } cases[] = {
        {"listed", "FA", "05", true, {}},
        {"quoteInTheType", "O'K", "05", true, {}},
        {"notListed", "XX", "05", false, "Não pode Movimentar este Tipo de Movimento (XX)"},
        {"hostileType", "' or 1=1 --", "05", false, "Não pode Movimentar este Tipo de Movimento (' or 1=1 --)"},
        {"blankTypeWithAList", "  ", "05", false, {}},
        {"noListListedForOthers", "XX", "09", true, {}},
        {"noListBlankType", "", "09", true, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogHost dialogs;
        if (!c.message.isEmpty())
            dialogs.expectMessage(c.message, MessageAnswer::Ok);
        EXPECT_EQ(Orbo::TipoMov_Utilizador_bln(c.type, c.user), c.allowed);
        // The count is asserted fatally because first() below needs an element.
        ASSERT_EQ(dialogs.shown().size(), c.message.isEmpty() ? 0 : 1);
        if (!c.message.isEmpty()) {
            EXPECT_EQ(dialogs.shown().first().title, QStringLiteral("A T E N Ç Ã O !"));
            EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Information);
        }
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
    }
}

TEST_P(TipoMovUtilizadorTest, AReadThatFailsReachesTheCaller)
{
    ScriptedDialogHost dialogs;
    // Two separate causes are tried in turn: first the table is gone, then the connection is
    // closed as well. Neither may be taken for "no list", which would allow the type.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE TabTipoMovUtilizador")));
    EXPECT_THROW(Orbo::TipoMov_Utilizador_bln(QStringLiteral("FA"), QStringLiteral("05")), DatabaseError);
    conn->close();
    EXPECT_THROW(Orbo::TipoMov_Utilizador_bln(QStringLiteral("FA"), QStringLiteral("05")), DatabaseError);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

WK_DB_ENGINES(TipoMovUtilizadorTest);

} // namespace
} // namespace wk
