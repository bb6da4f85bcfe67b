// The configuration check against a company on both engines.
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyTestEnv.h"
#include "startup/MainMod.h"

#include <gtest/gtest.h>

#include <functional>

namespace wk {
namespace {

// Runs MainMod::VerificaConfiguracao against a company that is first made complete and then given
// a known gap. The check draws on two sources, the rows of the company's tables and the values in
// the Session singleton, so both must be put back before a case starts. complete() does that, a
// case's change then opens its gaps, and a ScriptedDialogHost records what the check shows. A last
// test takes away the table and then the connection, to see how failed reads are reported.
class ConfigCheck : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be asked for here before the connection is opened.
        if (IsSkipped() || HasFatalFailure())
            return;
        openMainConnection();
        if (HasFatalFailure())
            return;
        complete();
    }

public:
    using CompanyTestEnv::company;

    // A complete configuration for the supervisor: a location, a warehouse,
    // the supervisor alone with his settings row, and the session's values.
    void complete()
    {
        const QVariantList supervisor{QStringLiteral("01")};
        // Users added by an earlier case go away here; otherwise a leftover "02" without settings
        // would be reported in the next case.
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM Utilizador WHERE Codigo <> ?"), supervisor));
        ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM UtilConfGeral")));
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO UtilConfGeral (Utilizador) VALUES (?)"), supervisor));
        // The row is added only to an empty table, so repeated calls add no duplicate and a case
        // that emptied the table gets its location back.
        if (company().scalar(QStringLiteral("SELECT COUNT(*) FROM Localizacao")).toInt() == 0) {
            ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Localizacao (Codigo) VALUES ('01')")));
        }
        if (company().scalar(QStringLiteral("SELECT COUNT(*) FROM Armazens")).toInt() == 0) {
            ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Armazens (Codigo) VALUES ('001')")));
        }
        // The session outlives each case, so every field that a change clears or replaces is set
        // again here, the user code included.
        Session &s = Session::instance();
        s.strCambioDefeito = QStringLiteral("EUR");
        s.strCambioEuro = QStringLiteral("EUR");
        s.strAnoEmAberto = QStringLiteral("2026");
        s.strMesEmAberto = QStringLiteral("1");
        s.strSimboloPesquisa = QStringLiteral("%");
        s.strArmazemUtilizador = QStringLiteral("001");
        s.strCaixaUtilizador = QStringLiteral("01");
        s.strCodigoUtilizador = QStringLiteral("01");
    }
    // Adds a user with the login "login" plus the code, so "02" gets "login02". Without settings
    // the user has no UtilConfGeral row, which is the gap the check looks for. An ASSERT in here
    // leaves only this helper, so the caller has to ask HasFatalFailure.
    void addUser(const char *code, bool withSettings)
    {
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO Utilizador (Codigo, Login) VALUES (?, ?)"),
                                      {QString::fromLatin1(code), QStringLiteral("login") + QString::fromLatin1(code)}));
        if (withSettings) {
            ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO UtilConfGeral (Utilizador) VALUES (?)"),
                                          {QString::fromLatin1(code)}));
        }
    }
};

