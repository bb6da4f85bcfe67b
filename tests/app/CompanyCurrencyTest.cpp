// The company's currency: a new company starts with it in Cambios at the
// rate 1, and the upgrade gives it to an older company that lacks it and puts
// it in the parameters where the first companies kept its abbreviation.
#include "app/CompanySchema.h"
#include "app/CompanyUpgrade.h"
#include "lookup/PesquisaTabelas.h"
#include "platform/Money.h"
#include "platform/ProgramInfo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlDialect.h"
#include "platform/db/ServerCatalog.h"
#include "startup/MainMod.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

namespace wk {
namespace {

// Each test puts a company's Cambios rows or ParamGeral currency fields into a known state, and
// then checks what a new company holds or what CompanyUpgrade leaves behind. Where an upgrade is
// tested, the order matters: the data is altered first, the database version is set back next, and
// only then does the upgrade run, because the stored version decides which steps apply. The
// results are read back as short texts, such as "E/EUR=1" for a currency or "E|E" for the two
// parameters, and compared whole. One test goes further and runs the lookup of an empty currency
// box before and after the upgrade.
class CompanyCurrencyTest : public CompanyTestEnv
{
protected:
    // Cambios as "Codigo=Valor" in code order.
    QStringList rates()
    {
        QStringList rows;
        Recordset rs;
        EXPECT_TRUE(rs.open(company(), QStringLiteral("SELECT Codigo, Abreviatura, Valor FROM Cambios ORDER BY Codigo")));
        // The open is only an EXPECT, so the test goes on after a failure; the isOpen check then
        // skips the loop and the list comes back empty.
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext())
            rows << rs.text(QStringLiteral("Codigo")) + u'/' + rs.text(QStringLiteral("Abreviatura")) + u'='
                    + rs.money(QStringLiteral("Valor")).toString();
        return rows;
    }
    void upgrade()
    {
        // Callers must first set an older database version: a company at the program's own version
        // reports Current, which fails the check below.
        const CompanyUpgrade::Report report = CompanyUpgrade::upgrade(
            {server(), adminLogin(), adminPassword(), QStringLiteral("SQL")},
            ServerCatalog::companyDatabaseName(code()));
        EXPECT_EQ(report.outcome, CompanyUpgrade::Outcome::Upgraded) << report.detail.toStdString();
    }
    void run(const char *sql, const QVariantList &params = {})
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(company().execute(QString::fromUtf8(sql), params))
            << sql << company().lastError().description().toStdString();
    }
};

TEST_P(CompanyCurrencyTest, ANewCompanyHasItsOneCharacterCurrencyAtOne)
{
    EXPECT_EQ(rates(), QStringList{QStringLiteral("E/EUR=1")});
    Recordset rs;
    ASSERT_TRUE(rs.open(company(), QStringLiteral("SELECT cambiodef, cambioeuro FROM ParamGeral")));
    ASSERT_FALSE(rs.isEOF());
    EXPECT_EQ(rs.text(QStringLiteral("cambiodef")), QStringLiteral("E"));
    // Both parameters hold the code "E" of the Cambios row, not its abbreviation "EUR".
    EXPECT_EQ(rs.text(QStringLiteral("cambioeuro")), QStringLiteral("E"));
}

