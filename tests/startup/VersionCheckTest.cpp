// The database version check against a company on both engines.
#include "common/Session.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/WaitCursor.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyTestEnv.h"
#include "startup/MainMod.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QGuiApplication>

namespace wk {
namespace {

// Runs MainMod::VerificarVersaoBD against stored versions that are equal, newer, older, absent or
// empty, and checks the code, the return value, the message boxes and the session left behind. The
// version helpers derive neighbours of the running program's own version, so the cases keep their
// meaning when that version changes. The fixture's check() makes the call for the session's
// company, and a ScriptedDialogHost created beforehand records the boxes. The stored version has
// to be set before the check, and so does the session's login where the advice depends on it.
QString newerVersion()
{
    return ProgramInfo::versionText(ProgramInfo::major(), ProgramInfo::minor(), ProgramInfo::revision() + 1);
}

// Borrows as in subtraction when a part is already 0: 2.3.5 gives 2.3.4, 2.3.0 gives 2.2.9999 and
// 2.0.0 gives 1.9999.9999.
QString olderVersion()
{
    const int major = ProgramInfo::major(), minor = ProgramInfo::minor(), revision = ProgramInfo::revision();
    if (revision > 0)
        return ProgramInfo::versionText(major, minor, revision - 1);
    if (minor > 0)
        return ProgramInfo::versionText(major, minor - 1, 9999);
    // Reached only when minor and revision are both 0, so major has to be at least 1 here.
    return ProgramInfo::versionText(major - 1, 9999, 9999);
}

// The arg() calls fill the lowest marker left, in order, and the numbers are not padded: version
// 2.3.5 reads [2.3.5].
const QString kProgramNote = QStringLiteral("A Versão deste Aplicativo é [%1.%2.%3].\r\n"
                                            "Pesquise na Gestão de Actualizações Automáticas (WKelmUpdates),\r\n"
                                            "por Opções\\Actualizações do Serviço ou Reinicie o seu Computador.")
                                 .arg(ProgramInfo::major())
                                 .arg(ProgramInfo::minor())
                                 .arg(ProgramInfo::revision());

class VersionCheck : public CompanyTestEnv
{
protected:
    // Checks in the given mode with the session's company; returns the code.
    int check(bool silent, bool mainModule = false, bool *result = nullptr)
    {
        // Left empty so that the function has to take the company from the session and write its
        // code back here.
        QString code;
        // 99 is none of the codes the tests expect (1, 0, -1, -2), so a check that leaves it unset
        // fails in the caller.
        int outcome = 99;
        // The function takes mainModule before silent, the reverse of check(). Both are bool, so
        // swapping them would still compile.
        const bool ok = MainMod::VerificarVersaoBD(code, mainModule, silent, outcome);
        EXPECT_EQ(code, this->code()) << "an empty code is the session's";
        if (result)
            *result = ok;
        return outcome;
    }
};

TEST_P(VersionCheck, SilentCodesForEachStoredVersion)
{
    // With nothing but zeros, the loop below would strip the text down to nothing and the leading
    // zeros case would no longer test a version.
    ASSERT_NE(ProgramInfo::versionText(), QStringLiteral("000000000000"));
    QString withoutZeros = ProgramInfo::versionText();
    while (withoutZeros.startsWith(u'0'))
        withoutZeros.remove(0, 1);

    struct Case { const char *name; QString stored; int code; bool result; };
    // Only the equal version returns true; 0, -1 and -2 all come with false. The -2 for the
    // stripped text shows a comparison as text, not by value: 200030005 sorts after 000200030005
    // because 2 comes after 0.
    const Case cases[] = {
        {"equal", ProgramInfo::versionText(), 1, true},
        {"database newer", newerVersion(), -2, false},
        {"database older", olderVersion(), -1, false},
        {"stored without leading zeros compares greater", withoutZeros, -2, false},
        {"no row", QString(), 0, false},
        {"empty text", QStringLiteral(""), 0, false},
    };
    ScriptedDialogHost dialogs;
    // Stays set through the whole loop, to show that a check leaves its caller's wait pointer in
    // place.
    const WaitCursor busy;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        setDatabaseVersion(c.stored);
        // Starts as the opposite of the expected value, so the comparison passes only once check()
        // has written it.
        bool result = !c.result;
        EXPECT_EQ(check(true, false, &result), c.code);
        EXPECT_EQ(result, c.result);
        // overrideCursor() is null when no override is set, and the next line dereferences it.
        ASSERT_TRUE(QGuiApplication::overrideCursor());
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor) << "pointer untouched";
    }
    // One host spans the loop, so a box from any of the cases fails here.
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// Stores no version of its own: it relies on the fixture's database already carrying the running
// program's version.
TEST_P(VersionCheck, EqualVersionsSayNothingEvenWhenTalking)
{
    ScriptedDialogHost dialogs;
    bool result = false;
    EXPECT_EQ(check(false, true, &result), 1);
    EXPECT_TRUE(result);
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

// The warning comes first, then the note, which names the program's version and not the newer one
// in the database.
TEST_P(VersionCheck, OutdatedProgramIsToldItsVersion)
{
    setDatabaseVersion(newerVersion());
    ScriptedDialogHost dialogs;
    EXPECT_EQ(check(false), -2);
    ASSERT_EQ(dialogs.shown().size(), 2);
    EXPECT_EQ(dialogs.shown()[0].text, MainMod::kVersaoDesactualizada);
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Atenção:"));
    EXPECT_EQ(dialogs.shown()[1].text, kProgramNote);
    EXPECT_EQ(dialogs.shown()[1].icon, MessageIcon::Information);
    EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("Informação:"));
}

TEST_P(VersionCheck, MissingVersionTableWarns)
{
    // Without the table the read itself fails, unlike the missing row of the silent cases, yet the
    // code is 0 again. The warning stands alone, with no advice after it.
    ASSERT_TRUE(company().execute(QStringLiteral("DROP TABLE Actualiza")));
    ScriptedDialogHost dialogs;
    EXPECT_EQ(check(false), 0);
    ASSERT_EQ(dialogs.shown().size(), 1);
    EXPECT_EQ(dialogs.shown()[0].text, MainMod::kVersaoRequerActualizacao);
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Atenção:"));
}

// The second box varies: it depends on whether the session's login administers the server and, if
// so, on mainModule. The ordinary login must stay last, because it overwrites the session's
// credentials and nothing here restores them.
TEST_P(VersionCheck, OlderDatabaseAdviceDependsOnTheLogin)
{
    setDatabaseVersion(olderVersion());
    const QString advice = QStringLiteral("Recomendamos que Actualize Todas as Bases de Dados:\r"
                                          "Na Selecção de Empresas%1, Execute Utilitários -> Actualizar Todas as Empresas.");
    {
        SCOPED_TRACE("administering login, main module");
        ScriptedDialogHost dialogs;
        EXPECT_EQ(check(false, true), -1);
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown()[0].text, MainMod::kVersaoRequerActualizacao);
        EXPECT_EQ(dialogs.shown()[1].text, advice.arg(QStringLiteral(" do Módulo Principal")));
        EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("Informação:"));
        EXPECT_EQ(dialogs.shown()[1].icon, MessageIcon::Information);
    }
    {
        SCOPED_TRACE("administering login, company selection");
        ScriptedDialogHost dialogs;
        EXPECT_EQ(check(false, false), -1);
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown()[1].text, advice.arg(QString()));
    }
    {
        SCOPED_TRACE("ordinary login");
        ServerCatalog catalog;
        ASSERT_TRUE(catalog.open(server(), adminLogin(), adminPassword()));
        const QString login = QStringLiteral("operador_%1").arg(code());
        // The apostrophe has to survive both the creation of the login and the check's own
        // connection with it.
        ASSERT_TRUE(catalog.createLogin(login, QStringLiteral("Segredo'1"), false))
            << catalog.lastError().description().toStdString();
        Session::instance().strLoginSQL = login;
        Session::instance().strPasswordSQL = QStringLiteral("Segredo'1");
        ScriptedDialogHost dialogs;
        EXPECT_EQ(check(false, true), -1);
        ASSERT_EQ(dialogs.shown().size(), 2);
        EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Contacte o Administrador do Sistema antes de Operar."));
        EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("Atenção:"));
        // A PostgreSQL role belongs to the cluster and would outlive the company's database, so it
        // is dropped separately.
        if (isPostgres()) {
            Connection maintenance;
            if (maintenance.open(server(), QStringLiteral("postgres"), adminLogin(), adminPassword()))
                maintenance.execute(QStringLiteral("DROP ROLE IF EXISTS ") + login.toLower());
        }
    }
}

TEST_P(VersionCheck, AnotherCompanyBecomesTheSessionsAndAFailedOpenIsSilent)
{
    ScriptedDialogHost dialogs;
    QString other = QStringLiteral("ZZ9Z");
    int outcome = 77;
    // Silent is off, so the empty dialog list below shows that a failed open raises no box even
    // when boxes are allowed.
    EXPECT_FALSE(MainMod::VerificarVersaoBD(other, true, false, outcome));
    EXPECT_EQ(outcome, 77) << "code untouched when the connection does not open";
    // The session keeps the new code although the open failed, so a caller cannot count on the
    // previous company still being set.
    EXPECT_EQ(Session::instance().strCodigoEmpresa, QStringLiteral("ZZ9Z"));
    EXPECT_TRUE(dialogs.shown().isEmpty());
}

WK_DB_ENGINES(VersionCheck);

} // namespace
} // namespace wk
