#pragma once

#include "data/Orbo.h"
#include "platform/db/Connection.h"
#include "support/CompanyTestEnv.h"

#include <QVariant>

namespace wk {

// A company whose main connection (connPrincipal) is open, with no layout
// and no print history: each test writes the layouts it prints.
class DocumentoLayoutTestEnv : public CompanyTestEnv
{
protected:
    void SetUp() override
    {
        CompanyTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        openMainConnection();
        for (const char *tabela : {"PCampos", "PDocumentos", "MovHistPrintDoc"})
            ASSERT_TRUE(company().execute(QStringLiteral("DELETE FROM ") + QLatin1String(tabela)));
    }
    void TearDown() override
    {
        Orbo::connPrincipal().reset();
        CompanyTestEnv::TearDown();
    }

    // One row of PDocumentos; Null where a QVariant is left null.
    struct Layout
    {
        QString codigo;
        QString mainTable;
        QVariant ligacoes = {};
        QVariant agrupado = 0;
        QString mainTable2 = {};
        QVariant ligacoes2 = {};
        QVariant agrupado2 = 0;
        QString ordem2 = {};
        QString naoImpSemRegistos = QStringLiteral("0");
        QString activaContador = QStringLiteral("0");
        QString contador = {};
        int tPapelSt = 1;
        int oriPort = 1;
        int oriLand = 0;
        int tPapelDef = 0;
    };
    void layout(const Layout &l)
    {
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO PDocumentos (Codigo, Nome, MainTable, ligacoes, agrupado, MainTable2,"
                           " ligacoes2, agrupado2, Ordem2, NaoImpSemRegistos, ActivaContador, Contador, TPapelSt,"
                           " OriPort, OriLand, TPapelDef, linhainicial, alturalinhas, saltolinhas)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 100, 150, 5)"),
            {l.codigo, QStringLiteral("Documento ") + l.codigo, l.mainTable, l.ligacoes, l.agrupado, l.mainTable2,
             l.ligacoes2, l.agrupado2, l.ordem2, l.naoImpSemRegistos, l.activaContador, l.contador, l.tPapelSt,
             l.oriPort, l.oriLand, l.tPapelDef}))
            << company().lastError().description().toStdString();
    }

    // One item of PCampos (a field unless tipo says otherwise).
    struct Item
    {
        qint64 id;
        int posdoc;
        QString fieldid;
        int tipo = 1;
        QVariant enabled = 1;
        QVariant agrupa = 0;
        int y = 10;
        int x = 10;
    };
    void item(const QString &codigo, const Item &i)
    {
        ASSERT_TRUE(company().execute(
            QStringLiteral("INSERT INTO PCampos (ID, codigodoc, posdoc, tipo, enabled, fieldid, agrupa, x, y,"
                           " fname, fsize, comprimento) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'Arial', 10, 40)"),
            {i.id, codigo, i.posdoc, i.tipo, i.enabled, i.fieldid, i.agrupa, i.x, i.y}))
            << company().lastError().description().toStdString();
    }

    // A value of the first row a select gives on the company ("" when none).
    QString valor(const QString &select, const QVariantList &params = {})
    {
        const QVariant v = company().scalar(select, params);
        return v.isValid() ? v.toString() : QString();
    }
};

} // namespace wk
