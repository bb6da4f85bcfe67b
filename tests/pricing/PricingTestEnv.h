#pragma once

// What every pricing test starts from: a company on each engine
// (CompanyTestEnv) with the session's main connection open and the session's
// user "05", the main connection closed again after the test; and helpers
// that write and count rows on the company and read amounts from text.
//
//   class MyFixture : public PricingTestEnv
//   {
//       void SetUp() override
//       {
//           PricingTestEnv::SetUp();
//           if (!pronto())
//               return;
//           executa("INSERT INTO ...", {...});
//       }
//   };
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

namespace wk {

class PricingTestEnv : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        if (!pronto())
            return;
        openMainConnection();
        if (!pronto())
            return;
        Session::instance().strCodigoUtilizador = QStringLiteral("05");
    }

    void TearDown() override
    {
        Orbo::connPrincipal().reset();
        CompanyTestEnv::TearDown();
    }

    // Whether the set-up so far leaves the test to run: not skipped (no
    // PostgreSQL cluster) and nothing fatal failed. A fixture's SetUp asks
    // it after its base's.
    static bool pronto() { return !IsSkipped() && !HasFatalFailure(); }

    // Runs a statement on the company; fails the test, with the statement and
    // the server's error, when it fails.
    void executa(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(company().execute(sql, params))
            << sql.toStdString() << ": " << company().lastError().description().toStdString();
    }

    // The number of rows of a table, or of a table and its condition
    // ("Tabela WHERE ..."); a read that fails fails the test.
    qlonglong contagem(const QString &tabela)
    {
        const QStringList n = rows(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
        EXPECT_EQ(n.size(), 1) << tabela.toStdString();
        return n.value(0).toLongLong();
    }

    // The number of rows of each table, to show that nothing was written.
    QStringList contagens(const QStringList &tabelas)
    {
        QStringList n;
        for (const QString &tabela : tabelas)
            n << QString::number(contagem(tabela));
        return n;
    }

    // Every row of each table in the order written, to show that nothing
    // changed.
    QStringList fotografia(const QStringList &tabelas)
    {
        QStringList linhas;
        for (const QString &tabela : tabelas)
            linhas += rows(QStringLiteral("SELECT * FROM %1 ORDER BY NumRegisto").arg(tabela));
        return linhas;
    }

    // An amount written as text ("12.5"); a text that is no amount fails the
    // test and gives 0.
    static Money m(const QString &texto)
    {
        const std::optional<Money> valor = Money::parse(texto);
        if (!valor)
            ADD_FAILURE() << "not an amount: \"" << texto.toStdString() << '"';
        return valor.value_or(Money());
    }
    // The same amount as a statement's value.
    static QVariant mv(const QString &texto) { return QVariant::fromValue(m(texto)); }
};

} // namespace wk
