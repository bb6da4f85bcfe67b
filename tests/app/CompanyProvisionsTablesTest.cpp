// The provisions supply's tables in new and upgraded companies: one client
// per code and one guide header per number, held by the server for every
// workstation; the warehouses' loading places and the products' unit of
// sale; and the provisions guide's layout printing a guide whose client is
// gone, given to an older company only where its "03" still joins as it came.
#include "app/CompanyUpgrade.h"
#include "platform/ProgramInfo.h"
#include "platform/db/ServerCatalog.h"
#include "platform/db/SqlDialect.h"
#include "support/CompanyUpgradeTestEnv.h"

#include <gtest/gtest.h>

namespace wk {
namespace {

// How the first companies' "03" joined the guide's client.
const QString kJuncoesIniciais = QStringLiteral(
    "INNER JOIN MovGeneros ON MovGeneros.Numero = MovProGeneros.Numero "
    "INNER JOIN GenerosClientes ON GenerosClientes.Codigo = MovGeneros.Cliente");
// Differs from the first form in the second join alone: LEFT JOIN keeps a guide's lines when no
// client row matches, where INNER JOIN drops them. The tests compare the stored joins as whole
// text, so spacing and letter case count.
const QString kJuncoesNovas = QStringLiteral(
    "INNER JOIN MovGeneros ON MovGeneros.Numero = MovProGeneros.Numero "
    "LEFT JOIN GenerosClientes ON GenerosClientes.Codigo = MovGeneros.Cliente");

// Checks the provisions tables by writing to them and reading back, in a company as created and in
// one set back to an older version and upgraded. The helpers are shared: the same key check runs
// on both kinds of company, and the layout check runs the joins stored in PDocumentos as real SQL
// instead of only comparing their text. Helpers that insert leave their rows behind, so the place
// of their calls in a test matters.
class CompanyProvisionsTablesTest : public CompanyUpgradeTestEnv
{
protected:
    // The caller gets the outcome without the report, so a failure is reported here, where its
    // detail is still at hand. It does not stop the test; the caller's own comparison follows.
    CompanyUpgrade::Outcome upgradeFrom(const QString &version)
    {
        setDatabaseVersion(version);
        const CompanyUpgrade::Report report = upgrade();
        EXPECT_NE(report.outcome, CompanyUpgrade::Outcome::Failed) << report.detail.toStdString();
        return report.outcome;
    }
    bool hasIndex(const QString &name)
    {
        // An error left by an earlier statement would be taken for this query's, so it is cleared
        // first. The check after the query then tells an index that is absent from a query that
        // failed; both could give an invalid value.
        company().clearError();
        const bool found = company().scalar(company().dialect().indexExistsSql(), {name}).isValid();
        EXPECT_FALSE(company().lastError()) << company().lastError().description().toStdString();
        return found;
    }

