#pragma once

// A company on each engine with the session's main connection open and the
// rows that the product-line helper dialogs read:
//   other units CX "Caixa" and UN "Unidade" (OutUnidades); ZZ is none;
//   locations A01, B02, C03 and FIXA (Localizacao);
//   movement types ENT (E+), TRF (TR) and VD (S+);
//   P1's fixed location in warehouse 01 is FIXA;
//   lines of P1 in 01: units CX, UN, " " and "", locations A01, C03 and
//   B02 (C03 the oldest); P1 in 02: unit ZZ, location Z99;
//   P2 in 01: blank units (" " and "") only; P3 has no lines.
#include "common/Session.h"
#include "data/Orbo.h"
#include "dialogs/frmCubicagem.h"
#include "dialogs/frmLocalizacao.h"
#include "dialogs/frmOutUnid.h"
#include "platform/db/Connection.h"
#include "support/CompanyTestEnv.h"

#include <gtest/gtest.h>

#include <QVariant>

namespace wk {

class LinhaProdutoTestEnv : public CompanyTestEnv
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
        for (const QVariantList &row : QList<QVariantList>{{"CX", "Caixa"}, {"UN", "Unidade"}})
            executa("INSERT INTO OutUnidades (Codigo, Descricao) VALUES (?, ?)", row);
        for (const QVariantList &row : QList<QVariantList>{
                 {"A01", "Corredor A"}, {"B02", "Corredor B"}, {"C03", "Corredor C"}, {"FIXA", "Fixa"}})
            executa("INSERT INTO Localizacao (Codigo, Descricao) VALUES (?, ?)", row);
        for (const QVariantList &row : QList<QVariantList>{{"ENT", "E+"}, {"TRF", "TR"}, {"VD", "S+"}})
            executa("INSERT INTO TabTipoMov (Codigo, AfectaStk) VALUES (?, ?)", row);
        executa("INSERT INTO ProdutosLocalizacoes (Produto, Armazem, Localizacao) VALUES ('P1', '01', 'FIXA')");
        for (const QVariantList &row : QList<QVariantList>{{"P1", "01", "CX", "A01", "2026-03-01"},
                                                          {"P1", "01", "UN", "C03", "2026-01-01"},
                                                          {"P1", "01", " ", "B02", "2026-02-01"},
                                                          {"P1", "01", "", "A01", "2026-02-01"},
                                                          {"P1", "02", "ZZ", "Z99", "2026-04-01"},
                                                          {"P2", "01", " ", "A01", "2026-04-01"},
                                                          {"P2", "01", "", "A01", "2026-04-01"}})
            executa("INSERT INTO MovProduto (Codigo, Armazem, OutUni, Localizacao, Data) VALUES (?, ?, ?, ?, ?)",
                    row);
        Session &s = Session::instance();
        s.lngCasasDecimaisQuant = 3;
        s.lngCasasDecimaisQuantOutUni = 2;
        s.blnCriandoAcessos = false;
    }

    void TearDown() override
    {
        frmCubicagem::Unload();
        frmOutUnid::Unload();
        frmLocalizacao::Unload();
        Orbo::connPrincipal().reset();
        CompanyTestEnv::TearDown();
    }

    static bool pronto() { return !IsSkipped() && !HasFatalFailure(); }

    void executa(const char *sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(company().execute(QString::fromUtf8(sql), params))
            << sql << ": " << company().lastError().description().toStdString();
    }

    // The rows of the tables the dialogs read, to show that nothing changed.
    QStringList conteudo()
    {
        QStringList todas;
        for (const char *tabela : {"OutUnidades", "Localizacao", "TabTipoMov", "ProdutosLocalizacoes", "MovProduto"})
            todas << rows(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela)));
        return todas;
    }
};

} // namespace wk
