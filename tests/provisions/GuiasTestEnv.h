#pragma once

#include "common/Clock.h"
#include "common/Session.h"
#include "data/Orbo.h"
#include "platform/Money.h"
#include "platform/db/Connection.h"
#include "provisions/GuiaGeneros.h"
#include "provisions/MovProGeneros.h"
#include "support/SessionTestEnv.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QEvent>

#include <gtest/gtest.h>

#include <ostream>

// Texts in the tests' failure messages.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

namespace wk {

// A company on both engines ready for provisions guides: connPrincipal open
// as user "01", two decimals of amounts and prices, three of quantities,
// the clock on 15-03-2024 10:00; the provisions clients 0000000001 "Navio
// Alfa" and 0000000002 "Navio Beta"; the units "KG" and "LT"; the sale VAT
// codes "01" (23 %, the new company's own) and "13" (13 %) and the purchase
// code "06" (6 %); the products "ARROZ" (rice, 1.01 a kilo, VAT 01),
// "AZEITE" (olive oil, 1.99 a litre, VAT 01) and "VINHO" (whose sale VAT
// code is the purchase one, 06).
class GuiasTestEnv : public SessionTestEnv
{
protected:
    void SetUp() override
    {
        SessionTestEnv::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
        Session &s = Session::instance();
        s.strSimboloPesquisa = QStringLiteral("%");
        s.lngCasasDecimais = 2;
        s.lngCasasDecimaisPreco = 2;
        s.lngCasasDecimaisQuant = 3;
        exec(QStringLiteral("INSERT INTO GenerosClientes (Codigo, Descricao) VALUES ('0000000001', 'Navio Alfa'), "
                            "('0000000002', 'Navio Beta')"));
        exec(QStringLiteral("INSERT INTO TabUnidades (Codigo, Descricao) VALUES ('KG', 'Quilograma'), "
                            "('LT', 'Litro')"));
        exec(QStringLiteral("INSERT INTO TabIva (Codigo, Descricao, Taxa, CompraVenda) VALUES "
                            "('13', 'Taxa Intermédia', ?, 'V'), ('06', 'Compras Reduzida', ?, 'C')"),
             {QVariant::fromValue(Money(13)), QVariant::fromValue(Money(6))});
        produto(QStringLiteral("ARROZ"), QStringLiteral("Arroz Agulha"), QStringLiteral("Long grain rice"),
                QStringLiteral("KG"), "1.01", QStringLiteral("01"));
        produto(QStringLiteral("AZEITE"), QStringLiteral("Azeite Virgem"), QStringLiteral("Olive oil"),
                QStringLiteral("LT"), "1.99", QStringLiteral("01"));
        produto(QStringLiteral("VINHO"), QStringLiteral("Vinho Tinto"), QStringLiteral("Red wine"),
                QStringLiteral("LT"), "3.5", QStringLiteral("06"));
    }

    void TearDown() override
    {
        Clock::clearFixed();
        SessionTestEnv::TearDown();
    }

    void exec(const QString &sql, const QVariantList &valores = {})
    {
        ASSERT_TRUE(company().execute(sql, valores)) << company().lastError().description().toStdString();
    }

    void produto(const QString &codigo, const QString &descricao, const QString &ingles, const QString &unidade,
                 const char *preco, const QString &iva)
    {
        exec(QStringLiteral("INSERT INTO Produtos (Codigo, Descricao, DescricaoNavlor, UnidadeVenda, UltprecoCompra, "
                            "IvaTabVenda) VALUES (?, ?, ?, ?, ?, ?)"),
             {codigo, descricao, ingles, unidade, QVariant::fromValue(montante(preco)), iva});
    }

    static Money montante(const char *texto) { return Money::parse(QString::fromLatin1(texto)).value(); }

    static GuiaGeneros guia(const QString &numero, const QString &cliente = QStringLiteral("0000000001"),
                            QDate data = QDate(2024, 3, 14))
    {
        return {numero, cliente, data};
    }

    // A line of a product as the line form hands it over: no margin, the
    // purchase price as the sale price.
    static MovProGeneros::Linha linha(const QString &produto, const char *quantidade, const char *preco,
                                      const QString &iva = QStringLiteral("01"))
    {
        MovProGeneros::Linha l;
        l.Produto = produto;
        l.Descricao = produto + QStringLiteral(" (descrição)");
        l.DescricaoIngles = produto + QStringLiteral(" (English)");
        l.Unidade = QStringLiteral("KG");
        l.Quantidade = montante(quantidade);
        l.PrecoCompra = montante(preco);
        l.PrecoVenda = montante(preco);
        l.IVATabela = iva;
        return l;
    }

    // A guide's header as stored: number, client, date, the four totals,
    // the user.
    QStringList cabecalhos()
    {
        return rows(QStringLiteral("SELECT Numero, Cliente, Data, Iliquido, Desconto, IVA, TotalDoc, Utilizador "
                                   "FROM MovGeneros ORDER BY Numero"));
    }

    int conta(const QString &tabela)
    {
        return company().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + tabela).toInt();
    }
};

} // namespace wk