    // A second client under a code, or a second header under a guide
    // number, is refused by the server and leaves the first row alone; a
    // guide's lines share its number.
    void refusesASecondRowUnderTheSameKey()
    {
        // The codes used here must be free when this is called, and the rows stay, so it can run
        // once per company.
        const struct
        {
            const char *name;
            QString insert;
            // Holds a SELECT of the stored texts, not a number.
            QString count;
        } keys[] = {
            {"clientCode", QStringLiteral("INSERT INTO GenerosClientes (Codigo, Descricao) VALUES ('0000000005', ?)"),
             QStringLiteral("SELECT Descricao FROM GenerosClientes WHERE Codigo = '0000000005'")},
            {"guideNumber", QStringLiteral("INSERT INTO MovGeneros (Numero, Cliente) VALUES ('00000013', ?)"),
             QStringLiteral("SELECT Cliente FROM MovGeneros WHERE Numero = '00000013'")},
        };
        for (const auto &k : keys) {
            SCOPED_TRACE(k.name);
            run(k.insert, {QStringLiteral("primeiro")});
            // Goes straight to the connection because this insert is meant to fail. It is the same
            // statement with another text, so the key is the one thing repeated.
            EXPECT_FALSE(company().execute(k.insert, {QStringLiteral("segundo")}));
            EXPECT_TRUE(company().lastError());
            company().clearError();
            // Exactly one "primeiro" shows both that no second row was added and that the first
            // was not overwritten.
            EXPECT_EQ(rows(k.count), QStringList{QStringLiteral("primeiro")});
        }
        // Two lines under guide 00000013 must both go in: a unique index on MovProGeneros.Numero
        // would break every guide of more than one line.
        for (const char *produto : {"A", "B"})
            run(QStringLiteral("INSERT INTO MovProGeneros (Numero, Produto) VALUES ('00000013', ?)"),
                {QString::fromLatin1(produto)});
        EXPECT_EQ(rows(QStringLiteral("SELECT Produto FROM MovProGeneros WHERE Numero = '00000013' ORDER BY Produto")),
                  (QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    }

    // The products of a guide the "03" layout's joins select.
    QStringList printedProducts(const QString &numero)
    {
        const QStringList juncoes = rows(QStringLiteral("SELECT ligacoes FROM PDocumentos WHERE Codigo = '03'"));
        EXPECT_EQ(juncoes.size(), 1);
        QStringList out;
        // The joins are SQL text and cannot be bound as a parameter, so they are pasted after the
        // FROM table as stored. A layout whose joins do not fit MovProGeneros fails here as a
        // statement.
        const QString select = QStringLiteral("SELECT MovProGeneros.Produto FROM MovProGeneros %1 "
                                              "WHERE MovProGeneros.Numero = '%2' ORDER BY MovProGeneros.Produto")
                                   .arg(juncoes.value(0), numero);
        return rows(select);
    }
};

TEST_P(CompanyProvisionsTablesTest, ANewCompanyKeepsOneClientPerCodeAndOneGuidePerNumber)
{
    // No upgrade runs first, so these are the keys the company was created with.
    refusesASecondRowUnderTheSameKey();
    EXPECT_EQ(rows(QStringLiteral("SELECT ligacoes FROM PDocumentos WHERE Codigo = '03'")), QStringList{kJuncoesNovas});
}

TEST_P(CompanyProvisionsTablesTest, TheUpgradeGivesAnOlderCompanyTheKeysAndColumnsKeepingItsRows)
{
    // The previous version: plain indexes only, no loading places in the
    // warehouses, no unit of sale in the products; a client and a guide of
    // one line stored.
    for (const char *sql : {"DROP INDEX UX_GenerosClientes_Codigo", "DROP INDEX UX_MovGeneros_Numero",
                            "ALTER TABLE Armazens DROP COLUMN CARGA", "ALTER TABLE Armazens DROP COLUMN desCARGA",
                            "ALTER TABLE Produtos DROP COLUMN UnidadeVenda",
                            "INSERT INTO GenerosClientes (Codigo, Descricao) VALUES ('0000000001', 'Navio X')",
                            "INSERT INTO MovGeneros (Numero, Cliente) VALUES ('00000001', '0000000001')",
                            "INSERT INTO MovProGeneros (Numero, Produto) VALUES ('00000001', 'P1')"})
        run(QString::fromLatin1(sql));
    // Shows that the start really lacks the key and that hasIndex() can answer no; without this
    // the checks after the upgrade would prove little.
    ASSERT_FALSE(hasIndex(QStringLiteral("UX_GenerosClientes_Codigo")));

    EXPECT_EQ(upgradeFrom(ProgramInfo::versionText(1, 0, 14)), CompanyUpgrade::Outcome::Upgraded);

    // The two UX indexes were dropped above and must come back; the three IX ones were left in
    // place and must still be there beside them.
    for (const char *index : {"UX_GenerosClientes_Codigo", "UX_MovGeneros_Numero", "IX_GenerosClientes_Codigo",
                              "IX_MovGeneros_Numero", "IX_MovProGeneros_Numero"})
        EXPECT_TRUE(hasIndex(QString::fromLatin1(index))) << index;
    // Warehouse 001 came with the company. Without that row the update would change nothing and
    // the SELECT would give an empty list.
    run(QStringLiteral("UPDATE Armazens SET CARGA = 'Cais 3', desCARGA = 'Navio' WHERE Codigo = '001'"));
    EXPECT_EQ(rows(QStringLiteral("SELECT CARGA, desCARGA FROM Armazens WHERE Codigo = '001'")),
              QStringList{QStringLiteral("Cais 3|Navio")});
    EXPECT_TRUE(ServerCatalog::columnExists(company(), QStringLiteral("Produtos"), QStringLiteral("UnidadeVenda")));
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, Descricao FROM GenerosClientes")),
              QStringList{QStringLiteral("0000000001|Navio X")});
    EXPECT_EQ(rows(QStringLiteral("SELECT MovGeneros.Cliente, MovProGeneros.Produto FROM MovGeneros "
                                  "INNER JOIN MovProGeneros ON MovProGeneros.Numero = MovGeneros.Numero")),
              QStringList{QStringLiteral("0000000001|P1")});
    // Comes last because it adds client 0000000005 and guide 00000013, and the client list above
    // expects the old row alone.
    refusesASecondRowUnderTheSameKey();
}

TEST_P(CompanyProvisionsTablesTest, TheUpgradeMakesTheGuideLayoutPrintWithoutTheClientOnlyWhereItCameSo)
{
    // A guide whose client was deleted.
    run(QStringLiteral("INSERT INTO MovGeneros (Numero, Cliente) VALUES ('00000007', '0000000099')"));
    run(QStringLiteral("INSERT INTO MovProGeneros (Numero, Produto) VALUES ('00000007', 'P1')"));

    const QStringList outras =
        rows(QStringLiteral("SELECT Codigo, ligacoes FROM PDocumentos WHERE Codigo <> '03' ORDER BY Codigo"));
    // Makes sure there are other layouts to compare at the end; two empty lists would be equal
    // too.
    ASSERT_EQ(outras.size(), 2);

    // Joins that never mention the client, so the guide prints with or without one.
    const QString propria = QStringLiteral("INNER JOIN MovGeneros ON MovGeneros.Numero = MovProGeneros.Numero");
    // The same joins to the server, but different text: this shows that the upgrade replaces the
    // joins on an exact match. The copy is needed because replace() changes the string it is
    // called on.
    const QString outraCaixa = QString(kJuncoesIniciais).replace(QStringLiteral("INNER JOIN GenerosClientes"),
                                                                 QStringLiteral("inner join GenerosClientes"));
    const struct
    {
        const char *name;
        QString before;
        QString version;
        CompanyUpgrade::Outcome outcome;
        QString after;
        QStringList printed;
    } cases[] = {
        {"asItCame", kJuncoesIniciais, ProgramInfo::versionText(1, 0, 14), CompanyUpgrade::Outcome::Upgraded,
         kJuncoesNovas, {QStringLiteral("P1")}},
        {"theCompanysOwn", propria, ProgramInfo::versionText(1, 0, 14), CompanyUpgrade::Outcome::Upgraded, propria,
         {QStringLiteral("P1")}},
        {"otherLetterCaseIsTheCompanysOwn", outraCaixa, ProgramInfo::versionText(1, 0, 14),
         CompanyUpgrade::Outcome::Upgraded, outraCaixa, {}},
        {"pastTheStep", kJuncoesIniciais, ProgramInfo::versionText(), CompanyUpgrade::Outcome::Current,
         kJuncoesIniciais, {}},
    };
    // The cases share one company, so each sets its own joins and version again before upgrading;
    // the round before may have changed both.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        run(QStringLiteral("UPDATE PDocumentos SET ligacoes = ? WHERE Codigo = '03'"), {c.before});
        EXPECT_EQ(upgradeFrom(c.version), c.outcome);
        EXPECT_EQ(rows(QStringLiteral("SELECT ligacoes FROM PDocumentos WHERE Codigo = '03'")), QStringList{c.after});
        // Client 0000000099 does not exist, so the joins decide: LEFT JOIN gives P1, the company's
        // own joins without the client give P1, and an INNER JOIN left in place, in either letter
        // case, gives no line.
        EXPECT_EQ(printedProducts(QStringLiteral("00000007")), c.printed);
    }
    // The other layouts' joins are not touched.
    EXPECT_EQ(rows(QStringLiteral("SELECT Codigo, ligacoes FROM PDocumentos WHERE Codigo <> '03' ORDER BY Codigo")),
              outras);
}

WK_DB_ENGINES(CompanyProvisionsTablesTest);

} // namespace
} // namespace wk
