#pragma once

// The one small company the exchange records are built from, on both
// engines: the company's exchange identity (TarvoComNet_Config: "EMP1", its
// head office "SEDE"), a client "CLI9" with the exchange code "abc", a
// supplier "FOR1" with "xyz" and a delegate "DEL1" with "dlg". Each group of
// records adds the rows of its own documents in its test's SetUp; records are
// compared line by line with a file of tests/exchange/references.
#include "data/Orbo.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

namespace wk {

class RegistoTesteBase : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        openMainConnection();
        const struct
        {
            const char *sql;
            QVariantList valores;
        } linhas[] = {
            {"DELETE FROM TarvoComNet_Config", {}},
            {"INSERT INTO TarvoComNet_Config (Codigo, CodigoSEDE) VALUES (?, ?)", {QStringLiteral("EMP1"), QStringLiteral("SEDE")}},
            {"INSERT INTO Clientes (Codigo, Descricao, Contribuinte, Morada, Local, ID_TarvoComNet) VALUES (?, ?, ?, ?, ?, ?)",
             {QStringLiteral("CLI9"), QStringLiteral("Armadores do Tejo, Lda"), QStringLiteral("501234567"),
              QStringLiteral("Rua do Cais, 4"), QStringLiteral("Lisboa"), QStringLiteral("abc")}},
            {"INSERT INTO Fornece (Codigo, Descricao, Contribuinte, Morada, Local, ID_TarvoComNet) VALUES (?, ?, ?, ?, ?, ?)",
             {QStringLiteral("FOR1"), QStringLiteral("Reboques do Sado, SA"), QStringLiteral("502345678"),
              QStringLiteral("Doca Seca"), QStringLiteral("Setúbal"), QStringLiteral("xyz")}},
            {"INSERT INTO Delegados (Codigo, Descricao, ID_TarvoComNet) VALUES (?, ?, ?)",
             {QStringLiteral("DEL1"), QStringLiteral("Delegado do Norte"), QStringLiteral("dlg")}},
        };
        for (const auto &linha : linhas)
            ASSERT_TRUE(company().execute(QString::fromLatin1(linha.sql), linha.valores))
                << linha.sql << ": " << company().lastError().description().toStdString();
    }
    void TearDown() override
    {
        Orbo::connPrincipal().reset();
        CompanyTestEnv::TearDown();
    }

    // Runs a statement with bound values on the company; fails the test when
    // it does not run.
    void executa(const QString &sql, const QVariantList &valores = {})
    {
        ASSERT_TRUE(company().execute(sql, valores))
            << sql.toStdString() << ": " << company().lastError().description().toStdString();
    }

    // The record's lines (split at CR LF, the last CR LF ending the last line).
    static QStringList linhas(const QString &registo)
    {
        QStringList partes = registo.split(QStringLiteral("\r\n"));
        if (!partes.isEmpty() && partes.last().isEmpty())
            partes.removeLast();
        return partes;
    }

    // Compares the record's lines with tests/exchange/references/<nome>
    // (UTF-8, one line a line). With WK_UPDATE_REFERENCES=1 in the
    // environment the file is written instead.
    static void comparaComReferencia(const QString &registo, const QString &nome)
    {
        const QStringList obtidas = linhas(registo);
        const QString caminho = QStringLiteral(WK_EXCHANGE_REFERENCES) + u'/' + nome;
        QFile ficheiro(caminho);
        if (qEnvironmentVariableIntValue("WK_UPDATE_REFERENCES") == 1) {
            ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ficheiro.write((obtidas.join(u'\n') + u'\n').toUtf8());
            return;
        }
        ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly)) << caminho.toStdString();
        QStringList esperadas = QString::fromUtf8(ficheiro.readAll()).split(u'\n');
        if (!esperadas.isEmpty() && esperadas.last().isEmpty())
            esperadas.removeLast();
        for (qsizetype i = 0; i < std::min(esperadas.size(), obtidas.size()); ++i)
            ASSERT_EQ(obtidas.at(i).toStdString(), esperadas.at(i).toStdString())
                << nome.toStdString() << " linha " << i + 1;
        EXPECT_EQ(obtidas.size(), esperadas.size()) << nome.toStdString();
    }
};

} // namespace wk
