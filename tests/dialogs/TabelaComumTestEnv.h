#pragma once

#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/CompanyTestEnv.h"

#include <QCoreApplication>
#include <QStringList>

namespace wk {

// A company made from the program's declarations, with the session's main
// connection open on it as user "01": what the generic table editor needs.
class TabelaComumTestEnv : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        openMainConnection();
        Session::instance().strCodigoUtilizador = QStringLiteral("01");
        Session::instance().strSimboloPesquisa = QStringLiteral("%");
    }

    void TearDown() override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (Orbo::connPrincipal())
            Orbo::connPrincipal()->close();
        CompanyTestEnv::TearDown();
    }

    void insere(const QString &tabela, const QString &codigo, const QString &descricao = QStringLiteral("x"))
    {
        ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)").arg(tabela),
                                      {codigo, descricao}));
    }

    // An entity row (Clientes, Fornece, Produtos) whose column holds `valor`.
    void insereEntidade(const QString &entidade, const QString &codigo, const QString &coluna, const QString &valor)
    {
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO %1 (Codigo, Descricao, %2) VALUES (?, ?, ?)").arg(entidade, coluna),
            {codigo, QStringLiteral("Entidade"), valor}));
    }

    // The codes of a table, in code order.
    QStringList codigos(const QString &tabela)
    {
        QStringList lista;
        Recordset rs;
        EXPECT_TRUE(rs.open(company(), QStringLiteral("SELECT Codigo FROM %1 ORDER BY Codigo").arg(tabela)));
        while (rs.isOpen() && !rs.isEOF()) {
            lista << rs.text(QStringLiteral("Codigo"));
            rs.moveNext();
        }
        return lista;
    }

    long long numRegisto(const QString &tabela, const QString &codigo)
    {
        return company()
            .scalar(QStringLiteral("SELECT NumRegisto FROM %1 WHERE Codigo = ?").arg(tabela), {codigo})
            .toLongLong();
    }
};

} // namespace wk
