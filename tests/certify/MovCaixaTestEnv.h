#pragma once

#include "certify/LogGeral.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/CompanyTestEnv.h"

#include <QStringList>
#include <QVariantMap>

namespace wk {

// A company on either engine with the session logged in as the supervisor
// (cash box "CX1", warehouse "001", currency "E", cash amounts to 2 decimals
// rounded to the nearest), connPrincipal open, the general log's procedure
// registered and the payment methods "NU" Numerário (the starting row),
// "CH" Cheque, "MB" Multibanco and "RE" Reembolso (a refund method).
class MovCaixaTestEnv : public CompanyTestEnv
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
        LogGeral::RegistaProcedimentos();
        Session &s = Session::instance();
        s.strCodigoUtilizador = QStringLiteral("01");
        s.strCaixaUtilizador = QStringLiteral("CX1");
        s.strArmazemUtilizador = QStringLiteral("001");
        s.strCambioDefeito = QStringLiteral("E");
        s.strCambioEuro = QStringLiteral("E");
        s.lngCasasDecimais = 2;
        s.lngCaiDecMerGeral = s.lngCaiDecDescGeral = s.lngCaiDecIvaGeral = s.lngCaiDecTotalGeral = 2;
        s.lngCaiArreMerGeral = s.lngCaiArreDescGeral = s.lngCaiArreIvaGeral = s.lngCaiArreTotalGeral = 1;
        for (const auto &[codigo, descricao, reembolso] :
             {std::tuple{"CH", "Cheque", 0}, std::tuple{"MB", "Multibanco", 0}, std::tuple{"RE", "Reembolso", 1}})
            exec(QStringLiteral("INSERT INTO PagaComo (Codigo, Descricao, Reembolso) VALUES (?, ?, ?)"),
                 {QString::fromUtf8(codigo), QString::fromUtf8(descricao), reembolso});
    }
    void TearDown() override
    {
        if (Orbo::connPrincipal())
            Orbo::connPrincipal()->close();
        Orbo::connPrincipal().reset();
        CompanyTestEnv::TearDown();
    }

    Connection &principal() { return *Orbo::connPrincipal(); }

    void exec(const QString &sql, const QVariantList &params = {})
    {
        ASSERT_TRUE(principal().execute(sql, params))
            << sql.toStdString() << ": " << principal().lastError().description().toStdString();
    }

    qint64 contagem(const QString &tabela)
    {
        return principal().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toLongLong();
    }

    // Every row of a table in the order written, the named columns only, as
    // they read: texts whole, amounts as Money, dates as QDateTime.
    QList<QVariantMap> linhas(const QString &tabela, const QStringList &colunas)
    {
        QList<QVariantMap> resultado;
        Recordset rs;
        EXPECT_TRUE(rs.open(principal(), QStringLiteral("SELECT * FROM %1 ORDER BY NumRegisto").arg(tabela)));
        for (; rs.isOpen() && !rs.isEOF(); rs.moveNext()) {
            QVariantMap linha;
            for (const QString &coluna : colunas)
                linha.insert(coluna, rs.value(coluna));
            resultado << linha;
        }
        return resultado;
    }
};

} // namespace wk
