// The company list of a server entry, on both engines.
#include "CompanySelectionEnv.h"

#include "data/Orbo.h"
#include "data/ReportRecorder.h"
#include "platform/ProgramInfo.h"
#include "platform/db/EmbeddedServer.h"
#include "platform/db/LoginCheckAhead.h"
#include "platform/db/PasswordHash.h"
#include "platform/db/ServerCatalog.h"
#include "session/Empresa_Validacoes.h"
#include "session/ServerList.h"
#include "support/NotADatabaseFiles.h"
#include "support/ExternalTools.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTreeWidget>

namespace wk {
namespace {

using EV = Empresa_Validacoes;

class CompanyList : public CompanySelectionEnv
{
protected:
    void SetUp() override
    {
        CompanySelectionEnv::SetUp();
        Orbo::Cria_lvwLISTA(&list, EV::kColunas);
    }

    // Lists the test server's companies into `list` (not cleared), as the
    // administering login unless another is given.
    void load(QString year = {}, QString name = {}, QString password = {}, QString type = {},
              QString login = {})
    {
        QString srv = server();
        if (login.isEmpty())
            login = adminLogin();
        QString stored = ServerList::encipher(password.isNull() ? adminPassword() : password);
        m_storedPassword = stored;
        EV::instance().Carregar_Empresas_LVW(&list, srv, login, stored, type, year, name);
        m_typeBack = type;
    }

    QTreeWidget list;
    QString m_storedPassword;
    QString m_typeBack;
};

TEST_P(CompanyList, ListsEachCompanyWithTheEntrysCredentials)
{
    load();
    QTreeWidgetItem *row = rowOf(&list, code());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(EV::Nome), QStringLiteral("Agência Teste"));
    EXPECT_EQ(row->text(EV::Ano), QStringLiteral("2026"));
    EXPECT_EQ(row->text(EV::Servidor), server());
    EXPECT_EQ(row->text(EV::Login), adminLogin());
    EXPECT_EQ(row->text(EV::Password), m_storedPassword) << "the stored text, never the plain password";
    EXPECT_EQ(row->text(EV::Autenticacao), QStringLiteral("SQL"));
    EXPECT_EQ(m_typeBack, QStringLiteral("SQL")) << "an empty type comes back SQL";
    EXPECT_EQ(row->text(EV::Versao), EV::textoVersao(ProgramInfo::versionText()));
    EXPECT_TRUE(row->text(EV::Tamanho).endsWith(QStringLiteral(" Mb")));
    EXPECT_FALSE(row->data(EV::Nome, Qt::ForegroundRole).isValid()) << "a converted company keeps the normal colour";
    EXPECT_TRUE(list.currentItem()) << "the first row is selected";
}

// A plain company login, which does not read the company's signing
// certificate, lists the company's name and year.
TEST_P(CompanyList, ACompanyLoginListsTheNameAndYear)
{
    load({}, {}, companyLoginPassword(), {}, companyLogin());
    QTreeWidgetItem *row = rowOf(&list, code());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(EV::Nome), QStringLiteral("Agência Teste"));
    EXPECT_EQ(row->text(EV::Ano), QStringLiteral("2026"));
    EXPECT_EQ(row->text(EV::Login), companyLogin());
}

TEST_P(CompanyList, AStartChecksTheLoginsPasswordOnce)
{
    // The start may check the entry's login on a worker while it builds its
    // window (LoginCheckAhead): whichever of the worker and the list comes
    // first derives the key, the other finds the password known. A wrong
    // password checked ahead is not remembered. PostgreSQL checks its own.
    struct Case
    {
        const char *name;
        bool ahead;
        QString aheadPassword;
        int derivations;
    };
    const Case cases[] = {
        {"no check ahead", false, QString(), 1},
        {"checked ahead", true, adminPassword(), 1},
        {"checked ahead with a wrong password", true, adminPassword() + u'x', 2},
    };
    const bool embedded = !embeddedFolder().isEmpty();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new hash of the same password, so that no check before counts
        // as this start's.
        if (embedded) {
            ASSERT_FALSE(EmbeddedServer(embeddedFolder()).changePassword(adminLogin(), adminPassword()).isError());
        }
        const int before = PasswordHash::derivations();
        if (c.ahead)
            LoginCheckAhead::start({{server(), adminLogin(), c.aheadPassword, QStringLiteral("SQL")}});

        // The company selection lists the server's companies, then the chosen
        // one opens as the login window opens it.
        list.clear();
        load();
        ASSERT_TRUE(rowOf(&list, code()));
        std::shared_ptr<Connection> conn;
        QString password = adminPassword();
        QString type = QStringLiteral("SQL");
        ASSERT_TRUE(Orbo::Abre_Connexao(conn, server(), ServerCatalog::companyDatabaseName(code()), adminLogin(),
                                        password, QString(), type, 0, 60));
        EXPECT_TRUE(conn->isOpen());
        Orbo::Fecha_Conneccao(conn);
        LoginCheckAhead::finish();
        EXPECT_EQ(PasswordHash::derivations() - before, embedded ? c.derivations : 0);
    }
}