TEST_P(ConfigCheck, ReportsTheFirstGapOnly)
{
    using Change = std::function<void(ConfigCheck &, Session &)>;
    // The lambda keeps the pointer and not a copy of the text, so the statement must outlive the
    // case; string literals do.
    const auto sql = [](const char *statement) {
        return Change([statement](ConfigCheck &t, Session &) {
            ASSERT_TRUE(t.company().execute(QString::fromLatin1(statement)));
        });
    };
    struct Case
    {
        const char *name;
        Change change;
        const char *message; // nullptr: nothing missing
        MessageIcon icon;
    };
    const Case cases[] = {
        {"complete", [](ConfigCheck &, Session &) {}, nullptr, MessageIcon::None},
        {"no location beats missing currencies",
         [](ConfigCheck &t, Session &s) {
             // Three gaps are open at once, and only the location may be reported, with the
             // Critical icon that no other case expects.
             ASSERT_TRUE(t.company().execute(QStringLiteral("DELETE FROM Localizacao")));
             s.strCambioDefeito.clear();
             s.strCambioEuro.clear();
         },
         "Não tem Localizações definidas!", MessageIcon::Critical},
        {"national currency before the year",
         [](ConfigCheck &, Session &s) {
             s.strCambioDefeito.clear();
             s.strAnoEmAberto.clear();
         },
         "Não tem Câmbio de Moeda Nacional Definido!", MessageIcon::Information},
        {"euro", [](ConfigCheck &, Session &s) { s.strCambioEuro.clear(); },
         "Não tem Câmbio de Moeda Europeia Definido!", MessageIcon::Information},
        {"year", [](ConfigCheck &, Session &s) { s.strAnoEmAberto.clear(); }, "Não tem o Ano Definido!",
         MessageIcon::Information},
        {"month", [](ConfigCheck &, Session &s) { s.strMesEmAberto.clear(); }, "Não tem o Mês Definido!",
         MessageIcon::Information},
        {"wildcard", [](ConfigCheck &, Session &s) { s.strSimboloPesquisa.clear(); }, "Não tem o Simbolo Definido!",
         MessageIcon::Information},
        {"warehouse", [](ConfigCheck &, Session &s) { s.strArmazemUtilizador.clear(); }, "Não tem o Armazém Definido!",
         MessageIcon::Information},
        {"blank warehouse passes", [](ConfigCheck &, Session &s) { s.strArmazemUtilizador = QStringLiteral("   "); },
         nullptr, MessageIcon::None},
        {"cash box", [](ConfigCheck &, Session &s) { s.strCaixaUtilizador.clear(); }, "Não tem o Caixa Definido!",
         MessageIcon::Information},
        {"no warehouses", sql("DELETE FROM Armazens"), "Tem que definir os Armazens!", MessageIcon::Information},
        {"no settings rows", sql("DELETE FROM UtilConfGeral"), "Tem que Configurar os Utilizadores!",
         MessageIcon::Information},
        {"supervisor names the first user without settings, skipping 00",
         [](ConfigCheck &t, Session &) {
             // 03 is inserted before 02, so the expected 02 shows that the code decides and not
             // the order of insertion. 00 has no settings either and sorts lower, yet it is passed
             // over.
             t.addUser("00", false);
             t.addUser("03", false);
             t.addUser("02", false);
         },
         "Tem que Configurar o Utilizador -> 02 !", MessageIcon::Information},
        {"supervisor's own row is checked with the others",
         [](ConfigCheck &t, Session &) {
             // The row of 02 keeps UtilConfGeral from being empty, so the message for no settings
             // rows does not apply and the search by user is reached.
             t.addUser("02", true);
             ASSERT_TRUE(t.company().execute(QStringLiteral("DELETE FROM UtilConfGeral WHERE Utilizador = ?"),
                                             {QStringLiteral("01")}));
         },
         "Tem que Configurar o Utilizador -> 01 !", MessageIcon::Information},
        {"another user checks only himself",
         [](ConfigCheck &t, Session &s) {
             // Both users lack settings; the supervisor would be told of 02, so the answer 03
             // comes from the session's own user code.
             t.addUser("02", false);
             t.addUser("03", false);
             s.strCodigoUtilizador = QStringLiteral("03");
         },
         "Tem que Configurar o Utilizador -> 03 !", MessageIcon::Information},
        {"another user with his row passes though others lack theirs",
         [](ConfigCheck &t, Session &s) {
             t.addUser("02", false);
             t.addUser("03", true);
             s.strCodigoUtilizador = QStringLiteral("03");
         },
         nullptr, MessageIcon::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        complete();
        // Fatal failures inside complete() or a change do not stop this loop by themselves, so the
        // test stops here before judging a half-prepared company.
        ASSERT_FALSE(HasFatalFailure());
        c.change(*this, Session::instance());
        ASSERT_FALSE(HasFatalFailure());
        // A new host for each case starts with an empty record, so the counts below belong to this
        // one call.
        ScriptedDialogHost dialogs;
        const bool ok = MainMod::VerificaConfiguracao();
        EXPECT_EQ(ok, c.message == nullptr);
        if (!c.message) {
            EXPECT_TRUE(dialogs.shown().isEmpty());
            continue;
        }
        // The size is asserted before the first entry is indexed, and exactly one message shows
        // that the check stops at the first gap even when more are open.
        ASSERT_EQ(dialogs.shown().size(), 1);
        EXPECT_EQ(dialogs.shown()[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(dialogs.shown()[0].icon, c.icon);
        EXPECT_EQ(dialogs.shown()[0].buttons, MessageButtons::Ok);
    }
}

// A failed read has the same outcome as an empty table: false and the Critical location message.
// The table is dropped first and the connection closed second, because the drop needs the open
// connection.
TEST_P(ConfigCheck, UnreadableLocationsCountAsNone)
{
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE Localizacao")));
    ScriptedDialogHost dialogs;
    EXPECT_FALSE(MainMod::VerificaConfiguracao());
    Orbo::connPrincipal()->close();
    EXPECT_FALSE(MainMod::VerificaConfiguracao()) << "closed main connection";
    // The list holds the same text twice, one message for each of the two calls, since both ran
    // under the same host.
    EXPECT_EQ(dialogs.shownTexts(), QStringList(2, QStringLiteral("Não tem Localizações definidas!")));
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Critical);
}

WK_DB_ENGINES(ConfigCheck);

} // namespace
} // namespace wk
