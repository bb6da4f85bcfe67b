// Sale prices with the product's extra taxes: the price of one of the seven
// price lists with its taxes, the label price, the taxes alone and the codes
// of the product's taxes. Every read is on connPrincipal with the product
// code bound; a failing read raises DatabaseError to the caller.
#include "pricing/Impostos.h"

#include "data/DatabaseError.h"
#include "data/Orbo.h"
#include "data/Percentagem.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "pricing/ImpostosErro.h"

#include <QList>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>

namespace wk {

namespace {

// The sale price columns of the price lists 1 to 7: a price list number
// reaches SQL only as one of these names.
const std::array<QString, 7> kPrecoVenda = {
    QStringLiteral("PrecoVenda1"), QStringLiteral("PrecoVenda2"), QStringLiteral("PrecoVenda3"),
    QStringLiteral("PrecoVenda4"), QStringLiteral("PrecoVenda5"), QStringLiteral("PrecoVenda6"),
    QStringLiteral("PrecoVenda7"),
};
// The multipliers of the tax per unit for the same price lists.
const std::array<QString, 7> kConvertePV = {
    QStringLiteral("ConvertePV1"), QStringLiteral("ConvertePV2"), QStringLiteral("ConvertePV3"),
    QStringLiteral("ConvertePV4"), QStringLiteral("ConvertePV5"), QStringLiteral("ConvertePV6"),
    QStringLiteral("ConvertePV7"),
};

bool precarioValido(long lista)
{
    return lista >= 1 && lista <= 7;
}

const QString kImpostosDoProduto = QStringLiteral(
    "SELECT Codigo, ValorUnitario, Factor1, Factor2, Factor3, ValorResulSujeitoIVA, ConvertePV1, ConvertePV2, "
    "ConvertePV3, ConvertePV4, ConvertePV5, ConvertePV6, ConvertePV7 FROM ProdutosImpostos WHERE Produto = ? "
    "ORDER BY NumRegisto");

// What the price members read of a product.
struct ProdutoVenda
{
    Money precoLista; // the chosen price list's price as stored (0 when none was asked)
    QString ivaTabVenda;
    Money ivaTaxaVenda;
    QString codigo;
};

// The product's row with the price of colunaPreco (one of kPrecoVenda), or
// none when it is empty.
QString produtoSql(const QString &colunaPreco)
{
    QString sql = QStringLiteral("SELECT Codigo, IvaTabVenda, IvaTaxaVenda");
    if (!colunaPreco.isEmpty())
        sql += QStringLiteral(", ") + colunaPreco;
    sql += QStringLiteral(" FROM Produtos WHERE Codigo = ?");
    return sql;
}

// The product's row, or nothing when Produtos has none (see produtoSql).
std::optional<ProdutoVenda> lerProduto(Connection &conn, const QString &strProduto, const QString &colunaPreco)
{
    Recordset rs;
    if (!rs.open(conn, produtoSql(colunaPreco), {strProduto}))
        DatabaseError::raise(rs, conn);
    if (rs.isEOF())
        return std::nullopt;
    ProdutoVenda p;
    p.codigo = rs.text(QStringLiteral("Codigo"));
    p.ivaTabVenda = rs.text(QStringLiteral("IvaTabVenda"));
    p.ivaTaxaVenda = rs.money(QStringLiteral("IvaTaxaVenda"));
    if (!colunaPreco.isEmpty())
        p.precoLista = rs.money(colunaPreco);
    return p;
}

// One tax definition of a product, as the price members use it.
struct ImpostoProduto
{
    QString codigo;
    Money valorUnitario;
    std::array<Money, 3> factores;
    bool sujeitoIva = false; // ValorResulSujeitoIVA 1: the amount bears VAT
    std::array<Money, 7> convertePV;

