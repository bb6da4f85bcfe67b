#pragma once

// A company on each engine with the session's main connection open and
//   clients C1 "Alfa", S1 "Beta" and C2 "Gama";
//   SubClientes row 18 (C1 → S2, a code with no client row), then row 17
//   (C1 → S1), then row 30 (C2 → S1).
#include "common/Session.h"
#include "dialogs/frmShowSubClientes.h"
#include "platform/db/Connection.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QVariantList>

namespace wk {

class SubClientesTestEnv : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        openMainConnection();
        if (HasFatalFailure())
            return;
        for (const QVariantList &row : QList<QVariantList>{{"C1", "Alfa"}, {"S1", "Beta"}, {"C2", "Gama"}})
            executa(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao) VALUES (?, ?)"), row);
        for (const QVariantList &row : QList<QVariantList>{{18, "C1", "S2"}, {17, "C1", "S1"}, {30, "C2", "S1"}})
            executa(QStringLiteral("INSERT INTO SubClientes (NumRegisto, Cliente, SubCliente) VALUES (?, ?, ?)"),
                    row);
    }

    void TearDown() override
    {
        frmShowSubClientes::Unload();
        CompanyTestEnv::TearDown();
    }

    void executa(const QString &sql, const QVariantList &params)
    {
        ASSERT_TRUE(company().execute(sql, params))
            << sql.toStdString() << ": " << company().lastError().description().toStdString();
    }

    // Every row of the two tables the picker reads, to show that nothing
    // changed.
    QStringList fotografia()
    {
        return rows(QStringLiteral("SELECT * FROM Clientes ORDER BY NumRegisto"))
               + rows(QStringLiteral("SELECT * FROM SubClientes ORDER BY NumRegisto"));
    }
};

} // namespace wk
