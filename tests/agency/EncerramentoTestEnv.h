#pragma once

#include "agency/EncerramentoDocumento.h"
#include "certify/LogGeral.h"
#include "common/Clock.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "support/ChaveTeste.h"
#include "support/SessionTestEnv.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace wk {

// A company on both engines ready to close agency documents: the session
// logged in as user "01" (cash box "CX1", warehouse "001", currency "E", two
// decimals), connPrincipal open, the general log's procedure registered and
// the test signing key installed; the shipowner "0000000001" (taxpayer
// number, payment method "NU", 30 days), the ship "00024" and an open
// document of the type "FA" with two lines of revenue 1000 and 500.5.
// The starting types stay: "DA" for the ship ledger, "FA" for the customer
// document, both numbered from "00000000".
class EncerramentoTestEnv : public SessionTestEnv
{
protected:
    static constexpr const char *kCliente = "0000000001";
    static constexpr const char *kNavio = "00024";

    void SetUp() override
    {
        SessionTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        LogGeral::RegistaProcedimentos();
        m_chaves = std::make_unique<QTemporaryDir>();
        test::ChaveTeste::instala(m_chaves->path());
        Clock::setFixed(QDateTime(QDate(2024, 1, 15), QTime(10, 0)));
        Session &s = Session::instance();
        s.strCaixaUtilizador = QStringLiteral("CX1");
        s.strArmazemUtilizador = QStringLiteral("001");
        s.strCambioDefeito = QStringLiteral("E");
        s.strCambioEuro = QStringLiteral("E");
        s.strAnoCalculo = QStringLiteral("2020");
        s.lngCasasDecimais = 2;
        s.lngCaiDecMerGeral = s.lngCaiDecDescGeral = s.lngCaiDecIvaGeral = s.lngCaiDecTotalGeral = 2;
        s.lngCaiArreMerGeral = s.lngCaiArreDescGeral = s.lngCaiArreIvaGeral = s.lngCaiArreTotalGeral = 1;
        s.blnEmTransaccao = false;
        exec(QStringLiteral("INSERT INTO Clientes (Codigo, Descricao, Contribuinte, Morada, Local, CodPost, Deferencia, "
                            "Pais, Vendedor, PagaComo, CondPag, Cobrador, DecValor, ArreValor, DecMerGeral, "
                            "ArreMerGeral) VALUES (?, 'Armador Atlântico, Lda', '501234567', 'Rua do Cais, 1', "
                            "'Lisboa', '1000-001', 'Exmos. Senhores', 'PT', '01', 'NU', 30, '02', 2, 1, 2, 1)"),
             {QString::fromLatin1(kCliente)});
        exec(QStringLiteral("INSERT INTO NavlorNavios (Codigo, Descricao) VALUES (?, 'Estrela do Mar')"),
             {QString::fromLatin1(kNavio)});
        documentoAberto({Money(1000), Money::fromRaw(5005000)});
    }

    void TearDown() override
    {
        Clock::clearFixed();
        Session::instance().blnEmTransaccao = false;
        SessionTestEnv::TearDown();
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

    // The open document of the shipowner and ship, type "FA", one line per
    // revenue.
    void documentoAberto(const QList<Money> &receitas)
    {
        exec(QStringLiteral("INSERT INTO NavlorMov (Cliente, Navio, Tipo, Numero, Ano, Data, Cambio, Adiantamento, "
                            "Utilizador) VALUES (?, ?, 'FA', '', '', '', 'E', ?, '01')"),
             {QString::fromLatin1(kCliente), QString::fromLatin1(kNavio), QVariant::fromValue(Money(200))});
        int codigo = 1;
        for (const Money &receita : receitas)
            exec(QStringLiteral("INSERT INTO NavlorMovItem (Codigo, Descricao, Despesa, Receita, Tipo, Numero, Ano, "
                                "Data, Cliente, Navio, Utilizador) VALUES (?, ?, 0, ?, 'FA', '', '', '', ?, ?, '01')"),
                 {QStringLiteral("%1").arg(codigo, 3, 10, QLatin1Char('0')),
                  QStringLiteral("Serviço %1").arg(codigo++), QVariant::fromValue(receita),
                  QString::fromLatin1(kCliente), QString::fromLatin1(kNavio)});
    }

    // What the dialog hands the closing for the document above, closed on
    // 15-01-2024 under the first numbers of both types.
    EncerramentoDocumento::Dados dados()
    {
        EncerramentoDocumento::Dados d;
        d.strData = QStringLiteral("15-01-2024");
        d.strTipoAgencia = QStringLiteral("DA");
        d.strNumeroAgencia = QStringLiteral("00000001");
        d.strTipoGestao = QStringLiteral("FA");
        d.strNumeroGestao = QStringLiteral("00000001");
        d.strCambio = QStringLiteral("E");
        d.curValorCambio = Money(1);
        d.curTotalGeral = Money::fromRaw(15005000);
        d.strBanco = QStringLiteral("Banco do Mar");
        d.strConta = QStringLiteral("123456789");
        d.strCliente = QString::fromLatin1(kCliente);
        d.strNavio = QString::fromLatin1(kNavio);
        const std::optional<EncerramentoDocumento::Terceiro> t = EncerramentoDocumento::LeTerceiro(d.strCliente);
        if (t)
            d.terceiro = *t;
        return d;
    }

    // Both types signed (ControloHash 1); the customer type's cash effect.
    void tiposAssinados(const QString &afectaCaixa = QStringLiteral("NA"))
    {
        exec(QStringLiteral("UPDATE NavlorTipos SET ControloHash = 1 WHERE Codigo = 'DA'"));
        exec(QStringLiteral("UPDATE TabTipoMov SET ControloHash = 1, AfectaCaixa = ? WHERE Codigo = 'FA'"),
             {afectaCaixa});
    }

    QString ultNumero(const QString &tabela, const QString &tipo)
    {
        return principal()
            .scalar(QStringLiteral("SELECT UltNumero FROM %1 WHERE Codigo = ?").arg(tabela), {tipo})
            .toString();
    }

private:
    std::unique_ptr<QTemporaryDir> m_chaves;
};

} // namespace wk
