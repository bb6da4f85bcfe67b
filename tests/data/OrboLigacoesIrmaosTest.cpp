// Connections to the used-vehicles (WBrenta) and vehicles (WSolvik)
// products' databases, opened from the company's ParamGeral, on both engines.
#include "common/EDiv.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "support/BaseProdutoTeste.h"
#include "support/DbTestEnv.h"
#include "ReportRecorder.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <functional>

namespace wk {
namespace {

using Opener = std::function<bool(std::shared_ptr<Connection> &, bool, int)>;

// Both openers share one set of rules, so each test loops over these entries instead of repeating
// itself per product. An entry supplies the column prefix, the call to make and the database
// expected when the configuration is asked for.
struct Produto
{
    const char *nome; // the columns' prefix and the messages' word
    // The connection goes by reference because an opener may leave the caller's pointer alone,
    // point it at another connection or empty it, and the tests tell these outcomes apart.
    Opener abre;
    QString baseConfig;
};

// SetUp and both tests walk this array, so a further entry gets its columns and its checks without
// other changes. The name must be the prefix the opener reads: "WBrenta" gives WBrenta_Server,
// WBrenta_Empresa, WBrenta_Login and WBrenta_Password.
const Produto kProdutos[] = {
    {"WBrenta", [](std::shared_ptr<Connection> &c, bool config, int t) { return Orbo::Abre_Connexao_WBrenta(c, config, t); },
     QStringLiteral("BrentaConfig")},
    {"WSolvik", [](std::shared_ptr<Connection> &c, bool config, int t) { return Orbo::Abre_Connexao_WSolvik(c, config, t); },
     QStringLiteral("SolvikConfig")},
};

class OrboLigacoesIrmaos : public DbTestEnv
{
protected:
    void SetUp() override
    {
        DbTestEnv::SetUp();
        Session::reset();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be looked for here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        auto conn = std::make_shared<Connection>();
        ASSERT_TRUE(openConnection(*conn));
        Session::instance().connPrincipal = conn;
        // The columns the openers read, Null allowed so that a link left
        // unfinished can be written.
        TableSpec paramGeral{"ParamGeral", {column("NumRegisto", ColumnType::Identity)}, {}};
        for (const Produto &p : kProdutos)
            for (const char *suffix : {"_Server", "_Empresa", "_Login", "_Password"})
                paramGeral.columns << column(QLatin1String(p.nome) + QLatin1String(suffix), ColumnType::Text, 0, true);
        createTables({paramGeral});
    }
    void TearDown() override
    {
        // Emptied before the base TearDown so that the helper databases are destroyed while the
        // environment is still up; left to the member's own destruction, they would go after it.
        bases.clear();
        Session::reset();
        DbTestEnv::TearDown();
    }

    // Creates a database whose single Marca row holds its own name, which reached() reads back to
    // tell where a connection landed. A failed ASSERT leaves only this helper, so callers check
    // HasFatalFailure() afterwards.
    void makeDatabase(const QString &name)
    {
        auto base = std::make_unique<BaseProdutoTeste>(server(), adminLogin(), adminPassword(), isPostgres());
        ASSERT_TRUE(base->cria(name, {TableSpec{"Marca", {column("Nome", ColumnType::Text)}, {}}}));
        ASSERT_TRUE(base->db().execute(QStringLiteral("INSERT INTO Marca (Nome) VALUES (?)"), {name}));
        base->fecha();
        bases.push_back(std::move(base));
    }
    static QString reached(Connection &conn) { return conn.scalar(QStringLiteral("SELECT Nome FROM Marca")).toString(); }

    // One ParamGeral row with the product's four values (an invalid
    // QVariant writes Null); the password is scrambled as the product
    // writes it.
    void link(const Produto &p, const QVariant &serverText, const QVariant &company, const QVariant &login,
              const QString &password)
    {
        // Clearing first keeps the table at one row however often link() runs. The other product's
        // four columns are not in the INSERT and stay Null.
        ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM ParamGeral")));
        const QString prefix = QLatin1String(p.nome);
        // Only an invalid QVariant turns into a Null of string type. A text such as "   " goes
        // through unchanged, which keeps the blank and the Null server as separate cases.
        const auto value = [](const QVariant &v) { return v.isValid() ? v : QVariant(QMetaType::fromType<QString>()); };
        ASSERT_TRUE(db().execute(QStringLiteral("INSERT INTO ParamGeral (%1_Server, %1_Empresa, %1_Login, %1_Password) "
                                                "VALUES (?, ?, ?, ?)")
                                     .arg(prefix),
                                 {value(serverText), value(company), value(login), EDiv::instance().Encrypt(password)}));
    }

