#pragma once

#include "EditorTestEnv.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <tuple>

namespace wk {

// The code-table editors' company (EditorTestEnv) with three print layouts
// in place of its starting ones: "01" and "02" of the ship ledger, "03" of
// another table.
class NavlorTiposTestEnv : public EditorTestEnv
{
protected:
    void SetUp() override
    {
        EditorTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // No layouts and no movement types but the tests' own.
        for (const char *sql : {"DELETE FROM PCampos", "DELETE FROM PDocumentos", "DELETE FROM NavlorTipos"})
            ASSERT_TRUE(company().execute(QString::fromLatin1(sql))) << company().lastError().description().toStdString();
        for (const auto &[codigo, nome, tabela] :
             {std::tuple{"01", "Nota de Despesa", "NavlorMovNavios"}, std::tuple{"02", "Recibo Navio", "NavlorMovNavios"},
              std::tuple{"03", "Guia de Géneros", "MovProGeneros"}}) {
            ASSERT_TRUE(company().execute(QStringLiteral("INSERT INTO PDocumentos (Codigo, Nome, MainTable) VALUES (?, ?, ?)"),
                                          {QString::fromUtf8(codigo), QString::fromUtf8(nome), QString::fromUtf8(tabela)}))
                << company().lastError().description().toStdString();
        }
    }

    // A stored type; its notes are "Notas de <code>".
    void insereTipo(const QString &codigo, const QString &descricao, const QString &afecta,
                    const QString &afectaCaixa, const QString &ultNumero, const QString &papel,
                    const QVariant &controloHash)
    {
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO NavlorTipos (Codigo, Descricao, Afecta, AfectaCaixa, UltNumero, Papel, Observa, "
                           "ControloHash) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {codigo, descricao, afecta, afectaCaixa, ultNumero, papel, QStringLiteral("Notas de ") + codigo,
             controloHash}))
            << company().lastError().description().toStdString();
    }

    long long numRegisto(const QString &codigo)
    {
        return company().scalar(QStringLiteral("SELECT NumRegisto FROM NavlorTipos WHERE Codigo = ?"), {codigo})
            .toLongLong();
    }

    // The columns the editor writes of the code's row, Null as "<null>":
    // Codigo, Descricao, Afecta, AfectaCaixa, UltNumero, Papel, Observa,
    // Utilizador, ControloHash. Empty when there is no such row.
    QStringList tipo(const QString &codigo)
    {
        Recordset rs;
        EXPECT_TRUE(rs.open(company(), QStringLiteral("SELECT * FROM NavlorTipos WHERE Codigo = ?"), {codigo}));
        if (!rs.isOpen() || rs.isEOF())
            return {};
        QStringList valores;
        for (const char *coluna : {"Codigo", "Descricao", "Afecta", "AfectaCaixa", "UltNumero", "Papel", "Observa",
                                   "Utilizador", "ControloHash"}) {
            const QString nome = QString::fromLatin1(coluna);
            valores << (rs.isNull(nome) ? QStringLiteral("<null>") : rs.text(nome));
        }
        return valores;
    }

    // The general log's entries as "Modulo|Accao|Produto|Observa|Descricao".
    QStringList log()
    {
        QStringList linhas;
        for (const Entrada &e : registosLog())
            linhas << QStringList{e.modulo, e.accao, e.produto, e.observa, e.descricao}.join(u'|');
        return linhas;
    }
};

} // namespace wk
