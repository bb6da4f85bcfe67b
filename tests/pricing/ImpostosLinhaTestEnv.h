#pragma once

// A company on each engine with the main connection open and the session's
// user "05", and helpers that add the tax definitions of a product, clients
// and suppliers with their tax lists and rounding, and document lines.
#include "PricingTestEnv.h"

#include "pricing/Impostos.h"

#include <memory>
#include <ostream>

// Texts in failure messages as text.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace wk {

// One ProdutosImpostos row (amounts as text).
struct DefImposto
{
    const char *valorUnitario = "0";
    int incidIliquido = 0;
    int incidDesconto = 0;
    const char *factor1 = "0";
    const char *factor2 = "0";
    const char *factor3 = "0";
    int sujeitoIVA = 0;
    int precoZero = 0;
};

// One document line of MovProduto or HistoricoGuias (amounts as text).
struct LinhaDoc
{
    QString tipo = QStringLiteral("FC");
    QString numero = QStringLiteral("00000001");
    QString ano = QStringLiteral("2026");
    QString cliFor = QStringLiteral("C");
    QString terceiro = QStringLiteral("C001");
    QString codigo = QStringLiteral("P001");
    QString identifica = QStringLiteral("1");
    const char *quantidade = "1";
    const char *preco = "10";
    const char *valorIliq = "100";
    const char *totalDesconto = "10";
    const char *ivaTaxa = "23";
    QString ivaTabela = QStringLiteral("N");
};

class ImpostosLinhaTestEnv : public PricingTestEnv
{
protected:
    Impostos &impostos() { return Impostos::instance(); }

    void definicao(const QString &produto, const QString &codigo, const DefImposto &d)
    {
        executa(QStringLiteral("INSERT INTO ProdutosImpostos (Produto, Codigo, ValorUnitario, Incid_Iliquido, "
                               "Incid_Desconto, Factor1, Factor2, Factor3, ValorResulSujeitoIVA, CalculaPrecoZero) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {produto, codigo, mv(d.valorUnitario), d.incidIliquido, d.incidDesconto, mv(d.factor1), mv(d.factor2),
                 mv(d.factor3), d.sujeitoIVA, d.precoZero});
    }

    // A client ("Clientes") or supplier ("Fornece") with its tax list and
    // line-VAT rounding.
    void entidade(const QString &tabela, const QString &codigo, const QString &impostos, int decIvaLin = 2,
                  int arreIvaLin = 1)
    {
        executa(QStringLiteral("DELETE FROM %1 WHERE Codigo = ?").arg(tabela), {codigo});
        executa(QStringLiteral("INSERT INTO %1 (Codigo, Impostos, DecIvaLin, ArreIvaLin) VALUES (?, ?, ?, ?)")
                    .arg(tabela),
                {codigo, impostos, decIvaLin, arreIvaLin});
    }

    // Adds the line; its NumRegisto.
    long linha(const LinhaDoc &l, const QString &tabela = QStringLiteral("MovProduto"))
    {
        executa(QStringLiteral("INSERT INTO %1 (Tipo, Numero, Ano, CliFor, Terceiro, Codigo, Identifica, "
                               "QuantNormal, Preco, ValorIliq, TotalDesconto, IvaTaxa, IvaTabela) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(tabela),
                {l.tipo, l.numero, l.ano, l.cliFor, l.terceiro, l.codigo, l.identifica, mv(l.quantidade),
                 mv(l.preco), mv(l.valorIliq), mv(l.totalDesconto), mv(l.ivaTaxa), l.ivaTabela});
        return long(company().scalar(QStringLiteral("SELECT MAX(NumRegisto) FROM %1").arg(tabela)).toLongLong());
    }

    // CalculaImposto on the line's own document, entity and product.
    void calcula(const LinhaDoc &l, long numRegisto = 0, const QString &tabela = QStringLiteral("MovProduto"),
                 std::shared_ptr<Connection> *ligacao = nullptr)
    {
        EXPECT_EQ(impostos().CalculaImposto(l.cliFor, l.terceiro, l.codigo, tabela, numRegisto, l.identifica,
                                            l.tipo, l.numero, l.ano, ligacao),
                  Money());
    }

    // The computed values of the tax rows, in insertion order:
    // "code|base|tax|VAT|rate|VAT table|factor1|factor2|factor3|per unit|Processa|Act_UPC".
    QStringList valores()
    {
        return rows(QStringLiteral("SELECT CodigoImposto, Incidencia, Imposto, ValorIVA, TaxaIVA, TabIVA, Factor1, "
                                   "Factor2, Factor3, ValorUnitario, Processa, Act_UPC FROM ImpostosMovProduto "
                                   "ORDER BY NumRegisto"));
    }
};

} // namespace wk