TEST_P(CompanyCurrencyTest, TheUpgradeAddsTheCurrencyOnlyWhereItIsMissing)
{
    const struct
    {
        const char *name;
        const char *before; // statement making the older company
        // What rates() must give, in code order. In ownRateKept the rate 1 is doubled and the name
        // changed, so "E/Euro=2" shows that an existing row is not overwritten. In noTable the
        // table comes back with the company's currency alone, without the USD row.
        QStringList after;
    } cases[] = {
        {"otherCurrenciesOnly", "DELETE FROM Cambios WHERE Codigo = 'E'",
         {QStringLiteral("D/USD=1.1"), QStringLiteral("E/EUR=1")}},
        {"ownRateKept", "UPDATE Cambios SET Valor = Valor * 2, Abreviatura = 'Euro' WHERE Codigo = 'E'",
         {QStringLiteral("D/USD=1.1"), QStringLiteral("E/Euro=2")}},
        {"noTable", "DROP TABLE Cambios", {QStringLiteral("E/EUR=1")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one company, so each rebuilds the table instead of inheriting the rows
        // the case before it left.
        run("DROP TABLE IF EXISTS Cambios");
        // The declared table, as the company has it (made as the schema's owner).
        ASSERT_TRUE(company().dialect().beginSchemaChange(company()));
        for (const QString &statement : company().dialect().createTable(
                 [] {
                     for (const TableSpec &t : CompanySchema::tables())
                         if (t.name == QStringLiteral("Cambios"))
                             return t;
                     return TableSpec{};
                 }()))
            ASSERT_TRUE(company().execute(statement)) << statement.toStdString();
        ASSERT_TRUE(company().dialect().endSchemaChange(company()));
        run("INSERT INTO Cambios (Codigo, Abreviatura, Valor) VALUES ('E', 'EUR', ?), ('D', 'USD', ?)",
            {QVariant::fromValue(Money(1)), QVariant::fromValue(Money::fromText(QStringLiteral("1.1")))});
        run(c.before);
        setDatabaseVersion(ProgramInfo::versionText(1, 0, 2));
        upgrade();
        EXPECT_EQ(rates(), c.after);
    }
}

// The first companies kept the currency's abbreviation in their parameters:
// an empty currency box took "EUR" and was refused. After the upgrade the
// empty box stands for the company's currency again.
TEST_P(CompanyCurrencyTest, TheUpgradeGivesTheParametersTheCurrencyAnEmptyBoxStandsFor)
{
    run("UPDATE ParamGeral SET cambiodef = 'EUR', cambioeuro = 'EUR'");
    setDatabaseVersion(ProgramInfo::versionText(1, 0, 0));
    openMainConnection();
    // The currency an empty box of a document takes, and the messages shown.
    const auto emptyBox = [] {
        // Loaded again on each call, so that the second one sees the parameters the upgrade has
        // written.
        MainMod::CarregarParamGeral();
        ScriptedDialogHost dialogs;
        dialogs.expectMessage(MessageAnswer::Ok);
        QLineEdit box;
        QLabel label;
        PesquisaTabelas::instance().Cambios(&box, &label, false);
        // The box and label come first, then any message shown, so a list of one entry also proves
        // that no message appeared.
        return QStringList{box.text() + u'/' + label.text()} + dialogs.shownTexts();
    };
    // No currency has the code "EUR", so box and label both stay empty, which leaves just the "/"
    // between them.
    EXPECT_EQ(emptyBox(), (QStringList{QStringLiteral("/"), QStringLiteral("Câmbio Inexistente")}));

    upgrade();
    EXPECT_EQ(rows(QStringLiteral("SELECT cambiodef, cambioeuro FROM ParamGeral")), QStringList{QStringLiteral("E|E")});
    EXPECT_EQ(emptyBox(), QStringList{QStringLiteral("E/EUR")});
}

TEST_P(CompanyCurrencyTest, TheUpgradeChangesOnlyAParameterThatIsExactlyTheAbbreviation)
{
    const struct
    {
        const char *name;
        QString cambiodef;
        QString cambioeuro;
        // The two parameters as "cambiodef|cambioeuro". Each is judged by itself: "D" with "EUR"
        // gives "D|E". The match is exact, so "eur", " EUR" with its leading blank and "EURO" all
        // stay.
        const char *after;
    } cases[] = {
        {"both", QStringLiteral("EUR"), QStringLiteral("EUR"), "E|E"},
        {"theReferenceOnly", QStringLiteral("D"), QStringLiteral("EUR"), "D|E"},
        {"otherLetterCaseAndBlanksKept", QStringLiteral("eur"), QStringLiteral(" EUR"), "eur| EUR"},
        {"longerTextKept", QStringLiteral("EURO"), QStringLiteral("E"), "EURO|E"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        run("UPDATE ParamGeral SET cambiodef = ?, cambioeuro = ?", {c.cambiodef, c.cambioeuro});
        setDatabaseVersion(ProgramInfo::versionText(1, 0, 2));
        upgrade();
        EXPECT_EQ(rows(QStringLiteral("SELECT cambiodef, cambioeuro FROM ParamGeral")),
                  QStringList{QString::fromUtf8(c.after)});
    }
    // A company already past the step keeps what it has, whether later
    // versions upgrade it (1.0.12, the step's own version) or it is current.
    const CompanyUpgrade::Server credentials{server(), adminLogin(), adminPassword(), QStringLiteral("SQL")};
    const struct
    {
        const char *name;
        QString version;
        // For the first case this depends on the program's own version: Current if that is 1.0.12,
        // Upgraded if it is a later one.
        CompanyUpgrade::Outcome outcome;
    } past[] = {
        {"atTheStepsVersion", ProgramInfo::versionText(1, 0, 12),
         ProgramInfo::versionText(1, 0, 12) == ProgramInfo::versionText() ? CompanyUpgrade::Outcome::Current
                                                                          : CompanyUpgrade::Outcome::Upgraded},
        {"current", ProgramInfo::versionText(), CompanyUpgrade::Outcome::Current},
    };
    for (const auto &p : past) {
        SCOPED_TRACE(p.name);
        run("UPDATE ParamGeral SET cambiodef = 'EUR', cambioeuro = 'EUR'");
        setDatabaseVersion(p.version);
        // Called directly because the upgrade() helper accepts only Upgraded, and a case here may
        // end as Current.
        const CompanyUpgrade::Report report =
            CompanyUpgrade::upgrade(credentials, ServerCatalog::companyDatabaseName(code()));
        EXPECT_EQ(report.outcome, p.outcome) << report.detail.toStdString();
        // If the step ran again, this would read "E|E".
        EXPECT_EQ(rows(QStringLiteral("SELECT cambiodef, cambioeuro FROM ParamGeral")),
                  QStringList{QStringLiteral("EUR|EUR")});
    }
}

WK_DB_ENGINES(CompanyCurrencyTest);

} // namespace
} // namespace wk