TEST_P(CompanyList, MarksUnconvertedCompaniesAndNamesNamelessOnes)
{
    const QString second = createSecondCompany(QStringLiteral("Beta Lda"), QStringLiteral("2025"), 0);
    // The warehouse first: on the shared PostgreSQL cluster another test's
    // list may name the nameless company at any moment, from its warehouse.
    ASSERT_TRUE(executeOnSecond(QStringLiteral("UPDATE Armazens SET linha1 = ?"), {QStringLiteral("Armazém Beta")}));
    ASSERT_TRUE(executeOnSecond(QStringLiteral("UPDATE ParamGeral SET NomeEmpresa = ''")));
    load();
    QTreeWidgetItem *row = rowOf(&list, second);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->text(EV::Nome), QStringLiteral("Armazém Beta"));
    EXPECT_EQ(row->foreground(EV::Nome).color(), QColor(0, 0, 255));
    EXPECT_FALSE(rowOf(&list, code())->data(EV::Nome, Qt::ForegroundRole).isValid());

    Connection conn;
    ASSERT_TRUE(conn.open(server(), ServerCatalog::companyDatabaseName(second), adminLogin(), adminPassword()));
    EXPECT_EQ(conn.scalar(QStringLiteral("SELECT NomeEmpresa FROM ParamGeral")).toString(), QStringLiteral("Armazém Beta"))
        << "the name is stored once found";
}

TEST_P(CompanyList, FiltersByYearAndByPartOfTheName)
{
    const QString second = createSecondCompany(QStringLiteral("Beta Lda"), QStringLiteral("2025"), 1);
    struct Case { const char *name; QString year; QString text; QStringList codes; };
    const Case cases[] = {
        {"no filter", {}, {}, {code(), second}},
        {"year of the test company", QStringLiteral("2026"), {}, {code()}},
        {"year read from its leading number", QStringLiteral("2025x"), {}, {second}},
        {"name in any case", {}, QStringLiteral("lda"), {second}},
        {"accented name", {}, QStringLiteral("agência"), {code()}},
        {"both filters", QStringLiteral("2026"), QStringLiteral("lda"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        list.clear();
        load(c.year, c.text);
        QStringList expected = c.codes, got = ownCodes(&list);
        std::sort(expected.begin(), expected.end());
        std::sort(got.begin(), got.end());
        EXPECT_EQ(got, expected);
    }
}

TEST_P(CompanyList, RefusedLoginAddsNothingAndReportsOnce)
{
    ReportRecorder reports;
    load({}, {}, QStringLiteral("wrong-password"));
    EXPECT_EQ(list.topLevelItemCount(), 0);
    ASSERT_EQ(reports.reports().size(), 1);
    EXPECT_EQ(reports.reports()[0].caption, QStringLiteral("Ligação à Base de Dados (") + server() + u')');
    EXPECT_EQ(reports.reports()[0].option, QStringLiteral("Abrir Ligação"));

    reports.clear();
    load({}, {}, {}, QStringLiteral("XYZ"));
    EXPECT_EQ(list.topLevelItemCount(), 0) << "a type that is neither SQL nor WIN opens nothing";
    EXPECT_EQ(reports.reports().size(), 1);
}

WK_DB_ENGINES(CompanyList);

// A company of the embedded server is a file, which may hold no database.
class CompanyListEmbedded : public CompanyList
{
};

TEST_P(CompanyListEmbedded, AFileThatIsNoDatabaseIsSaidAsTheCompaniesThatDoNotOpenAndLeftAsItIs)
{
    const QString database = ServerCatalog::companyDatabaseName(QStringLiteral("ZQXW"));
    for (const NotADatabaseFile &row : notADatabaseFiles()) {
        SCOPED_TRACE(row.name);
        QFile file(QDir(server()).filePath(database + EmbeddedServer::kDatabaseSuffix));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(row.content);
        file.close();

        // The year filter leaves its row out: the error box names it.
        list.clear();
        ReportRecorder reports;
        load(QStringLiteral("2026"));
        EXPECT_EQ(ownCodes(&list), QStringList{code()});
        ASSERT_EQ(reports.reports().size(), 1);
        EXPECT_EQ(reports.reports()[0].description,
                  QStringLiteral("%1 não pode ser lida como base de dados: %2").arg(database, row.cause));
        EXPECT_EQ(reports.reports()[0].caption, QStringLiteral("Ligação à Base de Dados (") + server() + u')');

        // Without the filter it is listed as a company that did not open.
        list.clear();
        load();
        QTreeWidgetItem *listed = rowOf(&list, QStringLiteral("ZQXW"));
        ASSERT_TRUE(listed);
        EXPECT_EQ(listed->text(EV::Nome), QString());
        EXPECT_EQ(listed->text(EV::Ano), QStringLiteral("===="));
        EXPECT_EQ(test::readFile(file.fileName()), row.content) << "listing it made no database of it";
        ASSERT_TRUE(file.remove());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, CompanyListEmbedded, ::testing::Values(::wk::DbTestEnv::sqlite()),
                         ::wk::DbTestEnv::paramName);

TEST(CompanyListTexts, VersionAndSize)
{
    EXPECT_EQ(EV::textoVersao(QStringLiteral("000300000560")), QStringLiteral("3.560"));
    EXPECT_EQ(EV::textoVersao(QString()), QString());
    struct Case { qint64 pages; const char *text; };
    const Case cases[] = {{1280, "10 Mb"}, {1000, "8 Mb"}, {320, "2 Mb"}, {448, "4 Mb"}, {0, "0 Mb"}, {63, "0 Mb"}, {65, "1 Mb"}};
    for (const Case &c : cases)
        EXPECT_EQ(EV::textoTamanho(c.pages), QLatin1String(c.text)) << c.pages;
}

} // namespace
} // namespace wk