    ReportRecorder box;
    std::vector<std::unique_ptr<BaseProdutoTeste>> bases;
};

TEST_P(OrboLigacoesIrmaos, OpensTheNamedDatabaseOrItsConfiguration)
{
    for (const Produto &p : kProdutos) {
        SCOPED_TRACE(p.nome);
        // A number below 1000000000 takes at most six digits in base 36, so the name is "wk" plus
        // up to six characters. The configuration's name, by contrast, is fixed.
        const QString company = QStringLiteral("wk%1").arg(QRandomGenerator::global()->generate64() % 1000000000ULL, 0, 36);
        makeDatabase(company);
        makeDatabase(p.baseConfig);
        ASSERT_FALSE(HasFatalFailure());
        link(p, server(), company, adminLogin(), adminPassword());
        ScriptedDialogHost dialogs;
        // The same ParamGeral row serves both rounds, so the flag alone decides between the
        // company's database and baseConfig.
        for (const bool config : {false, true}) {
            SCOPED_TRACE(config ? "configuration" : "company");
            // An open connection is closed before anything else.
            auto conn = std::make_shared<Connection>();
            ASSERT_TRUE(openConnection(*conn));
            // A second owner keeps the old connection alive, so its state can still be read after
            // the opener has changed conn.
            const std::shared_ptr<Connection> given = conn;
            ASSERT_TRUE(p.abre(conn, config, 30));
            EXPECT_FALSE(given->isOpen());
            ASSERT_TRUE(conn && conn->isOpen());
            EXPECT_EQ(reached(*conn), config ? p.baseConfig : company);
            // The 30 passed to the opener must not end up as the command timeout of the connection
            // handed back.
            EXPECT_EQ(conn->commandTimeout(), 0);
        }
        EXPECT_TRUE(dialogs.shown().isEmpty());
        EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        EXPECT_TRUE(box.reports().isEmpty());
        bases.clear();
    }
}

TEST_P(OrboLigacoesIrmaos, GapsFailuresAndWhatTheUserIsTold)
{
    for (const Produto &p : kProdutos) {
        const QString nome = QLatin1String(p.nome);
        // Completes the three messages about a missing value, for example "Não tem definido o
        // Servidor do WBrenta [Parâmetros Gerais]".
        const QString onde = QStringLiteral(" do ") + nome + QStringLiteral(" [Parâmetros Gerais]");
        struct Row
        {
            const char *name;
            bool hasRow;
            QVariant server, company, login;
            bool config;
            QString message;
            bool report;
        };
        // Rows with a gap expect no report, since the opener must stop before trying to connect.
        // Server is the one value where blank and Null differ: blank is silent, Null brings the
        // message.
        const Row rows[] = {
            {"no row", false, {}, {}, {}, false, QStringLiteral("Não Criou os Parâmetros Gerais"), false},
            {"blank server: not linked, no word", true, QStringLiteral("   "), QStringLiteral("x"), adminLogin(), false,
             {}, false},
            {"server holding Null", true, {}, QStringLiteral("x"), adminLogin(), false,
             QStringLiteral("Não tem definido o Servidor") + onde, false},
            {"blank company, even for the configuration", true, server(), QStringLiteral(" "), adminLogin(), true,
             QStringLiteral("Não tem definida a Empresa") + onde, false},
            {"Null login", true, server(), QStringLiteral("x"), {}, false,
             QStringLiteral("Não tem definido o Utilizador") + onde, false},
            {"a database that is not there", true, server(), QStringLiteral("wknenhuma"), adminLogin(), false, {},
             true},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(p.nome);
            SCOPED_TRACE(row.name);
            if (row.hasRow)
                link(p, row.server, row.company, row.login, adminPassword());
            else
                ASSERT_TRUE(db().execute(QStringLiteral("DELETE FROM ParamGeral")));
            box.clear();
            ScriptedDialogHost dialogs;
            if (!row.message.isEmpty())
                dialogs.expectMessage(row.message, MessageAnswer::Ok);
            auto conn = std::make_shared<Connection>();
            ASSERT_TRUE(openConnection(*conn));
            const std::shared_ptr<Connection> given = conn;
            EXPECT_FALSE(p.abre(conn, row.config, 5));
            EXPECT_FALSE(given->isOpen()) << "an open connection is closed first";
            EXPECT_FALSE(conn && conn->isOpen());
            if (!row.report) {
                EXPECT_EQ(conn, given) << "incomplete settings leave the caller's connection";
            }
            ASSERT_EQ(dialogs.shown().size(), row.message.isEmpty() ? 0 : 1);
            if (!row.message.isEmpty()) {
                EXPECT_EQ(dialogs.shown().first().icon, MessageIcon::Critical);
            }
            EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
            ASSERT_EQ(box.reports().size(), row.report ? 1 : 0);
            for (const ReportRecorder::Report &r : box.reports()) {
                EXPECT_EQ(r.caption, QStringLiteral("Ligação à Base de Dados (") + server() + u')');
                EXPECT_FALSE(r.description.contains(adminPassword()));
            }
        }
    }

    // Nothing to open into, or settings that cannot be read: false, the
    // variable emptied, no word.
    box.clear();
    ScriptedDialogHost dialogs;
    for (const Produto &p : kProdutos) {
        std::shared_ptr<Connection> none;
        EXPECT_FALSE(p.abre(none, false, 5));
    }
    // Dropped only now, because every case above still writes to or reads from this table.
    ASSERT_TRUE(db().execute(QStringLiteral("DROP TABLE ParamGeral")));
    for (const Produto &p : kProdutos) {
        SCOPED_TRACE(p.nome);
        auto conn = std::make_shared<Connection>();
        EXPECT_FALSE(p.abre(conn, false, 5));
        // Unreadable settings empty the pointer, whereas incomplete ones, in the rows above, leave
        // it as it was.
        EXPECT_FALSE(conn);
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    EXPECT_TRUE(box.reports().isEmpty());
}

WK_DB_ENGINES(OrboLigacoesIrmaos);

} // namespace
} // namespace wk