    // The tax per unit for price list `lista`: ValorUnitario when above 0,
    // else the product of the factors (a factor of 0 counting as 1; all
    // three 0 give 0); then, for a list 1 to 7, times its ConvertePV.
    Money porUnidade(long lista) const
    {
        Money valor;
        if (valorUnitario > Money()) {
            valor = valorUnitario;
        } else if (!(factores[0].isZero() && factores[1].isZero() && factores[2].isZero())) {
            valor = Money(1);
            for (Money f : factores)
                valor = valor * (f.isZero() ? Money(1) : f);
        }
        if (precarioValido(lista))
            valor = valor * convertePV[std::size_t(lista - 1)];
        return valor;
    }
};

// Every tax definition of the product, in the order they were added.
QList<ImpostoProduto> lerImpostos(Connection &conn, const QString &strProduto)
{
    QList<ImpostoProduto> impostos;
    Recordset rs;
    if (!rs.open(conn, kImpostosDoProduto, {strProduto}))
        DatabaseError::raise(rs, conn);
    for (; !rs.isEOF(); rs.moveNext()) {
        ImpostoProduto i;
        i.codigo = rs.text(QStringLiteral("Codigo"));
        i.valorUnitario = rs.money(QStringLiteral("ValorUnitario"));
        i.factores = {rs.money(QStringLiteral("Factor1")), rs.money(QStringLiteral("Factor2")),
                      rs.money(QStringLiteral("Factor3"))};
        i.sujeitoIva = rs.toInt(QStringLiteral("ValorResulSujeitoIVA")) == 1;
        for (std::size_t n = 0; n < kConvertePV.size(); ++n)
            i.convertePV[n] = rs.money(kConvertePV[n]);
        impostos.append(i);
    }
    if (rs.lastError())
        DatabaseError::raise(rs, conn);
    return impostos;
}

// How the two price members differ.
struct ModoPreco
{
    bool precoFicha;           // the stored list price in place of the net price
    bool comIva;               // VAT on the price and on the taxes that bear it
    bool zeroSemImpostos;      // a price of 0 gives 0, reading no tax
    bool tabelaAlternativa;    // VAT-bearing taxes raised when the VAT table includes VAT
};

Money precoComImpostos(const QString &strProduto, long intPrecario, const ModoPreco &modo)
{
    if (strProduto.trimmed().isEmpty())
        return Money();
    if (!precarioValido(intPrecario))
        throw ImpostosErro(
            QStringLiteral("Preçário %1 inexistente: os preços de venda vão de 1 a 7.").arg(intPrecario));
    Connection &conn = Orbo::connPrincipalAberta();
    const std::optional<ProdutoVenda> produto =
        lerProduto(conn, strProduto, kPrecoVenda[std::size_t(intPrecario - 1)]);
    if (!produto)
        return Money();

    long casas = -1; // the company's price decimals
    const Money precoLiquido =
        Orbo::Preco_Sem_IVA_cur(produto->ivaTabVenda, produto->precoLista, produto->codigo, nullptr, &casas);
    Money preco = modo.precoFicha ? produto->precoLista : precoLiquido;
    if (modo.comIva)
        preco = Percentagem::comTaxa(preco, produto->ivaTaxaVenda);
    if (preco.isZero() && modo.zeroSemImpostos)
        return Money();

    // With the alternative-table flag a VAT-bearing tax of a product whose
    // sale VAT table includes VAT carries that VAT: the tax's own amount is
    // raised once, and not again when it already bears VAT with comIva.
    std::optional<bool> tabelaComIva;
    Money impostos;
    for (const ImpostoProduto &imposto : lerImpostos(conn, strProduto)) {
        Money valor = imposto.porUnidade(intPrecario);
        bool somaIva = imposto.sujeitoIva && modo.comIva;
        if (imposto.sujeitoIva && !somaIva && modo.tabelaAlternativa) {
            if (!tabelaComIva) {
                std::shared_ptr<Connection> principal;
                tabelaComIva = Orbo::SelectCampo_str(QStringLiteral("TabIva"), QStringLiteral("Incluido"),
                                                     QStringLiteral("Codigo"), produto->ivaTabVenda, {}, principal)
                                   .trimmed()
                               == QStringLiteral("1");
            }
            somaIva = *tabelaComIva;
        }
        if (somaIva)
            valor = Percentagem::comTaxa(valor, produto->ivaTaxaVenda);
        impostos += valor;
    }
    return preco + impostos;
}

} // namespace

QStringList Impostos::InstrucoesPrecos()
{
    QStringList instrucoes{kImpostosDoProduto, produtoSql(QString())};
    for (const QString &coluna : kPrecoVenda)
        instrucoes << produtoSql(coluna);
    return instrucoes;
}

Money Impostos::PrecoVenda_ComImposto_cur(const QString &strProduto, long intPrecario, bool blnComIVA,
                                          const QString &strSQL_Extra, bool blnPrecoFicha,
                                          bool blnTabelaAlternativa)
{
    Q_UNUSED(strSQL_Extra);
    return precoComImpostos(strProduto, intPrecario,
                            {blnPrecoFicha, blnComIVA && !blnPrecoFicha, true, blnTabelaAlternativa});
}

Money Impostos::PrecoVenda_ComImposto_Apenas_Para_Etiquetas_cur(const QString &strProduto, long intPrecario,
                                                                bool blnComIVA, const QString &strSQL_Extra)
{
    Q_UNUSED(strSQL_Extra);
    return precoComImpostos(strProduto, intPrecario, {false, blnComIVA, false, false});
}

Money Impostos::Produto_Valor_Imposto_cur(const QString &strProduto, Money curPreco, short intPreco,
                                          bool blnComIVA)
{
    Q_UNUSED(curPreco);
    if (strProduto.trimmed().isEmpty())
        return Money();
    Connection &conn = Orbo::connPrincipalAberta();
    const std::optional<ProdutoVenda> produto = lerProduto(conn, strProduto, {});
    if (!produto)
        return Money();
    Money total;
    for (const ImpostoProduto &imposto : lerImpostos(conn, strProduto)) {
        Money valor = imposto.porUnidade(intPreco);
        if (blnComIVA && imposto.sujeitoIva)
            valor = Percentagem::comTaxa(valor, produto->ivaTaxaVenda);
        total += valor;
    }
    return total;
}

QString Impostos::Produto_Descricoes_Impostos_str(const QString &strProduto)
{
    if (strProduto.trimmed().isEmpty())
        return {};
    Connection &conn = Orbo::connPrincipalAberta();
    if (!lerProduto(conn, strProduto, {}))
        return {};
    QString codigos;
    for (const ImpostoProduto &imposto : lerImpostos(conn, strProduto)) {
        const Money soma = imposto.valorUnitario + imposto.factores[0] + imposto.factores[1] + imposto.factores[2];
        if (soma <= Money())
            continue;
        if (codigos.trimmed().isEmpty())
            codigos = imposto.codigo;
        else
            codigos += QStringLiteral("/") + imposto.codigo;
    }
    return codigos;
}

} // namespace wk
