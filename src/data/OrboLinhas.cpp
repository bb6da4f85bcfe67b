// Orbo: line values, cascaded discounts, the prompt-payment discount and the
// client's surcharge.
#include "data/Orbo.h"

#include "common/CurrencyRounding.h"
#include "common/Session.h"
#include "data/Percentagem.h"
#include "platform/MoneyOverflow.h"
#include "platform/db/Connection.h"

namespace wk {

// Turns quantity, price, discounts and tax into the total of a document line, and works out
// discount percentages and surcharged prices. Linha_Calcular_cur drives the line path: it rounds
// the goods value, passes it to Desconto_Calcular_cur, subtracts the discount and adds the tax.
// Desconto_Calcular_cur rounds that goods value again through its reference parameter, so the
// caller has to subtract from the changed value. The other methods stand alone; two of them read
// the database. Session supplies the decimal places for amounts and prices.
Money OrboRegras::Desconto_Calcular_cur(Money &curValorIncid, Money curDescontoPer1, Money curDescontoPer2,
                                        Money curDescontoPer3, long lngArrCasaDec)
{
    curValorIncid = CurrencyRounding::round(curValorIncid, Session::instance().lngCasasDecimais, 1);
    // Each step on its own: one out of range counts as 0.
    const auto passo = [](auto &&calculo) {
        try {
            return calculo();
        } catch (const MoneyOverflow &) {
            return Money();
        }
    };
    const Money base = curValorIncid;
    const Money d1 = passo([&] { return Percentagem::de(base, curDescontoPer1); });
    // Each discount is taken from what the earlier ones left. With 10 and 10 on 100, d1 is 10 and
    // d2 is worked out on 90, so together they make 19 and not 20. A step that overflowed is zero
    // and leaves the next base unreduced.
    const Money d2 = passo([&] { return Percentagem::de(base - d1, curDescontoPer2); });
    const Money d3 = passo([&] { return Percentagem::de(base - (d1 + d2), curDescontoPer3); });
    return passo([&] { return CurrencyRounding::round(d1 + d2 + d3, lngArrCasaDec, 1); });
}

Money OrboRegras::Linha_Calcular_cur(const QString &strCliFor, const QString &strEntidade, Money curQuantidade,
                                     Money curPreco, Money curDescontoPer1, Money curDescontoPer2,
                                     Money curDescontoPer3,
                                     const QString &strTabIva)
{
    Money mercadoria = Arredonda_Valores_cur(strCliFor, strEntidade, curQuantidade * curPreco, 4);
    Money desconto = Desconto_Calcular_cur(mercadoria, curDescontoPer1, curDescontoPer2, curDescontoPer3, 4);
    desconto = Arredonda_Valores_cur(strCliFor, strEntidade, desconto, 5);
    // Without VAT when the table's amounts include it.
    Money base = mercadoria - desconto;
    // base is not const because the tax call may take the tax out of it, so the addition below has
    // to stay in a later statement.
    const Money iva = Arredonda_Valores_cur(strCliFor, strEntidade, IVA_Calcular_IVA_cur(strTabIva, base), 6);
    return CurrencyRounding::round(base + iva, Session::instance().lngCasasDecimais, 1);
}

// Expresses a discount per unit as a percentage of the gross value. A gap between the line total
// and the gross is added in: 2 off each of 10 units at 50 with a total of 490 gives 20 + (490 -
// 500) = 10, which is 2 percent of 500.
Money OrboRegras::DescontoVALOR_to_PERC(Money curValorDescontoUnitario, Money curQuantidade, Money curPrecoComIva,
                                        Money curTotalLinha)
{
    const Money bruto = curPrecoComIva * curQuantidade;
    const Money desconto = curValorDescontoUnitario * curQuantidade + (curTotalLinha - bruto);
    if (bruto.isZero())
        return Money();
    return (desconto * 100) / bruto;
}

// Gives 0 unless the incidence is positive, a connection is open or can be opened, and the
// movement type is marked D+ for a client or C+ for a supplier. ConnLanca is a reference, so a
// connection opened here stays with the caller.
double OrboRegras::DescontoPP_Percentagem_cur(const QString &strCliFor, const QString &strCodigoEntidade,
                                              Money curIncidencia, const QString &strTipoMov,
                                              std::shared_ptr<Connection> &ConnLanca)
{
    if (curIncidencia <= Money())
        return 0;
    if ((!ConnLanca || !ConnLanca->isOpen()) && !Orbo::Abre_Connexao_Local(ConnLanca, 120, 60, false, false))
        return 0;

    QString tabela;
    if (strCliFor.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0) {
        if (Orbo::SelectCampo_str(QStringLiteral("TabTipoMov"), QStringLiteral("AfectaCli"), QStringLiteral("Codigo"),
                                  strTipoMov, {}, ConnLanca)
            != QStringLiteral("D+"))
            return 0;
        tabela = QStringLiteral("Clientes");
    } else if (strCliFor.compare(QStringLiteral("F"), Qt::CaseInsensitive) == 0) {
        if (Orbo::SelectCampo_str(QStringLiteral("TabTipoMov"), QStringLiteral("AfectaFor"), QStringLiteral("Codigo"),
                                  strTipoMov, {}, ConnLanca)
            != QStringLiteral("C+"))
            return 0;
        tabela = QStringLiteral("Fornece");
    } else {
        return 0;
    }
    return Orbo::TextoParaNumero(Orbo::SelectCampo_str(tabela, QStringLiteral("DescontoPP"), QStringLiteral("Codigo"),
                                                       strCodigoEntidade, {}, ConnLanca),
                                 QStringLiteral(","), QStringLiteral("."));
}

Money OrboRegras::TaxaAgravamento_cur(const QString &strCliente, Money curPreco)
{
    const QVariant lida =
        Orbo::Select_Retorna_Campo_var(QStringLiteral("SELECT TaxaAgravamento FROM Clientes WHERE Codigo = ?"),
                                       QStringLiteral("TaxaAgravamento"), Orbo::connPrincipal().get(),
                                       true, {strCliente});
    // A result that is not of type Money counts as no surcharge; the price is then just rounded,
    // to the price decimals and not the amount decimals.
    const Money percentagem = lida.metaType() == QMetaType::fromType<Money>() ? lida.value<Money>() : Money();
    Money preco = curPreco;
    if (!percentagem.isZero())
        preco = Percentagem::comTaxa(preco, percentagem);
    return CurrencyRounding::round(preco, Session::instance().lngCasasDecimaisPreco, 1);
}

} // namespace wk
