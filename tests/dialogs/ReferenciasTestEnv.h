#pragma once

// A company on each engine with the main connection open, the company's
// attribute names, one row in each reference table and the lines of two
// products:
//   season A "Inverno", sex M "Masculino", reference R1 "Camisa", model M1
//   "Clássico", colour 07 "Azul", size 40 "Médio", length L "Longo",
//   supplier F1 "Fornecedor Um";
//   product P1: lines with keys "" (first by the order), "A", "A" and "B"
//   (the reference columns are declared not null, so no line lacks a key);
//   the two "A" lines differ in colour, so the listed one shows which line
//   was taken; product "" has a line with key "X".
#include "common/Session.h"
#include "data/Orbo.h"
#include "dialogs/frmListReferencias.h"
#include "dialogs/frmPesqRefPro.h"
#include "dialogs/frmTabRef.h"
#include "platform/ScriptedDialogHost.h"
#include "platform/db/Connection.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QTest>

namespace wk {

class ReferenciasTestEnv : public CompanyTestEnv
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
        Session &s = Session::instance();
        s.strNomesAtributos = {QString(), "Estação", "Sexo", "Referência", "Modelo", "Cor", "Tamanho", "Comprimento"};
        s.intZerarFornece = 0;
        s.blnCriandoAcessos = false;

        for (const auto &[tabela, codigo, descricao] : QList<std::tuple<QString, QString, QString>>{
                 {"TabEstacao", "A", "Inverno"},
                 {"TabSexo", "M", "Masculino"},
                 {"Referencias", "R1", "Camisa"},
                 {"Modelos", "M1", "Clássico"},
                 {"Cores", "07", "Azul"},
                 {"Tamanhos", "40", "Médio"},
                 {"Comprimentos", "L", "Longo"},
                 {"Fornece", "F1", "Fornecedor Um"}})
            executa(QStringLiteral("INSERT INTO %1 (Codigo, Descricao) VALUES (?, ?)").arg(tabela),
                    {codigo, descricao});

        const QString linha = QStringLiteral(
            "INSERT INTO MovProduto (Codigo, Armazem, estacao, sexo, referencia, modelo, cor, tamanho, comprimento, "
            "fornece, chave) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        for (const QVariantList &row : QList<QVariantList>{
                 {"P1", "01", "A", "M", "R1", "M1", "07", "40", "L", "F1", "A"},
                 {"P1", "01", "A", "M", "R1", "M1", "08", "40", "L", "F1", "A"},
                 {"P1", "01", "B", "F", "R2", "", "09", "42", "C", "F2", "B"},
                 {"P1", "01", "Z", "Z", "Z", "Z", "Z", "Z", "Z", "Z", ""},
                 {"", "01", "X", "X", "X", "X", "X", "X", "X", "X", "X"}})
            executa(linha, row);
    }

    void TearDown() override
    {
        frmListReferencias::Unload();
        frmPesqRefPro::Unload();
        frmTabRef::Unload();
        QCoreApplication::processEvents();
        if (pronto()) {
            EXPECT_EQ(dialogs.pendingDialogs(), 0);
            EXPECT_EQ(dialogs.pendingMessages(), 0);
            EXPECT_TRUE(dialogs.failures().isEmpty()) << dialogs.failures().join(u'\n').toStdString();
        }
        Orbo::connPrincipal().reset();
        CompanyTestEnv::TearDown();
    }

    static bool pronto() { return !IsSkipped() && !HasFatalFailure(); }

    void executa(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(company().execute(sql, params))
            << sql.toStdString() << ": " << company().lastError().description().toStdString();
    }

    // Every row of the tables the dialogs read, to show that nothing changed.
    QStringList estado()
    {
        QStringList todas;
        for (const char *tabela : {"TabEstacao", "TabSexo", "Referencias", "Modelos", "Cores", "Tamanhos",
                                   "Comprimentos", "Fornece", "MovProduto"})
            todas << rows(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(tabela));
        return todas;
    }

    static void activa(QWidget &w)
    {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w, 2000));
        QCoreApplication::processEvents();
    }

    ScriptedDialogHost dialogs;
};

} // namespace wk
