/*
 * Reads the lists, stocks and texts that the equivalent-products window shows, without keeping any
 * state between calls. The list and the base lookup run on a connection the caller has open, while
 * stocks, descriptions and codes go through shared helpers that are given none. The list is read
 * to its end before any stock is asked for, and a read that fails comes back as an empty result.
 */
#include "pricing/ProdutosEquivalentesDados.h"

#include "common/EDiv.h"
#include "common/Session.h"
#include "data/Calculos.h"
#include "data/Orbo.h"
#include "data/SaldoProduto_SP.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace wk {

namespace {

// The where clause stays open at its end so that the optional filter and the order can be joined
// on, in that sequence. The inner join leaves out an equivalent that has no row in Produtos.
const QString kEquivalencias = QStringLiteral(
    "Select ProdutosEquivalentes.Ordem, ProdutosEquivalentes.ProdutoEquivalente, Produtos.Descricao, "
    "Produtos.DescricaoNavlor, Produtos.Situacao from ProdutosEquivalentes "
    "inner join Produtos on Produtos.Codigo = ProdutosEquivalentes.ProdutoEquivalente "
    "where ProdutosEquivalentes.ProdutoBase = ?");
const QString kSoInteractividadeZero = QStringLiteral(" and ProdutosEquivalentes.Interactividade = 0");
const QString kOrdemEquivalencias = QStringLiteral(
    " order by ProdutosEquivalentes.ProdutoBase, ProdutosEquivalentes.Ordem, ProdutosEquivalentes.ProdutoEquivalente");

const QString kProdutoBase = QStringLiteral(
    "Select ProdutoBase from ProdutosEquivalentes where ProdutoBase = ? or ProdutoEquivalente = ? "
    "order by ProdutoBase");

const QString kProdutos = QStringLiteral("Produtos");
const QString kCodigo = QStringLiteral("Codigo");

} // namespace

QStringList ProdutosEquivalentesDados::Instrucoes()
{
    // Both forms of the list statement are built here as Equivalencias builds them, so a change to
    // the joining there must be made here too.
    return {kEquivalencias + kOrdemEquivalencias, kEquivalencias + kSoInteractividadeZero + kOrdemEquivalencias,
            kProdutoBase};
}

QList<ProdutosEquivalentesDados::Equivalencia>
ProdutosEquivalentesDados::Equivalencias(Connection &conn, const QString &strProdutoBase,
                                         bool blnSoInteractividadeZero)
{
    QList<Equivalencia> linhas;
    {
        // This block destroys the recordset before the stock reads below begin.
        Recordset rs;
        const QString sql =
            kEquivalencias + (blnSoInteractividadeZero ? kSoInteractividadeZero : QString()) + kOrdemEquivalencias;
        if (!rs.open(conn, sql, {strProdutoBase}, Recordset::Cursor::ForwardOnly))
            return {};
        for (; !rs.isEOF(); rs.moveNext()) {
            Equivalencia e;
            e.Ordem = rs.text(QStringLiteral("Ordem"));
            e.ProdutoEquivalente = rs.text(QStringLiteral("ProdutoEquivalente"));
            e.Descricao = rs.text(QStringLiteral("Descricao"));
            e.DescricaoNavlor = rs.text(QStringLiteral("DescricaoNavlor"));
            e.Situacao = rs.text(QStringLiteral("Situacao"));
            linhas.append(e);
        }
        // An error part of the way through drops the rows already gathered, so a partial list is
        // not taken for a whole one.
        if (rs.lastError())
            return {};
    }
    for (Equivalencia &e : linhas)
        e.Existencia = Existencia(e.ProdutoEquivalente);
    return linhas;
}

QString ProdutosEquivalentesDados::ProdutoBaseDe(Connection &conn, const QString &strProduto)
{
    Recordset rs;
    // The same product is bound to both markers, base and equivalent.
    if (!rs.open(conn, kProdutoBase, {strProduto, strProduto}, Recordset::Cursor::ForwardOnly) || rs.isEOF())
        return QString();
    return rs.text(QStringLiteral("ProdutoBase"));
}

Money ProdutosEquivalentesDados::Existencia(const QString &strProduto)
{
    return SaldoProduto_SP::SaldoProduto_cur(strProduto);
}

QString ProdutosEquivalentesDados::TextoQuantidade(Money curQuantidade)
{
    return EDiv::FDNum(curQuantidade, int(Session::instance().lngCasasDecimaisQuant)).trimmed();
}

QString ProdutosEquivalentesDados::Descricao(const QString &strCodigo)
{
    std::shared_ptr<Connection> conn;
    return Orbo::SelectCampo_str(kProdutos, QStringLiteral("Descricao"), kCodigo, strCodigo, {}, conn);
}

QString ProdutosEquivalentesDados::CodigoProduto(const QString &strTexto)
{
    // Zero-filling comes first because ObterCodigoProduto receives the filled code. The last read
    // then confirms that the product exists.
    const QString resolvido = Calculos::ObterCodigoProduto(Orbo::Zerar_Produto_str(strTexto));
    std::shared_ptr<Connection> conn;
    return Orbo::SelectCampo_str(kProdutos, kCodigo, kCodigo, resolvido, {}, conn);
}

} // namespace wk
