// The provisions configuration's row: read from the oldest row, written into
// it or added when there is none, under the company's numbering lock so that
// two workstations saving the first configuration at once leave one row.
#include "provisions/GenerosConfigDados.h"

#include "platform/db/Connection.h"
#include "platform/db/ServerCatalog.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>

namespace wk {
namespace {

using Valores = GenerosConfigDados::Valores;

Money montante(const char *texto)
{
    return *Money::parse(QString::fromLatin1(texto));
}

class GenerosConfigDadosTest : public CompanyTestEnv
{
protected:
    void run(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(company().execute(sql, params)) << sql.toStdString() << company().lastError().description().toStdString();
    }
    QStringList linhas() { return rows(QStringLiteral("SELECT Margem, Papel FROM GenerosConfig ORDER BY NumRegisto")); }

    // Whether a session waits for a lock: PostgreSQL shows it in its lock
    // table (to a session outside the waiting transactions: a transaction
    // keeps its first view of it); SQLite waits inside the client, so a short
    // while is given.
    bool alguemEspera(Connection &observador)
    {
        if (!isPostgres()) {
            QTest::qWait(300);
            return true;
        }
        return observador
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_locks WHERE NOT granted"))
                   .toLongLong()
            > 0;
    }
};

TEST_P(GenerosConfigDadosTest, ReadsTheOldestRow)
{
    // A new company's row: no margin, the guide layout.
    EXPECT_EQ(GenerosConfigDados::Le(company()), (Valores{Money(), QStringLiteral("03")}));

    run(QStringLiteral("INSERT INTO GenerosConfig (Margem, Papel) VALUES (?, '07')"),
        {QVariant::fromValue(montante("12.5"))});
    run(QStringLiteral("UPDATE GenerosConfig SET Papel = '' WHERE Papel = '03'"));
    EXPECT_EQ(GenerosConfigDados::Le(company()), (Valores{Money(), QString()}));

    run(QStringLiteral("DELETE FROM GenerosConfig"));
    EXPECT_EQ(GenerosConfigDados::Le(company()), std::nullopt);
}

TEST_P(GenerosConfigDadosTest, ASaveWritesTheOldestRowOrAddsTheFirst)
{
    run(QStringLiteral("DELETE FROM GenerosConfig"));
    ErrorInfo erro;
    ASSERT_TRUE(GenerosConfigDados::Grava(company(), {montante("1250.5"), QStringLiteral("03")}, &erro))
        << erro.description().toStdString();
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("1250.5|03")});

    // Saved again: the same row, an empty layout stored as an empty text.
    ASSERT_TRUE(GenerosConfigDados::Grava(company(), {montante("25"), QString()}, &erro))
        << erro.description().toStdString();
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("25|")});

    // A further row some other program added is left alone.
    run(QStringLiteral("INSERT INTO GenerosConfig (Margem, Papel) VALUES (?, '07')"),
        {QVariant::fromValue(montante("9"))});
    ASSERT_TRUE(GenerosConfigDados::Grava(company(), {montante("10.25"), QStringLiteral("03")}, &erro));
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("10.25|03"), QStringLiteral("9|07")}));
    EXPECT_FALSE(company().inTransaction());
}

TEST_P(GenerosConfigDadosTest, TwoFirstSavesAtOnceLeaveOneRow)
{
    run(QStringLiteral("DELETE FROM GenerosConfig"));
    const QString servidor = server(), base = ServerCatalog::companyDatabaseName(code()), login = adminLogin(),
                  senha = adminPassword();
    Connection observador;
    ASSERT_TRUE(observador.open(servidor, base, login, senha, QStringLiteral("SQL")))
        << observador.lastError().description().toStdString();
    // The first workstation has saved inside its transaction, not yet
    // committed; the second saves meanwhile.
    ASSERT_TRUE(company().beginTrans());
    ErrorInfo erro;
    ASSERT_TRUE(GenerosConfigDados::Grava(company(), {montante("10"), QStringLiteral("03")}, &erro))
        << erro.description().toStdString();

    QSemaphore aComecar;
    std::atomic<bool> acabou{false};
    std::atomic<bool> gravou{false};
    QString causa;
    std::unique_ptr<QThread> segundo(QThread::create([&] {
        Connection c;
        if (!c.open(servidor, base, login, senha, QStringLiteral("SQL"))) {
            causa = c.lastError().description();
            aComecar.release();
            acabou = true;
            return;
        }
        aComecar.release();
        ErrorInfo falha;
        gravou = GenerosConfigDados::Grava(c, {montante("25"), QStringLiteral("07")}, &falha);
        causa = falha.description();
        acabou = true;
    }));
    segundo->start();
    aComecar.acquire();
    const bool espera = QTest::qWaitFor([&] { return alguemEspera(observador); }, 10000);
    EXPECT_TRUE(espera);
    EXPECT_FALSE(acabou) << "the second save waits for the first's lock";
    ASSERT_TRUE(company().commitTrans());
    ASSERT_TRUE(segundo->wait(30000));

    EXPECT_TRUE(gravou) << causa.toStdString();
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("25|07")});
}

TEST_P(GenerosConfigDadosTest, AFailedSaveGivesTheCauseAndHoldsNoLock)
{
    run(QStringLiteral("DROP TABLE GenerosConfig"));
    ErrorInfo erro;
    EXPECT_FALSE(GenerosConfigDados::Grava(company(), {montante("10"), QStringLiteral("03")}, &erro));
    EXPECT_TRUE(erro.isError());
    EXPECT_FALSE(erro.description().trimmed().isEmpty());
    EXPECT_FALSE(company().inTransaction());
    EXPECT_EQ(GenerosConfigDados::Le(company()), std::nullopt);
}

WK_DB_ENGINES(GenerosConfigDadosTest);

} // namespace
} // namespace wk
